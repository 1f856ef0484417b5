// Block patterns and the block modifier built from GUI files: what a
// pattern resolves to and how it is refused, the macro never left behind,
// and the reset, copy, cut and swap commands with their ignore lists,
// signals, range checks and group mode.

#include "jucecorvanelib/src/actions/ParamBlockModifier.h"
#include "jucecorvanelib/src/actions/ParamBlockSelector.h"
#include "jucecorvanelib/src/actions/tests/BlockFixture.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// Builds single modifiers or selectors and checks which parameter ids their patterns resolve to,
// or the message that refuses them. The syntax number decides how the macro is written inside a
// pattern: 2 for the ${...} form, 1 for the bare name.
class BlockPatterns : public BlockTest
{
protected:
    bool BuildModifier(const std::string& attributes, int syntax = 2)
    {
        return BuildActions("<param_block_modifier title=\"B\" " + attributes + "/>", {}, {}, 0, syntax);
    }
};

// The stride is the distance between the same parameter in the first two blocks: OSC1_Wave is 99
// and OSC2_Wave is 119, which gives 20. Without a block size the stride is also the size of the
// block.
TEST_F(BlockPatterns, APatternGivesTheFirstBlocksIdAndTheStrideToTheSecond)
{
    ASSERT_TRUE(BuildModifier("block-start-param=\"OSC${BLOCK_IDX}_Wave\" max-block=\"2\"")) << BuildMessage();
    std::vector<int> expected;
    // Two blocks of 20 from 99 end at 138, hence the exclusive bound 139.
    for (int id = 99; id < 139; ++id)
        expected.push_back(id);
    EXPECT_EQ(Ids(Action<ParamBlockModifier>("B")), expected);

    ASSERT_TRUE(BuildModifier("block-start-param=\"OSCBLOCK_IDX_Wave\" max-block=\"2\"", 1)) << BuildMessage();
    EXPECT_EQ(Ids(Action<ParamBlockModifier>("B")), expected) << "syntax 1 names the macro bare";

    // The stride is still 20, but only one parameter per block is taken: 100 and 120.
    ASSERT_TRUE(BuildModifier("block-start-param=\"OSC${BLOCK_IDX}_Level\" block-size=\"1\" max-block=\"2\""))
        << BuildMessage();
    EXPECT_EQ(Ids(Action<ParamBlockModifier>("B")), (std::vector<int>{100, 120}))
        << "with a block size, a pattern may name a later parameter of its unit";

    // Each entry has a stride of its own: 20 for OSC, and 308 - 300 = 8 for ENV. The block size of
    // 2 applies to both.
    ASSERT_TRUE(BuildModifier("block-start-param=\"OSC${BLOCK_IDX}_Wave,ENV${BLOCK_IDX}_Attack\" block-size=\"2\" "
                              "max-block=\"2\""))
        << BuildMessage();
    EXPECT_EQ(Ids(Action<ParamBlockModifier>("B")), (std::vector<int>{99, 100, 119, 120, 300, 301, 308, 309}))
        << "one attribute, two entries";
}

// Modifier and selector share most of these rules, so the table mixes the two tags. A start value
// of 4 turns into the name OSC5_Wave, since the number in the name is the start value plus one,
// and there are only four oscillators. The value 9 is refused for its range, not for a missing
// parameter.
TEST_F(BlockPatterns, BadPatternsAndStartValuesStopTheBuild)
{
    struct Case
    {
        std::string tag;
        std::string attributes;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"param_block_modifier", "block-start-param=\"OSC1_Wave\"",
         "B: block-start-param attribute MUST contain the BLOCK_IDX macro. It's required to compute the block "
         "size."},
        {"param_block_selector", "block-start-param=\"OSC${BLOCK_IDX}_${BLOCK_IDX}\"",
         "B: block-start-param attribute must contain the BLOCK_IDX macro ONLY ONCE."},
        {"param_block_modifier", "block-start-param=\"OSC${BLOCK_IDX}_Level\"",
         "B: block-start-param 'OSC${BLOCK_IDX}_Level' is not the first param of the block. There's at least one "
         "parameter before: 'OSC1_Wave'"},
        {"param_block_selector", "block-start-param=\"OSC${BLOCK_IDX}_Level\"",
         "B: block-start-param 'OSC${BLOCK_IDX}_Level' is not the first param of the block. There's at least one "
         "parameter before: 'OSC1_Wave'"},
        {"param_block_modifier", "block-start-param=\"OSC${BLOCK_IDX}_Wave\" start-value=\"9\"",
         "B: can't have a start value greater than 8 (the code needs to be changed)."},
        {"param_block_selector", "block-start-param=\"OSC${BLOCK_IDX}_Wave\" start-value=\"-1\"",
         "B: invalid start value."},
        {"param_block_modifier", "block-start-param=\"OSC${BLOCK_IDX}_Wave\" start-value=\"4\"",
         "B: parameter 'OSC5_Wave' not found"},
        {"param_block_selector", "", "B: param_block_selector needs at least one block-start-param attribute."},
    };
    for (const Case& test : cases)
    {
        // Supplies what each tag needs besides its pattern, so that the attribute under test is
        // what stops the build.
        const std::string extra = test.tag == "param_block_modifier" ? " max-block=\"4\"" : " param=\"Select\"";
        EXPECT_FALSE(BuildActions("<" + test.tag + " title=\"B\" " + test.attributes + extra + "/>"))
            << test.attributes;
        EXPECT_TRUE(FailedWith(test.message)) << test.tag << " " << test.attributes;
    }
}

TEST_F(BlockPatterns, TheMacroIsReservedWhileAndOnlyWhileAPatternIsRead)
{
    // A constant of the same name defined by the file is refused instead of being overwritten for
    // the duration of the pattern.
    EXPECT_FALSE(BuildActions("<with src=\"BLOCK_IDX\" string=\"1\"><param_block_selector title=\"B\" "
                              "param=\"Select\" block-start-param=\"OSC${BLOCK_IDX}_Wave\"/></with>"));
    EXPECT_TRUE(FailedWith("B: macro BLOCK_IDX is already defined. Can't use param_block_selector :("));

    EXPECT_FALSE(BuildModifier("block-start-param=\"OSC${BLOCK_IDX}_Level\" max-block=\"4\""));
    EXPECT_EQ(recording->GetContext().GetStringConstants().count("BLOCK_IDX"), 0u)
        << "a pattern that throws leaves no macro for the rest of the file";

    // Two elements in one file each define the macro in turn. If the modifier left it behind, the
    // selector would be refused as in the first case above.
    EXPECT_TRUE(BuildActions("<param_block_modifier title=\"B\" block-start-param=\"OSC${BLOCK_IDX}_Wave\" "
                             "max-block=\"4\"/><param_block_selector title=\"S\" param=\"Select\" "
                             "block-start-param=\"OSC${BLOCK_IDX}_Wave\"/>"))
        << BuildMessage();
}

// Letters start at A even with a start value of 12, which a numbered pattern would refuse as
// greater than 8. LFOA_Rate at 400 and LFOB_Rate at 402 give a stride of 2; the last id, 403,
// follows from that stride and not from a name.
TEST_F(BlockPatterns, AlphabeticalNamesUseLettersWhateverTheStartValue)
{
    // The parameters have to exist before the build, which looks the pattern's names up.
    Add("LFOA_Rate", 400);
    Add("LFOA_Depth", 401);
    Add("LFOB_Rate", 402);
    ASSERT_TRUE(BuildModifier("block-start-param=\"LFO${BLOCK_IDX}_Rate\" use-alphabetical-index=\"1\" "
                              "start-value=\"12\" max-block=\"2\""))
        << BuildMessage();
    EXPECT_EQ(Ids(Action<ParamBlockModifier>("B")), (std::vector<int>{400, 401, 402, 403}));
}

/** Four oscillator blocks; in the first block's terms the sixth parameter is
    left out of copies and the seventh out of swaps. */
class BlockModifier : public BlockTest
{
protected:
    // Offsets from the start of a block, counted from zero. They must match the P5 and P6 names
    // written in BuildModifier, or the tests would check the wrong parameters.
    static constexpr int kCopyIgnored = 5;
    static constexpr int kSwapIgnored = 6;

    // The recorder R and the marker M come before the connections because those refer to them by
    // title. The writes are cleared at the end so that the counts in the tests start from nothing.
    bool BuildModifier(const std::string& connections = {})
    {
        const bool built = BuildActions(
            "<param_block_modifier title=\"B\" block-start-param=\"OSC${BLOCK_IDX}_Wave\" max-block=\"4\">"
            "<copy_ignore block-start-param=\"OSC${BLOCK_IDX}_Wave\"><multiple_params "
            "param=\"OSC${BLOCK_IDX}_P5\"/></copy_ignore><swap_ignore "
            "block-start-param=\"OSC${BLOCK_IDX}_Wave\"><multiple_params param=\"OSC${BLOCK_IDX}_P6\"/>"
            "</swap_ignore></param_block_modifier><recorder title=\"R\"/><write_marker title=\"M\"/>" +
            connections);
        ClearWrites();
        return built;
    }
    ParamBlockModifier& Modifier() { return Action<ParamBlockModifier>("B"); }
    // One argument selects the void(int) form used by ResetBlock, two the void(int, int) form
    // shared by copy, cut and swap. For copy and cut the source comes first and the destination
    // second.
    template <typename... Arguments>
    void Call(const std::string& slot, Arguments... arguments)
    {
        if constexpr (sizeof...(Arguments) == 1)
            CallSlot<void(int)>(Modifier(), slot, arguments...);
        else
            CallSlot<void(int, int)>(Modifier(), slot, arguments...);
    }
    std::vector<std::string>& Calls() { return Action<Recorder>("R").calls; }
};

TEST_F(BlockModifier, ACopyWritesTheSourceBlockBetweenItsTwoSignals)
{
    ASSERT_TRUE(BuildModifier("<connect src=\"B\" signal=\"BeforePaste\" dest=\"M\" slot=\"Mark\"/>"
                              "<connect src=\"B\" signal=\"AfterPaste\" dest=\"M\" slot=\"Mark\"/>"))
        << BuildMessage();
    Call("CopyPasteBlock", 0, 1);
    // Each mark is the number of values written when its signal arrived, so 0 and 18 prove that
    // the first signal precedes every value and the second follows them all.
    EXPECT_EQ(Action<WriteMarker>("M").marks, (std::vector<std::size_t>{0, 18}))
        << "18 values between the signals: 20 less the data and the ignored one";
    const auto written = Written();
    for (int k = 0; k < 20; ++k)
    {
        // Two different reasons for a missing value: offset 2 holds data, which is written
        // separately and checked below, while offset 5 is on the copy ignore list. Offset 6 is
        // copied, since the swap list has no say here.
        if (k == 2 || k == kCopyIgnored)
            EXPECT_EQ(written.count(Osc(1, k)), 0u) << k;
        else
            EXPECT_FLOAT_EQ(written.at(Osc(1, k)), ValueOf(Osc(0, k))) << k;
    }
    for (const ValueWrite& write : generator.values)
        EXPECT_TRUE(write.notify);
    ASSERT_EQ(generator.data.size(), 1u);
    EXPECT_EQ(generator.data[0].paramId, Osc(1, 2));
    EXPECT_EQ(generator.data[0].bytes, BytesOf(Osc(0, 2)));
}

// A cut is a copy followed by a reset of the source. Both signals are connected, yet neither is
// sent, unlike for a plain copy.
TEST_F(BlockModifier, ACutResetsTheSourceWithoutSignals)
{
    ASSERT_TRUE(BuildModifier("<connect src=\"B\" signal=\"BeforePaste\" dest=\"R\" slot=\"LogVoid_before\"/>"
                              "<connect src=\"B\" signal=\"AfterPaste\" dest=\"R\" slot=\"LogVoid_after\"/>"))
        << BuildMessage();
    Call("CutPasteBlock", 0, 1);
    EXPECT_TRUE(Calls().empty());
    const auto written = Written();
    EXPECT_EQ(written.count(Osc(1, kCopyIgnored)), 0u) << "a copy-ignored destination keeps its value";
    // The ignore list protects the destination only. A cut therefore loses the source value at
    // this offset: it is not copied, but it still goes back to 0.5.
    EXPECT_FLOAT_EQ(written.at(Osc(0, kCopyIgnored)), 0.5f) << "its source is still reset";
    EXPECT_FLOAT_EQ(written.at(Osc(1, 1)), ValueOf(Osc(0, 1)));
    EXPECT_FLOAT_EQ(written.at(Osc(0, 1)), 0.5f);
    EXPECT_FLOAT_EQ(generator.params[Osc(0, 3)].value, ValueOf(Osc(0, 3))) << "not resettable: kept";
    EXPECT_TRUE(generator.params[Osc(0, 2)].bytes.empty()) << "data resets to nothing";
    // The destination holds the source's original bytes although the source is now empty, so the
    // copy must read them before the reset.
    EXPECT_EQ(generator.params[Osc(1, 2)].bytes, BytesOf(Osc(0, 2)));
}

// After one swap each block holds the other's values, and after a second both are back where they
// began. Unlike a copy, a swap writes its values with notify off.
TEST_F(BlockModifier, TwoSwapsRestoreBothBlocksAndLeaveTheIgnoredAlone)
{
    ASSERT_TRUE(BuildModifier()) << BuildMessage();
    Call("SwapBlock", 0, 3);
    EXPECT_FLOAT_EQ(generator.params[Osc(0, 1)].value, ValueOf(Osc(3, 1)));
    EXPECT_FLOAT_EQ(generator.params[Osc(3, 1)].value, ValueOf(Osc(0, 1)));
    EXPECT_EQ(generator.params[Osc(0, 2)].bytes, BytesOf(Osc(3, 2)));
    for (const ValueWrite& write : generator.values)
    {
        EXPECT_FALSE(write.notify);
        // Looks at the writes themselves, because the final values cannot tell a parameter swapped
        // twice from one never touched.
        EXPECT_NE(write.paramId, Osc(0, kSwapIgnored));
        EXPECT_NE(write.paramId, Osc(3, kSwapIgnored));
    }
    Call("SwapBlock", 0, 3);
    for (int b : {0, 3})
        for (int k = 0; k < 20; ++k)
        {
            // Offset 2 holds bytes instead of a value, and is compared separately after the loop.
            if (k != 2)
            {
                EXPECT_FLOAT_EQ(generator.params[Osc(b, k)].value, ValueOf(Osc(b, k))) << b << " " << k;
            }
        }
    EXPECT_EQ(generator.params[Osc(0, 2)].bytes, BytesOf(Osc(0, 2)));
    EXPECT_EQ(generator.params[Osc(3, 2)].bytes, BytesOf(Osc(3, 2)));
}

// With max-block 4 the valid indexes run from 0 to 3. Each refusal comes before any signal or
// write, so the connected BeforePaste stays silent as well.
TEST_F(BlockModifier, BadIndexesAreLoggedAndWriteNothing)
{
    ASSERT_TRUE(BuildModifier("<connect src=\"B\" signal=\"BeforePaste\" dest=\"R\" slot=\"LogVoid_before\"/>"))
        << BuildMessage();
    Call("CopyPasteBlock", 2, 2);
    EXPECT_TRUE(log.Contains("inSrcIdx: 2must be different than inDestIdx:2"));
    Call("SwapBlock", 1, 1);
    EXPECT_TRUE(log.Contains("inLIdx: 1must be different than inRIdx:1"));
    Call("ResetBlock", -1);
    EXPECT_TRUE(log.Contains("Trying to reset slot: -1 whereas mMaxIndex=3"));
    Call("ResetBlock", 4);
    EXPECT_TRUE(log.Contains("Trying to reset slot: 4 whereas mMaxIndex=3"));
    Call("CopyPasteBlock", 0, 4);
    EXPECT_TRUE(log.Contains("Trying to copy block: 4 whereas mMaxIndex=3"));
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(generator.values.empty());
    EXPECT_TRUE(generator.data.empty());

    // 20 parameters less the data at offset 2 and the one at offset 3 that cannot be reset make
    // 18. Neither ignore list applies to a reset, so offsets 5 and 6 are included.
    Call("ResetBlock", 2);
    EXPECT_EQ(generator.values.size(), 18u) << "every resettable value of the block";
    EXPECT_FLOAT_EQ(Written().at(Osc(2, 0)), 0.5f);
}

// A swap works with only one of its two signals connected and simply skips the other.
TEST_F(BlockModifier, SignalsExistOnlyWhenAskedForAndNoOtherNamesAre)
{
    ASSERT_TRUE(BuildModifier("<connect src=\"B\" signal=\"AfterSwap\" dest=\"R\" slot=\"LogVoid_after\"/>"))
        << BuildMessage();
    Call("SwapBlock", 0, 1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"after"})) << "BeforeSwap was never asked for";
    SignalSlotEntry entry;
    // An unknown name is refused, while a known one is available on request even though nothing in
    // the file connects it.
    EXPECT_FALSE(Modifier().GetSignal("Foo", entry));
    EXPECT_TRUE(Modifier().GetSignal("BeforePaste", entry));
}

// Groups replace the stride with explicit starting points. Block 0 begins at OSC1_Wave and block 1
// at OSC4_Level, a different offset of its oscillator, and each takes the two consecutive
// parameters that the block size asks for.
TEST_F(BlockModifier, GroupsAreBlocksOfTheirOwnStarts)
{
    const std::string groups = "<param_block_modifier title=\"B\" block-start-param=\"OSC${BLOCK_IDX}_Wave\" "
                               "block-size=\"2\" max-block=\"MAX\"><group first-param-block-1=\"OSC1_Wave\"/>"
                               "<group first-param-block-1=\"OSC4_Level\"/></param_block_modifier>";
    auto withMax = [&](const std::string& max) {
        std::string text = groups;
        // The search is case-sensitive, so it finds the placeholder value and not the max-block
        // attribute name before it.
        text.replace(text.find("MAX"), 3, max);
        return text;
    };
    ASSERT_TRUE(BuildActions(withMax("2"))) << BuildMessage();
    EXPECT_EQ(Ids(Action<ParamBlockModifier>("B")), (std::vector<int>{99, 100, Osc(3, 1), Osc(3, 2)}));
    ClearWrites();
    // Copies block 1 onto block 0: the value at Osc(3, 1) goes to 99, and the data at Osc(3, 2)
    // goes to the parameter after it.
    CallSlot<void(int, int)>(Action<ParamBlockModifier>("B"), "CopyPasteBlock", 1, 0);
    EXPECT_FLOAT_EQ(Written().at(99), ValueOf(Osc(3, 1)));
    EXPECT_EQ(generator.data.size(), 1u) << "the group's second parameter is data, and so its copy";

    // Only two groups are given, so a third block would have no starting point.
    EXPECT_FALSE(BuildActions(withMax("3")));
    EXPECT_TRUE(FailedWith("B: param_block_modifier max-block is greater than the number of groups"));
    // A group may name one first parameter per block entry. The pattern here has a single entry,
    // so first-param-block-2 is one too many.
    EXPECT_FALSE(BuildActions("<param_block_modifier title=\"B\" block-start-param=\"OSC${BLOCK_IDX}_Wave\" "
                              "max-block=\"2\"><group first-param-block-1=\"OSC1_Wave\" "
                              "first-param-block-2=\"OSC2_Wave\"/><group first-param-block-1=\"OSC3_Wave\"/>"
                              "</param_block_modifier>"));
    EXPECT_TRUE(FailedWith("B: param_block_modifier group has more first params than block entries"));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test

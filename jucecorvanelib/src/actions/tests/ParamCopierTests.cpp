// The block copier built from GUI files: its bound list, copies of the
// selected blocks, pastes at the selected block, at a slot's block and
// into every selected block, copies of defaults, data blocks, the named
// undo step over several copiers and its refusals.

#include "jucecorvanelib/src/actions/ParamCopier.h"
#include "jucecorvanelib/src/actions/tests/BlockFixture.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

/** Four blocks of three (500-502, 505-507, 510-512, 515-517), selectors
    520-523, the selection parameter 530 ("None", then the four blocks). */
class Copier : public BlockTest
{
protected:
    // Blocks start 5 ids apart but hold 3 parameters, leaving two unused ids between them, such as
    // 503 and 504. A copier that ignored its jump would bind those ids.
    void SetUp() override
    {
        BlockTest::SetUp();
        for (int b = 0; b < 4; ++b)
        {
            Add("Sel" + std::to_string(b + 1), 520 + b);
            for (int k = 0; k < 3; ++k)
            {
                FakeParam& param = Add("Step" + std::to_string(b + 1) + "_" + std::to_string(k), Block(b, k));
                // The value is derived from the id, so a pasted value tells which block and
                // position it was copied from.
                param.value = ValueOf(Block(b, k));
                param.defaultValue = 0.5f;
                param.resetable = true;
            }
        }
        Add("Selection", 530).items = {"None", "1", "2", "3", "4"};
    }
    // Both arguments count from 0: Block(2, 1) is 500 + 10 + 1 = 511.
    static int Block(int b, int k) { return 500 + b * 5 + k; }

    // The seven children are positional: four selectors, the first and last parameter of the first
    // block, then the selection. From 500 and 502 the copier gets a block length of 3, and with
    // the jump of 2 a step of 5, which is enough to find the other blocks.
    static std::string CopierNode(const std::string& title, const std::string& attributes = {})
    {
        return "<param_copier title=\"" + title + "\" selectors_count=\"4\" jump=\"2\" " + attributes +
               "><multiple_params param=\"Sel1\"/><multiple_params param=\"Sel2\"/><multiple_params "
               "param=\"Sel3\"/><multiple_params param=\"Sel4\"/><multiple_params param=\"Step1_0\"/>"
               "<multiple_params param=\"Step1_2\"/><multiple_params param=\"Selection\"/></param_copier>";
    }
    bool BuildCopier(const std::string& attributes = {})
    {
        const bool built = BuildActions(
            CopierNode("C", attributes) +
            "<recorder title=\"R\"/><connect src=\"C\" signal=\"CopySignal\" dest=\"R\" slot=\"Log_copy\"/>"
            "<connect src=\"C\" signal=\"PasteSignal\" dest=\"R\" slot=\"Log_paste\"/><connect src=\"C\" "
            "signal=\"CopySignalVoid\" dest=\"R\" slot=\"LogVoid_copied\"/><connect src=\"C\" "
            "signal=\"PasteSignalVoid\" dest=\"R\" slot=\"LogVoid_pasted\"/>");
        // Cleared after the build so that later checks count just the writes made by pastes.
        ClearWrites();
        return built;
    }
    ParamCopier& Copy(const std::string& title = "C") { return Action<ParamCopier>(title); }
    std::vector<std::string>& Calls() { return Action<Recorder>("R").calls; }
    // The value is set directly in the store, so the copier has to read it when it pastes. Index 2
    // of the five items gives 2.5 / 5 = 0.5; because item 0 is "None", that means block 1.
    void Select(int index) { generator.params[530].value = (static_cast<float>(index) + 0.5f) / 5.0f; }
    // The list must hold four values, one for each selector, since it is indexed without a bounds
    // check.
    void Selectors(std::vector<float> values)
    {
        for (int b = 0; b < 4; ++b)
            generator.params[520 + b].value = values[static_cast<std::size_t>(b)];
    }
};

TEST_F(Copier, BindsTheSelectorsTheBlocksAcrossTheJumpAndTheSelection)
{
    ASSERT_TRUE(BuildCopier()) << BuildMessage();
    // Seven nodes expand to 17 ids: 4 selectors, 4 blocks of 3 and the selection.
    EXPECT_EQ(Ids(Copy()), (std::vector<int>{520, 521, 522, 523, 500, 501, 502, 505, 506, 507, 510, 511, 512, 515,
                                             516, 517, 530}));
}

TEST_F(Copier, CopiesTheSelectedBlocksAndPastesThemFromTheSelectedBlock)
{
    ASSERT_TRUE(BuildCopier()) << BuildMessage();
    // Copying needs a selector above 0.5, so blocks 1 and 3 are taken, 6 values in all.
    Selectors({0.5f, 1.0f, 0.0f, 1.0f});
    CallSlot<void()>(Copy(), "Copy");
    EXPECT_EQ(Copy().GetCopiedCount(), 6) << "a selector at 0.5 is not copied";
    EXPECT_EQ(Calls(), (std::vector<std::string>{"copy 1", "copy 3", "copied"}));

    Calls().clear();
    // This edit comes between copy and paste. If the copier kept ids and read the values at paste
    // time, 0.9 would be written back.
    generator.params[Block(1, 0)].value = 0.9f;
    // Pasting starts at block 1 and fills consecutive blocks: copied block 1 lands on 1 and copied
    // block 3 on 2. The gap between the sources is not kept.
    Select(2);
    CallSlot<void()>(Copy(), "Paste");
    EXPECT_EQ(Calls(), (std::vector<std::string>{"paste 1", "paste 2", "pasted"}));
    const auto written = Written();
    ASSERT_EQ(written.size(), 6u);
    EXPECT_FLOAT_EQ(written.at(Block(1, 0)), ValueOf(Block(1, 0))) << "the copy, not the later edit";
    for (int k = 0; k < 3; ++k)
        EXPECT_FLOAT_EQ(written.at(Block(2, k)), ValueOf(Block(3, k)));
    for (const ValueWrite& write : generator.values)
        EXPECT_TRUE(write.notify);
}

TEST_F(Copier, PastesNothingWithoutACopyOrWithoutASelectedBlock)
{
    ASSERT_TRUE(BuildCopier()) << BuildMessage();
    // A block is selected here, so the missing copy alone stops the paste, and not even the
    // closing signal is sent.
    Select(2);
    CallSlot<void()>(Copy(), "Paste");
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(generator.values.empty());

    Selectors({1.0f, 1.0f, 0.0f, 0.0f});
    CallSlot<void()>(Copy(), "Copy");
    Calls().clear();
    // With a copy held but "None" selected, nothing is written, yet the closing signal still goes
    // out. Listeners can't take it as proof that a parameter changed.
    Select(0);
    CallSlot<void()>(Copy(), "Paste");
    EXPECT_TRUE(generator.values.empty()) << "index 0 selects no block, whatever was copied";
    EXPECT_EQ(Calls(), (std::vector<std::string>{"pasted"}));

    CallSlot<void(int)>(Copy(), "PasteAtIndex", 7);
    EXPECT_TRUE(log.Contains("[ParamCopier] block index out of range: 7"));
    EXPECT_TRUE(generator.values.empty());
    // The slot's index counts blocks from 0, unlike the selection. Index 3 is the last block, so
    // the second copied block has nowhere to go and is dropped.
    CallSlot<void(int)>(Copy(), "PasteAtIndex", 3);
    EXPECT_EQ(Written().size(), 3u) << "from block 3, room for one of the two copied blocks";
}

TEST_F(Copier, PastesTheFirstCopiedBlockIntoEverySelectedBlock)
{
    ASSERT_TRUE(BuildCopier("paste-in-selected=\"1\"")) << BuildMessage();
    // In this mode the selectors choose where to paste. Blocks 0 and 2 qualify because 0.5 counts
    // as selected here, although it does not when copying.
    Selectors({1.0f, 0.0f, 0.5f, 0.0f});
    CallSlot<void(int)>(Copy(), "PasteAtIndex", 0);
    EXPECT_TRUE(generator.values.empty()) << "nothing copied, nothing pasted";
    EXPECT_TRUE(Calls().empty());

    // The slot copies block 3 although its selector is at 0, so the selectors can stay set for the
    // paste that follows.
    CallSlot<void(int)>(Copy(), "CopyAtIndex", 3);
    Calls().clear();
    CallSlot<void()>(Copy(), "Paste");
    EXPECT_EQ(Calls(), (std::vector<std::string>{"paste 0", "paste 2", "pasted"}))
        << "a selector at 0.5 is not skipped";
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_FLOAT_EQ(Written().at(Block(0, k)), ValueOf(Block(3, k)));
        EXPECT_FLOAT_EQ(Written().at(Block(2, k)), ValueOf(Block(3, k)));
    }
}

TEST_F(Copier, CopiesDefaultsOfResettableParametersAsReset)
{
    // One parameter is made not resettable, so a single block shows both cases: its neighbours are
    // copied as their default 0.5, this one as its current value.
    generator.params[Block(0, 1)].resetable = false;
    ASSERT_TRUE(BuildCopier("reset=\"1\" not-empty=\"1\"")) << BuildMessage();
    Selectors({1.0f, 0.0f, 0.0f, 0.0f});
    CallSlot<void()>(Copy(), "Copy");
    // With not-empty the selection has no "None" offset: index 2 pastes at block 2, where it meant
    // block 1 in the earlier tests.
    Select(2);
    CallSlot<void()>(Copy(), "Paste");
    EXPECT_FLOAT_EQ(Written().at(Block(2, 0)), 0.5f);
    EXPECT_FLOAT_EQ(Written().at(Block(2, 1)), ValueOf(Block(0, 1)));
}

TEST_F(Copier, CopiesDataBlocksUpToTheirLimit)
{
    for (int b = 0; b < 4; ++b)
        for (int k = 0; k < 3; ++k)
        {
            generator.params[Block(b, k)].data = true;
            generator.params[Block(b, k)].bytes = BytesOf(Block(b, k));
        }
    ASSERT_TRUE(BuildCopier("is_data=\"1\"")) << BuildMessage();
    EXPECT_TRUE(Copy().CopyAtIndex(1, false, true));
    CallSlot<void(int)>(Copy(), "PasteAtIndex", 3);
    EXPECT_EQ(generator.params[Block(3, 2)].bytes, BytesOf(Block(1, 2)));

    // One oversized parameter makes the copy of the whole block fail, and the log carries its size
    // in bytes.
    generator.params[Block(2, 1)].bytes.assign(1300, 1);
    EXPECT_FALSE(Copy().CopyAtIndex(2, false, true));
    EXPECT_TRUE(log.Contains("[Param Copier] : param data is bigger than max allowed : 1300"));
    generator.params[Block(0, 0)].data = false;
    EXPECT_FALSE(Copy().CopyAtIndex(0, false, true)) << "a plain parameter in a data copier";
}

TEST_F(Copier, SeveralCopiersPasteInOneNamedUndoStep)
{
    UseUndo();
    ASSERT_TRUE(BuildActions(CopierNode("C1", "transaction_name=\"Paste step @\"") + CopierNode("C2") +
                             CopierNode("C3")))
        << BuildMessage();
    Selectors({1.0f, 0.0f, 0.0f, 0.0f});
    for (const char* title : {"C1", "C2", "C3"})
        CallSlot<void()>(Copy(title), "Copy");
    Select(2);
    // PasteFirst opens the undo group and leaves it open, Paste joins it and PasteLast closes it.
    // The three calls must come in this order to end up as one step; the "@" in the name becomes
    // the selected 2.
    CallSlot<void()>(Copy("C1"), "PasteFirst");
    EXPECT_TRUE(undo.IsGroupOpen());
    CallSlot<void()>(Copy("C2"), "Paste");
    CallSlot<void()>(Copy("C3"), "PasteLast");
    EXPECT_EQ(undo.calls, (std::vector<std::string>{"Begin(Paste step 2,true)", "End(false)"}));
    EXPECT_EQ(undo.Names(), (std::vector<std::string>{"Paste step 2"}));
    // The raw list of writes is counted because the three copiers write the same three parameters,
    // 3 times 3.
    EXPECT_EQ(generator.values.size(), 9u);

    undo.calls.clear();
    CallSlot<void()>(Copy("C2"), "PasteFirst");
    CallSlot<void()>(Copy("C2"), "PasteLast");
    EXPECT_EQ(undo.calls.front(), "Begin(C2,true)") << "without a transaction name, the title";
}

TEST_F(Copier, ABadParameterCountStopsTheBuild)
{
    // Four selectors, two block bounds and one selection make seven; without Sel3 and Sel4 there
    // are five.
    EXPECT_FALSE(BuildActions("<param_copier title=\"C\" selectors_count=\"4\"><multiple_params param=\"Sel1\"/>"
                              "<multiple_params param=\"Sel2\"/><multiple_params param=\"Step1_0\"/>"
                              "<multiple_params param=\"Step1_2\"/><multiple_params param=\"Selection\"/>"
                              "</param_copier>"));
    EXPECT_TRUE(FailedWith("[ParamCopier] invalid number of parameters :5"));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test

// The block selector built from GUI files: rebinding a widget, the bound
// descendants of a panel and an action by the sizes of two block families,
// the bracketing signals and the envelope editor's slot, the selections it
// ignores or refuses, exclusions and its build errors.

#include "jucecorvanelib/src/actions/ParamBlockSelector.h"
#include "jucecorvanelib/src/actions/tests/BlockFixture.h"
#include "jucecorvanelib/src/widgets/BasicMultiPointEnvelopEditor.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// P has no parameter of its own. It holds P1, bound to one parameter of each block family, and X,
// whose child X1 is bound to Select. Z is also bound to Select, which lies outside both families,
// so it serves the out-of-range cases.
const char* const kTargets =
    "<paramtext title=\"K\" x=\"0\" y=\"0\" w=\"20\" h=\"10\" param=\"OSC1_Level\"/>"
    "<smartcomponent title=\"P\" x=\"0\" y=\"20\" w=\"100\" h=\"100\"><bound title=\"P1\" x=\"0\" y=\"0\" w=\"9\" "
    "h=\"9\"><multiple_params param=\"ENV1_Decay\"/><multiple_params param=\"OSC1_Wave\"/></bound><smartcomponent "
    "title=\"X\" x=\"0\" y=\"20\" w=\"50\" h=\"50\"><bound title=\"X1\" x=\"0\" y=\"0\" w=\"9\" h=\"9\" "
    "param=\"Select\"/></smartcomponent></smartcomponent>"
    "<fake_block_envelope title=\"E\" x=\"0\" y=\"0\" w=\"9\" h=\"9\" param=\"ENV1_Attack\"/>"
    "<bound title=\"Z\" x=\"0\" y=\"0\" w=\"9\" h=\"9\" param=\"Select\"/>";

// Tests move the Select parameter through Choose, then read the result three ways: the ids a
// target is bound to, the signals logged by recorder R, and the updates the views received.
class BlockSelector : public BlockTest
{
protected:
    // The attributes land inside the selector's opening tag and the targets become its children.
    // An empty targets string means the default set of K, P without X, E and A, so a test that
    // wants no target must still pass some other child.
    bool BuildSelector(const std::string& attributes = {}, const std::string& targets = {})
    {
        const std::string children = targets.empty() ? "<smartcomponent title=\"K\"/><smartcomponent title=\"P\" "
                                                       "include-children=\"1\" exclude=\"X\"/><smartcomponent "
                                                       "title=\"E\"/><action title=\"A\"/>"
                                                     : targets;
        const bool built = BuildActions(
            "<bound_action title=\"A\" param=\"OSC1_P5\"/><param_block_selector title=\"S\" param=\"Select\" "
            "block-start-param=\"OSC${BLOCK_IDX}_Wave,ENV${BLOCK_IDX}_Attack\" " +
                attributes + ">" + children +
                "</param_block_selector><recorder title=\"R\"/><connect src=\"S\" signal=\"BlockUpdating\" "
                "dest=\"R\" slot=\"Log_updating\"/><connect src=\"S\" signal=\"BlockUpdated\" dest=\"R\" "
                "slot=\"LogVoid_updated\"/>",
            {}, kTargets);
        // Updates logged while the GUI was built are dropped, so a test sees just those caused by
        // its own selections.
        ViewUpdates().clear();
        return built;
    }
    ParamBlockSelector& Selector() { return Action<ParamBlockSelector>("S"); }
    // The value is the middle of one of six equal steps, which keeps rounding away from the item
    // borders: item 2 gives 2.5 / 6, about 0.417.
    void Choose(int item) { Outside(Selector(), kSelect, (static_cast<float>(item) + 0.5f) / 6.0f); }
    std::vector<int> IdsOf(const std::string& component)
    {
        // The cast to a reference throws std::bad_cast when the component has no bindings, so a
        // wrong title fails the test instead of giving an empty list.
        return Ids(dynamic_cast<IViewControlled&>(Component(component)));
    }
    std::vector<std::string>& Calls() { return Action<Recorder>("R").calls; }
};

TEST_F(BlockSelector, RebindsEveryTargetByTheSizeOfItsBlocks)
{
    ASSERT_TRUE(BuildSelector()) << BuildMessage();
    // Oscillator blocks start 20 ids apart (99, 119) and envelope blocks 8 apart (300, 308).
    // Moving from block 0 to block 2 therefore adds 40 to an OSC id and 16 to an ENV id, even when
    // one widget such as P1 holds both.
    Choose(2);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"updating 1", "updating 0", "updated"}));
    EXPECT_EQ(IdsOf("K"), (std::vector<int>{Osc(2, 1)}));
    EXPECT_EQ(IdsOf("P1"), (std::vector<int>{Env(2, 1), Osc(2, 0)})) << "shifted by 16 and by 40";
    EXPECT_EQ(IdsOf("E"), (std::vector<int>{Env(2, 0)}));
    EXPECT_EQ(Ids(Action<IViewControlled>("A")), (std::vector<int>{Osc(2, 5)}));
    EXPECT_EQ(IdsOf("X1"), (std::vector<int>{kSelect})) << "the excluded child and what it holds stay";
    // P1 is bound to its envelope parameter first, yet its oscillator update is expected first.
    // The comparison is on the exact sequence, so a change in the order of rebinding shows up
    // here.
    EXPECT_EQ(ViewUpdates(), (std::vector<std::string>{"P1 " + std::to_string(Osc(2, 0)),
                                                       "P1 " + std::to_string(Env(2, 1)),
                                                       "E " + std::to_string(Env(2, 0)),
                                                       "A " + std::to_string(Osc(2, 5))}))
        << "each target re-applies its bindings";
    EXPECT_EQ(dynamic_cast<FakeBlockEnvelope&>(Component("E")).updating, (std::vector<int>{1, 0}));

    Calls().clear();
    Choose(2);
    EXPECT_TRUE(Calls().empty()) << "the same block again";
    // Going back one block has to subtract 20 from the ids now bound, not add a block's offset to
    // them: K moves from block 2 to block 1.
    Choose(1);
    EXPECT_EQ(IdsOf("K"), (std::vector<int>{Osc(1, 1)})) << "shifted from where the targets are";
}

TEST_F(BlockSelector, IgnoresTheNoneItemAndBlocksPastTheLimit)
{
    // With a none item, item n stands for block n - 1: item 0 is no block, item 2 is block 1 and
    // item 3 is block 2. A max-block of 2 is a count, so it admits blocks 0 and 1.
    ASSERT_TRUE(BuildSelector("param-first-item-none=\"1\" max-block=\"2\"")) << BuildMessage();
    Choose(0);
    EXPECT_TRUE(Calls().empty());
    Choose(2);
    EXPECT_EQ(IdsOf("K"), (std::vector<int>{Osc(1, 1)})) << "the third item is block 1";
    Calls().clear();
    Choose(3);
    EXPECT_TRUE(Calls().empty()) << "block 2 is past max-block";
    EXPECT_EQ(Selector().GetCurrentBlock(), 1);
}

TEST_F(BlockSelector, RefusesABlockWithoutParameters)
{
    ASSERT_TRUE(BuildSelector()) << BuildMessage();
    Choose(1);
    Calls().clear();
    // Item 5 is the last that Choose can reach. The refusal must come before any signal or
    // rebinding, so the recorder stays empty and block 1, chosen beforehand to differ from the
    // starting block, remains current.
    Choose(5);
    EXPECT_TRUE(log.Contains("ParamBlockSelector 'S': block 5 has no parameters"));
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(Selector().GetCurrentBlock(), 1);
    EXPECT_EQ(IdsOf("K"), (std::vector<int>{Osc(1, 1)}));
}

TEST_F(BlockSelector, ParametersOutsideTheBlocksAreRefusedOrLeftAlone)
{
    // Z is the sole target, so its Select binding alone fails the build. The expected text names
    // the first two block starts of both families, which are the ids the block sizes come from.
    EXPECT_FALSE(BuildSelector({}, "<smartcomponent title=\"Z\"/>"));
    EXPECT_EQ(BuildMessage(),
              "ParamBlockSelector 'S': Bad parameter in target \"Z\":\n  Got param Select (id 5).\n  But expected a "
              "param between OSC1_Wave (id 99) and OSC2_Wave (id 119).\n  or between ENV1_Attack (id 300) and "
              "ENV2_Attack (id 308).\n  You might want to add \"Z\" to the exclude list, or check the "
              "block-start-param attributes.\n");

    // The attribute turns the same binding from an error into one that is skipped, while K in the
    // same selector still follows the block.
    ASSERT_TRUE(BuildSelector("ignore-params-outside-block-range=\"1\"",
                              "<smartcomponent title=\"Z\"/><smartcomponent title=\"K\"/>"))
        << BuildMessage();
    Choose(3);
    EXPECT_EQ(IdsOf("Z"), (std::vector<int>{kSelect}));
    EXPECT_EQ(IdsOf("K"), (std::vector<int>{Osc(3, 1)}));
}

TEST_F(BlockSelector, ADeletedTargetIsDropped)
{
    ASSERT_TRUE(BuildSelector()) << BuildMessage();
    // Deleting P also takes P1 and X with it. The selector must let go of them, or the next
    // selection would rebind destroyed components.
    root.DeleteNamedChild(&Component("P"));
    Choose(2);
    EXPECT_EQ(IdsOf("K"), (std::vector<int>{Osc(2, 1)}));
}

TEST_F(BlockSelector, ARealEnvelopeEditorFollowsTheBlockWithoutWritingIt)
{
    // Two points and their segment over an envelope block: x1, y1, x2, y2, t1.
    std::string editor = "<multisegment title=\"M\" x=\"0\" y=\"0\" w=\"200\" h=\"100\" max-points=\"2\" "
                         "segment-color=\"ffff0000\">";
    // The children's order gives the parameters their role, so these names must stay in the order
    // x1, y1, x2, y2, t1.
    for (const char* name : {"ENV1_Attack", "ENV1_Decay", "ENV1_E2", "ENV1_E3", "ENV1_E4"})
        editor += std::string("<multiple_params title=\"") + name + "\" param=\"" + name + "\"/>";
    editor += "</multisegment>";
    // Block 2's points lie right of block 1's: read one by one, its first
    // point passes block 1's second on the way.
    for (const auto& [id, value] : std::vector<std::pair<int, float>>{
             {Env(0, 0), 0.1f}, {Env(0, 2), 0.3f}, {Env(1, 0), 0.6f}, {Env(1, 2), 0.9f}})
        generator.params[id].value = value;
    UseUndo();
    ASSERT_TRUE(BuildActions("<param_block_selector title=\"S\" param=\"Select\" "
                             "block-start-param=\"ENV${BLOCK_IDX}_Attack\"><smartcomponent title=\"M\"/>"
                             "</param_block_selector>",
                             {}, editor))
        << BuildMessage();
    auto& envelope = dynamic_cast<BasicMultiPointEnvelopEditor&>(Component("M"));
    Choose(1);
    // Both logs are emptied after the first selection, so the checks below cover the switch from
    // block 1 to block 2 alone.
    ClearWrites();
    undo.calls.clear();

    Choose(2);
    EXPECT_EQ(Ids(envelope), (std::vector<int>{Env(2, 0), Env(2, 1), Env(2, 2), Env(2, 3), Env(2, 4)}));
    EXPECT_TRUE(Written().empty()) << "switching blocks writes no parameter";
    EXPECT_TRUE(generator.edits.empty()) << "nor any host edit";
    EXPECT_TRUE(undo.calls.empty()) << "nor an undo step";

    // An edit made on purpose shows that writes do get recorded, which gives the empty logs above
    // their meaning. The accepted ids run from the start of block 2 up to, but not including, the
    // start of block 3.
    envelope.WritePointParams(1);
    ASSERT_FALSE(Written().empty());
    for (const auto& [id, value] : Written())
        EXPECT_TRUE(id >= Env(2, 0) && id < Env(3, 0)) << "the edit reaches block 2 only, not " << id;
}

TEST_F(BlockSelector, BadTargetsStopTheBuild)
{
    // A family whose first block (103-107) lies inside the first oscillator's.
    Add("ALT1_X", 103);
    Add("ALT1_Y", 107);
    // The distance between ALT1_X and ALT2_X makes this family's blocks 5 ids long. Its block
    // 103-107 falls within 99-118, the first oscillator block, which triggers the overlap error.
    Add("ALT2_X", 108);
    struct Case
    {
        // Extra block nodes, placed ahead of the targets. In the last case they keep the children
        // string from being empty, so the default targets are not substituted.
        std::string patterns;
        std::string targets;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"", "<action title=\"A\" include-children=\"0\"/>", "S: include-children is not accepted on actions."},
        {"", "<smartcomponent title=\"P\"/>",
         "S: if include-children is false, smartcomponent \"P\" must be a IViewControlled."},
        {"", "<smartcomponent title=\"K\" exclude=\"X\"/>", "S: exclude is accepted only if include-children is true"},
        {"", "<smartcomponent title=\"Q\"/>", "S: smartcomponent Q not found."},
        {"", "<action title=\"R\"/>", "S: action R not found."},
        {"<block block-start-param=\"ALT${BLOCK_IDX}_X\"/>", "<action title=\"A\"/>",
         "S: blocks managed by the same param_block_selector can't overlap !"},
        {"<block/>", "", "S: Attribute (block-start-param) required not defined"},
    };
    for (const Case& test : cases)
    {
        EXPECT_FALSE(BuildSelector({}, test.patterns + test.targets)) << test.targets;
        EXPECT_TRUE(FailedWith(test.message)) << test.targets;
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test

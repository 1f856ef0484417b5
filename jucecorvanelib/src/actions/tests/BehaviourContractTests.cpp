// The contract every behaviour keeps, shown through real ones built from GUI
// files: connections to behaviours without signals, deleted components never
// touched again, listeners left on destruction, and creators that throw.

#include "jucecorvanelib/src/actions/Layout.h"
#include "jucecorvanelib/src/actions/MultiComponentListener.h"
#include "jucecorvanelib/src/actions/tests/ActionTestSupport.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

const char* const kContractRow = "<label title=\"C\" x=\"0\" y=\"0\" w=\"300\" h=\"30\"><label title=\"a\" x=\"0\" y=\"0\" "
                         "w=\"100\" h=\"30\"/><label title=\"b\" x=\"100\" y=\"0\" w=\"100\" h=\"30\"/><label "
                         "title=\"c\" x=\"200\" y=\"0\" w=\"100\" h=\"30\"/></label>";
const char* const kRowLayout = "<layout title=\"L\" component=\"C\" horizontal=\"1\"><smartcomponent title=\"a\"/>"
                               "<smartcomponent title=\"b\"/><smartcomponent title=\"c\"/></layout>";

using BehaviourContract = ActionTest;

// R and its slot Int exist, so the source is what fails: the layout cannot send at all, and the
// message names the action, not the signal X.
TEST_F(BehaviourContract, ConnectionFromABehaviourWithoutSignalsFails)
{
    EXPECT_FALSE(BuildActions(std::string(kRowLayout) +
                                  "<recorder title=\"R\"/><connect src=\"L\" signal=\"X\" dest=\"R\" slot=\"Int\"/>",
                              {}, kContractRow));
    EXPECT_TRUE(FailedWith("Action 'L' can't send signals."));
}

// The layout, the listener and the counter all watch a. On its deletion the layout gives up its
// container and the listener its whole list, b included, so hiding b sends nothing and resizing C
// moves nothing.
TEST_F(BehaviourContract, DeletedItemIsReportedOnceAndNeverTouchedAgain)
{
    ASSERT_TRUE(BuildActions(std::string(kRowLayout) +
                                 "<multicomponentlistener title=\"M\"><smartcomponent title=\"a\"/><smartcomponent "
                                 "title=\"b\"/></multicomponentlistener><recorder title=\"R\"/><connect src=\"M\" "
                                 "signal=\"sendfirstvisible\" dest=\"R\" slot=\"Int\"/>",
                             {}, kContractRow))
        << recording->GetLastError();
    DeletionCounter counter("counter");
    SmartComponent& a = Component("a");
    a.AddListener(&counter);

    Component("C").DeleteNamedChild(&a);
    EXPECT_EQ(counter.deletions, 1);
    EXPECT_EQ(Action<Layout>("L").GetContainer(), nullptr);
    EXPECT_TRUE(Action<MultiComponentListener>("M").GetComponents().empty());
    Component("b").setVisible(false);
    EXPECT_TRUE(Action<Recorder>("R").ints.empty());
    // Read just before the resize, so the test compares with wherever the earlier steps left b.
    const int bX = Component("b").getX();
    Component("C").setSize(500, 30);
    EXPECT_EQ(Component("b").getX(), bX);
    // Tearing the GUI down now must not reach the deleted item (checked by the sanitizer).
    recording.reset();
}

// Resetting the builder destroys its actions while the components live on in root, so a listener
// left behind would be called after its end. The debug log is where the removals can be seen.
TEST_F(BehaviourContract, DestroyedBehaviourLeavesEveryComponentItWatches)
{
    ASSERT_TRUE(BuildActions("<multicomponentlistener title=\"M\"><smartcomponent title=\"a\"/><smartcomponent "
                             "title=\"b\"/><smartcomponent title=\"c\"/></multicomponentlistener>",
                             {}, kContractRow))
        << recording->GetLastError();
    CLog& log = CLog::GetInstance();
    // The log is shared by the whole process, so its level is put back straight after the
    // teardown. The sink and the debug level have to be in place before the reset, or the messages
    // are lost.
    const int before = log.GetCategoryLevel("gui");
    Corvane::Test::CapturingLogSink sink;
    log.SetCategoryLevel("gui", CLog::kDebug);
    recording.reset();
    log.SetCategoryLevel("gui", before);
    std::vector<std::string> removals;
    for (const std::string& message : sink.Messages())
        if (message.rfind("Remove Listeners for widget ", 0) == 0)
            removals.push_back(message);
    // Sorted because the order of removal is of no interest; comparing the whole list shows
    // exactly one removal per component.
    std::sort(removals.begin(), removals.end());
    EXPECT_EQ(removals, (std::vector<std::string>{"Remove Listeners for widget a : M", "Remove Listeners for widget b : M",
                                                  "Remove Listeners for widget c : M"}));
}

TEST_F(BehaviourContract, ThrowingCreatorsLeaveNothingBehind)
{
    // With no item names Level is not discrete, which the converter refuses. The names are set
    // before the build because BuildActions hands them to the new builder.
    generator.params[3] = DiscreteParam("Level", {});
    names = {{"Level", 3}};
    EXPECT_FALSE(BuildActions("<discrete_param_converter title=\"D\" param=\"Level\" type=\"int\"/>", {}, kContractRow));
    EXPECT_TRUE(FailedWith("IViewControlled - The parameter Level(attached to None) should be discrete"));
    EXPECT_EQ(recording->FindAction("D"), nullptr);

    // A group that listened to its pages before it threw: the pages outlive it.
    EXPECT_FALSE(BuildActions("<tabbed_group title=\"T\"><controller component=\"a\" component_off=\"b\"/><controller "
                              "component=\"c\" component_off=\"b\"/></tabbed_group>",
                              {}, kContractRow));
    // Both controllers use b as component_off, and the second connection to it is what throws.
    EXPECT_TRUE(FailedWith("Cannot add another connection"));
    EXPECT_EQ(recording->FindAction("T"), nullptr);
    // A destroyed group still among the listeners of a or c would be called here. There is nothing
    // to compare: the calls have to return without reaching it.
    Component("a").setVisible(false);
    Component("c").setVisible(false);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test

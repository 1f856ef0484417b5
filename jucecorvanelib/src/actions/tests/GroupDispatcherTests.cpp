// The group dispatcher built from GUI files: clicks moving nodes into and
// out of the current group with their outline, clearing groups, edit mode,
// the emptiness signals, indexes outside the groups and the build errors.

#include "jucecorvanelib/src/actions/GroupDispatcher.h"
#include "jucecorvanelib/src/actions/tests/LinkingTestSupport.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

constexpr int kFirstParam = 60;
// Item 0 means no group and items 1 to 4 are the groups, so group g has the value g / 4.
const std::vector<std::string> kFiveValues = {"0", "1", "2", "3", "4"};

/** Nodes 0..3 on parameters G0..G3, each shown by components Ni and Mi. */
class GroupDispatchers : public LinkingTest
{
protected:
    void SetUp() override
    {
        LinkingTest::SetUp();
        for (int i = 0; i < 4; ++i)
            Param(kFirstParam + i, "G" + std::to_string(i), 0.0f, kFiveValues);
    }
    // Gives each node two components, so the tests can check that both follow the node. The
    // signals are connected after the build, so whatever is emitted during it is not recorded. An
    // extra node comes last and gets index 4.
    GroupDispatcher& Build(const std::string& extraNode = {})
    {
        std::string widgets;
        std::string nodes;
        for (int i = 0; i < 4; ++i)
        {
            const std::string n = std::to_string(i);
            widgets += "<label title=\"N" + n + "\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/><label title=\"M" + n +
                       "\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>";
            nodes += "<node name=\"n" + n + "\" param=\"G" + n + "\"><component name=\"N" + n +
                     "\"/><component name=\"M" + n + "\"/></node>";
        }
        if (!BuildActions("<recorder title=\"r\"/><group_dispatcher title=\"G\">" + nodes + extraNode +
                              "</group_dispatcher>",
                          {}, widgets))
            throw std::runtime_error(recording->GetLastError());
        GroupDispatcher& dispatcher = Action<GroupDispatcher>("G");
        SignalConnector connector(&dispatcher, &Action<Recorder>("r"));
        EXPECT_TRUE(connector.Connect("GroupChanged", "IntInt"));
        EXPECT_TRUE(connector.Connect("SelectGroup", "Log_SelectGroup"));
        EXPECT_TRUE(connector.Connect("GroupIsEmpty", "Log_Empty"));
        EXPECT_TRUE(connector.Connect("GroupIsNonEmpty", "Log_NonEmpty"));
        return dispatcher;
    }
    /** Edit mode on and the current group chosen, as the group buttons do. */
    void EditMode(GroupDispatcher& g, int group)
    {
        CallSlot<void(int)>(g, "EditModeChanged", 1);
        CallSlot<void(int)>(g, "CurrentGroupNumberChanged", group);
    }
    // Writes the value straight into the parameter, group 3 as 0.75, without notifying anyone.
    // Tests use it after the build, so the dispatcher must read the parameters when asked and not
    // rely on a copy from the build.
    void SetGroup(int node, int group) { reporting.params[kFirstParam + node].value = group / 4.0f; }
    // Hands over the recorded calls and empties the list, so each check sees only what happened
    // since the one before.
    std::vector<std::string> Taken()
    {
        auto calls = Action<Recorder>("r").calls;
        Action<Recorder>("r").calls.clear();
        return calls;
    }
    juce::Colour Outline(const std::string& name) const { return Component(name).GetBorder().GetInheritedColour(); }
    float Dash(const std::string& name) const { return Component(name).GetBorder().GetInheritedDashLength(); }
};

TEST_F(GroupDispatchers, AClickMovesTheNodeIntoTheCurrentGroupAndASecondTakesItOut)
{
    GroupDispatcher& g = Build();
    EditMode(g, 2);
    // Drops the calls caused by entering edit mode, so that front() below is the first one caused
    // by the click.
    Taken();
    Click(Component("N0"));
    EXPECT_FLOAT_EQ(Value(kFirstParam), 0.5f);
    // Only N0 was clicked, but M0 shows the same node and must get the same colour. The dash
    // length of -1 is the solid outline.
    for (const char* name : {"N0", "M0"})
    {
        EXPECT_EQ(Outline(name), juce::Colour(0xFFEC9CF9u)) << name;
        EXPECT_FLOAT_EQ(Dash(name), -1.0f) << name;
    }
    std::vector<std::string> calls = Taken();
    ASSERT_FALSE(calls.empty());
    // The arguments are the node index and its new group. The change is reported before any news
    // about empty groups.
    EXPECT_EQ(calls.front(), "IntInt(0,2)");
    EXPECT_NE(std::find(calls.begin(), calls.end(), "NonEmpty 2"), calls.end());

    // The click comes through the node's other component. Node 0 is already in the current group
    // 2, so it is taken out and its value returns to 0.
    Click(Component("M0"));
    EXPECT_FLOAT_EQ(Value(kFirstParam), 0.0f);
    EXPECT_EQ(Outline("N0"), juce::Colour(0xFFFFFFFFu)) << "ungrouped in edit mode: white";
    EXPECT_FLOAT_EQ(Dash("N0"), 2.0f);
    calls = Taken();
    EXPECT_EQ(calls.front(), "IntInt(0,0)");
    // Node 0 was the only member, so group 2 is now empty. The check after it makes sure that the
    // opposite signal was not sent as well.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Empty 2"), calls.end());
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "NonEmpty 2"), calls.end());
}

TEST_F(GroupDispatchers, ClearingAGroupEmptiesItAndSelectsNoGroup)
{
    GroupDispatcher& g = Build();
    // Two nodes share group 3 and one is in group 1, so the test can tell clearing one group from
    // clearing all of them.
    SetGroup(1, 3);
    SetGroup(2, 3);
    SetGroup(3, 1);
    CallSlot<void(int)>(g, "ClearGroupInt", 3);
    EXPECT_FLOAT_EQ(Value(kFirstParam + 1), 0.0f);
    EXPECT_FLOAT_EQ(Value(kFirstParam + 2), 0.0f);
    EXPECT_FLOAT_EQ(Value(kFirstParam + 3), 0.25f) << "other groups stay";
    const std::vector<std::string> calls = Taken();
    // The size is unsigned. With fewer than two calls the index size() - 2 would wrap round to a
    // huge number.
    ASSERT_GE(calls.size(), 2u);
    // The order matters to listeners: first the group is reported empty, then the selection falls
    // back to 0, no group.
    EXPECT_EQ(calls[calls.size() - 2], "Empty 3");
    EXPECT_EQ(calls.back(), "SelectGroup 0");
}

TEST_F(GroupDispatchers, LeavingEditModeDisablesTheComponentsAndGreysUngroupedOutlines)
{
    GroupDispatcher& g = Build();
    SetGroup(1, 4);
    EditMode(g, 1);
    EXPECT_TRUE(Component("N0").isEnabled());
    EXPECT_EQ(Outline("N0"), juce::Colour(0xFFFFFFFFu));
    CallSlot<void(int)>(g, "EditModeChanged", 0);
    for (const char* name : {"N0", "N1", "M3"})
        EXPECT_FALSE(Component(name).isEnabled()) << name;
    // Node 0 is in no group. Its outline stays dashed and only turns from white to grey, so it
    // remains visible outside edit mode.
    EXPECT_EQ(Outline("N0"), juce::Colour(0xFF5E5E62u));
    EXPECT_FLOAT_EQ(Dash("N0"), 2.0f);
    EXPECT_FLOAT_EQ(Dash("N1"), -1.0f) << "a grouped node keeps the solid outline";
    // Both flags start with the opposite of what is expected, so the call must really fill them
    // in. The component itself lets clicks through, while its children still receive them.
    bool self = true;
    bool children = false;
    Component("N0").getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self);
    EXPECT_TRUE(children);
}

TEST_F(GroupDispatchers, RefreshingEmptinessReportsGroupsOneToFourInOrder)
{
    GroupDispatcher& g = Build();
    SetGroup(0, 1);
    SetGroup(2, 3);
    Taken();
    CallSlot<void()>(g, "RefreshEmptyness");
    // Each of the four groups gets exactly one signal, and no node change is reported with them.
    EXPECT_EQ(Taken(), (std::vector<std::string>{"NonEmpty 1", "Empty 2", "NonEmpty 3", "Empty 4"}));
    CallSlot<void(int)>(g, "RefreshGroup", 2);
    // There is no node 9, so the call is ignored. Only node 2 with its group 3 shows up in the
    // list.
    CallSlot<void(int)>(g, "RefreshGroup", 9);
    EXPECT_EQ(Taken(), (std::vector<std::string>{"IntInt(2,3)"}));
}

TEST_F(GroupDispatchers, AnIndexOutsideTheGroupsCountsAsNoGroup)
{
    // Seven items instead of five: 0.99 selects index 6, which is above the last group 4. It must
    // count as no group and not be used as an index.
    Param(kFirstParam + 4, "G4", 0.99f, {"0", "1", "2", "3", "4", "5", "6"});
    // The extra node borrows N0, which exists already, so no further widget is needed.
    GroupDispatcher& g =
        Build("<node name=\"n4\" param=\"G4\"><component name=\"N0\"/></node>");
    EXPECT_EQ(g.GetGroup(4), 0);
    Taken();
    Edit(g, kFirstParam + 4, 0.99f);
    EXPECT_EQ(Taken().front(), "IntInt(4,0)");
    CallSlot<void()>(g, "RefreshEmptyness");
    // Node 4 with its index 6 makes no group non-empty, and the other nodes are at 0, so all four
    // are reported empty.
    EXPECT_EQ(Taken(), (std::vector<std::string>{"Empty 1", "Empty 2", "Empty 3", "Empty 4"}));
}

TEST_F(GroupDispatchers, ADeletedComponentIsLeftAlone)
{
    GroupDispatcher& g = Build();
    // The component goes away before edit mode and the click, both of which update the outlines of
    // all components. The node must keep working through N0, the one it has left.
    DeleteComponent(Component("M0"));
    EditMode(g, 2);
    Click(Component("N0"));
    EXPECT_FLOAT_EQ(Value(kFirstParam), 0.5f);
}

TEST_F(GroupDispatchers, BuildErrors)
{
    EXPECT_FALSE(BuildActions("<group_dispatcher title=\"G\"><node name=\"N\"/></group_dispatcher>"));
    EXPECT_TRUE(FailedWith("[Group Dispatcher] G : The node N does not have a parameter "));
    // The parameter is valid here, so the build gets as far as the component and fails on its
    // unknown title.
    EXPECT_FALSE(BuildActions("<group_dispatcher title=\"G\"><node name=\"N\" param=\"G0\"><component "
                              "name=\"X\"/></node></group_dispatcher>"));
    EXPECT_TRUE(FailedWith("[Group Dispatcher] G : Child component X of node N does not exist."));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test

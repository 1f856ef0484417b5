// Tabbed groups built from GUI files: page selection by tab clicks and slots,
// the one-page toggle, the default page, run-time and build errors, the
// parameter-bound variant and the resizable variant.

#include "jucecorvanelib/src/actions/ResizableTabbedGroup.h"
#include "jucecorvanelib/src/actions/TabbedGroup.h"
#include "jucecorvanelib/src/actions/TabbedGroupControlled.h"
#include "jucecorvanelib/src/actions/tests/ActionTestSupport.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

/** Tabs t0..t4, their pages p0..p4, a shared control s, an off component
    and the controls q1 (100 × 50) and base (30 × 40) of resizing. */
std::string TabbedWidgets()
{
    // The widths tell the resizing test which page was measured: p0 to p4 are 10 wide, q1 is 100
    // and base starts at 30.
    std::string text;
    for (int i = 0; i < 5; ++i)
        text += "<tab title=\"t" + std::to_string(i) + "\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/><label title=\"p" +
                std::to_string(i) + "\" x=\"0\" y=\"20\" w=\"10\" h=\"10\"/>";
    return text + "<label title=\"s\" x=\"0\" y=\"40\" w=\"5\" h=\"5\"/><label title=\"off\" x=\"0\" y=\"40\" w=\"5\" "
                  "h=\"5\"/><label title=\"q1\" x=\"50\" y=\"0\" w=\"100\" h=\"50\"/><label title=\"base\" x=\"50\" "
                  "y=\"60\" w=\"30\" h=\"40\"/>";
}

/** Pages 0..count−1 with tab ti and controls pi. */
std::string Pages(int count)
{
    // A count below five leaves the remaining tabs and pages outside the group.
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "<controller control=\"t" + std::to_string(i) + "\" component=\"p" + std::to_string(i) + "\"/>";
    return text;
}

// Adds the widgets above and short questions about them. Tests ask for both On and Shown, because
// a selection has to keep the tabs' toggle states and the visibility of the page controls in step.
class TabbedGroups : public ActionTest
{
protected:
    bool BuildGroup(const std::string& group, std::uint32_t flags = 0)
    {
        // r is part of each build, so a connect element in the group text can name it. The flags
        // are handed on to the build, where kStrictBinding turns on the checks of the parameter
        // against the pages.
        return BuildActions("<recorder title=\"r\"/>" + group, {}, TabbedWidgets(), flags);
    }
    // The cast to a reference throws std::bad_cast if the named widget is no tab, so a wrong title
    // fails the test and does not read as off.
    bool On(const std::string& tab) const { return dynamic_cast<StubTab&>(Component(tab)).GetToggleState(); }
    bool Shown(const std::string& name) const { return Component(name).isVisible(); }
    /** Records the group's four signals in "<name> <page>" form on r. */
    void Watch(const std::string& group)
    {
        // The group and r must already be built, so signals of the default selection made during
        // the build are not in the record.
        SignalConnector connector(&Action<TabbedGroup>(group), &Action<Recorder>("r"));
        for (const char* name : {"SwitchVisibleByClick", "SwitchVisible", "ChangeFinishedForComponent"})
            ASSERT_TRUE(connector.Connect(name, std::string("Log_") + name));
        ASSERT_TRUE(connector.Connect("ChangeFinished", "LogVoid_ChangeFinished"));
    }
    std::vector<std::string>& Emitted() { return Action<Recorder>("r").calls; }
};

TEST_F(TabbedGroups, ClickingATabSelectsItsPageAndSignalsInOrder)
{
    ASSERT_TRUE(BuildGroup("<tabbed_group title=\"T\">" + Pages(3) + "<default idx=\"0\"/></tabbed_group>"))
        << recording->GetLastError();
    EXPECT_TRUE(On("t0"));
    EXPECT_TRUE(Shown("p0"));
    EXPECT_FALSE(Shown("p1"));
    Watch("T");

    Click(Component("t2"));
    EXPECT_FALSE(On("t0"));
    EXPECT_FALSE(On("t1"));
    EXPECT_TRUE(On("t2"));
    EXPECT_FALSE(Shown("p0"));
    EXPECT_FALSE(Shown("p1"));
    EXPECT_TRUE(Shown("p2"));
    // A click adds SwitchVisibleByClick in front of the signals of an ordinary selection.
    // ChangeFinished comes last and carries no page.
    EXPECT_EQ(Emitted(), (std::vector<std::string>{"SwitchVisibleByClick 2", "SwitchVisible 2",
                                                 "ChangeFinishedForComponent 2", "ChangeFinished"}));
    EXPECT_EQ(Action<TabbedGroup>("T").GetPrevious(), 0);

    Emitted().clear();
    // The slot is named after the tab's title and not after the page number.
    CallSlot<void()>(Action<TabbedGroup>("T"), "SetActivePage_t1");
    EXPECT_TRUE(On("t1"));
    EXPECT_EQ(Emitted().front(), "SwitchVisible 1") << "a slot selection is no click";
}

TEST_F(TabbedGroups, SharedControlsStayAndTheActiveTabFallsBackToTheAllOffPage)
{
    // Page 1 gets its second control from a comma list and page 2 from a repeated component
    // attribute; both forms put s on the page. Page 0 does not have s.
    ASSERT_TRUE(BuildGroup("<tabbed_group title=\"T\" all-off-idx=\"0\"><controller control=\"t0\" component=\"p0\"/>"
                           "<controller control=\"t1\" component=\"p1,s\"/><controller control=\"t2\" component=\"p2\" "
                           "component=\"s\"/><default idx=\"1\"/></tabbed_group>"))
        << recording->GetLastError();
    TabbedGroup& group = Action<TabbedGroup>("T");
    EXPECT_TRUE(Shown("s"));
    CallSlot<void(int)>(group, "SetActive", 2);
    EXPECT_TRUE(Shown("s")) << "a control of both pages is never hidden between them";
    EXPECT_FALSE(Shown("p1"));
    EXPECT_TRUE(Shown("p2"));
    EXPECT_EQ(group.GetPrevious(), 1);
    // Going back uses up the stored page: page 1 is active again and GetPrevious then answers -1,
    // which stands for no page.
    CallSlot<void()>(group, "SetPrevious");
    EXPECT_TRUE(On("t1"));
    EXPECT_EQ(group.GetPrevious(), -1);

    CallSlot<void(int)>(group, "SetActive", 2);
    // The click switches off the tab that is on, which would leave the group without a page;
    // all-off-idx=0 selects page 0 in its place. s belongs to pages 1 and 2 only and is hidden
    // now.
    Click(Component("t2"));
    EXPECT_TRUE(On("t0")) << "clicking the active tab off selects the all-off page";
    EXPECT_FALSE(On("t2"));
    EXPECT_TRUE(Shown("p0"));
    EXPECT_FALSE(Shown("s"));
    EXPECT_EQ(group.GetPrevious(), 0) << "no other tab was on";
}

TEST_F(TabbedGroups, HoveringSelectsWhenSelectingOnMouseEntry)
{
    ASSERT_TRUE(BuildGroup("<tabbed_group title=\"T\" select-on-mouse-entry=\"1\">" + Pages(3) +
                           "<default idx=\"0\"/></tabbed_group>"))
        << recording->GetLastError();
    // The mouse entry is sent straight to the tab, and it selects the page with no click.
    Component("t1").mouseEnter(MakeMouseEvent({2.0f, 2.0f, &Component("t1")}));
    EXPECT_TRUE(Shown("p1"));
    EXPECT_FALSE(Shown("p0"));
    // Click stands for a press without a mouse entry, so nothing selects page 2 here.
    Click(Component("t2"));
    EXPECT_FALSE(Shown("p2")) << "clicks do not select";
}

TEST_F(TabbedGroups, CloseInsteadOfOpenHidesTheSelectedPage)
{
    // The selection works the other way round: the default page 1 is the hidden one, while pages 0
    // and 2 are shown. This cannot be combined with bring-to-front, as the build error table
    // shows.
    ASSERT_TRUE(BuildGroup("<tabbed_group title=\"T\" close-instead-of-open=\"1\">" + Pages(3) +
                           "<default idx=\"1\"/></tabbed_group>"))
        << recording->GetLastError();
    EXPECT_TRUE(Shown("p0"));
    EXPECT_FALSE(Shown("p1"));
    EXPECT_TRUE(Shown("p2"));
}

// With a single controller the tab acts as a switch. SetActive then takes a state, 1 for on and 0
// for off, and component_off is visible just while the tab is off.
TEST_F(TabbedGroups, OnePageGroupIsAToggle)
{
    ASSERT_TRUE(BuildGroup("<tabbed_group title=\"T\"><controller control=\"t0\" component=\"p0\" "
                           "component_off=\"off\"/><default component=\"off\"/></tabbed_group>"))
        << recording->GetLastError();
    TabbedGroup& group = Action<TabbedGroup>("T");
    EXPECT_FALSE(Shown("p0")) << "the default names the off component";
    EXPECT_TRUE(Shown("off"));

    CallSlot<void(int)>(group, "SetActive", 1);
    EXPECT_TRUE(Shown("p0"));
    EXPECT_TRUE(On("t0"));
    EXPECT_FALSE(Shown("off"));
    // 0 means off here, whereas in a group of several pages it would select the first page.
    CallSlot<void(int)>(group, "SetActive", 0);
    EXPECT_FALSE(Shown("p0"));
    EXPECT_FALSE(On("t0"));
    EXPECT_TRUE(Shown("off"));

    Click(Component("t0"));
    EXPECT_TRUE(Shown("p0")) << "the tab's own toggle switches the page";
}

TEST_F(TabbedGroups, DefaultComponentOnSeveralPagesSelectsTheLastOfThem)
{
    // s is a control of pages 1 and 2. Page 2 is selected, so a later match wins over an earlier
    // one, and the order of the controllers matters for such a default.
    ASSERT_TRUE(BuildGroup("<tabbed_group title=\"T\"><controller control=\"t0\" component=\"p0\"/>"
                           "<controller control=\"t1\" component=\"p1,s\"/><controller control=\"t2\" "
                           "component=\"p2,s\"/><default component=\"s\"/></tabbed_group>"))
        << recording->GetLastError();
    EXPECT_TRUE(On("t2"));
    EXPECT_FALSE(On("t1"));
    EXPECT_TRUE(Shown("p2"));
}

// A bad index at run time arrives through a signal or a slot call and ends in the log, with no
// exception reaching the caller. During the build the same kind of message is an error that stops
// it.
TEST_F(TabbedGroups, RunTimeErrorsAreLoggedAndTheGroupKeepsWorking)
{
    ASSERT_TRUE(BuildGroup("<tabbed_group title=\"T\">" + Pages(3) +
                           "<default idx=\"0\"/></tabbed_group><connect src=\"r\" signal=\"SendInt\" dest=\"T\" "
                           "slot=\"SetActive\"/>"))
        << recording->GetLastError();
    Corvane::Test::CapturingLogSink log;
    // Three pages have the indices 0 to 2, so 5 and the 7 below are both out of range, one sent
    // through a connection and the other given to HidePage directly.
    Action<Recorder>("r").sendInt(5);
    EXPECT_TRUE(log.Contains("Idx 5 not valid for tabbed button group T"));
    CallSlot<void(int)>(Action<TabbedGroup>("T"), "HidePage", 7);
    // The expected text runs over three log lines, prefixes and line breaks included, so a change
    // of the message's layout fails here.
    EXPECT_TRUE(log.Contains("Inavlid index for TabbedGroup::HidePage \n[LOG] ## inIdx = 7\n[LOG] ## mName = T"));
    // A valid index after the two errors shows that the connection and the group still work.
    Action<Recorder>("r").sendInt(1);
    EXPECT_TRUE(On("t1"));
}

TEST_F(TabbedGroups, BuildErrorsStopTheBuild)
{
    struct Case
    {
        std::string group;
        std::string message;
    };
    // component_off makes a group of one toggle, so a second controller is refused. p0 is a label
    // and cannot act as a tab. An empty default element leads to index -1, which fails the build.
    const Case cases[] = {
        {"<tabbed_group title=\"T\" bring-to-front=\"1\" close-instead-of-open=\"1\">" + Pages(2) + "</tabbed_group>",
         "Attributes bring-to-front and close-instead-of-open are exclusives"},
        {"<tabbed_group title=\"T\"><controller control=\"t0\" component=\"p0\" component_off=\"off\"/><controller "
         "control=\"t1\" component=\"p1\" component_off=\"s\"/></tabbed_group>",
         "Cannot add another connection when using a tabbed group controlled by one toggle for component T"},
        {"<tabbed_group title=\"T\"><controller control=\"p0\" component=\"p1\"/></tabbed_group>",
         "Controller (p0) on group T should be a ButtonBase object (button, ibutton)"},
        {"<tabbed_group title=\"T\">" + Pages(2) + "<default/></tabbed_group>",
         "Idx -1 not valid for tabbed button group T"},
    };
    for (const Case& c : cases)
    {
        EXPECT_FALSE(BuildGroup(c.group)) << c.group;
        EXPECT_TRUE(FailedWith(c.message)) << c.group;
    }
}

// Offers parameters of four, three and two items, so a test can choose one that fits its number of
// pages or one that does not. Naming a parameter in the default element is what makes the group a
// TabbedGroupControlled.
class ControlledGroups : public TabbedGroups
{
protected:
    void SetUp() override
    {
        TabbedGroups::SetUp();
        generator.params[7] = DiscreteParam("Mode", {"a", "b", "c", "d"});
        generator.params[8] = DiscreteParam("Three", {"x", "y", "z"});
        // Switch starts at 1, so a one-page group bound to it starts with its page shown.
        generator.params[9] = DiscreteParam("Switch", {"off", "on"}, 1.0f);
        names = {{"Mode", 7}, {"Three", 8}, {"Switch", 9}};
    }
    TabbedGroupControlled& Group() { return Action<TabbedGroupControlled>("T"); }
    /** The parameter changes outside the GUI; its controller refreshes the group. */
    void SetFromOutside(float value)
    {
        // The value has to be written before the call, which passes the id alone.
        generator.params[7].value = value;
        Group().UpdateViewFromModel(7);
    }
};

TEST_F(ControlledGroups, ClicksWriteTheParameterAndTheParameterSelectsThePage)
{
    ASSERT_TRUE(BuildGroup("<tabbed_group title=\"T\">" + Pages(4) + "<default param=\"Mode\"/></tabbed_group>"))
        << recording->GetLastError();
    EXPECT_TRUE(On("t0"));
    // Cleared so that the list holds just what the click causes.
    generator.edits.clear();

    Click(Component("t3"));
    EXPECT_TRUE(On("t3"));
    // Page 3 of four items is written as 3 / 3 = 1, in one edit enclosed by begin and end.
    EXPECT_EQ(generator.edits, (std::vector<std::string>{"begin 7", "7=1", "end 7"}));
    ASSERT_FALSE(generator.values.empty());
    EXPECT_TRUE(generator.values.back().notify);

    // Reading divides the range into four equal parts: 0.3 × 4 = 1.2, rounded down to page 1. In
    // the same way 0.5 gives page 2 and 0.8 gives page 3, so a value need not be an exact item
    // value.
    SetFromOutside(0.3f);
    EXPECT_TRUE(On("t1"));
    EXPECT_FALSE(On("t3"));

    generator.edits.clear();
    SetFromOutside(0.5f);
    // The comparison is by page and not by value: 0.5 already lies on page 2, so nothing is
    // written, although item 2 itself is at 2/3.
    CallSlot<void(int)>(Group(), "ActivateParameter", 2);
    EXPECT_TRUE(generator.edits.empty()) << "the parameter is on that page already";
    CallSlot<void()>(Group(), "ActivateParameterIdx_0");
    EXPECT_EQ(generator.edits, (std::vector<std::string>{"begin 7", "7=0", "end 7"}));
    EXPECT_TRUE(On("t0"));

    // The group is not told of this change. SetActive asks for page 1, but the parameter at 0.8
    // lies on page 3 and has the last word.
    generator.params[7].value = 0.8f;
    CallSlot<void(int)>(Group(), "SetActive", 1);
    EXPECT_TRUE(On("t3")) << "a selection re-applies the parameter's page";
}

TEST_F(ControlledGroups, OnePageToggleWritesItsStateAndTheLoadAnnouncesThePage)
{
    // The connect element is loaded together with the group, yet r receives the 1, so the page is
    // announced after the connection is made. It arrives once and without a click.
    ASSERT_TRUE(BuildGroup("<tabbed_group title=\"T\">" + Pages(1) +
                           "<default param=\"Switch\"/></tabbed_group><connect src=\"T\" signal=\"SwitchVisible\" "
                           "dest=\"r\" slot=\"Int\"/>"))
        << recording->GetLastError();
    EXPECT_EQ(Action<Recorder>("r").ints, (std::vector<int>{1})) << "the parameter's page once the GUI is loaded";
    EXPECT_TRUE(Shown("p0"));
    generator.edits.clear();
    Click(Component("t0"));
    EXPECT_FALSE(Shown("p0"));
    // For a one-page group the parameter holds the toggle's state, so switching off writes 0.
    EXPECT_EQ(generator.edits, (std::vector<std::string>{"begin 9", "9=0", "end 9"}));
}

TEST_F(ControlledGroups, NoChangeAfterInitStopsFollowingOnceLoaded)
{
    ASSERT_TRUE(BuildGroup("<tabbed_group title=\"T\" no-change-after-init=\"1\">" + Pages(4) +
                           "<default param=\"Mode\"/></tabbed_group>"))
        << recording->GetLastError();
    EXPECT_TRUE(Group().IsLoaded());
    // 0.3 would select page 1 in a group that still follows its parameter; after loading, this one
    // stays on the page it started with.
    SetFromOutside(0.3f);
    EXPECT_TRUE(On("t0"));
    EXPECT_FALSE(On("t1"));
}

TEST_F(ControlledGroups, AParameterPageBeyondThePagesIsLoggedNotThrown)
{
    // Four items against three pages are accepted because the build is not strict. The value 1
    // then asks for page 3, one past the last.
    ASSERT_TRUE(BuildGroup("<tabbed_group title=\"T\">" + Pages(3) + "<default param=\"Mode\"/></tabbed_group>"))
        << recording->GetLastError();
    Corvane::Test::CapturingLogSink log;
    EXPECT_NO_THROW(SetFromOutside(1.0f));
    EXPECT_TRUE(log.Contains("Idx 3 not valid for tabbed button group T"));
    // The refused page leaves the earlier selection in place.
    EXPECT_TRUE(On("t0"));
}

TEST_F(ControlledGroups, BothParameterFormsOfTheDefaultBindTheGroup)
{
    // The parameter can be named by an attribute or by a child element; both must lead to the same
    // binding, seen in page 0 answering with id 7.
    for (const char* defaultNode : {"<default param=\"Mode\"/>", "<default><param param=\"Mode\"/></default>"})
    {
        ASSERT_TRUE(BuildGroup("<tabbed_group title=\"T\">" + Pages(4) + defaultNode + "</tabbed_group>"))
            << recording->GetLastError();
        EXPECT_EQ(Group().GetParamIdFromIdx(0), 7) << defaultNode;
    }
    ASSERT_TRUE(BuildGroup("<tabbed_group title=\"T\">" + Pages(4) + "<default idx=\"1\"/></tabbed_group>"));
    // A default given by index makes a group without a parameter, so the cast to the controlled
    // type yields null.
    EXPECT_EQ(dynamic_cast<TabbedGroupControlled*>(recording->FindAction("T")), nullptr);
}

TEST_F(ControlledGroups, StrictBuildsCheckTheParameterAgainstThePages)
{
    struct Case
    {
        std::string group;
        std::string message;
    };
    // A group of one page counts as two elements, on and off, so it needs a parameter of two items
    // and Three does not fit. With several pages the number of items must equal the number of
    // pages.
    const Case cases[] = {
        {"<tabbed_group title=\"T\">" + Pages(1) + "<default param=\"Three\"/></tabbed_group>",
         "Parameter used for tabbed group 'T' with 2 elements should have 2 items instead of 3"},
        {"<tabbed_group title=\"T\">" + Pages(3) + "<default param=\"Mode\"/></tabbed_group>",
         "There is not as many parameter id as buttons in the tabbed group 'T'. comp: 3 param: 4"},
    };
    for (const Case& c : cases)
    {
        // The same group is built twice. The first build tolerates the mismatch, which shows that
        // the flag alone makes it an error.
        EXPECT_TRUE(BuildGroup(c.group)) << "only strict builds check";
        EXPECT_FALSE(BuildGroup(c.group, UIBuilder::kStrictBinding));
        EXPECT_TRUE(FailedWith(c.message)) << c.group;
    }
}

TEST_F(TabbedGroups, ResizableGroupsSizeTheirBaseToTheShownPage)
{
    ASSERT_TRUE(BuildGroup("<resizable_tabbed_group title=\"T\" base-component=\"base\" base-w=\"20\" "
                           "resize-flags=\"1\"><controller control=\"t0\" component=\"p0\"/><controller control=\"t1\" "
                           "component=\"q1\"/><default idx=\"1\"/></resizable_tabbed_group>"))
        << recording->GetLastError();
    // The base takes the width of the shown page plus base-w: 100 + 20 = 120. With resize-flags at
    // 1 its height stays 40, although q1 is 50 high.
    EXPECT_EQ(Component("base").getWidth(), 120);
    EXPECT_EQ(Component("base").getHeight(), 40);
    // The group is not called here; it notices the new size of the shown page itself and sets 80 +
    // 20 = 100.
    Component("q1").setSize(80, 50);
    EXPECT_EQ(Component("base").getWidth(), 100) << "the shown page's resize follows";
    // p0 is 10 wide, which gives 10 + 20 = 30. base was declared with that width too, but it stood
    // at 100 just before, so the check does show a resize.
    CallSlot<void(int)>(Action<ResizableTabbedGroup>("T"), "SetActive", 0);
    EXPECT_EQ(Component("base").getWidth(), 30);

    // The size is taken from one control per page, so a page that lists p0 and s is refused when
    // the group is built.
    EXPECT_FALSE(BuildGroup("<resizable_tabbed_group title=\"T\"><controller control=\"t0\" component=\"p0,s\"/>"
                            "<controller control=\"t1\" component=\"p1\"/></resizable_tabbed_group>"));
    EXPECT_TRUE(FailedWith("ResizableTabbedGroup can only deal with 1 component per controller. Name:T"));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test

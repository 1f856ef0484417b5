// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "wrapperlib/src/Midi/Controllers/SysexTabGroup.h"
#include "wrapperlib/src/Midi/Controllers/tests/ControllersTestSupport.h"

#include "testsupport/CapturingLogSink.h"

#include <gtest/gtest.h>

using namespace Corvane::WrapperLib;
using namespace Corvane::WrapperLib::Test;
using Corvane::JuceCorvaneLib::DeclarativeUI::SignalSlotEntry;

namespace
{

/** A button built from XML whose signals are recorded. */
struct Button : ::testing::Test
{
    // Held by pointer so that one test can drop the rig and build a second file from scratch.
    std::unique_ptr<BuildRig> mRig = std::make_unique<BuildRig>();
    SysexButton* mButton = nullptr;
    // Kept in the order of emission, so comparing the vector checks the sequence as well as the
    // presence of signals.
    std::vector<std::string> mSignals;

    // Has to run before mButton is used. The attributes are pasted into the tag as raw XML, so
    // values need their own quotes. ASSERT_* returns from the enclosing function, which is why
    // this helper is void.
    void Make(const std::string& attributes)
    {
        ASSERT_TRUE(mRig->Build("<rootnode><syxcomponents><test_button title=\"b\" " + attributes +
                               "/></syxcomponents></rootnode>"));
        mButton = mRig->Find<SysexButton>("b");
        ASSERT_NE(mButton, nullptr);
        // Connected after the build, so anything emitted while building is not recorded.
        mButton->mToggleOn.connect([this] { mSignals.push_back("ToggleOn"); });
        mButton->mToggleOff.connect([this] { mSignals.push_back("ToggleOff"); });
        mButton->mButtonPressed.connect([this](int p) { mSignals.push_back("ButtonPressed(" + std::to_string(p) + ")"); });
        mButton->mButtonLongPressed.connect([this] { mSignals.push_back("ButtonLongPressed"); });
    }
    // Sends the event through the root as real input would go, so the result tells whether a
    // component in the tree consumed it.
    bool Press(int index, bool pressed) { return mRig->mRoot->DispatchEvent(ControllerEvent(ScreenButtonEvent{index, pressed})); }
};

} // namespace

// A monostable button emits ToggleOn and ToggleOff together, between the release and its
// ButtonPressed(0). The second round gives the same four signals, which shows that no toggle state
// is carried over from one press to the next.
TEST_F(Button, MonostableTogglesOnAndOffAtEveryRelease)
{
    Make("index=\"3\" monostable=\"true\"");
    for (int i = 0; i < 2; ++i)
    {
        mSignals.clear();
        EXPECT_TRUE(Press(3, true));
        EXPECT_TRUE(Press(3, false));
        EXPECT_EQ(mSignals, (std::vector<std::string>{"ButtonPressed(1)", "ToggleOn", "ToggleOff", "ButtonPressed(0)"}));
    }
    // The release must also stop the timer that the press started, or a later tick would report a
    // long press on a button that is already up.
    EXPECT_FALSE(mButton->isTimerRunning(SysexComponent::kLongPressTimer));
}

// ButtonLongPressed is emitted in both variants. The attribute only decides whether the following
// release still toggles: with it ToggleOn is missing, without it ToggleOn comes just before
// ButtonPressed(0).
TEST_F(Button, LongPressReplacesTheToggleOnlyWhenAskedFor)
{
    for (const bool actionOnLongPress : {true, false})
    {
        mSignals.clear();
        // The old rig is destroyed before the new one is constructed; assigning directly would
        // have both alive for a moment. mButton is stale from here until Make looks it up again.
        mRig.reset();
        mRig = std::make_unique<BuildRig>();
        Make(std::string("index=\"1\"") + (actionOnLongPress ? " action-on-long-press=\"1\"" : ""));
        Press(1, true);
        ASSERT_TRUE(mButton->isTimerRunning(SysexComponent::kLongPressTimer));
        // Calling the callback directly stands in for the elapsed time, so the test needs neither
        // a running message loop nor a wait.
        mButton->timerCallback(SysexComponent::kLongPressTimer);
        Press(1, false);
        const std::vector<std::string> expected =
            actionOnLongPress
                ? std::vector<std::string>{"ButtonPressed(1)", "ButtonLongPressed", "ButtonPressed(0)"}
                : std::vector<std::string>{"ButtonPressed(1)", "ButtonLongPressed", "ToggleOn", "ButtonPressed(0)"};
        EXPECT_EQ(mSignals, expected) << actionOnLongPress;
    }
}

TEST_F(Button, OtherIndicesAndButtonsWithoutIndexAreNotConsumed)
{
    Make("index=\"2\"");
    EXPECT_FALSE(Press(5, true));
    EXPECT_FALSE(mRig->mRoot->DispatchEvent(ControllerEvent(EncoderClickEvent{true})));
    // Built without XML, so no index was ever given. Event index 0 must not match it, which means
    // a missing index may not be treated as 0.
    SysexButton bare("bare");
    bare.OnChildrenBuilt();
    EXPECT_FALSE(bare.DispatchEvent(ControllerEvent(ScreenButtonEvent{0, true})));
    EXPECT_TRUE(mSignals.empty());
}

namespace
{

/** Three tab buttons (indices 0-2) over pages: P0 {a, s}, P1 {b, s}, P2 {c};
    "free" is on no page. */
struct Tabs : ::testing::Test
{
    std::unique_ptr<BuildRig> mRig = std::make_unique<BuildRig>();
    // Belongs to the current rig, so Make must fetch it again whenever mRig is replaced.
    SysexTabGroup* mGroup = nullptr;

    // groupAttributes lands inside the opening tab_group tag, extraChildren in front of the first
    // controller. The for element expands IDX to 0, 1 and 2, giving tab0 to tab2, each with the
    // matching button index.
    void Make(const std::string& groupAttributes, const std::string& extraChildren = "")
    {
        const std::string file =
            "<rootnode><syxcomponents>"
            "<for src=\"IDX\" from=\"0\" to=\"2\" inclusive=\"true\"><test_button title=\"tabIDX\" index=\"IDX\"/></for>"
            "<syxcomponent title=\"a\"/><syxcomponent title=\"b\"/><syxcomponent title=\"c\"/>"
            "<syxcomponent title=\"s\"/><syxcomponent title=\"free\"/>"
            "</syxcomponents><actions><tab_group title=\"T\" " +
            groupAttributes + ">" + extraChildren +
            "<controller control=\"tab0\"><component name=\"a\"/><component name=\"s\"/></controller>"
            "<controller control=\"tab1\" title=\"second\"><component name=\"b\"/><component name=\"s\"/></controller>"
            "<controller control=\"tab2\"><component name=\"c\"/></controller>"
            "</tab_group></actions></rootnode>";
        ASSERT_TRUE(mRig->Build(file));
        // A missing title throws from at(), while an action of another type gives null and is
        // caught by the next check.
        mGroup = dynamic_cast<SysexTabGroup*>(mRig->mContext->mActions.at("T"));
        ASSERT_NE(mGroup, nullptr);
    }
    // Joins the names in the fixed order of the list, not in page order, so page 0 reads "asfree":
    // a, s and free.
    std::string Visible()
    {
        std::string text;
        for (const char* name : {"a", "b", "c", "s", "free"})
            if (mRig->Find(name)->IsVisible())
                text += name;
        return text;
    }
    void Slot(const std::string& name)
    {
        SignalSlotEntry entry;
        ASSERT_TRUE(mGroup->GetSlot(name, entry)) << name;
        // any_cast needs the exact stored type, so this helper only works for slots without
        // arguments and throws for others.
        boost::any_cast<std::function<void()>>(entry.holder)();
    }
    bool On(const char* tab) { return mRig->Find<SysexButton>(tab)->IsOn(); }
    // Both halves are needed, since the button toggles on release and a press alone would not
    // switch the tab.
    void Click(int index)
    {
        mRig->mRoot->DispatchEvent(ControllerEvent(ScreenButtonEvent{index, true}));
        mRig->mRoot->DispatchEvent(ControllerEvent(ScreenButtonEvent{index, false}));
    }
};

} // namespace

// The shared component is on page 0 and also on the hidden page 1. Hiding page 1 must therefore
// leave out what the current page shows, or the result would be "afree".
TEST_F(Tabs, InitialPageKeepsItsSharedComponentAndHidesTheOthers)
{
    Make("");
    EXPECT_EQ(mGroup->GetCurrent(), 0u);
    EXPECT_EQ(Visible(), "asfree");
    EXPECT_TRUE(On("tab0"));
    EXPECT_FALSE(On("tab1"));
}

TEST_F(Tabs, SwitchingKeepsSharedComponentsAndSignalsTheTabs)
{
    Make("");
    auto* shared = mRig->Find("s");
    int sharedChanges = 0;
    // Counts each change, so even a brief hide and show during the switch would be noticed, which
    // checking the final visibility would miss.
    shared->mVisibilityChanged.connect([&](int) { ++sharedChanges; });
    std::vector<std::string> activations;
    for (int i = 0; i < 3; ++i)
    {
        Corvane::JuceCorvaneLib::DeclarativeUI::SignalSlotEntry entry;
        ASSERT_TRUE(mGroup->GetSignal("Activated_" + std::to_string(i), entry));
        // The holder contains a pointer to the signal, not the signal itself. The index i is
        // captured by value because it changes with each round of the loop.
        boost::any_cast<boost::signals2::signal<void(int)>*>(entry.holder)->connect(
            [&activations, i](int v) { activations.push_back(std::to_string(i) + ":" + std::to_string(v)); });
    }
    Click(1);
    EXPECT_EQ(mGroup->GetCurrent(), 1u);
    EXPECT_EQ(Visible(), "bsfree");
    EXPECT_EQ(sharedChanges, 0);
    // The tab being left reports 0 before the new one reports 1.
    EXPECT_EQ(activations, (std::vector<std::string>{"0:0", "1:1"}));
    EXPECT_FALSE(On("tab0"));

    // A controller without a title is addressed by its control's name, here tab2; tab1 has a
    // title, so its slot below is SetActive_second.
    Slot("SetActive_tab2");
    EXPECT_EQ(Visible(), "cfree");
    Slot("Next"); // already on the last tab
    EXPECT_EQ(mGroup->GetCurrent(), 2u);
    Slot("SetActive_second");
    Slot("Prev");
    Slot("Prev"); // tab 0: nothing
    EXPECT_EQ(mGroup->GetCurrent(), 0u);
    EXPECT_EQ(Visible(), "asfree");
}

TEST_F(Tabs, PressingTheActiveTabAgainKeepsItOrGoesToTheAllOffTab)
{
    Make("");
    // The click alone would toggle tab0 off, so the group has to switch it on again to keep one
    // tab lit.
    Click(0);
    EXPECT_EQ(mGroup->GetCurrent(), 0u);
    EXPECT_TRUE(On("tab0"));

    mRig.reset();
    mRig = std::make_unique<BuildRig>();
    // With all-off-idx, clicking the active tab 1 a second time leads to tab 0 instead of staying
    // on tab 1.
    Make("all-off-idx=\"0\"");
    Click(1);
    Click(1);
    EXPECT_EQ(mGroup->GetCurrent(), 0u);
    EXPECT_TRUE(On("tab0"));
    EXPECT_FALSE(On("tab1"));
}

TEST_F(Tabs, UnknownChildIsLoggedAndSkippedAndDefaultPicksTheInitialTab)
{
    // Must exist before Make, because the message is logged during the build.
    Corvane::Test::CapturingLogSink log;
    // The unknown tag comes before the default element, so ending on tab 2 also proves that
    // parsing continued after it.
    Make("", "<bogus/><default index=\"2\"/>");
    EXPECT_TRUE(log.Contains(": Unknown tag bogus in tab_group T"));
    EXPECT_EQ(mGroup->GetCurrent(), 2u);
    EXPECT_EQ(Visible(), "cfree");
}

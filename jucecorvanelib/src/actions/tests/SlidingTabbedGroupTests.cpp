// The sliding tabbed group built from GUI files: the slide's direction,
// its eased positions tick by tick with the motion blur of a blurable page,
// a change during a slide, the first selection, a slide shorter than a tick
// and the one-control-per-page rule.

#include "jucecorvanelib/src/actions/SlidingTabbedGroupControlled.h"
#include "jucecorvanelib/src/actions/tests/ActionTestSupport.h"
#include "jucecorvanelib/src/widgets/panels/BlurableComponent.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

/** Tabs t0..t3 and their pages p0..p3 of 300 × 100; p1 can blur. */
std::string Widgets()
{
    // p1 alone is a blurable component, so a slide between p0 and p1 moves one page that blurs and
    // one that cannot. The label extra belongs to no page of Pages and serves the test with two
    // controls on a page.
    std::string text;
    for (int i = 0; i < 4; ++i)
    {
        const std::string tag = i == 1 ? "blurable-component" : "label";
        text += "<tab title=\"t" + std::to_string(i) + "\" x=\"0\" y=\"150\" w=\"10\" h=\"10\"/><" + tag +
                " title=\"p" + std::to_string(i) + "\" x=\"0\" y=\"0\" w=\"300\" h=\"100\"/>";
    }
    return text + "<label title=\"extra\" x=\"0\" y=\"0\" w=\"5\" h=\"5\"/>";
}

std::string Pages()
{
    std::string text;
    for (int i = 0; i < 4; ++i)
        text += "<controller control=\"t" + std::to_string(i) + "\" component=\"p" + std::to_string(i) + "\"/>";
    return text;
}

/** The parameter value of page 0..3 of the four-item parameter. */
float PageValue(int page)
{
    // The four items are spread evenly from 0 to 1: page 0 is 0, page 1 is 1/3 and page 3 is 1.
    return static_cast<float>(page) / 3.0f;
}

// Binds the group T to parameter 7 and drives it by hand. The tests call timerCallback themselves,
// so a slide advances one tick per call and no test waits for real time.
class SlidingGroups : public ActionTest
{
protected:
    void SetUp() override
    {
        ActionTest::SetUp();
        // The parameter and its name must be in place before Build, since the default element
        // refers to Mode.
        generator.params[7] = DiscreteParam("Mode", {"a", "b", "c", "d"});
        names = {{"Mode", 7}};
    }
    bool Build(const std::string& attributes, const std::string& pages = Pages())
    {
        return BuildActions("<recorder title=\"r\"/><sliding_tabbed_group title=\"T\" " + attributes + ">" + pages +
                                "<default param=\"Mode\"/></sliding_tabbed_group>",
                            {}, Widgets());
    }
    SlidingTabbedGroupControlled& Group() { return Action<SlidingTabbedGroupControlled>("T"); }
    void SetPage(int page)
    {
        // The value is written first: the group is told only the parameter's id and has to read
        // the new value itself.
        generator.params[7].value = PageValue(page);
        Group().UpdateViewFromModel(7);
    }
    // ChangeFinished carries no page and so needs the LogVoid_ slot; the other two are recorded
    // with their page number. The record is cleared last, so a test sees just what follows this
    // call.
    void Watch()
    {
        SignalConnector connector(&Group(), &Action<Recorder>("r"));
        for (const char* name : {"SwitchVisible", "ChangeFinishedForComponent"})
            ASSERT_TRUE(connector.Connect(name, std::string("Log_") + name));
        ASSERT_TRUE(connector.Connect("ChangeFinished", "LogVoid_ChangeFinished"));
        Emitted().clear();
    }
    std::vector<std::string>& Emitted() { return Action<Recorder>("r").calls; }
    juce::Point<int> At(const std::string& name) const { return Component(name).getPosition(); }
    bool Shown(const std::string& name) const { return Component(name).isVisible(); }
    bool On(const std::string& tab) const { return dynamic_cast<StubTab&>(Component(tab)).GetToggleState(); }
};

TEST_F(SlidingGroups, TheRingTakesTheShorterWayRound)
{
    struct Case
    {
        const char* attributes;
        int to;
        bool backward;
    };
    // In a ring of four, page 3 is one step back from page 0 but three steps forward, so the slide
    // runs backward. Without the ring the page order decides, and 3 comes after 0.
    const Case cases[] = {
        {"circular-order=\"1\"", 3, true},
        {"circular-order=\"1\"", 1, false},
        {"", 3, false},
        {"circular-order=\"0\"", 3, false},
    };
    for (const Case& c : cases)
    {
        // Each case has to start from page 0, whatever the case before it selected.
        generator.params[7].value = 0.0f;
        ASSERT_TRUE(Build(std::string("time-ms=\"300\" ") + c.attributes)) << recording->GetLastError();
        SetPage(c.to);
        EXPECT_TRUE(Group().isTimerRunning()) << c.attributes;
        EXPECT_EQ(Group().IsBackward(), c.backward) << c.attributes << " to " << c.to;
        Group().stopTimer();
    }
}

TEST_F(SlidingGroups, AForwardSlideFollowsTheCurveThenHidesThePageLeftAndPlacesTheNewOne)
{
    // 300 ms make 6 steps, so a tick stands for 50 ms. With linear easing and pages 300 wide, each
    // step moves them by 300 / 6 = 50 pixels.
    ASSERT_TRUE(Build("time-ms=\"300\" horizontal-sliding=\"1\" easing=\"Linear\"")) << recording->GetLastError();
    ASSERT_TRUE(Shown("p0"));
    Watch();
    SetPage(1);
    EXPECT_EQ(Group().GetStepCount(), 6);
    ASSERT_TRUE(Group().isTimerRunning());
    EXPECT_TRUE(On("t1")) << "the tabs follow the parameter";

    // The pages move edge to edge: p0 goes from 0 to -50 while p1 comes in from 300 to 250.
    Group().timerCallback();
    EXPECT_EQ(At("p0"), juce::Point<int>(-50, 0));
    EXPECT_EQ(At("p1"), juce::Point<int>(250, 0));
    EXPECT_TRUE(Shown("p1"));

    Group().timerCallback();
    auto& blurable = dynamic_cast<BlurableComponent&>(Component("p1"));
    EXPECT_EQ(blurable.GetBlurMode(), BlurableComponent::kHorizontal);
    EXPECT_FLOAT_EQ(blurable.GetBlurRadius(), 2.0f);
    EXPECT_EQ(At("p0"), juce::Point<int>(-100, 0));

    for (int tick = 3; tick <= 5; ++tick)
        Group().timerCallback();
    // The first five steps emit nothing. The sixth and last step ends the blur, hides p0 and names
    // page 0, the page left, in both signals.
    EXPECT_TRUE(Emitted().empty());
    Group().timerCallback();
    EXPECT_EQ(blurable.GetBlurMode(), BlurableComponent::kNone);
    EXPECT_EQ(Emitted(), (std::vector<std::string>{"SwitchVisible 0", "ChangeFinishedForComponent 0"}));
    EXPECT_FALSE(Shown("p0"));
    EXPECT_TRUE(Group().isTimerRunning());

    // One tick more than the step count is needed: this seventh one puts p1 exactly at its place,
    // emits ChangeFinished and stops the timer.
    Group().timerCallback();
    EXPECT_EQ(At("p1"), juce::Point<int>(0, 0));
    EXPECT_EQ(Emitted().back(), "ChangeFinished");
    EXPECT_FALSE(Group().isTimerRunning());
    EXPECT_EQ(Group().GetShownPage(), 1);
}

TEST_F(SlidingGroups, AVerticalBackwardSlideMovesContentDown)
{
    // 200 ms make 4 steps, so five ticks complete the slide to page 2, closing tick included. The
    // slide is vertical because horizontal-sliding is not given.
    ASSERT_TRUE(Build("time-ms=\"200\"")) << recording->GetLastError();
    SetPage(2);
    for (int tick = 0; tick < 5; ++tick)
        Group().timerCallback();
    SetPage(0);
    ASSERT_TRUE(Group().IsBackward());
    Group().timerCallback();
    // One step of four over the height of 100 is 25: p2 moves from 0 to 25 and p0 comes in from
    // -100 to -75.
    EXPECT_EQ(At("p2"), juce::Point<int>(0, 25));
    EXPECT_EQ(At("p0"), juce::Point<int>(0, -75));
}

TEST_F(SlidingGroups, AChangeDuringASlideStartsANewSlideFromThePageArriving)
{
    ASSERT_TRUE(Build("time-ms=\"300\" horizontal-sliding=\"1\"")) << recording->GetLastError();
    SetPage(1);
    Group().timerCallback();
    Group().timerCallback();
    // Two of the six steps are done. The change drops the rest of that slide: p1 counts as the
    // shown page, p0 is hidden at once, and p2 is not visible yet because the new slide has had no
    // tick.
    SetPage(2);
    EXPECT_EQ(Group().GetShownPage(), 1);
    EXPECT_EQ(Group().GetTargetPage(), 2);
    EXPECT_TRUE(Group().isTimerRunning());
    EXPECT_FALSE(Shown("p0"));
    EXPECT_TRUE(Shown("p1"));
    EXPECT_FALSE(Shown("p2"));
    Group().timerCallback();
    EXPECT_EQ(At("p1"), juce::Point<int>(-50, 0)) << "the new slide starts at its first step";
    EXPECT_EQ(At("p2"), juce::Point<int>(250, 0));
}

TEST_F(SlidingGroups, TheFirstSelectionShowsItsPageWithoutSliding)
{
    // The parameter is on page 2 before the build, so there is no earlier page to slide away from.
    generator.params[7].value = PageValue(2);
    ASSERT_TRUE(Build("time-ms=\"300\"")) << recording->GetLastError();
    SetPage(2);
    EXPECT_FALSE(Group().isTimerRunning());
    EXPECT_EQ(Group().GetShownPage(), 2);
    EXPECT_TRUE(Shown("p2"));
    EXPECT_FALSE(Shown("p0"));
    EXPECT_TRUE(On("t2"));
    EXPECT_FALSE(On("t0"));
}

TEST_F(SlidingGroups, ASlideShorterThanATickStillSwitchesPages)
{
    // 30 ms are shorter than a 50 ms tick, which leaves 0 steps. The first tick is then already
    // the closing one: it switches the pages and emits ChangeFinished, without the two signals
    // that name a page.
    ASSERT_TRUE(Build("time-ms=\"30\" horizontal-sliding=\"1\"")) << recording->GetLastError();
    Watch();
    SetPage(1);
    EXPECT_EQ(Group().GetStepCount(), 0);
    Group().timerCallback();
    EXPECT_TRUE(Shown("p1"));
    EXPECT_EQ(At("p1"), juce::Point<int>(0, 0));
    EXPECT_FALSE(Shown("p0"));
    EXPECT_EQ(Emitted(), (std::vector<std::string>{"ChangeFinished"}));
    EXPECT_FALSE(Group().isTimerRunning());
}

TEST_F(SlidingGroups, APageOfTwoControlsFailsTheLoad)
{
    // The four controllers before it are valid; the added one lists p0 and extra, and that alone
    // makes the load fail.
    EXPECT_FALSE(Build("time-ms=\"300\"", Pages() + "<controller control=\"t0\" component=\"p0,extra\"/>"));
    EXPECT_TRUE(FailedWith("SlidingTabbedGroupControlled can only deal with 1 component per controller. Name:T"));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test

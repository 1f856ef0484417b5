// The multiple-step component animator built from GUI files, ticked by
// hand on an injected clock: the transform onto a rectangle, forward runs
// through two steps with their signals, reversal, one-way, the disable and
// position parameters, interruption, root resizes, "no-start", the
// immediate mode and a component deleted mid-run.

#include "jucecorvanelib/src/actions/MultipleStepComponentAnimator.h"
#include "jucecorvanelib/src/actions/tests/ActionTestSupport.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

/** Step 0 moves A right by half the root (0 → 150), step 1 down by half (0 → 100); 100 ms each. */
const char* kSteps = "<step time-ms=\"100\" initial-pos-x=\"0\" initial-pos-y=\"0\" initial-width=\"0.5\" "
                     "initial-height=\"0.5\" final-pos-x=\"0.5\" final-pos-y=\"0\" final-width=\"0.5\" "
                     "final-height=\"0.5\"/>"
                     "<step time-ms=\"100\" initial-pos-x=\"0.5\" initial-pos-y=\"0\" initial-width=\"0.5\" "
                     "initial-height=\"0.5\" final-pos-x=\"0.5\" final-pos-y=\"0.5\" final-width=\"0.5\" "
                     "final-height=\"0.5\"/>";

// Drives one animator M over one label A with a clock the tests own. A measures 150 by 100,
// exactly half the root, so the half-size rectangles of kSteps need no scaling and the transform
// is a pure translation that Offset can read. The recorder r collects the running, direction and
// ended signals as strings, in the order they arrive.
class StepAnimators : public ActionTest
{
protected:
    // The ids 3 and 4 are the ones tests pass to Outside, while the GUI files refer to the same
    // parameters as Off and Pos through the names map.
    void SetUp() override
    {
        ActionTest::SetUp();
        generator.params[3] = DiscreteParam("Off", {"no", "yes"});
        generator.params[4] = DiscreteParam("Pos", {"a", "b"});
        names = {{"Off", 3}, {"Pos", 4}};
    }
    // The text in inside lands before the animated component, attributes on the animator itself.
    // The signals are connected only after the build, and the log is then cleared, so tests see
    // nothing from the set-up.
    bool Build(const std::string& attributes, const std::string& inside = {}, const std::string& steps = kSteps)
    {
        const bool built = BuildActions("<recorder title=\"r\"/><ms-component-animator title=\"M\" " + attributes +
                                            ">" + inside + "<smartcomponent title=\"A\">" + steps +
                                            "</smartcomponent></ms-component-animator>",
                                        {}, "<label title=\"A\" x=\"0\" y=\"0\" w=\"150\" h=\"100\"/>");
        if (built)
        {
            // The lambda reads the member at each call, so a later change made by Tick is seen
            // without setting the clock again.
            Animator().SetClock([this] { return now; });
            SignalConnector connector(&Animator(), &Action<Recorder>("r"));
            connector.Connect("mscompanim_isrunning", "Log_running");
            connector.Connect("mscompanim_direction", "Log_direction");
            connector.Connect("mscompanim_ended", "LogVoid_ended");
            Emitted().clear();
        }
        return built;
    }
    MultipleStepComponentAnimator& Animator() { return Action<MultipleStepComponentAnimator>("M"); }
    std::vector<std::string>& Emitted() { return Action<Recorder>("r").calls; }
    // Milliseconds become the clock's nanoseconds, so 50 adds 50,000,000. The clock has to advance
    // before the callback, which would otherwise compute the position for the old time.
    void Tick(double ms)
    {
        now += static_cast<std::int64_t>(ms * 1.0e6);
        Animator().timerCallback();
    }
    juce::Point<float> Offset() const
    {
        const juce::AffineTransform t = Component("A").getTransform();
        return {t.getTranslationX(), t.getTranslationY()};
    }
    std::int64_t now = 1000000000;
};

// The scale is 200/100 = 2 across and 100/50 = 2 down. Scaling also moves the origin from 10 to
// 20, so the translation only adds what is left: 20 - 20 = 0 and 30 - 20 = 10.
TEST(StepAnimatorTransform, MapsBoundsOntoTheRectangleWithoutMovingThem)
{
    const juce::AffineTransform t =
        MultipleStepComponentAnimator::TransformOnto({10, 10, 100, 50}, 20.0, 30.0, 200.0, 100.0);
    EXPECT_FLOAT_EQ(t.mat00, 2.0f);
    EXPECT_FLOAT_EQ(t.mat01, 0.0f);
    EXPECT_FLOAT_EQ(t.mat02, 0.0f);
    EXPECT_FLOAT_EQ(t.mat10, 0.0f);
    EXPECT_FLOAT_EQ(t.mat11, 2.0f);
    EXPECT_FLOAT_EQ(t.mat12, 10.0f);
}

TEST_F(StepAnimators, AForwardRunGoesThroughBothStepsAndReportsItsEnd)
{
    ASSERT_TRUE(Build("")) << recording->GetLastError();
    CallSlot<void()>(Animator(), "animateVoid");
    EXPECT_EQ(Emitted(), (std::vector<std::string>{"direction 1", "running 1"}));
    EXPECT_TRUE(Animator().isTimerRunning());
    // Half of the 100 ms step covers half of the 150 pixels.
    Tick(50);
    EXPECT_FLOAT_EQ(Offset().x, 75.0f);
    Tick(60);
    EXPECT_FLOAT_EQ(Offset().x, 150.0f) << "clipped at the target";
    EXPECT_EQ(Animator().GetCurrentStep(&Component("A")), 1);
    // A step takes its start time from the first tick after the previous one ended. This 1 ms tick
    // starts step 1, so the next 50 ms land on exactly 50 rather than 51.
    Tick(1);
    Tick(50);
    EXPECT_FLOAT_EQ(Offset().y, 50.0f);
    EXPECT_EQ(Component("A").getBounds(), juce::Rectangle<int>(0, 0, 150, 100)) << "bounds never change";
    Emitted().clear();
    Tick(60);
    // The final tick still reports running 1 before the animator stops, and ended comes last,
    // after running 0.
    EXPECT_EQ(Emitted(), (std::vector<std::string>{"running 1", "running 0", "ended"}));
    EXPECT_FALSE(Animator().isTimerRunning());
    EXPECT_FLOAT_EQ(Offset().y, 100.0f);
}

// Step 1 is reversed half-way, at 50 pixels, and goes back at its forward speed: 25 ms later it
// stands at 25. A fresh 100 ms run over the remaining half would stand at 37.5 instead.
TEST_F(StepAnimators, ABackwardRequestReversesTheRunningStepThenRunsTheEarlierOneBackward)
{
    ASSERT_TRUE(Build("")) << recording->GetLastError();
    CallSlot<void(int)>(Animator(), "animate", 5);
    EXPECT_EQ(Emitted().front(), "direction 1") << "5 counts as forward";
    Tick(110);
    Tick(1);
    Tick(50);
    ASSERT_FLOAT_EQ(Offset().y, 50.0f);
    CallSlot<void(int)>(Animator(), "animate", 0);
    EXPECT_FLOAT_EQ(Offset().y, 50.0f) << "reversed where it is";
    Tick(25);
    EXPECT_FLOAT_EQ(Offset().y, 25.0f);
    // 25 + 30 = 55 ms exceeds the 50 ms left, so step 1 is done and step 0 becomes current. As in
    // a forward run, one more tick is needed to start its clock.
    Tick(30);
    EXPECT_EQ(Animator().GetCurrentStep(&Component("A")), 0);
    Tick(1);
    Tick(50);
    EXPECT_FLOAT_EQ(Offset().x, 75.0f) << "step 0 backward";
    Emitted().clear();
    Tick(60);
    EXPECT_FLOAT_EQ(Offset().x, 0.0f);
    EXPECT_EQ(Emitted().back(), "ended");
}

// The request is still announced as direction 0, but no run follows: neither running nor ended is
// sent and the timer stays off.
TEST_F(StepAnimators, OneWayAnimatorsIgnoreBackwardRequests)
{
    ASSERT_TRUE(Build("is-one-way=\"1\"")) << recording->GetLastError();
    CallSlot<void(int)>(Animator(), "animate", 0);
    EXPECT_EQ(Emitted(), (std::vector<std::string>{"direction 0"}));
    EXPECT_FALSE(Animator().isTimerRunning());
}

// With 0.7 the parameter counts as on. A request then applies the end of the whole sequence, not
// just of step 0, and sends running 0 and ended without a running 1, so anything waiting for the
// end is still told.
TEST_F(StepAnimators, TheDisableParameterPutsComponentsOnTheirEndAtOnce)
{
    ASSERT_TRUE(Build("param=\"Off\"")) << recording->GetLastError();
    Outside(Animator(), 3, 0.7f);
    ASSERT_TRUE(Animator().IsDisabled());
    CallSlot<void()>(Animator(), "animateVoid");
    EXPECT_EQ(Offset(), juce::Point<float>(150.0f, 100.0f)) << "the last step's final rectangle";
    EXPECT_EQ(Emitted(), (std::vector<std::string>{"direction 1", "running 0", "ended"}));
    EXPECT_FALSE(Animator().isTimerRunning());
}

TEST_F(StepAnimators, TheImmediateModeJumpsToTheEnd)
{
    ASSERT_TRUE(Build("")) << recording->GetLastError();
    Animator().SetImmediate(true);
    CallSlot<void()>(Animator(), "animateVoid");
    EXPECT_EQ(Offset(), juce::Point<float>(150.0f, 100.0f));
    // Going backward with the mode off starts a timed run, which shows that the jump left the
    // animator at its end with something to reverse.
    Animator().SetImmediate(false);
    CallSlot<void(int)>(Animator(), "animate", 0);
    EXPECT_TRUE(Animator().isTimerRunning());
}

// Only a change of side counts: 0.4 stays in the lower half and sends nothing, 0.6 crosses and
// runs forward, and 0.9 stays in the upper half and does not restart the run.
TEST_F(StepAnimators, ThePositionParameterStartsARunWhenItCrossesTheMiddle)
{
    ASSERT_TRUE(Build("", "<multiple_params param=\"Pos\" title=\"Position\"/>")) << recording->GetLastError();
    Outside(Animator(), 4, 0.4f);
    EXPECT_TRUE(Emitted().empty());
    Outside(Animator(), 4, 0.6f);
    EXPECT_EQ(Emitted(), (std::vector<std::string>{"direction 1", "running 1"}));
    Emitted().clear();
    Outside(Animator(), 4, 0.9f);
    EXPECT_TRUE(Emitted().empty());
}

TEST_F(StepAnimators, InterruptionLeavesComponentsWhereTheyAre)
{
    ASSERT_TRUE(Build("")) << recording->GetLastError();
    CallSlot<void()>(Animator(), "animateVoid");
    Tick(50);
    Emitted().clear();
    CallSlot<void()>(Animator(), "interuptVoid");
    // An interrupted run reports running 0 but not ended, so the two signals are not
    // interchangeable.
    EXPECT_EQ(Emitted(), (std::vector<std::string>{"running 0"}));
    EXPECT_FLOAT_EQ(Offset().x, 75.0f);
    EXPECT_FALSE(Animator().isTimerRunning());

    // A "no-start" step begins from there.
    ASSERT_TRUE(Build("", {},
                      "<step time-ms=\"100\" no-start=\"1\" final-pos-x=\"0.5\" final-pos-y=\"0\" final-width=\"0.5\" "
                      "final-height=\"0.5\"/>"))
        << recording->GetLastError();
    // The transform is set after the build and before the request, because the step takes its
    // start from where A stands when the run begins.
    Component("A").setTransform(juce::AffineTransform::translation(30.0f, 0.0f));
    CallSlot<void()>(Animator(), "animateVoid");
    EXPECT_FLOAT_EQ(Offset().x, 30.0f);
    Tick(50);
    // Half-way between the start at 30 and the target at 150: 30 + 120 / 2 = 90.
    EXPECT_FLOAT_EQ(Offset().x, 90.0f);
}

TEST_F(StepAnimators, ARootResizeSnapsComponentsToTheirStepsEnd)
{
    ASSERT_TRUE(Build("")) << recording->GetLastError();
    CallSlot<void()>(Animator(), "animateVoid");
    Tick(50);
    // The root was 300 wide. The resize arrives half-way through step 0 and does not continue the
    // run from there: A goes straight to that step's final rectangle, with x and width both 0.5 ×
    // 400 = 200.
    root.setSize(400, 200);
    // Position and size are carried by the transform, so the bounds alone would not show where A
    // appears.
    const juce::Rectangle<float> shown =
        Component("A").getBounds().toFloat().transformedBy(Component("A").getTransform());
    EXPECT_EQ(shown, juce::Rectangle<float>(200.0f, 0.0f, 200.0f, 100.0f)) << "step 0's final rectangle, new width";
}

TEST_F(StepAnimators, AComponentDeletedMidRunIsDropped)
{
    ASSERT_TRUE(Build("")) << recording->GetLastError();
    CallSlot<void()>(Animator(), "animateVoid");
    Tick(50);
    root.DeleteNamedChild(&Component("A"));
    Emitted().clear();
    // With its only component gone, the tick reports neither running nor ended.
    Tick(50);
    EXPECT_TRUE(Emitted().empty()) << "nothing left to run";
    // A later request still announces its direction, but running 1 is missing because there is
    // nothing to move.
    CallSlot<void()>(Animator(), "animateVoid");
    EXPECT_EQ(Emitted(), (std::vector<std::string>{"direction 1"}));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test

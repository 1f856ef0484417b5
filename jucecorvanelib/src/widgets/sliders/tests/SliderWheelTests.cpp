// The wheel (discrete steps and simulated drags), the reset glide and the
// hover fade, with the timer callbacks called directly.

// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "jucecorvanelib/src/widgets/sliders/tests/SliderTestSupport.h"

#include "basictools/mapping/PotardMappingFactory.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// The override does not call the base class, so a wheel event handed up by a child is counted here
// and goes no further.
class CountingParent : public juce::Component
{
public:
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++wheels; }
    int wheels = 0;
};

// No message loop is needed: the tests send wheel events themselves and call the timer callbacks
// by hand, so timing does not depend on the machine.
class SliderWheel : public SliderTest
{
protected:
    ISliderAttribute WheelSettings(bool discrete)
    {
        ISliderAttribute settings = Bounded();
        settings.mUseWheel = true;
        settings.mDiscreteWheel = discrete;
        return settings;
    }

    // Every turn gets a new time stamp, because an event with the same time as the one before is
    // taken for a repeat and ignored.
    void Turn(ISlider& slider, float delta, bool smooth = false, bool inertial = false)
    {
        slider.mouseWheelMove(MouseAt(slider, 50, 50, 0, 50, 50, ++time), Wheel(delta, smooth, inertial));
    }

    juce::int64 time = 100;
};

TEST_F(SliderWheel, ResetGlideStepsBackToTheDefault)
{
    generator.params[1].value = 0.8f;
    generator.params[1].defaultValue = 0.3f;
    ISliderAttribute settings = Bounded();
    // The glide of 100 ms runs in ten ticks of 10 ms. Tick k writes 0.8 + (0.3 - 0.8) * k / 10, so
    // the first write is 0.75 and the last is the default, 0.3.
    settings.mAutomaticResetMs = 100;
    auto slider = Make(settings);
    // A press and release without a drag is enough to start the glide.
    slider->mouseDown(MouseAt(*slider, 50, 50));
    slider->mouseUp(MouseAt(*slider, 50, 50));
    ISliderTimerReset& timer = slider->GetResetTimer();
    ASSERT_TRUE(timer.isTimerRunning());
    EXPECT_EQ(timer.getTimerInterval(), 10);
    std::vector<float> writes;
    // The limit of ten ticks keeps the loop finite. The timer has to stop itself within the tenth
    // callback, which the check after the loop confirms.
    for (int tick = 0; tick < 10 && timer.isTimerRunning(); ++tick)
    {
        timer.timerCallback();
        writes.push_back(generator.Value(1));
    }
    EXPECT_FALSE(timer.isTimerRunning());
    ASSERT_EQ(writes.size(), 10u);
    EXPECT_NEAR(writes.front(), 0.8f + (0.3f - 0.8f) * 0.1f, 1e-6f);
    EXPECT_FLOAT_EQ(writes.back(), 0.3f);
}

TEST_F(SliderWheel, ResetGlideTakesTheRemainderOfTheDurationLast)
{
    ISliderAttribute settings = Bounded();
    // 95 ms is not a multiple of 10: nine ticks use 90 ms and the tenth gets the remaining 5.
    settings.mAutomaticResetMs = 95;
    auto slider = Make(settings);
    ISliderTimerReset& timer = slider->GetResetTimer();
    slider->StartResetGlide();
    std::vector<int> intervals;
    while (timer.isTimerRunning())
    {
        // The interval is noted before the callback, since the callback may change it for the next
        // tick or stop the timer.
        intervals.push_back(timer.getTimerInterval());
        timer.timerCallback();
    }
    EXPECT_EQ(intervals, (std::vector<int>{10, 10, 10, 10, 10, 10, 10, 10, 10, 5}));

    auto off = Make(Bounded());
    off->StartResetGlide();
    EXPECT_FALSE(off->GetResetTimer().isTimerRunning()) << "no duration, no glide";
}

TEST_F(SliderWheel, DiscreteWheelStepsThroughValues)
{
    generator.params[1].items.assign(5, "v");
    // Five items lie 1/4 apart. From 0.25, an offset of 1 leads to 0.5 and an offset of 2 to 0.75.
    // The start value is set again in each pass because the pass before has written to it.
    for (const auto& [offset, expected] : {std::pair{1, 0.5f}, {2, 0.75f}})
    {
        generator.params[1].value = 0.25f;
        ISliderAttribute settings = WheelSettings(true);
        settings.mWheelNbItemsOffset = offset;
        auto slider = Make(settings);
        Turn(*slider, 0.5f);
        EXPECT_FLOAT_EQ(generator.Value(1), expected) << offset;
    }

    generator.params[2].items.assign(1, "only");
    auto single = Make(WheelSettings(true), {2});
    // The writes recorded above are cleared first, so an empty list really means that the
    // single-item slider wrote nothing.
    generator.values.clear();
    Turn(*single, 0.5f);
    EXPECT_TRUE(generator.values.empty()) << "one value has no step";
}

TEST_F(SliderWheel, DiscreteWheelOnAContinuousParameterStepsThePlainValue)
{
    // Without items the step is taken in plain units, 0.1 by default. The start value 0.5 is plain
    // 0 on this range, so one turn up gives 0.1, which is only about 0.0042 in normalized terms.
    generator.extras[1].mapping =
        WrapperLib::ParamValueMapping(MappingTools::CreatePotardMappingFromString("linear"), -12.0f, 12.0f);
    generator.params[1].value = 0.5f;
    auto slider = Make(WheelSettings(true));
    Turn(*slider, 0.5f);
    EXPECT_NEAR(generator.extras[1].mapping.NormalizedToPlain(generator.Value(1)), 0.1f, 1e-5f);
    // Two turns down are needed to pass the start: 0.1 to 0 and then to -0.1.
    Turn(*slider, -0.5f);
    Turn(*slider, -0.5f);
    EXPECT_NEAR(generator.extras[1].mapping.NormalizedToPlain(generator.Value(1)), -0.1f, 1e-5f);
}

TEST_F(SliderWheel, SmoothWheelAccumulatesATenth)
{
    generator.params[1].items.assign(5, "v");
    auto slider = Make(WheelSettings(true));
    // Smooth events are added up until they reach 0.1. The first 0.05 writes nothing; the second
    // completes the sum and causes one step of 1/4, not two.
    Turn(*slider, 0.05f, true);
    EXPECT_TRUE(generator.values.empty());
    Turn(*slider, 0.05f, true);
    EXPECT_FLOAT_EQ(generator.Value(1), 0.25f);
}

TEST_F(SliderWheel, ParentGetsTheWheelWhenTheSliderDoesNotUseIt)
{
    CountingParent parent;
    auto vertical = Make(WheelSettings(false));
    auto unused = Make(Bounded());
    parent.addAndMakeVisible(*vertical);
    parent.addAndMakeVisible(*unused);
    // Two ways lead to the parent: this slider uses the wheel but is not horizontal and gets
    // shift, the other one does not use the wheel. Neither may write a value.
    vertical->mouseWheelMove(MouseAt(*vertical, 50, 50, juce::ModifierKeys::shiftModifier, 50, 50, 1), Wheel(0.5f));
    unused->mouseWheelMove(MouseAt(*unused, 50, 50, 0, 50, 50, 2), Wheel(0.5f));
    EXPECT_EQ(parent.wheels, 2);
    EXPECT_TRUE(generator.values.empty());

    // The slot overrides the setting, since this slider was made with mUseWheel on. No modifier is
    // held now, so the slot alone sends the event to the parent.
    CallSlot<void(int)>(*vertical, "DisableWheel", 1);
    vertical->mouseWheelMove(MouseAt(*vertical, 50, 50, 0, 50, 50, 3), Wheel(0.5f));
    EXPECT_EQ(parent.wheels, 3) << "\"DisableWheel\" hands the wheel on";
}

TEST_F(SliderWheel, SimulatedDragAnchorsFirstAndIgnoresRepeats)
{
    generator.params[1].value = 0.5f;
    auto slider = Make(WheelSettings(false));
    std::vector<int> directions;
    slider->GetMouseWheelMoveSignal().connect([&](int up) { directions.push_back(up); });
    // Entering drops the old anchor, so the next wheel event only sets a new one and moves
    // nothing.
    slider->mouseEnter(MouseAt(*slider, 50, 50));
    Turn(*slider, 0.5f);
    EXPECT_TRUE(generator.values.empty()) << "the first event after entering only anchors";
    // A delta of 0.5 stands for 0.5 * 20 = 10 px of drag, and 10 * 0.004 = 0.04 takes the value
    // from 0.5 to 0.54.
    Turn(*slider, 0.5f);
    EXPECT_NEAR(generator.Value(1), 0.54f, 1e-6f) << "20 px per unit of delta";

    // This event passes time without raising it, so it carries the stamp of the turn before and is
    // a repeat. The next one has a new stamp but is inertial.
    slider->mouseWheelMove(MouseAt(*slider, 50, 50, 0, 50, 50, time), Wheel(0.5f));
    Turn(*slider, 0.5f, false, true);
    EXPECT_NEAR(generator.Value(1), 0.54f, 1e-6f) << "repeated and inertial events are ignored";
    Turn(*slider, -0.5f);
    EXPECT_NEAR(generator.Value(1), 0.5f, 1e-6f);
    // The anchoring turn does report its direction, although it writes no value, while the two
    // ignored events report none. Up is 1 and down is 0.
    EXPECT_EQ(directions, (std::vector<int>{1, 1, 0}));
}

TEST_F(SliderWheel, HoverFadesInOverSevenTicks)
{
    auto slider = Make(Bounded());
    slider->FadeHover(true);
    ISliderTimerHover& timer = slider->GetHoverTimer();
    EXPECT_EQ(timer.getTimerInterval(), 20);
    int ticks = 0;
    // The limit of 20 only keeps a fade that does not stop from hanging the test. At 20 ms a tick,
    // the seven ticks make a fade of 140 ms, which must end at exactly full hover.
    while (timer.isTimerRunning() && ticks < 20)
    {
        timer.timerCallback();
        ++ticks;
    }
    EXPECT_EQ(ticks, 7);
    EXPECT_FLOAT_EQ(slider->mHoverAmount, 1.0f);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test

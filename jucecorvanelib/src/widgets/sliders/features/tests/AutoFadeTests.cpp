// The auto fade on an injected nanosecond clock, its timer's callback
// called directly.

#include "jucecorvanelib/src/widgets/sliders/features/WithAutoFade.h"
#include "jucecorvanelib/src/widgets/sliders/features/tests/DisplayTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

constexpr int kFadeMain = 1;
// Nanoseconds in a millisecond, since the clock counts in nanoseconds and the tests think in
// milliseconds.
constexpr std::int64_t kMs = 1000000;

// Gives each test a slider that fades on a clock the test sets by hand. Time moves only when a
// test changes it, so the expected opacities follow from the numbers and no test has to wait.
class AutoFade : public DisplayFeatureTest
{
protected:
    std::unique_ptr<ISlider> MakeFading(const std::string& attributes = "")
    {
        auto slider = MakeRecording("autofade", attributes);
        // The clock function reads the fixture's own member through this, so later changes to it
        // are seen at once. The fixture must outlive the slider's use of the clock.
        Fade(*slider).SetClock([this] { return now; });
        slider->setVisible(true);
        return slider;
    }

    static WithAutoFade& Fade(ISlider& slider) { return FeatureOf<WithAutoFade>(slider); }
    static FadeTimer& Timer(ISlider& slider) { return *Fade(slider).GetFadeTimer(); }

    /** Moves the clock to the time and runs one tick. */
    void TickAt(ISlider& slider, std::int64_t ms)
    {
        // The time must be set first, because the callback reads the clock to work out its
        // progress.
        now = ms * kMs;
        Timer(slider).timerCallback();
    }

    /** A value change of the painted parameter. */
    void Change(ISlider& slider)
    {
        // Each call moves on by 0.1, so the new value differs from the last one and counts as a
        // change.
        value += 0.1f;
        generator.Move(slider, kFadeMain, value);
    }

    std::int64_t now = 0;
    float value = 0.1f;
};

// Follows one full cycle with 100 ms for each phase. The change at 0 starts the fade in, which is
// half done at 50 and complete at 101. The wait runs from 101 to 201, and the fade out is half
// done at 251 and over at 302. Times of 101 and 302 lie just past the end of a phase.
TEST_F(AutoFade, FadesInHoldsAndFadesOutWithTheDefaults)
{
    generator.params[kFadeMain].value = value;
    const auto slider = MakeFading();
    EXPECT_EQ(slider->getAlpha(), 0.0f);
    EXPECT_FALSE(Timer(*slider).isTimerRunning()) << "the update at creation does not fade";

    Change(*slider);
    ASSERT_TRUE(Timer(*slider).isTimerRunning());
    EXPECT_EQ(Timer(*slider).getTimerInterval(), FadeTimer::kFadeIntervalMs);
    TickAt(*slider, 50);
    EXPECT_NEAR(slider->getAlpha(), 0.5f, 0.01f);
    TickAt(*slider, 101);
    EXPECT_EQ(slider->getAlpha(), 1.0f);
    EXPECT_EQ(Timer(*slider).getTimerInterval(), 100) << "waiting";
    TickAt(*slider, 201);
    EXPECT_TRUE(Timer(*slider).IsFadingOut());
    EXPECT_EQ(Timer(*slider).getTimerInterval(), FadeTimer::kFadeIntervalMs);
    TickAt(*slider, 251);
    EXPECT_NEAR(slider->getAlpha(), 0.5f, 0.01f);
    TickAt(*slider, 302);
    EXPECT_EQ(slider->getAlpha(), 0.0f);
    EXPECT_FALSE(Timer(*slider).isTimerRunning());
    EXPECT_TRUE(slider->isVisible());
}

// The fade out starts at 201, so at 261 it has run 60 of 100 ms and the opacity is 0.4. The change
// turns it round at that level: no time passes before the first tick, and 30 ms later the opacity
// is 0.7. Starting again from 0 would show as a jump.
TEST_F(AutoFade, ChangeDuringTheFadeOutResumesTheFadeInFromTheCurrentOpacity)
{
    const auto slider = MakeFading();
    Change(*slider);
    TickAt(*slider, 101);
    TickAt(*slider, 201);
    TickAt(*slider, 261);
    EXPECT_NEAR(slider->getAlpha(), 0.4f, 0.01f);
    Change(*slider);
    EXPECT_TRUE(Timer(*slider).IsFadingIn());
    TickAt(*slider, 261);
    EXPECT_NEAR(slider->getAlpha(), 0.4f, 0.01f);
    TickAt(*slider, 291);
    EXPECT_NEAR(slider->getAlpha(), 0.7f, 0.01f);
}

TEST_F(AutoFade, ChangesWhileWaitingPostponeTheFadeOut)
{
    const auto slider = MakeFading();
    Change(*slider);
    TickAt(*slider, 101);
    // The clock moves without a tick, so the change is stamped 150 while the wait is still
    // running. The tick at 201 is then 51 ms later and the one at 251 is 101 ms later, past the
    // idle time.
    now = 150 * kMs;
    Change(*slider);
    TickAt(*slider, 201);
    EXPECT_FALSE(Timer(*slider).IsFadingOut()) << "only 51 ms since the last change";
    TickAt(*slider, 251);
    EXPECT_TRUE(Timer(*slider).IsFadingOut());
}

TEST_F(AutoFade, ForcedFadeInHoldsTheSliderOpaque)
{
    const auto slider = MakeFading();
    CallSlot<void(int)>(*slider, "SetForceFadeIn", 1);
    TickAt(*slider, 101);
    EXPECT_EQ(slider->getAlpha(), 1.0f);
    // Far beyond the idle time, to show that the forced state is not just a longer wait. Once it
    // is released, the fade out begins at the tick 100 ms later.
    TickAt(*slider, 10000);
    EXPECT_FALSE(Timer(*slider).IsFadingOut());
    EXPECT_EQ(slider->getAlpha(), 1.0f);
    CallSlot<void(int)>(*slider, "SetForceFadeIn", 0);
    TickAt(*slider, 10100);
    EXPECT_TRUE(Timer(*slider).IsFadingOut());
}

// Without the attribute a faded slider stays visible at opacity 0, as the first test checks. Here
// it is hidden, and the next change shows it at once, before a tick has run.
TEST_F(AutoFade, HideWhenTransparentHidesAfterTheFadeOutAndShowsAtTheFadeIn)
{
    const auto slider = MakeFading(R"(hide-when-transparent="1")");
    Change(*slider);
    TickAt(*slider, 101);
    TickAt(*slider, 201);
    TickAt(*slider, 302);
    EXPECT_FALSE(slider->isVisible());
    Change(*slider);
    EXPECT_TRUE(slider->isVisible());
}

TEST_F(AutoFade, DurationsAreUnsignedExpressions)
{
    struct Case
    {
        const char* attributes;
        std::uint32_t fadeIn;
        std::uint32_t idle;
        std::uint32_t fadeOut;
    };
    // The second row shows that an idle time left out follows the fade-in time, 300, while the
    // fade-out time keeps 100. In the third, 2*50 is evaluated to 100, 7.9 loses its fraction, and
    // -1 wraps to the largest 32-bit unsigned value.
    const Case cases[] = {
        {"", 100, 100, 100},
        {R"(fade-in-time-ms="300")", 300, 300, 100},
        {R"(fade-in-time-ms="2*50" idle-time-ms="7.9" fade-out-time-ms="-1")", 100, 7, 4294967295u},
    };
    for (const Case& c : cases)
    {
        const auto slider = MakeFading(c.attributes);
        EXPECT_EQ(Fade(*slider).GetFadeInTimeMs(), c.fadeIn) << c.attributes;
        EXPECT_EQ(Fade(*slider).GetIdleTimeMs(), c.idle) << c.attributes;
        EXPECT_EQ(Fade(*slider).GetFadeOutTimeMs(), c.fadeOut) << c.attributes;
    }
    // The attribute is evaluated as an expression, so "true" is looked up as a constant and
    // creation fails; "1" is the accepted form.
    EXPECT_THAT(ErrorOf(std::string("<slider view=\"") + kRecordingView +
                        R"(" type="autofade" param="1" hide-when-transparent="true"/>)"),
                ::testing::HasSubstr("Unknown constant: true"))
        << "a word is no number";
}

// A zero fade time ends at the first tick instead of dividing by zero.
TEST_F(AutoFade, ZeroFadeTimesEndAtTheFirstTick)
{
    const auto slider = MakeFading(R"(fade-in-time-ms="0" idle-time-ms="100" fade-out-time-ms="0")");
    Change(*slider);
    TickAt(*slider, 0);
    EXPECT_EQ(slider->getAlpha(), 1.0f);
    TickAt(*slider, 200);
    ASSERT_TRUE(Timer(*slider).IsFadingOut());
    // The change arrives between the start of the fade out and its first step, when the opacity is
    // still 1.
    Change(*slider);
    TickAt(*slider, 200);
    EXPECT_EQ(slider->getAlpha(), 1.0f) << "an instant fade-out turned into a fade-in starts opaque";
    // Two ticks at the same time are needed: the first ends the wait and starts the fade out, the
    // second finishes it, since its length is zero.
    TickAt(*slider, 400);
    TickAt(*slider, 400);
    EXPECT_EQ(slider->getAlpha(), 0.0f);
}

TEST_F(AutoFade, ChildrenFadeOnceWithTheSlider)
{
    generator.params[kFadeMain].value = value;
    const auto slider = MakeFading();
    slider->setBounds(0, 0, 20, 20);
    // A child the builder adds after the slider's creation.
    SmartComponent child("Child");
    child.SetBackgroundColour(juce::Colours::white);
    child.setBounds(0, 0, 20, 20);
    slider->addAndMakeVisible(child);
    slider->AddNamedChild(&child);
    const auto childAlphaOnScreen = [&] {
        // The image starts cleared, so the alpha of a pixel is exactly what painting put there.
        // Passing false below keeps the slider's own opacity in effect.
        juce::Image image(juce::Image::ARGB, 20, 20, true);
        juce::Graphics g(image);
        slider->paintEntireComponent(g, false);
        return image.getPixelAt(10, 10).getAlpha();
    };
    EXPECT_EQ(childAlphaOnScreen(), 0) << "the whole slider starts transparent";
    Change(*slider);
    TickAt(*slider, 50);
    // Half of 255 is about 128. If the child faded as well as the slider, the two halves would
    // multiply to about 64.
    EXPECT_NEAR(childAlphaOnScreen(), 128, 3) << "half faded: the child at half, not a quarter";
    EXPECT_EQ(child.getAlpha(), 1.0f);
    TickAt(*slider, 101);
    EXPECT_EQ(childAlphaOnScreen(), 255);
    // The child is a local declared after the slider and is destroyed first, so it is taken out of
    // both lists while it still exists.
    slider->DetachNamedChild(&child);
    slider->removeChildComponent(&child);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test

// Hiding at the default, the varying colour, the notification on release
// and the mouse-down parameter.

#include "jucecorvanelib/src/widgets/sliders/features/WithHideOnDefaultValue.h"
#include "jucecorvanelib/src/widgets/sliders/features/tests/DisplayTestSupport.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// Builds sliders from markup, drives them with parameter moves and synthetic mouse events, and
// checks painted pixels, background colours and the writes recorded by the shared generator.
// HideAndVary puts the main parameter on its default before building, so its sliders start in the
// hidden state and a test has to move the value to leave it. The mouse tests set starting values
// first, build a slider whose child elements name the extra parameters by title, then read back
// what each event wrote.
constexpr int kNotifiedMain = 1;
constexpr int kNotifiedSecondary = 2;

class HideAndVary : public DisplayFeatureTest
{
protected:
    std::unique_ptr<ISlider> MakeHidden(const std::string& attributes = "")
    {
        // Value and default are made equal before the slider is built, so it starts at the default
        // without any move.
        generator.params[kNotifiedMain].defaultValue = 0.5f;
        generator.params[kNotifiedMain].value = 0.5f;
        return MakeRecording("hiddenandvarying", attributes);
    }

    juce::Colour Background(ISlider& slider, float value)
    {
        // The move has to come before the read, because the varying colour follows the current
        // value.
        generator.Move(slider, kNotifiedMain, value);
        return slider.GetCurrentDrawable().GetBackground().GetInheritedColour();
    }
};

TEST_F(HideAndVary, GreyCoverAtTheDefaultExceptWhileAButtonIsHeld)
{
    const auto slider = MakeHidden();
    bool held = false;
    // The lambda captures held by reference, so flipping the local changes what the next paint
    // sees without sending a mouse event.
    FeatureOf<WithHideOnDefaultValue>(*slider).SetButtonHeldSource([&](const juce::Component&) { return held; });
    EXPECT_EQ(Paint(*slider).getPixelAt(10, 100), juce::Colour(0xFF555555u));
    held = true;
    EXPECT_EQ(Paint(*slider).getPixelAt(10, 100).getAlpha(), 0);
    held = false;
    generator.Move(*slider, kNotifiedMain, 0.6f);
    EXPECT_EQ(Paint(*slider).getPixelAt(10, 100).getAlpha(), 0) << "away from the default";
}

TEST_F(HideAndVary, HideComponentModeMakesTheSliderTransparentAtTheDefault)
{
    const auto slider = MakeHidden(R"(hide-component-mode="1")");
    EXPECT_EQ(slider->getAlpha(), 0.0f);
    // Leaving the default and coming back shows that the transparency follows the value and is not
    // just set once at construction.
    generator.Move(*slider, kNotifiedMain, 0.7f);
    EXPECT_EQ(slider->getAlpha(), 1.0f);
    generator.Move(*slider, kNotifiedMain, 0.5f);
    EXPECT_EQ(slider->getAlpha(), 0.0f);
    EXPECT_EQ(Paint(*slider).getPixelAt(10, 100).getAlpha(), 0) << "no cover in this mode";
}

TEST_F(HideAndVary, ColourModeBlendsThroughTheMiddleColour)
{
    const auto slider =
        MakeHidden(R"(neutral-color="FF808080" positive-color="FFFF0000" negative-color="FF0000FF")");
    struct Case
    {
        float value;
        juce::uint32 colour;
    };
    // At 0.75 the value is halfway from neutral (0.5) to positive (1.0): red goes from 0x80 to
    // 0xFF and lands on 0xBF, green and blue drop from 0x80 to 0x40.
    for (const Case& c : {Case{0.5f, 0xFF808080u}, Case{1.0f, 0xFFFF0000u}, Case{0.0f, 0xFF0000FFu},
                          Case{0.75f, 0xFFBF4040u}})
        EXPECT_EQ(Background(*slider, c.value), juce::Colour(c.colour)) << c.value;
}

TEST_F(HideAndVary, AlphaModeGrowsWithTheDistanceFromTheOrigin)
{
    struct Case
    {
        const char* attributes;
        float value;
        int alpha;
    };
    // With origin 1 and alpha 0.5 to 1, a distance of 0.5 already gives the maximum, 255. At 0.75
    // the distance is 0.25, so alpha is 0.75 and 0.75 * 255 = 191.25 gives 191.
    const Case cases[] = {
        {"", 0.5f, 128},
        {"", 0.0f, 255},
        {"", 1.0f, 255},
        {"", 0.25f, 191},
        {R"(alpha-origin="1" min-alpha="0.5" max-alpha="1")", 0.5f, 255},
        {R"(alpha-origin="1" min-alpha="0.5" max-alpha="1")", 0.75f, 191},
        // An empty range gives the minimum everywhere.
        {R"(alpha-origin="0.5" min-alpha="0.5" max-alpha="0.5")", 0.0f, 128},
        {R"(alpha-origin="0.5" min-alpha="0.5" max-alpha="0.5")", 0.9f, 128},
    };
    for (const Case& c : cases)
    {
        const auto slider = MakeHidden(c.attributes);
        EXPECT_EQ(Background(*slider, c.value).getAlpha(), c.alpha) << c.attributes << " at " << c.value;
    }
}

TEST_F(HideAndVary, InvalidAlphaSettingsFail)
{
    struct Case
    {
        const char* attributes;
        const char* message;
    };
    // Each setting has to lie in 0 to 1. The first row has both values in that range, but a
    // maximum below the minimum is reported as an invalid maximum.
    const Case cases[] = {
        {R"(max-alpha="0.3" min-alpha="0.5")", "(X) WithVaryingColor: Invalid max alpha"},
        {R"(min-alpha="1.5")", "(X) WithVaryingColor: Invalid min alpha"},
        {R"(min-alpha="-0.1")", "(X) WithVaryingColor: Invalid min alpha"},
        {R"(max-alpha="1.2")", "(X) WithVaryingColor: Invalid max alpha"},
        {R"(alpha-origin="1.5")", "(X) WithVaryingColor: Invalid alpha origin"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(std::string("<slider view=\"") + kRecordingView + R"(" type="hiddenandvarying" param="1" )" +
                          c.attributes + "/>"),
                  c.message);
}

class MouseNotification : public DisplayFeatureTest
{
};

TEST_F(MouseNotification, SecondaryReceivesTheValueOnlyAtRelease)
{
    generator.params[kNotifiedMain].value = 0.2f;
    generator.params[kNotifiedSecondary].value = 0.1f;
    const auto slider = MakeRecording("mouseupnotifier", "", Multi(kNotifiedSecondary, "secondary"));
    slider->mouseDown(At(*slider, 10.0f, 100.0f));
    // The pointer goes up 125 pixels, from y 100 to -25, which raises the value by 0.5, from 0.2
    // to 0.7.
    slider->mouseDrag(At(*slider, 10.0f, -25.0f));
    EXPECT_NEAR(generator.Value(kNotifiedMain), 0.7f, 1e-5f);
    // An exact comparison works here, since the secondary value must be the untouched 0.1 until
    // the release.
    EXPECT_EQ(generator.Value(kNotifiedSecondary), 0.1f);
    slider->mouseUp(At(*slider, 10.0f, -25.0f));
    EXPECT_NEAR(generator.Value(kNotifiedSecondary), 0.7f, 1e-5f);
    EXPECT_EQ(generator.begins, generator.ends);
}

TEST_F(MouseNotification, DoubleClickWritesTheDefaultToBoth)
{
    generator.params[kNotifiedMain].value = 0.8f;
    generator.params[kNotifiedMain].defaultValue = 0.25f;
    const auto slider = MakeRecording("mouseupnotifier", "", Multi(kNotifiedSecondary, "secondary"));
    // No mouseUp is sent, so the secondary value has to be written by the double-click itself.
    slider->mouseDoubleClick(At(*slider, 10.0f, 100.0f));
    EXPECT_FLOAT_EQ(generator.Value(kNotifiedSecondary), 0.25f);
    EXPECT_FLOAT_EQ(generator.Value(kNotifiedMain), 0.25f);
}

TEST_F(MouseNotification, MouseDownParameterIsOneWhileHeld)
{
    const auto slider =
        MakeRecording("mousedownparam", "", Multi(kNotifiedSecondary, "other") + Multi(3, "mouse-down-param"));
    std::vector<float> written;
    // Clears the log first, so the loop sees the writes of this click alone. A click without a
    // drag may write parameter 3 but not the main one, and the values pile up in written across
    // both calls.
    const auto press = [&] {
        generator.values.clear();
        slider->mouseDown(At(*slider, 10.0f, 100.0f));
        slider->mouseUp(At(*slider, 10.0f, 100.0f));
        for (const ValueWrite& write : generator.values)
        {
            EXPECT_EQ(write.paramId, 3);
            written.push_back(write.value);
        }
    };
    press();
    generator.values.clear();
    slider->mouseDoubleClick(At(*slider, 10.0f, 100.0f));
    for (const ValueWrite& write : generator.values)
        EXPECT_NE(write.paramId, 3) << "the double-click itself writes nothing";
    // A second click after the double-click must again give 1 then 0, which shows that no pressed
    // state was left behind.
    press();
    EXPECT_EQ(written, (std::vector<float>{1.0f, 0.0f, 1.0f, 0.0f}));
}

TEST_F(MouseNotification, MissingTitlesFail)
{
    // Stops right after type=, so each case below supplies the quoted type and the end of the
    // element.
    const std::string head = std::string("<slider view=\"") + kRecordingView + "\" param=\"1\" type=";
    EXPECT_EQ(ErrorOf(head + "\"mouseupnotifier\"/>"),
              "(X) WithNotifyOnMouseUp requires a multiple-param with title \"secondary\" ");
    // An extra parameter is present here but under another title, so the lookup goes by title and
    // not by the mere presence of a child.
    EXPECT_EQ(ErrorOf(head + "\"mousedownparam\">" + Multi(kNotifiedSecondary, "other") + "</slider>"),
              "(X) WithMouseDownParam requires a multiple-param with title \"mouse-down-param\" ");
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test

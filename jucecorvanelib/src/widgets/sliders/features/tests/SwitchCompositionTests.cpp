// Switch sliders on the real views: pushing past the end, the switch image
// over the view, the switch index among the entries, the fader's press and
// drag scale, the wheel, the magnetism's anchor and the tooltip record.

#include "jucecorvanelib/src/graphics/tests/ImageTestFiles.h"
#include "jucecorvanelib/src/graphics/tests/LookAndFeelTestSupport.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithSwitch.h"
#include "jucecorvanelib/src/widgets/sliders/features/tests/FeatureTestSupport.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// Turns markup into 20 × 100 sliders, sends them mouse and wheel events, and reads the outcome
// from the parameter generator and from counted pixels of a paint. Combined types are set against
// simpler ones, such as magneticfaderswitch against magneticfader, so that a difference or a match
// can be put down to the switch. The sliders of one test share one generator, so values are set
// again before each new slider or drag that depends on them. The wheel and drag tests rely on
// where the main value starts, because the switch reacts only to movement past an end.
constexpr int kMain = 1;
// SwitchEntry writes this id as a literal 2, and the markup gives the main parameter as 1, so both
// must be kept in step with the constants.
constexpr int kSwitch = 2;
const juce::Colour kSwitchRed(0xFFFF0000u);
const juce::Colour kBlue(0xFF0000FFu);
const juce::Colour kBack(0xFF202020u);
// One ramp over the whole range: positions are values.
constexpr const char* kEndZones = R"(<zone val-to="1"/>)";

class SwitchComposition : public FeatureTest
{
protected:
    static std::string SwitchEntry(const char* title = "Switch")
    {
        return std::string(R"(<multiple_params param="2" title=")") + title + "\"/>";
    }

    /** A vertical 20 × 100 bar, blue on dark, with a red switch image. */
    std::unique_ptr<ISlider> Bar(const std::string& type, const std::string& attributes = "",
                                 const std::string& children = "")
    {
        // The switch entry comes before the caller's children, so zones can be passed without
        // repeating it. The image path goes to every type, also to one without a switch.
        auto bar = Make("<softbar param=\"1\" type=\"" + type + "\" switch-img=\"" + image + "\" " + attributes +
                            ">" + SwitchEntry() + children + "</softbar>",
                        20, 100);
        // Set on the finished bar so that Count can look for exact colours.
        bar->GetBackground().SetColour(kBack);
        bar->GetForeground().SetColour(kBlue);
        return bar;
    }

    // For types that include the switch only, since the feature found is used without a test for
    // null.
    static bool IsOn(ISlider& slider) { return slider.FindFeature<WithSwitch>()->IsOn(); }

    /** How many pixels of one paint are the colour; the stretched image's
        resampled edge may lose a little alpha. */
    static int Count(const juce::Image& image, juce::Colour colour)
    {
        int n = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const juce::Colour c = image.getPixelAt(x, y);
                // Colour and alpha are compared apart: the pixel first takes the wanted alpha for
                // an exact match, then its own alpha may differ by up to 7. For an opaque target,
                // 248 to 255 pass.
                n += c.withAlpha(colour.getAlpha()) == colour && std::abs(c.getAlpha() - colour.getAlpha()) < 8 ? 1
                                                                                                               : 0;
            }
        return n;
    }

    // Each event is one tick later than the last, so no two wheel steps of a test share a time.
    juce::MouseEvent WheelEvent(ISlider& slider) { return MouseAt(slider, 10, 50, 0, 10, 50, ++wheelTime); }

    // Must stay above the image member: members are initialised in order of declaration, and the
    // image file is written through the tree.
    Corvane::JuceCorvaneLib::Test::ProductTree tree;
    const std::string image = tree.Write("switch.png", Corvane::JuceCorvaneLib::Test::PngBytes(kSwitchRed, 4, 4));
    juce::int64 wheelTime = 0;
};

TEST_F(SwitchComposition, PushedPastTheEndTheImageReplacesTheBarUntilADoubleClick)
{
    generator.params[kMain].value = 0.2f;
    const auto bar = Bar("switch");
    ASSERT_GT(Count(Paint(*bar), kBlue), 0) << "the bar shows 0.2";
    bar->mouseDown(At(*bar, 10, 20));
    // 50 px × 0.004 = 0.2 uses up the whole value and lands exactly on the end. Nothing is left
    // over, so the switch stays off.
    bar->mouseDrag(At(*bar, 10, 70));
    EXPECT_NEAR(generator.Value(kMain), 0.0f, 1e-6f) << "50 px at 0.004";
    EXPECT_FALSE(IsOn(*bar));
    bar->mouseDrag(At(*bar, 10, 108));
    ASSERT_TRUE(IsOn(*bar)) << "38 px past the end: 0.152 over the 0.15 needed";
    EXPECT_EQ(generator.Value(kSwitch), 1.0f);
    bar->mouseUp(At(*bar, 10, 108));
    const juce::Image on = Paint(*bar);
    EXPECT_EQ(Count(on, kSwitchRed), 20 * 100) << "the image over the whole slider, no bar pixel";

    bar->mouseDoubleClick(At(*bar, 10, 50));
    EXPECT_FALSE(IsOn(*bar));
    EXPECT_EQ(generator.Value(kSwitch), 0.0f);
    EXPECT_EQ(bar->mDisplayMode, 0);
    // Sends back the value the slider has just written, as a host does. Reacting to it as to a new
    // change could bring the image back.
    generator.Move(*bar, kSwitch, generator.Value(kSwitch));
    EXPECT_EQ(bar->mDisplayMode, 0) << "the host's echo of the off value changes nothing";
    const juce::Image off = Paint(*bar);
    EXPECT_EQ(Count(off, kSwitchRed), 0);
    EXPECT_GT(Count(off, kBack), 0) << "the bar is drawn again";
}

TEST_F(SwitchComposition, TheSwitchIsFoundByItsExactTitleAmongTheEntries)
{
    struct Case
    {
        const char* entries;
        // The position expected in the slider's parameter list, where the main id takes 0. An
        // entry placed before the switch moves it from 1 to 2. The failing case never reads its
        // -1.
        int index;
        const char* error;
    };
    const std::vector<Case> cases{
        {R"(<multiple_params param="2" title="Switch"/>)", 1, ""},
        {R"(<multiple_params param="3" title="other"/><multiple_params param="2" title="Switch"/>)", 2, ""},
        {R"(<multiple_params param="2" title="switch"/>)", -1, "Can't find switch parameter for component X"},
    };
    for (const Case& c : cases)
    {
        const std::string xml = std::string(R"(<softbar param="1" type="switch">)") + c.entries + "</softbar>";
        if (*c.error != '\0')
        {
            EXPECT_EQ(ErrorOf(xml), c.error);
            continue;
        }
        // The previous case left the switch at 1, which would let the check below pass without any
        // push.
        generator.params[kMain].value = 0.0f;
        generator.params[kSwitch].value = 0.0f;
        const auto bar = Make(xml, 20, 100);
        ASSERT_EQ(bar->GetParamIdFromIdx(0), kMain) << "the main id is put first";
        EXPECT_EQ(bar->GetParamIdFromIdx(c.index), kSwitch) << c.entries;
        bar->mouseDown(At(*bar, 10, 50));
        // 40 px from a value of 0 make 0.16, past the 0.15 needed.
        bar->mouseDrag(At(*bar, 10, 90));
        EXPECT_EQ(generator.Value(kSwitch), 1.0f) << c.entries;
        EXPECT_EQ(generator.Value(3), 0.0f) << c.entries;
    }
}

TEST_F(SwitchComposition, AFaderPressJumpsWithoutTheSwitchAndTheSwitchDragsAtTheFadersScale)
{
    generator.params[kMain].value = 0.5f;
    const auto bar = Bar("magneticfaderswitch", R"(fader-size="10" fader-color="red" jump-to-mouse="1")",
                         kEndZones);
    // Counted from here so that only the press is measured; a second gesture on the switch
    // parameter would make the difference 2.
    const int begins = generator.begins;
    bar->mouseDown(At(*bar, 10, 75));
    EXPECT_NE(generator.Value(kMain), 0.5f) << "the fader jumps to the pointer";
    EXPECT_EQ(generator.begins - begins, 1) << "one gesture, on the main parameter only";
    bar->mouseUp(At(*bar, 10, 75));

    // Comes before the second bar is made, so that bar is built on a discrete parameter.
    generator.SetDiscrete(kMain, 5);
    generator.params[kMain].value = 0.5f;
    const auto discrete = Bar("magneticfaderswitch", R"(fader-size="10" fader-color="red")",
                              kEndZones);
    // 0.005 a pixel, against the 0.004 of the plain switch bar above.
    EXPECT_FLOAT_EQ(discrete->ComposedGetDragSensitivity(At(*discrete, 10, 50), kMain), 0.5f / 100.0f);
    // Every drag starts again from 0.5 and ends its gesture, so the distances don't add up and the
    // two sliders can be compared.
    const auto dragBy = [&](ISlider& slider, float pixels) {
        generator.params[kMain].value = 0.5f;
        slider.mouseDown(At(slider, 10, 50));
        slider.mouseDrag(At(slider, 10, 50 - pixels));
        slider.mouseUp(At(slider, 10, 50 - pixels));
        return generator.Value(kMain);
    };
    // The reference: same fader size and zones, but no switch in its type and no switch entry.
    const auto fader = Make(R"(<softbar param="1" type="magneticfader" fader-size="10" fader-color="red">)" +
                                std::string(kEndZones) + "</softbar>",
                            20, 100);
    for (const float pixels : {10.0f, 20.0f, 30.0f})
        EXPECT_EQ(dragBy(*discrete, pixels), dragBy(*fader, pixels)) << pixels << " px: the switch drags at the fader's scale";
    // The longest drag, 30 px at 0.005, moves 0.15 from the middle and stays far from either end.
    EXPECT_FALSE(IsOn(*discrete));
}

TEST_F(SwitchComposition, TheWheelTurnsAPlainSwitchOnButNotAMagneticOne)
{
    generator.params[kMain].value = 0.0f;
    const auto plain = Bar("switch", R"(use-wheel="1")");
    // The value is already at the minimum, so a downward step has nowhere to go but past the end.
    plain->mouseWheelMove(WheelEvent(*plain), Wheel(-1.0f));
    EXPECT_TRUE(IsOn(*plain)) << "a continuous step is a simulated drag past the end";

    generator.params[kMain].value = 0.2f;
    // The first bar turned this on; the second one shares the generator and has to start off.
    generator.params[kSwitch].value = 0.0f;
    // The value 0.2 sits on the lower zone with no zone below it, so the downward step is one that
    // could have gone past the magnetism to the switch.
    const auto magnetic = Bar("magneticswitch", R"(use-wheel="1")", R"(<zone val="0.2" size="0.1"/><zone val="0.6" size="0.1"/>)");
    magnetic->mouseWheelMove(WheelEvent(*magnetic), Wheel(-1.0f));
    EXPECT_FALSE(IsOn(*magnetic)) << "the magnetism takes the step";
    EXPECT_EQ(generator.Value(kSwitch), 0.0f);
}

TEST_F(SwitchComposition, OnlyThePlainMagnetismReAnchorsWhenTheDragLeavesASkippedZone)
{
    // Both drags go the same 30 px; the slider's own drag re-anchors at the
    // step that leaves 0.5, the switch's drag ignores the flag.
    std::map<std::string, float> ends;
    for (const std::string type : {"magnetic", "magneticswitch"})
    {
        generator.params[kMain].value = 0.5f;
        generator.params[kSwitch].value = 0.0f;
        const auto bar = Bar(type, "", R"(<zone val="0.5" size="0.2" skip-at-drag-start="1"/>)");
        bar->mouseDown(At(*bar, 10, 50));
        // Twelve steps of 4 px, from the press at 50 up to y 2. Small steps matter because the
        // plain slider re-anchors at the one that leaves the zone.
        for (int y = 46; y >= 2; y -= 4)
            bar->mouseDrag(At(*bar, 10, static_cast<float>(y)));
        ends[type] = generator.Value(kMain);
    }
    // Only the difference is fixed, not the two end values, so the zone's pull can be tuned
    // without touching this test.
    EXPECT_NE(ends["magnetic"], ends["magneticswitch"]);
}

TEST_F(SwitchComposition, TheOffTooltipIsTheLastRecordOfAMagneticSwitch)
{
    // Puts the value inside the zone, so the zone's own tooltip is a candidate next to the
    // switch's text.
    generator.params[kMain].value = 0.5f;
    const auto bar = Bar("magneticswitch", R"(tooltip-off="Off" tooltip-on="On")",
                         R"(<zone val="0.5" size="0.1" tooltip="Z"/>)");
    std::vector<ParamInfo> records;
    bar->AppendParamInfo(records);
    ASSERT_FALSE(records.empty());
    // Order is what counts: how many records come before the last is left open.
    EXPECT_EQ(records.back().text, "Off");
}

TEST_F(SwitchComposition, ThePlainSliderShowsOnlyTheImageWhileOn)
{
    const auto slider = Make("<slider param=\"1\" type=\"switch\" switch-img=\"" + image + "\">" + SwitchEntry() +
                                 "</slider>",
                             20, 100);
    // A plain slider has no drawing of its own, so all 2000 pixels are clear and the red counted
    // below is the image's alone.
    EXPECT_EQ(Count(Paint(*slider), juce::Colour(0x00000000u)), 20 * 100) << "off: nothing drawn";
    generator.Move(*slider, kSwitch, 1.0f);
    EXPECT_EQ(Count(Paint(*slider), kSwitchRed), 20 * 100) << "on: the image alone";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test

// The distortion and waveform screens over recording parameter
// controllers: drive table, curve points, margins at a view scale, shapes,
// phase, the centred variants, line widths and the fill, painted into images.

#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingParameterControllers.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"
#include "jucecorvanelib/src/graphics/BaseLookAndFeel.h"
#include "jucecorvanelib/src/graphics/tests/DrawableTestSupport.h"
#include "jucecorvanelib/src/widgets/DistortionScreen.h"
#include "jucecorvanelib/src/widgets/WaveformDisplay.h"
#include "jucecorvanelib/src/widgets/tests/DisplayTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using DeclarativeUI::Test::PaintOf;
using DeclarativeUI::Test::RecordingGenerator;

constexpr int kWave = 1;
constexpr int kPhase = 2;

/** Records the glowing strokes it is asked for. */
class GlowRecorder : public BaseLookAndFeel
{
public:
    GlowRecorder() : BaseLookAndFeel("glow") {}
    void DrawGlowingStroke(juce::Graphics&, const juce::Path&, float strokeThickness, float glowThickness,
                           juce::Colour colour) override
    {
        strokes.push_back({strokeThickness, glowThickness, colour});
    }
    struct Stroke
    {
        float thickness;
        float glow;
        juce::Colour colour;
    };
    std::vector<Stroke> strokes;
};

TEST(DistortionScreenTest, TheDriveIsInterpolatedInItsTableAndLimited)
{
    const std::vector<std::pair<float, float>> cases{{0.0f, 1.0f},  {0.55f, 2.8f}, {1.0f, 6.0f},
                                                     {1.7f, 6.0f},  {-0.2f, 1.0f}, {0.95f, 5.725f}};
    for (const auto& [value, drive] : cases)
        EXPECT_NEAR(DistortionScreen::Drive(value), drive, 1e-5f) << value;
}

TEST(DistortionScreenTest, TheCurveHasOnePointPerColumnFromBottomLeftToTopRight)
{
    const std::vector<PathElement> points = ElementsOf(DistortionScreen::BuildCurve(100, 60, 3.0f, 1.0f));
    ASSERT_EQ(points.size(), 100u);
    EXPECT_TRUE(points.front().move);
    EXPECT_NEAR(points.front().y, (std::tanh(1.0f) + 1.0f) * 57.0f * 0.5f + 3.0f, 1e-4f);
    EXPECT_NEAR(points[50].y, 57.0f * 0.5f + 3.0f, 1e-4f) << "the centre";
    EXPECT_GT(points.front().y, points.back().y);
    EXPECT_EQ(ElementsOf(DistortionScreen::BuildCurve(1, 60, 3.0f, 1.0f)).size(), 1u) << "a single point";
    EXPECT_TRUE(DistortionScreen::BuildCurve(0, 60, 3.0f, 1.0f).isEmpty());
}

TEST(DistortionScreenTest, AtViewScaleTwoTheCrossStrokeAndInsetAreSixPixels)
{
    RecordingGenerator generator;
    generator.params[1].value = 0.55f;
    DistortionScreen screen("d", &generator, {1});
    EXPECT_FLOAT_EQ(screen.GetValue(), 0.55f);
    ScaleState state(2.0f);
    screen.SetScaleSource(&state);
    screen.setSize(100, 60);
    screen.UpdateChildrenBounds();
    EXPECT_FLOAT_EQ(screen.GetMargin(), 6.0f);
    screen.GetBackground().SetColour(juce::Colour(0xFF0000FFu));
    screen.GetForeground().SetColour(juce::Colour(0xFF00FF00u));

    const juce::Image image = PaintOf(screen);
    EXPECT_EQ(image.getPixelAt(46, 2), juce::Colour(0xFF0000FFu)) << "panel up to (100 − 6) / 2";
    EXPECT_EQ(image.getPixelAt(48, 2).getAlpha(), 0) << "the vertical band";
    EXPECT_EQ(image.getPixelAt(52, 2).getAlpha(), 0);
    EXPECT_EQ(image.getPixelAt(53, 2), juce::Colour(0xFF0000FFu)) << "from 100 / 2 + 6 / 2";
    EXPECT_EQ(image.getPixelAt(2, 26).getAlpha(), 255);
    EXPECT_EQ(image.getPixelAt(2, 30).getAlpha(), 0) << "the horizontal band, away from the curve";
    // The curve crosses the centre at (60 − 6) / 2 + 6 = 33, 6 px thick
    // across a slope of 1.5.
    EXPECT_EQ(image.getPixelAt(50, 33), juce::Colour(0xFF00FF00u));
    EXPECT_EQ(image.getPixelAt(50, 42).getAlpha(), 0);

    generator.params[1].value = 1.0f;
    screen.UpdateViewFromModel(1);
    EXPECT_FLOAT_EQ(screen.GetValue(), 1.0f);
}

TEST(WaveformDisplayTest, TheWaveformParameterPicksTheShapeAndUnknownIdsChangeNothing)
{
    RecordingGenerator generator;
    WaveformDisplay display("w", &generator, {kWave, kPhase}, {"WaveForm", "Phase"});
    for (const auto& [value, shape] : std::vector<std::pair<float, int>>{{0.25f, 1}, {1.0f, 4}, {0.2f, 0}})
    {
        generator.params[kWave].value = value;
        display.UpdateViewFromModel(kWave);
        EXPECT_EQ(display.GetWaveform(), shape) << value;
    }
    generator.params[kPhase].value = 0.5f;
    display.UpdateViewFromModel(kPhase);
    EXPECT_FLOAT_EQ(display.GetPhase(), 0.5f);
    generator.params[9].value = 0.75f;
    display.UpdateViewFromModel(9);
    EXPECT_EQ(display.GetWaveform(), 0);
    EXPECT_FLOAT_EQ(display.GetPhase(), 0.5f);

    try
    {
        WaveformDisplay mismatched("m", &generator, {kWave, kPhase}, {"WaveForm"});
        ADD_FAILURE() << "no throw";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "The lists of param id and param name must have the same size");
    }
}

TEST(WaveformDisplayTest, ASineHasItsPeakAtAQuarterDrawnTowardsTheBottom)
{
    const std::vector<float> sine = WaveformDisplay::Samples(0, 100, 0.0f, true);
    ASSERT_EQ(sine.size(), 100u);
    EXPECT_EQ(std::max_element(sine.begin(), sine.end()) - sine.begin(), 25);
    const std::vector<PathElement> points = ElementsOf(WaveformDisplay::BuildPath(sine, 100));
    ASSERT_EQ(points.size(), 102u);
    EXPECT_FLOAT_EQ(points[0].x, -100.0f);
    EXPECT_NEAR(points[27].y, 95.0f, 1.0f) << "hh + hh + 5 at the peak";
    EXPECT_FLOAT_EQ(points[77].y, 5.0f);
    EXPECT_TRUE(WaveformDisplay::Samples(5, 100, 0.0f, true).empty());
}

TEST(WaveformDisplayTest, PhaseShiftsEveryShapeByHalfAPeriodAndUncenteredShapesAreMoved)
{
    for (int shape = 0; shape <= 4; ++shape)
    {
        for (const bool centered : {true, false})
        {
            const std::vector<float> plain = WaveformDisplay::Samples(shape, 100, 0.0f, centered);
            const std::vector<float> shifted = WaveformDisplay::Samples(shape, 100, 0.5f, centered);
            int mismatches = 0;
            for (std::size_t i = 0; i < 100; ++i)
                if (std::abs(shifted[i] - plain[(i + 50) % 100]) > 1e-3f)
                    ++mismatches;
            EXPECT_LE(mismatches, 2) << shape << " " << centered << ": rounding at a jump at most";
        }
    }
    const std::vector<float> sine = WaveformDisplay::Samples(0, 100, 0.0f, true);
    const std::vector<float> flipped = WaveformDisplay::Samples(0, 100, 0.0f, false);
    for (std::size_t i = 0; i < 100; ++i)
        EXPECT_NEAR(flipped[i], -sine[i], 1e-6f);
    EXPECT_FLOAT_EQ(WaveformDisplay::Samples(2, 4, 0.0f, true)[0], 0.0f) << "the centred saw starts at 0";
    EXPECT_FLOAT_EQ(WaveformDisplay::Samples(2, 4, 0.0f, false)[0], -1.0f);
}

TEST(WaveformDisplayTest, LinesScaleWithHeightTheFillIsFaintAndOnlyCentredViewsHaveAVerticalAxis)
{
    RecordingGenerator generator;
    WaveformDisplay display("w", &generator, {kWave}, {"WaveForm"});
    display.setSize(100, 50);
    display.UpdateAfterChildrenLoading();
    display.setSize(100, 100);
    EXPECT_FLOAT_EQ(display.GetLineThickness(), 12.0f);
    EXPECT_FLOAT_EQ(display.GetGlowWidth(), 64.0f);

    display.SetColours(juce::Colour(0xFFFF0000u), juce::Colour(0xFF0000FFu));
    juce::Image image = PaintOf(display);
    EXPECT_EQ(image.getPixelAt(50, 2), juce::Colour(0xFF0000FFu)) << "vertical axis";
    EXPECT_EQ(image.getPixelAt(10, 50), juce::Colour(0xFF0000FFu)) << "horizontal axis";
    EXPECT_EQ(image.getPixelAt(75, 80).getAlpha(), WaveformDisplay::kFillAlpha) << "under the trough";
    EXPECT_EQ(image.getPixelAt(25, 20).getAlpha(), 0) << "above the peak";

    display.SetCentered(false);
    image = PaintOf(display);
    EXPECT_EQ(image.getPixelAt(50, 2).getAlpha(), 0);
    EXPECT_EQ(image.getPixelAt(25, 80).getAlpha(), WaveformDisplay::kFillAlpha) << "flipped";

    GlowRecorder glow;
    display.setLookAndFeel(&glow);
    PaintOf(display);
    display.setLookAndFeel(nullptr);
    ASSERT_EQ(glow.strokes.size(), 1u);
    EXPECT_FLOAT_EQ(glow.strokes[0].thickness, 12.0f);
    EXPECT_FLOAT_EQ(glow.strokes[0].glow, 64.0f);
    EXPECT_EQ(glow.strokes[0].colour, juce::Colour(0xFFFF0000u));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

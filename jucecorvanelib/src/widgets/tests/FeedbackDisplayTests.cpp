// The envelope-follower visualiser's threshold band and the circular bands
// view's outline and colours, built by the UI builder, computed without
// OpenGL.

#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"
#include "jucecorvanelib/src/widgets/CircularBandsViewer.h"
#include "jucecorvanelib/src/widgets/EnvFollowerVisualizer.h"
#include "jucecorvanelib/src/widgets/tests/FeedbackDisplayTestSupport.h"

#include "basictools/mapping/PotardMappingFactory.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// Maps a normalised 0 to 1 straight onto min to max: with -120 and 0, a value of 0.95 becomes -6.
WrapperLib::ParamValueMapping Linear(float min, float max)
{
    WrapperLib::ParamValueMapping mapping(MappingTools::CreatePotardMappingFromString("linear"));
    mapping.SetRange(min, max);
    return mapping;
}

// Adds a threshold in decibels to the eight streams; its name THR reaches the builder through
// extraNames.
class EnvFollowerTest : public FeedbackDisplayTest
{
protected:
    static constexpr int kThreshold = 40;

    EnvFollowerTest()
    {
        generator.params[kThreshold].name = "Threshold";
        generator.mappings[kThreshold] = Linear(-120.0f, 0.0f);
        extraNames = {{"THR", kThreshold}};
    }
    EnvFollowerVisualizer* Visualizer(const std::string& attributes = {})
    {
        return Build<EnvFollowerVisualizer>(
            R"(<env-follower-visualizer title="M" x="0" y="0" w="400" h="100" )" + attributes +
            R"(><multiple_params title="audio-in" param="S0"/><multiple_params title="env-follower-out" param="S1"/>)"
            R"(<multiple_params title="threshold" param="THR"/></env-follower-visualizer>)");
    }
    void SetThreshold(EnvFollowerVisualizer& v, float normalised)
    {
        // The value goes in first because the view reads it from the generator during the update.
        generator.params[kThreshold].value = normalised;
        v.UpdateViewFromModel(kThreshold);
    }
};

TEST_F(EnvFollowerTest, TheBandFollowsTheThresholdsGainWhateverPaddingAndPolarity)
{
    WrapperLib::RegisteredFeedbackStream in = MakeStream(48000.0f);
    // Both inputs share one stream, so the audio flags checked below must come from the parameter
    // titles.
    Bind(0, in.get());
    Bind(1, in.get());
    for (const std::string attributes : {"", R"(y-relative-padding="0.3" bipolar="1" nb-seconds-shown="1")"})
    {
        EnvFollowerVisualizer* v = Visualizer(attributes);
        ASSERT_NE(v, nullptr) << Error();
        // 48000 samples a second for 4 s make 192000, even in the pass whose attributes ask for 1
        // s.
        EXPECT_EQ(v->GetStream(0).history.size(), 192000u) << "always 4 s";
        EXPECT_TRUE(v->GetStream(0).audio);
        EXPECT_FALSE(v->GetStream(1).audio);
        SetThreshold(*v, 1.0f);
        // The band's y grows upwards from the bottom edge and runs to 98, the 100 px height less
        // the band's own 2 px.
        EXPECT_FLOAT_EQ(v->GetThresholdBand().getY(), 98.0f) << "0 dB: the top";
        EXPECT_FLOAT_EQ(v->GetThresholdBand().getHeight(), 2.0f);
        EXPECT_FLOAT_EQ(v->GetThresholdBand().getWidth(), 400.0f);
        SetThreshold(*v, 0.95f);
        // 0.95 maps to -6 dB, a gain of 10^(-6/20) = 0.501, and 0.501 · 98 = 49.1.
        EXPECT_NEAR(v->GetThresholdBand().getY(), 49.1f, 0.1f) << "-6 dB";
    }
    // The new range turns 0 into -1000 dB, a gain of 10^-50. That is below the smallest float, so
    // exactly zero is expected.
    generator.mappings[kThreshold] = Linear(-1000.0f, 0.0f);
    EnvFollowerVisualizer* v = Visualizer();
    ASSERT_NE(v, nullptr) << Error();
    SetThreshold(*v, 0.0f);
    EXPECT_EQ(v->GetThresholdGain(), 0.0f);
    EXPECT_EQ(v->GetThresholdBand().getY(), 0.0f) << "the bottom";
}

TEST_F(EnvFollowerTest, AHiddenBandStoresTheGainWithoutARepaintAndTheColourIsRead)
{
    // Here the attribute hides the band; further down the slot of the same name switches it.
    EnvFollowerVisualizer* v = Visualizer(R"(threshold-color="FF00FF00" DisplayEnvFollowerThreshold="0")");
    ASSERT_NE(v, nullptr) << Error();
    EXPECT_FALSE(v->IsThresholdShown());
    EXPECT_EQ(v->GetThresholdColour(), juce::Colour(0xFF00FF00u));
    const int requests = v->GetRepaintRequestCount();
    SetThreshold(*v, 0.5f);
    // 0.5 is -60 dB, hence 10^(-60/20) = 0.001: the gain is kept up to date even while the band is
    // not shown.
    EXPECT_FLOAT_EQ(v->GetThresholdGain(), std::pow(10.0f, -3.0f));
    EXPECT_EQ(v->GetRepaintRequestCount(), requests);

    DeclarativeUI::Test::SlotFunctionCall<void(int)>(*v, "DisplayEnvFollowerThreshold", 1);
    EXPECT_TRUE(v->IsThresholdShown());
    EXPECT_GT(v->GetRepaintRequestCount(), requests);
    SetThreshold(*v, 1.0f);
    const int shown = v->GetRepaintRequestCount();
    // The first call at 1.0 changes the gain from 0.001 to 1; this repeat leaves it at 1 and must
    // not ask for a frame.
    SetThreshold(*v, 1.0f);
    EXPECT_EQ(v->GetRepaintRequestCount(), shown) << "an unchanged gain asks nothing";
    // A negative argument hides the band just as 0 did.
    DeclarativeUI::Test::SlotFunctionCall<void(int)>(*v, "DisplayEnvFollowerThreshold", -1);
    EXPECT_FALSE(v->IsThresholdShown());

    // Without the second stream and the threshold the build as a whole fails, and the error names
    // the component by its title.
    EXPECT_EQ(Build<EnvFollowerVisualizer>(R"(<env-follower-visualizer title="M" x="0" y="0" w="40" h="10">)"
                                           R"(<multiple_params title="audio-in" param="S0"/></env-follower-visualizer>)"),
              nullptr);
    EXPECT_NE(Error().find("M: Missing required parameter ."), std::string::npos) << Error();
}

// Six band parameters exist, but Bands connects four, whatever band count it puts in the element.
class BandsTest : public FeedbackDisplayTest
{
protected:
    static constexpr int kFirstBand = 50;

    BandsTest()
    {
        for (int i = 0; i < 6; ++i)
        {
            generator.params[kFirstBand + i].name = "Band" + std::to_string(i);
            extraNames["B" + std::to_string(i)] = kFirstBand + i;
        }
    }
    // The count is text so that tests can pass a negative or fractional one.
    CircularBandsViewer* Bands(const std::string& count, int w = 200, int h = 100, const std::string& attributes = {},
                               const std::string& sections = {})
    {
        std::string params;
        for (int i = 0; i < 4; ++i)
            params += R"(<multiple_params title="Band)" + std::to_string(i) + R"(" param="B)" + std::to_string(i) +
                      R"("/>)";
        return Build<CircularBandsViewer>(R"(<circular-bands-view title="M" x="0" y="0" w=")" + std::to_string(w) +
                                              R"(" h=")" + std::to_string(h) + R"(" nb-bands=")" + count + "\" " +
                                              attributes + ">" + params + "</circular-bands-view>",
                                          sections);
    }
    void SetAll(CircularBandsViewer& view, float value)
    {
        for (int i = 0; i < 4; ++i)
            generator.params[kFirstBand + i].value = value;
        // One update for the first band is enough: the whole outline is expected to follow from
        // it.
        view.UpdateViewFromModel(kFirstBand);
    }
    static void ExpectCircle(const CircularBandsViewer& view, float radius)
    {
        const juce::Point<float> centre(static_cast<float>(view.getWidth()) / 2.0f,
                                        static_cast<float>(view.getHeight()) / 2.0f);
        // An empty outline would let the loop pass without checking a point.
        ASSERT_FALSE(view.GetOutline().empty());
        for (const auto& point : view.GetOutline())
            ASSERT_NEAR(point.getDistanceFrom(centre), radius, radius * 0.001f + 1e-4f);
    }
};

TEST_F(BandsTest, FewerThanFourBandsFailAndFractionsTruncate)
{
    // -4 guards against a conversion to unsigned, where it would become a huge count and pass the
    // minimum.
    for (const char* count : {"3", "-4"})
    {
        EXPECT_EQ(Bands(count), nullptr) << count;
        EXPECT_NE(Error().find("M: You must have at least 4 bands"), std::string::npos) << Error();
    }
    CircularBandsViewer* view = Bands("4.9");
    ASSERT_NE(view, nullptr) << Error();
    EXPECT_EQ(view->GetBandCount(), 4u);
    const float quarter = juce::MathConstants<float>::pi / 4.0f;
    ASSERT_EQ(view->GetBandAngles().size(), 4u);
    // The bands sit in the middle of equal sectors: with four, at 45°, 135°, 225° and 315°.
    for (std::size_t j = 0; j < 4; ++j)
        EXPECT_FLOAT_EQ(view->GetBandAngles()[j], quarter * static_cast<float>(2 * j + 1)) << j;
}

TEST_F(BandsTest, EqualBandsGiveACircleBetweenTheRadiiAndTheLevelSetsTheAlphas)
{
    CircularBandsViewer* view = Bands("4");
    ASSERT_NE(view, nullptr) << Error();
    SetAll(*view, 0.0f);
    ExpectCircle(*view, 3.5f);
    EXPECT_EQ(view->GetLevel(), 0.0f);
    EXPECT_EQ(view->GetOutlineAlpha(), 0);
    EXPECT_EQ(view->GetOuterFillAlpha(), 0);

    SetAll(*view, 1.0f);
    // 46 is 0.92 of 50, half the shorter side of the 200 × 100 view.
    ExpectCircle(*view, 46.0f);
    EXPECT_EQ(view->GetLevel(), 1.0f);
    EXPECT_EQ(view->GetOutlineAlpha(), 255);
    // Band 0 sits 45° from straight down, towards the right (y grows upwards).
    const float d = 46.0f * std::sqrt(0.5f);
    // 46 · √0.5 = 32.5, so the first outline point lies near (132.5, 17.5).
    EXPECT_NEAR(view->GetOutline().front().x, 100.0f + d, 1e-3f);
    EXPECT_NEAR(view->GetOutline().front().y, 50.0f - d, 1e-3f);

    SetAll(*view, 0.5f);
    // The level is not the mean of the bands: all at 0.5 give 0.875, and 0.875 · 255 = 223.1 gives
    // the outline alpha of 223.
    EXPECT_FLOAT_EQ(view->GetLevel(), 0.875f);
    EXPECT_EQ(view->GetOutlineAlpha(), 223);
    EXPECT_EQ(view->GetOuterFillAlpha(), 202);
    EXPECT_EQ(view->GetCentreFillAlpha(), 25);
    EXPECT_FALSE(view->GetPublishedFrame().strip.empty());
}

TEST_F(BandsTest, TheCurveColourIsReadFromTheElementOnly)
{
    // The style offers blue; the view must still come out in its default, so a style cannot set
    // this colour.
    const std::string styles =
        R"(<predefined-styles><predefined-style title="Blue" curve-color="FF0000FF"/></predefined-styles>)";
    CircularBandsViewer* styled = Bands("4", 200, 100, R"(predefined-style="Blue")", styles);
    ASSERT_NE(styled, nullptr) << Error();
    EXPECT_EQ(styled->GetCurveColour(), juce::Colour(0xFFFF0000u)) << "default red";
    // This build deletes the styled view, so its checks have to come before.
    CircularBandsViewer* own = Bands("4", 200, 100, R"(curve-color="FF00FF00")");
    ASSERT_NE(own, nullptr) << Error();
    EXPECT_EQ(own->GetCurveColour(), juce::Colour(0xFF00FF00u));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

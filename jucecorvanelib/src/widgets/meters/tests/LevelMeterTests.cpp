// The VU scale, the meter base's ballistics, the older VU meter and the
// soft and image views, built from GUI files over recording parameter
// controllers and painted into images; ticks are driven by calling the
// timer callback.

#include "jucecorvanelib/src/graphics/tests/ImageTestFiles.h"
#include "jucecorvanelib/src/widgets/meters/ImageVuMeter.h"
#include "jucecorvanelib/src/widgets/meters/SoftVuMeter.h"
#include "jucecorvanelib/src/widgets/meters/VuMeter.h"
#include "jucecorvanelib/src/widgets/meters/VuScale.h"
#include "jucecorvanelib/src/widgets/meters/tests/MeterTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using DeclarativeUI::Test::PaintOf;
using DeclarativeUI::Test::SlotFunctionCall;

constexpr int kLevel = 1;
const juce::Colour kFg(0xFF00FF00u);
const juce::Colour kBg(0xFF000000u);
const juce::Colour kZone1(0xFFFF0000u);
const juce::Colour kZone2(0xFF0000FFu);
const juce::Colour kClip(0xFFFFFFFFu);

// Inverse of 20 * log10(v): -20 dB gives 0.1 and -6 dB about 0.501.
float Amplitude(float db)
{
    return std::pow(10.0f, db / 20.0f);
}

TEST(VuScaleTest, PositionsFollowTheDecibelPieces)
{
    // Most inputs are the joints between the pieces. VuScale compares with a strict greater-than,
    // so a joint is computed by the piece below it: 0.1 takes 0.9 + 0.4 * -1 = 0.5, the value the
    // piece above would also give.
    const std::vector<std::pair<float, float>> cases{{1.0f, 1.0f},          {0.1f, 0.5f},       {0.031622775f, 0.3f},
                                                     {0.01f, 0.15f},        {0.0031622776f, 0.075f},
                                                     {0.001f, 0.05f},       {0.00031622776f, 0.0f},
                                                     {0.0f, 0.0f},          {-1.0f, 0.0f}};
    for (auto [v, position] : cases)
        EXPECT_NEAR(VuScale(v), position, 1e-6f) << v;
    // A point inside the top piece: log10 is -0.3, so the position is 1 - 0.15 = 0.85.
    EXPECT_NEAR(VuScaleOfDb(-6.0f), 1.0f + 0.5f * std::log10(Amplitude(-6.0f)), 1e-6f);
}

// Fixture with one parameter, LEVEL, that the meters under test are bound to. Set() feeds it and
// the tests call the timer callback themselves, so the results don't depend on real time.
class LevelMeterTest : public MeterBuilderTest
{
protected:
    // The names are handed to the builder inside BuildGui, so they have to be filled in before a
    // test builds its first meter.
    void SetUp() override
    {
        MeterBuilderTest::SetUp();
        generator.params[kLevel].name = "Level";
        names = {{"LEVEL", kLevel}};
    }
    // Stores the value in the fake parameter first, because the view is then told only which
    // parameter changed. No tick is run here: a meter with ballistics needs a timerCallback()
    // before its level can be checked.
    void Set(DeclarativeUI::IViewControlled& view, float value)
    {
        generator.params[kLevel].value = value;
        view.UpdateViewFromModel(kLevel);
    }
    // The title must stay "M", the name BuildOne looks up. Each build deletes the root's earlier
    // children, so a pointer from a previous call must not be used after the next one.
    SoftVuMeter* BuildSoft(const std::string& attributes, const std::string& children = {}, int w = 10, int h = 100)
    {
        return BuildOne<SoftVuMeter>(R"(<softvumeter title="M" x="0" y="0" w=")" + std::to_string(w) + R"(" h=")" +
                                     std::to_string(h) + R"(" param="LEVEL" fg-color="FF00FF00" bg-color="FF000000" )" +
                                     attributes + ">" + children + "</softvumeter>");
    }
};

// -- The meter base ---------------------------------------------------------------

TEST_F(LevelMeterTest, WithoutReleaseOrPeakTheLevelFollowsEveryChangeAtOnce)
{
    // With no release time and no peak there is nothing to animate: the timer stays off and Set()
    // alone moves the level, falls included.
    SoftVuMeter* meter = BuildSoft(R"(release-time="0")");
    ASSERT_NE(meter, nullptr) << Message();
    EXPECT_FALSE(meter->isTimerRunning());
    for (float v : {1.0f, 0.1f, 0.0f})
    {
        Set(*meter, v);
        EXPECT_FLOAT_EQ(meter->GetLevel(), VuScale(v));
    }
}

TEST_F(LevelMeterTest, AFullScaleDropReleasesInTenTicksWhileAShortHeldPeakFallsAtOnce)
{
    // The times are counted in ticks of 40 ms. A release of 400 ms is ten ticks, so a full-scale
    // drop loses 0.1 per tick, and a hold of 40 ms keeps the peak for one tick.
    SoftVuMeter* meter = BuildSoft(R"(release-time="400" peak-hold-time="40" peak-release-time="0")"
                                   R"( peak-cursor-size="3")");
    ASSERT_NE(meter, nullptr) << Message();
    ASSERT_TRUE(meter->isTimerRunning());
    EXPECT_TRUE(meter->IsShowingPeak());
    Set(*meter, 1.0f);
    meter->timerCallback();
    ASSERT_FLOAT_EQ(meter->GetLevel(), 1.0f);
    // From here the level goes 0.9, 0.8 and so on, while the peak stays at 1 for the first tick
    // and drops to 0 on the second, since its release time is 0.
    Set(*meter, 0.0f);
    meter->timerCallback();
    EXPECT_NEAR(meter->GetLevel(), 0.9f, 1e-6f);
    EXPECT_FLOAT_EQ(meter->GetPeak(), 1.0f) << "held for one tick";
    meter->timerCallback();
    EXPECT_FLOAT_EQ(meter->GetPeak(), 0.0f) << "then gone, below the falling level";
    EXPECT_NEAR(meter->GetLevel(), 0.8f, 1e-6f);
    // Starts at 2 because two ticks have already run since the drop. The bound of 20 ends the loop
    // if the level never reaches zero.
    int ticks = 2;
    while (meter->GetLevel() > 0.0f && ticks < 20)
    {
        meter->timerCallback();
        ++ticks;
    }
    EXPECT_EQ(ticks, 10);
    // The level and the peak are both at 0, so each pixel must be background; a marker still drawn
    // at the bottom would be counted.
    const juce::Image image = PaintOf(*meter);
    EXPECT_EQ(CountOther(image, kBg), 0) << "no marker under the level";
}

TEST_F(LevelMeterTest, AMeterAtRestStopsTickingAndItsNextValueStartsTheBallisticsAgain)
{
    SoftVuMeter* meter = BuildSoft(R"(release-time="400" peak-hold-time="80" peak-release-time="0")"
                                   R"( peak-cursor-size="3")");
    ASSERT_NE(meter, nullptr) << Message();
    // A new meter starts with its timer running and finds out on its first tick that it has
    // nothing to do.
    meter->timerCallback();
    EXPECT_FALSE(meter->isTimerRunning()) << "silence has nothing to animate";

    Set(*meter, 1.0f);
    ASSERT_TRUE(meter->isTimerRunning()) << "a value wakes the meter";
    // One tick takes the level straight to 1, because the release time slows falls and not rises.
    // Level, peak and value then agree, and the timer stops.
    meter->timerCallback();
    EXPECT_FLOAT_EQ(meter->GetLevel(), 1.0f);
    EXPECT_FLOAT_EQ(meter->GetPeak(), 1.0f);
    EXPECT_FALSE(meter->isTimerRunning()) << "a steady level is at rest too";

    Set(*meter, 0.0f);
    ASSERT_TRUE(meter->isTimerRunning()) << "the fall needs the ticks";
    int ticks = 0;
    // Loops on the timer rather than on the level, so the count shows both that the fall takes ten
    // ticks and that the meter stops by itself on the tick that reaches zero.
    while (meter->isTimerRunning() && ticks < 20)
    {
        meter->timerCallback();
        ++ticks;
    }
    EXPECT_EQ(ticks, 10) << "the same release as a meter that never stopped";
    EXPECT_FLOAT_EQ(meter->GetLevel(), 0.0f);
    EXPECT_FLOAT_EQ(meter->GetPeak(), 0.0f);
}

TEST_F(LevelMeterTest, PeakSettingsDecideWhetherThePeakShowsAndFalls)
{
    SoftVuMeter* meter = BuildSoft(R"(release-time="0" infinite-peak="1" peak-cursor-size="2")");
    ASSERT_NE(meter, nullptr) << Message();
    // Rises to 1 and then falls to 0, so a peak that followed the level down at any point would
    // fail the check after the loop.
    for (float v : {0.5f, 1.0f, 0.1f, 0.0f})
    {
        Set(*meter, v);
        meter->timerCallback();
    }
    EXPECT_FLOAT_EQ(meter->GetPeak(), 1.0f) << "an infinite peak only rises";

    // The hold time alone would ask for a peak; the cursor size of 0 overrides it.
    meter = BuildSoft(R"(peak-hold-time="400" peak-cursor-size="0")");
    ASSERT_NE(meter, nullptr) << Message();
    EXPECT_FALSE(meter->IsShowingPeak()) << "no cursor, no peak";
}

TEST_F(LevelMeterTest, AnUnknownMappingFailsTheBuild)
{
    // A bad attribute value fails the whole build, so BuildOne returns null. Message() drops what
    // stands before the first " : " in the builder's error, which leaves the text compared here.
    EXPECT_EQ(BuildSoft(R"(vu-mapping="x")"), nullptr);
    EXPECT_EQ(Message(), "vu-mappingargument for component Mis not a valid vu-meter mapping.");
    SoftVuMeter* meter = BuildSoft(R"(vu-mapping="param" release-time="0")");
    ASSERT_NE(meter, nullptr) << Message();
    // 0.25 tells the mappings apart: the VU scale would put it at 1 + 0.5 * log10(0.25), about
    // 0.7.
    Set(*meter, 0.25f);
    EXPECT_FLOAT_EQ(meter->GetLevel(), 0.25f) << "the normalised value, linearly";
}

TEST_F(LevelMeterTest, EveryLevelUpdateIsSignalled)
{
    SoftVuMeter* meter = BuildSoft(R"(release-time="400")");
    ASSERT_NE(meter, nullptr) << Message();
    // Connected before the first value so that no emission is missed. The signal carries the level
    // as a double, which SignalCapture appends to its list.
    SignalCapture capture(*meter, DeclarativeUI::IViewControlled::kValueChangedSignal);
    const std::vector<double>& levels = capture.values;
    Set(*meter, 1.0f);
    meter->timerCallback();
    Set(*meter, 0.0f);
    meter->timerCallback();
    // Two values and two ticks give two emissions, so setting a value doesn't add one of its own
    // while the timer drives the level. The second carries the released level, 0.9, and not the
    // parameter's 0.
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_DOUBLE_EQ(levels[0], 1.0);
    EXPECT_NEAR(levels[1], 0.9, 1e-6);
}

// -- The soft view -----------------------------------------------------------------

TEST_F(LevelMeterTest, ASoftMeterWithoutZonesDrawsOneSegmentOverItsBackground)
{
    SoftVuMeter* meter = BuildSoft(R"(release-time="0" separation-thickness="0")");
    ASSERT_NE(meter, nullptr) << Message();
    // An amplitude of 0.1 sits at 0.5 on the VU scale, so the bar fills the lower half, rows 50 to
    // 99. Row 75 lies inside it and row 25 above it.
    Set(*meter, 0.1f);
    const juce::Image image = PaintOf(*meter);
    EXPECT_EQ(image.getPixelAt(5, 75), kFg);
    EXPECT_EQ(image.getPixelAt(5, 25), kBg);
}

TEST_F(LevelMeterTest, ZonesColourTheBarAboveTheirThresholdsAndClippingColoursAll)
{
    const std::string zones = R"(<optionalcolor threshold="-12" color="FFFF0000"/>)"
                              R"(<optionalcolor threshold="-3" color="FF0000FF"/>)"
                              R"(<optionalclippingcolor threshold="0" color="FFFFFFFF"/>)";
    SoftVuMeter* meter = BuildSoft(R"(release-time="0")", zones);
    ASSERT_NE(meter, nullptr) << Message();
    // The clipping colour is kept apart from the zones, so three child elements give two entries.
    // Their thresholds are stored as bar positions, already converted from decibels.
    ASSERT_EQ(meter->GetOptionalColours().size(), 2u);
    EXPECT_FLOAT_EQ(meter->GetOptionalColours()[0].threshold, VuScaleOfDb(-12.0f));
    // In rows from the top, the first zone begins at row 30 and the bar ends near row 15. Row 60
    // is therefore below the zone, row 22 inside it and row 5 above the bar.
    Set(*meter, Amplitude(-6.0f));
    // -12 dB sits at 0.7 of the height, -6 dB at about 0.85.
    juce::Image image = PaintOf(*meter);
    EXPECT_EQ(image.getPixelAt(5, 60), kFg);
    EXPECT_EQ(image.getPixelAt(5, 22), kZone1);
    EXPECT_EQ(image.getPixelAt(5, 5), kBg);

    // Full scale equals the 0 dB clipping threshold, so reaching it is enough. The clipping colour
    // then replaces the foreground and the zones along the whole bar.
    Set(*meter, 1.0f);
    image = PaintOf(*meter);
    for (int y : {95, 60, 22, 5})
        EXPECT_EQ(image.getPixelAt(5, y), kClip) << y;

    // The slot takes the threshold first and the index of the zone second.
    SlotFunctionCall<void(double, int)>(*meter, "SetOptionalColorThresholdDB", -6.0, 0);
    EXPECT_FLOAT_EQ(meter->GetOptionalColours()[0].threshold, VuScaleOfDb(-6.0f));
    // Indexes 5 and -1 lie outside the two zones and must change nothing, which the next two
    // checks confirm for both entries.
    SlotFunctionCall<void(double, int)>(*meter, "SetOptionalColorThresholdDB", -20.0, 5);
    SlotFunctionCall<void(double, int)>(*meter, "SetOptionalColorThreshold", 0.1, -1);
    EXPECT_FLOAT_EQ(meter->GetOptionalColours()[0].threshold, VuScaleOfDb(-6.0f));
    EXPECT_FLOAT_EQ(meter->GetOptionalColours()[1].threshold, VuScaleOfDb(-3.0f));
    // This slot takes a linear amplitude instead of decibels: 0.1 becomes position 0.5.
    SlotFunctionCall<void(double, int)>(*meter, "SetOptionalColorThreshold", 0.1, 1);
    EXPECT_FLOAT_EQ(meter->GetOptionalColours()[1].threshold, 0.5f);
}

TEST_F(LevelMeterTest, ARepaintIsAskedOnlyForAVisibleChange)
{
    SoftVuMeter* meter = BuildSoft("", {}, 10, 100);
    ASSERT_NE(meter, nullptr) << Message();
    // On a height of 100 pixels a change of 0.004 is 0.4 of a pixel and can't be seen, while 0.02
    // is two pixels.
    EXPECT_FALSE(meter->NeedsRepaint(0.5f, 0.504f, false));
    EXPECT_TRUE(meter->NeedsRepaint(0.5f, 0.52f, false));
    EXPECT_TRUE(meter->NeedsRepaint(0.3f, 0.0f, false));
}

TEST_F(LevelMeterTest, SoftAttributesAreNamedAttributes)
{
    SoftVuMeter* meter = BuildSoft(R"(glow="0.25" backlight="2" release-time="0")");
    ASSERT_NE(meter, nullptr) << Message();
    const AttributesDescription& description = meter->GetAttributesDescription();
    EXPECT_EQ(description.name, "softvumeter");
    for (const char* name : {"backlight", "glow", "glow-alpha", "separation-thickness"})
        EXPECT_NE(description.Find(name), nullptr) << name;
    // A full bar covers the row being probed, so the difference between the edge and the middle
    // comes from the glow and not from the level.
    Set(*meter, 1.0f);
    const juce::Image image = PaintOf(*meter);
    EXPECT_NE(image.getPixelAt(1, 50), kFg) << "the glow leaves the sides to the gradient";
    EXPECT_NE(image.getPixelAt(5, 50), kBg);
}

// -- The older meter and the image view ------------------------------------------------

TEST(VuMeterImagesTest, ThePeakImageDefaultsToTheStripsLastFrame)
{
    // The bracket form needs both a .zstr name and the flag; otherwise the number goes before the
    // extension. A count of 1 means there is no strip, so the foreground name comes back
    // unchanged.
    EXPECT_EQ(VuMeterImages::DefaultPeakName("m.zstr", 12, true), "m.zstr[12]");
    EXPECT_EQ(VuMeterImages::DefaultPeakName("m.png", 12, true), "m12.png");
    EXPECT_EQ(VuMeterImages::DefaultPeakName("m.zstr", 12, false), "m12.zstr");
    EXPECT_EQ(VuMeterImages::DefaultPeakName("m.png", 1, true), "m.png");
}

TEST_F(LevelMeterTest, TheOlderMeterFallsOverItsTimeToZero)
{
    // 30 ms is too short for a single fall tick, so the fall takes one step, and the update that
    // delivers the value already applies it.
    auto* meter =
        BuildOne<VuMeter>(R"(<vumeter title="M" x="0" y="0" w="10" h="100" param="LEVEL" time-to-zero="30"/>)");
    ASSERT_NE(meter, nullptr) << Message();
    EXPECT_EQ(meter->GetFallTicks(), 0);
    Set(*meter, 1.0f);
    EXPECT_FLOAT_EQ(meter->GetLevel(), 0.0f) << "one step to zero";

    meter = BuildOne<VuMeter>(R"(<vumeter title="M" x="0" y="0" w="10" h="100" param="LEVEL"/>)");
    ASSERT_NE(meter, nullptr) << Message();
    // Without a time-to-zero each update takes the value and then falls by 0.1, so full scale
    // reads 0.9 straight away. A tick reads the value again, which is why it stays at 0.9 and
    // doesn't sink to 0.8.
    Set(*meter, 1.0f);
    EXPECT_NEAR(meter->GetLevel(), 0.9f, 1e-6f);
    meter->timerCallback();
    EXPECT_NEAR(meter->GetLevel(), 0.9f, 1e-6f) << "a held level rises again each tick";
    // The parameter is changed without telling the view, so the ticks have to read it themselves.
    // Nine steps of 0.1 bring 0.9 to 0; the wider tolerance covers the rounding they add up.
    generator.params[kLevel].value = 0.0f;
    for (int i = 0; i < 9; ++i)
        meter->timerCallback();
    EXPECT_NEAR(meter->GetLevel(), 0.0f, 1e-5f);

    // With go-back-to-zero off there is no fall and no timer, so the level is the plain VU
    // position. The rows above the bar stay transparent although a bg-color is given.
    meter = BuildOne<VuMeter>(
        R"(<vumeter title="M" x="0" y="0" w="10" h="100" param="LEVEL" go-back-to-zero="0" bg-color="FF00FF00"/>)");
    ASSERT_NE(meter, nullptr) << Message();
    EXPECT_FALSE(meter->isTimerRunning());
    Set(*meter, 0.1f);
    EXPECT_FLOAT_EQ(meter->GetLevel(), 0.5f);
    const juce::Image image = PaintOf(*meter);
    EXPECT_EQ(image.getPixelAt(5, 75), kFg);
    EXPECT_EQ(image.getPixelAt(5, 25).getAlpha(), 0);
}

TEST_F(LevelMeterTest, AStripMeterShowsOneFramePerTwelfth)
{
    // Each frame gets its own shade of red, from 0 to 220 in steps of 20, so one painted pixel
    // tells which frame was drawn.
    std::vector<juce::Colour> frames;
    for (int i = 0; i < 12; ++i)
        frames.push_back(juce::Colour(static_cast<juce::uint8>(i * 20), 0, 0));
    Write("m.zstr", StripOf(frames, 10, 100));
    auto* meter = BuildOne<VuMeter>(R"(<vumeter title="M" x="0" y="0" w="10" h="100" param="LEVEL")"
                                    R"( go-back-to-zero="0" fg-image="m.zstr" image-nb="12"/>)");
    ASSERT_NE(meter, nullptr) << Message();
    // Frames are numbered from 1: silence still shows the first, and full scale shows frame 12,
    // which is frames[11].
    Set(*meter, 0.0f);
    EXPECT_EQ(meter->GetFrame(), 1);
    Set(*meter, 1.0f);
    EXPECT_EQ(meter->GetFrame(), 12);
    EXPECT_EQ(PaintOf(*meter).getPixelAt(5, 50), frames[11]);
}

TEST_F(LevelMeterTest, MissingImagesFailTheBuild)
{
    EXPECT_EQ(BuildOne<VuMeter>(R"(<vumeter title="M" x="0" y="0" w="10" h="10" param="LEVEL" fg-image="x.png"/>)"),
              nullptr);
    EXPECT_EQ(Message(), "Can't find image x.png for vumeter M");
    // With the foreground now present, the second build can fail only on its peak image, which
    // shows that the peak name is checked too.
    Write("m.png", PngBytes(kFg, 10, 10));
    EXPECT_EQ(BuildOne<ImageVuMeter>(R"(<imagevumeter title="M" x="0" y="0" w="10" h="10" param="LEVEL")"
                                     R"( fg-image="m.png" peak-image="p.png"/>)"),
              nullptr);
    EXPECT_EQ(Message(), "Can't find image p.png for vumeter M");
}

TEST_F(LevelMeterTest, AnImageMeterShowsThePartOfItsImageUnderTheLevel)
{
    // The image is as large as the meter and the level is at 0.5, so its lower half shows. The
    // upper half must be transparent, as nothing else is painted there.
    Write("m.png", PngBytes(kZone1, 10, 100));
    auto* meter = BuildOne<ImageVuMeter>(R"(<imagevumeter title="M" x="0" y="0" w="10" h="100" param="LEVEL")"
                                         R"( release-time="0" peak-hold-time="0" fg-image="m.png"/>)");
    ASSERT_NE(meter, nullptr) << Message();
    Set(*meter, 0.1f);
    const juce::Image image = PaintOf(*meter);
    EXPECT_EQ(image.getPixelAt(5, 75), kZone1);
    EXPECT_EQ(image.getPixelAt(5, 25).getAlpha(), 0);

    // Having no image at all is allowed, unlike naming one that can't be found. The default colour
    // is transparent black, so a count of 0 means that nothing was painted even at full scale.
    auto* bare = BuildOne<ImageVuMeter>(
        R"(<imagevumeter title="M" x="0" y="0" w="10" h="100" param="LEVEL" release-time="0")"
        R"( peak-hold-time="0"/>)");
    ASSERT_NE(bare, nullptr) << Message();
    Set(*bare, 1.0f);
    EXPECT_EQ(CountOther(PaintOf(*bare), juce::Colour()), 0) << "nothing without images";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

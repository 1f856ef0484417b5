// The clip light and the peak display over recording parameter controllers;
// their timers are driven by calling the callback.

#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingBuilder.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"
#include "jucecorvanelib/src/graphics/tests/ImageTestFiles.h"
#include "jucecorvanelib/src/widgets/VuMeterClip.h"
#include "jucecorvanelib/src/widgets/VuMeterPeakDisplay.h"
#include "jucecorvanelib/src/widgets/tests/ButtonTestSupport.h"

#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using DeclarativeUI::Test::PaintOf;
using DeclarativeUI::Test::RecordingGenerator;
using DeclarativeUI::Test::SlotFunctionCall;

constexpr int kLevel = 1;
constexpr int kLevel2 = 2;
constexpr int kMode = 3;

// The meters are built directly over the recording generator, without XML; tests write parameter
// values there and then notify the view by hand.
class MeterTest : public ::testing::Test
{
protected:
    // Four items give the mode parameter four choices: index 1 is hold, and indices 2 and 3 carry
    // their time in the item text.
    MeterTest() { generator.params[kMode].items = {"fast", "hold", "1.5 s", "3 s"}; }

    void SetLevel(DeclarativeUI::IViewControlled& view, int id, float value)
    {
        generator.params[id].value = value;
        view.UpdateViewFromModel(id);
    }
    void SetMode(DeclarativeUI::IViewControlled& view, int index)
    {
        // This is the middle of the item's quarter of the range, well away from its edges: index 1
        // gives 0.375 and index 2 gives 0.625.
        generator.params[kMode].value = (static_cast<float>(index) + 0.5f) / 4.0f;
        view.UpdateViewFromModel(kMode);
    }

    RecordingGenerator generator;
};

TEST_F(MeterTest, AFullScaleLevelLightsTheClipUntilItsHoldTimeEnds)
{
    // The last two arguments are the peak and the reset mode parameter, with -1 for none. No mode
    // change is sent in this test, so the time from SetResetTime applies.
    VuMeterClip clip("clip", &generator, {kLevel, kMode}, -1, kMode);
    clip.SetResetTime(1500);
    // Slightly less than 1.0 already lights the clip. The timer stays off while the level is up
    // and starts only when it falls, so the hold time counts from the end of the overload.
    SetLevel(clip, kLevel, 0.9995f);
    EXPECT_TRUE(clip.GetToggleState());
    EXPECT_FALSE(clip.isTimerRunning());
    SetLevel(clip, kLevel, 0.2f);
    EXPECT_TRUE(clip.isTimerRunning());
    EXPECT_EQ(clip.getTimerInterval(), 1500);
    clip.timerCallback();
    EXPECT_FALSE(clip.GetToggleState());
    EXPECT_FALSE(clip.isTimerRunning());
}

TEST_F(MeterTest, HoldModeKeepsTheLightUntilAClickOrResetClip)
{
    VuMeterClip clip("clip", &generator, {kLevel, kMode}, -1, kMode);
    clip.setSize(20, 10);
    // In hold mode the falling level starts no timer, so the light stays until something puts it
    // out.
    SetMode(clip, 1);
    SetLevel(clip, kLevel, 1.0f);
    SetLevel(clip, kLevel, 0.0f);
    EXPECT_FALSE(clip.isTimerRunning());
    EXPECT_TRUE(clip.GetToggleState());
    SlotFunctionCall<void()>(clip, "ResetClip");
    EXPECT_FALSE(clip.GetToggleState());

    // ResetClip has put the light out, so it has to be lit again for the click to have something
    // to clear.
    SetLevel(clip, kLevel, 1.0f);
    SlotFunctionCall<void(int)>(clip, "DisplayHoverImage", 1);
    clip.mouseDown(MouseOn(clip));
    clip.mouseUp(MouseOn(clip));
    EXPECT_FALSE(clip.GetToggleState()) << "a click puts the light out and does not toggle it";
}

TEST_F(MeterTest, LeavingHoldModePutsALitLightOutAtOnce)
{
    VuMeterClip clip("clip", &generator, {kLevel, kMode}, -1, kMode);
    SetMode(clip, 1);
    SetLevel(clip, kLevel, 1.0f);
    // The light was lit under hold and has no timer of its own, so the mode change starts one of 1
    // ms and the usual callback puts it out.
    SetMode(clip, 2);
    EXPECT_EQ(clip.getTimerInterval(), 1);
    clip.timerCallback();
    EXPECT_FALSE(clip.GetToggleState());
    // Lighting the clip a second time shows that the 1 ms interval was used once; from here on the
    // 1.5 s of the chosen mode applies.
    SetLevel(clip, kLevel, 1.0f);
    SetLevel(clip, kLevel, 0.5f);
    EXPECT_EQ(clip.getTimerInterval(), 1500);
}

TEST_F(MeterTest, TheClipFollowsItsPeakParameter)
{
    // With a peak parameter given, full scale on the other listed parameter leaves the light off.
    VuMeterClip clip("clip", &generator, {kLevel, kLevel2}, kLevel2, -1);
    generator.params[kLevel].value = 1.0f;
    clip.UpdateViewFromModel(kLevel);
    EXPECT_FALSE(clip.GetToggleState());
    SetLevel(clip, kLevel2, 1.0f);
    EXPECT_TRUE(clip.GetToggleState());
}

TEST_F(MeterTest, AVerticalGlowMarginSqueezesTheImage)
{
    Corvane::Test::TempFolder folder;
    VuMeterClip clip("clip", &generator, {kLevel}, -1, -1);
    clip.setSize(40, 10);
    ASSERT_TRUE(clip.SetImage("img-off", folder.WriteFile("a.png", PngBytes(juce::Colours::red, 40, 10)), true));
    // A margin of 0.25 takes 10 of the 40 pixels on either side, so the image covers columns 10 to
    // 29. The probes at 8, 11, 28 and 31 keep off the boundary columns themselves.
    clip.SetGlowMargins(0.25f, 0.0f);
    const juce::Image image = PaintOf(clip);
    EXPECT_EQ(image.getPixelAt(8, 5).getAlpha(), 0);
    EXPECT_EQ(image.getPixelAt(11, 5).getAlpha(), 255);
    EXPECT_EQ(image.getPixelAt(28, 5).getAlpha(), 255);
    EXPECT_EQ(image.getPixelAt(31, 5).getAlpha(), 0);
}

TEST_F(MeterTest, ThePeakDisplayShowsDecibelsClipOrMinusInfinity)
{
    struct Case
    {
        float level;
        bool unit;
        std::string text;
    };
    // The text is 20 × log10(level): 0.9995 gives about -0.004, shown as -0.0, and 0.5 gives
    // -6.02. Zero has no logarithm and 1.0 counts as clipping, so both have fixed texts, without a
    // unit even when it is switched on.
    const Case cases[] = {{0.9995f, true, "-0.0 dB\n"}, {0.5f, false, "-6.0\n"}, {0.0f, true, "-inf"},
                          {1.0f, true, "CLIP"}};
    for (const Case& c : cases)
    {
        // A new display for each case keeps a peak held from the case before out of the result.
        VuMeterPeakDisplay peak("peak", &generator, {kLevel}, -1);
        EXPECT_EQ(peak.GetText(), "-inf");
        peak.SetShowUnit(c.unit);
        generator.params[kLevel].value = c.level;
        peak.RecomputePeak();
        EXPECT_EQ(peak.GetText(), c.text) << c.level;
    }
}

TEST_F(MeterTest, ThePeakDisplayRefreshesAfterItsHoldTimeOrOnADoubleClick)
{
    VuMeterPeakDisplay peak("peak", &generator, {kLevel, kLevel2, kMode}, kMode);
    // The mode parameter is in the list of ids but is left out of the levels, so its value never
    // counts as a peak.
    EXPECT_EQ(peak.GetLevelParamIds(), (std::vector<int>{kLevel, kLevel2}));
    SetLevel(peak, kLevel, 0.5f);
    EXPECT_FALSE(peak.isTimerRunning()) << "reset is off until a mode says otherwise";
    SetMode(peak, 2);
    // The mode change alone is not what is checked: the level is sent again, and the timer then
    // runs with the time of the mode.
    SetLevel(peak, kLevel, 0.5f);
    EXPECT_EQ(peak.getTimerInterval(), 1500);
    // Switching to hold leaves a running timer alone, whereas the switch to index 0 further down
    // stops it.
    SetMode(peak, 1);
    EXPECT_TRUE(peak.isTimerRunning()) << "a pending reset still fires";
    // Level 1 still stands at 0.5, so the refresh arrives at -6.0 dB again, and the timer stops
    // itself.
    peak.timerCallback();
    EXPECT_EQ(peak.GetText(), "-6.0 dB\n");
    EXPECT_FALSE(peak.isTimerRunning());

    SetMode(peak, 2);
    SetLevel(peak, kLevel, 0.25f);
    SetMode(peak, 0);
    EXPECT_FALSE(peak.isTimerRunning());

    // The value is written without notifying the view, so CLIP can only come from the double click
    // reading the levels again.
    generator.params[kLevel2].value = 1.0f;
    peak.mouseDoubleClick(MouseOn(peak));
    EXPECT_EQ(peak.GetText(), "CLIP");
}

// Builds meters from XML through a real builder, to check how parameter names and attributes reach
// the widgets.
class MeterBuildTest : public DeclarativeUI::Test::BuilderTest
{
protected:
    DeclarativeUI::SmartComponent* BuildMeters(const std::string& components)
    {
        // The builder stays in a member because it has to live on after this function, while the
        // test uses the component returned.
        recording = std::make_unique<DeclarativeUI::Test::RecordingBuilder>(&presetManager, &midi, &root, 0,
                                                                             generator);
        recording->names = {{"LEVEL", kLevel}, {"MODE", kMode}};
        const std::string path = Write("gui_xml/main.xml", DeclarativeUI::Test::Gui(components));
        EXPECT_TRUE(recording->BuildUI(path)) << recording->GetLastError();
        return recording->FindComponent("M");
    }
    // Declared before the builder, so it is destroyed after the builder that was handed it.
    RecordingGenerator generator;
    std::unique_ptr<DeclarativeUI::Test::RecordingBuilder> recording;
};

TEST_F(MeterBuildTest, ClipParametersArePickedByName)
{
    // Both orders of the same two children are tried, so the title must decide the role and not
    // the position.
    for (const char* children :
         {R"(<multiple_params title="Reset Mode" param="MODE"/><multiple_params title="Peak" param="LEVEL"/>)",
          R"(<multiple_params title="Peak" param="LEVEL"/><multiple_params title="Reset Mode" param="MODE"/>)"})
    {
        // The components of the previous pass go before BuildMeters replaces the builder that made
        // them, and only one component named M is left to find.
        root.DeleteAllNamedChildren();
        auto* clip = dynamic_cast<VuMeterClip*>(BuildMeters(
            std::string(R"(<vumeterclip name="M" title="M" x="0" y="0" w="10" h="10" reset-time="200">)")
            + children + "</vumeterclip>"));
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->GetPeakParamId(), kLevel);
        EXPECT_EQ(clip->GetResetModeParamId(), kMode);
        EXPECT_EQ(clip->GetHoldTime(), 200);
    }
}

TEST_F(MeterBuildTest, APeakDisplaysMainParameterBecomesItsResetMode)
{
    // The element's own param becomes the reset mode, while the child supplies the level.
    auto* peak = dynamic_cast<VuMeterPeakDisplay*>(BuildMeters(
        R"(<vumeterpeak name="M" title="M" x="0" y="0" w="10" h="10" param="MODE" reset-time="700">)"
        R"(<multiple_params title="L" param="LEVEL"/></vumeterpeak>)"));
    ASSERT_NE(peak, nullptr);
    EXPECT_EQ(peak->GetResetModeParamId(), kMode);
    EXPECT_EQ(peak->GetLevelParamIds(), (std::vector<int>{kLevel}));
    EXPECT_EQ(peak->GetHoldTime(), 700);
    EXPECT_EQ(peak->GetText(), "-inf");
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

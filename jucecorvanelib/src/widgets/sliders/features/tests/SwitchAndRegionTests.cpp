// The switch past the ends of the range and the highlighted region.

// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "jucecorvanelib/src/widgets/sliders/Highlightable.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithHighlightedRegion.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithSwitch.h"
#include "jucecorvanelib/src/graphics/tests/ImageTestFiles.h"
#include "jucecorvanelib/src/widgets/sliders/features/tests/DisplayTestSupport.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// Builds sliders on a recording view from markup, drives them with synthetic mouse events or with
// parameter moves as from a host, and reads the results back from the parameter generator and the
// recorded draw calls. Drag tests put their starting values into the generator first, then make
// the slider, then send events. A drag changes a value by 0.004 a pixel, and moving down lowers
// it, so expected values are the starting value plus that product. Id 1 also stands as a literal
// param="1" in the error tests' markup, so the constant and the text must change together.
constexpr int kSwitchMain = 1;
constexpr int kSwitch = 2;
constexpr int kRegion = 3;
constexpr int kEdit = 4;


class Switch : public DisplayFeatureTest
{
protected:
    /** Whether one paint draws the view itself. */
    static bool DrawsView(ISlider& slider)
    {
        // The counter adds up over paints, so it is zeroed first. DrawCalls is called only for its
        // one paint; the list it returns is not needed.
        View(slider).viewDraws = 0;
        DrawCalls(slider);
        return View(slider).viewDraws != 0;
    }

    std::unique_ptr<ISlider> MakeSwitch(const std::string& attributes = "")
    {
        // The title needs its capital S: SetUpErrors below shows that the lower-case spelling is
        // not found.
        return MakeRecording("switch", attributes, Multi(kSwitch, "Switch"));
    }

    // Takes a position, not a distance. The offset counts from the mouseDown point, so y 138 after
    // a press at 100 is a push of 38 px.
    void DragTo(ISlider& slider, float y) { slider.mouseDrag(At(slider, 10.0f, y)); }
};

TEST_F(Switch, PushingPastTheMinimumSwitchesOnAndPullingBackSwitchesOff)
{
    generator.params[kSwitchMain].value = 0.0f;
    const auto slider = MakeSwitch();
    slider->mouseDown(At(*slider, 10.0f, 100.0f));
    DragTo(*slider, 137.0f);
    EXPECT_FALSE(FeatureOf<WithSwitch>(*slider).IsOn()) << "37 px: 0.148 is not past the sensitivity";
    // 38 × 0.004 = 0.152, just over the 0.15 needed. The main value is already 0, so the whole
    // movement counts as pushing past the end.
    DragTo(*slider, 138.0f);
    EXPECT_TRUE(FeatureOf<WithSwitch>(*slider).IsOn());
    EXPECT_EQ(generator.Value(kSwitch), 1.0f);
    EXPECT_EQ(slider->mDisplayMode, 1);
    EXPECT_FALSE(DrawsView(*slider)) << "only the switch image while on";

    // Turning off has a different threshold from turning on: 1 px beyond the press point still
    // holds the switch, and it lets go only when the whole push is undone at y 100.
    DragTo(*slider, 101.0f);
    EXPECT_TRUE(FeatureOf<WithSwitch>(*slider).IsOn());
    DragTo(*slider, 100.0f);
    EXPECT_FALSE(FeatureOf<WithSwitch>(*slider).IsOn());
    EXPECT_EQ(generator.Value(kSwitch), 0.0f);
    EXPECT_EQ(generator.Value(kSwitchMain), 0.0f) << "the value moves only after the switch is off";
    // 10 px above the press point give 10 × 0.004 = 0.04, so the press at y 100 is still the
    // anchor after the trip through the switch.
    DragTo(*slider, 90.0f);
    EXPECT_NEAR(generator.Value(kSwitchMain), 0.04f, 1e-5f);
    EXPECT_TRUE(DrawsView(*slider));
}

TEST_F(Switch, SwitchImageCoversTheSliderWhileOn)
{
    Corvane::JuceCorvaneLib::Test::ProductTree tree;
    // The image is 4 × 4 and the probe sits at (10, 100), so red there can only come from
    // stretching.
    const std::string image = tree.Write("switch.png", Corvane::JuceCorvaneLib::Test::PngBytes(juce::Colours::red, 4, 4));
    const auto slider = MakeSwitch("switch-img=\"" + image + "\"");
    // Alpha 0 also proves that the recording view leaves this pixel empty, so red found later is
    // not the view's.
    EXPECT_EQ(Paint(*slider).getPixelAt(10, 100).getAlpha(), 0);
    generator.Move(*slider, kSwitch, 1.0f);
    EXPECT_EQ(Paint(*slider).getPixelAt(10, 100), juce::Colours::red) << "stretched over the whole slider";
    EXPECT_EQ(ErrorOf(std::string("<slider view=\"") + kRecordingView +
                      R"(" type="switch" param="1" switch-img="nope.png">)" + Multi(kSwitch, "Switch") + "</slider>"),
              "Can't find switch image nope.png for component X");
}

// No movement is needed: the main value already rests at the end named by switch-on-max, so press
// and release on one spot are enough.
TEST_F(Switch, ClickOnASwitchAtTheMaximumWritesOne)
{
    generator.params[kSwitchMain].value = 1.0f;
    const auto slider = MakeSwitch(R"(switch-on-max="1")");
    slider->mouseDown(At(*slider, 10.0f, 100.0f));
    slider->mouseUp(At(*slider, 10.0f, 100.0f));
    EXPECT_EQ(generator.Value(kSwitch), 1.0f);
    EXPECT_EQ(generator.begins, generator.ends) << "the switch's gesture ends";
}

// With an on state of 0.5 the off state is 1, not 0. Code that took 0 for off, or 1 for on, would
// fail here.
TEST_F(Switch, DoubleClickTurnsTheSwitchOffAndShowsTheViewAgain)
{
    const auto slider = MakeSwitch(R"(switch-on-state="0.5")");
    EXPECT_EQ(FeatureOf<WithSwitch>(*slider).GetOffState(), 1.0f);
    generator.Move(*slider, kSwitch, 0.5f);
    ASSERT_TRUE(FeatureOf<WithSwitch>(*slider).IsOn());
    // Mode 1 goes with the image alone, mode 0 with the view being drawn.
    EXPECT_EQ(slider->mDisplayMode, 1);
    slider->mouseDoubleClick(At(*slider, 10.0f, 100.0f));
    EXPECT_FALSE(FeatureOf<WithSwitch>(*slider).IsOn());
    EXPECT_EQ(generator.Value(kSwitch), 1.0f);
    EXPECT_EQ(slider->mDisplayMode, 0);
    EXPECT_TRUE(DrawsView(*slider));
}

// The markup names no end, so the minimum applies and turning on takes the main value from 0.3 to
// 0.
TEST_F(Switch, SwitchingOnFromTheHostHoldsTheValueAtTheEnd)
{
    generator.params[kSwitchMain].value = 0.3f;
    const auto slider = MakeSwitch();
    generator.Move(*slider, kSwitch, 1.0f);
    EXPECT_EQ(generator.Value(kSwitchMain), 0.0f);
    EXPECT_EQ(slider->mDisplayMode, 1);
}

TEST_F(Switch, SetUpErrors)
{
    const std::string head = std::string("<slider view=\"") + kRecordingView + R"(" type="switch" param="1" )";
    // The presence of both attributes is refused, whatever they hold: switch-on-max="0" does not
    // count as left out.
    EXPECT_EQ(ErrorOf(head + R"(switch-on-min="1" switch-on-max="0">)" + Multi(kSwitch, "Switch") + "</slider>"),
              "Can't have both switch-on-min & switch-on-max in Switch Slider X");
    EXPECT_EQ(ErrorOf(head + ">" + Multi(kSwitch, "switch") + "</slider>"),
              "Can't find switch parameter for component X");
}

TEST_F(Switch, TooltipEntryFollowsTheSwitchWhenTextsAreGiven)
{
    generator.params[kSwitchMain].name = "Level";
    generator.params[kSwitch].name = "Mute";
    const auto slider = MakeSwitch(R"(tooltip-on="Muted" tooltip-off="Live")");
    // The list is passed to every call without being cleared, yet must have one entry each time,
    // so the call has to replace the earlier entry, not add to it.
    std::vector<ParamInfo> list;
    for (const auto& [value, text] : {std::pair{1.0f, "Muted"}, std::pair{0.0f, "Live"}})
    {
        // Set directly, without Move, so the text must follow the parameter's value at the time of
        // the call.
        generator.params[kSwitch].value = value;
        slider->AppendParamInfo(list);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].paramId, kSwitch);
        EXPECT_EQ(list[0].name, "Mute");
        EXPECT_EQ(list[0].text, text);
    }
    const auto plain = MakeSwitch();
    plain->AppendParamInfo(list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].paramId, kSwitchMain) << "the slider's own entry";
}

// The region is one parameter of two floats, lower end first, on the 0 to 1 scale of the main
// value; the pair -1, -1 stands for no region. The edit parameter decides whether drags change the
// region or the main value.
class Region : public DisplayFeatureTest
{
protected:
    std::unique_ptr<ISlider> MakeRegion(float min, float max, float edit = 1.0f, const std::string& attributes = "")
    {
        // Filled before the slider is made, because set-up checks the size of this block.
        generator.SetBlock(kRegion, DataGenerator::FloatBytes({min, max}));
        generator.params[kEdit].value = edit;
        auto slider = MakeRecording("highlight", attributes,
                                    Multi(kRegion, "highlighted-region") + Multi(kEdit, "highlight-edit"));
        slider->UpdateViewFromModel(kRegion);
        return slider;
    }

    std::pair<float, float> Written() { return generator.Floats(kRegion); }
};

// Both halves work from a main value of 0.9 but give different widths: the double-click leaves
// 0.95 to 1.0, CreateHighlight without a region 0.9 to 1.0. In both the upper end stops at 1.
TEST_F(Region, DoubleClickAndCreateHighlightNearTheTop)
{
    generator.params[kSwitchMain].value = 0.9f;
    const auto slider = MakeRegion(0.3f, 0.6f);
    slider->mouseDoubleClick(At(*slider, 10.0f, 100.0f));
    EXPECT_EQ(Written(), std::make_pair(0.95f, 1.0f));
    EXPECT_EQ(generator.Value(kSwitchMain), 0.9f) << "the double-click is the region's";

    const auto empty = MakeRegion(-1.0f, -1.0f);
    Highlightable* highlightable = AsHighlightable(empty.get());
    ASSERT_NE(highlightable, nullptr);
    EXPECT_EQ(highlightable->GetHighlightParamId(), kRegion);
    highlightable->CreateHighlight();
    EXPECT_FLOAT_EQ(Written().first, 0.9f);
    EXPECT_FLOAT_EQ(Written().second, 1.0f);
}

TEST_F(Region, DraggedEndPushesTheOtherKeepingTheMinimumWidth)
{
    const auto slider = MakeRegion(0.3f, 0.6f);
    slider->mouseDown(At(*slider, 10.0f, 100.0f));
    // 125 px × 0.004 = 0.5 takes the upper end from 0.6 to 0.1. The lower end, at 0.3, would now
    // lie above it, so it is pushed to 0.05, which keeps the minimum width of 0.05.
    slider->mouseDrag(At(*slider, 10.0f, 225.0f));
    EXPECT_NEAR(Written().first, 0.05f, 1e-5f);
    EXPECT_NEAR(Written().second, 0.1f, 1e-5f);
    // 150 px would bring the upper end to 0. The lower end can't go below 0, so the upper one
    // stops at 0.05: the width wins over the pointer.
    slider->mouseDrag(At(*slider, 10.0f, 250.0f));
    EXPECT_EQ(Written(), std::make_pair(0.0f, 0.05f));
    EXPECT_TRUE(generator.values.empty()) << "the value is untouched";
}

TEST_F(Region, ShiftMovesTheLowerEnd)
{
    const auto slider = MakeRegion(0.3f, 0.6f);
    slider->mouseDown(At(*slider, 10.0f, 100.0f, juce::ModifierKeys::shiftModifier));
    // 25 px up add 0.1 to the lower end. The 0.2 left between the ends is above the minimum width,
    // so the upper end is not pushed.
    slider->mouseDrag(At(*slider, 10.0f, 75.0f, juce::ModifierKeys::shiftModifier));
    EXPECT_NEAR(Written().first, 0.4f, 1e-5f);
    EXPECT_FLOAT_EQ(Written().second, 0.6f);
}

TEST_F(Region, RemoveHighlightWritesNoRegionAndSignalsIt)
{
    const auto slider = MakeRegion(0.3f, 0.6f, 0.0f);
    std::vector<int> emitted;
    // Connected after set-up but before editing is turned on, so the list holds just what the
    // steps below emit.
    FeatureOf<WithHighlightedRegion>(*slider).GetHasHighlightSignal().connect([&](int v) { emitted.push_back(v); });
    generator.Move(*slider, kEdit, 1.0f);
    CallSlot<void()>(*slider, "RemoveHighlight");
    EXPECT_EQ(Written(), std::make_pair(-1.0f, -1.0f));
    // RemoveHighlight writes the parameter; this brings the written pair back into the slider
    // before signals and drawing are checked.
    slider->UpdateViewFromModel(kRegion);
    EXPECT_EQ(emitted, (std::vector<int>{1, 0}));
    EXPECT_TRUE(DrawCalls(*slider).empty()) << "no region to draw";
}

TEST_F(Region, WithoutEditingDragsMoveTheValueAndNoExtremitiesAreDrawn)
{
    generator.params[kSwitchMain].value = 0.5f;
    const auto slider = MakeRegion(0.3f, 0.6f, 0.0f);
    slider->mouseDown(At(*slider, 10.0f, 100.0f));
    slider->mouseDrag(At(*slider, 10.0f, 75.0f));
    // With editing off the drag goes to the main value: 0.5 + 25 × 0.004 = 0.6.
    EXPECT_NEAR(generator.Value(kSwitchMain), 0.6f, 1e-5f);
    DrawCalls(*slider);
    const auto regions = View(*slider).Calls("region");
    ASSERT_EQ(regions.size(), 1u);
    // The third recorded argument tells whether the extremities are drawn.
    EXPECT_EQ(regions[0].args[2], 0.0f);
    EXPECT_EQ(regions[0].colour, juce::Colour(0xFFFFFF00u));

    generator.Move(*slider, kEdit, 1.0f);
    DrawCalls(*slider);
    EXPECT_EQ(View(*slider).Calls("region").at(0).args[2], 1.0f) << "editable: with extremities";
}

TEST_F(Region, SetUpErrors)
{
    const std::string head = std::string("<slider view=\"") + kRecordingView + R"(" type="highlight" param="1">)";
    // 12 bytes are three floats where the region takes two, so the entry is found but refused for
    // its size.
    generator.SetBlock(kRegion, std::vector<std::uint8_t>(12));
    EXPECT_EQ(ErrorOf(head + Multi(kRegion, "highlighted-region") + "</slider>"),
              "WithHighlightedRegion: highlighted-region parameter must be a data of size 8. (min value & max "
              "value)X");
    EXPECT_EQ(ErrorOf(head + "</slider>"),
              "WithHighlightedRegion: Can't find highlighted-region parameter for component X");
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test

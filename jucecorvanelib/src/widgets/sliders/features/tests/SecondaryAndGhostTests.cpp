// The secondary parameter (edits, painting, marker, sensitivity, tooltip
// record) and the ghost span.

#include "jucecorvanelib/src/widgets/sliders/features/WithSecondaryParam.h"
#include "jucecorvanelib/src/widgets/sliders/features/tests/DisplayTestSupport.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// Ids as the generator knows them. The slider's own list counts from 0, so in mParamIdxToPaint and
// in the tooltip records the main parameter is 0 and the secondary is 1.
constexpr int kSecondaryMain = 1;
constexpr int kSecondary = 2;
constexpr int kShift = juce::ModifierKeys::shiftModifier;
constexpr int kRight = juce::ModifierKeys::rightButtonModifier;
constexpr int kCtrl = juce::ModifierKeys::ctrlModifier;

class Secondary : public DisplayFeatureTest
{
protected:
    // Sets both values back to 0.5 on each call, so a test that needs another value has to move
    // the parameter after building the slider.
    std::unique_ptr<ISlider> MakeDouble(const std::string& attributes = "")
    {
        generator.params[kSecondaryMain].value = 0.5f;
        generator.params[kSecondary].value = 0.5f;
        return MakeRecording("double", attributes, Multi(kSecondary, "secondary"));
    }

    /** Press at (10, 100), drag up by the pixels; the painted index during the drag. */
    std::int64_t DragUp(ISlider& slider, float pixels, int mods)
    {
        // The button stays down on return, so that callers can look at the state during the drag;
        // a caller interested in the end of the gesture sends the release itself.
        slider.mouseDown(At(slider, 10.0f, 100.0f, mods));
        slider.mouseDrag(At(slider, 10.0f, 100.0f - pixels, mods));
        return slider.mParamIdxToPaint;
    }
};

TEST_F(Secondary, MissingTitleFails)
{
    // The slider cannot be built without the title; there is no fallback to a plain slider.
    EXPECT_EQ(ErrorOf(std::string("<slider view=\"") + kRecordingView + R"(" type="double" param="1"/>)"),
              "(X) WithSecondaryParam requires a multiple-param with title \"secondary\" ");
}

TEST_F(Secondary, ShiftOrRightButtonEditsAndPaintsTheSecondaryParameterUntilRelease)
{
    struct Case
    {
        int mods;
        const char* attributes;
        int edited;
        std::int64_t paintedDuringDrag;
    };
    // Shift and the right button choose the secondary parameter alike. In the last case both
    // parameters are shown already, so the painted index stays 0 although the edit goes to the
    // secondary one.
    const Case cases[] = {
        {0, "", kSecondaryMain, 0},
        {kShift, "", kSecondary, 1},
        {kRight, "", kSecondary, 1},
        {kShift, R"(show-both-params="1")", kSecondary, 0},
    };
    for (const Case& c : cases)
    {
        const auto slider = MakeDouble(c.attributes);
        // Emptied so that the last entry read below comes from this drag.
        generator.values.clear();
        EXPECT_EQ(DragUp(*slider, 25.0f, c.mods), c.paintedDuringDrag) << c.mods << c.attributes;
        ASSERT_FALSE(generator.values.empty());
        EXPECT_EQ(generator.values.back().paramId, c.edited) << c.mods << c.attributes;
        // 25 pixels at 0.004 each add 0.1 to the starting value of 0.5.
        EXPECT_NEAR(generator.values.back().value, 0.6f, 1e-5f) << "sensitivity per pixel";
        slider->mouseUp(At(*slider, 10.0f, 75.0f, c.mods));
        EXPECT_EQ(slider->mParamIdxToPaint, 0);
        EXPECT_FALSE(FeatureOf<WithSecondaryParam>(*slider).IsSecondaryDrag());
    }
}

// The gesture begun on the secondary parameter ends on it, also when shift
// is let go before the button.
TEST_F(Secondary, ReleaseEndsTheSecondaryGestureWhateverTheModifiers)
{
    const auto slider = MakeDouble();
    DragUp(*slider, 10.0f, kShift);
    slider->mouseUp(At(*slider, 10.0f, 90.0f));
    // Comparing the whole list also rules out an extra end on the main parameter, which never had
    // a gesture begun.
    EXPECT_EQ(generator.endedGestures, std::vector<int>{kSecondary});
}

TEST_F(Secondary, SecondaryDragSensitivityIgnoresDiscreteStepsButNotCtrl)
{
    generator.SetDiscrete(kSecondary, 4);
    const auto slider = MakeDouble();
    auto& feature = FeatureOf<WithSecondaryParam>(*slider);
    // The four discrete steps set above do not coarsen the drag: the answer is still 0.004 per
    // pixel.
    EXPECT_FLOAT_EQ(feature.GetDragSensitivity(At(*slider, 0, 0, kShift), kSecondary), 0.004f);
    // 1000 means "no answer" and leaves the sensitivity to the slider. The feature gives it when
    // ctrl is held, and below also for a parameter that is not its own.
    EXPECT_EQ(feature.GetDragSensitivity(At(*slider, 0, 0, kShift | kCtrl), kSecondary), 1000.0f);
    EXPECT_EQ(feature.GetDragSensitivity(At(*slider, 0, 0, kShift), kSecondaryMain), 1000.0f);
}

TEST_F(Secondary, ShowBothParamsDrawsTheSecondaryMarkerAndRepaintsOnlyItsAreas)
{
    const auto slider = MakeDouble(R"(show-both-params="1" secondary-color="FF00FF00")");
    // The first move only establishes 0.3 as the old position; its repaint is cleared away, so the
    // next one must name exactly the old and the new position, 0.3 and 0.4.
    generator.Move(*slider, kSecondary, 0.3f);
    View(*slider).calls.clear();
    generator.Move(*slider, kSecondary, 0.4f);
    // Copied, so that the drawing below cannot alter the recorded repaints.
    const auto repaints = View(*slider).calls;
    ASSERT_EQ(repaints.size(), 1u);
    EXPECT_EQ(repaints[0].what, "repaintMarkers");
    EXPECT_FLOAT_EQ(repaints[0].args[0], 0.3f);
    EXPECT_FLOAT_EQ(repaints[0].args[1], 0.4f);
    const auto drawn = DrawCalls(*slider);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].what, "marker");
    EXPECT_FLOAT_EQ(drawn[0].args[0], 0.4f);
    EXPECT_EQ(drawn[0].colour, juce::Colour(0xFF00FF00u));

    // Without the attribute, no secondary marker is drawn.
    const auto plain = MakeDouble();
    EXPECT_TRUE(DrawCalls(*plain).empty());
}

TEST_F(Secondary, TooltipRecordFollowsTheSlidersAndIsFlaggedDuringASecondaryEdit)
{
    generator.params[kSecondary].name = "Fine";
    const auto slider = MakeDouble();
    std::vector<ParamInfo> list;
    // The same list is reused for all three calls, and its size goes from 2 back to 1 at the end:
    // each call replaces the contents instead of adding to them.
    slider->AppendParamInfo(list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].paramId, kSecondary);
    EXPECT_EQ(list[1].name, "Fine");
    EXPECT_EQ(list[1].flags, 0);
    slider->mouseDown(At(*slider, 10.0f, 100.0f, kShift));
    slider->AppendParamInfo(list);
    // The flag is set while the shift press is still held, before any drag has taken place.
    EXPECT_EQ(list[1].flags, 1);

    const auto hidden = MakeDouble(R"(hide-secondary-tooltip="1")");
    hidden->AppendParamInfo(list);
    EXPECT_EQ(list.size(), 1u);
}

using Ghost = DisplayFeatureTest;

TEST_F(Ghost, SpanFromTheValueToTheGhostValue)
{
    generator.params[kSecondaryMain].value = 0.3f;
    const auto slider = MakeRecording("ghost", R"(ghost-color="80FF0000")");
    EXPECT_TRUE(DrawCalls(*slider).empty()) << "no ghost value yet";
    slider->SetGhostValue(kSecondaryMain, 0.8f);
    const auto drawn = DrawCalls(*slider);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].what, "span");
    EXPECT_FLOAT_EQ(drawn[0].args[0], 0.3f);
    // The second argument is the length, not the end: from 0.3 to the ghost value 0.8 is 0.5.
    EXPECT_FLOAT_EQ(drawn[0].args[1], 0.5f);
    EXPECT_EQ(drawn[0].colour, juce::Colour(0x80FF0000u));
    // A ghost value of -1 removes the ghost, and drawing returns to the state before one was set.
    slider->SetGhostValue(kSecondaryMain, -1.0f);
    EXPECT_TRUE(DrawCalls(*slider).empty());
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test

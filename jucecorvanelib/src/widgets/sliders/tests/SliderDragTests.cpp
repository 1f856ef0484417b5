// Dragging: sensitivities, discrete steps, reverse, wrap, fine drags without
// jumps, unbounded ends, disabled and assigned sliders, release positions,
// quantisation to a precision and the double-click reset.
#include "jucecorvanelib/src/widgets/sliders/tests/SliderTestSupport.h"

#include "basictools/mapping/PotardMappingFactory.h"
#include "testsupport/CapturingLogSink.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

constexpr int kCtrl = juce::ModifierKeys::ctrlModifier;

// Counts the drags that reach the base handler, which tells a drag the slider ignored from one it
// passed on.
class DraggedListener : public ISmartComponentListener
{
public:
    void onSmartComponentMouseDrag(SmartComponent*, const juce::MouseEvent&) override { ++drags; }
    int drags = 0;
};

using SliderDrag = SliderTest;

TEST_F(SliderDrag, TenPixelsUpMoveAContinuousParameterByTheSensitivity)
{
    auto slider = Make();
    // The default sensitivity is 0.004 per pixel, so 10 pixels give 0.04.
    EXPECT_NEAR(DragUp(*slider, 10.0f), 0.04f, 1e-6f);
    EXPECT_EQ(generator.begins, 1);
    slider->mouseUp(MouseAt(*slider, 50.0f, 40.0f));
    EXPECT_EQ(generator.ends, 1);
}

TEST_F(SliderDrag, SensitivityFollowsTheParameterAndTheModifiers)
{
    struct Case
    {
        int items;
        int mods;
        bool followMouse;
        float expected;
    };
    // Zero items means a continuous parameter. Ctrl divides the discrete sensitivity by 4, from
    // 0.005 to 0.00125, but the continuous one by 16, from 0.004 to 0.00025.
    for (const Case& c : {Case{5, 0, false, 0.005f}, Case{30, 0, false, 0.06666667f / 29.0f},
                          Case{5, kCtrl, false, 0.00125f}, Case{0, 0, true, 0.01f}, Case{0, kCtrl, false, 0.00025f}})
    {
        generator.params[1].items.assign(static_cast<std::size_t>(c.items), "v");
        ISliderAttribute settings;
        settings.mFollowMouse = c.followMouse;
        auto slider = Make(settings);
        EXPECT_FLOAT_EQ(slider->ComputeSliderSensitivity(MouseAt(*slider, 0, 0, c.mods), 1), c.expected)
            << c.items << " items, mods " << c.mods;
    }
}

TEST_F(SliderDrag, DiscreteParametersMoveByWholeSteps)
{
    generator.params[1].items.assign(5, "v");
    // Five items lie 0.25 apart. 35 pixels do not reach the first step, 45 do, and 95 give two; no
    // value between the steps is written.
    for (const auto& [pixels, expected] : {std::pair{35.0f, 0.0f}, {45.0f, 0.25f}, {95.0f, 0.5f}})
    {
        // The generator is shared by the rounds, so the value has to go back to zero for each new
        // slider.
        generator.params[1].value = 0.0f;
        auto slider = Make(Bounded());
        EXPECT_FLOAT_EQ(DragUp(*slider, pixels), expected) << pixels << " px";
    }
}

TEST_F(SliderDrag, ReversedSliderLowersTheParameterAndAnswersTheDisplayedValue)
{
    generator.params[1].value = 0.5f;
    ISliderAttribute settings = Bounded();
    settings.mReverse = true;
    auto slider = Make(settings);
    // The parameter falls from 0.5 to 0.46 while the display rises to 1 - 0.46 = 0.54. SetValueFor
    // also takes and returns displayed values: 0.3 is stored as 0.7.
    EXPECT_NEAR(DragUp(*slider, 10.0f), 0.46f, 1e-6f);
    EXPECT_NEAR(slider->GetDisplayedValue(1), 0.54f, 1e-6f);
    EXPECT_NEAR(slider->SetValueFor(0.3f, 1, false, false), 0.3f, 1e-6f);
    EXPECT_NEAR(generator.Value(1), 0.7f, 1e-6f);
}

TEST_F(SliderDrag, WrapOnlyForThePaintedParameter)
{
    ISliderAttribute settings = Bounded();
    settings.mValueWrap = true;
    generator.params[1].value = 0.98f;
    auto slider = Make(settings, {1, 2});
    // 0.98 + 0.04 = 1.02, which wraps to 0.02.
    EXPECT_NEAR(DragUp(*slider, 10.0f), 0.02f, 1e-5f);

    generator.params[2].value = 0.98f;
    auto redirected = Make(settings, {1, 2});
    auto feature = std::make_unique<ScriptedFeature>("A");
    // The feature sends the drag to parameter 2. The same sum of 1.02 now stops at 1, although
    // wrapping is switched on in the settings.
    feature->redirectTo = 2;
    redirected->AddFeature(std::move(feature));
    DragUp(*redirected, 10.0f);
    EXPECT_FLOAT_EQ(generator.Value(2), 1.0f) << "another parameter clamps";
}

TEST_F(SliderDrag, PressingCtrlMidDragContinuesWithoutAJump)
{
    generator.params[1].value = 0.5f;
    auto slider = Make(Bounded());
    EXPECT_NEAR(DragUp(*slider, 10.0f), 0.54f, 1e-6f);
    // The ten further pixels count at the fine rate: 0.54 + 10 * 0.00025 = 0.5425. Applying the
    // fine rate to all 20 pixels since the press would make the value jump back to 0.505.
    slider->mouseDrag(MouseAt(*slider, 50.0f, 30.0f, kCtrl));
    EXPECT_NEAR(generator.Value(1), 0.5425f, 1e-6f);
}

TEST_F(SliderDrag, UnboundedDragReversesAtOnceFromAnEnd)
{
    generator.params[1].value = 0.9f;
    auto slider = Make();
    // 0.9 + 50 * 0.004 would be 1.1 and is cut to 1. The surplus is not remembered, so ten pixels
    // back give 0.96 at once.
    EXPECT_FLOAT_EQ(DragUp(*slider, 50.0f), 1.0f);
    slider->mouseDrag(MouseAt(*slider, 50.0f, 10.0f));
    EXPECT_NEAR(generator.Value(1), 0.96f, 1e-6f);
}

TEST_F(SliderDrag, DisabledOrAssignedSlidersWriteNothing)
{
    juce::Component parent;
    auto disabled = Make(Bounded());
    parent.addAndMakeVisible(*disabled);
    DraggedListener listener;
    disabled->AddListener(&listener);
    // In JUCE a component counts as disabled when its parent is, so the slider itself is left
    // untouched.
    parent.setEnabled(false);
    DragUp(*disabled, 10.0f);
    EXPECT_TRUE(generator.values.empty());
    EXPECT_EQ(listener.drags, 0) << "not even the base handler runs";
    disabled->RemoveListener(&listener);

    auto assigned = Make(Bounded());
    assigned->GetMidiAssignable(1).SetAssignable(1, true);
    assigned->GetMidiAssignable(1).SetAssignActive(1, 1, true);
    DragUp(*assigned, 10.0f);
    // The counter is shared by both sliders, so 1 also shows that the press on the disabled one
    // began no gesture.
    EXPECT_EQ(generator.begins, 1) << "the press still begins the gesture";
    EXPECT_TRUE(generator.values.empty());
}

TEST_F(SliderDrag, ShiftDragOnADebugSelectedSliderGoesToTheBaseHandler)
{
    auto slider = Make(Bounded());
    DraggedListener listener;
    slider->AddListener(&listener);
    slider->SetDeveloperSelected(true);
    DragUp(*slider, 10.0f, juce::ModifierKeys::shiftModifier);
    EXPECT_TRUE(generator.values.empty());
    EXPECT_EQ(listener.drags, 1);
    slider->mouseUp(MouseAt(*slider, 50.0f, 40.0f));

    // Without Shift, or not selected, the drag writes the value.
    EXPECT_GT(DragUp(*slider, 10.0f), 0.0f);
    slider->mouseUp(MouseAt(*slider, 50.0f, 40.0f));
    slider->SetDeveloperSelected(false);
    // Drops what the drag without Shift wrote, so the last expectation can only be met by the drag
    // that follows.
    generator.values.clear();
    DragUp(*slider, 10.0f, juce::ModifierKeys::shiftModifier);
    EXPECT_FALSE(generator.values.empty());
    slider->RemoveListener(&listener);
}

TEST_F(SliderDrag, AFailedWriteIsLoggedNotThrownIntoTheToolkit)
{
    Corvane::Test::CapturingLogSink sink;
    generator.failWrites = true;
    auto slider = Make(Bounded());
    EXPECT_NO_THROW(DragUp(*slider, 10.0f));
    EXPECT_TRUE(sink.Contains("mouseDrag failed: write refused"));
    EXPECT_NO_THROW(slider->mouseUp(MouseAt(*slider, 50, 40)));
    // The gesture begun by the press is still closed after the failed write, so begin and end stay
    // paired.
    EXPECT_EQ(generator.ends, 1);
}

TEST_F(SliderDrag, ReleasePositions)
{
    juce::Component parent;
    parent.setBounds(0, 0, 300, 300);
    auto slider = Make();
    slider->setBounds(10, 20, 100, 100);
    parent.addAndMakeVisible(*slider);
    // Set by hand because no drag is run before the positions are asked for.
    slider->mMouseDragged = true;
    const auto release = [&](DragReleasePos where, float x, float y) {
        slider->mDragReleasePos = static_cast<int>(where);
        return slider->GetReleaseScreenPosition(MouseAt(*slider, x, y, 0, 50.0f, 50.0f));
    };
    // The slider's centre (50, 50), moved by its origin (10, 20), gives (60, 70). The press was at
    // that same point, so the first three modes agree here; a release inside the bounds needs no
    // correction in the last one.
    EXPECT_EQ(release(DragReleasePos::Middle, 0, 0), std::optional(juce::Point<int>(60, 70)));
    EXPECT_EQ(release(DragReleasePos::Value, 52, 51), std::optional(juce::Point<int>(60, 70)))
        << "within the click tolerance: the press position";
    EXPECT_EQ(release(DragReleasePos::Click, 0, 0), std::optional(juce::Point<int>(60, 70)));
    EXPECT_EQ(release(DragReleasePos::ClipToBounds, 0, 0), std::nullopt);
}

/** A slider mapped 0..100 with "mapping-precision" 0 and "-finetune" 2. */
class SliderQuantisation : public SliderTest
{
protected:
    // On the 0 to 100 scale, precision 0 means whole numbers, or 0.01 of the parameter's range;
    // the finetune precision 2 keeps two decimals of the remainder.
    ISliderAttribute Precise()
    {
        ISliderAttribute settings = Bounded();
        settings.mMapping = WrapperLib::ParamValueMapping(MappingTools::CreatePotardMappingFromString("linear"), 0.0f,
                                                          100.0f);
        settings.mUseOwnMapping = true;
        settings.mMappingPrecision = 0;
        settings.mMappingPrecisionFinetune = 2;
        settings.mHasMappingPrecision = true;
        return settings;
    }

    // At 0.0001 per pixel, 100 pixels move exactly one whole unit, which keeps the expected sums
    // easy to follow.
    ISliderAttribute Slow()
    {
        ISliderAttribute settings = Precise();
        settings.mSensitivity = 0.0001f;
        settings.mFineSensitivity = 0.00025f;
        return settings;
    }
};

TEST_F(SliderQuantisation, DragsLandOnThePrecisionAndKeepTheRemainder)
{
    generator.params[1].value = 0.12345f;
    auto ordinary = Make(Precise());
    const float plain = DragUp(*ordinary, 10.0f) * 100.0f;
    EXPECT_NEAR(plain, std::round(plain * 100.0f) / 100.0f, 1e-3f) << "two decimals: " << plain;

    generator.params[1].value = 0.1234f;
    auto slow = Make(Slow());
    EXPECT_NEAR(DragUp(*slow, 100.0f), 0.1334f, 1e-5f) << "12 -> 13 plus the 0.34 remainder";

    generator.params[1].value = 0.1234f;
    ISliderAttribute reversed = Slow();
    reversed.mReverse = true;
    auto back = Make(reversed);
    // The parameter's 12.34 goes down one unit to 11.34 and keeps its own 0.34, not a remainder
    // worked out from the displayed 87.66.
    EXPECT_NEAR(DragUp(*back, 100.0f), 0.1134f, 1e-5f) << "the remainder of the parameter's own value";

    generator.params[1].value = 0.1234f;
    auto hooked = Make(Precise());
    auto feature = std::make_unique<ScriptedFeature>("A");
    feature->sensitivity = -1000.0f;
    hooked->AddFeature(std::move(feature));
    // The pointer moves up but the value falls, from 12.34 to 9.34: three whole units, with 0.34
    // kept.
    EXPECT_NEAR(DragUp(*hooked, 9.0f), 0.0934f, 1e-5f) << "a negative sensitivity snaps plus the press's remainder";
}

TEST_F(SliderQuantisation, SnapToFeaturesLeavesThePaintedParameterAlone)
{
    generator.params[1].value = 0.1234f;
    ISliderAttribute settings = Slow();
    settings.mSnapToPrecision = static_cast<int>(SnapToPrecision::Features);
    auto slider = Make(settings);
    // 50 pixels add 0.005 to 0.1234. With snapping, the result would be a whole number plus 0.34;
    // here it stays at 12.84.
    EXPECT_NEAR(DragUp(*slider, 50.0f), 0.1284f, 1e-5f);
}

TEST_F(SliderQuantisation, DoubleClickResets)
{
    generator.params[1].value = 0.1234f;
    auto snapped = Make(Precise());
    snapped->mouseDoubleClick(MouseAt(*snapped, 50, 50, kCtrl));
    EXPECT_NEAR(generator.Value(1), 0.12f, 1e-6f) << "ctrl re-snaps and drops the remainder";

    generator.params[2].items.assign(5, "v");
    generator.params[2].defaultValue = 0.74f;
    auto discrete = Make(Bounded(), {2});
    discrete->mouseDoubleClick(MouseAt(*discrete, 50, 50));
    // The default 0.74 is not one of the five steps, so the reset lands on the nearest, 0.75.
    EXPECT_FLOAT_EQ(generator.Value(2), 0.75f);

    ISliderAttribute custom = Bounded();
    custom.mCustomResetValue = 0.2f;
    custom.mHasCustomResetValue = true;
    generator.params[3].defaultValue = 0.6f;
    auto customised = Make(custom, {3});
    customised->mouseDoubleClick(MouseAt(*customised, 50, 50));
    // The custom reset value takes precedence over the parameter's default of 0.6.
    EXPECT_FLOAT_EQ(generator.Value(3), 0.2f);

    generator.params[4].value = 0.3f;
    generator.extras[4].resetable = false;
    auto fixed = Make(Bounded(), {4});
    // The earlier double-clicks wrote to the same generator; without this the check for no write
    // could not hold.
    generator.values.clear();
    fixed->mouseDoubleClick(MouseAt(*fixed, 50, 50));
    EXPECT_TRUE(generator.values.empty());
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test

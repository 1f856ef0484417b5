// Discretised drags, mapped sensitivity, the constrainer and the custom reset.

#include "jucecorvanelib/src/widgets/sliders/features/WithDiscretization.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithMappedSensitivity.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithParamConstrainer.h"
#include "jucecorvanelib/src/widgets/sliders/features/tests/FeatureTestSupport.h"

#include "basictools/mapping/PotardMappingFactory.h"

#include <gtest/gtest.h>

#include <set>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// Asks the value features directly what a drag would give, passing a start value, a delta and a
// parameter id, so that most of the arithmetic is tested without mouse movement. A returned value
// of -1 means that the feature doesn't shape this drag and leaves it to the slider. Parameters are
// changed in the generator between calls, some directly and some through Move, depending on
// whether the feature reads them when asked or has to be told. The linear mapping made here gives
// a parameter a plain range for the grid test.
WrapperLib::ParamValueMapping Linear(float min, float max)
{
    return WrapperLib::ParamValueMapping(MappingTools::CreatePotardMappingFromString("linear"), min, max);
}

/** Sets the toolkit's held modifiers for one scope. */
class HeldModifiers
{
public:
    // The modifiers are global toolkit state, so a flag left set would leak into later tests.
    explicit HeldModifiers(int flags) { juce::ModifierKeys::currentModifiers = juce::ModifierKeys(flags); }
    // Clears every modifier instead of restoring the earlier ones, so these scopes must not be
    // nested.
    ~HeldModifiers() { juce::ModifierKeys::currentModifiers = juce::ModifierKeys(); }
};

using ValueShapingTest = FeatureTest;

TEST_F(ValueShapingTest, DiscretisedDragsSnapToTheGrid)
{
    const auto slider = Make(R"(<slider param="1" type="discretized" steps="5"/>)");
    auto& grid = FeatureOf<WithDiscretization>(*slider);
    // Five steps lie 0.25 apart. 0.5 + 0.1 = 0.6 is below the midpoint 0.625, so it falls back to
    // 0.5 and the drag keeps its anchor.
    const DraggedValue small = grid.ComputeDraggedValue(0.5f, 0.1f, 1);
    EXPECT_FLOAT_EQ(small.value, 0.5f);
    EXPECT_FALSE(small.rebase);
    // 0.63 is past the midpoint and snaps to 0.75. The value has moved, so rebase asks for the
    // drag to go on from there.
    const DraggedValue larger = grid.ComputeDraggedValue(0.5f, 0.13f, 1);
    EXPECT_FLOAT_EQ(larger.value, 0.75f);
    EXPECT_TRUE(larger.rebase);
    EXPECT_FLOAT_EQ(grid.ComputeDraggedValue(0.33f, 0.0f, 1).value, 0.33f) << "a zero delta keeps the value";

    // A single step leaves no distance between grid points, so the feature steps aside with -1.
    CallSlot<void(int)>(*slider, "SetNbDiscretizationSteps", 1);
    EXPECT_FLOAT_EQ(grid.ComputeDraggedValue(0.5f, 0.13f, 1).value, -1.0f);
}

TEST_F(ValueShapingTest, TheGridCountsFromPlainZero)
{
    generator.extras[1].mapping = Linear(1.0f, 10.0f);
    const auto slider = Make(R"(<slider param="1" type="discretized" steps="4"/>)");
    auto& grid = FeatureOf<WithDiscretization>(*slider);
    std::set<int> plains;
    for (int i = 0; i <= 100; ++i)
    {
        // The delta is tiny but not zero, because a zero delta would return the start value
        // without snapping it.
        const float v = grid.ComputeDraggedValue(static_cast<float>(i) / 100.0f, 0.001f, 1).value;
        plains.insert(static_cast<int>(std::lround(generator.extras[1].mapping.NormalizedToPlain(v))));
    }
    // The spacing is (10 - 1) / (4 - 1) = 3 plain units. Counted from 0 that gives 0, 3, 6, 9,
    // with 0 raised to the range's minimum of 1. Counting from the minimum would give 1, 4, 7, 10.
    EXPECT_EQ(plains, (std::set<int>{1, 3, 6, 9}));
}

TEST_F(ValueShapingTest, DiscretisationOnlyWithItsModifier)
{
    const auto slider = Make(R"(<slider param="1" type="discretized" steps="5" apply-discretization-only-on="shift"/>)");
    auto& grid = FeatureOf<WithDiscretization>(*slider);
    EXPECT_FLOAT_EQ(grid.ComputeDraggedValue(0.5f, 0.13f, 1).value, -1.0f) << "continuous without shift";
    {
        const HeldModifiers shift(juce::ModifierKeys::shiftModifier);
        EXPECT_FLOAT_EQ(grid.ComputeDraggedValue(0.5f, 0.13f, 1).value, 0.75f);
    }
    // Modifier names are matched by case, and an unknown one stops set-up instead of being
    // ignored.
    EXPECT_EQ(ErrorOf(R"(<slider param="1" type="discretized" apply-discretization-only-on="Shift"/>)"),
              "unknown mouse modifier 'Shift'");
}

TEST_F(ValueShapingTest, MappedSensitivityFollowsTheValue)
{
    // Left without its closing so that each slider below can add its own attributes.
    const std::string linear = R"(<slider param="1" type="mapped_sensitivity" min-sensitivity="0.001" )"
                               R"(max-sensitivity="0.01" )";
    const auto slider = Make(linear + "/>");
    auto& mapped = FeatureOf<WithMappedSensitivity>(*slider);
    // The sensitivity runs in a straight line between the two limits: at 0.5 it is 0.001 + 0.5 ×
    // 0.009 = 0.0055. Ctrl divides the result by 16.
    for (const auto& [value, expected] : {std::pair{0.0f, 0.001f}, {0.5f, 0.0055f}, {1.0f, 0.01f}})
    {
        generator.params[1].value = value;
        EXPECT_NEAR(mapped.GetDragSensitivity(At(*slider, 0, 0), 1), expected, 1e-7f) << value;
        EXPECT_NEAR(mapped.GetDragSensitivity(At(*slider, 0, 0, juce::ModifierKeys::ctrlModifier), 1),
                    expected * 0.0625f, 1e-7f)
            << value;
    }

    const auto bipolar = Make(linear + R"(bipolar-sensitivity="1"/>)");
    auto& distance = FeatureOf<WithMappedSensitivity>(*bipolar);
    generator.params[1].defaultValue = 0.5f;
    // Bipolar measures the distance from the default, as a share of the way to the end: 0.25 / 0.5
    // is one half on both sides, hence 0.0055 twice.
    for (const float value : {0.25f, 0.75f})
    {
        generator.params[1].value = value;
        EXPECT_NEAR(distance.GetDragSensitivity(At(*bipolar, 0, 0), 1), 0.0055f, 1e-7f) << value;
    }
    // With the default at the end there is no range above it. The distance is 0, so the minimum
    // sensitivity is expected, and no division by that empty range may show.
    generator.params[1].defaultValue = 1.0f;
    generator.params[1].value = 1.0f;
    EXPECT_NEAR(distance.GetDragSensitivity(At(*bipolar, 0, 0), 1), 0.001f, 1e-7f) << "a default at the end";

    EXPECT_EQ(ErrorOf(R"(<slider param="1" type="mapped_sensitivity" min-sensitivity="0"/>)"),
              "(X) WithMappedSensitivity: Invalid min sensitivity");
    EXPECT_EQ(ErrorOf(R"(<slider param="1" type="mapped_sensitivity" max-sensitivity="-1"/>)"),
              "(X) WithMappedSensitivity: Invalid max sensitivity");
}

TEST_F(ValueShapingTest, TheConstrainerKeepsDragsBetweenItsParameters)
{
    const std::string params = R"(<multiple_params param="1" title="value"/>)"
                               R"(<multiple_params param="2" title="constrain-upper"/>)";
    const auto slider = Make(R"(<slider type="constrained" constrain-upper-margin="0.1">)" + params + "</slider>");
    auto& constrainer = FeatureOf<WithParamConstrainer>(*slider);
    EXPECT_FLOAT_EQ(constrainer.ComputeDraggedValue(0.5f, 0.6f, 1).value, 1.0f) << "no limit received yet";
    EXPECT_FLOAT_EQ(constrainer.ComputeDraggedValue(0.5f, -0.6f, 1).value, 0.0f);
    generator.Move(*slider, 2, 0.6f);
    // The limit less its margin is 0.6 - 0.1 = 0.5, so a drag to 0.7 stops there.
    EXPECT_FLOAT_EQ(constrainer.ComputeDraggedValue(0.4f, 0.3f, 1).value, 0.5f);
    EXPECT_FLOAT_EQ(constrainer.ComputeDraggedValue(0.4f, 0.3f, 2).value, -1.0f) << "the limit drags freely";

    const auto crossed = Make(R"(<slider type="constrained"><multiple_params param="1" title="value"/>)"
                              R"(<multiple_params param="2" title="constrain-upper"/>)"
                              R"(<multiple_params param="3" title="constrain-lower"/></slider>)");
    generator.Move(*crossed, 2, 0.3f);
    generator.Move(*crossed, 3, 0.6f);
    // The upper limit 0.3 lies below the lower limit 0.6, so no value meets both. The lower one
    // wins for every delta, and the result doesn't jump between the two.
    for (const float delta : {-0.4f, 0.0f, 0.4f})
        EXPECT_FLOAT_EQ(FeatureOf<WithParamConstrainer>(*crossed).ComputeDraggedValue(0.5f, delta, 1).value, 0.6f);

    EXPECT_EQ(ErrorOf(R"(<slider param="1" type="constrained"/>)"),
              "(X) WithParamConstrainer requires at least a multiple-param with title \"constrain-upper\" or "
              "\"constrain-lower\"");
}

TEST_F(ValueShapingTest, DoubleClickResetsToTheCustomValue)
{
    generator.params[1].defaultValue = 0.2f;
    const auto slider = Make(R"(<slider param="1" type="customreset"/>)", 100, 100);
    const auto doubleClick = [&](int mods) {
        // Starts each time from 0.9, which is neither the custom value nor the default, so each
        // outcome can be told apart.
        generator.params[1].value = 0.9f;
        slider->mouseDoubleClick(MouseAt(*slider, 50, 50, mods));
        return generator.Value(1);
    };
    // The markup gives no reset value, so 0.5 is the feature's own, different from the parameter
    // default of 0.2.
    EXPECT_FLOAT_EQ(doubleClick(0), 0.5f);
    EXPECT_FLOAT_EQ(doubleClick(juce::ModifierKeys::ctrlModifier), 0.9f) << "ctrl: the slider's own behaviour";
    CallSlot<void(int)>(*slider, "UseCustomReset", 0);
    EXPECT_FLOAT_EQ(doubleClick(0), 0.2f) << "the parameter default";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test

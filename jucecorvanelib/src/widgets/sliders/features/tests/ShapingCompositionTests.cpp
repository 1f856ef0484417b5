// Discretized, mapped-sensitivity and constrained sliders on the real views:
// where real drags land, how far the pointer travels per step, and which
// value changes pass the folds (continuous wheel) and which do not
// (discrete wheel, double click).

#include "jucecorvanelib/src/widgets/sliders/tests/SliderTestSupport.h"
#include "jucecorvanelib/src/widgets/sliders/features/tests/FeatureTestSupport.h"

#include "basictools/mapping/PotardMappingFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// Maps 0 to 1 evenly onto the plain range: with 0.5 to 2.5, the normalized 0.25 is the plain value
// 1.
WrapperLib::ParamValueMapping Linear(float min, float max)
{
    return WrapperLib::ParamValueMapping(MappingTools::CreatePotardMappingFromString("linear"), min, max);
}

/** Sets the toolkit's held modifiers for one scope. */
class HeldModifiers
{
public:
    // The modifiers are a static of the toolkit, shared by the whole process. The destructor
    // clears them rather than restoring the earlier ones, so two of these objects must not be
    // nested.
    explicit HeldModifiers(int flags) { juce::ModifierKeys::currentModifiers = juce::ModifierKeys(flags); }
    ~HeldModifiers() { juce::ModifierKeys::currentModifiers = juce::ModifierKeys(); }
};

class ShapingComposition : public FeatureTest
{
protected:
    /** Presses at the middle of a vertical slider and drags by pixels, one
        pixel a step (up is positive); the values written on the way. */
    std::vector<float> Drag(ISlider& slider, int pixels, int mods = 0)
    {
        const float x = slider.getWidth() / 2.0f;
        const float y = slider.getHeight() / 2.0f;
        // Remembers how many writes there were before, so that only those of this gesture are
        // returned.
        const std::size_t first = generator.values.size();
        slider.mouseDown(At(slider, x, y, mods));
        // Screen y grows downwards, so upward travel is subtracted. Moving one pixel at a time
        // makes a stepped slider pass through its intermediate values instead of skipping them.
        const int sign = pixels < 0 ? -1 : 1;
        for (int p = 1; p <= std::abs(pixels); ++p)
            slider.mouseDrag(At(slider, x, y - static_cast<float>(sign * p), mods));
        slider.mouseUp(At(slider, x, y - static_cast<float>(pixels), mods));
        std::vector<float> written;
        for (std::size_t i = first; i < generator.values.size(); ++i)
            if (generator.values[i].paramId == 1)
                written.push_back(generator.values[i].value);
        return written;
    }

    /** One drag step of the given pixels from the middle. */
    void DragOnce(ISlider& slider, int pixels)
    {
        // The whole distance arrives as a single mouse move, so the result follows from one
        // computation and not from a series of small ones.
        const float x = slider.getWidth() / 2.0f;
        const float y = slider.getHeight() / 2.0f;
        slider.mouseDown(At(slider, x, y));
        slider.mouseDrag(At(slider, x, y - static_cast<float>(pixels)));
        slider.mouseUp(At(slider, x, y - static_cast<float>(pixels)));
    }

    /** The pixels of upward travel until the value first changes. */
    int PixelsToFirstStep(ISlider& slider)
    {
        // Starts two pixels above the bottom edge to leave nearly the full height for the travel.
        // The result is the first distance at which the value differs from its start, or -1 if it
        // never does.
        const float start = generator.Value(1);
        const float x = slider.getWidth() / 2.0f;
        const float y = slider.getHeight() - 2.0f;
        slider.mouseDown(At(slider, x, y));
        for (int p = 1; p < y; ++p)
        {
            slider.mouseDrag(At(slider, x, y - static_cast<float>(p)));
            if (generator.Value(1) != start)
            {
                slider.mouseUp(At(slider, x, y - static_cast<float>(p)));
                return p;
            }
        }
        return -1;
    }

    /** A continuous wheel step; the slider's first step after entering only
        anchors, so one is taken before. */
    void Turn(ISlider& slider, float delta)
    {
        // Entering first makes the first step the anchoring one, so the second is the only step
        // whose delta counts.
        slider.mouseEnter(At(slider, 10, 50));
        for (int i = 0; i < 2; ++i)
            slider.mouseWheelMove(MouseAt(slider, 10, 50, 0, 10, 50, ++wheelTime), Wheel(delta));
    }

    juce::MouseEvent WheelEvent(ISlider& slider) { return MouseAt(slider, 10, 50, 0, 10, 50, ++wheelTime); }

    // Goes up with each wheel event, so that no two of them carry the same time and each counts as
    // a step of its own.
    juce::int64 wheelTime = 0;
};

TEST_F(ShapingComposition, DragsLandOnTheGridOfWholeStepsFromPlainZero)
{
    generator.extras[1].mapping = Linear(-2.0f, 2.0f);
    generator.params[1].value = 0.5f;
    const auto knob = Make(R"(<softbar param="1" type="discretized" steps="5"/>)", 20, 400);
    std::set<float> plains;
    // At 0.004 per pixel, 180 pixels down are 0.72 of the range, enough to reach the bottom from
    // 0.5; 360 pixels up are 1.44 and sweep the whole range. All five plain values are passed on
    // the way.
    for (const int pixels : {-180, 360})
        for (const float v : Drag(*knob, pixels))
            plains.insert(generator.extras[1].mapping.NormalizedToPlain(v));
    EXPECT_EQ(plains, (std::set<float>{-2.0f, -1.0f, 0.0f, 1.0f, 2.0f}));

    generator.extras[1].mapping = Linear(0.5f, 2.5f);
    generator.params[1].value = 0.0f;
    const auto offset = Make(R"(<slider param="1" type="discretized" steps="3"/>)", 20, 400);
    // 75 pixels are 0.3 of a range of 2, hence the 0.6 added to the lower end of 0.5. The plain
    // value 1.1 goes to 1, because the grid counts whole steps from plain zero and not from the
    // range's own start.
    DragOnce(*offset, 75);
    EXPECT_FLOAT_EQ(generator.extras[1].mapping.NormalizedToPlain(generator.Value(1)), 1.0f) << "0.5 + 0.6 → 1";
    // From the normalized 0.25, another 0.76 goes past the top. The nearest grid point, 3, lies
    // outside the range, so the result is its end, 2.5.
    DragOnce(*offset, 190);
    EXPECT_FLOAT_EQ(generator.Value(1), 1.0f) << "grid point 3 clamped to the top";
}

TEST_F(ShapingComposition, WithoutStepsTheDragIsContinuous)
{
    generator.params[1].value = 0.5f;
    const auto slider = Make(R"(<slider param="1" type="discretized"/>)");
    Drag(*slider, 10);
    // 10 pixels at 0.004 on top of 0.5, with no rounding to any grid.
    EXPECT_NEAR(generator.Value(1), 0.54f, 1e-5f);
    EXPECT_FLOAT_EQ(slider->ComposedComputeDraggedValue(0.33f, 0.0f, 1).value, 0.33f);
}

TEST_F(ShapingComposition, ModifierListsDecideWhenTheGridApplies)
{
    using MK = juce::ModifierKeys;
    struct Case
    {
        const char* only;
        int held;
        bool stepped;
    };
    // The order in a list matters: with nothing held, "shift+any" applies the grid but "any+shift"
    // does not, so the later entry decides. "cmd" is met by ctrl because the toolkit uses the same
    // flag for both outside macOS.
    const std::vector<Case> cases{
        {"shift+any", 0, true},          {"shift+any", MK::shiftModifier, true},
        {"any+shift", 0, false},         {"any+shift", MK::shiftModifier, true},
        {"right", 0, false},             {"right", MK::rightButtonModifier, true},
        {"ctrl", MK::ctrlModifier, true}, {"cmd", MK::ctrlModifier, true},
    };
    for (const Case& c : cases)
    {
        generator.params[1].value = 0.5f;
        const auto slider = Make(std::string(R"(<slider param="1" type="discretized" steps="5" )"
                                             R"(apply-discretization-only-on=")") +
                                 c.only + "\"/>");
        // Must stay alive during the drag: Drag passes no modifiers in its events, so the
        // condition can only see the toolkit's held ones.
        const HeldModifiers held(c.held);
        Drag(*slider, 40);
        // 40 pixels add 0.16 and give 0.66; on the grid of quarters the nearest point is 0.75.
        EXPECT_NEAR(generator.Value(1), c.stepped ? 0.75f : 0.66f, 1e-5f) << c.only << " held " << c.held;
    }
    EXPECT_EQ(ErrorOf(R"(<softbar param="1" type="discretized" apply-discretization-only-on="control"/>)"),
              "unknown mouse modifier 'control'");
}

TEST_F(ShapingComposition, TheContinuousWheelIsSnappedTheDiscreteWheelIsNot)
{
    // 0.45 is not a multiple of 0.25, so a value that lands on the grid must have been snapped
    // there.
    generator.params[1].value = 0.45f;
    const auto continuous = Make(R"(<slider param="1" type="discretized" steps="5" use-wheel="1"/>)", 20, 100);
    Turn(*continuous, 1.0f);
    const float snapped = generator.Value(1);
    EXPECT_NE(snapped, 0.45f);
    // With five steps the grid points are quarters, so four times a snapped value is a whole
    // number.
    EXPECT_FLOAT_EQ(std::round(snapped * 4.0f), snapped * 4.0f) << snapped;

    generator.params[1].value = 0.5f;
    const auto discrete =
        Make(R"(<slider param="1" type="discretized" steps="5" use-wheel="1" discrete-wheel="1"/>)", 20, 100);
    discrete->mouseWheelMove(WheelEvent(*discrete), Wheel(1.0f));
    // One discrete step adds 0.1, and 0.6 is not a quarter: this path does not go through the
    // snapping.
    EXPECT_NEAR(generator.Value(1), 0.6f, 1e-5f) << "the wheel's own step, off the grid";
}

TEST_F(ShapingComposition, EveryParameterIsSnappedOnTheFirstParametersGrid)
{
    generator.extras[1].mapping = Linear(0.5f, 2.5f);
    const auto slider = Make(R"(<slider param="1" type="discretized" steps="3">)"
                             R"(<multiple_params param="2" title="other"/></slider>)");
    // 0.45 plus the 0.01 passed along is 0.46, which is 1.42 in the range 0.5 to 2.5. It snaps to
    // 1, and (1 - 0.5) / 2 gives 0.25.
    EXPECT_FLOAT_EQ(slider->ComposedComputeDraggedValue(0.45f, 0.01f, 2).value, 0.25f)
        << "plain 1.42 of the first range snaps to 1; the second's own grid would give 0.5";
}

TEST_F(ShapingComposition, MappedSensitivitySetsTheTravelPerStep)
{
    const std::string mapped = R"(<slider param="1" type="discretizedmappedsensitivity" steps="5" )"
                               R"(min-sensitivity="0.001" max-sensitivity="0.01")";
    struct Case
    {
        float from;
        int pixels;
    };
    // The value changes after half a step, 0.125. From 0 the sensitivity is the minimum of 0.001,
    // so that takes 125 pixels. From 0.75 it is 0.001 + 0.75 * 0.009 = 0.00775, and 0.125 /
    // 0.00775 is just over 16, so the 17th pixel does it.
    for (const Case& c : {Case{0.0f, 125}, Case{0.75f, 17}})
    {
        generator.params[1].value = c.from;
        const auto slider = Make(mapped + "/>", 20, 400);
        EXPECT_EQ(PixelsToFirstStep(*slider), c.pixels) << "from " << c.from;
    }

    generator.params[1].defaultValue = 0.2f;
    const auto bipolar = Make(mapped + R"( bipolar-sensitivity="1"/>)");
    struct Sensitivity
    {
        float value;
        bool resetable;
        float expected;
    };
    // With a resetable parameter, the distance from the default of 0.2 counts, relative to the
    // room on that side: 0.6 is halfway to 1 and gives 0.0055, while both ends give the maximum.
    // Without a reset the value itself counts: 0.6 gives 0.001 + 0.6 * 0.009 = 0.0064.
    for (const Sensitivity& s : {Sensitivity{0.0f, true, 0.01f}, Sensitivity{0.6f, true, 0.0055f},
                                 Sensitivity{1.0f, true, 0.01f}, Sensitivity{0.0f, false, 0.001f},
                                 Sensitivity{0.6f, false, 0.0064f}})
    {
        generator.params[1].value = s.value;
        generator.extras[1].resetable = s.resetable;
        EXPECT_NEAR(bipolar->ComposedGetDragSensitivity(At(*bipolar, 0, 0), 1), s.expected, 1e-6f)
            << s.value << (s.resetable ? "" : " not resetable");
    }
    EXPECT_EQ(ErrorOf(R"(<softbar param="1" type="discretizedmappedsensitivity" max-sensitivity="-1"/>)"),
              "(X) WithMappedSensitivity: Invalid max sensitivity");
}

TEST_F(ShapingComposition, UnsetOrNoAnswerSensitivityFallsBackToTheSliders)
{
    const auto plain = Make(R"(<slider param="1" type="mapped_sensitivity"/>)");
    // With neither bound set, the position plays no part and the slider's 0.004 holds across the
    // range.
    for (const float value : {0.0f, 0.5f, 1.0f})
    {
        generator.params[1].value = value;
        EXPECT_FLOAT_EQ(plain->ComposedGetDragSensitivity(At(*plain, 0, 0), 1), 0.004f) << value;
    }
    generator.params[1].value = 0.5f;
    const auto none =
        Make(R"(<slider param="1" type="mapped_sensitivity" min-sensitivity="1000" max-sensitivity="1000"/>)");
    Drag(*none, 10);
    EXPECT_NEAR(generator.Value(1), 0.54f, 1e-5f) << "1000 is no answer: the slider's own 0.004";
}

class ConstrainedComposition : public ShapingComposition
{
protected:
    /** The displayed values after dragging far up and far down. */
    std::pair<float, float> Ends(ISlider& slider)
    {
        // 90 pixels up are 0.36, past the upper limits used here from a start at 0.5; 180 pixels
        // down are 0.72 and lead past the bottom. The upper end has to be read before the second
        // drag. Displayed values are taken so that a reversed slider is compared in the direction
        // the user sees.
        Drag(slider, 90);
        const float high = slider.GetDisplayedValue(1);
        Drag(slider, -180);
        return {slider.GetDisplayedValue(1), high};
    }
};

TEST_F(ConstrainedComposition, DragsStayBetweenTheNeighbours)
{
    struct Case
    {
        const char* attributes;
        const char* entries;
        float upper, lower;
        float low, high;
    };
    // A margin keeps the value away from its neighbour: 0.8 - 0.1 = 0.7 and 0.2 + 0.1 = 0.3. A
    // negative one lets it pass by that much: 0.6 + 0.1 = 0.7. With reverse, the neighbour's 0.3
    // is displayed as 0.7 and limits the top there. The lower value of -1 belongs to cases without
    // a "constrain-lower" entry.
    const std::vector<Case> cases{
        {R"(constrain-upper-margin="0.1" constrain-lower-margin="0.1")",
         R"(<multiple_params param="2" title="constrain-upper"/><multiple_params param="3" title="constrain-lower"/>)",
         0.8f, 0.2f, 0.3f, 0.7f},
        {R"(constrain-upper-margin="-0.1")", R"(<multiple_params param="2" title="constrain-upper"/>)", 0.6f, -1.0f,
         0.0f, 0.7f},
        {R"(reverse="1")", R"(<multiple_params param="2" title="constrain-upper"/>)", 0.3f, -1.0f, 0.0f, 0.7f},
    };
    for (const Case& c : cases)
    {
        generator.params[1].value = 0.5f;
        const auto slider = Make(std::string(R"(<softbar param="1" type="constrained" )") + c.attributes + ">" +
                                     c.entries + "</softbar>",
                                 20, 100);
        // Moved after the slider is built, so the limits must follow a neighbour that changes
        // later and not just its value at construction.
        generator.Move(*slider, 2, c.upper);
        generator.Move(*slider, 3, c.lower);
        const auto [low, high] = Ends(*slider);
        EXPECT_NEAR(low, c.low, 1e-5f) << c.attributes;
        EXPECT_NEAR(high, c.high, 1e-5f) << c.attributes;
    }
}

TEST_F(ConstrainedComposition, OnlyTheContinuousWheelIsClamped)
{
    // Carries the closing tag as well, so each use only has to supply the opening one.
    const std::string entries = R"(<multiple_params param="2" title="constrain-upper"/></slider>)";
    generator.params[1].value = 0.55f;
    const auto continuous = Make(R"(<slider param="1" type="constrained" use-wheel="1">)" + entries, 20, 100);
    generator.Move(*continuous, 2, 0.6f);
    Turn(*continuous, 1.0f);
    // Lands exactly on the neighbour's value, since no margin is given.
    EXPECT_FLOAT_EQ(generator.Value(1), 0.6f);

    generator.params[1].value = 0.55f;
    const auto discrete =
        Make(R"(<slider param="1" type="constrained" use-wheel="1" discrete-wheel="1">)" + entries, 20, 100);
    generator.Move(*discrete, 2, 0.6f);
    discrete->mouseWheelMove(WheelEvent(*discrete), Wheel(1.0f));
    // The discrete step adds 0.1 to 0.55 and is not held at 0.6.
    EXPECT_NEAR(generator.Value(1), 0.65f, 1e-5f) << "past the limit";

    generator.params[1].value = 0.3f;
    // Chosen above the limit of 0.6, so that a clamped reset would be visible.
    generator.params[1].defaultValue = 0.9f;
    const auto reset = Make(R"(<slider param="1" type="constrained">)" + entries, 20, 100);
    generator.Move(*reset, 2, 0.6f);
    reset->mouseDoubleClick(At(*reset, 10, 50));
    EXPECT_FLOAT_EQ(generator.Value(1), 0.9f) << "the reset is not a drag";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test

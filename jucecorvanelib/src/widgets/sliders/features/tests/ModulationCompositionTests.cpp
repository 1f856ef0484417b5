// Compositions of the modulation display with the step grid, the magnetic
// zones, the fader and the secondary parameter on real views: which feature
// answers a drag, the wheel, the records, a press, the sensitivity and the
// popup, and the composed descriptor of a fader tag on the digit view.

#include "jucecorvanelib/src/widgets/sliders/ModulationManagerDest.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithFader.h"
#include "jucecorvanelib/src/widgets/sliders/features/tests/DisplayTestSupport.h"
#include "jucecorvanelib/src/widgets/sliders/features/tests/ViewElementAttributes.h"

#include <gtest/gtest.h>

#include <set>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// Checks sliders whose type combines several features, and which of them gets to answer. MakeShown
// builds such a slider around parameter 1, adds the amount, the secondary and the highlighted
// region as titled parameters, and turns on assign mode where the type supports it. The tests then
// either call the Composed functions, which return the answer of the whole combination, or send
// mouse events and look at the model afterwards. Two aliases of the one fixture class sort the
// tests into two suites.
constexpr int kModulatedMain = 1;
constexpr int kModulatedAmount = 3;
constexpr int kModulatedSecondary = 4;
constexpr int kModulatedRegion = 6;
constexpr int kOther = 9;

/** Modifier keys held while the grid reads them, released on scope exit. */
class HeldModifiers
{
public:
    // JUCE keeps the current modifiers in a static member, so code that asks for them without an
    // event sees these flags. The destructor clears all keys instead of restoring earlier ones, so
    // two holders must not be nested.
    explicit HeldModifiers(int flags) { juce::ModifierKeys::currentModifiers = juce::ModifierKeys(flags); }
    ~HeldModifiers() { juce::ModifierKeys::currentModifiers = juce::ModifierKeys(); }
    // A copy would clear the keys at its own end while the first holder is still in use.
    HeldModifiers(const HeldModifiers&) = delete;
    HeldModifiers& operator=(const HeldModifiers&) = delete;
};

class ModulationComposition : public DisplayFeatureTest
{
protected:
    // On the position axis, 0 to 0.1 holds the value 0.2 and 0.1 to 0.2 holds 0.5.
    static constexpr const char* kZones =
        R"(<zone val="0.2" size="0.1" tooltip="Low"/><zone val="0.5" size="0.1" tooltip="High"/>)";
    static constexpr const char* kSilentZones = R"(<zone val="0.2" size="0.1"/><zone val="0.5" size="0.1"/>)";

    /** A composition on a vertical 20 × 200 view, the display switched on by
        the manager. */
    std::unique_ptr<ISlider> MakeShown(const std::string& type, const std::string& attributes,
                                       const std::string& zones = kZones, const std::string& view = "softbar",
                                       int width = 20, int height = 200)
    {
        // A region block that a test has set beforehand is kept.
        if (generator.blocks.count(kModulatedRegion) == 0)
            generator.SetBlock(kModulatedRegion, DataGenerator::FloatBytes({-1.0f, -1.0f}));
        auto slider = Make("<" + view + " type=\"" + type + "\" param=\"1\" fader-size=\"10\" fader-color=\"red\"" +
                               ViewElementAttributes(view, tree) + " " + attributes + ">" +
                               Multi(kModulatedAmount, "mod-amount") + Multi(kModulatedSecondary, "secondary") +
                               Multi(kModulatedRegion, "highlighted-region") + zones + "</" + view + ">",
                           width, height);
        slider->UpdateViewFromModel(kModulatedRegion);
        // A type that is no modulation destination gives null here and is returned without assign
        // mode.
        if (ModulationManagerDest* dest = AsModulationManagerDest(slider.get()))
            dest->SetAssignMode(true);
        return slider;
    }

    static std::set<std::string> Names(const AttributesDescription& description)
    {
        std::set<std::string> names;
        for (const auto& entry : description.attributes)
            names.insert(entry.first);
        return names;
    }

    Corvane::JuceCorvaneLib::Test::ProductTree tree;
};

// ------------------------------------------------- grid against the zones

using DiscretizedHighlight = ModulationComposition;

TEST_F(DiscretizedHighlight, TheGridShadowsTheZonesWheneverItAnswers)
{
    struct Case
    {
        const char* attributes;
        int held;
        float expected;
    };
    // A drag from 0.2 by 0.1: the grid of five steps takes 0.3 to 0.25, while the zones go from
    // position 0.05 to 0.15, inside the second zone, and answer 0.5. The grid stays out of it when
    // its key isn't held or when there are no steps.
    const Case cases[] = {
        {R"(steps="5")", 0, 0.25f},
        {R"(steps="5" apply-discretization-only-on="shift")", 0, 0.5f},
        {R"(steps="5" apply-discretization-only-on="shift")", juce::ModifierKeys::shiftModifier, 0.25f},
        {"", 0, 0.5f},
    };
    for (const Case& c : cases)
    {
        generator.params[kModulatedMain].value = 0.2f;
        const auto bar = MakeShown("magneticmodulationhighlightdiscretized", c.attributes);
        // Has to stay alive until the answer is computed, as the keys are read during that call.
        const HeldModifiers held(c.held);
        const DraggedValue answer = bar->ComposedComputeDraggedValue(0.2f, 0.1f, kModulatedMain);
        EXPECT_NEAR(answer.value, c.expected, 1e-5f) << c.attributes << " held " << c.held;
    }
}

TEST_F(DiscretizedHighlight, TheWheelStillStepsTheZones)
{
    for (const char* steps : {R"(steps="5")", ""})
    {
        generator.params[kModulatedMain].value = 0.2f;
        const auto bar = MakeShown("magneticmodulationhighlightdiscretized", std::string(steps) + R"( use-wheel="1")");
        int id = kModulatedMain;
        // The first turn steps from the zone at 0.2 to the one at 0.5. The second arrives as a
        // mouse event and finds no zone above, so the value stays at 0.5 with or without steps.
        EXPECT_TRUE(bar->ComposedHandleMouseWheel(At(*bar, 10.0f, 100.0f), Wheel(1.0f), id)) << steps;
        bar->mouseWheelMove(MouseAt(*bar, 10.0f, 100.0f, 0, 10.0f, 100.0f, 5), Wheel(1.0f));
        EXPECT_NEAR(generator.Value(kModulatedMain), 0.5f, 1e-5f) << steps;
    }
}

TEST_F(DiscretizedHighlight, ZoneTooltipsReplaceTheSlidersRecordAndSilentZonesRebuildIt)
{
    generator.params[kModulatedMain].value = 0.2f;
    const auto spoken = MakeShown("magneticmodulationhighlightdiscretized", "");
    std::vector<ParamInfo> list;
    spoken->AppendParamInfo(list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].paramId, kModulatedAmount);
    EXPECT_EQ(list[1].text, "Low");

    const auto silent = MakeShown("magneticmodulationhighlightdiscretized", "", kSilentZones);
    // The list still holds the two records from above; the single one left shows that it was
    // emptied and filled again.
    silent->AppendParamInfo(list);
    ASSERT_EQ(list.size(), 1u) << "the zone step emptied the list, the amount's record with it";
    EXPECT_EQ(list[0].paramId, kModulatedMain);
}

TEST_F(DiscretizedHighlight, AmountDragsAndZeroDeltasGoToTheGrid)
{
    generator.params[kModulatedMain].value = 0.2f;
    generator.params[kModulatedAmount].value = 0.5f;
    const auto gridded = MakeShown("magneticmodulationhighlightdiscretized", R"(steps="5" mod-dead-zone="0")");
    // 0.5 + 0.2 = 0.7 snaps to 0.75. The dead zone is set to 0 so that the display leaves the
    // amount to the grid.
    EXPECT_NEAR(gridded->ComposedComputeDraggedValue(0.5f, 0.2f, kModulatedAmount).value, 0.75f, 1e-5f);

    const auto zoned = MakeShown("magneticmodulationhighlightdiscretized", R"(apply-discretization-only-on="shift")");
    const HeldModifiers held(juce::ModifierKeys::shiftModifier);
    // There are no steps, but the key is held and the delta is zero: the value comes back
    // unchanged, where the zones would have answered with a held value.
    const DraggedValue still = zoned->ComposedComputeDraggedValue(0.22f, 0.0f, kModulatedMain);
    EXPECT_FLOAT_EQ(still.value, 0.22f) << "the current value, not the zone's";
    EXPECT_FALSE(still.rebase);
}

// ----------------------------------------------------- modulation faders

using ModulationFader = ModulationComposition;

TEST_F(ModulationFader, TheFaderAloneConsumesAPressAndTheSecondaryGetsTheRest)
{
    generator.params[kModulatedMain].value = 0.2f;
    const auto bar = MakeShown("doublemodfader", "", "");
    // y = 40 on a bar 200 high means (200 - 40) / 200 = 0.8, far from the handle at 0.2. Shift is
    // the secondary's key, but a press off the handle is consumed by the fader and goes no
    // further.
    bar->mouseDown(At(*bar, 10.0f, 40.0f, juce::ModifierKeys::shiftModifier));
    EXPECT_NEAR(generator.Value(kModulatedMain), 0.8f, 1e-5f) << "the fader jumped";
    EXPECT_EQ(bar->GetPaintedParamId(), kModulatedMain) << "the secondary never painted";
    bar->mouseUp(At(*bar, 10.0f, 40.0f));

    generator.params[kModulatedSecondary].value = 0.3f;
    // The handle now sits at 0.8. A press on it makes no jump, so with shift the gesture passes to
    // the secondary.
    const juce::Point<float> handle = bar->GetValueMarkerBounds(0.8f, 10.0f).getCentre();
    bar->mouseDown(At(*bar, handle.x, handle.y, juce::ModifierKeys::shiftModifier));
    EXPECT_EQ(bar->GetPaintedParamId(), kModulatedSecondary);
    bar->mouseDrag(At(*bar, handle.x, handle.y - 20.0f, juce::ModifierKeys::shiftModifier));
    EXPECT_NE(generator.Value(kModulatedSecondary), 0.3f) << "the secondary is edited";
    EXPECT_NEAR(generator.Value(kModulatedMain), 0.8f, 1e-5f);
}

TEST_F(ModulationFader, PopupAndHitTestAreTheFaders)
{
    generator.params[kModulatedMain].value = 0.5f;
    const auto popup = MakeShown("doublemodfader", R"(fader-tooltip-tracking="1")", "");
    popup->SetPopupPosition({10, 20});
    // With tracking on, the position comes from feature 1, the fader, and the one set above is not
    // returned.
    EXPECT_EQ(popup->GetPopupPosition(), popup->GetFeature(1).GetPopupPosition());
    EXPECT_NE(popup->GetPopupPosition(), juce::Point<int>(10, 20));

    const auto bar = MakeShown("modfader", R"(enable-hit-test="1")", "");
    const juce::Point<int> handle = bar->GetValueMarkerBounds(0.5f, 10.0f).getCentre().roundToInt();
    EXPECT_TRUE(bar->hitTest(handle.x, handle.y));
    EXPECT_FALSE(bar->hitTest(10, 10)) << "off the handle: the fader refuses";
    // The point is still on the handle, so the refusal now comes from the component, which no
    // longer takes clicks. Both have to agree for a hit.
    bar->setInterceptsMouseClicks(false, false);
    EXPECT_FALSE(bar->hitTest(handle.x, handle.y)) << "the view refuses";
}

TEST_F(ModulationFader, OnlyTheMagnetismAnswersTheWheel)
{
    struct Case
    {
        const char* type;
        bool expected;
    };
    // Both types get the same zones in their markup, so the difference comes from the type alone.
    for (const Case& c : {Case{"doubleandmod", false}, Case{"magneticmodulation", true}})
    {
        generator.params[kModulatedMain].value = 0.2f;
        const auto bar = MakeShown(c.type, "");
        int id = kModulatedMain;
        EXPECT_EQ(bar->ComposedHandleMouseWheel(At(*bar, 10.0f, 100.0f), Wheel(1.0f), id), c.expected) << c.type;
    }
}

TEST_F(ModulationFader, AFineAmountDragKeepsTheSlidersSensitivityReversed)
{
    generator.params[kModulatedMain].value = 0.5f;
    // With five discrete values the fader has a sensitivity of its own for the main parameter,
    // which the last check relies on.
    generator.SetDiscrete(kModulatedMain, 5);
    const auto bar = MakeShown("modfader", R"(mod-reverse="1")", "");
    const juce::MouseEvent ctrl = At(*bar, 10.0f, 100.0f, juce::ModifierKeys::ctrlModifier);
    // Nobody has an opinion on the amount, so the no-opinion figure comes through, its sign turned
    // by mod-reverse.
    EXPECT_EQ(bar->ComposedGetDragSensitivity(ctrl, kModulatedAmount), -ISlider::kNoOpinionSensitivity);
    EXPECT_NE(bar->ComposedGetDragSensitivity(At(*bar, 10.0f, 100.0f), kModulatedMain), ISlider::kNoOpinionSensitivity)
        << "the main parameter is still the fader's";
}

TEST_F(ModulationFader, MagneticModulationDragsByParameter)
{
    generator.params[kModulatedMain].value = 0.5f;
    generator.params[kModulatedAmount].value = 0.6f;
    const auto bar = MakeShown("magneticmodulation", "");
    // The start value passed in counts, not the model's 0.5: 0.2 sits at position 0.05, and 0.15
    // lies in the second zone.
    EXPECT_NEAR(bar->ComposedComputeDraggedValue(0.2f, 0.1f, kModulatedMain).value, 0.5f, 1e-5f) << "the zones";
    // 0.6 - 0.15 = 0.45 is near enough to 0.5 to be held there.
    EXPECT_NEAR(bar->ComposedComputeDraggedValue(0.6f, -0.15f, kModulatedAmount).value, 0.5f, 1e-5f)
        << "held at the neutral amount by the dead zone";
    // The markup doesn't connect parameter 9, so its drag is the plain sum of start and delta.
    const DraggedValue other = bar->ComposedComputeDraggedValue(0.3f, 0.1f, kOther);
    EXPECT_NEAR(other.value, 0.4f, 1e-5f);
    EXPECT_FALSE(other.rebase);
}

TEST_F(ModulationFader, ADiscreteSecondaryDragsAtTheFadersSensitivity)
{
    generator.SetDiscrete(kModulatedSecondary, 5);
    const auto bar = MakeShown("doublemodfader", "", "");
    EXPECT_FLOAT_EQ(bar->ComposedGetDragSensitivity(At(*bar, 10.0f, 100.0f), kModulatedSecondary), 0.0025f);
}

TEST_F(ModulationFader, TheDigitViewsFaderDescriptor)
{
    // An empty type gives the image view without a named composition, as the base for comparing
    // names.
    const auto image = MakeShown("", "", "", "imageslider", 40, 20);
    const auto digits = MakeShown("customresetfader", "", "", "imagetextslider", 40, 20);
    const auto fader = MakeShown("fader", "", "", "imageslider", 40, 20);
    const AttributesDescription& d = digits->GetAttributesDescription();
    EXPECT_EQ(d.name, "imagetextslider");
    EXPECT_EQ(d.GetAttribute("type").getter(*digits).ToString(), "customresetfader");
    const std::set<std::string> names = Names(d);
    for (const std::string& name : Names(image->GetAttributesDescription()))
        EXPECT_EQ(names.count(name), 1u) << name;
    for (const std::string& name : Names(fader->GetAttributesDescription()))
        EXPECT_EQ(names.count(name), 1u) << name;
    EXPECT_EQ(names.count("custom-reset-value"), 1u);
    // All names of the fader are present and the total is one higher, so custom-reset-value is the
    // single addition and the digit view brings none of its own.
    EXPECT_EQ(names.size(), Names(fader->GetAttributesDescription()).size() + 1) << "nothing else";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test

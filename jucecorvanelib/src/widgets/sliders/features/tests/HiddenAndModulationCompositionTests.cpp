// Sliders that hide at their default and tint by value, and the magnetic and
// discretized modulation sliders, on the real views.

#include "jucecorvanelib/src/graphics/tests/LookAndFeelTestSupport.h"
#include "jucecorvanelib/src/widgets/sliders/ModulationManagerDest.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithHideOnDefaultValue.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithModulationDisplay.h"
#include "jucecorvanelib/src/widgets/sliders/features/tests/DisplayTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// Builds bars and knobs from markup, drags or paints them, and compares the resulting parameter
// values, pixels, alpha, colours and attribute names. Sliders from Hidden start with the painted
// parameter at its default, which is the hidden state; those from Shown are put into assign mode,
// where a drag can edit the modulation amount as well as the value. Both helpers write to the
// shared generator on every call, so building a second slider in a test also resets the values the
// first one reads.
constexpr int kHiddenMain = 1;
constexpr int kHiddenOther = 2;
const juce::Colour kCover(0xFF555555u);

class HiddenComposition : public DisplayFeatureTest
{
protected:
    std::unique_ptr<ISlider> Hidden(const std::string& type, const std::string& attributes = "",
                                    const std::string& children = "")
    {
        generator.params[kHiddenMain].defaultValue = 0.5f;
        generator.params[kHiddenMain].value = 0.5f;
        auto bar = Make("<softbar param=\"1\" horizontal=\"1\" type=\"" + type + "\" " + attributes + ">" +
                            R"(<multiple_params param="2" title="other"/>)" + children + "</softbar>",
                        100, 20);
        // The source for the held button is replaced by one that answers no, so the state of the
        // real mouse can't change a result. A type without the hide feature is left as it is.
        if (auto* hide = bar->FindFeature<WithHideOnDefaultValue>())
            hide->SetButtonHeldSource([](const juce::Component&) { return false; });
        return bar;
    }

    static std::set<std::string> Names(const AttributesDescription& description)
    {
        std::set<std::string> names;
        for (const auto& entry : description.attributes)
            names.insert(entry.first);
        return names;
    }
};

TEST_F(HiddenComposition, TheCoverFillsTheBarInsideTheBorderAndIgnoresAForeignColourName)
{
    const auto bar = Hidden("hiddenandvarying", R"(hiding-color="FF00FF00")");
    bar->SetBorderEnabled(true);
    bar->GetBorder().SetThickness(3.0f);
    const juce::Image image = Paint(*bar);
    EXPECT_EQ(image.getPixelAt(50, 10), kCover);
    // The border is 3 thick: (10, 4) is just inside it, while (50, 1) and (1, 10) lie in its top
    // and left edges.
    EXPECT_EQ(image.getPixelAt(10, 4), kCover);
    EXPECT_NE(image.getPixelAt(50, 1), kCover) << "the border inset stays uncovered";
    EXPECT_NE(image.getPixelAt(1, 10), kCover);
}

TEST_F(HiddenComposition, AnyUpdateRechecksTheAlphaButOnlyThePaintedParameterTints)
{
    const auto bar = Hidden("hiddenandvarying", R"(hide-component-mode="1")");
    ASSERT_EQ(bar->getAlpha(), 0.0f);
    generator.params[kHiddenMain].value = 0.9f; // changed without a report yet
    generator.Move(*bar, kHiddenOther, 0.3f);
    EXPECT_EQ(bar->getAlpha(), 1.0f) << "another parameter's update re-checks the default";

    const auto tinted = Hidden("hiddenandvarying", R"(neutral-color="FF808080" positive-color="FFFF0000")");
    // A lambda, because the colour has to be read anew after each update.
    const auto colour = [&] { return tinted->GetCurrentDrawable().GetBackground().GetInheritedColour(); };
    const juce::Colour atDefault = colour();
    generator.params[kHiddenMain].value = 1.0f;
    generator.Move(*tinted, kHiddenOther, 0.3f);
    EXPECT_EQ(colour(), atDefault) << "the tint waits for the painted parameter";
    // At 1.0 the tint reaches the positive colour in full, so the attribute's exact value can be
    // expected.
    tinted->UpdateViewFromModel(kHiddenMain);
    EXPECT_EQ(colour(), juce::Colour(0xFFFF0000u));

    EXPECT_EQ(ErrorOf(R"(<softbar param="1" type="hiddenandvarying" alpha-origin="-0.1"/>)"),
              "(X) WithVaryingColor: Invalid alpha origin");
}

TEST_F(HiddenComposition, TheMagneticVariantSnapsAndDescribesTheSameEntries)
{
    const auto magnetic = Hidden("magnetichiddenandvarying", "", R"(<zone val="0.5" size="0.2"/>)");
    const auto plain = Hidden("hiddenandvarying");
    magnetic->mouseDown(At(*magnetic, 50, 10));
    magnetic->mouseDrag(At(*magnetic, 55, 10));
    magnetic->mouseUp(At(*magnetic, 55, 10));
    EXPECT_FLOAT_EQ(generator.Value(kHiddenMain), 0.5f) << "held by the zone";

    std::set<std::string> a = Names(magnetic->GetAttributesDescription());
    std::set<std::string> b = Names(plain->GetAttributesDescription());
    // Zones are child elements and add no attribute name, so both variants describe the same set.
    // The type entry still has to give each variant's own name.
    EXPECT_EQ(a, b);
    EXPECT_EQ(magnetic->GetAttributesDescription().GetAttribute("type").getter(*magnetic).ToString(),
              "magnetichiddenandvarying");
}

constexpr int kHiddenAmount = 3;

class HiddenModulationComposition : public HiddenComposition
{
protected:
    std::unique_ptr<ISlider> Shown(const std::string& type, const std::string& attributes,
                                   const std::string& children = "")
    {
        // The starting point for the drags: the value at 0.5 and the amount at 0.6. Block 4 is
        // filled for every caller, but is connected just where the children name it as the
        // highlighted region.
        generator.params[kHiddenMain].value = 0.5f;
        generator.params[kHiddenAmount].value = 0.6f;
        generator.SetBlock(4, DataGenerator::FloatBytes({0.2f, 0.4f}));
        auto bar = Make("<softbar param=\"1\" type=\"" + type + "\" " + attributes + ">" +
                            R"(<multiple_params param="3" title="mod-amount"/>)" + children + "</softbar>",
                        20, 200);
        ModulationManagerDest* dest = AsModulationManagerDest(bar.get());
        // ASSERT_NE can't be used in a function that returns a value, so the failure is recorded
        // here and the null is skipped by hand.
        EXPECT_NE(dest, nullptr);
        if (dest != nullptr)
            dest->SetAssignMode(true);
        return bar;
    }
};

TEST_F(HiddenModulationComposition, TheMagnetismNeedsItsZonesFirst)
{
    // The tag lacks the mod-amount parameter as well as the zones, and the zone error is the one
    // reported.
    EXPECT_EQ(ErrorOf(R"(<softbar param="1" type="magneticmodulationhighlight"/>)"),
              "(X) WithMagnetism: need at least one <zone>.");
}

TEST_F(HiddenModulationComposition, ZonesHoldTheValueButNeverTheAmount)
{
    // The second zone sits at 0.6, the starting amount, so the amount would stick there if zones
    // applied to it.
    const std::string children = R"(<multiple_params param="4" title="highlighted-region"/>)"
                                 R"(<zone val="0.5" size="0.2"/><zone val="0.6" size="0.2"/>)";
    const auto bar = Shown("magneticmodulationhighlight", R"(highlight-edit-range="0")", children);
    generator.values.clear();
    bar->mouseDown(At(*bar, 10, 100));
    bar->mouseDrag(At(*bar, 10, 95));
    bar->mouseUp(At(*bar, 10, 95));
    ASSERT_FALSE(generator.values.empty());
    EXPECT_EQ(generator.values.back().paramId, kHiddenAmount);
    // Five pixels at 1/375 each add 0.01333, which gives 0.61333.
    EXPECT_NEAR(generator.Value(kHiddenAmount), 0.6f + 5.0f / 375.0f, 1e-5f) << "the amount is not held by a zone";

    // With shift the same drag edits the value instead of the amount, and the zone at 0.5 keeps it
    // in place.
    const int shift = juce::ModifierKeys::shiftModifier;
    bar->mouseDown(At(*bar, 10, 100, shift));
    bar->mouseDrag(At(*bar, 10, 95, shift));
    bar->mouseUp(At(*bar, 10, 95, shift));
    EXPECT_FLOAT_EQ(generator.Value(kHiddenMain), 0.5f) << "the value is held by the zone";
}

TEST_F(HiddenModulationComposition, AmountDragsSnapOnlyWithoutADeadZone)
{
    const auto grid = Shown("modulationdiscretized", R"(mod-dead-zone="0" steps="5")");
    // Five steps put the grid at 0, 0.25, 0.5, 0.75 and 1, so 0.6 + 0.1 = 0.7 snaps to 0.75.
    EXPECT_FLOAT_EQ(grid->ComposedComputeDraggedValue(0.6f, 0.1f, kHiddenAmount).value, 0.75f);

    const auto dead = Shown("modulationdiscretized", R"(steps="5")");
    // The expected answer is taken from the display feature itself, so the test needs no figure
    // for the width of the dead zone.
    const DraggedValue own = FeatureOf<WithModulationDisplay>(*dead).ComputeDraggedValue(0.6f, -0.2f, kHiddenAmount);
    EXPECT_FLOAT_EQ(dead->ComposedComputeDraggedValue(0.6f, -0.2f, kHiddenAmount).value, own.value)
        << "the display's dead zone answers first";
}

TEST_F(HiddenModulationComposition, AKnobsCentreDragsTheValueAndItsRingTheAmount)
{
    const Corvane::JuceCorvaneLib::Test::ProductTree tree;
    struct Case
    {
        float y;
        int dragged;
    };
    // On a knob of 100 by 100, y = 50 is the centre and y = 21 lies 29 pixels above it, on the
    // ring.
    for (const Case& c : {Case{50.0f, kHiddenMain}, Case{21.0f, kHiddenAmount}})
    {
        // Both values are put back because the previous pass has dragged one of them.
        generator.params[kHiddenMain].value = 0.5f;
        generator.params[kHiddenAmount].value = 0.6f;
        auto knob = Make(R"(<softknob param="1" type="modulationdiscretized" center-color="0xFF0000FF">)"
                         R"(<multiple_params param="3" title="mod-amount"/></softknob>)",
                         100, 100);
        AsModulationManagerDest(knob.get())->SetAssignMode(true);
        generator.values.clear();
        knob->mouseMove(At(*knob, 50, c.y));
        knob->mouseDown(At(*knob, 50, c.y));
        knob->mouseDrag(At(*knob, 50, c.y - 20.0f));
        knob->mouseUp(At(*knob, 50, c.y - 20.0f));
        ASSERT_FALSE(generator.values.empty()) << c.y;
        // The first reported value names the parameter that the press has chosen.
        EXPECT_EQ(generator.values.front().paramId, c.dragged) << "pressed at " << c.y;
    }
}

TEST_F(HiddenModulationComposition, DescriptorsOfOneView)
{
    const auto magnetic = Shown("magneticmodulationhighlight", "",
                                R"(<multiple_params param="4" title="highlighted-region"/><zone val="0.5" size="0.2"/>)");
    const auto discretized = Shown("modulationdiscretized", "");
    const auto modulation = Shown("modulation", "");
    const std::set<std::string> base = Names(modulation->GetAttributesDescription());
    std::set<std::string> highlight = Names(magnetic->GetAttributesDescription());
    EXPECT_EQ(highlight.count("highlight-color"), 1u);
    // Taking away the names of the plain modulation slider leaves what the variant adds. The zone
    // in the markup leaves no name behind, and the same subtraction below shows the two entries of
    // the step grid.
    for (const std::string& name : base)
        highlight.erase(name);
    EXPECT_EQ(highlight, (std::set<std::string>{"highlight-color", "highlight-edit-range",
                                                "highlight-display-extremities"}));
    std::set<std::string> steps = Names(discretized->GetAttributesDescription());
    for (const std::string& name : base)
        steps.erase(name);
    EXPECT_EQ(steps, (std::set<std::string>{"steps", "apply-discretization-only-on"}));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test

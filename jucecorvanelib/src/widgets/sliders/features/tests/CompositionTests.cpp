// Compositions of the registered views and built-in features: the view's hit
// test ANDed with the fader's behind "alpha-hit-test", the fader's popup over
// the stored one, the magnetism's wheel, the plain view's empty drawing and
// the composed descriptors.

#include "jucecorvanelib/src/graphics/tests/LookAndFeelTestSupport.h"
#include "jucecorvanelib/src/widgets/sliders/features/tests/FeatureTestSupport.h"
#include "testsupport/ScopedCountingThread.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

/** Over a resources tree with the product's fonts, which the knob uses. */
class Composition : public FeatureTest
{
protected:
    // Reduces a descriptor to its attribute names, so comparisons ignore entry order, getters and
    // setters.
    static std::set<std::string> Names(const AttributesDescription& description)
    {
        std::set<std::string> names;
        for (const auto& entry : description.attributes)
            names.insert(entry.first);
        return names;
    }

    // As a fixture member it outlives the sliders, which are locals of the test bodies.
    Corvane::JuceCorvaneLib::Test::ProductTree tree;
};

TEST_F(Composition, AKnobFaderHitsOnlyOnTheHandleInsideTheCircle)
{
    generator.params[1].value = 0.5f;
    const auto knob = Make(R"(<softknob param="1" type="fader" hittest-radius="1" enable-hit-test="1"
                                        fader-color="red" fader-size="10" fader-hit-box-expand="40"/>)",
                           100, 100);
    // The probe points come from the knob's own geometry, so the test follows the handle if the
    // layout changes.
    const juce::Rectangle<float> handle = knob->GetValueMarkerBounds(0.5f, 50.0f);
    const auto inCircle = [](float x, float y) { return std::hypot(x - 50.0f, y - 50.0f) <= 50.0f; };
    const juce::Point<float> onHandle = handle.getCentre();
    // One pixel inwards from the corner, so rounding to whole pixels below, which shifts by at
    // most half a pixel, keeps the point on the handle.
    const juce::Point<float> handleCorner = handle.getTopLeft() + juce::Point<float>(1.0f, 1.0f);
    // These checks hold the setup to its purpose: if the corner lay inside the circle, or (50, 90)
    // on the handle, the rejections below would not separate the two conditions.
    ASSERT_TRUE(inCircle(onHandle.x, onHandle.y));
    ASSERT_FALSE(inCircle(handleCorner.x, handleCorner.y)) << "the expanded handle reaches out of the circle";
    ASSERT_FALSE(handle.contains(50.0f, 90.0f));

    EXPECT_TRUE(knob->hitTest(juce::roundToInt(onHandle.x), juce::roundToInt(onHandle.y)));
    EXPECT_FALSE(knob->hitTest(50, 90)) << "in the circle, off the handle";
    EXPECT_FALSE(knob->hitTest(juce::roundToInt(handleCorner.x), juce::roundToInt(handleCorner.y)))
        << "on the handle, outside the circle";

    knob->SetIgnoreAlphaHit(true);
    // With clicks not intercepted, JUCE's default Component::hitTest answers false, so the hits
    // below have to come from the slider's own hit test.
    knob->setInterceptsMouseClicks(false, false);
    EXPECT_TRUE(knob->hitTest(50, 90)) << "alpha-hit-test off: beside the handle";
    // The point (1, 1) is about 69 pixels from the centre, well beyond the radius of 50.
    EXPECT_TRUE(knob->hitTest(1, 1)) << "alpha-hit-test off: a corner outside the circle";
}

TEST_F(Composition, TheFadersPopupWinsOverTheStoredOne)
{
    generator.params[1].value = 0.5f;
    struct Case
    {
        const char* attributes;
        bool stored;
        bool beside;
        juce::Point<int> expected;
    };
    // When beside is true, expected is not read, because the position is compared with the
    // feature's own answer. The last row shows that INT_MAX in both coordinates stands for no
    // position at all.
    const std::vector<Case> cases{
        {R"(fader-tooltip-tracking="1")", true, true, {}},
        {"", true, false, {10, 20}},
        {"", false, false, {INT_MAX, INT_MAX}},
    };
    for (const Case& c : cases)
    {
        const auto slider = Make(std::string(R"(<slider param="1" type="fader" fader-size="10" fader-color="red" )") +
                                 c.attributes + "/>");
        // The first case stores a position too, so the fader's answer has to beat a real
        // competitor and not just fill a gap.
        if (c.stored)
            slider->SetPopupPosition({10, 20});
        const juce::Point<int> popup = slider->GetPopupPosition();
        if (c.beside)
            EXPECT_EQ(popup, slider->GetFeature(0).GetPopupPosition()) << "beside the handle";
        else
            EXPECT_EQ(popup, c.expected) << c.attributes << " stored " << c.stored;
    }
}

TEST_F(Composition, OnlyTheMagnetismAnswersTheWheel)
{
    const auto magnetic =
        Make(R"(<slider param="1" type="magnetic"><zone val="0.2" size="0.1"/><zone val="0.5" size="0.1"/></slider>)");
    const auto fader = Make(R"(<slider param="1" type="fader" fader-size="10" fader-color="red"/>)");
    struct Case
    {
        ISlider* slider;
        float value;
        bool expected;
    };
    // The cases hold plain pointers; magnetic and fader keep ownership and outlive the loop.
    for (const Case& c : {Case{magnetic.get(), 0.2f, true}, Case{magnetic.get(), 0.5f, true},
                          Case{fader.get(), 0.2f, false}})
    {
        // Written straight into the generator, so each wheel event starts from this value whatever
        // the previous case did.
        generator.params[1].value = c.value;
        int id = 1;
        EXPECT_EQ(c.slider->ComposedHandleMouseWheel(At(*c.slider, 10, 10), Wheel(1.0f), id), c.expected)
            << c.slider->GetTypeName() << " at " << c.value;
    }
}

TEST_F(Composition, APlainMagneticSliderDrawsNothing)
{
    const auto slider = Make(R"(<slider param="1" type="magnetic"><zone val="0.5" size="0.1"/></slider>)", 20, 20);
    // An opaque red background is set through the descriptor, so if the view painted its
    // background the pixels would show it.
    slider->GetAttributesDescription().GetAttribute("bg-color").setter(*slider,
                                                                       AttributeValue(juce::Colour(0xFFFF0000u)));
    const juce::Image image = Paint(*slider);
    // Scans all 400 pixels; ASSERT stops at the first painted one instead of reporting each of
    // them.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(image.getPixelAt(x, y).getAlpha(), 0) << x << "," << y;
}

TEST_F(Composition, ADragStepOfTwoFeaturesAllocatesNothing)
{
    generator.params[1].value = 0.3f;
    const auto knob = Make(R"(<softknob param="1" type="magneticfader" fader-color="red" fader-size="10"
                                        enable-hit-test="1">
                                <zone val="0.5" size="0.1"/></softknob>)",
                           100, 100);
    const juce::MouseEvent e = At(*knob, 50, 40);
    int id = 1;
    // Counting starts only here, after the knob and the mouse event exist, because building them
    // may allocate.
    const Corvane::Test::ScopedCountingThread counting;
    // Results go into locals and are checked after the count is read, so that no allocation by a
    // test macro falls into the measured stretch.
    const bool hit = knob->hitTest(50, 40);
    const juce::Point<int> popup = knob->GetPopupPosition();
    const bool consumed = knob->ComposedHandleMouseEvent(ISlider::kDrag, e, id);
    const float sensitivity = knob->ComposedGetDragSensitivity(e, id);
    const DraggedValue value = knob->ComposedComputeDraggedValue(0.3f, 0.01f, id);
    EXPECT_EQ(counting.Allocations(), 0);
    // Although both features see the drag event, neither consumes it, so the slider still goes on
    // to compute the dragged value.
    EXPECT_FALSE(consumed);
    (void)hit;
    (void)popup;
    (void)sensitivity;
    (void)value;
}

TEST_F(Composition, DescriptorsHoldTheViewsEntriesTheTypeAndTheFeaturesAdditions)
{
    const auto knob = Make(R"(<softknob param="1"/>)", 100, 100);
    const auto magnetic = Make(R"(<softknob param="1" type="magnetic"><zone val="0.5" size="0.1"/></softknob>)", 100, 100);
    const auto fader = Make(R"(<softknob param="1" type="fader" fader-color="red" fader-size="10"/>)", 100, 100);
    const auto magneticFader = Make(R"(<softknob param="1" type="magneticfader" fader-color="red" fader-size="10">
                                             <zone val="0.5" size="0.1"/></softknob>)",
                                    100, 100);

    // The plain knob serves as the baseline: whatever a typed knob has beyond these names was
    // added by its features.
    std::set<std::string> viewNames = Names(knob->GetAttributesDescription());
    EXPECT_EQ(knob->GetAttributesDescription().GetAttribute("type").getter(*knob).ToString(), "");
    viewNames.erase("type");
    std::set<std::string> withType = viewNames;
    withType.insert("type");

    // The magnetism brings no entries of its own; its zones are child elements, so the names match
    // those of the plain view.
    EXPECT_EQ(Names(magnetic->GetAttributesDescription()), withType);
    EXPECT_EQ(magnetic->GetAttributesDescription().GetAttribute("type").getter(*magnetic).ToString(), "magnetic");
    // The descriptor keeps the name of the view, and the type shows up only through its "type"
    // entry.
    EXPECT_EQ(magnetic->GetAttributesDescription().name, "softknob");
    // Adding the magnetism to the fader leaves the set of names unchanged, as it does on the bare
    // view.
    EXPECT_EQ(Names(magneticFader->GetAttributesDescription()), Names(fader->GetAttributesDescription()));
    EXPECT_NE(Names(fader->GetAttributesDescription()), withType) << "the fader adds its entries";
    // Compares addresses: even with equal names, the two types must have separate descriptor
    // objects.
    EXPECT_NE(&fader->GetAttributesDescription(), &magneticFader->GetAttributesDescription());
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test

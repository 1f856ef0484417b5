// The knobs' slots and their attributes written by name.
#include "jucecorvanelib/src/widgets/sliders/views/SlidingKnob.h"
#include "jucecorvanelib/src/widgets/sliders/views/SoftImageKnob.h"
#include "jucecorvanelib/src/widgets/sliders/views/tests/KnobTestSupport.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// Both helpers work on a knob that already exists, so the tests see what a later change does
// rather than what creation from XML does.
class KnobSlots : public KnobTest
{
protected:
    // Goes through the setter of the attribute's descriptor with a value that already has its
    // type, so no text is parsed on the way.
    static void Write(SoftKnob& knob, const std::string& name, const AttributeValue& value)
    {
        knob.GetAttributesDescription().GetAttribute(name).setter(knob, value);
    }
    // The list of areas is resized to the recorder's count, so a full repaint counts here like a
    // partial one.
    template <typename Body>
    static int RepaintCount(SoftKnob& knob, Body&& body)
    {
        return static_cast<int>(RepaintsDuring(knob, std::forward<Body>(body)).size());
    }
};

// The three colours start out different. If the slot changed only the middle colour, the needle
// would still be green at 0 and yellow at 1. Each call builds a fresh knob, so no colour is
// carried over from the previous one.
TEST_F(KnobSlots, CentreValueColourSlotSetsAllThreeColours)
{
    const auto needleAt = [this](float value, const std::string& colour) {
        generator.params[1].value = value;
        auto knob = Create(R"(<softknob param="1" center-value-color="0xFF0000FF" center-value-min-color="0xFF00FF00"
                                center-value-max-color="0xFFFFFF00"/>)");
        CallSlot<void(const std::string&)>(*knob, "SetCenterValueColor", colour);
        return Probe(Paint(*knob), Degrees(value), 20.0f);
    };
    EXPECT_TRUE(IsRed(needleAt(0.0f, "FFFF0000")));
    EXPECT_TRUE(IsRed(needleAt(1.0f, "FFFF0000")));
    EXPECT_EQ(needleAt(1.0f, "zz").getAlpha(), 0) << "an unparsable colour hides the needle";
}

// The hover colour is checked only for being stored, because the mouse is not over the ring here
// and a repaint is not required.
TEST_F(KnobSlots, SlotsRepaint)
{
    const auto knob = Create(R"(<softknob param="1"/>)");
    EXPECT_GT(RepaintCount(*knob, [&] { CallSlot<void(int)>(*knob, "ShowSpanOutline", 1); }), 0);
    EXPECT_TRUE(knob->mShowSpanOutline);
    EXPECT_GT(RepaintCount(*knob, [&] { CallSlot<void(const std::string&)>(*knob, "SetCenterText", "Hi"); }), 0);
    EXPECT_EQ(knob->mCenterText, "Hi");
    CallSlot<void(const std::string&)>(*knob, "SetRingHoverColor", "FF00FF00");
    EXPECT_EQ(knob->mRingHoverColour, juce::Colour(0xFF00FF00u));
    SignalSlotEntry entry;
    EXPECT_TRUE(knob->GetSlot("SetBackgroundImage", entry)) << "other names go to the component base";
}

// The same slot is called twice, before and after the mouse enters the ring. The first call must
// store the colour without repainting, as the hover image is not showing; the second must repaint.
TEST_F(KnobSlots, SpanHoverImageColourRepaintsOnlyInTheRingZone)
{
    // The picture is written before the knob that names it is created.
    WritePng("c.png", 4, 4, juce::Colours::red);
    const auto knob =
        Create<SoftImageKnob>(R"(<softimageknob param="1" center-color="0xFF000000" center-image="c.png"/>)");
    EXPECT_EQ(RepaintCount(*knob, [&] {
                  CallSlot<void(const std::string&)>(*knob, "SetSpanHoverImageColor", "FF00FF00");
              }),
              0);
    EXPECT_EQ(knob->mSpanHoverImageColour, juce::Colour(0xFF00FF00u));
    MoveToRing(*knob);
    EXPECT_GT(RepaintCount(*knob, [&] {
                  CallSlot<void(const std::string&)>(*knob, "SetSpanHoverImageColor", "FF0000FF");
              }),
              0);
}

// Writing attributes after creation must have the same effects as giving them in XML: a centre
// colour gives the knob its disc, and with it the separate mouse zones.
TEST_F(KnobSlots, AttributesWrittenByName)
{
    const auto knob = Create(R"(<softknob param="1" ring-discrete-nb-values="5"/>)");
    Write(*knob, "center-color", AttributeValue(juce::Colour(0xFF0000FFu)));
    EXPECT_TRUE(knob->HasCenter());
    MoveToRing(*knob);
    EXPECT_EQ(knob->GetMouseZone(), SoftKnob::MouseZone::Ring) << "the knob now has mouse zones";

    // Writing the value the knob already has, 5, must cost no repaint; 7 is a real change.
    EXPECT_EQ(RepaintCount(*knob, [&] { Write(*knob, "ring-discrete-nb-values", AttributeValue(5)); }), 0);
    EXPECT_GT(RepaintCount(*knob, [&] { Write(*knob, "ring-discrete-nb-values", AttributeValue(7)); }), 0);
    EXPECT_EQ(knob->mRingDiscreteNbValues, 7);
    EXPECT_GT(RepaintCount(*knob, [&] { Write(*knob, "ring-gradient-size", AttributeValue(0.5)); }), 0);
    EXPECT_FLOAT_EQ(knob->mRingGradient.size, 0.5f);
    // The position is given as text, so the descriptor's own parser first turns it into the typed
    // value that its setter takes.
    const AttributeDescriptor& position = knob->GetAttributesDescription().GetAttribute("center-position");
    position.setter(*knob, position.parser("under-everything", "softknob"));
    EXPECT_EQ(knob->mCenterPosition, SoftKnob::kUnderEverything);
}

// The loop runs over the base knob's own table, so an attribute added there is demanded of both
// variants without changing this test. The last two checks make sure that the variants also have
// entries of their own.
TEST_F(KnobSlots, VariantDescriptorsHoldEveryKnobEntry)
{
    const AttributesDescription& knob = SoftKnob::KnobAttributesDescription();
    EXPECT_EQ(knob.name, "softknob");
    // A few names are looked up first, because the loop below would pass on an empty table.
    for (const std::string name : {"angle", "center-extra-outline-gradient-end-color", "ring-gradient-color",
                                   "ring-drop-shadow-position", "horizontal"})
        EXPECT_NE(knob.Find(name), nullptr) << name;
    for (const AttributesDescription* variant :
         {&SoftImageKnob::ImageKnobAttributesDescription(), &SlidingKnob::SlidingKnobAttributesDescription()})
        for (const auto& [name, entry] : knob.attributes)
            EXPECT_NE(variant->Find(name), nullptr) << variant->name << " lacks " << name;
    EXPECT_NE(SoftImageKnob::ImageKnobAttributesDescription().Find("center-image-w"), nullptr);
    EXPECT_NE(SlidingKnob::SlidingKnobAttributesDescription().Find("thumb-position"), nullptr);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test

// The knob's attributes read from XML, the size rule and the exact texts of
// the checks.
#include "jucecorvanelib/src/widgets/sliders/views/tests/KnobTestSupport.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

using KnobAttributes = KnobTest;

TEST_F(KnobAttributes, DefaultsGiveTheStandardArcRingAndDisc)
{
    const auto knob = Create(R"(<softknob param="1"/>)");
    // The arc is symmetric about straight up: 2.670354 radians is 153 degrees to each side, which
    // leaves an opening of 54 degrees at the bottom.
    EXPECT_FLOAT_EQ(knob->AngleOf(0.0f), -2.670354f);
    EXPECT_FLOAT_EQ(knob->AngleOf(1.0f), 2.670354f);
    const SoftKnob::Geometry geometry = knob->GetGeometry();
    // The radius is in pixels, half of the 100 pixel bounds, while ring and centre size are
    // fractions of it. Together they make 0.94, so a gap of 0.06 remains between ring and disc.
    EXPECT_FLOAT_EQ(geometry.radius, 50.0f);
    EXPECT_FLOAT_EQ(geometry.ring, 0.4f);
    EXPECT_FLOAT_EQ(geometry.centreSize, 0.54f);
    // A disc exists only once a centre colour is given, although its size already has a default.
    EXPECT_FALSE(knob->HasCenter());
    EXPECT_TRUE(knob->hitTest(0, 0)) << "the whole bounds hit";
    EXPECT_TRUE(knob->hitTest(99, 99));
}

TEST_F(KnobAttributes, SizeRuleDerivesTheMissingSize)
{
    struct Case
    {
        const char* xml;
        float ring;
        float centre;
    };
    // Ring thickness and centre size add up to 0.94, and the one not given is derived from the
    // other: 0.94 - 0.5 = 0.44 and 0.94 - 0.2 = 0.74. A ring thickness of 0 counts as not given,
    // so that case yields both defaults.
    for (const Case& c : {Case{R"(<softknob param="1" center-size="0.5"/>)", 0.44f, 0.5f},
                          Case{R"(<softknob param="1" ring-thickness="0"/>)", 0.4f, 0.54f},
                          Case{R"(<softknob param="1" ring-thickness="0.2"/>)", 0.2f, 0.74f}})
    {
        const auto knob = Create(c.xml);
        EXPECT_NEAR(knob->mRingThickness, c.ring, 1e-6f) << c.xml;
        EXPECT_NEAR(knob->mCenterSize, c.centre, 1e-6f) << c.xml;
        EXPECT_NEAR(knob->mHoverRingThickness, c.ring, 1e-6f) << c.xml << ": the hovered state too";
        EXPECT_NEAR(knob->mHoverCenterSize, c.centre, 1e-6f) << c.xml;
    }
}

TEST_F(KnobAttributes, LeftAngleFollowsAngle)
{
    const auto knob = Create(R"(<softknob param="1" angle="1.5"/>)");
    // The left end was not set and mirrors the right one instead of keeping its default of
    // -2.670354.
    EXPECT_FLOAT_EQ(knob->AngleOf(0.0f), -1.5f);
    EXPECT_FLOAT_EQ(knob->AngleOf(1.0f), 1.5f);
    EXPECT_FLOAT_EQ(knob->AngleOf(0.5f), 0.0f) << "value 0.5 points straight up";
}

TEST_F(KnobAttributes, TransparentHoverColourFallsBackToTheCentreColour)
{
    // The hover colour has zero alpha, which here means no colour of its own rather than an
    // invisible disc.
    const auto knob = Create(R"(<softknob param="1" center-color="0xFFFF0000" center-hover-color="0x00FFFFFF"/>)");
    EXPECT_EQ(knob->mCenterHoverColour, juce::Colour(0xFFFF0000u));
    EXPECT_TRUE(knob->HasCenter());
}

TEST_F(KnobAttributes, ChecksReportTheirExactText)
{
    struct Case
    {
        const char* xml;
        const char* message;
    };
    // The interval cases sit right on the excluded bounds: 1 for the minimum, 0 for the maximum
    // and 0.5 for both at once. The first case also has a bad centre position, which fixes the
    // order of those two checks. The last one shows that the prefix is the element's tag,
    // "slider", and not the name of its view.
    const Case cases[] = {
        {R"(<softknob param="1" bipolar="1" reverse-ring-drawing="true" center-position="x"/>)",
         "softknob: bipolar and reverse-ring-drawing can't be used at the same time."},
        {R"(<softknob param="1" background-value-span-min="1"/>)",
         "softknob: value of background-value-span-min should be in [0;1["},
        {R"(<softknob param="1" background-value-span-max="0"/>)",
         "softknob: value of background-value-span-max should be in ]0;1]"},
        {R"(<softknob param="1" background-value-span-min="0.5" background-value-span-max="0.5"/>)",
         "softknob: value of background-value-span-min should be strictly less than value of "
         "background-value-span-max"},
        {R"(<softknob param="1" center-position="x"/>)", "softknob: unknown center-position : 'x'"},
        {R"(<softknob param="1" center-shadow-position="x"/>)", "softknob: unknown center-shadow-position : 'x'"},
        {R"(<softknob param="1" ring-drop-shadow-position="top"/>)",
         "softknob: unknown ring shadow position : 'top'"},
        {R"(<softknob param="1" ring-outline-3D="true" background-value-span-min="0.2"/>)",
         "softknob: ring-outline-3D needs background-value-span-min 0 and background-value-span-max 1"},
        {R"(<softknob param="1" center-noise="1"/>)", "Attribute (center-noise-texture) required not defined"},
        {R"(<slider param="1" view="softknob" bipolar="1" reverse-ring-drawing="1"/>)",
         "slider: bipolar and reverse-ring-drawing can't be used at the same time."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageOf([&] { Create(c.xml); }), c.message) << c.xml;
}

TEST_F(KnobAttributes, PredefinedStyleSuppliesAttributes)
{
    // The context keeps only a pointer to the root node, so the style has to stay alive until the
    // knob has been created.
    const XmlText style(R"(<predefined-style title="st" angle="1.0" center-color="0xFF00FF00"/>)");
    context.styles["st"] = &style.Root();
    const auto knob = Create(R"(<softknob param="1" predefined-style="st" angle="2.0"/>)");
    // The angle is given in both places, and the element's 2.0 beats the style's 1.0. The colour
    // is given only in the style and is taken from there.
    EXPECT_FLOAT_EQ(knob->mAngle, 2.0f) << "the element wins";
    EXPECT_EQ(knob->mCenterColour, juce::Colour(0xFF00FF00u));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test

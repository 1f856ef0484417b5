// What the knob paints, probed at pixels computed from its geometry.
#include "jucecorvanelib/src/widgets/sliders/views/tests/KnobTestSupport.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

using KnobPaint = KnobTest;

// Each case paints one knob and probes the middle of its ring. Value 0.25 lies at 0.25 × 306 - 153
// = -76.5 degrees, so the plain span runs from -153 to -76.5: -90 is red and -60 is not. With
// bipolar the span runs from the top, 0 degrees, back to -76.5, which is why -40 is red and -100
// is track.
TEST_F(KnobPaint, ValueSpanFollowsTheDrawingMode)
{
    struct Case
    {
        const char* xml;
        float value;
        std::vector<float> redAt;
        std::vector<float> notRedAt;
    };
    // The value 0 case has no red angle at all, so even the start of the arc at -150 must show
    // bare track. With reverse, 0.25 acts as 0.75, which is 76.5 degrees: -40 falls inside the
    // span and 100 beyond it.
    const Case cases[] = {
        {R"(<softknob param="1"/>)", 0.25f, {-140.0f, -90.0f}, {-60.0f, 0.0f}},
        {R"(<softknob param="1" bipolar="1"/>)", 0.25f, {-40.0f}, {-100.0f, 40.0f}},
        {R"(<softknob param="1" reverse-ring-drawing="1"/>)", 0.25f, {100.0f}, {-100.0f}},
        {R"(<softknob param="1"/>)", 0.0f, {}, {-150.0f, -120.0f, -60.0f, 0.0f, 60.0f, 120.0f, 150.0f}},
        {R"(<softknob param="1" reverse="1"/>)", 0.25f, {-40.0f}, {100.0f}},
    };
    for (const Case& c : cases)
    {
        const auto knob = Coloured(c.xml, c.value);
        const juce::Image image = Paint(*knob);
        for (const float degrees : c.redAt)
            EXPECT_TRUE(IsRed(Probe(image, degrees, 40.0f))) << c.xml << " at " << degrees;
        for (const float degrees : c.notRedAt)
        {
            const juce::Colour pixel = Probe(image, degrees, 40.0f);
            // Not being red is too weak on its own, since an unpainted pixel would pass as well.
            // The exact grey check below proves that the track is painted there.
            EXPECT_FALSE(IsRed(pixel)) << c.xml << " at " << degrees;
            EXPECT_EQ(pixel, juce::Colour(kGrey)) << "the track shows at " << degrees;
        }
    }
}

// Five values put the dots a quarter of the arc apart, at -153, -76.5, 0, 76.5 and 153 degrees.
// Value 0.5 lights the dots from the start up to and including its own, the first three. The dots
// are probed at radius 47, further out than the 40 used for the continuous ring.
TEST_F(KnobPaint, DiscreteRingDrawsDotsFromZeroAtTheOuterEdge)
{
    const auto knob = Coloured(R"(<softknob param="1" ring-discrete="1" ring-discrete-nb-values="5"/>)", 0.5f);
    const juce::Image image = Paint(*knob);
    for (const float degrees : {-153.0f, -76.5f, 0.0f})
        EXPECT_TRUE(IsRed(Probe(image, degrees, 47.0f))) << degrees;
    // The dot at 76.5 degrees stands for 0.75, above the value, so it must not take the span
    // colour.
    EXPECT_FALSE(IsRed(Probe(image, 76.5f, 47.0f)));
    // Coloured gives the knob a grey track, but -120 degrees lies between the first two dots and
    // must stay transparent: the discrete ring replaces the continuous track.
    EXPECT_EQ(Probe(image, -120.0f, 40.0f).getAlpha(), 0) << "between dots nothing is drawn";
}

// With no number of values given, the single dot sits at the start of the arc, -153 degrees. The
// value is 1.0 so that a dot following the value, or a filled span, would be seen at the top,
// where the probe must find nothing.
TEST_F(KnobPaint, DiscreteRingWithoutAnyCountDrawsOneDot)
{
    const auto knob = Coloured(R"(<softknob param="1" ring-discrete="1"/>)", 1.0f);
    const juce::Image image = Paint(*knob);
    EXPECT_TRUE(IsRed(Probe(image, -153.0f, 47.0f)));
    EXPECT_EQ(Probe(image, 0.0f, 47.0f).getAlpha(), 0);
}

TEST_F(KnobPaint, OutlineFramesTheTrackFromTheSpanMinimum)
{
    const auto knob = Coloured(R"(<softknob param="1" radius="0.9" ring-outline-thickness="0.05"
                                    ring-outline-color="0xFF00FF00" background-value-span-min="0.2"/>)",
                               0.0f);
    const juce::Image image = Paint(*knob);
    EXPECT_EQ(Probe(image, 0.0f, 46.0f), juce::Colour(0xFF00FF00u));
    EXPECT_EQ(Probe(image, Degrees(0.1f), 46.0f).getAlpha(), 0);
    EXPECT_EQ(Probe(image, Degrees(0.1f), 36.0f).getAlpha(), 0) << "the track starts at 0.2 too";
    EXPECT_EQ(Probe(image, Degrees(0.5f), 36.0f), juce::Colour(kGrey));
}

// The marks are probed at 150 degrees on either side, 3 degrees inside the ends of the arc. Radius
// 0.5 pulls the ring inwards, so that at distance 35 only a mark can paint; the transparent case
// confirms this by reading a pixel of zero there.
TEST_F(KnobPaint, EndStopMarksNeedANonZeroAlpha)
{
    const auto opaque = Coloured(R"(<softknob param="1" radius="0.5" max-angle-color="0xFFFF0000"/>)", 0.5f);
    EXPECT_TRUE(IsRed(Probe(Paint(*opaque), -150.0f, 35.0f)));
    EXPECT_TRUE(IsRed(Probe(Paint(*opaque), 150.0f, 35.0f)));
    const auto clear = Coloured(R"(<softknob param="1" radius="0.5" max-angle-color="0x00FF0000"/>)", 0.5f);
    EXPECT_EQ(Probe(Paint(*clear), -150.0f, 35.0f).getARGB(), 0u);
}

// The blend toward the maximum colour starts at the middle of the range. At 0.75 the fraction is
// (0.75 - 0.5) / 0.5 = 0.5, which gives about 128 red and 127 blue. Blending by the plain value
// would give about 64 red and 191 blue and fail.
TEST_F(KnobPaint, NeedleColourMovesTowardTheMaximumColour)
{
    generator.params[1].value = 0.75f;
    const auto knob = Create(R"(<softknob param="1" center-value-color="0xFFFF0000" center-value-max-color="0xFF0000FF"/>)");
    const juce::Colour pixel = Probe(Paint(*knob), Degrees(0.75f), 20.0f);
    EXPECT_NEAR(pixel.getRed(), 128, 3);
    EXPECT_NEAR(pixel.getGreen(), 0, 3);
    EXPECT_NEAR(pixel.getBlue(), 127, 3);
}

// A size of -1 gives a font 60 high in a knob of 60 by 60, while a positive size is used as it
// stands: 12 stays 12 in a knob of 100 by 100.
TEST_F(KnobPaint, NegativeTextSizeTakesTheKnobWidth)
{
    const auto knob = Create(R"(<softknob param="1" center-text-display="1" center-text="A" center-text-size="-1"/>)",
                             60, 60);
    EXPECT_FLOAT_EQ(knob->GetCenterTextPaintFont().getHeight(), 60.0f);
    const auto sized = Create(R"(<softknob param="1" center-text-size="12"/>)");
    EXPECT_FLOAT_EQ(sized->GetCenterTextPaintFont().getHeight(), 12.0f);
}

TEST_F(KnobPaint, CentreTextShowsTheValueWhenAsked)
{
    generator.params[1].value = 0.53f;
    const auto knob = Create(R"(<softknob param="1" center-text-display="1" center-text-display-value="1"
                                  center-text-value-display-mapping="0" center-text-color="0xFFFFFFFF"
                                  center-text-size="30"/>)");
    const juce::Image image = Paint(*knob);
    // Counting solid pixels in a 50 by 40 window around the centre avoids depending on the exact
    // glyph shapes. Pixels at half alpha or less, such as faint glyph edges, are not counted.
    int lit = 0;
    for (int y = 30; y < 70; ++y)
        for (int x = 25; x < 75; ++x)
            lit += image.getPixelAt(x, y).getAlpha() > 128 ? 1 : 0;
    EXPECT_GT(lit, 20) << "the value text is drawn in the middle";
}

// Two knobs that differ only in their noise attributes are painted and compared, so a difference
// in the disc can come only from the texture.
TEST_F(KnobPaint, NoiseTextureChangesTheDisc)
{
    juce::Image noise(juce::Image::ARGB, 64, 64, true);
    // The fixed seed gives the same noise in each run, so the number of differing pixels is
    // repeatable.
    juce::Random random(7);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            noise.setPixelAt(x, y, juce::Colour(static_cast<juce::uint8>(random.nextInt(256)), 0, 0,
                                                static_cast<juce::uint8>(255)));
    // The texture is stored in the test's own resources tree before a knob naming it is created.
    // The attribute gives the plain file name, relative to that tree.
    juce::MemoryOutputStream bytes;
    juce::PNGImageFormat().writeImageToStream(noise, bytes);
    juce::File(tree.PathOf("noise.png")).replaceWithData(bytes.getData(), bytes.getDataSize());

    const auto plain = Create(R"(<softknob param="1" center-color="0xFF0000FF"/>)");
    const auto noisy = Create(R"(<softknob param="1" center-color="0xFF0000FF" center-noise="1"
                                   center-noise-texture="noise.png" center-noise-alpha="0.5"/>)");
    const juce::Image a = Paint(*plain);
    const juce::Image b = Paint(*noisy);
    EXPECT_EQ(a.getPixelAt(50, 50), juce::Colour(0xFF0000FFu));
    // Eleven neighbouring pixels across the centre are compared and at least six must differ, so a
    // few pixels that happen to match do no harm.
    int differing = 0;
    for (int i = -5; i <= 5; ++i)
        differing += a.getPixelAt(50 + i, 50) != b.getPixelAt(50 + i, 50) ? 1 : 0;
    EXPECT_GT(differing, 5);
}

// The disabled look must not depend on whether the knob still reacts when disabled, so both
// settings are compared with one enabled brightness.
TEST_F(KnobPaint, DisabledColourDarkensTheDiscWhateverReactWhenDisabled)
{
    // The knob is disabled through its parent, since a JUCE component counts as disabled when a
    // parent is. It must therefore still be attached while it is painted.
    const auto brightness = [this](bool disabled, bool react) {
        juce::Component parent;
        auto knob = Create(R"(<softknob param="1" center-color="0xFF8080FF"/>)");
        // Black at about half alpha laid over the disc would roughly halve its brightness, far
        // more than the 0.1 the expectations ask for.
        knob->SetDisableColour(juce::Colour(0x80000000u));
        knob->SetReactWhenDisabled(react);
        parent.setBounds(0, 0, 100, 100);
        parent.addAndMakeVisible(*knob);
        parent.setEnabled(!disabled);
        const juce::Colour pixel = Paint(*knob).getPixelAt(50, 50);
        parent.removeChildComponent(knob.get());
        return pixel.getPerceivedBrightness();
    };
    const float enabled = brightness(false, false);
    EXPECT_LT(brightness(true, false), enabled - 0.1f);
    EXPECT_LT(brightness(true, true), enabled - 0.1f);
}

// The value is 0, so the probe at the top reads bare track before the overlay. Grey has equal
// channels, so blue exceeding green by more than 20 afterwards can only come from the tint.
TEST_F(KnobPaint, MidiOverlayTintsTheRing)
{
    const auto knob = Coloured(R"(<softknob param="1"/>)", 0.0f);
    const juce::Colour before = Probe(Paint(*knob), 0.0f, 40.0f);
    MidiAssignable& assignable = knob->GetMidiAssignable(1);
    assignable.SetAssignable(0, true);
    assignable.SetMidiLearnMode(true);
    // A fully transparent overlay colour could tint nothing, so the test stops here rather than
    // blame the painting.
    ASSERT_NE(assignable.GetMidiAssignOverlayColour().getAlpha(), 0);
    const juce::Colour after = Probe(Paint(*knob), 0.0f, 40.0f);
    EXPECT_EQ(before, juce::Colour(kGrey));
    EXPECT_GT(after.getBlue(), after.getGreen() + 20) << "blue-violet over grey";
}

// Value 1 stretches the span over the whole arc, which puts the first gradient stop at one end and
// the last at the other. The probes 3 degrees inside the ends are at about 1 % and 99 % of the
// span, so the limits of 200 and 60 leave ample room for the blend.
TEST_F(KnobPaint, AngularRingGradientFollowsTheSpan)
{
    const auto knob = Coloured(R"(<softknob param="1" ring-gradient-type="angular"
                                    ring-gradient-color="0,0xFF0000FF;1,0xFF00FF00"/>)",
                               1.0f);
    // Coloured has just given the foreground a plain red, so the gradient is switched on after it.
    knob->GetForeground().SetUseGradient(true);
    const juce::Image image = Paint(*knob);
    const juce::Colour start = Probe(image, -150.0f, 40.0f);
    const juce::Colour end = Probe(image, 150.0f, 40.0f);
    EXPECT_GT(start.getBlue(), 200);
    EXPECT_LT(start.getGreen(), 60);
    EXPECT_GT(end.getGreen(), 200);
    EXPECT_LT(end.getBlue(), 60);
}

// Value 0.5 points straight up, so the gradient of the inner outline runs vertically and its two
// ends can be read on column 50. Rows 23 and 76 have their pixel centres equally far, 26.5, above
// and below the middle.
TEST_F(KnobPaint, CentreOutlinesFrameTheDiscAndDeriveTheirGradient)
{
    generator.params[1].value = 0.5f;
    const auto knob = Create(R"(<softknob param="1" center-color="0xFF808080" center-outline="0.1"
                                  center-outer-outline="0.2" center-outer-outline-color="0xFF00FF00"/>)");
    const juce::Image image = Paint(*knob);
    EXPECT_EQ(Probe(image, 90.0f, 29.0f), juce::Colour(0xFF00FF00u)) << "the outer outline's outer half";
    EXPECT_EQ(Probe(image, 90.0f, 22.0f), juce::Colour(0xFF808080u)) << "the disc covers its inner half";
    // The inner outline runs from the base lightened (255 - 127 / 1.1) at the
    // value's direction (up) to the base darkened (128 / 1.1) opposite.
    EXPECT_NEAR(image.getPixelAt(50, 23).getRed(), 140, 4);
    EXPECT_NEAR(image.getPixelAt(50, 76).getRed(), 116, 4);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test

// The image knob's images and their rectangle, and the sliding knob's thumb.
#include "jucecorvanelib/src/widgets/sliders/views/SlidingKnob.h"
#include "jucecorvanelib/src/widgets/sliders/views/SoftImageKnob.h"
#include "jucecorvanelib/src/widgets/sliders/views/tests/KnobTestSupport.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

using ImageKnob = KnobTest;
using SlidingKnobs = KnobTest;

TEST_F(ImageKnob, MissingImagesAreReportedWithTheirPath)
{
    // With no image given, the hover image is the one reported, and its empty name leaves two
    // spaces in the text.
    EXPECT_EQ(MessageOf([&] { Create<SoftImageKnob>(R"(<softimageknob param="1"/>)"); }),
              "Can't find center-hover-image  for component K");
    EXPECT_EQ(MessageOf([&] { Create<SoftImageKnob>(R"(<softimageknob param="1" center-image="nope.png"/>)"); }),
              "Can't find center-image nope.png for component K");
    // This image has to exist, so that the next case gets past the centre image and fails on the
    // span image.
    WritePng("c.png", 20, 10, juce::Colours::red);
    EXPECT_EQ(MessageOf([&] {
                  Create<SoftImageKnob>(R"(<softimageknob param="1" center-image="c.png" span-hover-image="no.png"/>)");
              }),
              "Can't find span-hover-image no.png for component K");
    // No centre image is given either, so this element breaks two rules and the expected text
    // shows which is reported first.
    EXPECT_EQ(MessageOf([&] {
                  Create<SoftImageKnob>(R"(<softimageknob param="1" bipolar="1" reverse-ring-drawing="1"/>)");
              }),
              "softimageknob: bipolar and reverse-ring-drawing can't be used at the same time.")
        << "the knob's checks come first";
}

TEST_F(ImageKnob, CentreImageAloneServesHoverTooAndKeepsItsSize)
{
    WritePng("c.png", 20, 10, juce::Colours::red);
    const auto knob = Create<SoftImageKnob>(R"(<softimageknob param="1" center-image="c.png"/>)", 100, 80);
    EXPECT_EQ(knob->GetImageName("center-hover-image"), knob->GetImageName("center-image"));
    knob->UpdateAfterChildrenLoading();
    // At the size the knob was created with, the rectangle is the image's own 20 by 10 pixels, not
    // stretched to the bounds.
    EXPECT_EQ(knob->mCenterImageRect, juce::Rectangle<float>(0.0f, 0.0f, 20.0f, 10.0f));

    // The height goes from 80 to 160, a factor of 2, so the image now covers 40 by 20 pixels.
    // Pixel (39, 19) is its last one and (41, 21) lies just outside.
    knob->setBounds(0, 0, 200, 160);
    const juce::Image image = Paint(*knob);
    EXPECT_TRUE(IsRed(image.getPixelAt(39, 19))) << "scaled with the height";
    EXPECT_EQ(image.getPixelAt(41, 21).getAlpha(), 0);
}

TEST_F(ImageKnob, RelativeRectangleTakesFractionsOfTheSize)
{
    WritePng("c.png", 20, 10, juce::Colours::red);
    const auto knob =
        Create<SoftImageKnob>(R"(<softimageknob param="1" center-image="c.png" center-image-relative-w="0.5"/>)", 100,
                              80);
    knob->UpdateAfterChildrenLoading();
    EXPECT_TRUE(knob->mCenterImageRelative);
    // The width is 0.5 * 100 = 50. The height was not given and takes the full 80 rather than the
    // image's 10, so one relative attribute switches the whole rectangle to fractions.
    EXPECT_EQ(knob->mCenterImageRect, juce::Rectangle<float>(0.0f, 0.0f, 50.0f, 80.0f));
}

TEST_F(ImageKnob, SpanHoverImageColourHidesShowsOrTints)
{
    WritePng("c.png", 4, 4, juce::Colours::red);
    WritePng("s.png", 10, 10, juce::Colour(0xFFFF00FFu));
    struct Case
    {
        const char* colour;
        juce::uint32 expected;
    };
    // Transparent black hides the image, transparent white shows it in its own magenta, and opaque
    // green replaces the magenta with green. The two transparent colours differ only in their
    // colour channels, so a check of alpha alone could not tell them apart.
    for (const Case& c : {Case{"0x00000000", 0x00000000u}, Case{"0x00FFFFFF", 0xFFFF00FFu},
                          Case{"0xFF00FF00", 0xFF00FF00u}})
    {
        const std::string xml = std::string(R"(<softimageknob param="1" center-color="0xFF000000" center-image="c.png"
                                  span-hover-image="s.png" span-hover-image-color=")") +
                                c.colour + R"("/>)";
        const auto knob = Create<SoftImageKnob>(xml);
        // The pixel sits in the bottom left corner, away from the ring and the disc, so only the
        // span image can colour it.
        EXPECT_EQ(Paint(*knob).getPixelAt(2, 97).getARGB(), 0u) << "not shown outside the ring zone";
        MoveToRing(*knob);
        // Stops here if the move did not reach the ring, since the pixel below would then prove
        // nothing.
        ASSERT_EQ(knob->GetMouseZone(), SoftKnob::MouseZone::Ring);
        EXPECT_EQ(Paint(*knob).getPixelAt(2, 97).getARGB(), c.expected) << c.colour;
    }
}

TEST_F(SlidingKnobs, ThumbStartFollowsThePosition)
{
    struct Case
    {
        const char* position;
        float start;
    };
    // The starts agree with a thumb about 0.0294 of the range long. At value 0.5, "standard" gives
    // 0.5 * (1 - 0.0294) = 0.4853, "centered" takes off half the length, "left" ends at the value
    // with 0.5 - 0.0294 = 0.4706, and "right" begins at it. "standard" and "centered" coincide
    // here because the value is in the middle.
    for (const Case& c : {Case{"standard", 0.4853f}, Case{"centered", 0.4853f}, Case{"left", 0.4706f},
                          Case{"right", 0.5f}})
    {
        const auto knob = Create<SlidingKnob>(std::string(R"(<slidingknob param="1" thumb-position=")") +
                                              c.position + R"("/>)");
        EXPECT_NEAR(knob->GetThumbStart(0.5f), c.start, 1e-4f) << c.position;
    }
    const auto knob = Create<SlidingKnob>(R"(<slidingknob param="1"/>)");
    // At the ends the whole thumb must stay in the range: it starts at 0 for value 0 and ends at 1
    // for value 1.
    EXPECT_NEAR(knob->GetThumbStart(0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(knob->GetThumbStart(1.0f) + knob->GetThumbLength(), 1.0f, 1e-6f) << "inside the range at 1";
}

TEST_F(SlidingKnobs, ChecksReportTheirExactText)
{
    // The thumb angle is invalid too, so this also fixes that the bipolar check is reported first.
    EXPECT_EQ(MessageOf([&] { Create<SlidingKnob>(R"(<slidingknob param="1" bipolar="1" thumb-angle="x"/>)"); }),
              "K: SlidingKnob can't be bipolar.");
    EXPECT_EQ(MessageOf([&] { Create<SlidingKnob>(R"(<slidingknob param="1" thumb-position="x"/>)"); }),
              "K: thumb-position unknown: 'x'.");
}

TEST_F(SlidingKnobs, DrawsTrackAndThumbOnly)
{
    // Set before the knob is created and painted, so that the thumb stands in the middle of the
    // arc.
    generator.params[1].value = 0.5f;
    const auto knob = Create<SlidingKnob>(R"(<slidingknob param="1" center-color="0xFF0000FF"/>)");
    knob->SetBackgroundColour(juce::Colour(kGrey));
    knob->GetForeground().SetColour(juce::Colour(kRed));
    const juce::Image image = Paint(*knob);
    // The first probe hits the thumb in the foreground colour. The second, off the thumb, must
    // show the track's background colour.
    EXPECT_TRUE(IsRed(Probe(image, 0.0f, 40.0f)));
    EXPECT_EQ(Probe(image, -20.0f, 40.0f), juce::Colour(kGrey));
    // The element sets an opaque centre colour, yet the middle stays transparent: this knob draws
    // no disc even when asked for one.
    EXPECT_EQ(image.getPixelAt(50, 50).getAlpha(), 0) << "no disc";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test

// Fills and strokes painted into an image, gradients written by name, and
// the line drawable.

#include "jucecorvanelib/src/graphics/DrawableLine.h"
#include "jucecorvanelib/src/graphics/FilledDrawable.h"
#include "jucecorvanelib/src/graphics/StrokeDrawable.h"
#include "jucecorvanelib/src/graphics/tests/DrawableTestSupport.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// Paints drawables into a small canvas and judges them by the pixels they leave. A fill takes its
// colour and gradient from its own settings or, failing that, from the parent chain, so several
// tests set values on the parent alone. Stroke tests compare whole images, while line tests read
// the geometry from XML and probe single rows. Reference bounds are set before any painting,
// because the drawables take their area from them.
const juce::Rectangle<float> kArea(0.0f, 0.0f, 40.0f, 20.0f);

TEST(FillTest, NothingIsPaintedWithoutAVisibleColour)
{
    FilledDrawable parent;
    FilledDrawable fill;
    // The fill has no colour of its own, so every Draw below depends on what the parent holds at
    // that moment.
    fill.SetParent(&parent);
    fill.SetReferenceBounds(kArea);
    Canvas canvas(40, 20);
    fill.Draw(canvas.g);
    EXPECT_TRUE(canvas.IsUntouched()) << "no colour in the chain";

    parent.SetColour(juce::Colour(0x00FF0000u));
    fill.Draw(canvas.g);
    EXPECT_TRUE(canvas.IsUntouched()) << "alpha 0";

    // The painting case comes last because the canvas is not cleared between the steps;
    // IsUntouched could not hold after it.
    parent.SetColour(juce::Colour(0xFFFF0000u));
    fill.Draw(canvas.g);
    EXPECT_EQ(canvas.At(39, 19).getARGB(), 0xFFFF0000u) << "the parent's colour over the drawing bounds";
}

TEST(FillTest, WithoutAGradientInTheChainTheDefaultOneIsUsed)
{
    FilledDrawable fill;
    fill.SetReferenceBounds(kArea);
    fill.SetUseGradient(true);
    fill.SetColour(juce::Colour(0xFF808080u));
    EXPECT_EQ(fill.GetInheritedGradient(), Gradient::Default());
    EXPECT_EQ(fill.GetInheritedGradient().size, 0.0f);
    Canvas canvas(40, 20);
    fill.Draw(canvas.g);
    // Start and end coincide: the toolkit paints the whole area with one
    // colour of the ramp.
    const juce::Colour corner = canvas.At(0, 0);
    EXPECT_EQ(canvas.At(39, 19), corner);
    const juce::Colour grey(0xFF808080u);
    // 0x80 is 128, so the two ends of the derived ramp are about 115 (times 0.9) and 141 (times
    // 1.1). Either end is accepted, with 1 level for rounding.
    EXPECT_TRUE(Near(corner, grey.withMultipliedBrightness(0.9f), 1) ||
                Near(corner, grey.withMultipliedBrightness(1.1f), 1))
        << corner.toString();
}

TEST(FillTest, WritingAGradientAttributeGivesTheDrawableItsOwnCopy)
{
    FilledDrawable parent;
    Gradient inherited;
    inherited.stops = Gradient::ParseColoursAttribute("0,FFFF0000;1,FF0000FF", nullptr);
    parent.SetGradient(inherited);
    FilledDrawable fill;
    fill.SetParent(&parent);
    CountingHandler handler;
    parent.SetRepaintHandler(&handler);

    const AttributesDescription& description = fill.GetAttributesDescription();
    // The fill has no gradient yet, so writing one attribute first copies the inherited gradient
    // and then changes the size in the copy. Without the copy the write would either lose the
    // stops or reach the parent.
    description.GetAttribute("gradient-size").setter(fill, 0.5);
    EXPECT_EQ(fill.GetInheritedGradient().size, 0.5f);
    EXPECT_EQ(fill.GetInheritedGradient().GetColoursAttribute(), inherited.GetColoursAttribute()) << "copied stops";
    EXPECT_EQ(parent.GetInheritedGradient(), inherited) << "the parent's is untouched";
    EXPECT_EQ(handler.count, 0) << "gradient attributes ask no repaint";

    EXPECT_THROW(description.GetAttribute("gradient-color").setter(fill, "0.5,FF000000;1,FFFFFFFF"), CException);
    EXPECT_EQ(fill.GetInheritedGradient().stops.size(), 2u) << "a malformed text keeps the gradient";
    EXPECT_THROW(description.GetAttribute("gradient-size").setter(fill, "big"), std::invalid_argument);
}

/** A stroke of the given thickness around the 40 x 20 area. */
juce::Image StrokeImage(float thickness)
{
    StrokeDrawable stroke;
    // Reducing by 5 on each side leaves a 30 x 10 rectangle at (5, 5), so there is room for the
    // stroke on both sides of its edges.
    stroke.SetReferenceBounds(kArea.reduced(5.0f));
    stroke.SetColour(juce::Colours::white);
    stroke.SetThickness(thickness);
    Canvas canvas(40, 20);
    stroke.Draw(canvas.g);
    // A juce::Image is a counted reference to its pixels, so they outlive the canvas.
    return canvas.image;
}

// The size of the first image sets the range that is compared, so callers pass images of equal
// size.
bool SameImages(const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}

TEST(StrokeTest, ThinStrokesDrawAtATenthOfAPixelAndNoneAtZero)
{
    EXPECT_TRUE(SameImages(StrokeImage(0.05f), StrokeImage(0.1f)));
    // Two blank images would also pass the comparison above; this line shows that the minimum
    // thickness leaves paint.
    EXPECT_FALSE(SameImages(StrokeImage(0.1f), StrokeImage(0.0f)));
    Canvas blank(40, 20);
    EXPECT_TRUE(SameImages(StrokeImage(0.0f), blank.image));
    EXPECT_TRUE(SameImages(StrokeImage(-2.0f), blank.image));
}

TEST(StrokeTest, ADashedLineAlternatesEqualRunsAndALineWithOnlyX2StartsAtTheOrigin)
{
    TableShared context;
    XmlText xml(R"(<line line-thickness="2" line-color="#FFFFFFFF" line-dash-length="4" y1="5" x2="40" y2="5"/>)");
    DrawableLine line;
    line.SetReferenceBounds(kArea);
    // The attributes in the text do not carry the prefix passed here, and they are still read.
    line.InitFromXML(&xml.Root(), nullptr, context, "ignored-", true);
    Canvas canvas(40, 20);
    line.Draw(canvas.g);
    // Thickness 2 around y = 5 covers rows 4 and 5. With dashes of 4, columns 0 to 3 are painted
    // and 4 to 7 are blank; x = 9 gives 9 / 4 = 2, an even run, so it is painted.
    for (int x = 0; x < 40; ++x)
        EXPECT_EQ(canvas.AlphaAt(x, 4), (x / 4) % 2 == 0 ? 255 : 0) << x;

    XmlText onlyX2(R"(<line line-thickness="2" line-color="#FFFFFFFF" x2="20"/>)");
    DrawableLine start;
    start.SetReferenceBounds(kArea);
    start.InitFromXML(&onlyX2.Root(), nullptr, context, "", true);
    EXPECT_FLOAT_EQ(start.GetLineStartX(), 0.0f);
    Canvas painted(40, 20);
    start.Draw(painted.g);
    // The line is centred on y = 0, so half of its thickness of 2 falls above the image and only
    // row 0 remains.
    EXPECT_EQ(painted.PaintedArea(), juce::Rectangle<int>(0, 0, 20, 1)) << "from (0, 0) to (20, 0)";

    DrawableLine unsized;
    unsized.SetLine(1.0f, 2.0f, 3.0f, 4.0f);
    EXPECT_EQ(unsized.GetLine().x2, 0.0f) << "no reference size: (0, 0, 0, 0)";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

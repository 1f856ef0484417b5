// The composite drawable painted into an image: rounded fills, borders on
// some sides, the fill radius inside a border, and where the text goes.

#include "jucecorvanelib/src/graphics/ZDrawable.h"
#include "jucecorvanelib/src/graphics/tests/DrawableTestSupport.h"
#include "jucecorvanelib/src/graphics/tests/TestFonts.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// Both constants are fully opaque ARGB values and are compared whole through getARGB(), so a pixel
// that is only partly covered does not match.
constexpr juce::uint32 kRed = 0xFFFF0000u;
constexpr juce::uint32 kBlue = 0xFF0000FFu;

/** A 100 x 50 composite read from the attributes of one element. */
class CompositeTest : public ::testing::Test
{
protected:
    // Parses one element with these attributes and loads the drawable from it. The bounds equal
    // the canvas size, so one unit is one pixel in the numbers below.
    ZDrawable& Read(const std::string& attributes)
    {
        mXml = std::make_unique<XmlText>("<w " + attributes + "/>");
        mDrawable.SetName("D");
        mDrawable.InitFromXML(&mXml->Root(), nullptr, mContext, "", false);
        mDrawable.SetReferenceBounds({0.0f, 0.0f, 100.0f, 50.0f});
        return mDrawable;
    }
    Canvas& Paint()
    {
        // Nothing clears mCanvas between calls, so a second Paint() in one test draws over the
        // first. Tests that need a clean image make their own Canvas.
        mDrawable.Draw(mCanvas.g);
        return mCanvas;
    }

    TableShared mContext;
    // Declared before mDrawable, so the parsed element is destroyed after the drawable that was
    // loaded from it.
    std::unique_ptr<XmlText> mXml;
    ZDrawable mDrawable;
    Canvas mCanvas{100, 50};
};

TEST_F(CompositeTest, ACornerSizeAloneRoundsAllCorners)
{
    Read(R"(bg-color="#FFFF0000" rounded-corners-size="10")");
    // No corners are named, yet 15, all four, comes back: the size alone switches them on.
    EXPECT_EQ(mDrawable.GetInheritedRoundedCorners(), 15);
    const Canvas& canvas = Paint();
    // The centre of pixel (1, 1) is about 12 from the arc centre at (10, 10), beyond the radius of
    // 10, so it stays empty. The other three points mirror it.
    for (const auto& [x, y] : {std::pair{1, 1}, {98, 1}, {1, 48}, {98, 48}})
        EXPECT_EQ(canvas.AlphaAt(x, y), 0) << x << "," << y;
    EXPECT_EQ(canvas.At(50, 25).getARGB(), kRed);
    EXPECT_EQ(canvas.At(50, 0).getARGB(), kRed) << "the straight part of an edge";
}

TEST_F(CompositeTest, AThicknessTurnsTheBorderOnUnlessBorderSaysNo)
{
    Read(R"(border-thickness="2" border-color="#FF0000FF")");
    EXPECT_TRUE(mDrawable.GetInheritedBorderEnabled());
    // A stroke 2 thick has its centre line at 1 and covers 0 to 2, so the outermost column is
    // fully blue. No fill is set, so the middle stays transparent.
    EXPECT_EQ(Paint().At(0, 25).getARGB(), kBlue);
    EXPECT_EQ(mCanvas.AlphaAt(50, 25), 0);

    ZDrawable off;
    XmlText xml(R"(<w border="0" border-thickness="2" border-color="#FF0000FF"/>)");
    off.InitFromXML(&xml.Root(), nullptr, mContext, "", false);
    off.SetReferenceBounds({0.0f, 0.0f, 100.0f, 50.0f});
    Canvas canvas(100, 50);
    off.Draw(canvas.g);
    EXPECT_TRUE(canvas.IsUntouched());
}

TEST_F(CompositeTest, ATopBorderRunsOverTheCornersUnlessTheyAreRounded)
{
    Read(R"(border-thickness="4" border-color="#FF0000FF" border-style="t")");
    const Canvas& square = Paint();
    // x = 0 and x = 99 are the outermost columns: with square corners the stroke has to reach both
    // ends.
    for (const int x : {0, 50, 99})
        EXPECT_GT(square.AlphaAt(x, 1), 240) << x;
    EXPECT_EQ(square.AlphaAt(50, 48), 0);
    EXPECT_EQ(square.AlphaAt(1, 25), 0) << "no left side";

    ZDrawable rounded;
    XmlText xml(R"(<w border-thickness="4" border-color="#FF0000FF" border-style="t" rounded-corners="t"
                      rounded-corners-size="10"/>)");
    rounded.InitFromXML(&xml.Root(), nullptr, mContext, "", false);
    rounded.SetReferenceBounds({0.0f, 0.0f, 100.0f, 50.0f});
    Canvas canvas(100, 50);
    rounded.Draw(canvas.g);
    // The stroke runs on y = 2 from x = 2 + 10 to 98 - 10.
    EXPECT_EQ(canvas.AlphaAt(10, 1), 0);
    // Pixel 13 begins past 12 and pixel 86 ends before 88, so both are fully covered. The empty
    // pixels at 10 and 89 show that no corner curve is drawn when the adjoining side is absent.
    EXPECT_EQ(canvas.At(13, 1).getARGB(), kBlue);
    EXPECT_EQ(canvas.At(86, 1).getARGB(), kBlue);
    EXPECT_EQ(canvas.AlphaAt(89, 1), 0);
}

TEST_F(CompositeTest, PartialBordersFollowTheSidesAndRoundedCorners)
{
    // Left and bottom, with the bottom-left corner rounded: one sub-path,
    // the left side running on at the top, the bottom at the right.
    Read(R"(border-thickness="2" border-color="#FF0000FF" border-style="bl" rounded-corners="b"
            rounded-corners-size="6")");
    const juce::Path path = mDrawable.GetBorderShape().path;
    // The bottom side is walked first (right to left), the left side then
    // starts where the bottom-left curve ends and joins it.
    juce::Path walked;
    // The start is 99 - 6 = 93: the bottom side stops one radius short of the right side's centre
    // line. Path equality compares the elements in order, so the walking direction matters as well
    // as the outline.
    walked.startNewSubPath(93.0f, 49.0f);
    walked.lineTo(7.0f, 49.0f);
    // The control points lie 0.45 of the radius from the corner, here x = 3.7 and y = 46.3, and
    // the curve ends at 49 - 6 = 43.
    walked.cubicTo(1.0f + 6.0f * 0.45f, 49.0f, 1.0f, 49.0f - 6.0f * 0.45f, 1.0f, 43.0f);
    // The top-left corner is square, so the side runs to the outer edge at 0 and not to 1.
    walked.lineTo(1.0f, 0.0f);
    EXPECT_EQ(path, walked);
}

TEST_F(CompositeTest, AVisibleBorderWidensTheFillRadiusByThicknessLessOffset)
{
    Read(R"(rounded-corners-size="10" border-offset="1" border-thickness="4" border-color="#FF0000FF")");
    juce::Path widened;
    // The offset of 1 insets the rectangle on each side, giving 98 x 48. The radius is 10 + 4 - 1
    // = 13. The shape's bounds below still report the full 100 x 50.
    widened.addRoundedRectangle(1.0f, 1.0f, 98.0f, 48.0f, 13.0f, 13.0f, true, true, true, true);
    const DrawableShape shape = mDrawable.GetShape();
    EXPECT_EQ(shape.type, DrawableShape::kPath);
    EXPECT_EQ(shape.path, widened);
    EXPECT_EQ(shape.bounds, juce::Rectangle<float>(0.0f, 0.0f, 100.0f, 50.0f));

    mDrawable.SetBorderColour(juce::Colours::transparentBlack);
    juce::Path plain;
    plain.addRoundedRectangle(1.0f, 1.0f, 98.0f, 48.0f, 10.0f, 10.0f, true, true, true, true);
    EXPECT_EQ(mDrawable.GetShape().path, plain) << "an invisible border changes nothing";

    mDrawable.SetBorderEnabled(true);
    const DrawableShape inside = mDrawable.GetBackgroundShape();
    // 98 - 2 x 4 = 90, and 48 - 8 = 40 for the height. The border colour is still transparent
    // here, so the narrowing does not depend on a visible border.
    EXPECT_NEAR(inside.bounds.getWidth(), 90.0f, 1e-3f) << "the path narrowed by twice the thickness";
    EXPECT_NEAR(inside.bounds.getHeight(), 40.0f, 1e-3f);
}

TEST_F(CompositeTest, TextGoesToTheDrawingOriginAndShowsOnlyWhenDisplayed)
{
    TestFontFolder fonts;
    Read(R"(text="Hi" text-color="#FFFFFFFF" text-fontsize="30")");
    mDrawable.SetFont(fonts.Font(), false);
    mDrawable.SetBounds({0.0f, 0.0f, 50.0f, 50.0f});
    const juce::Rectangle<int> atOrigin = Paint().PaintedArea();
    // Fatal on purpose: with an empty area the position checks that follow would prove nothing.
    ASSERT_FALSE(atOrigin.isEmpty());
    EXPECT_LT(atOrigin.getRight(), 50);

    mDrawable.SetBounds({50.0f, 0.0f, 50.0f, 50.0f});
    Canvas moved(100, 50);
    mDrawable.Draw(moved.g);
    // Moving the bounds by 50 must move the same pixels by 50, with no change in size.
    EXPECT_EQ(moved.PaintedArea(), atOrigin.translated(50, 0));

    mDrawable.SetTextDisplay(false);
    Canvas hidden(100, 50);
    mDrawable.Draw(hidden.g);
    // The element has neither fill nor border, so with the text off no pixel may change.
    EXPECT_TRUE(hidden.IsUntouched());
}

TEST_F(CompositeTest, ColourHelpersPaintTheShapesWithOtherColours)
{
    Read(R"(rounded-corners-size="10" border-thickness="2" border-color="#FF0000FF" border-style="t")");
    mDrawable.FillShapeWithColour(mCanvas.g, juce::Colour(kRed));
    EXPECT_EQ(mCanvas.At(50, 25).getARGB(), kRed);
    EXPECT_EQ(mCanvas.AlphaAt(1, 1), 0);

    Canvas border(100, 50);
    // The thickness passed in replaces the element's 2, while the side selection and the shape
    // still come from the drawable. The stroke fills the top 6 rows, so row 5 is painted and row 7
    // is not.
    mDrawable.DrawBorderWithColour(border.g, juce::Colour(0xFF00FF00u), 6.0f, {});
    EXPECT_EQ(border.At(50, 5).getARGB(), 0xFF00FF00u) << "6 pixels thick";
    EXPECT_EQ(border.AlphaAt(50, 7), 0);
    EXPECT_EQ(border.AlphaAt(50, 48), 0) << "still only the top side";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

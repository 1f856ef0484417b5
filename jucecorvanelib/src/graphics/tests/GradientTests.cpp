// Gradients turned into fills: stops derived from the colour, size and
// mirroring along the axis, comparison, and the angular kind.

#include "jucecorvanelib/src/graphics/FilledDrawable.h"
#include "jucecorvanelib/src/graphics/Gradient.h"
#include "jucecorvanelib/src/graphics/tests/DrawableTestSupport.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// Builds gradients from attribute text and checks them in two ways. ToColourGradient exposes the
// end points and colours handed to the toolkit, and Paint runs the whole path through a
// FilledDrawable so that pixels can be probed. The area is a 100 x 100 square at the origin, so a
// direction coordinate of 0.5 lies at pixel 50.
const juce::Rectangle<float> kSquare(0.0f, 0.0f, 100.0f, 100.0f);
const juce::Colour kGradientRed(0xFFFF0000u);
const juce::Colour kGradientBlue(0xFF0000FFu);

// The stops are either position,colour pairs separated by semicolons, a lone colour, or empty text
// for no stops. The direction is a word or four fractions of the area, in the order start x, start
// y, end x, end y.
Gradient Make(const std::string& stops, const std::string& direction)
{
    Gradient gradient;
    gradient.stops = Gradient::ParseColoursAttribute(stops, nullptr);
    gradient.SetDirection(Gradient::ParseDirection(direction, "C"));
    return gradient;
}

/** The gradient painted over a 100 x 100 fill. */
Canvas& Paint(Canvas& canvas, const Gradient& gradient)
{
    FilledDrawable fill;
    fill.SetReferenceBounds(kSquare);
    // The fill is given no colour, so what appears comes from the gradient's own stops. Gradients
    // passed here therefore carry two stops.
    fill.SetUseGradient(true);
    fill.SetGradient(gradient);
    fill.Draw(canvas.g);
    return canvas;
}

TEST(GradientTest, StopsComeFromTheColourWhenTheGradientHasFewerThanTwo)
{
    const Gradient one = Make("FF00FF00", "down");
    const juce::ColourGradient fromOne = one.ToColourGradient(kSquare, kGradientRed);
    ASSERT_EQ(fromOne.getNumColours(), 2);
    EXPECT_EQ(fromOne.getColour(0), kGradientRed) << "the plain colour at the start";
    EXPECT_EQ(fromOne.getColour(1), juce::Colour(0xFF00FF00u));

    // This grey has a brightness of about 0.502, so the ends lie near 0.452 and 0.552. Neither
    // reaches the limit of 1, which would hide the factor.
    const juce::Colour grey(0xFF808080u);
    const juce::ColourGradient fromNone = Make("", "down").ToColourGradient(kSquare, grey);
    EXPECT_NEAR(fromNone.getColour(0).getBrightness(), grey.getBrightness() * 0.9f, 1e-3f);
    EXPECT_NEAR(fromNone.getColour(1).getBrightness(), grey.getBrightness() * 1.1f, 1e-3f);
    EXPECT_FLOAT_EQ(fromNone.getColour(1).getSaturation(), 0.0f);
}

TEST(GradientTest, TheSizeMovesTheStartAndMirroringFoldsTheRamp)
{
    Gradient half = Make("0,FFFF0000;1,FF0000FF", "down");
    // The end stays fixed and the start moves towards it: on an axis from 0 to 100, size 0.5 puts
    // the start at 100 - 0.5 * 100 = 50.
    half.size = 0.5f;
    const juce::ColourGradient linear = half.ToColourGradient(kSquare, kGradientRed);
    EXPECT_EQ(linear.point1, juce::Point<float>(0.0f, 50.0f)) << "halfway along the axis";
    EXPECT_EQ(linear.point2, juce::Point<float>(0.0f, 100.0f));

    // The axis runs from the middle down to the bottom edge. Mirroring repeats the ramp on the
    // other side of the start, so red lies at row 50 and blue at both edges.
    Gradient mirrored = Make("0,FFFF0000;1,FF0000FF", "0,0.5,0,1");
    mirrored.mirror = true;
    Canvas canvas(100, 100);
    Paint(canvas, mirrored);
    EXPECT_TRUE(Near(canvas.At(50, 0), kGradientBlue, 3)) << canvas.At(50, 0).toString();
    EXPECT_TRUE(Near(canvas.At(50, 50), kGradientRed, 3)) << canvas.At(50, 50).toString();
    // The centre of row 99 is at 99.5, which is 49.5 / 50 = 0.99 of the ramp and about 2.5 levels
    // short of blue.
    EXPECT_TRUE(Near(canvas.At(50, 99), kGradientBlue, 6)) << canvas.At(50, 99).toString() << " (half a pixel short)";
}

TEST(GradientTest, AGradientWithoutLengthPaintsItsFirstColourFlat)
{
    struct Case
    {
        const char* name;
        Gradient gradient;
    };
    Gradient sizeZero = Make("0,FFFF0000;1,FF0000FF", "down");
    sizeZero.size = 0.0f;
    // Start and end coincide through the direction here, a second way to lose the length besides
    // size 0.
    Gradient samePoints = Make("0,FFFF0000;1,FF0000FF", "0.5,0.5,0.5,0.5");
    Gradient mirroredSamePoints = samePoints;
    mirroredSamePoints.mirror = true;
    Gradient radialSizeZero = sizeZero;
    radialSizeZero.type = Gradient::kRadial;
    Gradient defaultOne = Gradient::Default();
    defaultOne.stops = sizeZero.stops;
    for (const Case& c : {Case{"size 0", sizeZero}, Case{"start = end", samePoints},
                          Case{"mirrored, start = end", mirroredSamePoints}, Case{"radial, size 0", radialSizeZero},
                          Case{"the default", defaultOne}})
    {
        const juce::ColourGradient toolkit = c.gradient.ToColourGradient(kSquare, kGradientBlue);
        EXPECT_NE(toolkit.point1, toolkit.point2) << c.name << ": the toolkit divides by their distance";
        Canvas canvas(100, 100);
        Paint(canvas, c.gradient);
        // Opposite corners and the middle are probed, so a ramp along any of these axes would
        // show.
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{50, 50}, std::pair{99, 99}})
            EXPECT_EQ(canvas.At(x, y), kGradientRed) << c.name << " at " << x << "," << y;
    }
}

TEST(GradientTest, GradientsCompareByPointsSizeKindAndStops)
{
    const Gradient none = Make("", "down");
    const Gradient three = Make("0,FFFF0000;0.5,FF00FF00;1,FF0000FF", "down");
    // Compared in both orders: a check that walked only the left side's stops would find no
    // difference when that side has none.
    EXPECT_NE(none, three);
    EXPECT_NE(three, none);
    Gradient radial = three;
    radial.type = Gradient::kRadial;
    EXPECT_NE(radial, three);
    EXPECT_EQ(Make("0,FFFF0000;0.5,FF00FF00;1,FF0000FF", "down"), three);
}

TEST(GradientTest, OneStopGradientsCompareOnlyTheirColours)
{
    Gradient a = Make("FF00FF00", "down");
    Gradient b = a;
    // A lone stop supplies the end of the ramp and the plain colour the start, so its position
    // does not count in the comparison.
    b.stops.front().position = 0.3f;
    EXPECT_EQ(a, b);
    b.stops.front().colour = kGradientRed;
    EXPECT_NE(a, b);
}

TEST(GradientTest, AnAngularGradientTurnsClockwiseFromTheAxis)
{
    // The axis points from the centre straight up, so the turn starts at the top edge.
    Gradient angular = Make("0,FFFF0000;1,FF0000FF", "0.5,0.5,0.5,0");
    angular.type = Gradient::kAngular;
    Canvas canvas(100, 100);
    Paint(canvas, angular);
    // Columns 51 and 48 have their centres 1.5 pixels to the right and left of the axis. The right
    // one has just begun the turn and is near the first stop, while the left one has almost
    // completed it and is near the last.
    const juce::Colour justRight = canvas.At(51, 0);
    const juce::Colour justLeft = canvas.At(48, 0);
    EXPECT_GT(justRight.getRed(), 240) << justRight.toString();
    EXPECT_GT(justLeft.getBlue(), 240) << justLeft.toString();
    // The bottom is half a turn from the axis, so it is compared with the ramp at 0.5; the right
    // edge is a quarter turn, at 0.25.
    const juce::Colour halfway = angular.ToColourGradient(kSquare, kGradientRed).getColourAtPosition(0.5);
    EXPECT_TRUE(Near(canvas.At(50, 99), halfway, 3)) << canvas.At(50, 99).toString() << " vs " << halfway.toString();
    EXPECT_TRUE(Near(canvas.At(99, 50), angular.ToColourGradient(kSquare, kGradientRed).getColourAtPosition(0.25), 3))
        << "a quarter turn to the right";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

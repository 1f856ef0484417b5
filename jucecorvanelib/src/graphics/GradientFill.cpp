// Gradient fills: the toolkit's linear and radial gradients, and the angular
// kind painted per pixel into an image.

#include "jucecorvanelib/src/graphics/Gradient.h"

#include <array>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Steps in a full turn. The table has one entry more, because rounding an angle just short of a
// full turn gives 1024, which must still be a valid index.
constexpr int kAngularSteps = 1024;

/** The angle of (dx, dy) clockwise from "up" on screen (y downwards). */
double ScreenAngle(double dx, double dy)
{
    // This argument order puts zero at the top: right (1, 0) gives pi / 2, down (0, 1) gives pi
    // and left (-1, 0) gives -pi / 2.
    return std::atan2(dx, -dy);
}

juce::Image PaintAngular(const juce::ColourGradient& gradient, juce::Rectangle<int> area)
{
    std::array<juce::PixelARGB, kAngularSteps + 1> table;
    for (int i = 0; i <= kAngularSteps; ++i)
    {
        juce::PixelARGB pixel = gradient.getColourAtPosition(static_cast<double>(i) / kAngularSteps).getPixelARGB();
        pixel.premultiply();
        table[static_cast<std::size_t>(i)] = pixel;
    }

    constexpr double kTurn = 2.0 * juce::MathConstants<double>::pi;
    const double cx = gradient.point1.x;
    const double cy = gradient.point1.y;
    const double axis = ScreenAngle(gradient.point2.x - cx, gradient.point2.y - cy);

    // Left uncleared, as the loops below write every pixel.
    juce::Image image(juce::Image::ARGB, area.getWidth(), area.getHeight(), false);
    const juce::Image::BitmapData data(image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < area.getHeight(); ++y)
    {
        // The half measures from pixel centres, in the coordinates of the gradient's points rather
        // than the image's.
        const double dy = area.getY() + y + 0.5 - cy;
        for (int x = 0; x < area.getWidth(); ++x)
        {
            const double dx = area.getX() + x + 0.5 - cx;
            // The difference lies within one turn either way, so a single addition makes it
            // positive. With a downward axis, a pixel to the right gives pi / 2 - pi = -pi / 2,
            // then 3 pi / 2: 0.75 of a turn, index 768.
            double turn = std::fmod(ScreenAngle(dx, dy) - axis, kTurn);
            if (turn < 0.0)
                turn += kTurn;
            const auto index = static_cast<std::size_t>(std::lround(turn / kTurn * kAngularSteps));
            *reinterpret_cast<juce::PixelARGB*>(data.getPixelPointer(x, y)) = table[index];
        }
    }
    return image;
}
} // namespace

juce::FillType Gradient::ToFillType(juce::Rectangle<float> area, juce::Colour colour) const
{
    const juce::ColourGradient gradient = ToColourGradient(area, colour);
    if (type != kAngular)
        return juce::FillType(gradient);
    // Rounded outwards so that the image also covers partly touched edge pixels.
    const juce::Rectangle<int> pixels = area.getSmallestIntegerContainer();
    if (pixels.isEmpty())
        return juce::FillType(juce::Colours::transparentBlack);
    // The image starts at its own 0, 0; the translation moves it to where its pixels were
    // computed.
    return juce::FillType(PaintAngular(gradient, pixels),
                          juce::AffineTransform::translation(static_cast<float>(pixels.getX()),
                                                             static_cast<float>(pixels.getY())));
}

} // namespace Corvane::JuceCorvaneLib

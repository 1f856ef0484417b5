/*
 * Draws two mirrored pairs of wedges whose span is a fraction of the component's size, randomY for
 * the vertical pair and randomX for the horizontal one. A pair is left out when its span does not
 * exceed the point size, and both take their colour from GetCentreColour and fade to clear at the
 * outer end.
 */
#include "jucecorvanelib/src/widgets/RandomnessMarker.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib
{

RandomnessMarker::RandomnessMarker(const std::string& name, int index, int centreX, int centreY)
    : SmartComponent(name), mIndex(index)
{
    setCentrePosition(centreX, centreY);
    setInterceptsMouseClicks(false, false);
}

juce::Colour RandomnessMarker::GetCentreColour() const
{
    const float alpha = highlighted ? 0.5f : 0.3f;
    // In the default rounding mode lrint takes ties to the even number: 127.5 becomes 128 and 76.5
    // becomes 76.
    return colour.withAlpha(static_cast<juce::uint8>(std::lrint(alpha * 255.0f)));
}

void RandomnessMarker::Draw(juce::Graphics& g)
{
    if (randomX == 0.0f && randomY == 0.0f)
        return;
    const float W = static_cast<float>(getWidth());
    const float H = static_cast<float>(getHeight());
    const float p = static_cast<float>(pointSize);
    const juce::Point<float> c{W / 2.0f, H / 2.0f};
    const juce::Colour inner = GetCentreColour();
    const juce::Colour outer = inner.withAlpha(juce::uint8{0});
    constexpr float kQuarter = juce::MathConstants<float>::pi / 4.0f;

    if (H * randomY > p)
    {
        // For H = 100, randomY = 0.5 and p = 10 the span is 50, so the wedge starts at y = 25 and
        // the gradient fades out over a radius of 25.
        const float top = (H - H * randomY) / 2.0f;
        juce::Path wedge;
        wedge.startNewSubPath(W / 2.0f, top);
        // JUCE measures arc angles clockwise from the top, so this quarter circle faces up; the
        // flip below makes the lower wedge.
        wedge.addCentredArc(c.x, c.y, p / 2.0f, p / 2.0f, 0.0f, -kQuarter, kQuarter, false);
        wedge.closeSubPath();
        g.setGradientFill(juce::ColourGradient(inner, c, outer, c.translated(H / 2.0f - top, 0.0f), true));
        g.fillPath(wedge);
        g.fillPath(wedge, juce::AffineTransform::verticalFlip(H));
    }
    if (W * randomX > p)
    {
        const float left = (W - W * randomX) / 2.0f;
        juce::Path wedge;
        wedge.startNewSubPath(left, H / 2.0f);
        wedge.addCentredArc(c.x, c.y, p / 2.0f, p / 2.0f, 0.0f, -3.0f * kQuarter, -kQuarter, false);
        wedge.closeSubPath();
        g.setGradientFill(juce::ColourGradient(inner, c, outer, c.translated(W / 2.0f - left, 0.0f), true));
        g.fillPath(wedge);
        // Half a turn about the centre makes the right wedge; the radial gradient is centred there
        // and fits unchanged.
        g.fillPath(wedge, juce::AffineTransform::rotation(juce::MathConstants<float>::pi, c.x, c.y));
    }
}

} // namespace Corvane::JuceCorvaneLib

/*
 * Draws polled progress as a ring segment: the base class decides when to repaint, and Draw then
 * reads the source again, so the arc shows the value at paint time.
 */
#include "jucecorvanelib/src/widgets/meters/CircularStatusBar.h"

namespace Corvane::JuceCorvaneLib
{

CircularStatusBar::CircularStatusBar(const std::string& name, float radius, float thickness)
    : IPollingStatusBar(name), mRadius(radius), mThickness(thickness)
{
}

void CircularStatusBar::Draw(juce::Graphics& g)
{
    ZDrawable& drawable = GetCurrentDrawable();
    drawable.DrawBackground(g);
    double p = 0.0;
    // A cleared bar keeps its source, so the active flag is what stops an old arc from being
    // drawn.
    if (!IsStatusActive() || !GetPolledValue(p))
        return;
    if (p < 0.0 || p > 1.0)
    {
        drawable.DrawText(g);
        return;
    }
    const float s = GetScale();
    const float cx = static_cast<float>(getWidth()) * 0.5f;
    const float cy = static_cast<float>(getHeight()) * 0.5f;
    juce::Path arc;
    // A full turn stands for 1.0, so 0.25 sweeps a quarter and ends at 3 o'clock.
    arc.addCentredArc(cx, cy, s * mRadius, s * mRadius, 0.0f, 0.0f,
                      static_cast<float>(p * juce::MathConstants<double>::twoPi), true);
    juce::Path outline;
    juce::PathStrokeType(s * mThickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createStrokedPath(outline, arc);
    if (g.getClipBounds().isEmpty() || outline.isEmpty())
        return;
    g.setColour(GetForeground().GetInheritedColour());
    g.fillPath(outline);
}

} // namespace Corvane::JuceCorvaneLib

// The glow helpers widgets draw glowing arcs and paths with: a few strokes
// of falling width and rising alpha around the path.

#include "jucecorvanelib/src/graphics/BaseLookAndFeel.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// One stroke of a glow. Both factors are relative: alphaFactor to the alpha of the colour being
// drawn, widthFactor to the caller's glow thickness.
struct GlowPass
{
    float alphaFactor;
    float widthFactor;
};

// Wide and faint first, narrow and stronger last.
constexpr std::array<GlowPass, 4> kColourGlow{{{0.02f, 1.0f}, {0.04f, 0.8f}, {0.06f, 0.65f}, {0.1f, 0.4f}}};
// The alpha factors apply to the stops as the previous pass left them.
constexpr std::array<GlowPass, 4> kGradientGlow{{{0.2f, 0.4f}, {0.5f, 0.65f}, {0.6f, 0.8f}, {0.8f, 1.0f}}};

// Rounds to the nearest of the 256 alpha steps, so alpha 255 times 0.04 gives 10, while alpha 20
// times 0.02 gives 0 and that pass is invisible. The cap at 255 keeps a factor above one from
// wrapping in the uint8 cast.
juce::Colour WithAlphaTimes(juce::Colour colour, float factor)
{
    const long alpha = std::lround(colour.getAlpha() * factor);
    return colour.withAlpha(static_cast<juce::uint8>(std::min(alpha, 255L)));
}

juce::PathStrokeType GlowStroke(float width)
{
    return juce::PathStrokeType(width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
}

juce::PathStrokeType SharpStroke(float width)
{
    return juce::PathStrokeType(width, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
}
} // namespace

// The glow goes first so that the sharp stroke lies on top of it. DrawGlow leaves its last faint
// colour on the context, so the full colour has to be set after it.
void BaseLookAndFeel::DrawGlowingStroke(juce::Graphics& g, const juce::Path& path, float strokeThickness,
                                        float glowThickness, juce::Colour colour)
{
    DrawGlow(g, path, glowThickness, colour);
    g.setColour(colour);
    g.strokePath(path, SharpStroke(strokeThickness));
}

void BaseLookAndFeel::DrawGlowingGradientStroke(juce::Graphics& g, const juce::Path& path, float strokeThickness,
                                                float glowThickness, const juce::ColourGradient& gradient)
{
    DrawGradientGlow(g, path, glowThickness, gradient);
    g.setGradientFill(gradient);
    g.strokePath(path, SharpStroke(strokeThickness));
}

void BaseLookAndFeel::DrawGlowingStrokeWithType(juce::Graphics& g, const juce::Path& path, float glowThickness,
                                                juce::Colour colour, const juce::PathStrokeType& strokeType)
{
    DrawGlow(g, path, glowThickness, colour);
    g.setColour(colour);
    g.strokePath(path, strokeType);
}

void BaseLookAndFeel::DrawGlowingFill(juce::Graphics& g, const juce::Path& path, float glowThickness,
                                      juce::Colour colour)
{
    DrawGlow(g, path, glowThickness, colour);
    g.setColour(colour);
    g.fillPath(path);
}

void BaseLookAndFeel::DrawGlow(juce::Graphics& g, const juce::Path& path, float glowThickness, juce::Colour colour)
{
    // The strokes share one centre line, so their alphas add up towards it. A thickness of 10
    // gives widths 10, 8, 6.5 and 4.
    for (const GlowPass& pass : kColourGlow)
    {
        g.setColour(WithAlphaTimes(colour, pass.alphaFactor));
        g.strokePath(path, GlowStroke(glowThickness * pass.widthFactor));
    }
}

// The gradient is taken by value because each pass rewrites its stops; the caller still needs the
// unfaded one for the sharp stroke.
void BaseLookAndFeel::DrawGradientGlow(juce::Graphics& g, const juce::Path& path, float glowThickness,
                                       juce::ColourGradient gradient)
{
    // The fading compounds from pass to pass while the strokes widen: a stop of alpha 255 is drawn
    // at 51, 26, 16 and then 13.
    for (const GlowPass& pass : kGradientGlow)
    {
        for (int i = 0; i < gradient.getNumColours(); ++i)
            gradient.setColour(i, WithAlphaTimes(gradient.getColour(i), pass.alphaFactor));
        g.setGradientFill(gradient);
        g.strokePath(path, GlowStroke(glowThickness * pass.widthFactor));
    }
}

} // namespace Corvane::JuceCorvaneLib

// The equaliser display's drawing: background, 0 dB line, grid columns,
// the gradient fill towards the 0 dB line and the curve.
#include "jucecorvanelib/src/widgets/paramEditors/MultiBandEQ.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

// Paints the equaliser from the rows and grid columns that the layout prepared, without changing
// any of them. The background and the 0 dB line come first and are all that is drawn while the
// curve is empty. One pass over the columns then draws the grid and collects the curve's path, so
// the grid lies beneath the fill and the stroke that follow.
void MultiBandEQ::Draw(juce::Graphics& g)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    g.setColour(GetBackground().GetInheritedColour());
    g.fillRect(getLocalBounds());
    g.setColour(gridColour);
    g.fillRect(juce::Rectangle<float>(0.0f, h / 2.0f - 1.0f, w, 2.0f));
    if (mCurve.empty())
        return;

    const float s = ScaleValue();
    // Scaling works about the middle, so the 0 dB line stays put: at a height of 300 and a scale
    // of 0.5, row 90 becomes (90 - 150) * 0.5 + 150 = 120.
    const auto y = [&](std::size_t i) { return (mCurve[i] - h / 2.0f) * s + h / 2.0f; };
    const juce::Colour minorColour =
        gridColour.withAlpha(static_cast<juce::uint8>(std::min(255, juce::roundToInt(gridColour.getAlpha() / 2.0f))));
    juce::Path curve;
    curve.startNewSubPath(0.0f, y(0));
    std::size_t major = 0;
    std::size_t minor = 0;
    for (std::size_t i = 1; i < mCurve.size(); ++i)
    {
        const int column = static_cast<int>(i);
        if (major < mMajorColumns.size() && mMajorColumns[major] == column)
        {
            g.setColour(gridColour);
            g.fillRect(juce::Rectangle<float>(static_cast<float>(i), 0.0f, 1.0f, h));
            ++major;
            // A major column is listed among the minor ones too; without this step the minor index
            // would stay stuck on it and later minor lines would vanish.
            ++minor;
        }
        else if (minor < mMinorColumns.size() && mMinorColumns[minor] == column)
        {
            g.setColour(minorColour);
            g.fillRect(juce::Rectangle<float>(static_cast<float>(i), 0.0f, 1.0f, h));
            ++minor;
        }
        curve.lineTo(static_cast<float>(i), y(i));
    }

    const juce::Colour curveColour = GetForeground().GetInheritedColour();
    const juce::Colour c = fillColour.getARGB() != 0x00FFFFFFu ? fillColour : curveColour;
    const juce::uint8 a = prettyAlphaAmount <= 0.0f   ? 0
                          : prettyAlphaAmount >= 1.0f ? 255
                                                      : static_cast<juce::uint8>(juce::roundToInt(255.0f * prettyAlphaAmount));
    juce::Path fill(curve);
    fill.lineTo(w, h / 2.0f);
    fill.lineTo(0.0f, h / 2.0f);
    fill.closeSubPath();
    if (a != 0 && !g.getClipBounds().isEmpty() && !fill.isEmpty())
    {
        juce::ColourGradient gradient(c.withAlpha(a), 0.0f, 0.0f, c.withAlpha(a), 0.0f, h, false);
        // Opaque towards the top and bottom, clear at 0 dB. The cast selects the withAlpha
        // overload that takes 0 to 255 instead of a fraction.
        gradient.addColour(0.5, c.withAlpha(static_cast<juce::uint8>(0)));
        g.setGradientFill(gradient);
        g.fillPath(fill);
    }
    g.setColour(curveColour);
    g.strokePath(curve, juce::PathStrokeType(lineThickness, juce::PathStrokeType::mitered,
                                             juce::PathStrokeType::butt));
}

} // namespace Corvane::JuceCorvaneLib

/*
 * Fills the look of the loop pins from an XML node and paints the loop with it. Reading overwrites
 * the public fields in place, and drawing takes them as they stand, with the geometry coming from
 * the two pin components.
 */
#include "jucecorvanelib/src/widgets/functionEditor/LooperPinAttributes.h"

#include "jucecorvanelib/src/widgets/inputs/NodeReader.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

void LooperPinAttributes::ReadLooperPinAttributes(const XmlNode& node, DeclarativeUI::SShared& context)
{
    const NodeReader r = NodeReader::For(node, context);
    // The current value is the fallback in each read, so an absent attribute keeps what the field
    // held before.
    pinSize = r.Float("pin-size", pinSize);
    pinColour = r.Colour("pin-color").value_or(pinColour);
    loopColour = r.Colour("loop-color").value_or(loopColour);
    supportEmptyLoop = r.Bool("support-empty-loop", supportEmptyLoop);
    loopOnLastPoint = r.Bool("loop-on-last-point", loopOnLastPoint);
    pinLineSize = r.Float("pin-line-size", pinLineSize);
}

void LooperPinAttributes::DrawLoop(const juce::Component& startPin, const juce::Component& endPin,
                                   juce::Graphics& g, int height, int top) const
{
    const float sx = static_cast<float>(startPin.getX());
    const float w = static_cast<float>(startPin.getWidth());
    const float h = static_cast<float>(startPin.getHeight());
    // An end pin left of the start gives an empty loop, not a negative width: start 100, end 80,
    // width 10 gives max(90, 100) = 100.
    const float right = std::max(static_cast<float>(endPin.getX()) + w, sx);
    const float t = static_cast<float>(top);
    g.setColour(loopColour);
    g.fillRect(juce::Rectangle<float>(sx, t + h * 0.5f, right - sx, static_cast<float>(height)));
    g.setColour(pinColour);
    // The pin lines overhang the region by the same margin below: top 20 and height 160 end at
    // 200.
    const float bottom = 2.0f * t + static_cast<float>(height);
    g.drawLine(sx, t, sx, bottom, pinLineSize);
    g.drawLine(right, t, right, bottom, pinLineSize);
    juce::Path arrows;
    arrows.addTriangle(sx, t, sx + w, t + h * 0.5f, sx, t + h);
    arrows.addTriangle(right, t, right - w, t + h * 0.5f, right, t + h);
    g.fillPath(arrows);
}

} // namespace Corvane::JuceCorvaneLib

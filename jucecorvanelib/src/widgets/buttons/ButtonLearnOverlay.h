#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/ImageAlphaMask.h"

#include <juce_graphics/juce_graphics.h>

namespace Corvane::JuceCorvaneLib
{

/** Paints the learn overlay of a parameter-bound button while an assign
    mode shows it for the button's first parameter: the overlay colour
    through the image's alpha, or fillShape (in that colour) when there is
    no image or it is fully transparent. */
template <typename FillShape>
void PaintButtonLearnOverlay(juce::Graphics& g, DeclarativeUI::IViewControlled& view, const juce::Image& image,
                             ImageAlphaMask& mask, juce::Rectangle<int> area, FillShape&& fillShape)
{
    if (view.GetParamCount() == 0 || !view.HasController())
        return;
    if (!view.GetMidiAssignable(view.GetParamIdFromIdx(0)).PaintMidiAssignOverlay(g))
        return;
    if (image.isValid())
    {
        mask.Use(image);
        if (!mask.IsFullyTransparent())
        {
            g.drawImage(image, area.getX(), area.getY(), area.getWidth(), area.getHeight(), 0, 0, image.getWidth(),
                        image.getHeight(), true);
            return;
        }
    }
    fillShape();
}

} // namespace Corvane::JuceCorvaneLib

#pragma once

#include "jucecorvanelib/src/widgets/sliders/ISlider.h"

namespace Corvane::JuceCorvaneLib
{

/** The colour a modulation editor gives one of its knobs or bars: the
    view's own foreground fill, which repaints when it changes. */
inline void SetIndicatorColour(DeclarativeUI::ISlider& slider, juce::Colour colour)
{
    slider.GetForeground().SetColour(colour);
}

inline juce::Colour GetIndicatorColour(const DeclarativeUI::ISlider& slider)
{
    return slider.GetForeground().GetInheritedColour();
}

} // namespace Corvane::JuceCorvaneLib

#pragma once

#include "jucecorvanelib/src/graphics/BaseLookAndFeel.h"

namespace Corvane::JuceCorvaneLib::TutoEditor
{

/** The look of the tutorial editor's coloured buttons: the editor's own
    look with a flat, focus-aware button background. Each panel owns one.
    It builds on the editor look's base rather than on the process-wide
    look itself, whose destruction would reset the shared palette every
    time a row of the editor is deleted. */
class TELookAndFeel : public BaseLookAndFeel
{
public:
    TELookAndFeel();

    void drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                              bool isHighlighted, bool isDown) override;

    /** The colour overlaid with black (bright colours) or white (dark ones)
        of the alpha. */
    static juce::Colour Contrasting(juce::Colour colour, float amount);
};

} // namespace Corvane::JuceCorvaneLib::TutoEditor

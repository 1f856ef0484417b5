#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "basictools/xml/XmlDocument.h"

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class SShared;
}

/** The look of a pair of loop pins and the loop between them. */
class LooperPinAttributes
{
public:
    virtual ~LooperPinAttributes() = default;

    /** Reads the attributes present on the node; throws CException on a malformed value. */
    void ReadLooperPinAttributes(const XmlNode& node, DeclarativeUI::SShared& context);

    /** The loop region between the pins and the two pin lines with their arrows. */
    void DrawLoop(const juce::Component& startPin, const juce::Component& endPin, juce::Graphics& g, int height,
                  int top) const;

    float pinSize = 0.07f;
    juce::Colour pinColour{0xFFFFFFFFu};
    juce::Colour loopColour{0xFFFF0000u};
    bool supportEmptyLoop = false;
    bool loopOnLastPoint = false;
    float pinLineSize = 1.77f;
};

} // namespace Corvane::JuceCorvaneLib

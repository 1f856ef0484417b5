/*
 * Holds the values that configure the function editor, on top of the loop pin settings it
 * inherits. The defaults apply until the read method replaces them, and survive for attributes the
 * element leaves out.
 */
#pragma once

#include "jucecorvanelib/src/widgets/functionEditor/LooperPinAttributes.h"

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** The function editor's configuration read from its element. */
class FunctionEditorAttributes : public LooperPinAttributes
{
public:
    // The first three values go to the tracer shader as they are, so their numbers must match it;
    // kPointFeedback is sent as 0.
    enum FeedbackType
    {
        kSmoothScanner = 0,
        kHardScanner = 1,
        kVerticalBar = 2,
        kPointFeedback = 3
    };

    /** Throws CException for an unknown "feedback-type". */
    void ReadFunctionEditorAttributes(const XmlNode& node, DeclarativeUI::SShared& context);

    bool edgeContinuity = true;
    float resetValue = 0.0f;
    juce::Colour pointColour{0xFFFFFFFFu};
    juce::Colour unselectedFillPointColour{0xFFFFFFFFu};
    juce::Colour selectedFillPointColour{0xFFFFFFFFu};
    juce::Colour pointSpecificColour{0xFF7FFF00u};
    juce::Colour curveColour{0xFFFF0000u};
    juce::Colour gridColour{0xFFD3D3D3u};
    juce::Colour feedbackColour{0xFFFFFFFFu};
    int pointSize = 40;
    float pointBorderSize = 2.0f;
    bool selectedPointCircleAround = true;
    int segmentHandleSize = 30;
    std::uint32_t pointsLimit = 32;
    float maxTension = 1000.0f;
    bool stereoFeedback = false;
    // Negative means a tenth of the editor's width; zero or more is a width multiplied by the
    // editor's scale. Both end up at least 1.
    float feedbackWidth = -1.0f;
    bool midiCurve = false;
    int feedbackType = kSmoothScanner;
    int feedbackPointSize = 35;
    bool isSamplePath = false;
};

} // namespace Corvane::JuceCorvaneLib

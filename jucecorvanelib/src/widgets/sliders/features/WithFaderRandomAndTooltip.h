#pragma once

#include "jucecorvanelib/src/widgets/sliders/features/WithFaderRandom.h"

#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** A random fader drawn at the generated value with a translucent marker at
    the current one (the other way round while locked), with per-value
    colours for discrete parameters and an "off" colour. It writes the
    generated value into the slider's tooltip template and resets the
    deviation whenever the user edits the value. GUI thread only. */
class WithFaderRandomAndTooltip : public WithFaderRandom
{
public:
    using WithFaderRandom::SetAttributes;
    void SetAttributes(XmlNode& node, const std::string& name, SShared& context,
                       const ParametersAttributes& params) override;
    void Draw(juce::Graphics& g) override;
    bool HandleMouseEvent(int kind, const juce::MouseEvent& event, int& paramId) override;

    juce::Colour GetMarkerColour(float x, juce::Colour fallback) const;

    bool mIsOctave = false;
    bool mOff = false;
    std::vector<juce::Colour> mDiscreteColors;
    juce::Colour mOffColor{0x00FFFFFFu};

private:
    void ResetDeviation();
    float GeneratedValue(float c) const;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

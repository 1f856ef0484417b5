#pragma once

#include "jucecorvanelib/src/widgets/sliders/SliderFeature.h"

#include <cstddef>

namespace Corvane::JuceCorvaneLib
{
struct AttributesDescription;
}

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** The slider's background colour follows the value: three colours blended
    from the bottom end through the middle to the top end, or, when all
    three are transparent, the background's alpha growing with the distance
    from an origin. GUI thread only. */
class WithVaryingColor : public SliderFeature
{
public:
    void SetAttributes(XmlNode& node, const std::string& name, SShared& context) override;
    void UpdateViewFromModel(int paramId) override;

    /** The colour the slider takes at the displayed value x. */
    juce::Colour ColourAt(float x) const;

    static void Describe(AttributesDescription& description, std::size_t position);

private:
    float alphaOrigin = 0.5f;
    float minAlpha = 0.5f;
    float maxAlpha = 1.0f;
    float alphaRange = 1.0f;
    juce::Colour positiveColour{0x00FFFFFFu};
    juce::Colour neutralColour{0x00FFFFFFu};
    juce::Colour negativeColour{0x00FFFFFFu};
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

#pragma once

#include "jucecorvanelib/src/widgets/sliders/SliderFeature.h"

#include <cstddef>

namespace Corvane::JuceCorvaneLib
{
struct AttributesDescription;
}

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** Draws the span between the slider's value and its ghost value (the
    reference value the binding delivers) in a translucent colour.
    GUI thread only. */
class WithGhost : public SliderFeature
{
public:
    void SetAttributes(XmlNode& node, const std::string& name, SShared& context) override;
    void Draw(juce::Graphics& g) override;
    /** The span moved or went away: the whole slider is repainted. */
    void OnGhostValue(int paramId, float value) override;

    static void Describe(AttributesDescription& description, std::size_t position);

private:
    juce::Colour mGhostColor{0x3FFFFFFFu};
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

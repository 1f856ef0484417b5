#pragma once

#include "jucecorvanelib/src/widgets/sliders/SliderFeature.h"

#include <cstdint>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** The parameter titled "secondary" receives the main value only when the
    mouse is released, and the default on a double-click. GUI thread only. */
class WithNotifyOnMouseUp : public SliderFeature
{
public:
    using SliderFeature::SetAttributes;
    void SetAttributes(XmlNode& node, const std::string& name, SShared& context,
                       const ParametersAttributes& params) override;
    bool HandleMouseEvent(int kind, const juce::MouseEvent& event, int& paramId) override;

private:
    std::int32_t secondaryParamIndex = -1;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

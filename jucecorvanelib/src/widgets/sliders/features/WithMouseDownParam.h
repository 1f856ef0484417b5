#pragma once

#include "jucecorvanelib/src/widgets/sliders/SliderFeature.h"

#include <cstdint>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** The parameter titled "mouse-down-param" is 1 while a mouse button is
    held on the slider and 0 after the release. GUI thread only. */
class WithMouseDownParam : public SliderFeature
{
public:
    using SliderFeature::SetAttributes;
    void SetAttributes(XmlNode& node, const std::string& name, SShared& context,
                       const ParametersAttributes& params) override;
    bool HandleMouseEvent(int kind, const juce::MouseEvent& event, int& paramId) override;

private:
    std::int32_t mouseDownParamIndex = -1;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

#pragma once

#include "jucecorvanelib/src/widgets/sliders/SliderFeature.h"

#include "basictools/mapping/ParamValueMapping.h"

#include <cstddef>

namespace Corvane::JuceCorvaneLib
{
struct AttributesDescription;
}

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** A drag sensitivity that depends on the current value through a curve
    from "min-sensitivity" to "max-sensitivity", optionally measured as the
    distance from the parameter's default. It always answers, so it replaces
    the slider's own rules. GUI thread only. */
class WithMappedSensitivity : public SliderFeature
{
public:
    void SetAttributes(XmlNode& node, const std::string& name, SShared& context) override;
    float GetDragSensitivity(const juce::MouseEvent& event, int paramId) override;
    static void Describe(AttributesDescription& description, std::size_t position);

    bool bipolarSensitivity = false;
    WrapperLib::ParamValueMapping sensitivityMapping;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

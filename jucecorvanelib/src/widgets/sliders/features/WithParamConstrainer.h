#pragma once

#include "jucecorvanelib/src/widgets/sliders/SliderFeature.h"

#include <cstddef>
#include <cstdint>

namespace Corvane::JuceCorvaneLib
{
struct AttributesDescription;
}

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** Keeps dragged values between the parameters titled "constrain-lower" and
    "constrain-upper", with margins; when the limits cross the lower one
    wins. The constraining parameters themselves drag freely. GUI thread
    only. */
class WithParamConstrainer : public SliderFeature
{
public:
    using SliderFeature::SetAttributes;
    void SetAttributes(XmlNode& node, const std::string& name, SShared& context,
                       const ParametersAttributes& params) override;
    void UpdateViewFromModel(int paramId) override;
    DraggedValue ComputeDraggedValue(float base, float delta, int paramId) override;
    static void Describe(AttributesDescription& description, std::size_t position);

    float upperMargin = 0.0f;
    float lowerMargin = 0.0f;
    std::int32_t upperParamIndex = -1;
    std::int32_t lowerParamIndex = -1;
    float upperLimit = 1.0f;
    float lowerLimit = 0.0f;

private:
    int IdAt(std::int32_t index) const;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

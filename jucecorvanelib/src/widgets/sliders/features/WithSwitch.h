#pragma once

#include "jucecorvanelib/src/widgets/sliders/SliderFeature.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{
struct AttributesDescription;
}

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** An on/off parameter (titled "Switch") switched on by pushing the slider
    past one end of its range and off by pulling back; while on, only the
    "switch-img" image is drawn. GUI thread only. */
class WithSwitch : public SliderFeature
{
public:
    static constexpr const char* kImageKey = "switch-img";

    using SliderFeature::SetAttributes;
    void SetAttributes(XmlNode& node, const std::string& name, SShared& context,
                       const ParametersAttributes& params) override;
    bool HandleMouseEvent(int kind, const juce::MouseEvent& event, int& paramId) override;
    void UpdateViewFromModel(int paramId) override;
    void Draw(juce::Graphics& g) override;
    void AppendParamInfo(std::vector<ParamInfo>& list) const override;

    bool IsOn() const { return switchOn; }
    float GetOffState() const { return switchOffState; }

    static void Describe(AttributesDescription& description, std::size_t position);

private:
    int SwitchParamId() const;
    float AxisCoordinate(const juce::MouseEvent& event);
    void TurnOn(float anchor);
    void TurnOff(float anchor);

    bool switchOn = false;
    bool switchOnMin = true;
    float switchOnState = 1.0f;
    float switchOffState = 0.0f;
    std::string tooltipOn;
    std::string tooltipOff;
    float switchSensitivity = 0.0f;
    std::int32_t switchParamIndex = -1;
    float dragAnchor = 0.0f;
    /** The pointer moved since the press: the release is no click. */
    bool moved = false;
    /** The text of "switch-img" as read or written through the descriptor. */
    std::string imageText;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

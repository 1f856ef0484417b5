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

/** A second parameter of the slider (titled "secondary"), edited with shift
    or the right button; painted while it is edited, or drawn as a marker
    all the time with "show-both-params". GUI thread only. */
class WithSecondaryParam : public SliderFeature
{
public:
    using SliderFeature::SetAttributes;
    void SetAttributes(XmlNode& node, const std::string& name, SShared& context,
                       const ParametersAttributes& params) override;
    bool HandleMouseEvent(int kind, const juce::MouseEvent& event, int& paramId) override;
    float GetDragSensitivity(const juce::MouseEvent& event, int paramId) override;
    void Draw(juce::Graphics& g) override;
    void UpdateViewFromModel(int paramId) override;
    void AppendParamInfo(std::vector<ParamInfo>& list) const override;

    bool IsSecondaryDrag() const { return mSecondaryDrag; }
    int SecondaryParamId() const;

    static void Describe(AttributesDescription& description, std::size_t position);

private:
    juce::Colour mSecondaryColor{0xFFFFFFFFu};
    bool mShowBothParams = false;
    bool mHideSecondaryTooltip = false;
    std::int32_t mSecondaryParamIdx = 0;
    bool mSecondaryDrag = false;
    float mLastSecondaryValue = -1.0f;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

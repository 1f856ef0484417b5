#pragma once

#include "jucecorvanelib/src/widgets/sliders/SliderFeature.h"

#include <cstddef>

namespace Corvane::JuceCorvaneLib
{
struct AttributesDescription;
}

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** A double-click resets to "custom-reset-value" (0.5 when absent) instead
    of the parameter's default, unless switched off by the slot
    "UseCustomReset" or with ctrl held. GUI thread only. */
class WithCustomResetValue : public SliderFeature
{
public:
    void SetAttributes(XmlNode& node, const std::string& name, SShared& context) override;
    bool HandleMouseEvent(int kind, const juce::MouseEvent& event, int& paramId) override;
    static void Describe(AttributesDescription& description, std::size_t position);

    float customResetValue = 0.5f;
    bool useCustomReset = true;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

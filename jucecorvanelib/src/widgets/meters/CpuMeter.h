#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <memory>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

/** Shows its parameter as a whole percentage ("37%"), repainting only when
    the shown number changes. */
class CpuMeter : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    CpuMeter(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
             const std::vector<int>& paramIds);

    /** The "cpumeter" element. Throws CException. */
    static std::unique_ptr<CpuMeter> Create(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder);

    void UpdateViewFromModel(int paramId) override;
    void Draw(juce::Graphics& g) override;

    int GetShownPercent() const { return mShownPercent; }

private:
    int mShownPercent = -1;
};

} // namespace Corvane::JuceCorvaneLib

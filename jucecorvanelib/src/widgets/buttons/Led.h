#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

/** A display-only lamp ("led") bound to one parameter whose normalised
    value is its brightness: an image faded by the value, or a square of
    the foreground colour inside the background. Draws nothing before the
    first parameter notification. GUI thread only. */
class Led : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    Led(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, int paramId);

    /** Throws CException when "image" cannot be loaded. */
    static std::unique_ptr<Led> Create(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder);

    void Draw(juce::Graphics& g) override;
    void UpdateViewFromModel(int paramId) override;

private:
    bool mHasValue = false;
};

} // namespace Corvane::JuceCorvaneLib

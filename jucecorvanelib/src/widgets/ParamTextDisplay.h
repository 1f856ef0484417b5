#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/xml/XmlDocument.h"

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

/** A passive text ("paramtext") showing one parameter's value text, or its
    data as text for a data parameter, updated on every change. The look is
    the drawable's text style. Message thread only. */
class ParamTextDisplay : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    ParamTextDisplay(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, int paramId);

    /** Binds to the parameter the node names. Throws CException. */
    static std::unique_ptr<ParamTextDisplay> Create(XmlNode& node, const std::string& name,
                                                    DeclarativeUI::UIBuilder& builder);

    void UpdateViewFromModel(int paramId) override;
    /** Sets the parameter's text and repaints. */
    void UpdateText();
};

} // namespace Corvane::JuceCorvaneLib

/*
 * Keeps a component's text equal to what its parameter's controller supplies as text. Create binds
 * the component through the builder, applies the shared attributes and tooltip, and sets the first
 * text; later changes arrive in UpdateViewFromModel, which runs the same UpdateText.
 */
#include "jucecorvanelib/src/widgets/ParamTextDisplay.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

namespace Corvane::JuceCorvaneLib
{

ParamTextDisplay::ParamTextDisplay(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                   int paramId)
    : SmartComponent(name), IViewControlled(generator, paramId, this)
{
}

std::unique_ptr<ParamTextDisplay> ParamTextDisplay::Create(XmlNode& node, const std::string& name,
                                                           DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    auto display = std::make_unique<ParamTextDisplay>(name, &builder, params.paramIndex);
    DeclarativeUI::ParametersAttributes::ApplyTo(node, name, context, params, *display, false);
    DeclarativeUI::ParametersAttributes::RegisterParamTooltip(display.get(), *display, context.paramTooltipManager,
                                                              params);
    // The constructor sets no text, so without this call the display would wait for the first
    // parameter change.
    display->UpdateText();
    return display;
}

void ParamTextDisplay::UpdateViewFromModel(int)
{
    UpdateText();
}

void ParamTextDisplay::UpdateText()
{
    if (!HasController())
        return;
    const IParameterController& controller = GetParameterController(-1);
    // A data parameter has its own text getter; the value text serves the others.
    SetText(controller.IsData() ? controller.GetDataText() : controller.GetValueText());
    Repaint();
}

} // namespace Corvane::JuceCorvaneLib

/*
 * Joins the parameter-bound button to the resizing part. Create reads the attributes and binds the
 * button to the builder; after loading, the button listens to itself, and its toggles drive
 * ResizeView with the new state as the direction.
 */
#include "jucecorvanelib/src/widgets/WindowResizerButtonControlled.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

namespace Corvane::JuceCorvaneLib
{

WindowResizerButtonControlled::WindowResizerButtonControlled(const std::string& name, bool toggleable,
                                                             DeclarativeUI::IParameterControllerGenerator* generator,
                                                             int paramId, ResizerAttributes resize)
    : ButtonControlled(name, toggleable, generator, paramId), ISmartComponentListener(name),
      WindowResizerPart(*this, resize)
{
}

WindowResizerButtonControlled::~WindowResizerButtonControlled()
{
    // No retry may fire while the button is being taken apart, so the timer stops first.
    stopTimer();
    RemoveListener(this);
}

std::unique_ptr<WindowResizerButtonControlled> WindowResizerButtonControlled::Create(XmlNode& node,
                                                                                     const std::string& name,
                                                                                     DeclarativeUI::UIBuilder& builder)
{
    // The part takes its amounts only in the constructor, so they are read before the button
    // exists.
    const ResizerAttributes resize = ReadResizerAttributes(node, builder);
    // Built once for two uses: the constructor needs its parameter index, BindToBuilder the whole
    // object.
    const DeclarativeUI::ParametersAttributes params(node, name, builder.GetContext(), "param");
    const ToggleAttributes toggle = Button::GetToggleAttribute(node, builder);
    auto button = std::make_unique<WindowResizerButtonControlled>(name, toggle.toggleable, &builder,
                                                                  params.paramIndex, resize);
    button->ConfigureFromNode(node, builder);
    BindToBuilder(*button, node, name, builder, params);
    return button;
}

void WindowResizerButtonControlled::InitAfterAllGUILoaded()
{
    ButtonControlled::InitAfterAllGUILoaded();
    // Listening starts after the base initialisation. A button that is already on by then has told
    // no listener here, and ReapplyResize makes up for it.
    AddListener(this);
    ReapplyResize();
}

void WindowResizerButtonControlled::onSmartComponentToggled(DeclarativeUI::SmartComponent* component, bool on)
{
    if (component == this)
        ResizeView(on);
}

void WindowResizerButtonControlled::ReapplyResize()
{
    if (GetToggleState())
        ResizeView(true);
}

} // namespace Corvane::JuceCorvaneLib

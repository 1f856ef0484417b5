/*
 * Feeds this button's own toggles into the resizing part. Once the GUI is loaded the button
 * listens to itself, so its toggles come back through onSmartComponentToggled and reach
 * ResizeView.
 */
#include "jucecorvanelib/src/widgets/WindowResizerButton.h"

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

namespace Corvane::JuceCorvaneLib
{

WindowResizerButton::WindowResizerButton(const std::string& name, bool toggleable, ResizerAttributes resize)
    : Button(name, toggleable), ISmartComponentListener(name), WindowResizerPart(*this, resize)
{
}

WindowResizerButton::~WindowResizerButton()
{
    // Ends a waiting retry before teardown begins; the stopTimer in the part's destructor is then
    // a harmless repeat.
    stopTimer();
    RemoveListener(this);
}

std::unique_ptr<WindowResizerButton> WindowResizerButton::Create(XmlNode& node, const std::string& name,
                                                                 DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const ToggleAttributes toggle = Button::GetToggleAttribute(node, builder);
    auto button = std::make_unique<WindowResizerButton>(name, toggle.toggleable, ReadResizerAttributes(node, builder));
    button->SetToggleAttributes(toggle);
    if (XMLUtils::GetBoolAttributeOr("is-icon", &node, context.GetStyledNode(&node), false,
                                     context.GetDoubleConstants()))
        button->SetIconAttributes(Button::GetIconAttribute(node, builder));
    return button;
}

void WindowResizerButton::InitAfterAllGUILoaded()
{
    Button::InitAfterAllGUILoaded();
    // Toggles made before this line reach no resize, so ReapplyResize follows to act on the state
    // they left.
    AddListener(this);
    ReapplyResize();
}

void WindowResizerButton::onSmartComponentToggled(DeclarativeUI::SmartComponent* component, bool on)
{
    if (component == this)
        ResizeView(on);
}

// ResizeView works relative to the current size, so a second call while on enlarges the view
// again.
void WindowResizerButton::ReapplyResize()
{
    if (GetToggleState())
        ResizeView(true);
}

} // namespace Corvane::JuceCorvaneLib

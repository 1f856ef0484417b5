/*
 * Drives a Button from code by sending it made-up mouse events along with a simulated hover flag.
 * The button is looked up anew for each action, so a deleted one turns the calls into no-ops.
 */
#include "jucecorvanelib/src/PresetBrowser/NavigationButton.h"

#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"
#include "jucecorvanelib/src/widgets/Button.h"

namespace Corvane::JuceCorvaneLib
{
namespace
{
juce::MouseEvent EventOn(Button& button)
{
    // Press and current position are both the button's centre, so the event lies inside it and
    // shows no drag.
    DeclarativeUI::MouseState state;
    state.component = &button;
    state.x = state.downX = static_cast<float>(button.getWidth()) / 2.0f;
    state.y = state.downY = static_cast<float>(button.getHeight()) / 2.0f;
    return DeclarativeUI::MakeMouseEvent(state);
}
} // namespace

NavigationButton::NavigationButton(Button* button) : mButton(button) {}

Button* NavigationButton::GetButton() const
{
    return dynamic_cast<Button*>(mButton.getComponent());
}

void NavigationButton::SetHovered(bool hovered)
{
    Button* button = GetButton();
    if (button == nullptr)
        return;
    // The flag is set before the event, so the button's handler already sees the new hover state.
    button->SetSimulatedHover(hovered);
    if (hovered)
        button->mouseEnter(EventOn(*button));
    else
        button->mouseExit(EventOn(*button));
}

void NavigationButton::Click()
{
    Button* button = GetButton();
    if (button == nullptr)
        return;
    // The button counts a release as a click only while it is hovered.
    const bool hovered = button->IsSimulatedHover();
    button->SetSimulatedHover(true);
    const juce::MouseEvent event = EventOn(*button);
    button->mouseDown(event);
    button->mouseUp(event);
    // The click may have deleted the button, so it is looked up again before its earlier hover
    // state is put back.
    if (GetButton() != nullptr)
        button->SetSimulatedHover(hovered);
}

bool NavigationButton::IsToggledOn() const
{
    const Button* button = GetButton();
    return button != nullptr && button->GetToggleState();
}

} // namespace Corvane::JuceCorvaneLib

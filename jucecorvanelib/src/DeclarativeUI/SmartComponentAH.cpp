/*
 * Registers a single accessibility action, press, with the JUCE handler and answers it by calling
 * keyPressed on the component directly with the Return key.
 */
#include "jucecorvanelib/src/DeclarativeUI/SmartComponentAH.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

SmartComponentAH::SmartComponentAH(SmartComponent& component)
    : SmartComponentAH(component, juce::AccessibilityRole::unspecified)
{
}

// The lambda calls the virtual PressAction, so a subclass override changes what a press does
// without registering the action again.
SmartComponentAH::SmartComponentAH(SmartComponent& component, juce::AccessibilityRole role)
    : juce::AccessibilityHandler(component, role,
                                 juce::AccessibilityActions().addAction(juce::AccessibilityActionType::press,
                                                                        [this] { PressAction(); })),
      mComponent(component)
{
}

void SmartComponentAH::PressAction()
{
    mComponent.keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

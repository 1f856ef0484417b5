#include "jucecorvanelib/src/DeclarativeUI/SmartComponentAH.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

SmartComponentAH::SmartComponentAH(SmartComponent& component)
    : juce::AccessibilityHandler(component, juce::AccessibilityRole::unspecified,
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

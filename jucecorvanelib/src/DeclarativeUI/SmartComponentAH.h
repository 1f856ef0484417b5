#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class SmartComponent;

/** The accessibility handler of every SmartComponent: no role of its own,
    no interfaces, and a press action that sends the component Return (so a
    press clicks by default). */
class SmartComponentAH : public juce::AccessibilityHandler
{
public:
    explicit SmartComponentAH(SmartComponent& component);
    /** The same with a role of the widget's own. */
    SmartComponentAH(SmartComponent& component, juce::AccessibilityRole role);

    virtual void PressAction();

private:
    SmartComponent& mComponent;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

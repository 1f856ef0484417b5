#pragma once

#include "jucecorvanelib/src/PresetBrowser/INavigationComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Corvane::JuceCorvaneLib
{

class Button;

/** A browser button as a keyboard controller's category points at it:
    hover marks and clicks are synthetic mouse events. A button deleted
    meanwhile answers nothing. Message thread only. */
class NavigationButton : public INavigationComponent
{
public:
    explicit NavigationButton(Button* button);

    void SetHovered(bool hovered) override;
    void Click() override;
    bool IsToggledOn() const override;
    Button* GetButton() const;

private:
    juce::Component::SafePointer<juce::Component> mButton;
};

} // namespace Corvane::JuceCorvaneLib

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** A developer tool window opened from the preset toolbar: a desktop
    window with all title-bar buttons on a light grey background, whose
    close button runs the action its opener installs (the opener destroys
    it there). Message thread only. */
class ToolWindow : public juce::DocumentWindow
{
public:
    explicit ToolWindow(const std::string& title)
        : juce::DocumentWindow(juce::String::fromUTF8(title.c_str()), juce::Colour(240, 240, 240),
                               juce::DocumentWindow::allButtons)
    {
    }

    /** Runs after construction, before the window is placed. */
    virtual void Initialise() {}

    void closeButtonPressed() override
    {
        // The action may destroy this window: nothing runs after it.
        if (onClose)
            onClose();
    }

    std::function<void()> onClose;
};

} // namespace Corvane::JuceCorvaneLib

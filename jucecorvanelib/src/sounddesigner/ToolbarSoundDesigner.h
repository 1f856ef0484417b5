#pragma once

#include "jucecorvanelib/src/sounddesigner/ComboBoxSoundDesigner.h"
#include "jucecorvanelib/src/sounddesigner/SDLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

class SoundDesignerModeController;

/** The window's top strip: the pack selector on the left half, the
    validation button on the right. Choosing a pack selects the controller's
    source and, on the Validation tab, validates it at once. */
class ToolbarSoundDesigner : public juce::Component, public juce::Button::Listener, public juce::ComboBox::Listener
{
public:
    explicit ToolbarSoundDesigner(SoundDesignerModeController& controller);
    ~ToolbarSoundDesigner() override;

    /** Validates the current source on the worker when the Validation tab
        is shown; false when nothing started. */
    bool StartValidation();

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;
    void comboBoxChanged(juce::ComboBox* box) override;

    ComboBoxSoundDesigner& GetPackBox() { return packBox; }
    juce::TextButton& GetValidateButton() { return validateButton; }

private:
    SDLookAndFeel lookAndFeel;
    SoundDesignerModeController& controller;
    ComboBoxSoundDesigner packBox;
    juce::TextButton validateButton;

    JUCE_DECLARE_NON_COPYABLE(ToolbarSoundDesigner)
};

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager

#include "jucecorvanelib/src/sounddesigner/ToolbarSoundDesigner.h"

#include "jucecorvanelib/src/sounddesigner/SoundDesignerModeController.h"

#include "basictools/log/CLog.h"

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

ToolbarSoundDesigner::ToolbarSoundDesigner(SoundDesignerModeController& owner)
    : controller(owner), packBox(owner)
{
    packBox.setTextWhenNothingSelected("Select Bank");
    packBox.setJustificationType(juce::Justification::centred);
    // The box keeps the desktop's look, the editor's own in the plug-in.

    validateButton.setButtonText("Refresh Validation");
    validateButton.setColour(juce::TextButton::buttonColourId, juce::Colours::green);
    validateButton.setColour(juce::TextButton::buttonOnColourId, juce::Colours::blue);
    validateButton.setColour(juce::TextButton::textColourOffId, juce::Colours::white);
    validateButton.setLookAndFeel(&lookAndFeel);

    addAndMakeVisible(packBox);
    addAndMakeVisible(validateButton);
    validateButton.addListener(this);
    packBox.addListener(this);
}

ToolbarSoundDesigner::~ToolbarSoundDesigner()
{
    packBox.removeListener(this);
    validateButton.removeListener(this);
    validateButton.setLookAndFeel(nullptr);
}

bool ToolbarSoundDesigner::StartValidation()
{
    if (controller.currentTab != 0)
        return false;
    SoundDesignerModeController* target = &controller;
    return controller.RunTask([target] { target->ValidatePack(); }, true);
}

void ToolbarSoundDesigner::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::transparentBlack);
}

void ToolbarSoundDesigner::resized()
{
    const int half = getWidth() / 2;
    packBox.setBounds(0, 0, half, getHeight());
    validateButton.setBounds(half, 0, half, getHeight());
}

void ToolbarSoundDesigner::buttonClicked(juce::Button* button)
{
    if (button == &validateButton)
        StartValidation();
}

void ToolbarSoundDesigner::comboBoxChanged(juce::ComboBox* box)
{
    if (box != &packBox)
        return;
    try
    {
        controller.LoadPack(packBox.getText().toStdString());
    }
    catch (const std::exception& e)
    {
        CLOG("sounddesign", CLog::kError, "Loading the pack failed: ", e.what());
        controller.SetMessage(e.what(), SoundDesignerModeController::kError);
        controller.ShowMessage();
    }
    StartValidation();
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager

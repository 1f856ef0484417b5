/*
 * Shows one issue as a text row and, when fixable, a button that repairs and saves its preset. The
 * constructor and Update point the row at an issue the group owns and copy its message, path and
 * row number into the label. A click passes a copy of that issue to the controller, first to be
 * fixed, then to be saved.
 */
#include "jucecorvanelib/src/sounddesigner/LinePresetToValidate.h"

#include "jucecorvanelib/src/sounddesigner/GroupPresetToValidate.h"
#include "jucecorvanelib/src/sounddesigner/SoundDesignerModeController.h"

#include "basictools/log/CLog.h"

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

LinePresetToValidate::LinePresetToValidate(const PresetIssue& issue, GroupPresetToValidate& owner, bool canFix,
                                           int row)
    : lineIssue(&issue), group(owner), fixable(canFix), label(owner)
{
    label.presetPath = lineIssue->filePath;
    label.row = row;
    label.setText(juce::String::fromUTF8(lineIssue->message.c_str()), juce::dontSendNotification);
    label.setColour(juce::Label::textColourId, juce::Colours::white);
    addAndMakeVisible(label);
    // Decided once, here: Update leaves it alone, so a line can be reused only for issues of the
    // same fixability.
    if (fixable)
    {
        fixButton.setButtonText("Fix");
        fixButton.addListener(this);
        addAndMakeVisible(fixButton);
    }
    fixButton.setColour(juce::TextButton::buttonColourId, juce::Colour(0xFF47464D));
    fixButton.setColour(juce::TextButton::textColourOffId, juce::Colours::white);
    fixButton.setLookAndFeel(&lookAndFeel);
}

LinePresetToValidate::~LinePresetToValidate()
{
    // Does nothing for a line that never registered because it is not fixable.
    fixButton.removeListener(this);
    fixButton.setLookAndFeel(nullptr);
}

void LinePresetToValidate::Update(const PresetIssue& issue, int row)
{
    lineIssue = &issue;
    label.setText(juce::String::fromUTF8(lineIssue->message.c_str()), juce::dontSendNotification);
    label.row = row;
    label.presetPath = lineIssue->filePath;
}

void LinePresetToValidate::SetSelected(bool selected)
{
    label.setColour(juce::Label::textColourId, selected ? juce::Colours::black : juce::Colours::white);
}

void LinePresetToValidate::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // The button, added after the label, lies over its right end. At height 25 it starts at y = 1
    // and is 25 - 3 = 22 high.
    label.setBounds(0, 0, w, h);
    if (fixable)
        fixButton.setBounds(w - static_cast<int>(fixButtonWidth), h / 16, static_cast<int>(fixButtonWidth), h - h / 8);
}

void LinePresetToValidate::buttonClicked(juce::Button* button)
{
    if (button != &fixButton)
        return;
    // The save rebuilds the tab, which deletes this line: work on a copy and
    // touch no member afterwards.
    SoundDesignerModeController& controller = group.GetController();
    PresetIssue issue = *lineIssue;
    try
    {
        // If this throws, the save is skipped; the handler reads only the local copy.
        controller.ApplyFix(issue);
        controller.SaveFixedPreset(issue, true);
    }
    catch (const std::exception& e)
    {
        CLOG("sounddesign", CLog::kError, "Fixing ", issue.filePath, " failed: ", e.what());
    }
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager

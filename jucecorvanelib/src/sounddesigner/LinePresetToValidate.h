#pragma once

#include "jucecorvanelib/src/Preset/PresetIssue.h"
#include "jucecorvanelib/src/sounddesigner/CustomLabelListener.h"
#include "jucecorvanelib/src/sounddesigner/SDLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

class GroupPresetToValidate;

/** One issue of a group: its message and, for a fixable code, "Fix". Reads
    the group's own copy of the issue (the group outlives its lines), so a
    running task cannot change it and a rebuild copies each preset once. */
class LinePresetToValidate : public juce::Component, public juce::Button::Listener
{
public:
    LinePresetToValidate(const PresetIssue& issue, GroupPresetToValidate& group, bool fixable, int row);
    ~LinePresetToValidate() override;

    /** The list reuses the line for another row. */
    void Update(const PresetIssue& issue, int row);
    void SetSelected(bool selected);

    void resized() override;
    void buttonClicked(juce::Button* button) override;

    const PresetIssue& GetIssue() const { return *lineIssue; }
    CustomLabelListener& GetLabel() { return label; }
    juce::TextButton& GetFixButton() { return fixButton; }
    bool IsFixable() const { return fixable; }

private:
    SDLookAndFeel lookAndFeel;
    const PresetIssue* lineIssue;
    GroupPresetToValidate& group;
    bool fixable;
    CustomLabelListener label;
    juce::TextButton fixButton;
    float fixButtonWidth = 30.0f;

    JUCE_DECLARE_NON_COPYABLE(LinePresetToValidate)
};

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager

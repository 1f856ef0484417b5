/*
 * Forwards mouse presses on the label to the group, using the row and path stored in it.
 */
#include "jucecorvanelib/src/sounddesigner/CustomLabelListener.h"

#include "jucecorvanelib/src/sounddesigner/GroupPresetToValidate.h"

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

CustomLabelListener::CustomLabelListener(GroupPresetToValidate& owner) : juce::Label(juce::String(), juce::String()), group(owner) {}

void CustomLabelListener::mouseDown(const juce::MouseEvent& event)
{
    group.GetList().selectRowsBasedOnModifierKeys(row, event.mods, false);
    // The row is selected first, on each press; false above marks a press, not a release.
    if (event.getNumberOfClicks() > 1)
        group.OpenPreset(presetPath);
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager

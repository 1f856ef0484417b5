/*
 * Holds a column of issue groups, each both owned through a unique_ptr and attached as a child
 * component.
 */
#pragma once

#include "jucecorvanelib/src/sounddesigner/GroupPresetToValidate.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

/** The scrolled column of one frame: its issue groups, top to bottom. */
class PresetValidatorContainer : public juce::Component
{
public:
    PresetValidatorContainer() = default;
    // Clears while the component base is still whole, so the base destructor finds no groups left.
    ~PresetValidatorContainer() override { ClearGroups(); }

    void ClearGroups();
    void AddGroup(std::unique_ptr<GroupPresetToValidate> group);
    // Sum of the groups' current heights, 0 without groups; a group that changes height makes an
    // earlier result stale.
    int GetGroupsHeight() const;

    // Clearing destroys the groups, so pointers taken from this list must not be kept across it.
    const std::vector<std::unique_ptr<GroupPresetToValidate>>& GetGroups() const { return groups; }

private:
    std::vector<std::unique_ptr<GroupPresetToValidate>> groups;

    JUCE_DECLARE_NON_COPYABLE(PresetValidatorContainer)
};

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager

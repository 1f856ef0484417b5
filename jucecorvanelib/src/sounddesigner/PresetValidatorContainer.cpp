/*
 * Owns the issue groups and shows them as child components; it adds up their heights but does not
 * position them.
 */
#include "jucecorvanelib/src/sounddesigner/PresetValidatorContainer.h"

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

void PresetValidatorContainer::ClearGroups()
{
    // Detached before deletion, so no child pointer outlives its group.
    for (const auto& group : groups)
        removeChildComponent(group.get());
    groups.clear();
}

void PresetValidatorContainer::AddGroup(std::unique_ptr<GroupPresetToValidate> group)
{
    // Must come before the move, which leaves the parameter null; the group passed in must not be
    // null.
    addAndMakeVisible(*group);
    groups.push_back(std::move(group));
}

int PresetValidatorContainer::GetGroupsHeight() const
{
    int height = 0;
    for (const auto& group : groups)
        height += group->getHeight();
    return height;
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager

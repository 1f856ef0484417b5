/*
 * Joins the configuration manager to the owner of the parameters. Questions about learn mode,
 * selection and names go out to the owner, while notices come in from the manager and are passed
 * on through two optional hooks. The owner is held by reference and must outlive this object.
 */
#include "wrapperlib/src/VST3/ControllerMidiAssignmentManager.h"

#include "wrapperlib/src/VST3/IMidiAssignmentManager.h"

namespace Corvane::WrapperLib
{

ControllerMidiAssignmentManager::ControllerMidiAssignmentManager(WrapperLib::IMidiAssignmentManager& owner)
    : mOwner(owner)
{
}

bool ControllerMidiAssignmentManager::IsMidiLearnActive() const
{
    return mOwner.IsMidiLearnActive();
}

void ControllerMidiAssignmentManager::SetMidiLearnMode(bool on)
{
    mOwner.SetMidiLearnMode(on);
}

std::uint32_t ControllerMidiAssignmentManager::GetParamIdSelectedForMidiAssignment()
{
    return mOwner.GetParamIdSelectedForMidiAssignment();
}

void ControllerMidiAssignmentManager::SelectParamForMidiLearn(std::uint32_t id, bool fallback)
{
    mOwner.SelectParamForMidiLearn(id, fallback);
}

std::uint32_t ControllerMidiAssignmentManager::GetMidiLearnParamId() const
{
    return mOwner.GetMidiLearnParamId();
}

std::uint32_t ControllerMidiAssignmentManager::GetAssignmentChangedParamId() const
{
    return mOwner.GetAssignmentChangedParamId();
}

std::string ControllerMidiAssignmentManager::GetParamName(std::uint32_t id) const
{
    return mOwner.GetParamName(id);
}

void ControllerMidiAssignmentManager::NotifyMidiConfigChanged()
{
    // The base handles the notice first, so the hook runs after the manager's own work is done.
    MidiConfigManager::NotifyMidiConfigChanged();
    // An unset std::function throws when called, so notices that come before SetHooks must be
    // filtered here.
    if (mHooks.reloaded)
        mHooks.reloaded();
}

void ControllerMidiAssignmentManager::NotifyMidiAssignmentChanged(std::int32_t paramId, std::int32_t controller,
                                                                  std::int32_t channel, float min, float max,
                                                                  bool fallback)
{
    // Base first, as above. The hook gets only the parameter, controller and channel: a listener
    // that needs the range has to ask for it.
    MidiConfigManager::NotifyMidiAssignmentChanged(paramId, controller, channel, min, max, fallback);
    if (mHooks.changed)
        mHooks.changed(paramId, controller, channel);
}

} // namespace Corvane::WrapperLib

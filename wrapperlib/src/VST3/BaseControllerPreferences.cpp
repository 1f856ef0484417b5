// BaseController: the GUI settings a slot keeps in its preferences file.

#include "wrapperlib/src/VST3/BaseController.h"

namespace Corvane::WrapperLib
{

// On false the caller's value is left untouched, so a default placed in it beforehand survives an
// unknown name or a slot out of range.
bool BaseController::GetPreferenceValue(const std::string& name, float& value, std::uint32_t slot) const
{
    if (slot >= kSlotCount)
        return false;
    const auto& values = mLiveSet.GetSlot(slot).mPreferences.GetGuiValues();
    const auto found = values.find(name);
    if (found == values.end())
        return false;
    value = found->second;
    return true;
}

void BaseController::SetPreferenceValue(const std::string& name, float value, bool saveNow, std::uint32_t slot)
{
    if (slot >= kSlotCount)
        return;
    Preferences& preferences = mLiveSet.GetSlot(slot).mPreferences;
    preferences.SetGuiValue(name, value);
    // The value is always set in memory; it is written out at once only on request and when the
    // slot has a file path.
    if (saveNow && !preferences.GetFilePath().empty())
        preferences.Save();
}

bool BaseController::KeepsPreferences() const
{
    // Slot 0 alone decides; the parts' own file paths are not consulted.
    return !mLiveSet.GetSlot(0).mPreferences.GetFilePath().empty();
}

} // namespace Corvane::WrapperLib

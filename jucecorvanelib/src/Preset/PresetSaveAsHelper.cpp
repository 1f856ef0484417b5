/*
 * Builds the identity a save will write, stamped with the injected clock or else the system clock
 * in whole seconds, and runs the checks that may stop it.
 */
#include "jucecorvanelib/src/Preset/PresetSaveAsHelper.h"

#include <chrono>

namespace Corvane::JuceCorvaneLib
{

std::uint64_t PresetSaveAsHelper::Now() const
{
    if (mClock)
        return mClock();
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(since).count());
}

PresetDataId PresetSaveAsHelper::BuildPresetToSave()
{
    PresetDataId identity = mShownPreset;
    identity.timestamp = Now();
    return identity;
}

bool PresetSaveAsHelper::PrepareSave(PresetDataId& identity)
{
    identity = BuildPresetToSave();
    // The chain ends at the first check that returns true, so later confirmations are not asked.
    return !IsSaveRefused(identity) && !IsOverwriteForbidden(identity) && !ConfirmFactoryOverwrite(identity) &&
           !ConfirmOverwrite(identity);
}

} // namespace Corvane::JuceCorvaneLib

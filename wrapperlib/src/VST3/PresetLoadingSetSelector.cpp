/*
 * Tests the calling thread first, so the manager callback runs on loader threads only, then asks
 * the manager for its load bank; an empty callback or a null manager means the live set.
 */
#include "wrapperlib/src/VST3/PresetLoadingSetSelector.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "wrapperlib/src/VST3/AsyncPresetLoader.h"

#include <utility>

namespace Corvane::WrapperLib
{

PresetLoadingSetSelector::PresetLoadingSetSelector(std::function<const JuceCorvaneLib::IPresetManager*()> manager)
    : mManager(std::move(manager))
{
}

bool PresetLoadingSetSelector::IsLoadingSetCurrent() const
{
    if (!AsyncPresetLoader::IsLoaderThread())
        return false;
    const JuceCorvaneLib::IPresetManager* manager = mManager ? mManager() : nullptr;
    return manager != nullptr && manager->GetLoadBank() == 1;
}

} // namespace Corvane::WrapperLib

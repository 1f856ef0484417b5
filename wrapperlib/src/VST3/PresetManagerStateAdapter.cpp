#include "wrapperlib/src/VST3/PresetManagerStateAdapter.h"

#include "wrapperlib/src/VST3/PresetManager.h"

namespace Corvane::WrapperLib
{

using JuceCorvaneLib::PresetData;

PresetData PresetManagerStateAdapter::GetPresetDataWithLiveValues(int part)
{
    return mManager.RequireParamWrapper().GetPresetDataWithLiveValues(mManager.GetCurrentPreset(), part,
                                                                     JuceCorvaneLib::ParamSelection::kHostState);
}

void PresetManagerStateAdapter::AddMissingLiveStateValues(PresetData& record)
{
    mManager.RequireParamWrapper().AddMissingLiveValues(record, 0, JuceCorvaneLib::ParamSelection::kHostState);
}

void PresetManagerStateAdapter::SetCurrentChildLists(
    const std::vector<JuceCorvaneLib::PresetDataId>& children,
    const std::vector<std::vector<JuceCorvaneLib::PresetDataId>>& childLists)
{
    const PresetData shape = mManager.GetCurrentPresetShape();
    if (shape.children == children && shape.childLists == childLists)
        return;
    PresetData current = mManager.GetCurrentPreset();
    current.children = children;
    current.childLists = childLists;
    mManager.SetCurrentPreset(current);
}

bool PresetManagerStateAdapter::IsApplyingBesideRunningLoad() const
{
    const auto* manager = dynamic_cast<const PresetManager*>(&mManager);
    return manager != nullptr && manager->IsApplyingBesideRunningLoad();
}

bool PresetManagerStateAdapter::LoadPresetData(const PresetData& record)
{
    // No file: the whole preset, read flags 1, not marked modified, served
    // synchronously. The restore chose before it came here whether it waits
    // for the loader's turn: applied now, should the audio have started since.
    if (auto* manager = dynamic_cast<PresetManager*>(&mManager))
        return manager->LoadPresetDataNow(record, JuceCorvaneLib::PresetLoadRequest{});
    return mManager.LoadPresetData(record, JuceCorvaneLib::PresetLoadRequest{});
}

} // namespace Corvane::WrapperLib

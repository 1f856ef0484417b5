#pragma once

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "wrapperlib/src/VST3/HostStateServices.h"

namespace Corvane::WrapperLib
{

/** The host state's view of the preset manager: the current preset, its
    live values through the parameter wrapper (host state mask), the
    modified mark and loads of records without a file. */
class PresetManagerStateAdapter : public IHostStatePresets
{
public:
    explicit PresetManagerStateAdapter(JuceCorvaneLib::IPresetManager& manager) : mManager(manager) {}

    JuceCorvaneLib::IPresetManager& GetManager() const { return mManager; }

    JuceCorvaneLib::PresetData GetPresetDataWithLiveValues(int part) override;
    JuceCorvaneLib::PresetData GetCurrentPresetShape() const override { return mManager.GetCurrentPresetShape(); }
    void AddMissingLiveStateValues(JuceCorvaneLib::PresetData& record) override;
    void SetCurrentChildLists(const std::vector<JuceCorvaneLib::PresetDataId>& children,
                              const std::vector<std::vector<JuceCorvaneLib::PresetDataId>>& childLists) override;
    bool IsModified() const override { return mManager.IsModified(); }
    void MarkModifiedFromHostState() override { mManager.MarkModifiedFromHostState(); }
    void ClearModifiedFromHostState() override { mManager.SetModified(false); }
    void FinishRunningLoad() override { mManager.FinishRunningLoad(); }
    void CancelQueuedLoads() override { mManager.CancelQueuedLoads(); }
    void ResetPendingLoads() override { mManager.ResetLoadingState(); }
    bool IsApplyingBesideRunningLoad() const override;
    bool LoadPresetData(const JuceCorvaneLib::PresetData& record) override;

private:
    JuceCorvaneLib::IPresetManager& mManager;
};

} // namespace Corvane::WrapperLib

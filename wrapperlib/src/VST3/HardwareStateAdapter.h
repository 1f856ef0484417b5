#pragma once

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "wrapperlib/src/Midi/IOutputHWManager.h"
#include "wrapperlib/src/VST3/HostStateServices.h"

namespace Corvane::WrapperLib
{

/** The host state's view of the keyboards' bridge: a restored preset shows
    on the keyboard's display. */
class HardwareStateAdapter : public IHostStateHardware
{
public:
    HardwareStateAdapter(IOutputHWManager& manager, JuceCorvaneLib::IPresetManager& presets)
        : mManager(manager), mPresets(presets)
    {
    }

    IOutputHWManager& GetManager() const { return mManager; }
    JuceCorvaneLib::IPresetManager& GetPresets() const { return mPresets; }

    void OnPresetChanged(const JuceCorvaneLib::PresetData& record) override { mManager.OnPresetChanged(record.id); }
    void RefreshHardwareBrowser() override;

private:
    IOutputHWManager& mManager;
    JuceCorvaneLib::IPresetManager& mPresets;
};

} // namespace Corvane::WrapperLib

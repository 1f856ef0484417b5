#pragma once

#include "jucecorvanelib/src/Preset/PresetDataId.h"

#include <cstdint>
#include <functional>

namespace Corvane::JuceCorvaneLib
{

class IPresetManager;

/** The steps of a "Save As": build the identity to save from the preset
    shown, then four checks run in order, each true to stop the save (it was
    refused, an overwrite is forbidden, a factory overwrite or an overwrite
    waits for the user's answer). The base builds the shown preset stamped
    with the current time and lets every check pass. */
class PresetSaveAsHelper
{
public:
    /** Seconds since 1970-01-01 UTC. */
    using Clock = std::function<std::uint64_t()>;

    explicit PresetSaveAsHelper(IPresetManager* manager) : mPresetManager(manager) {}
    virtual ~PresetSaveAsHelper() = default;
    PresetSaveAsHelper(const PresetSaveAsHelper&) = delete;
    PresetSaveAsHelper& operator=(const PresetSaveAsHelper&) = delete;

    virtual PresetDataId BuildPresetToSave();
    virtual bool IsSaveRefused(const PresetDataId& /*identity*/) { return false; }
    virtual bool IsOverwriteForbidden(const PresetDataId& /*identity*/) { return false; }
    virtual bool ConfirmFactoryOverwrite(const PresetDataId& /*identity*/) { return false; }
    virtual bool ConfirmOverwrite(const PresetDataId& /*identity*/) { return false; }

    /** Builds the identity and runs the checks; false when one stopped the
        save, else true with the identity to write. */
    bool PrepareSave(PresetDataId& identity);

    const PresetDataId& GetShownPreset() const { return mShownPreset; }
    /** Tests fix the time saves are stamped with. */
    void SetClock(Clock clock) { mClock = std::move(clock); }

protected:
    std::uint64_t Now() const;

    IPresetManager* mPresetManager;
    PresetDataId mShownPreset;

private:
    Clock mClock;
};

} // namespace Corvane::JuceCorvaneLib

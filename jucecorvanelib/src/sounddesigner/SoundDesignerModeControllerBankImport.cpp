/*
 * Turns the preset archive at importFilePath into factory presets on disk, either one preset as
 * the instrument's Default or all of them as a bank. Both imports first read the archive and add
 * its presets to the database, then rewrite each preset's identity, derive the file path from it,
 * and write and register the file. importFilePath and importBankName must be set beforehand. The
 * outcome is left in the status message. The bank import polls the task state after each written
 * preset, so a cancel takes effect between presets.
 */
#include "jucecorvanelib/src/sounddesigner/SoundDesignerModeController.h"

#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/Preset/PresetPackImport.h"

#include "basictools/log/CLog.h"

#include <exception>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

namespace
{
constexpr const char* kCategory = "preset";
} // namespace

bool SoundDesignerModeController::ReadImportArchive(const std::string& startMessage, std::vector<PresetData>& presets)
{
    SetMessage(startMessage + importBankName, kImport);
    bool read = false;
    const std::string archive = importFilePath;
    // Reading and the database update happen under one hold of the message thread's lock.
    // Exceptions are caught inside the work, so a failure in either step, the database one
    // included, ends as read being false.
    const bool locked = WithMessageThreadState([&] {
        try
        {
            ImportOptions options = presetManager != nullptr ? presetManager->MakePackImportOptions() : ImportOptions{};
            read = Import(archive, presets, options);
            if (read && presetManager != nullptr)
                presetManager->AddPresetsToDataBase(presets, true);
        }
        catch (const std::exception& e)
        {
            CLOG(kCategory, CLog::kError, "Pack import failed: ", e.what());
            read = false;
        }
    });
    // This is a cancel rather than a bad file, so it gets its own message and the progress is set
    // to its end.
    if (!locked)
    {
        progress.store(1.0);
        SetMessage("Import cancelled", kWarning);
        return false;
    }
    if (!read)
    {
        SetMessage("Error when trying to open file", kError);
        return false;
    }
    return true;
}

bool SoundDesignerModeController::WriteAndRegister(const PresetData& preset, const std::string& path)
{
    // An empty path means no usable file name could be formed, and it is rejected before any
    // write.
    if (path.empty() || !PresetData::WritePresetFile(path, preset))
    {
        CLOG(kCategory, CLog::kError, "Cannot write preset ", path);
        return false;
    }
    if (presetManager != nullptr)
    {
        // The browser learns of the preset only once its file exists. The return value speaks of
        // the file alone, so a missing browser or a lock not obtained still gives true.
        if (IPresetBrowserController* browser = presetManager->FindPresetBrowserController())
            WithMessageThreadState([&] { browser->AddOrUpdatePreset(preset.id, path, 0, true); });
    }
    return true;
}

void SoundDesignerModeController::ImportAsDefaultBank()
{
    std::vector<PresetData> presets;
    if (!ReadImportArchive("Importing as default bank ", presets))
        return;
    // An empty archive is refused as well as one with several presets, since exactly one can
    // become the Default.
    if (presets.size() != 1)
    {
        SetMessage("Should have only one preset", kError);
        return;
    }
    // The whole identity is set before GetPresetFilePath is called, because the path is built from
    // it.
    PresetData& preset = presets.front();
    preset.id.factory = true;
    preset.id.factoryModified = false;
    preset.id.name = "Default";
    preset.id.pack = "Factory";
    preset.id.SetType("Template");
    preset.id.SetSubtype("");
    preset.id.characteristics.clear();
    const std::string root = presetsRoot + "/" + GetInstrumentFullName(preset.id.instrumentType, true);
    // The old Default stays until the new one has replaced it.
    if (WriteAndRegister(preset, preset.id.GetPresetFilePath(root, true)))
        SetMessage("Successfully imported as Default preset", kSuccess);
    else
        SetMessage("Cannot write Default preset", kError);
}

void SoundDesignerModeController::ImportAsFactoryBank()
{
    std::vector<PresetData> presets;
    if (!ReadImportArchive("Importing as factory bank ", presets))
        return;
    const std::string bank = importBankName;
    // Four presets advance the progress by 0.25 each. The zero for an empty archive avoids a
    // division by zero.
    const double step = presets.empty() ? 0.0 : 1.0 / static_cast<double>(presets.size());
    // Missing samples and failed writes do not stop the loop. They are remembered and reported
    // once at the end.
    bool missing = false;
    bool writeFailed = false;
    for (PresetData& preset : presets)
    {
        if (preset.id.instrumentType == kPresetPlayerInstrumentType)
        {
            // A player preset holds two slots, numbered from 1. Each is converted in a copy so
            // that its samples can be checked like those of a single preset.
            for (int part = 1; part <= 2; ++part)
            {
                PresetData single = preset;
                // The preset's own mode: a single-mode preset has no playing part 2.
                if (!single.ConvertOmnirackSlotToPluginSingle(part, preset.id.mode))
                {
                    SetMessage("Invalid Slot " + std::to_string(part) + "  for preset " + preset.id.name, kError);
                    // One slot that cannot be converted ends the whole import, and presets written
                    // before it stay in place.
                    return;
                }
                bool modified = false;
                const std::string report = CheckPresetSamples(
                    single, modified, sampleFolders(GetInstrumentFullName(single.id.instrumentType, true)));
                // The slot is written back only when the check changed something; otherwise the
                // preset keeps its original slot.
                if (modified)
                    preset.ReplaceOmnirackSlotWithPluginSingle(single, part);
                missing = missing || !report.empty();
            }
        }
        else
        {
            // Here the check works on the preset itself, so its changes need no copying back.
            bool modified = false;
            const std::string report = CheckPresetSamples(
                preset, modified, sampleFolders(GetInstrumentFullName(preset.id.instrumentType, true)));
            missing = missing || !report.empty();
        }
        preset.id.factory = true;
        preset.id.factoryModified = false;
        preset.id.pack = bank;
        const std::string root = presetsRoot + "/" + GetInstrumentFullName(preset.id.instrumentType, true);
        const std::string path = preset.id.GetPresetFilePath(root, true);
        if (path.empty())
            CLOG(kCategory, CLog::kError, "Cannot write preset with unsafe name or bank: ", preset.id.name);
        // The empty path was already logged above, so WriteAndRegister is not called for it and
        // does not log it again.
        if (path.empty() || !WriteAndRegister(preset, path))
            writeFailed = true;
        // Checked after the write, so the current preset is complete and the earlier ones are kept
        // when the import is cancelled.
        if (taskState.load() == kCancelRequested)
        {
            progress.store(1.0);
            SetMessage("Import cancelled", kWarning);
            return;
        }
        AddProgress(step);
    }
    // A failed write outranks missing samples. If both occurred, only the write error is shown.
    if (writeFailed)
        SetMessage("Some presets could not be written, please check the logs", kError);
    else if (missing)
        SetMessage("Samples not found in imported presets, please check the logs", kWarning);
    else
        SetMessage("Successfully imported as Factory", kSuccess);
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager

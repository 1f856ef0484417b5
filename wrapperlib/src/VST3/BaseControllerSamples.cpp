// BaseController: the sample export settings of instrument types, the
// sample transfer of presets in packs and to hardware devices, and resolving
// samples after a load.

#include "wrapperlib/src/VST3/BaseController.h"

#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/dialogs/SampleMissingPopup.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "wrapperlib/src/actions/SampleExportHelper.h"
#include "wrapperlib/src/actions/SampleExportSettings.h"
#include "wrapperlib/src/actions/SamplesManager.h"
#include "wrapperlib/src/VST3/IPresetConverter.h"

#include <optional>

namespace Corvane::WrapperLib
{

namespace
{
// Finds the sample export settings that fit a preset, runs sample transfers with them, and
// resolves samples after a load. Settings come from the samples manager of a slot holding the
// preset's instrument type, or from that type's actions file when no slot holds it. Without
// settings a transfer is skipped silently. Sending to hardware uses the same lookup after an
// optional conversion, and the last methods connect the live slots' managers to the popup for
// missing samples.
std::optional<SampleExportSettings> SettingsOfManager(const SamplesManager* manager)
{
    if (manager == nullptr)
        return std::nullopt;
    return manager->GetSettings();
}

/** The settings a preset's samples travel with; none when there are none. */
std::optional<SampleExportSettings> SettingsForPreset(BaseController& controller,
                                                      const JuceCorvaneLib::PresetData& preset)
{
    const std::uint32_t type = preset.id.instrumentType;
    // A preset of the plug-in itself belongs to slot 0, so its manager is asked directly. There is
    // no fallback to an actions file here: no manager means no settings.
    if (type == JuceCorvaneLib::kProductInstrumentType)
        return SettingsOfManager(controller.GetLiveSet().GetSlot(0).mSamplesManager.get());
    SampleExportSettings settings;
    if (!controller.GetSampleExportSettingsForType(type, settings))
        return std::nullopt;
    return settings;
}
} // namespace

// The first slot with this type decides. If it has no samples manager the answer is false, without
// trying later slots or the actions file, and settings is left untouched.
bool BaseController::GetSampleExportSettingsForType(std::uint32_t instrumentType, SampleExportSettings& settings)
{
    for (std::uint32_t slot = 0; slot < kSlotCount; ++slot)
    {
        const InstrumentSlot& record = mLiveSet.GetSlot(slot);
        if (record.mInstrumentId != static_cast<std::int32_t>(instrumentType))
            continue;
        const auto found = SettingsOfManager(record.mSamplesManager.get());
        if (!found)
            return false;
        settings = *found;
        return true;
    }
    return SampleExportHelper::ReadActionsFile(instrumentType, settings);
}

void BaseController::RunSampleTransfer(JuceCorvaneLib::PresetData& preset,
                                       std::vector<JuceCorvaneLib::FileToExport>& files, SampleExportRoutine routine)
{
    if (const auto settings = SettingsForPreset(*this, preset))
        routine(preset, files, *settings);
}

void BaseController::RunSampleImport(JuceCorvaneLib::PresetData& preset,
                                     std::vector<JuceCorvaneLib::FileToImport>& files, SampleImportRoutine routine)
{
    // The routine runs before this method returns, so the references it receives need only last
    // for the call. Without settings, files stays as it was passed in.
    if (const auto settings = SettingsForPreset(*this, preset))
        routine(preset, files, *settings);
}

void BaseController::PrepareToSendToHardware(JuceCorvaneLib::PresetData& preset,
                                             std::vector<JuceCorvaneLib::FileToExport>& targets, bool convert)
{
    try
    {
        if (convert)
        {
            CLOG("pc_comm", CLog::kDebug, "[PrepareToSendToHardware] Need to convert preset before sending -> ",
                 preset.id.name);
            ConvertPresetForHardware(preset, 0, preset.id.instrumentType);
        }
        // The lambda is called inside this call or, when no settings are found, not at all. Its
        // exceptions therefore reach the handler below, and capturing this is enough.
        SendPresetToHardware(preset, targets, false,
                             [this](JuceCorvaneLib::PresetData& p, std::vector<JuceCorvaneLib::FileToExport>& files,
                                    const SampleExportSettings& settings, const std::string& text, bool flag) {
                                 SamplesManager::SendToHardware(mOutputHWManager.get(), p, files, settings, text, flag);
                             });
    }
    catch (const std::exception& e)
    {
        // A missing samples folder, say: the device gets nothing.
        CLOG("pc_comm", CLog::kError, "[PrepareToSendToHardware] ", preset.id.name, " not sent: ", e.what());
    }
}

void BaseController::SendPresetToHardware(JuceCorvaneLib::PresetData& preset,
                                          std::vector<JuceCorvaneLib::FileToExport>& targets, bool flag,
                                          const HardwareSendRoutine& routine)
{
    if (const auto settings = SettingsForPreset(*this, preset))
        routine(preset, targets, *settings, std::string(), flag);
}

bool BaseController::ConvertPresetForHardware(JuceCorvaneLib::PresetData& preset, std::uint32_t slot,
                                              std::uint32_t instrumentType)
{
    PresetConversionContext context{mDescProxy, slot, preset, instrumentType};
    return GetPresetConverter().Convert(context);
}

void BaseController::FinishSlotPresetLoad(std::uint32_t slot)
{
    // A whole preset (slot 0) loads every part.
    const std::uint32_t first = slot == 0 ? 0 : slot;
    // Slot 0 gives the range 0 to kSlotCount - 1, slot 3 just 3 to 3. The second loop test keeps a
    // slot number past the end from being looked up.
    const std::uint32_t last = slot == 0 ? kSlotCount - 1 : slot;
    for (std::uint32_t s = first; s <= last && s < kSlotCount; ++s)
    {
        const SlotData view = GetSlotView(s);
        if (view.mSlot == nullptr || view.mSlot->mSamplesManager == nullptr)
            continue;
        // Caught per slot, so that one part's failure stops neither the parts after it nor the
        // reload of the mappings.
        try
        {
            view.mSlot->mSamplesManager->ResolveAllSamples();
        }
        catch (const std::exception& e)
        {
            CLOG("preset", CLog::kError, "Resolving the samples of slot ", s, " failed: ", e.what());
        }
    }
    // Gets the slot as passed in, not the loop's: 0 still stands for the whole preset.
    ReloadMappingsAfterLoad(slot);
}

JuceCorvaneLib::SampleMissingPopup* BaseController::GetSampleMissingPopup()
{
    JuceCorvaneLib::DeclarativeUI::UIBuilder* builder = GetSlotUIBuilder(0);
    // The result is null without a builder, and also when the builder has no such popup or one of
    // another type, as dynamic_cast passes a null pointer through.
    return builder == nullptr ? nullptr
                              : dynamic_cast<JuceCorvaneLib::SampleMissingPopup*>(builder->sampleMissingPopup);
}

void BaseController::RegisterSamplesManagers(JuceCorvaneLib::SampleMissingPopup& popup)
{
    for (std::uint32_t slot = 0; slot < kSlotCount; ++slot)
    {
        SamplesManager* manager = mLiveSet.GetSlot(slot).mSamplesManager.get();
        if (manager == nullptr)
            continue;
        popup.RegisterSamplesManager(*manager);
        // Reports only after registering, so the popup already knows the manager when the statuses
        // go out.
        manager->ReportSampleStatuses();
    }
}

} // namespace Corvane::WrapperLib

/*
 * Reads a preset file, checks and converts it for the asking instrument, and hands it to the
 * preset manager. Load runs the whole path: InitPresetToLoad stores the request and prepares the
 * data, ApplyPresetToLoad passes it on, then the result is reported and the asker told. Both steps
 * share mRequest and the flag mLoadPending, which is up while a request is under way and comes
 * down when it is refused or applied. LoadStep and LoadPreset apply data already at hand and touch
 * neither.
 */
#include "jucecorvanelib/src/Preset/PresetLoader.h"

#include "basictools/log/CLog.h"
#include "basictools/timing/CTiming.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/IPresetParamWrapper.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/Preset/PresetLog.h"

#include <charconv>
#include <filesystem>
#include <optional>
#include <system_error>

namespace Corvane::JuceCorvaneLib
{

namespace
{

/** The major version of a saved product version: absent when the text has
    no "." (nothing to check), -1 when the text before it is no number. */
std::optional<long> SavedMajorVersion(const std::string& version)
{
    // "3.1.2" gives 3 and "3" gives no value. "3x.1", ".5" and "-2.0" give -1: the number must
    // fill the text up to the first point, which the test of stop against end ensures.
    const auto point = version.find('.');
    if (version.empty() || point == std::string::npos)
        return std::nullopt;
    long major = 0;
    const char* end = version.data() + point;
    const auto [stop, error] = std::from_chars(version.data(), end, major, 10);
    if (point == 0 || error != std::errc() || stop != end || major < 0)
        return -1;
    return major;
}

bool PathExists(const std::string& path)
{
    // The error_code form gives false for a failed lookup instead of throwing; u8path is used
    // because the path is UTF-8.
    std::error_code error;
    return !path.empty() && std::filesystem::exists(std::filesystem::u8path(path), error);
}

} // namespace

// The manager is used without a null test, so it must be non-null and outlive the loader.
PresetLoader::PresetLoader(IPresetManager* presetManager) : mPresetManager(presetManager) {}

PresetLoader::~PresetLoader() = default;

void PresetLoader::ResetRequest()
{
    mLoadPending.exchange(false);
    mRequest = PresetLoadRequest();
}

void PresetLoader::Load(const PresetLoadRequest& request)
{
    PresetData preset;
    // Applying needs kPresetReady and works with mRequest, the copy InitPresetToLoad has just
    // stored. The asker's callback comes last and is called for a refused load too; kSuperseded is
    // never given here.
    const PresetLoadResult prepared = InitPresetToLoad(request, preset, true);
    const bool applied = prepared == kPresetReady && ApplyPresetToLoad(mRequest, preset);
    ReportResult(request, prepared, applied);
    if (request.done)
        request.done(applied ? PresetLoadOutcome::kApplied : PresetLoadOutcome::kFailed);
}

void PresetLoader::ReportResult(const PresetLoadRequest& request, PresetLoadResult prepared, bool applied)
{
    // Parts are cleared and filled without a word to the user.
    if (request.slot != 0)
        return;
    // A preset that was prepared but not applied is reported as kPresetRefused; a preparation
    // error keeps its own code, so a missing file stays kPresetFileMissing.
    const PresetLoadResult result = prepared != kPresetReady ? prepared : applied ? kPresetReady : kPresetRefused;
    mPresetManager->PostLoadResult(result);
}

std::int32_t PresetLoader::LoadStep(PresetData& preset, const PresetLoadRequest& request)
{
    // Zero means success here, the reverse of the bool it is made from.
    return mPresetManager->ApplyPreparedPreset(preset, request) ? 0 : 1;
}

bool PresetLoader::HasForbiddenInstrument(const PresetData& preset) const
{
    for (const std::uint32_t type : preset.GetInstrumentTypes())
        if (mForbiddenInstruments.count(type) != 0)
            return true;
    return false;
}

std::string PresetLoader::GetInstrumentNames(const PresetData& preset)
{
    std::string names;
    for (const std::uint32_t type : preset.GetInstrumentTypes())
    {
        if (!names.empty())
            names += ", ";
        names += GetInstrumentTypeName(type);
    }
    return names.empty() ? "No instrument" : names;
}

PresetLoadResult PresetLoader::InitPresetToLoad(const PresetLoadRequest& request, PresetData& preset,
                                                bool recordUndo)
{
    // The flag is down while mRequest is overwritten and goes up once the new request is whole.
    mLoadPending.exchange(false);
    mRequest = request;
    mLoadPending.exchange(true);
    // A refused request clears the flag again: a flag left set would keep the
    // manager's conversions refused until another preset loads.
    const auto refuse = [this](PresetLoadResult result) {
        mLoadPending.exchange(false);
        return result;
    };

    if (recordUndo)
        mPresetManager->RecordUndoBeforeLoad(static_cast<std::int32_t>(request.slot));

    const int slot = static_cast<int>(request.slot);
    if (!PathExists(request.path))
    {
        if (slot == 0)
        {
            CLOG(kPresetLog, CLog::kError, "Error preset file does not exist at path: ", request.path);
            return refuse(kPresetFileMissing);
        }
        // Clearing a part of the current preset.
        preset = mPresetManager->GetCurrentPreset();
        // ApplyPresetToLoad turns down a preset without a name, so an unnamed current preset gets
        // one first.
        if (preset.id.name.empty())
            preset.id.name = "Tmp";
        preset.id.mode = PresetDataId::kModeMulti;
        preset.RemoveSlot(slot);
        mPresetManager->SetModified(true);
        if (mPresetManager->HasListeners())
        {
            mPresetManager->SetEditedMessage(mPresetManager->GetCurrentPresetId(), slot, -1);
            mPresetManager->PostMessageToListeners(IPresetManager::kMessagePresetEdited);
        }
        return kPresetReady;
    }

    if (!PresetData::ReadPresetFile(request.path, preset, request.readFlags))
    {
        // The caller gets an empty preset here and from the version checks, while the other
        // refusals after reading leave it filled: go by the result, not by the data.
        preset = PresetData();
        CLOG(kPresetLog, CLog::kError, "Error could not read preset file");
        return refuse(kPresetRefused);
    }

    if (HasForbiddenInstrument(preset))
    {
        CLOG(kPresetLog, CLog::kError, "Error preset includes forbidden instrument: ", GetInstrumentNames(preset));
        return refuse(kPresetRefused);
    }

    if (const std::optional<long> savedMajor = SavedMajorVersion(preset.GetVersion()))
    {
        if (*savedMajor < 0)
        {
            preset = PresetData();
            CLOG(kPresetLog, CLog::kError,
                 "Error while checking if the current plugin's version is compatible with the preset's version");
            return refuse(kPresetRefused);
        }
        // Only major numbers count: with an instrument at 3, a preset saved by "3.9" passes and
        // one saved by "4.0" is refused. The type looked up is the file's own, so this must
        // precede the conversion below, which can change it.
        const long instrumentMajor = GetInstrumentTypeEntry(preset.id.instrumentType).majorVersion;
        if (*savedMajor > instrumentMajor)
        {
            preset = PresetData();
            CLOG(kPresetLog, CLog::kError, "Error instrument preset version mismatch: ", *savedMajor, " > ",
                 instrumentMajor);
            return refuse(kPresetRefused);
        }
    }

    if (preset.id.GetPlaylistPreset() != 0 && !IsPresetPlayerType(request.instrumentType) &&
        IsPresetPlayerType(preset.id.instrumentType))
    {
        CLOG(kPresetLog, CLog::kWarning,
             "Loading a playlist Omnirack preset into a single product: automatic conversion done");
        // A single product cannot hold a rack, so slot 1 is converted to a single preset and must
        // then match the requested type.
        preset.ConvertOmnirackSlotToPluginSingle(1, preset.id.mode);
        if (preset.id.instrumentType != request.instrumentType)
        {
            CLOG(kPresetLog, CLog::kError, "Preset converted coming from instrument ",
                 GetInstrumentTypeName(preset.id.instrumentType));
            return refuse(kPresetRefused);
        }
    }

    preset.ApplyCompatibilityUpdates();

    if (slot != 0)
    {
        // A part load ends in this branch, with the flag left up for ApplyPresetToLoad. The
        // browser's last open time further down is thus updated for whole presets only.
        preset.ConvertPresetToOmnirackSlot(slot, PresetDataId::kModeMulti);
        mPresetManager->SetModified(true);
        if (mPresetManager->HasListeners())
        {
            mPresetManager->SetEditedMessage(mPresetManager->GetCurrentPresetId(), slot, -1);
            mPresetManager->PostMessageToListeners(IPresetManager::kMessagePresetEdited);
        }
        return kPresetReady;
    }

    if (IsPresetPlayerType(request.instrumentType) && !IsPresetPlayerType(preset.id.instrumentType))
    {
        preset.ConvertPresetToOmnirackSlot(1, PresetDataId::kModeSingle);
        preset.SetFxSelectorsFromFirstChild();
    }
    if (IPresetBrowserController* browser = mPresetManager->FindPresetBrowserController())
        browser->UpdateLastOpenTime(request.path);
    return kPresetReady;
}

// An empty path is accepted for a part, where it means clearing, but not for a whole preset. The
// flag stays up while the manager applies the data and is down before FinishSynchronousLoad runs.
// A request with async set gets no notice from here.
bool PresetLoader::ApplyPresetToLoad(const PresetLoadRequest& request, PresetData& preset)
{
    // Nothing is applied: the pending flag goes too, as for a refused file.
    if (preset.id.name.empty() || preset.id.pack.empty() || (request.slot == 0 && request.path.empty()))
    {
        mLoadPending.exchange(false);
        return false;
    }
    const bool result = mPresetManager->ApplyPreparedPreset(preset, request);
    mLoadPending.exchange(false);
    if (request.async == 0)
        FinishSynchronousLoad(request);
    return result;
}

void PresetLoader::FinishSynchronousLoad(const PresetLoadRequest& request)
{
    if (request.markModified)
    {
        // The mark is set first, so that it is in place when the change is announced.
        mPresetManager->SetModified(true);
        mPresetManager->NotifyPresetChanged();
    }
    // The preset is applied by now: a missing browser only loses the notice.
    IPresetBrowserController* browser = mPresetManager->FindPresetBrowserController();
    if (browser == nullptr)
        CLOG(kPresetLog, CLog::kWarning,
             "The preset Browser Controller hasn't been created yet: the load is not reported to it");
    else
        browser->OnPresetLoaded(request.slot != 0);
}

// Sends the data straight to the wrapper, with no file, version check or pending flag involved.
// Bank and preset name are both required, as in ApplyPresetToLoad.
bool PresetLoader::LoadPreset(const PresetData& preset, std::int32_t slot, IPresetParamWrapper& wrapper,
                              ParamSelection selection, std::int32_t async)
{
    if (preset.id.name.empty() || preset.id.pack.empty())
    {
        CLOG(kPresetLog, CLog::kError, "can not load a preset that has no bank nor preset name : ",
             preset.id.ToString());
        return false;
    }
    std::string label = "PresetLoader::LoadPreset " + preset.id.ToString();
    for (const PresetDataId& part : preset.children)
        label += "\n Single - " + part.ToString();
    // Being named, the timer lives until the return and spans ApplyPreset; an unnamed temporary
    // would be gone before that call.
    const CTiming timing(label, "timing", CLog::kInfo, true);
    return wrapper.ApplyPreset(preset, slot, async, selection);
}

} // namespace Corvane::JuceCorvaneLib

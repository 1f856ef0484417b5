// Preset commands of the console: browsing and loading, listing, the current
// preset, saving, importing and exporting, and deleting banks.

#include "wrapperlib/src/Remote/RemoteController.h"

#include "basictools/log/CLog.h"
#include "basictools/path/FileTools.h"
#include "basictools/stl/CLocaleNumbers.h"
#include "basictools/stl/StlUtils.h"
#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/PresetPackImport.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"
#include "wrapperlib/src/CorvaneProcessor/PluginsManager/PlugInsManager.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/actions/EngineCache.h"
#include "ziptool/src/ZipTool.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>

namespace Corvane::WrapperLib
{

namespace
{
using JuceCorvaneLib::IPresetBrowserController;
using JuceCorvaneLib::PresetData;
using JuceCorvaneLib::PresetDataId;

// Passed as the first argument of both GetFilteredPresets calls below, so listing and exporting
// ask for the same mode.
constexpr std::int32_t kAnyMode = 2;
// The origin that leaves both kinds in. CommandList narrows it to 0 for factory presets or 1 for
// user presets.
constexpr std::int32_t kFactoryAndUser = 2;
// Handed on with each load by path. The console tests compare the recorded flags with 3, so the
// two have to change together.
constexpr std::int32_t kReadFlags = 3;
constexpr std::uint32_t kRevision = 1;
constexpr const char* kLoadFailed = "Error: failed to load preset";

/** The type a name gives, base name first, then full name; 0 for none. */
std::int32_t InstrumentTypeOf(const std::string& name)
{
    // Zero doubles as "no match", so the full-name lookup runs only when the base name is unknown,
    // and a zero after both means the name is unknown to either table.
    std::uint32_t type = JuceCorvaneLib::GetInstrumentTypeFromName(name);
    if (type == 0)
        type = JuceCorvaneLib::GetInstrumentTypeFromFullName(name);
    return static_cast<std::int32_t>(type);
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

/** Paths the user names are taken as given, but only absolute ones: a
    relative path would depend on the host's working folder. */
bool IsAbsolute(const std::string& path)
{
    // The emptiness test has to come first, because front() on an empty string is undefined.
    return !path.empty() && path.front() == '/';
}

std::string NotAbsolute(const std::string& path)
{
    return "Error: path must be absolute: " + path;
}

/** What an import that placed nothing answers: what it refused. */
std::string NothingImported(const std::string& path, const std::vector<std::string>& refused,
                            const std::vector<std::string>& others)
{
    // The parts build one sentence. With refused = {"Huge"} and no other entries the answer ends
    // in `; presets refused (too large or unreadable): "Huge"`.
    std::string answer = "Error: nothing was imported from " + path;
    const auto list = [](const std::vector<std::string>& names) {
        std::string text;
        for (const std::string& name : names)
            text += (text.empty() ? "" : ", ") + Quoted(name);
        // The separator is put before each name but the first, so a single name carries no comma.
        return text;
    };
    if (!refused.empty())
        answer += "; presets refused (too large or unreadable): " + list(refused);
    if (!others.empty())
        answer += "; entries that are no presets: " + list(others);
    // Reached with both lists empty only for a pack that had nothing to report, and a colon then
    // replaces the semicolon clauses.
    if (refused.empty() && others.empty())
        answer += ": the pack holds no preset";
    return answer;
}
/** Why a pack cannot be read at all, for the answer; empty when it may be. */
std::string UnreadablePackCause(const std::string& path)
{
    // Only a regular file goes on to the archive test. A folder or any other status falls into the
    // default branch and is never opened as a zip.
    switch (GetPathStatus(path))
    {
    case PathStatus::kMissing:
        return "the file does not exist";
    case PathStatus::kFile:
        break;
    default:
        return "it is not a regular file";
    }
    try
    {
        // Called only to see whether it throws; the listed entries are dropped. An empty cause
        // therefore means the archive could be listed, not that its presets could be imported.
        zip::ListEntries(path);
        return {};
    }
    catch (const std::exception&)
    {
        return "the file is not a zip archive";
    }
}

/** What the user is told while the library cannot list presets. */
std::string Unavailable(const JuceCorvaneLib::IPresetManager& presets)
{
    // The reason may be empty, and the sentence then ends without a colon.
    const std::string& reason = presets.GetLibraryUnavailable();
    return "the preset library is unavailable" + (reason.empty() ? "" : ": " + reason);
}

std::string ImportFailed(const std::string& path)
{
    // The file is examined after the import has already failed, so this explains the failure and
    // does not decide it. When no cause is found, the answer is only the general sentence.
    const std::string cause = UnreadablePackCause(path);
    return "Error: An error occurred while importing " + path + (cause.empty() ? "" : ": " + cause);
}
} // namespace

// Gives the browser or throws, so callers can use the reference without a check. The command
// handlers here let the exception pass, and whoever runs the command has to turn it into an
// answer.
IPresetBrowserController& RemoteController::Browser() const
{
    JuceCorvaneLib::IPresetManager* presets = mController->GetPresetManager();
    if (presets == nullptr)
        throw std::runtime_error("the preset library is unavailable: the instrument has no preset manager");
    IPresetBrowserController* browser = presets->FindPresetBrowserController();
    if (browser == nullptr)
    {
        // What the user is told, not the missing object's name: the browser
        // is never made once the library could not be opened.
        throw std::runtime_error(Unavailable(*presets));
    }
    return *browser;
}

// Prefers the manager's own reason for the failed save. It has to be read before another save is
// tried, since it describes the last one.
std::string RemoteController::SaveRefusal(const JuceCorvaneLib::IPresetManager& presets)
{
    const std::string& problem = presets.GetLastSaveProblem();
    return "Error: " + (problem.empty() ? std::string("failed to save preset") : problem);
}

std::string RemoteController::CommandNextOrPrevious(const Tokens& tokens)
{
    // The steps of the host's "Next Preset" and "Previous Preset": the
    // browser's list is filled once the library is indexed.
    IPresetBrowserController& browser = Browser();
    // Has to run before the model is looked at, or a list that was not filled yet would be taken
    // for an empty one.
    browser.CheckDatabasePopulated();
    const JuceCorvaneLib::PresetBrowserModel* model = browser.GetModel();
    // An empty list is refused before stepping, so neither NextPreset nor PreviousPreset is called
    // with nothing to step to.
    if (model == nullptr || model->results.empty())
        return "Error: failed to load preset";
    // Only "next" is compared, and any other command word routed here steps back.
    if (tokens[0] == "next")
        browser.NextPreset(true);
    else
        browser.PreviousPreset(true);
    // The step changes the model that the pointer already refers to, so the name read here is that
    // of the preset just reached. An empty name counts as a failed load.
    if (model->currentPreset.name.empty())
        return "Error: failed to load preset";
    return "Loaded preset: " + model->currentPreset.name;
}

// Narrows the request down to one file and hands it to LoadAndAnswer. The checks run from the
// words themselves to the search result, so a wrong instrument or bank gets its own message
// instead of "preset not found".
std::string RemoteController::CommandLoad(const Tokens& tokens)
{
    const std::string& command = tokens[0];
    if (tokens.size() < 2 || tokens.size() > 4)
        return "Error: incorrect number of arguments in command '" + command + "'.\nusage: " + command +
               " preset [bank] [instrument]";
    // Slot 0 stands for the whole instrument and a higher one for a part: "load2" gives 2, which
    // also travels to the browser as the load's target.
    const std::uint32_t slot = SlotOfCommand(command);
    IPresetBrowserController& browser = Browser();
    const std::string& preset = tokens[1];
    // Bank and instrument are optional, yet both are read whatever the word count. This relies on
    // Tokens giving an empty string for an index past its end, as "load Pluck" does with 2 and 3.
    const std::string& bank = tokens[2];
    const std::string& instrumentName = tokens[3];

    // Zero stays in place when no instrument was named, and the search then does not filter by
    // type.
    std::int32_t instrument = 0;
    if (!instrumentName.empty())
    {
        instrument = InstrumentTypeOf(instrumentName);
        if (instrument == 0)
            return "Error: unknown instrument " + instrumentName;
    }
    if (!bank.empty() && !browser.PackExists(bank))
        return "Error: unknown bank " + bank;
    // `load2 ""` empties part 2 by loading an empty path. The main slot has no such form: with
    // slot 0 the empty name goes on to the search.
    if (slot != 0 && preset.empty() && bank.empty() && instrumentName.empty())
        return LoadAndAnswer(browser, slot, "");

    const auto files = browser.FindPresetFiles(preset, bank, instrument);
    if (files.empty())
        return "Error: preset not found.";
    // Several matches are never resolved by picking one. The paths are listed so that the user can
    // add a bank or instrument: "Pad" in Factory and User is ambiguous, "Pad User" is not.
    if (files.size() > 1)
    {
        std::vector<std::string> paths;
        for (const auto& file : files)
            paths.push_back(file.first);
        return "Error: ambiguous preset. Could be:\n" + stlutils::join("\n", paths);
    }
    // The second member of a match is its instrument type. The test needs the match, so it can
    // only come after the search, and slot 0 is exempt from it.
    if (slot != 0 && files.front().second == static_cast<std::int32_t>(JuceCorvaneLib::kPresetPlayerInstrumentType))
        return "Error: can't load an Omnirack preset in a part.";
    return LoadAndAnswer(browser, slot, files.front().first);
}

std::string RemoteController::LoadAndAnswer(IPresetBrowserController& browser, std::uint32_t slot,
                                            const std::string& path)
{
    // The answer waits until the preset's values are in force (or it was
    // given up), as a client reads them next: at once when nothing plays,
    // else after the preset's fade.
    struct Ending
    {
        // Tells the callback whether LoadPresetFromPathThen has come back. Until then an outcome
        // is parked in `early`; afterwards it goes through `later`.
        bool returned = false;
        std::optional<std::string> early;
        std::function<void(std::string)> later;
    };
    // Shared with the callback, which may run after this method has returned, when a local object
    // would be gone. The fields have no lock, so the callback must run on the thread that runs the
    // command.
    const auto ending = std::make_shared<Ending>();
    const bool submitted = browser.LoadPresetFromPathThen(
        false, static_cast<std::int32_t>(slot), path, kReadFlags, false,
        [ending](JuceCorvaneLib::PresetLoadOutcome outcome) {
            // Success answers with an empty string, and any outcome other than kApplied gives the
            // failure text.
            std::string answer =
                outcome == JuceCorvaneLib::PresetLoadOutcome::kApplied ? std::string() : std::string(kLoadFailed);
            if (!ending->returned)
                ending->early = std::move(answer);
            else if (ending->later)
                ending->later(std::move(answer));
        });
    // A load that was not accepted is answered directly, even if the callback left something in
    // `early`.
    if (!submitted)
        return kLoadFailed;
    // Set only after the call has returned. Setting it earlier would send an immediate outcome to
    // `later`, which is still empty, and the answer would be lost.
    ending->returned = true;
    if (ending->early)
        return *ending->early;
    // Asked for only when no outcome is there yet, since from here on the answer is given through
    // this function. The empty string returned below is then not the answer.
    ending->later = DeferAnswer();
    return {};
}

// Completes the word at `index`, using the other words as filters. A word that is not yet a full,
// known name is dropped as a filter, so a half-typed bank does not hide all presets.
std::string RemoteController::CompleteLoad(const Tokens& tokens, std::uint64_t index)
{
    IPresetBrowserController& browser = Browser();
    const std::int32_t instrument = tokens[3].empty() ? 0 : InstrumentTypeOf(tokens[3]);
    const std::string knownPreset = browser.PresetNameExists(tokens[1]) ? tokens[1] : std::string();
    const std::string knownBank = browser.PackExists(tokens[2]) ? tokens[2] : std::string();
    switch (index)
    {
    // The index is that of the token: 1 preset, 2 bank, 3 instrument. For "load Pad U" at index 2,
    // "Pad" is known and filters the banks beginning with "U", which leaves "User".
    case 1: return stlutils::join("\n", browser.FindPresetNames(tokens[1], knownBank, instrument));
    case 2: return stlutils::join("\n", browser.FindBankNames(tokens[2], knownPreset, instrument));
    case 3: return stlutils::join("\n", browser.FindInstrumentNames(tokens[3], knownPreset, knownBank));
    default: return {};
    }
}

std::string RemoteController::CommandIsLoadingPreset(const Tokens&)
{
    JuceCorvaneLib::IPresetManager* presets = mController->GetPresetManager();
    if (presets == nullptr)
        return "Error: no access to preset manager.";
    // Either source is enough: the loader itself may be idle while the manager still counts as
    // busy.
    return presets->GetLoader().IsLoading() || presets->IsBusyLoading() ? "true" : "false";
}

std::string RemoteController::CommandSmoothTransition(const Tokens& tokens)
{
    // The word is checked before the engines are looked up, so a mistyped argument is reported as
    // such even without an engine mixer.
    const bool on = tokens[1] == "on";
    if (!on && tokens[1] != "off")
        return "Error: invalid parameter, please use 'on' or 'off'";
    PlugInsManager* engines = mController->GetPlugInsManager();
    if (engines == nullptr)
        return "Error: no engine mixer";
    if (!on)
    {
        // Kind 0 means no transition, and the wait is switched off with it so that neither setting
        // outlives the other.
        engines->mTransitionKind = 0;
        engines->mWaitForAsyncLoad = false;
        return "Successfully disabled smooth preset transition";
    }
    // Slot 0's engine cache; without a transition of its own the product uses "auto".
    const EngineCache* cache = mController->GetLiveSet().GetSlot(0).mEngineCache.get();
    // Without a cache the default settings stand in, so the two lines below need no null check of
    // their own.
    const EngineCacheSettings settings = cache != nullptr ? cache->GetSettings() : EngineCacheSettings();
    // A kind of 0 in the settings would leave the transition off, so it is replaced by 3, "auto".
    // A product that sets 2 keeps 2.
    engines->mTransitionKind = settings.mTransitionKind != 0 ? settings.mTransitionKind : 3;
    engines->mWaitForAsyncLoad = settings.mWaitForAsyncLoad;
    return "Successfully enabled smooth preset transition";
}

// Serves two commands: "list" takes at most the word "factory_only", while "list_presets" takes
// origin, bank and instrument. It walks the selected instruments and writes one line per preset,
// with name, bank and instrument in quotes.
std::string RemoteController::CommandList(const Tokens& tokens)
{
    const bool filtered = tokens[0] == "list_presets";
    // A word that is not recognised, such as "all", leaves both origins in and is not an error.
    std::int32_t origin = kFactoryAndUser;
    if (!filtered && tokens[1] == "factory_only")
        origin = 0;
    else if (filtered && tokens[1] == "factory")
        origin = 0;
    else if (filtered && tokens[1] == "user")
        origin = 1;
    const std::string bank = filtered ? tokens[2] : std::string();
    std::int32_t wanted = 0;
    if (filtered && !tokens[3].empty())
    {
        // Only the base-name table is asked here, unlike in CommandLoad, which also tries full
        // names.
        wanted = static_cast<std::int32_t>(JuceCorvaneLib::GetInstrumentTypeFromName(tokens[3]));
        if (wanted == 0)
            return "Could not find instrument " + tokens[3];
    }

    IPresetBrowserController& browser = Browser();
    // A library without a database lists nothing: that is no empty list.
    if (!browser.HasDatabase())
        return "Error: " + Unavailable(*mController->GetPresetManager());
    const JuceCorvaneLib::PresetBrowserModel* model = browser.GetModel();
    // No model gives an empty answer, whereas a library without a database was already answered
    // with an error above.
    if (model == nullptr)
        return {};
    std::string answer;
    for (const std::string& key : model->selectedInstrumentKeys)
    {
        // Keys of the browser's own model; one that is no number names no instrument.
        const std::optional<long long> read = key.empty() ? 0LL : ReadIntegerText(key, INT32_MIN, INT32_MAX);
        if (!read)
            continue;
        // The cast cannot lose anything, because the key was read with the bounds of a 32-bit
        // integer. An empty key becomes 0.
        const auto instrument = static_cast<std::int32_t>(*read);
        // With wanted = 2 and the keys "2" and "60", only the first is queried.
        if (wanted != 0 && instrument != wanted)
            continue;
        const std::string instrumentName =
            JuceCorvaneLib::GetInstrumentFullName(static_cast<std::uint32_t>(instrument), true);
        for (const PresetDataId& preset :
             browser.GetFilteredPresets(kAnyMode, bank, origin, "", instrument, "", {}, false))
            answer += Quoted(preset.name) + " " + Quoted(preset.pack) + " " + Quoted(instrumentName) + "\n";
    }
    return answer;
}

std::string RemoteController::CommandGetPreset(const Tokens& tokens)
{
    if (tokens.size() > 1)
        return "Error: You don't need to provide arguments to this command.\n";
    JuceCorvaneLib::IPresetManager* presets = mController->GetPresetManager();
    if (presets == nullptr)
        return "Error: no preset manager";
    // As with loading, 0 is the whole preset and a higher slot a part, so the parts are counted
    // from 1 below.
    const std::uint32_t slot = SlotOfCommand(tokens[0]);
    if (slot == 0)
    {
        const PresetDataId current = presets->GetCurrentPresetId();
        return current.name + "\n" + current.pack;
    }
    const std::vector<PresetDataId> parts = presets->GetCurrentPartIdentities();
    // A part beyond those of the current preset is an empty answer, not an error: one part and
    // slot 2 gives 1 < 2. The test also keeps the index below in range.
    if (parts.size() < slot)
        return {};
    return parts[slot - 1].name + "\n" + parts[slot - 1].pack;
}

std::string RemoteController::CommandSave(const Tokens&)
{
    return Browser().SaveCurrentPreset(false) ? std::string() : "Error: failed to save preset";
}

std::string RemoteController::CommandSaveAs(const Tokens& tokens)
{
    if (tokens.size() < 3)
        return UsageError("saveas");
    JuceCorvaneLib::IPresetManager* presets = mController->GetPresetManager();
    if (presets == nullptr)
        return "Error: no preset manager";
    PresetData record;
    // The whole current preset is fetched first and its bank and name are replaced afterwards. In
    // the other order the fetch could overwrite the new identity.
    presets->GetCurrentPresetData(record);
    record.id.pack = tokens[1];
    record.id.name = tokens[2];
    if (!presets->SavePresetAs(record))
        return SaveRefusal(*presets);
    // Written, but the library may not list it: the user is told so.
    const std::string& problem = presets->GetLastSaveProblem();
    return problem.empty() ? std::string("saved") : "saved: " + problem;
}

std::string RemoteController::CommandSaveTo(const Tokens& tokens)
{
    const std::string& path = tokens[1];
    if (path.empty())
        return "Error: missing argument for command 'saveto'.\nusage: saveto filepath";
    // Checked before the manager and the library, so a relative path gets this answer in either
    // state.
    if (!IsAbsolute(path))
        return NotAbsolute(path);
    JuceCorvaneLib::IPresetManager* presets = mController->GetPresetManager();
    if (presets == nullptr)
        return "Error: no preset manager";
    // Without a library nothing is saved anywhere, as the user was told.
    if (presets->GetLibraryRoot().empty())
        return "Error: Cannot save the preset: " + presets->DescribeMissingLibrary();
    PresetData record;
    presets->GetCurrentPresetData(record);
    // Writes the record straight to the path and does not go through SavePresetAs, so bank and
    // name stay those of the current preset.
    if (!PresetData::WritePresetFile(path, record))
        return "Error: could not write the preset file " + path;
    return {};
}

// The file name's extension picks one of three ways: the playlist archive, a Sysex file, or a
// preset pack for all the rest. Only a pack's failure is explained by ImportFailed.
std::string RemoteController::CommandImport(const Tokens& tokens)
{
    if (tokens.size() != 2)
        return "Error: incorrect number of arguments in command 'import'.\nusage:\n" + GetUsage("import");
    const std::string& path = tokens[1];
    if (!IsAbsolute(path))
        return NotAbsolute(path);
    // The extension of the file's name, never one of a folder on the way.
    const std::string fileName = path.substr(path.rfind('/') + 1);
    // Searched in the file name alone: "/x/a.b/file" gives "file", which has no dot, and is
    // refused.
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string::npos)
        return "Error: no file extension in " + path;
    const std::string extension = fileName.substr(dot);

    JuceCorvaneLib::IPresetManager* presets = mController->GetPresetManager();
    if (presets == nullptr)
        return "Error: no preset manager";
    // Fetched before the kinds are told apart, so without a browser each kind of import ends in
    // the exception.
    IPresetBrowserController& browser = Browser();

    const std::string playlistExtension = browser.GetPlaylistArchiveExtension();
    if (!playlistExtension.empty() && extension == playlistExtension)
        return browser.ImportPlaylist(path) ? std::string() : "Error: Couldn't import playlist";

    // A lowered copy is used for the Sysex test, so ".SYX" matches too, while the playlist
    // extension above is compared as written.
    std::string lowered = extension;
    // Taking an unsigned char matters: std::tolower is undefined for the negative values a plain
    // char may hold.
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lowered == ".syx")
    {
        std::vector<PresetData> converted;
        // The overload with an error code reports a path that cannot be examined instead of
        // throwing, as this stands outside the try block below.
        std::error_code error;
        const auto status = std::filesystem::status(path, error);
        if (!error && status.type() != std::filesystem::file_type::not_found)
        {
            presets->RecordUsageEvent("Preset", "Import Sysex", std::nullopt, kRevision);
            presets->ConvertSysexFile(path, converted, "User");
        }
        // A missing file and one that gave no preset both leave the list empty and share this
        // answer.
        return converted.empty() ? "Error: The Sysex file could not be converted." : std::string();
    }

    presets->RecordUsageEvent("Preset", "Import Files", std::nullopt, kRevision);
    try
    {
        // These lists are filled through pointers and a reference held by the options, so they
        // have to live until Import has returned.
        std::vector<PresetData> records;
        std::vector<JuceCorvaneLib::FileToImport> carried;
        std::vector<std::string> refused;
        std::vector<std::string> others;
        JuceCorvaneLib::ImportOptions options;
        options.extraFiles = &carried;
        options.failedNames = &refused;
        options.otherContent = [&others](const std::string& name, const std::string&) { others.push_back(name); };
        if (!JuceCorvaneLib::Import(path, records, options))
            return ImportFailed(path);
        // A pack that placed nothing is no success, whatever it held.
        if (records.empty() && carried.empty())
            return NothingImported(path, refused, others);
        // The presets read only count once they are placed in the library.
        if (records.empty() || presets->AddPresetsToDataBase(records, true))
            return {};
    }
    catch (const std::exception&)
    {
    }
    // Reached when the presets could not be placed in the library or something threw; the file is
    // then examined for a cause.
    return ImportFailed(path);
}

std::string RemoteController::CommandExport(const Tokens& tokens)
{
    if (tokens.size() != 3)
        return "Error: incorrect number of arguments in command 'export'.\nusage:\n" + GetUsage("export");
    const std::string& bank = tokens[1];
    const std::string& path = tokens[2];
    if (!IsAbsolute(path))
        return NotAbsolute(path);
    JuceCorvaneLib::IPresetManager* presets = mController->GetPresetManager();
    if (presets == nullptr)
        return "Error: no preset manager";
    if (presets->GetLibraryRoot().empty())
        return "Error: Cannot export the presets: " + presets->DescribeMissingLibrary();
    IPresetBrowserController& browser = Browser();

    std::vector<PresetData> records;
    for (const PresetDataId& preset :
         browser.GetFilteredPresets(kAnyMode, bank, kFactoryAndUser, "", JuceCorvaneLib::kProductInstrumentType, "",
                                    {}, true))
    {
        // A new record for each preset, since the previous one has been moved from. A preset that
        // cannot be read is left out, so the count logged below is that of the records exported.
        PresetData record;
        if (presets->ReadSelectedPreset(preset, record))
            records.push_back(std::move(record));
    }
    CLOG("preset", CLog::kInfo, "Exporting bank ", bank, " with ", records.size(), " presets to -> ", path);
    const JuceCorvaneLib::ExportResult result = presets->ExportPresets(path, records);
    if (result.ok)
        return "Export ok !";
    return "Error : Something went wrong during the export of bank " + bank + " : " + result.error;
}

std::string RemoteController::CommandDeleteBank(const Tokens& tokens)
{
    if (tokens.size() != 2)
        return "Error: incorrect number of arguments in command 'deletebank'.\n";
    // Browser() throws without a library, so this refusal only speaks of a bank the browser would
    // not delete.
    if (!Browser().DeleteBank(tokens[1]))
        return "Error: bank " + tokens[1] + " was not deleted";
    return "Deleted bank " + tokens[1];
}

} // namespace Corvane::WrapperLib

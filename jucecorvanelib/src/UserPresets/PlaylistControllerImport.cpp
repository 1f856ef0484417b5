// The playlist controller's import of playlist archives and of legacy
// playlist projects.

#include "jucecorvanelib/src/UserPresets/PlaylistController.h"

#include "jucecorvanelib/src/Json/JsonData.h"
#include "jucecorvanelib/src/Json/PlaylistFile.h"
#include "jucecorvanelib/src/Json/UserFileHelpers.h"
#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/Preset/ItemNames.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"
#include "jucecorvanelib/src/PresetBrowser/ScopedThreadConnection.h"
#include "jucecorvanelib/src/UserPresets/PlaylistImportTask.h"
#include "jucecorvanelib/src/Utils/TextChecks.h"

#include "basictools/log/CLog.h"
#include "basictools/path/PathTools.h"
#include "basictools/stl/StlUtils.h"
#include "ziptool/src/ZipTool.h"

#include <juce_events/juce_events.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <iomanip>
#include <map>
#include <optional>
#include <sstream>

namespace Corvane::JuceCorvaneLib
{

namespace fs = std::filesystem;
using UserPresets::PlaylistLegacyImporter;

namespace
{
// Imports a playlist archive or a legacy project folder into the user's playlists. Import claims
// the single running slot, starts a task on a worker thread and waits for it, running the message
// loop meanwhile if it is on the message thread. ImportInNewThread gives ImportSteps its own
// database connection and removes its folders when an exception escapes. The steps unpack to a
// temporary folder, move the result below the playlists folder, check its JSON, then index the
// presets and write the rows. A legacy project leaves that path for ImportLegacy, which ends with
// the same two stages.
constexpr const char* kPlaylistControllerImportCategory = "playlists";

std::string Text(const fs::path& path)
{
    return path.generic_u8string();
}

// Puts the path in double quotes and marks an embedded quote or ampersand with &: a&b becomes
// "a&&b".
std::string Quoted(const fs::path& path)
{
    std::ostringstream text;
    text << std::quoted(Text(path), '"', '&');
    return text.str();
}

bool Exists(const fs::path& path)
{
    std::error_code error;
    return fs::exists(path, error);
}

/** The first path component of the archive's first entry ("\" read as "/"). */
std::string TopEntryName(const std::vector<std::string>& names)
{
    if (names.empty())
        return {};
    std::string name = names.front();
    std::replace(name.begin(), name.end(), '\\', '/');
    // Leading slashes are skipped: "/Set\Song 1/x" gives "Set". A name made only of slashes gives
    // an empty result, which the caller treats as no top folder.
    const std::size_t start = name.find_first_not_of('/');
    if (start == std::string::npos)
        return {};
    const std::size_t end = name.find('/', start);
    return name.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

/** Every song, entry and copy path names a place inside the playlist's own
    folder, as its copies are laid out. */
bool HasSafeEntries(const JsonData::Playlist& playlist, const std::string& instrument, const std::string& name)
{
    for (const JsonData::Song& song : playlist.songs)
    {
        if (ValidateItemName(song.name) != 0)
            return false;
        for (const JsonData::SongPreset& entry : song.presets)
        {
            // For playlist Set, song Intro and entry Bass the path must read
            // "/Inst/Playlists/Set/Intro/uuid/Bass", with the real instrument and uuid filled in.
            // Comparing the whole text ties each entry to the folder its own song, uuid and name
            // describe; a playlist without songs passes.
            const std::string expected =
                "/" + instrument + "/Playlists/" + name + "/" + song.name + "/" + entry.uuid + "/" + entry.name;
            if (ValidateItemName(entry.name) != 0 || !IsPlaylistUuid(entry.uuid) || !IsSafeRelativeKey(entry.path) ||
                entry.path != expected)
                return false;
        }
    }
    return true;
}
} // namespace

// The import task is given this object, so its members, the mutex and condition variable among
// them, must outlive the import.
PlaylistController::~PlaylistController()
{
    WaitForImport();
}

void PlaylistController::WaitForImport()
{
    std::unique_lock<std::mutex> lock(importMutex);
    // The predicate makes this return at once when nothing runs, and go on waiting after a
    // spurious wake-up.
    importEnded.wait(lock, [this] { return !importRunning; });
}

std::vector<fs::path> PlaylistController::ImportRoots() const
{
    return {DataRoot() / "tmp", PlaylistsFolder()};
}

//--- The wait -----------------------------------------------------------------------------

bool PlaylistController::Import(const fs::path& archive)
{
    {
        // The lock covers only the flag, not the wait. The message loop below may call Import
        // again on this thread; that call must find the mutex free and be refused, not block.
        const std::lock_guard<std::mutex> lock(importMutex);
        if (importRunning)
        {
            CLOG(kPlaylistControllerImportCategory, CLog::kError, "[PlaylistController::Import] An import is already running");
            return false;
        }
        importRunning = true;
    }
    bool imported = false;
    try
    {
        PlaylistImportTask task = StartPlaylistImportTask(*this, archive);
        juce::MessageManager* const messages = juce::MessageManager::getInstanceWithoutCreating();
        const bool pumps = messages != nullptr && messages->isThisTheMessageThread();
        // Each round polls for 1 ms and then, on the message thread, dispatches messages for about
        // 100 ms, so that calls posted there can run during the import.
        while (task.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
            if (pumps)
                messages->runDispatchLoopUntil(100);
        imported = task.get();
        if (imported)
        {
            if (pumps)
                RefreshPlaylists();
            else
                Post([this] { RefreshPlaylists(); });
        }
    }
    catch (const std::exception& e)
    {
        // Falls through instead of returning, since importRunning must be reset below; left set,
        // it would refuse later imports and block the destructor.
        CLOG(kPlaylistControllerImportCategory, CLog::kError, "[PlaylistController::Import] Import failed : ", e.what());
        imported = false;
    }
    const std::lock_guard<std::mutex> lock(importMutex);
    importRunning = false;
    // Notifying with the lock still held keeps a waiting destructor from destroying importEnded
    // during the call.
    importEnded.notify_all();
    return imported;
}

//--- The task's body -----------------------------------------------------------------------

bool PlaylistController::ImportInNewThread(const fs::path& archive)
{
    const fs::path temporary = DataRoot() / "tmp" / ("playlist-import-" + MakeRandomHexId("%%%%%%%%%%%%%%%%"));
    // Filled in by ImportSteps before it moves the playlist, so the clean-up below knows the
    // folder even when an exception cut the steps short.
    fs::path destination;
    try
    {
        const ScopedThreadConnection connection(model->GetDatabase());
        return ImportSteps(archive, temporary, destination);
    }
    catch (const std::exception& e)
    {
        CLOG(kPlaylistControllerImportCategory, CLog::kError, "[PlaylistController::Import] Import failed : ", e.what());
    }
    catch (...)
    {
        CLOG(kPlaylistControllerImportCategory, CLog::kError, "[PlaylistController::Import] Import failed : unknown error");
    }
    // Reached only after an exception, as ImportSteps clears up itself when it returns false.
    // Errors here are swallowed so that nothing is thrown out of the thread's body.
    try
    {
        PlaylistLegacyImporter::ClearPath(temporary, ImportRoots());
        if (!destination.empty())
            PlaylistLegacyImporter::ClearPath(destination, ImportRoots());
    }
    catch (...)
    {
    }
    return false;
}

bool PlaylistController::ImportSteps(const fs::path& archive, const fs::path& temporary, fs::path& destination)
{
    const std::vector<fs::path> roots = ImportRoots();
    const auto clear = [&](const fs::path& folder) { PlaylistLegacyImporter::ClearPath(folder, roots); };
    const fs::path playlistsFolder = PlaylistsFolder();
    if (!Exists(playlistsFolder))
        fs::create_directories(playlistsFolder);

    const std::string archiveText = Text(archive);
    const std::string stem = archive.stem().u8string();
    std::vector<std::string> entryNames;
    try
    {
        zip::Unzip(archiveText, Text(temporary));
        entryNames = zip::ListEntries(archiveText);
    }
    catch (const std::exception& e)
    {
        CLOG(kPlaylistControllerImportCategory, CLog::kError, "[PlaylistController::Import] Couldn't unzip : ", archiveText, " to ",
             Text(temporary), " : ", e.what());
        clear(temporary);
        return false;
    }
    const std::string topName = TopEntryName(entryNames);

    std::string playlistName = stem;
    fs::path importFolder = temporary / fs::u8path(stem);
    // For an archive named Gig this tries the folder Gig, then Gig plus the archive extension,
    // which marks a legacy project, and last the archive's first top folder, which covers a
    // renamed archive file.
    if (stem.empty() || !Exists(importFolder))
    {
        const fs::path legacyFolder = temporary / fs::u8path(stem + GetArchiveExtension());
        if (!stem.empty() && Exists(legacyFolder))
        {
            const bool imported = ImportLegacy(stem, Text(legacyFolder));
            clear(temporary);
            return imported;
        }
        importFolder = temporary / fs::u8path(topName);
        if (topName.empty() || !Exists(importFolder))
        {
            CLOG(kPlaylistControllerImportCategory, CLog::kError, "[PlaylistController::Import] Couldn't unzip to : ", Quoted(importFolder));
            clear(temporary);
            return false;
        }
        CLOG(kPlaylistControllerImportCategory, CLog::kWarning, "[PlaylistController::Import] Playlist filename has been changed from ",
             topName, " to ", stem);
        playlistName = topName;
        // A top folder that itself bears the archive extension is a legacy project too; the
        // extension is cut off to get the project name.
        if (ValidateItemName(playlistName) == 0 && GetExtension(topName) == GetExtension(GetArchiveExtension()))
        {
            const bool imported = ImportLegacy(RemoveExtension(playlistName), Text(importFolder));
            clear(temporary);
            return imported;
        }
    }
    // The name becomes a folder of the user's playlists.
    if (ValidateItemName(playlistName) != 0)
    {
        CLOG(kPlaylistControllerImportCategory, CLog::kError, "[PlaylistController::Import] Invalid playlist name : ", playlistName);
        clear(temporary);
        return false;
    }

    fs::path jsonPath = importFolder / fs::u8path(playlistName + ".json");
    if (!Exists(jsonPath))
    {
        CLOG(kPlaylistControllerImportCategory, CLog::kError, "[PlaylistController::Import] The playlist doesn't contain any JSON file : ",
             Quoted(jsonPath));
        clear(temporary);
        return false;
    }

    std::string newName = playlistName;
    PlaylistLegacyImporter::MakeUniqueProjectName(newName, Text(DataRoot()));
    // A new name means the playlist is to stand beside another one, so its entries also need uuids
    // of their own.
    const bool renamed = newName != playlistName;
    std::map<std::string, std::map<std::string, std::string>> newUuids;
    // Maps song folder to old uuid to new uuid, read from the song/uuid folder layout. Song Intro
    // with one entry folder gives one pair under Intro. This must happen before the move, while
    // importFolder still exists.
    if (renamed)
        for (const fs::directory_entry& song : fs::directory_iterator(importFolder))
            if (song.is_directory())
                for (const fs::directory_entry& preset : fs::directory_iterator(song.path()))
                    if (preset.is_directory())
                        newUuids[song.path().filename().u8string()][preset.path().filename().u8string()] =
                            MakeRandomHexId(PlaylistFile::kUuidPattern);

    destination = playlistsFolder / fs::u8path(newName);
    std::error_code error;
    fs::rename(importFolder, destination, error);
    if (error || !Exists(destination))
    {
        CLOG(kPlaylistControllerImportCategory, CLog::kError, "[PlaylistController::Import] Failed to rename  : ", Text(importFolder), " to ",
             Text(destination), error ? " : " : "", error ? error.message() : "");
        clear(temporary);
        destination.clear();
        return false;
    }
    clear(temporary);

    // From here the files are in destination and the temporary folder has been cleared, so a
    // failure has only destination to remove.
    const auto fail = [&] {
        clear(destination);
        return false;
    };
    if (renamed)
    {
        const fs::path newJson = destination / fs::u8path(newName + ".json");
        fs::rename(destination / fs::u8path(playlistName + ".json"), newJson, error);
        if (error || !Exists(newJson))
        {
            CLOG(kPlaylistControllerImportCategory, CLog::kError, "[PlaylistController::Import] Failed to rename  : ",
                 Text(destination / fs::u8path(playlistName + ".json")), " to ", Text(newJson), error ? " : " : "",
                 error ? error.message() : "");
            return fail();
        }
        jsonPath = newJson;
    }
    else
        jsonPath = destination / fs::u8path(playlistName + ".json");

    nlohmann::json document;
    try
    {
        std::ifstream in(jsonPath, std::ios::binary);
        // An unreadable file ends in the catch too: parsing an empty or failed stream raises
        // parse_error. Other exceptions go up to ImportInNewThread.
        document = nlohmann::json::parse(in);
    }
    catch (const nlohmann::json::parse_error& e)
    {
        CLOG(kPlaylistControllerImportCategory, CLog::kError, "[PlaylistController::Import] Failed to load : ", Text(jsonPath), " : ",
             e.what());
        return fail();
    }
    // Checked first because operator[] on a non-const document would insert a missing key as null.
    if (!HasInstrumentKey(document))
    {
        CLOG(kPlaylistControllerImportCategory, CLog::kError, "[PlaylistController::Import] Invalid Json file : ", Quoted(jsonPath));
        return fail();
    }
    const nlohmann::json& instrument = document["instrument"];
    // Comparing as JSON lets a value that is not a string simply differ; the log then dumps it
    // instead of converting it, which would throw.
    if (instrument != nlohmann::json(instrumentName))
    {
        CLOG(kPlaylistControllerImportCategory, CLog::kError, "[PlaylistController::Import] Wrong instrument : ",
             instrument.is_string() ? instrument.get<std::string>() : instrument.dump(), " | ", instrumentName);
        return fail();
    }
    JsonData::Playlist content;
    // The paths are compared with playlistName, not newName, since the JSON still holds those
    // written into the archive.
    if (!JsonData::ReadPlaylistJson(document, content) || !HasSafeEntries(content, instrumentName, playlistName))
    {
        CLOG(kPlaylistControllerImportCategory, CLog::kError, "[PlaylistController::Import] Invalid Json file : ", Quoted(jsonPath));
        return fail();
    }

    if (renamed)
    {
        PlaylistFile file(newName, instrumentName, *browserController, *model);
        for (const auto& [song, uuids] : newUuids)
            for (const auto& [uuid, fresh] : uuids)
                if (!file.UpdateUUID(song, uuid, fresh))
                    return fail();
        // Saved without its rows for now; RegisterImportedPlaylist writes them once the presets
        // have been indexed.
        if (!file.Save(false))
            return fail();
    }
    ReservedHookA(newName);
    if (!ProcessPresetsFromImport())
        return fail();
    RegisterImportedPlaylist(newName);
    return true;
}

// A failure here is logged but does not undo the import, because the playlist folder is in place
// and its presets have been processed.
void PlaylistController::RegisterImportedPlaylist(const std::string& name)
{
    try
    {
        PlaylistFile file(name, instrumentName, *browserController, *model);
        if (!file.Save(true))
            CLOG(kPlaylistControllerImportCategory, CLog::kError, "[PlaylistController::Import] Playlist ", name,
                 " imported, its rows could not be written");
    }
    catch (const std::exception& e)
    {
        CLOG(kPlaylistControllerImportCategory, CLog::kError, "[PlaylistController::Import] Playlist ", name,
             " imported, its rows could not be written : ", e.what());
    }
}

bool PlaylistController::ProcessPresetsFromImport()
{
    try
    {
        IPresetBrowserController::KnownPresetFiles known;
        // An empty key text counts as 0. Text that is not a number from 0 to 4294967295 is
        // refused, so the cast below cannot cut anything off.
        const std::optional<long long> key =
            instrumentKeyText.empty() ? 0LL : ReadIntegerText(std::string_view(instrumentKeyText), 0, UINT32_MAX);
        if (!key)
        {
            CLOG(kPlaylistControllerImportCategory, CLog::kError,
                 "[PlaylistController::Import] Instrument key is not a 32-bit number: ", instrumentKeyText);
            return false;
        }
        auto type = static_cast<std::uint32_t>(*key);
        if (type == 60)
            type = 105;
        // The known files are collected first, since the scan takes them as input. It is given the
        // whole instrument folder, not just the new playlist.
        browserController->GetKnownPresetFiles(known, type);
        browserController->ProcessPresetsFiles(Text(DataRoot() / fs::u8path(instrumentName)), true, known, "", false);
        return true;
    }
    catch (const fs::filesystem_error& e)
    {
        CLOG(kPlaylistControllerImportCategory, CLog::kError, "[PlaylistController::Import] Failed to processPresetsFiles : ", e.what());
        return false;
    }
}

//--- Legacy projects -------------------------------------------------------------------------

bool PlaylistController::ImportLegacy(const std::string& projectName, const std::string& projectFolder)
{
    const std::vector<fs::path> roots = ImportRoots();
    const fs::path project = fs::u8path(projectFolder);
    const std::string playlistFolder = projectFolder + "/Playlist";
    const std::string concert = playlistFolder + "/" + PlaylistLegacyImporter::kConcertFile;
    std::string newFolderToRemove;
    // A null step means the cause has been logged already. The unpacked project goes in either
    // case; the new playlist folder only once its name is set.
    const auto fail = [&](const char* step) {
        if (step != nullptr)
            CLOG(kPlaylistControllerImportCategory, CLog::kError, "[PlaylistController::ImportLegacy] Couldn't ", step, " : ", concert);
        PlaylistLegacyImporter::ClearPath(project, roots);
        if (!newFolderToRemove.empty())
            PlaylistLegacyImporter::ClearPath(fs::u8path(newFolderToRemove), roots);
        return false;
    };

    // This local list hides the inherited member of the same name.
    std::vector<UserPresets::LegacyPlaylist> playlists;
    if (ValidateItemName(projectName) != 0 || !PlaylistLegacyImporter::ParseFromFile(playlists, concert))
        return fail("parse");
    UserPresets::LegacyImportTarget target;
    target.name = projectName;
    PlaylistLegacyImporter::MakeUniqueProjectName(target.name, Text(DataRoot()));
    if (!PlaylistLegacyImporter::UpdatePathPresetToMove(playlistFolder, playlists, target, Text(DataRoot())))
        return fail("UpdatePathPresetToMove");
    // Set before copying, so that a half-finished copy is removed as well.
    newFolderToRemove = Text(PlaylistsFolder() / fs::u8path(target.name));
    if (!PlaylistLegacyImporter::CopyPlaylists(target.moves))
        return fail("CopyPlaylists");
    SaveLegacyPlaylists({{target.name, playlists}});
    if (!ProcessPresetsFromImport())
        return fail(nullptr);
    RegisterImportedPlaylist(target.name);
    // Posted, not waited for: a caller waiting off the message thread would
    // never see it run.
    Post([this] { RefreshPlaylists(); });
    return true;
}

void PlaylistController::SaveLegacyPlaylists(const UserPresets::LegacyProjectMap& projects)
{
    for (const auto& [name, playlists] : projects)
    {
        // Structured bindings cannot be captured directly by a C++17 lambda, hence the named
        // captures.
        Guarded("SaveLegacyPlaylists", false, [&, &name = name, &playlists = playlists] {
            PlaylistFile file(name, instrumentName, *browserController, *model);
            const fs::path folder = PlaylistsFolder() / fs::u8path(name);
            for (const UserPresets::LegacyPlaylist& playlist : playlists)
                for (const UserPresets::LegacyPlaylistPreset& preset : playlist.presets)
                {
                    // Presets left out of the copy keep their old path.
                    if (!PlaylistLegacyImporter::IsStrictlyInside(fs::u8path(preset.path), folder))
                        continue;
                    // Each legacy playlist becomes one song, found by name, so two playlists both
                    // named Intro end up in one song Intro. It is created at its first copied
                    // preset; a playlist without copied presets adds no song.
                    auto song = std::find_if(file.data.songs.begin(), file.data.songs.end(),
                                             [&](const JsonData::Song& s) { return s.name == playlist.name; });
                    // The pointer is looked up afresh for each preset, because adding a song may
                    // move the songs in memory.
                    JsonData::Song* target = song != file.data.songs.end() ? &*song : file.AddSong(playlist.name, -1);
                    if (target != nullptr)
                        file.AddMissingPresets({{preset.uuid, preset.path}}, *target);
                }
            return SaveFile(file);
        });
    }
}

} // namespace Corvane::JuceCorvaneLib

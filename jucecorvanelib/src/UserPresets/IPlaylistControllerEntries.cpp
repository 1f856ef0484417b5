// The playlist controller's editing of preset entries, and the steps every
// edit shares: opening the playlist's file object and saving it.

#include "jucecorvanelib/src/UserPresets/IPlaylistController.h"

#include "jucecorvanelib/src/Json/PlaylistFile.h"
#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/Preset/ItemNames.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"

#include "basictools/log/CLog.h"

#include <memory>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Changes the preset entries of a playlist and supplies the steps shared by the controller's
// edits: opening a file object, saving it with or without its database rows, and running an edit
// now or later. Entries are recognised by uuid, and those without one are left out when uuids are
// collected. The usual path is RunEdit where another program may hold the library, then Guarded,
// OpenPlaylistFile, the change and a save, after which the views are refreshed. Row numbers refer
// to the controller's current entries, so they are turned into presets before anything is removed.
std::set<std::string> UuidsOf(const std::vector<PlaylistPresetInfo>& presets)
{
    std::set<std::string> uuids;
    for (const PlaylistPresetInfo& preset : presets)
        if (!preset.uuid.empty())
            uuids.insert(preset.uuid);
    return uuids;
}
} // namespace

//--- Opening and saving ------------------------------------------------------------

void IPlaylistController::LogFailure(const char* operation, const std::string& what)
{
    CLOG("playlists", CLog::kError, "[PlaylistController::", operation, "] ", what);
}

// Turns a standard exception from the constructor into a logged null, so each caller has to test
// the result before use. The caller owns the object.
std::unique_ptr<PlaylistFile> IPlaylistController::OpenPlaylistFile(const std::string& playlist)
{
    try
    {
        return std::make_unique<PlaylistFile>(playlist, instrumentName, *browserController, *model);
    }
    catch (const std::exception& e)
    {
        CLOG("playlists", CLog::kError, "[PlaylistController] Playlist ", playlist, " cannot be opened: ", e.what());
        return nullptr;
    }
}

// Saves the file together with its database rows. Edits that add, remove or reorder presets use
// this one; see SaveFile for the lighter save.
bool IPlaylistController::SyncAndSave(PlaylistFile& file)
{
    if (file.Save(true))
        return true;
    CLOG("playlists", CLog::kError, "[PlaylistController] Playlist ", file.name,
         " not saved: its database rows could not be written");
    return false;
}

// Saves without syncing the database rows, for changes such as a new index or name. An edit that
// needs a row changed has to write it itself, as MoveSongs does.
bool IPlaylistController::SaveFile(PlaylistFile& file)
{
    if (file.Save(false))
        return true;
    CLOG("playlists", CLog::kError, "[PlaylistController] Playlist ", file.name, " not saved");
    return false;
}

// Only changes the open file object and deletes preset files; the caller still has to save.
// Entries leave the songs first, then the files go, skipping presets that have no path.
void IPlaylistController::RemoveEntriesFromFile(PlaylistFile& file, const std::vector<PlaylistPresetInfo>& presets)
{
    for (JsonData::Song& song : file.data.songs)
        file.RemovePresets(presets, song.presets);
    for (const PlaylistPresetInfo& preset : presets)
        if (!preset.filePath.empty())
            file.DeletePresetFile(preset.filePath);
}

// Returns true if the edit ran during this call and false if it was kept for later. Callers may
// read the edit's results only after true, and whatever the lambda captures has to outlive the
// call.
bool IPlaylistController::RunEdit(const std::string& what, std::function<void(bool late)> edit)
{
    // Kept edits outlive a call, not the controller.
    const std::weak_ptr<bool> alive = lifetimeToken;
    // Shared with the kept edit, since it is set only after RunLibraryEdit has returned. An edit
    // run at once therefore sees false, and one run later sees true. Passing the flag by value
    // would leave it false in both cases.
    auto late = std::make_shared<bool>(false);
    // A kept edit may come due after the controller is gone. The weak token then no longer locks,
    // and the edit is dropped instead of using a dead object.
    if (browserController->RunLibraryEdit(what, [alive, late, edit = std::move(edit)] {
            if (alive.lock() != nullptr)
                edit(*late);
        }))
        return true;
    *late = true;
    return false;
}

//--- Preset entries ----------------------------------------------------------------

bool IPlaylistController::RenamePresetEntry(const std::string& playlist, const std::string& currentLabel,
                                            const std::string& uuid, const std::string& newName, std::string& error)
{
    if (newName == currentLabel)
        return true;
    if (const int code = ValidateItemName(newName); code != 0)
    {
        error = GetItemNameErrorMessage(GetPresetTerm(false), code);
        return false;
    }
    // Kept outside the guarded block so that the message can tell a missing preset from a failed
    // rename or save.
    bool found = false;
    const bool renamed = Guarded("RenamePresetEntry", false, [&] {
        const std::unique_ptr<PlaylistFile> file = OpenPlaylistFile(playlist);
        found = file != nullptr && file->FindPresetByUuid(uuid) != nullptr;
        return found && file->RenamePreset(uuid, newName) && SaveFile(*file);
    });
    if (!renamed)
    {
        error = found ? kNotSavedError : "This preset does not exist.";
        return false;
    }
    OnPlaylistSaved(playlist);
    return true;
}

// Reorders the caller's rows in place and then stores that order. An invalid target is logged and
// leaves the rows alone.
void IPlaylistController::MovePresets(const std::string& playlist, std::vector<PlaylistEntry>& rows,
                                      const std::vector<PlaylistPresetInfo>& toMove, std::int32_t target)
{
    CLOG("playlists", CLog::kInfo, "Order Presets in playlist ", playlist, " moving to index ", target);
    if (target < -1 || target >= static_cast<std::int32_t>(rows.size()))
    {
        CLOG("playlists", CLog::kError, "Trying to move presets to invalid index ", target);
        return;
    }
    const std::set<std::string> uuids = UuidsOf(toMove);
    // The rows may be the controller's own, its current row moving with them.
    const ScopedPublish publish(*this);
    // Song rows are never picked, even when a song's presets are. The whole row list, songs
    // included, then goes to SetOrder.
    MoveElements(rows, target,
                 [&](const PlaylistEntry& row) { return !row.isSong && uuids.count(row.preset.uuid) != 0; });
    Guarded("MovePresets", false, [&] {
        const std::unique_ptr<PlaylistFile> file = OpenPlaylistFile(playlist);
        return file != nullptr && file->SetOrder(rows) && SyncAndSave(*file);
    });
}

// Moves the last count rows of a playlist, such as entries just appended, to the target. A target
// of -2 means leave them where they are.
void IPlaylistController::MoveLastEntries(const std::string& playlist, std::int32_t count, std::int32_t target)
{
    if (target == -2)
        return;
    // The playlist has to become current first, because the size and the row numbers below are
    // taken from the controller's own entries.
    SetCurrentPlaylist(playlist);
    const auto size = static_cast<std::int32_t>(entries.size());
    std::set<std::int32_t> rows;
    // Both limits are clamped: a negative count picks nothing, and one larger than the list starts
    // at row 0. With 10 entries and a count of 3, rows 7, 8 and 9 are taken.
    for (std::int32_t row = std::max(size - std::max(count, 0), 0); row < size; ++row)
        rows.insert(row);
    MovePresets(currentPlaylist, entries, GetSelectedPresets(rows), target);
    RefreshCurrentPlaylist();
}

void IPlaylistController::InsertBrowserPresets(const BrowserPresetList& presets, const std::string& playlist,
                                               std::int32_t target)
{
    RunEdit("the playlist " + playlist, [this, presets, playlist, target](bool) {
        Guarded("InsertBrowserPresets", false, [&] {
            const std::unique_ptr<PlaylistFile> file = OpenPlaylistFile(playlist);
            if (file == nullptr)
                return false;
            if (target == -1)
                file->AddPresetsToLastSong(presets);
            return SyncAndSave(*file);
        });
        // Part of the edit, so that the rows are also refreshed when the edit lands later.
        RefreshCurrentPlaylist();
    });
}

void IPlaylistController::RemoveEntries(const std::set<std::int32_t>& rows)
{
    // The rows are resolved to presets right away, as row numbers lose their meaning once entries
    // are removed.
    const std::vector<PlaylistPresetInfo> presets = GetSelectedPresets(rows);
    const std::set<std::string> uuids = UuidsOf(presets);
    // A removed entry must not come back with a later paste.
    copiedEntries.erase(std::remove_if(copiedEntries.begin(), copiedEntries.end(),
                                       [&](const PlaylistEntry& row) {
                                           return !row.isSong && uuids.count(row.preset.uuid) != 0;
                                       }),
                        copiedEntries.end());
    // The copied entries are cleaned up even when no playlist is current; only the removal itself
    // needs one.
    if (currentPlaylist.empty())
        return;
    RemovePresetsFromPlaylist(currentPlaylist, presets);
}

// Captures copies of the list and the name, as the removal may run after the caller is done. When
// it runs at once, nothing is announced here and refreshing is left to the caller.
void IPlaylistController::RemovePresetsFromPlaylist(const std::string& playlist,
                                                    const std::vector<PlaylistPresetInfo>& presets)
{
    RunEdit("the playlist " + playlist, [this, presets, playlist](bool late) {
        Guarded("RemovePresetsFromPlaylist", false, [&] {
            const std::unique_ptr<PlaylistFile> file = OpenPlaylistFile(playlist);
            if (file == nullptr)
                return false;
            RemoveEntriesFromFile(*file, presets);
            return SyncAndSave(*file);
        });
        if (late)
            OnPlaylistSaved(playlist); // the caller refreshed before it landed
    });
}

} // namespace Corvane::JuceCorvaneLib

// The playlist controller's editing of playlists and songs: name checks,
// creating, duplicating, renaming, deleting and reordering.

#include "jucecorvanelib/src/UserPresets/IPlaylistController.h"

#include "jucecorvanelib/src/Json/PlaylistFile.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/ItemNames.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"
#include "jucecorvanelib/src/PresetBrowser/ScopedTransaction.h"

#include "basictools/log/CLog.h"

#include <filesystem>
#include <memory>
#include <system_error>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Edits whole playlists and their songs, keeping the playlist's file, its database rows and the
// controller's own list in step. Names are checked first; the edit then runs directly or goes
// through RunEdit, which may keep it until another program lets go of the library. The methods
// ending in Now hold the part that may run late, so they check again whatever can have changed
// meanwhile. An edit opens a PlaylistFile, changes it and saves it inside Guarded, with false as
// the result to fall back on. Deleting or moving one playlist renumbers the others, as each file
// stores its own index.
constexpr int kNameExists = 5;
}

// The name is both input and output: with autoNumber a taken name is replaced by the first free
// numbered one, so callers must go on with the changed string. If "Live" and "Live (1)" exist,
// "Live" comes back as "Live (2)". On false, error holds the message and name was not numbered.
bool IPlaylistController::ValidateNewPlaylistName(std::string& name, std::string& error, bool autoNumber) const
{
    if (const int code = ValidateItemName(name); code != 0)
    {
        error = GetItemNameErrorMessage(GetPlaylistTerm(false), code);
        return false;
    }
    if (PlaylistExists(name))
    {
        if (!autoNumber)
        {
            error = GetItemNameErrorMessage(GetPlaylistTerm(false), kNameExists);
            return false;
        }
        // Each try is built from the name as given. Appending to the last try instead would pile
        // up suffixes, such as "Live (1) (2)".
        const std::string given = name;
        for (int n = 1; PlaylistExists(name); ++n)
            name = given + " (" + std::to_string(n) + ")";
    }
    return true;
}

// Works like the playlist check, but a song name has to be unique only within its playlist for the
// current instrument key, so the same song name may appear in two playlists.
bool IPlaylistController::ValidateNewSongName(const std::string& playlist, std::string& song, std::string& error,
                                              bool autoNumber) const
{
    if (const int code = ValidateItemName(song); code != 0)
    {
        error = GetItemNameErrorMessage(GetSongTerm(false), code);
        return false;
    }
    if (model->HasPlaylistSong(playlist, instrumentKeyText, song))
    {
        if (!autoNumber)
        {
            error = GetItemNameErrorMessage(GetSongTerm(false), kNameExists);
            return false;
        }
        const std::string given = song;
        for (int n = 1; model->HasPlaylistSong(playlist, instrumentKeyText, song); ++n)
            song = given + " (" + std::to_string(n) + ")";
    }
    return true;
}

// True means created or kept for later; only false comes with a message in error. The name may
// come back numbered, and the edit uses that final name.
bool IPlaylistController::CreatePlaylist(std::string& name, std::string& error, bool autoNumber,
                                         const BrowserPresetList& presets)
{
    if (!ValidateNewPlaylistName(name, error, autoNumber))
        return false;
    if (presetManager != nullptr)
        presetManager->RecordUsageEvent("Playlist", "Add", nlohmann::json(name), 1);
    // Under another program's lock the playlist is made once it lets go.
    auto created = std::make_shared<bool>(false);
    // The lambda holds copies and a shared flag because it may run after this call has returned,
    // when references to the parameters or to a local would dangle. A false result from RunEdit
    // means the edit has not run yet, so the flag says nothing and is not read.
    if (!RunEdit("the playlist " + name, [this, name, presets, created](bool) {
            *created = CreatePlaylistNow(name, presets);
            RefreshPlaylists();
        }))
        return true;
    if (!*created)
        error = kNotSavedError;
    return *created;
}

bool IPlaylistController::CreatePlaylistNow(const std::string& name, const BrowserPresetList& presets)
{
    return Guarded("CreatePlaylist", false, [&] {
        // The file object and both flags live outside the transaction's block, since the clean-up
        // below needs them after the transaction has ended.
        std::unique_ptr<PlaylistFile> file;
        bool hadFile = false;
        bool saved = false;
        {
            // The rows of the playlist and of its copies commit once; a
            // failure rolls them all back.
            ScopedTransaction transaction(model->GetDatabase());
            file = OpenPlaylistFile(name);
            if (file == nullptr)
                return false;
            std::error_code ignored;
            // Has to be read before saving, which can itself create the file. It tells a playlist
            // made by this call, which may be deleted on failure, from a file that was already
            // there and must stay.
            hadFile = std::filesystem::exists(std::filesystem::u8path(file->path), ignored);
            file->AddPresetsToLastSong(presets);
            // The commit is tried only after a successful save. If no transaction could be begun
            // there is nothing to commit, and the result of the save alone decides.
            saved = SyncAndSave(*file) && (!transaction.Begun() || transaction.Commit());
        }
        // A playlist that could not be saved is not left half made.
        if (!saved && !hadFile)
            file->DeleteAll();
        return saved;
    });
}

// Each refusal sets its own message, and the first that applies wins, so duplicating a playlist
// onto its own name is reported as that and not as a name already taken. On success the copy
// becomes the current playlist.
bool IPlaylistController::DuplicatePlaylist(const std::string& source, const std::string& newName,
                                            std::string& error)
{
    if (newName == source)
        error = "You must select a different name";
    else if (!PlaylistExists(source))
        error = "This playlist you try to duplicate does not exist";
    else if (PlaylistExists(newName))
        error = "This playlist already exists";
    else if (const int code = ValidateItemName(newName); code != 0)
        error = GetItemNameErrorMessage(GetPlaylistTerm(false), code);
    else
    {
        const bool duplicated = Guarded("DuplicatePlaylist", false, [&] {
            const std::unique_ptr<PlaylistFile> original = OpenPlaylistFile(source);
            const std::unique_ptr<PlaylistFile> copy = original != nullptr ? original->Duplicate(newName) : nullptr;
            if (copy == nullptr)
                return false;
            if (SyncAndSave(*copy))
                return true;
            // The copy already exists as an object with its own name here, so a failed save is
            // followed by removing whatever was written of it.
            copy->DeleteAll();
            return false;
        });
        // The list is refreshed on failure too, and before the copy is made current.
        RefreshPlaylists();
        if (!duplicated)
        {
            error = kNotSavedError;
            return false;
        }
        SetCurrentPlaylist(newName);
        return true;
    }
    return false;
}

// Only the spelling of the new name is checked up front, as that needs no database. An unchanged
// name skips the check but still goes through the edit, which then just saves and touches the
// playlist.
bool IPlaylistController::RenamePlaylist(const std::string& oldName, const std::string& newName, std::string& error)
{
    if (oldName != newName)
    {
        if (const int code = ValidateItemName(newName); code != 0)
        {
            error = GetItemNameErrorMessage(GetPlaylistTerm(false), code);
            return false;
        }
    }
    // Which names are taken is read with the edit: another program's lock
    // may keep it from being read now.
    auto refusal = std::make_shared<std::string>();
    // The string carries the outcome out of the edit: empty means renamed, otherwise it is the
    // message to show. When the edit is kept, the result is true and a later refusal reaches only
    // the log.
    if (!RunEdit("the playlist " + newName,
                 [this, oldName, newName, refusal](bool) { *refusal = RenamePlaylistNow(oldName, newName); }))
        return true;
    error = *refusal;
    return error.empty();
}

// Returns an empty string on success and the reason otherwise. Both names are looked up here and
// not in the caller, because playlists may have come or gone while the edit was waiting.
std::string IPlaylistController::RenamePlaylistNow(const std::string& oldName, const std::string& newName)
{
    if (oldName != newName)
    {
        std::string refusal;
        if (!PlaylistExists(oldName))
            refusal = "This playlist does not exist";
        else if (PlaylistExists(newName))
            refusal = "This playlist already exists";
        if (!refusal.empty())
        {
            // Logged as well as returned, since nobody reads the returned text when the edit runs
            // late.
            CLOG("playlists", CLog::kNotice, "Playlist ", oldName, " not renamed to ", newName, ": ", refusal);
            return refusal;
        }
    }
    const bool renamed = Guarded("RenamePlaylist", false, [&] {
        const std::unique_ptr<PlaylistFile> file = OpenPlaylistFile(oldName);
        // The order of the conditions matters: Rename is called only on an opened file and only
        // for a different name, so an unchanged name goes straight on to the save.
        if (file == nullptr || (oldName != newName && !file->Rename(newName)))
            return false;
        return SaveFile(*file);
    });
    if (!renamed)
    {
        RefreshPlaylists();
        return kNotSavedError;
    }
    model->TouchPlaylist(newName);
    RefreshPlaylists();
    // currentPlaylist still holds the old name at this point, so the comparison is with oldName.
    // Without this step the controller would go on pointing at a name that no longer exists.
    if (oldName == currentPlaylist)
        SetCurrentPlaylist(newName);
    return "";
}

// True covers both a finished deletion and one kept for later; false means that the edit ran and
// found no such playlist.
bool IPlaylistController::DeletePlaylist(const std::string& name)
{
    // Its file goes with its rows, once another program lets go of them.
    auto deleted = std::make_shared<bool>(false);
    if (!RunEdit("the deletion of the playlist " + name,
                 [this, name, deleted](bool) { *deleted = DeletePlaylistNow(name); }))
        return true;
    return *deleted;
}

// A listed playlist with a name is deleted through its file object, an unknown one ends the call
// with false, and a listed one without a name is cleaned up by key and path. The playlists behind
// the deleted one then move up by one index.
bool IPlaylistController::DeletePlaylistNow(const std::string& name)
{
    // A copy and not a reference into the list: the list is read again further down, while the
    // deleted playlist's index is still needed for the renumbering.
    PlaylistSummary deleted;
    const auto found = std::find_if(playlists.begin(), playlists.end(),
                                    [&](const PlaylistSummary& playlist) { return playlist.name == name; });
    if (found != playlists.end())
        deleted = *found;
    else
        CLOG("playlists", CLog::kError, "[PlaylistController] Error : GetPlaylist() called with argument ", name,
             " which does not exist.");

    if (!deleted.name.empty())
    {
        Guarded("DeletePlaylist", false, [&] {
            if (const std::unique_ptr<PlaylistFile> file = OpenPlaylistFile(deleted.name))
                file->DeleteAll();
            return true;
        });
    }
    else if (deleted.idx == -1)
    {
        CLOG("playlists", CLog::kWarning, "Error: ", "The playlist ", name, " does not exist");
        return false;
    }
    else
    {
        CLOG("playlists", CLog::kWarning, "Cleaning an empty playlist. That should not be possible.");
        // With no name to open a file object by, the rows are found through the key for an empty
        // name, and the file is removed by its path.
        const std::string key = model->GetPlaylistKey("", instrumentKeyText);
        if (!key.empty())
            model->DeletePlaylist(key);
        // The nameless playlist's file: ".json" in the instrument's playlists folder.
        std::error_code ignored;
        std::filesystem::remove(model->GetDataRoot() / std::filesystem::u8path(instrumentName) /
                                    PlaylistFile::kPlaylistsFolderName / ".json",
                                ignored);
    }
    if (name == currentPlaylist)
        SetCurrentPlaylist("");

    // The list has to be read again after the deletion, so that the loop below visits only
    // playlists that remain, still with their old indices.
    ReadPlaylists();
    for (const PlaylistSummary& playlist : playlists)
    {
        // Playlists in front of the gap keep their index. With indices 0 to 3 and playlist 1
        // deleted, 0 is skipped, 2 becomes 1 and 3 becomes 2.
        if (playlist.idx <= deleted.idx)
            continue;
        Guarded("DeletePlaylist", false, [&] {
            const std::unique_ptr<PlaylistFile> file = OpenPlaylistFile(playlist.name);
            if (file == nullptr)
                return false;
            file->SetIndex(playlist.idx - 1);
            return SaveFile(*file);
        });
    }
    RefreshPlaylists();
    return true;
}

// The playlist is picked by its stored idx, not by its place in the list. A target from -1 to the
// last index is accepted; anything else is logged and changes nothing.
void IPlaylistController::MovePlaylist(std::int32_t idx, std::int32_t target)
{
    if (target < -1 || target >= static_cast<std::int32_t>(playlists.size()))
    {
        CLOG("playlists", CLog::kError, "Trying to move playlist to invalid index ", target);
        return;
    }
    MoveElements(playlists, target, [idx](const PlaylistSummary& playlist) { return playlist.idx == idx; });
    for (std::size_t i = 0; i < playlists.size(); ++i)
    {
        const auto position = static_cast<std::int32_t>(i);
        // Each file is guarded on its own, so one that cannot be opened or saved does not keep the
        // rest from getting their new index.
        Guarded("MovePlaylist", false, [&] {
            const std::unique_ptr<PlaylistFile> file = OpenPlaylistFile(playlists[i].name);
            if (file == nullptr)
                return false;
            // After the move, the place in the list is the index. If A, B, C has become C, A, B,
            // then C is stored as 0, A as 1 and B as 2.
            file->SetIndex(position);
            return SaveFile(*file);
        });
        playlists[i].idx = position;
    }
    PostMenuRebuild(true);
}

// The parameter stays untouched, and numbering works on a local copy. With autoNumber, adding
// "Intro" twice gives "Intro" and "Intro (1)", but the caller is not told the final name.
bool IPlaylistController::AddSong(const std::string& playlist, const std::string& song, std::string& error,
                                  bool autoNumber)
{
    std::string name = song;
    if (!ValidateNewSongName(playlist, name, error, autoNumber))
        return false;
    // A new playlist's first song follows it, under another program's lock too.
    auto added = std::make_shared<bool>(false);
    if (!RunEdit("the playlist " + playlist, [this, playlist, name, added](bool) {
            *added = Guarded("AddSong", false, [&] {
                const std::unique_ptr<PlaylistFile> file = OpenPlaylistFile(playlist);
                // The steps stop at the first failure, so the file is saved only if it was opened
                // and the song was really added to it.
                return file != nullptr && file->AddSong(name, -1) != nullptr && SaveFile(*file);
            });
            // Announced inside the edit and not after RunEdit, so that an edit landing late is
            // announced too.
            if (*added)
                OnPlaylistSaved(playlist);
        }))
        return true;
    if (!*added)
    {
        error = kNotSavedError;
        return false;
    }
    return true;
}

// An unchanged name counts as success without opening the file. Otherwise the old name must exist
// and the new one must be free and valid before anything is changed.
bool IPlaylistController::RenameSong(const std::string& playlist, const std::string& oldName,
                                     const std::string& newName, std::string& error)
{
    if (oldName == newName)
        return true;
    std::string refusal;
    if (!model->HasPlaylistSong(playlist, instrumentKeyText, oldName))
        refusal = "This song does not exist";
    else if (model->HasPlaylistSong(playlist, instrumentKeyText, newName))
        refusal = "This song already exists";
    else if (const int code = ValidateItemName(newName); code != 0)
        refusal = GetItemNameErrorMessage(GetSongTerm(false), code);
    if (!refusal.empty())
    {
        error = refusal;
        return false;
    }
    const bool renamed = Guarded("RenameSong", false, [&] {
        const std::unique_ptr<PlaylistFile> file = OpenPlaylistFile(playlist);
        return file != nullptr && file->RenameSong(oldName, newName) && SaveFile(*file);
    });
    if (!renamed)
    {
        error = kNotSavedError;
        return false;
    }
    OnPlaylistSaved(playlist);
    return true;
}

// The names are all deleted from one open file object and written with a single save that includes
// the database rows, rather than one save for each song.
void IPlaylistController::RemoveSongs(const std::string& playlist, const std::vector<std::string>& names)
{
    Guarded("RemoveSongs", false, [&] {
        const std::unique_ptr<PlaylistFile> file = OpenPlaylistFile(playlist);
        if (file == nullptr)
            return false;
        for (const std::string& name : names)
            file->DeleteSong(name);
        return SyncAndSave(*file);
    });
    OnPlaylistSaved(playlist);
}

// songList is the caller's own list and is both reordered and renumbered in place. A target
// outside -1 to the last index leaves it as it was.
void IPlaylistController::MoveSongs(const std::string& playlist, std::vector<PlaylistSongInfo>& songList,
                                    const std::vector<PlaylistSongInfo>& toMove, std::int32_t target)
{
    if (target < -1 || target >= static_cast<std::int32_t>(songList.size()))
    {
        CLOG("playlists", CLog::kError, "Trying to move songs to invalid index ", target);
        return;
    }
    MoveElements(songList, target, [&](const PlaylistSongInfo& song) {
        // A song counts as moved only if both index and key match one in toMove.
        return std::any_of(toMove.begin(), toMove.end(), [&](const PlaylistSongInfo& moved) {
            return moved.idx == song.idx && moved.key == song.key;
        });
    });
    Guarded("MoveSongs", false, [&] {
        const std::unique_ptr<PlaylistFile> file = OpenPlaylistFile(playlist);
        if (file == nullptr)
            return false;
        for (std::size_t d = 0; d < songList.size(); ++d)
        {
            const auto position = static_cast<std::int32_t>(d);
            songList[d].idx = position;
            // The file's songs are found by name and take the new position. Their index is also
            // written straight to the model, because the save at the end is the one without the
            // database rows.
            for (JsonData::Song& song : file->data.songs)
                if (song.name == songList[d].name)
                {
                    song.idx = position;
                    model->SetSongIndex(file->key, song.name, position);
                    break;
                }
        }
        // The file lists its songs in their order.
        std::stable_sort(file->data.songs.begin(), file->data.songs.end(),
                         [](const JsonData::Song& a, const JsonData::Song& b) { return a.idx < b.idx; });
        return SaveFile(*file);
    });
}

} // namespace Corvane::JuceCorvaneLib

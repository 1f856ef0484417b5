// PlaylistFile: adding, renaming and deleting songs with their folders and
// rows.
#include "jucecorvanelib/src/Json/PlaylistFile.h"

#include "jucecorvanelib/src/Json/UserFileHelpers.h"
#include "jucecorvanelib/src/Preset/ItemNames.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"
#include "jucecorvanelib/src/PresetBrowser/PresetKeyText.h"

#include "basictools/log/CLog.h"
#include "basictools/path/FileTools.h"

#include <algorithm>
#include <filesystem>

namespace Corvane::JuceCorvaneLib
{

namespace
{
namespace fs = std::filesystem;
// Adds, renames and deletes songs by changing the record in data.songs, the song's folder and its
// row in the database together. The song name ties the three, being the folder's name and, with
// the playlist key, what identifies the row; hence names are checked and duplicates refused before
// anything changes. Renaming moves the folder as a whole and then rewrites the stored paths of the
// copies in it, while deleting sends the copies through DeletePresetFile first.
constexpr const char* kCategory = "playlists";
} // namespace

JsonData::Song* PlaylistFile::AddSong(const std::string& songName, std::int32_t index)
{
    if (!AcceptName("AddSong", "Song", songName))
        return nullptr;
    // Two songs of one name would share a folder and a row: deleting
    // either would delete the other's copies.
    if (SongExists(songName))
    {
        CLOG(kCategory, CLog::kError, "[PlaylistFile::AddSong] A song of this name already exists: ", songName);
        return nullptr;
    }
    JsonData::Song song;
    song.name = songName;
    // Duplicate passes the source song's idx to keep its numbering; with -1 a third song gets idx
    // 2.
    song.idx = index >= 0 ? index : static_cast<std::int32_t>(data.songs.size());
    data.songs.push_back(song);
    fs::create_directories(fs::u8path(PlaylistFolderText() + "/" + songName));
    model->InsertSong(key, song.name, song.idx);
    return &data.songs.back();
}

bool PlaylistFile::RenameSong(const std::string& oldName, const std::string& newName)
{
    if (!AcceptName("RenameSong", "Song", oldName) || !AcceptName("RenameSong", "Song", newName))
        return false;
    // Without this, SongExists would find the song itself and refuse the unchanged name.
    if (oldName == newName)
        return true;
    if (SongExists(newName))
    {
        CLOG(kCategory, CLog::kError, "[PlaylistFile::RenameSong] A song of this name already exists: ", newName);
        return false;
    }
    const std::string oldFolder = PlaylistFolderText() + "/" + oldName;
    // A song without a folder is still renamed in the record and the rows.
    if (GetPathStatus(oldFolder) == PathStatus::kFolder)
        MovePathAllowingCopy(oldFolder, PlaylistFolderText() + "/" + newName);
    if (JsonData::Song* song = FindSong(oldName))
    {
        song->name = newName;
        for (JsonData::SongPreset& entry : song->presets)
        {
            if (!IsPlaylistUuid(entry.uuid) || ValidateItemName(entry.name) != 0)
                continue; // not a copy of ours: left for CheckPresets
            // The files have already moved with the folder, so only the song part of each path
            // changes here.
            const std::string newFile = CopyPath(newName, entry.uuid, entry.name);
            model->UpdatePresetFilePath(CopyPath(oldName, entry.uuid, entry.name), newFile);
            entry.path = model->GetRelativePathKey(newFile);
        }
    }
    model->RenameSong(key, oldName, newName);
    return true;
}

void PlaylistFile::DeleteSong(const std::string& songName)
{
    if (!AcceptName("DeleteSong", "Song", songName))
        return;
    const auto found = std::find_if(data.songs.begin(), data.songs.end(),
                                    [&](const JsonData::Song& song) { return song.name == songName; });
    if (found == data.songs.end())
        return;
    // Done while the record still lists the copies: removing the song's folder alone would leave
    // their preset rows behind.
    for (const JsonData::SongPreset& entry : found->presets)
        DeletePresetFile(JoinDataPath(dataFolderText, entry.path));
    // Saved because the record is erased before the last loop needs the number. Deleting idx 1 of
    // 0, 1, 2, 3 leaves 0, 1, 2.
    const std::int32_t deletedIdx = found->idx;
    // A key text that gives no number skips only the row changes; the folder and the record are
    // removed regardless.
    if (const std::optional<std::int64_t> playlistKey = ParseKeyTextOrLog(key))
    {
        model->GetDatabase().execute("DELETE FROM Playlist_Songs WHERE name = ? AND playlist_key = ?",
                                     {songName, *playlistKey});
        // The rows of the later songs close the gap with their records.
        model->GetDatabase().execute("UPDATE Playlist_Songs SET idx = idx - 1 WHERE playlist_key = ? AND idx > ?",
                                     {*playlistKey, deletedIdx});
    }
    fs::remove_all(fs::u8path(PlaylistFolderText() + "/" + songName));
    data.songs.erase(found);
    for (JsonData::Song& song : data.songs)
    {
        if (song.idx > deletedIdx)
            --song.idx;
    }
}

} // namespace Corvane::JuceCorvaneLib

// PlaylistFile: opening a playlist, saving it with its database mirror,
// the per-entry check, and the playlist-level operations.
#include "jucecorvanelib/src/Json/PlaylistFile.h"

#include "jucecorvanelib/src/Json/MirrorTransaction.h"
#include "jucecorvanelib/src/Json/UserFileHelpers.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/Preset/ItemNames.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"
#include "jucecorvanelib/src/PresetBrowser/PresetKeyText.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/path/FileTools.h"

#include <algorithm>
#include <filesystem>

namespace Corvane::JuceCorvaneLib
{

namespace
{
namespace fs = std::filesystem;
constexpr const char* kCategory = "playlists";
} // namespace

// Zero from ValidateItemName means accepted. The operation and kind only shape the log line.
bool PlaylistFile::AcceptName(const char* operation, const char* kind, const std::string& value)
{
    if (ValidateItemName(value) == 0)
        return true;
    CLOG(kCategory, CLog::kError, "[PlaylistFile::", operation, "] ", kind, " name refused: ", value);
    return false;
}

bool PlaylistFile::AcceptUuid(const char* operation, const std::string& value)
{
    if (IsPlaylistUuid(value))
        return true;
    CLOG(kCategory, CLog::kError, "[PlaylistFile::", operation, "] Uuid refused: ", value);
    return false;
}

PlaylistFile::PlaylistFile(const std::string& playlistName, const std::string& instrument,
                           IPresetBrowserController& owner, PresetBrowserModel& database)
    : JsonFile(owner, database)
{
    if (database.GetDataRoot().empty())
        CORVANE_THROW("The preset database is not available");
    // Both become folder names.
    if (!AcceptName("PlaylistFile", "Instrument", instrument) || !AcceptName("PlaylistFile", "Playlist", playlistName))
        CORVANE_THROW("Playlist name refused: " + playlistName);
    dataFolder = database.GetDataRoot();
    dataFolderText = dataFolder.generic_string();
    // The instrument's type number is kept as text, the form the model's key functions take here.
    instrumentKey = std::to_string(GetInstrumentTypeFromFullName(instrument));
    // The playlist name is used twice, as folder and as file: "Live" of "Trellion 3" ends in
    // "/Live/Live.json" below that instrument's playlists folder.
    path = GetCanonicalPathKey(JoinDataPath(dataFolderText, "/" + instrument + "/" + kPlaylistsFolderName + "/" +
                                                                playlistName + "/" + playlistName + ".json"),
                               false);
    // Taken from the canonical path rather than the argument, so name and path agree. Only the
    // last extension goes: "Set 1.5.json" gives "Set 1.5".
    name = fs::u8path(path).stem().u8string();
    // Init relies on path and name, so both are set before this point.
    const bool fileRead = ParseJsonFile(path, document, data);
    Init(instrument, fileRead);
}

// GetModelOf runs first and throws when there is no usable database, before any file is looked at.
PlaylistFile::PlaylistFile(const std::string& playlistName, const std::string& instrument,
                           IPresetBrowserController& owner)
    : PlaylistFile(playlistName, instrument, owner, GetModelOf(owner))
{
}

// Brings the record to its current form, then makes sure the playlist has a database row and hands
// its songs to the model. It changes data in memory but does not write the playlist file; that
// waits for a save.
void PlaylistFile::Init(const std::string& instrument, bool fileRead)
{
    // A file that could not be read starts as an empty playlist; one that is
    // there is never replaced unless a copy of it was kept first, and one
    // that cannot be read is not damaged: both are left as they are.
    if (!fileRead)
    {
        data = JsonData::Playlist{2, name, instrument, 0, {}};
        // When a copy of a damaged file was kept, leftAsItIs stays false, so a later save may
        // replace that file with the playlist started empty here.
        if (GetPathStatus(path) != PathStatus::kMissing)
        {
            const std::string unreadable = WhyUnreadable(path);
            if (!unreadable.empty())
                LeaveFileAsItIs("cannot be read (" + unreadable + ")");
            else if (KeepDamagedCopy(path, "[PlaylistFile::Init] Damaged playlist file").empty())
                LeaveFileAsItIs("is damaged and no copy of it could be kept");
        }
    }
    // Remembered before the next line overwrites it, because the choice of position below depends
    // on the version the file really had.
    const std::int32_t readVersion = data.version;
    data.version = 2;
    // The location decides: a name or instrument in the file that disagrees with its folders is
    // replaced.
    data.name = name;
    data.instrument = instrument;
    DropRefusedSongs();

    key = model->GetPlaylistKey(name, instrumentKey);
    // Only a playlist without a row gets a new position. With three playlists already listed for
    // the instrument, the count is 3, which follows positions 0, 1 and 2. A version 2 file keeps
    // the position it carries.
    if (key.empty())
    {
        // Files of version 1 carry no position: the playlist goes last.
        if (!fileRead || readVersion < 2)
            data.idx = static_cast<std::int32_t>(
                model->GetDatabase().QueryInt("SELECT count(*) FROM Playlists_V2 WHERE instrument_key = ?",
                                              {static_cast<std::int64_t>(GetInstrumentTypeFromFullName(instrument))}));
        model->InsertPlaylist(name, instrumentKey, data.idx);
        // The key is asked for again because the insert's result is not used here. It can still be
        // empty, and the methods below allow for that.
        key = model->GetPlaylistKey(name, instrumentKey);
    }
    for (const JsonData::Song& song : data.songs)
        model->InsertSong(key, song.name, song.idx);
}

void PlaylistFile::DropRefusedSongs()
{
    // A song's name is a folder name: one that would leave the playlist's
    // folder never reaches the file system.
    auto& songs = data.songs;
    // Runs before Init inserts the songs, so a refused one is not handed to the database. Its
    // entry in the file stays until the next save.
    songs.erase(std::remove_if(songs.begin(), songs.end(),
                               [](const JsonData::Song& song) { return !AcceptName("Init", "Song", song.name); }),
                songs.end());
}

// --- Paths -------------------------------------------------------------------

std::string PlaylistFile::PlaylistsFolderText() const
{
    return JoinDataPath(dataFolderText, "/" + data.instrument + "/" + kPlaylistsFolderName);
}

// Built from the current name, so a caller that needs the old folder must ask before the name
// changes.
std::string PlaylistFile::PlaylistFolderText() const
{
    return PlaylistsFolderText() + "/" + name;
}

std::string PlaylistFile::CopyPath(const std::string& songName, const std::string& uuid,
                                   const std::string& entryName) const
{
    // The layout IsCopyOfThisPlaylist checks for: song folder, uuid folder, then the preset file.
    return PlaylistFolderText() + "/" + songName + "/" + uuid + "/" + entryName;
}

bool PlaylistFile::IsCopyOfThisPlaylist(const std::string& file) const
{
    // The closing slash keeps a sibling apart: a file below "Live 2" does not match the folder
    // "Live/".
    const std::string folder = PlaylistFolderText() + "/";
    if (file.size() <= folder.size() || file.compare(0, folder.size(), folder) != 0)
        return false;
    const std::vector<std::string> parts = SplitRelativeKey(file.substr(folder.size() - 1));
    return parts.size() == 3 && ValidateItemName(parts[0]) == 0 && IsPlaylistUuid(parts[1]) &&
           ValidateItemName(parts[2]) == 0;
}

bool PlaylistFile::HasCopyLayout(const JsonData::SongPreset& entry) const
{
    // The key is checked before it is joined to the data folder, so an unsafe one is refused
    // without a path being built from it.
    return IsPlaylistUuid(entry.uuid) && IsSafeRelativeKey(entry.path) &&
           IsCopyOfThisPlaylist(JoinDataPath(dataFolderText, entry.path));
}

bool PlaylistFile::SongExists(const std::string& songName) const
{
    return std::any_of(data.songs.begin(), data.songs.end(),
                       [&](const JsonData::Song& song) { return song.name == songName; });
}

// The pointer leads into data.songs and must not be used after songs are added or removed. Names
// are compared exactly, including case.
JsonData::Song* PlaylistFile::FindSong(const std::string& songName)
{
    const auto found = std::find_if(data.songs.begin(), data.songs.end(),
                                    [&](const JsonData::Song& song) { return song.name == songName; });
    return found == data.songs.end() ? nullptr : &*found;
}

// --- Saving and the mirror ---------------------------------------------------

std::optional<std::map<std::string, std::string>> PlaylistFile::CheckPresets()
{
    // The first pass collects the paths, so that the keys of the whole playlist are looked up in
    // one call. Entries without the copy layout are left out.
    std::vector<std::string> files;
    for (const JsonData::Song& song : data.songs)
    {
        for (const JsonData::SongPreset& entry : song.presets)
        {
            if (HasCopyLayout(entry))
                files.push_back(JoinDataPath(dataFolderText, entry.path));
        }
    }
    const std::optional<std::map<std::string, std::string>> presetKeys =
        LookUpPresetKeys(model->GetDatabase(), files);
    // A failed lookup is not the same as finding no rows. Stopping here leaves data untouched, as
    // no entry has been moved or dropped yet.
    if (!presetKeys)
    {
        CLOG(kCategory, CLog::kError, "[PlaylistFile::CheckPresets] The entries of ", name,
             " could not be looked up: the playlist is left as it is");
        return std::nullopt;
    }

    std::map<std::string, std::string> result;
    for (JsonData::Song& song : data.songs)
    {
        std::vector<JsonData::SongPreset> kept;
        kept.reserve(song.presets.size());
        for (JsonData::SongPreset& entry : song.presets)
        {
            const std::string file = JoinDataPath(dataFolderText, entry.path);
            // An entry that is not one of this playlist's copies names
            // nothing of ours: dropped, and nothing it names is touched.
            const bool ours = HasCopyLayout(entry);
            // An entry that is not ours and a copy without a row both end up with an empty key,
            // which also prevents the deletion further down.
            const auto found = ours ? presetKeys->find(file) : presetKeys->end();
            const std::string presetKey = found != presetKeys->end() ? found->second : std::string();
            // A copy without a row (its write failed, or it is not indexed
            // yet) stays: the next population lists it.
            if (ours && GetPathStatus(file) != PathStatus::kMissing)
            {
                // Recorded before the move below, which may empty entry.path. The key may be
                // empty, and WriteRows then skips the entry.
                result[entry.path] = presetKey;
                kept.push_back(std::move(entry));
                continue;
            }
            CLOG_LOCATED(kCategory, CLog::kError, "[PlaylistFile::CheckPresets] Couldn't find preset key or file : ",
                         file);
            // Reached with a key only when the copy is ours and its file is gone, so the leftover
            // preset is removed through the controller.
            if (!presetKey.empty())
                controller->DeletePreset(presetKey, file);
        }
        // Positions are closed up only after a loss: if the middle one of entries 0, 1 and 2 goes,
        // the others become 0 and 1. A complete song keeps the numbers it had.
        if (kept.size() != song.presets.size())
        {
            for (std::size_t i = 0; i < kept.size(); ++i)
                kept[i].idx = static_cast<std::int32_t>(i);
        }
        // Needed even when nothing was dropped, since the surviving entries were moved out of the
        // old list.
        song.presets = std::move(kept);
    }
    return result;
}

// Replaces the playlist's rows by deleting them all and inserting the present ones. It must run
// inside a transaction, as WriteMirrored provides, or a failed insert would leave the playlist
// with no rows.
bool PlaylistFile::WriteRows(const std::map<std::string, std::string>& presetKeys)
{
    Database& database = model->GetDatabase();
    const std::optional<std::int64_t> playlistKey = ParseKeyText(key);
    const bool hasEntries = std::any_of(data.songs.begin(), data.songs.end(),
                                        [](const JsonData::Song& song) { return !song.presets.empty(); });
    // Without a playlist key no row can be written, which counts as success only when there are no
    // entries to list.
    if (!playlistKey)
        return !hasEntries;
    if (database.execute("DELETE FROM Playlist_Presets WHERE playlist_key = ?", {*playlistKey}) != 0)
        return false;
    // Tested after the delete, so a playlist that was emptied also loses its old rows.
    if (!hasEntries)
        return true;
    std::vector<SqlValue> values;
    for (const JsonData::Song& song : data.songs)
    {
        const std::optional<std::int64_t> songKey = ParseKeyText(model->GetPlaylistSongKey(key, song.name));
        for (const JsonData::SongPreset& entry : song.presets)
        {
            const auto found = presetKeys.find(entry.path);
            const std::optional<std::int64_t> presetKey =
                found != presetKeys.end() ? ParseKeyText(found->second) : std::nullopt;
            if (!presetKey)
                continue; // a copy the database does not list gets no row
            values.emplace_back(*presetKey);
            values.emplace_back(*playlistKey);
            // A song without a key does not cost its entries their rows; they get an empty value
            // in this column.
            values.emplace_back(songKey ? SqlValue(*songKey) : SqlValue());
            values.emplace_back(entry.idx);
            values.emplace_back(entry.uuid);
        }
    }
    // The 5 is the number of values per row and must match both the column list and the order of
    // the appends above: two listed entries give ten values.
    return database.InsertRows("INSERT INTO Playlist_Presets (preset_key, playlist_key, song_key, idx, uuid) VALUES ",
                               5, values) == 0;
}

// CheckPresets runs before the transaction opens and may drop entries from data. The file is not
// written here, so such a change reaches it only with a later save.
bool PlaylistFile::UpdateDatabase()
{
    const std::optional<std::map<std::string, std::string>> presetKeys = CheckPresets();
    return presetKeys && WriteMirrored(model->GetDatabase(), [&] { return WriteRows(*presetKeys); });
}

void PlaylistFile::LeaveFileAsItIs(const std::string& reason)
{
    // The flag makes Save refuse, while the notice carries the path and reason to the model.
    leftAsItIs = true;
    CLOG(kCategory, CLog::kError, "[PlaylistFile::Init] The playlist file ", path, " ", reason, ": left as it is");
    LibraryNotice notice;
    notice.kind = LibraryNotice::Kind::kFileLeftAsItIs;
    notice.file = path;
    notice.reason = reason;
    model->AddNotice(std::move(notice));
}

bool PlaylistFile::Save(bool withDatabase)
{
    if (leftAsItIs)
    {
        CLOG(kCategory, CLog::kError, "[PlaylistFile::Save] ", path, " is left as it is: not written");
        return false;
    }
    const auto writeFile = [this] {
        CLOG(kCategory, CLog::kInfo, "Saving playlist ", data.name);
        return SerializeJsonFile(path, data);
    };
    // This way skips CheckPresets, so entries whose copies are gone are written as they stand.
    if (!withDatabase)
        return writeFile();
    // Checked first, so that rows and file are both made from the surviving entries. The file is
    // written after the rows and before the commit, so a failed write rolls the rows back.
    const std::optional<std::map<std::string, std::string>> presetKeys = CheckPresets();
    return presetKeys && WriteMirrored(model->GetDatabase(), [&] { return WriteRows(*presetKeys); }, writeFile);
}

// --- The playlist ------------------------------------------------------------

void PlaylistFile::SetIndex(std::int32_t index)
{
    // The row changes at once when the key is usable; the file follows only when the playlist is
    // saved.
    data.idx = index;
    if (const std::optional<std::int64_t> playlistKey = ParseKeyTextOrLog(key))
        model->GetDatabase().execute("UPDATE Playlists_V2 SET idx = ? WHERE key_id = ?", {index, *playlistKey});
}

// Moves the folder, then updates the playlist row, the members and each copy's path, and rewrites
// the file last. The old folder and file names are worked out first, because both depend on the
// name being replaced.
bool PlaylistFile::Rename(const std::string& newName)
{
    if (!AcceptName("Rename", "Playlist", newName))
        return false;
    if (newName == name)
        return true;
    const std::string oldFolder = PlaylistFolderText();
    const std::string newFolder = PlaylistsFolderText() + "/" + newName;
    // Another playlist's folder is never replaced.
    if (GetPathStatus(newFolder) != PathStatus::kMissing)
    {
        CLOG(kCategory, CLog::kError, "[PlaylistFile::Rename] A playlist folder of this name exists: ", newFolder);
        return false;
    }
    // Asked before the move, after which path no longer leads to the file. A playlist that had no
    // file does not get one here.
    const bool hadFile = GetPathStatus(path) != PathStatus::kMissing;
    if (GetPathStatus(oldFolder) != PathStatus::kMissing)
    {
        MovePathAllowingCopy(oldFolder, newFolder);
        model->FindLinkedFolders(); // a folder kept behind a link is reached under its new name
    }
    // Moving the folder does not rename the file in it: from "Live" to "Gig", it is at first
    // "Gig/Live.json".
    const std::string oldFileInNewFolder = newFolder + "/" + name + ".json";

    if (const std::optional<std::int64_t> playlistKey = ParseKeyTextOrLog(key))
        model->GetDatabase().execute("UPDATE Playlists_V2 SET name = ? WHERE key_id = ?", {newName, *playlistKey});
    path = GetCanonicalPathKey(newFolder + "/" + newName + ".json", false);
    name = newName;
    data.name = newName;
    for (JsonData::Song& song : data.songs)
    {
        for (JsonData::SongPreset& entry : song.presets)
        {
            if (!IsPlaylistUuid(entry.uuid) || ValidateItemName(entry.name) != 0)
                continue; // not a copy of ours: left for CheckPresets
            // Song, uuid and file name are the same below both folders, so one relative part gives
            // the old path and the new one.
            const std::string relative = "/" + song.name + "/" + entry.uuid + "/" + entry.name;
            const std::string newFile = newFolder + relative;
            model->UpdatePresetFilePath(oldFolder + relative, newFile);
            entry.path = model->GetRelativePathKey(newFile);
        }
    }
    // The new file first: a failed write leaves the old one.
    if (hadFile && SerializeJsonFile(path, data))
        RemoveFile(oldFileInNewFolder);
    return true;
}

// Deletes the listed copies one by one, then the playlist's database entry, then whatever is left
// in the folder, including the playlist file. The object keeps its data, so it must not be saved
// afterwards unless the playlist is meant to return.
void PlaylistFile::DeleteAll()
{
    for (const JsonData::Song& song : data.songs)
    {
        for (const JsonData::SongPreset& entry : song.presets)
            DeletePresetFile(JoinDataPath(dataFolderText, entry.path));
    }
    if (!key.empty())
        model->DeletePlaylist(key);
    // A folder that is already gone is not an error for remove_all; other failures throw.
    fs::remove_all(fs::u8path(PlaylistFolderText()));
}

// Gives the lowest free number: with "Song 1" and "Song 3" taken, the answer is "Song 2". Nothing
// is reserved, so a second call before the song is added can return the same name.
std::string PlaylistFile::NewSongName()
{
    for (int number = 1;; ++number)
    {
        std::string candidate = "Song " + std::to_string(number);
        // Both places are asked, because the database may still list a song that the record no
        // longer holds.
        if (!SongExists(candidate) && model->GetPlaylistSongKey(key, candidate).empty())
            return candidate;
    }
}

} // namespace Corvane::JuceCorvaneLib

// PlaylistFile: the preset entries of the songs and their copies: adding,
// removing, renaming, reordering and moving entries, new uuids and copies
// found on disk.
#include "jucecorvanelib/src/Json/PlaylistFile.h"

#include "jucecorvanelib/src/Json/UserFileHelpers.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/Preset/ItemNames.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"

#include "basictools/log/CLog.h"
#include "basictools/stl/StlUtils.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace Corvane::JuceCorvaneLib
{

namespace
{
namespace fs = std::filesystem;
// Keeps three things in step for a preset entry: its record in a song, its file in a folder named
// after the entry's uuid, and its Preset_Id row. Adding converts the source into a fresh folder,
// registers the copy and only then inserts the entry. Renaming and moving change the disk first
// and the record and row afterwards, so input that is refused or a move that fails leaves the
// entry as it was. Nothing here writes the playlist's json file; that is left to Save.
constexpr const char* kCategory = "playlists";

std::string FileNameOf(const std::string& path)
{
    return fs::u8path(path).filename().u8string();
}

// For "p/Song 1/u/Pad" this gives "p/Song 1/u". Applied to a copy's file it yields the uuid
// folder, which the callers below create, move within or remove.
std::string FolderOf(const std::string& path)
{
    return fs::u8path(path).parent_path().generic_u8string();
}

// Sets idx to the position in the vector, from the given index on. Entries before it are not
// touched, so their numbers must already be right.
void Renumber(std::vector<JsonData::SongPreset>& entries, std::size_t from)
{
    for (std::size_t i = from; i < entries.size(); ++i)
        entries[i].idx = static_cast<std::int32_t>(i);
}
} // namespace

// The pointer leads into a song's vector, so adding, removing or reordering entries can invalidate
// it. If a uuid is listed twice, the first one in song order is found.
JsonData::SongPreset* PlaylistFile::FindPresetByUuid(const std::string& uuid)
{
    for (JsonData::Song& song : data.songs)
    {
        for (JsonData::SongPreset& entry : song.presets)
        {
            if (entry.uuid == uuid)
                return &entry;
        }
    }
    return nullptr;
}

bool PlaylistFile::AddPresetToSong(const std::string& source, JsonData::Song& song, std::int32_t index)
{
    // The source's file name becomes the entry name and the last part of the destination path, so
    // it is checked before a path is built from it.
    const std::string entryName = FileNameOf(source);
    if (!AcceptName("AddPresetToSong", "Preset", entryName) || !AcceptName("AddPresetToSong", "Song", song.name))
        return false;
    const std::string uuid = MakeRandomHexId(kUuidPattern);
    const std::string destination = CopyPath(song.name, uuid, entryName);
    PresetData record;
    // Runs before anything is registered or listed: a source that cannot be converted leaves the
    // song's entries and the preset rows as they were.
    if (!ConvertPresetToPlaylistPreset(record, source, destination))
        return false;
    controller->AddOrUpdatePreset(record.id, destination, 0, true);

    auto& entries = song.presets;
    // With three entries, index 1 inserts before the second one, 7 is cut to 3, and -1 appends at
    // 3.
    const std::size_t position =
        index >= 0 ? std::min(static_cast<std::size_t>(index), entries.size()) : entries.size();
    JsonData::SongPreset entry;
    entry.name = entryName;
    entry.uuid = uuid;
    entry.path = model->GetRelativePathKey(destination);
    entry.idx = static_cast<std::int32_t>(position);
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(position), std::move(entry));
    // Starts behind the new entry, which got its idx above. An insert at 1 into entries 0, 1, 2
    // turns the old 1 and 2 into 2 and 3.
    Renumber(entries, position + 1);
    return true;
}

bool PlaylistFile::AddPresetToNamedSong(const std::string& source, const std::string& songName, std::int32_t index)
{
    if (JsonData::Song* song = FindSong(songName))
        return AddPresetToSong(source, *song, index);
    // The requested index was meant for the named song, so this fallback ignores it and appends.
    // The -1 given to AddSong makes the new song's idx the song count, which is 0 here.
    JsonData::Song* target = data.songs.empty() ? AddSong(NewSongName(), -1) : &data.songs.back();
    return target != nullptr && AddPresetToSong(source, *target, -1);
}

void PlaylistFile::AddPresetsToLastSong(const std::vector<std::pair<PresetData, std::string>>& presets)
{
    for (const auto& preset : presets)
    {
        // Looked up anew for each preset: the first pass may create the song and the later ones
        // then find it as the last, so one call makes at most one new song.
        JsonData::Song* target = data.songs.empty() ? AddSong(NewSongName(), -1) : &data.songs.back();
        if (target == nullptr)
            return;
        // The result is not looked at, so a preset that is refused does not stop the ones after
        // it.
        AddPresetToSong(fs::u8path(preset.second).generic_u8string(), *target, -1);
    }
}

void PlaylistFile::RemovePresets(const std::vector<PlaylistPresetInfo>& presets,
                                 std::vector<JsonData::SongPreset>& songEntries)
{
    std::set<std::string> uuids;
    for (const PlaylistPresetInfo& preset : presets)
        uuids.insert(preset.uuid);
    // The order of the remaining entries is kept, which the renumbering relies on: of entries 0,
    // 1, 2, 3 with 1 listed, the old 2 and 3 become 1 and 2.
    songEntries.erase(std::remove_if(songEntries.begin(), songEntries.end(),
                                     [&](const JsonData::SongPreset& entry) { return uuids.count(entry.uuid) != 0; }),
                      songEntries.end());
    Renumber(songEntries, 0);
}

bool PlaylistFile::DeletePresetFile(const std::string& file)
{
    // Only a uuid folder of this playlist goes: the path may come from a file.
    if (!IsCopyOfThisPlaylist(file))
    {
        CLOG(kCategory, CLog::kError, "[PlaylistFile::DeletePresetFile] Not a preset copy of this playlist, refused: ",
             file);
        return false;
    }
    // The rows are looked up by the file's path and removed before the folder goes. A copy without
    // a key skips this and just loses its folder.
    const std::string presetKey = model->GetPresetKeyFromPath(file);
    if (!presetKey.empty())
        controller->DeletePreset(presetKey, file);
    // Takes the whole folder and not only the file, since each copy lies in a uuid folder of its
    // own. The layout check above is what ensures that the parent is such a folder.
    fs::remove_all(fs::u8path(FolderOf(file)));
    return true;
}

bool PlaylistFile::RenamePreset(const std::string& uuid, const std::string& newName)
{
    if (!AcceptName("RenamePreset", "Preset", newName))
        return false;
    JsonData::SongPreset* entry = FindPresetByUuid(uuid);
    if (entry == nullptr)
        return false;
    if (!HasCopyLayout(*entry))
    {
        CLOG(kCategory, CLog::kError, "[PlaylistFile::RenamePreset] Not a preset copy of this playlist, refused: ",
             entry->path);
        return false;
    }
    const std::string oldFile = JoinDataPath(dataFolderText, entry->path);
    const std::string newFile = FolderOf(oldFile) + "/" + newName;
    // May throw, and therefore comes before the entry and the row change: both still name the old
    // file then. The uuid folder stays the same; only the file name in it is new.
    MovePathAllowingCopy(oldFile, newFile);
    entry->path = model->GetRelativePathKey(newFile);
    entry->name = newName;
    model->RenamePreset(oldFile, newName, newFile);
    return true;
}

bool PlaylistFile::UpdateUUID(const std::string& songName, const std::string& uuid, const std::string& newUuid)
{
    JsonData::SongPreset* entry = FindPresetByUuid(uuid);
    if (entry == nullptr)
    {
        CLOG_LOCATED(kCategory, CLog::kError, "[PlaylistFile::UpdateUUID] Preset not found : ", uuid);
        return false;
    }
    if (!AcceptName("UpdateUUID", "Song", songName) || !AcceptUuid("UpdateUUID", uuid) ||
        !AcceptUuid("UpdateUUID", newUuid) || !AcceptName("UpdateUUID", "Preset", entry->name))
        return false;
    // Both folders are built from songName and not from the entry's path, so the caller has to
    // name the song whose folder holds the copy.
    const std::string oldFolder = PlaylistFolderText() + "/" + songName + "/" + uuid;
    const std::string newFolder = PlaylistFolderText() + "/" + songName + "/" + newUuid;
    // A filesystem_error ends here as false instead of reaching the caller. The entry and its row
    // are changed only after the move, so they keep the old uuid.
    try
    {
        MovePathAllowingCopy(oldFolder, newFolder);
    }
    catch (const fs::filesystem_error& error)
    {
        CLOG_LOCATED(kCategory, CLog::kError, "[PlaylistFile::UpdateUUID] Failed to rename  : ", oldFolder, " to ",
                     newFolder, error.what());
        return false;
    }
    const std::string newFile = newFolder + "/" + entry->name;
    entry->path = model->GetRelativePathKey(newFile);
    entry->uuid = newUuid;
    model->UpdatePresetFilePath(oldFolder + "/" + entry->name, newFile);
    return true;
}

bool PlaylistFile::SetOrder(const std::vector<PlaylistEntry>& entries)
{
    // The names are checked in a pass of their own because the second pass moves files: a refused
    // name found there would come after some copies had already changed folders.
    for (const PlaylistEntry& row : entries)
    {
        if (row.isSong && !AcceptName("SetOrder", "Song", row.song.name))
            return false;
    }
    std::vector<JsonData::Song> songs;
    // Both counters are raised before use, so they start at -1. The rows song A, x, y, song B, z
    // give A idx 0 with entries 0 and 1, and B idx 1 with entry 0.
    std::int32_t songCounter = -1;
    std::int32_t entryCounter = -1;
    for (const PlaylistEntry& row : entries)
    {
        if (row.isSong)
        {
            JsonData::Song song;
            song.name = row.song.name;
            song.idx = ++songCounter;
            songs.push_back(std::move(song));
            entryCounter = -1;
            continue;
        }
        // Skipped before the counter moves, so a placeholder row leaves no gap in the numbering.
        if (row.preset.placeholder)
            continue;
        JsonData::SongPreset entry;
        entry.name = row.preset.presetName;
        entry.uuid = row.preset.uuid;
        entry.path = model->GetRelativePathKey(row.preset.filePath);
        entry.idx = ++entryCounter;
        if (songs.empty())
            continue; // before the first song: dropped, its copy stays
        // Comes before the push because it may rewrite entry.path. A refused move leaves the path
        // as it was, and the entry is listed all the same.
        MovePresetToSong(entry, songs.back().name);
        songs.back().presets.push_back(std::move(entry));
    }
    data.songs = std::move(songs);
    return true;
}

bool PlaylistFile::MovePresetToSong(JsonData::SongPreset& entry, const std::string& songName)
{
    if (!AcceptName("MovePresetToSong", "Song", songName) || !AcceptName("MovePresetToSong", "Preset", entry.name))
        return false;
    if (!HasCopyLayout(entry))
    {
        CLOG(kCategory, CLog::kError,
             "[PlaylistFile::MovePresetToSong] Not a preset copy of this playlist, refused: ", entry.path);
        return false;
    }
    const std::string current = JoinDataPath(dataFolderText, entry.path);
    const std::string expected = GetCanonicalPathKey(CopyPath(songName, entry.uuid, entry.name), false);
    // Must return here: further down the folder of the current file is removed, and for a copy
    // already in place that would be the folder it belongs in.
    if (current == expected)
        return true;
    fs::create_directories(fs::u8path(FolderOf(expected)));
    MovePathAllowingCopy(current, expected);
    // The file has left this folder, so the old uuid folder goes with anything else still in it.
    fs::remove_all(fs::u8path(FolderOf(current)));
    entry.path = model->GetRelativePathKey(expected);
    model->UpdatePresetFilePath(current, expected);
    return true;
}

void PlaylistFile::AddMissingPresets(const std::vector<std::pair<std::string, std::string>>& files,
                                     JsonData::Song& song)
{
    for (const auto& [uuid, file] : files)
    {
        // Converted in place: only copies inside this playlist's folders.
        if (!AcceptUuid("AddMissingPresets", uuid))
            continue;
        if (!IsCopyOfThisPlaylist(file))
        {
            CLOG(kCategory, CLog::kError,
                 "[PlaylistFile::AddMissingPresets] Not a preset copy of this playlist, refused: ", file);
            continue;
        }
        const std::string relative = model->GetRelativePathKey(file);
        if (relative.empty())
            continue;
        // Searches all songs and not just the given one, so a copy that another song lists is not
        // appended a second time.
        const bool listed = std::any_of(data.songs.begin(), data.songs.end(), [&](const JsonData::Song& s) {
            return std::any_of(s.presets.begin(), s.presets.end(),
                               [&](const JsonData::SongPreset& entry) { return entry.path == relative; });
        });
        PresetData record;
        if (!listed)
        {
            if (!ConvertPresetToPlaylistPreset(record, file, file))
                continue;
            // Registered as every copy is: the check of the entries drops one without a row.
            controller->AddOrUpdatePreset(record.id, file, 0, true);
            JsonData::SongPreset entry;
            entry.name = FileNameOf(file);
            entry.uuid = uuid;
            entry.path = relative;
            // The current size is the next free position: a song with entries 0, 1, 2 gives the
            // new one idx 3.
            entry.idx = static_cast<std::int32_t>(song.presets.size());
            song.presets.push_back(std::move(entry));
            continue;
        }
        // A listed preset-player copy in another instrument's playlist is
        // converted again; nothing is added.
        PresetDataId identity;
        // The type is read from the file itself. In a preset-player playlist such a file already
        // has the right kind and is not rewritten.
        if (PresetData::ReadPresetId(file, identity, PresetData::kReadCheckFileSystem | PresetData::kReadApplyUpdates) &&
            identity.instrumentType == kPresetPlayerInstrumentType &&
            data.instrument != GetInstrumentFullName(kPresetPlayerInstrumentType, true))
            ConvertPresetToPlaylistPreset(record, file, file);
    }
}

} // namespace Corvane::JuceCorvaneLib

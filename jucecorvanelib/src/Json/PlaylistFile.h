#pragma once

#include "jucecorvanelib/src/Json/JsonData.h"
#include "jucecorvanelib/src/Json/JsonFile.h"
#include "jucecorvanelib/src/Json/PlaylistRecords.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class PresetData;

/** One user playlist: its folder "<presets folder>/<instrument>/Playlists/
    <name>/" with the file "<name>.json", one folder per song and in it one
    folder per entry (named after the entry's uuid) holding the entry's
    private copy of a preset file; and its mirror in the preset database
    (Playlists_V2, Playlist_Songs, Playlist_Presets, and a Preset_Id row per
    copy).

    Constructing reads the file and registers the playlist's row and its
    songs' rows (a playlist without a file gets a row, no folder and no
    file). Operations change the record, the folders and the rows; only Save
    writes the file (Rename writes it under the new name).

    Safety: playlist, song and entry names must be valid item names and
    uuids must have the uuid form; refused input changes nothing and is
    logged (category "playlists"). An entry's path is used only when it is
    "/<instrument>/Playlists/<playlist>/<song>/<uuid>/<name>" of this
    playlist; files are deleted, moved or renamed only inside a uuid folder
    of this playlist. Songs read from the file with a refused name are
    dropped when the playlist opens.

    File-system failures of the folder operations reach the caller as
    std::filesystem::filesystem_error (steps already done stay done).

    Also spelled: SyncDatabase = UpdateDatabase, AddBrowserPresets =
    AddPresetsToLastSong, AddPresetFile = AddPresetToNamedSong,
    AddPresetsToSong = AddMissingPresets, RemoveSong = DeleteSong, Delete =
    DeleteAll, SetIdx = SetIndex, RemovePresetsByUuid = RemovePresets,
    DeletePresetCopy = DeletePresetFile, WriteEntries = SetOrder.

    Files: PlaylistFile.cpp (opening, saving, the mirror, playlist
    operations), PlaylistFileSongs.cpp (songs), PlaylistFileEntries.cpp
    (preset entries and their copies), PlaylistFileCopies.cpp (converting
    presets into playlist copies, duplicating). */
class PlaylistFile : public JsonFile<JsonData::Playlist>
{
public:
    static constexpr const char* kUuidPattern = "%%%%-%%%%-%%%%-%%%%";
    static constexpr const char* kPlaylistsFolderName = "Playlists";

    /** Throws CException (after logging) for a playlist or instrument name
        that cannot be a folder name, and GetModelOf's exception without a
        database. */
    PlaylistFile(const std::string& playlistName, const std::string& instrument, IPresetBrowserController& owner,
                 PresetBrowserModel& database);
    /** The same with the controller's own model. */
    PlaylistFile(const std::string& playlistName, const std::string& instrument, IPresetBrowserController& owner);

    /** With the database: CheckPresets, the Playlist_Presets rows rewritten,
        "Saving playlist <name>" logged, the file written, then committed;
        false with file and rows as they were when either write failed.
        Without: the log line and the file only. */
    bool Save(bool withDatabase) override;
    /** CheckPresets, then the playlist's Playlist_Presets rows rewritten in
        one transaction; false (old rows and entries kept) when the lookup
        failed or the rows could not be written (for instance two entries of
        one preset). */
    bool UpdateDatabase() override;
    /** Drops the entries whose copy is missing (a row left for a missing
        copy is deleted through the controller) or whose path is not one of
        this playlist's copies, renumbering the songs that lost entries; maps
        each kept entry's path to its preset key ("" for a copy the database
        does not list: kept, it gets no row). None, with nothing changed,
        when the lookup failed. */
    std::optional<std::map<std::string, std::string>> CheckPresets();

    // --- The playlist (PlaylistFile.cpp) ------------------------------------

    /** The playlist's position among the instrument's playlists (record and row). */
    void SetIndex(std::int32_t index);
    /** Renames the folder, the row and every copy's Preset_Id path, then
        writes the file under the new name and removes the old one. False,
        with nothing changed, for a refused name or when a playlist folder of
        the new name exists. */
    bool Rename(const std::string& newName);
    /** Deletes every copy, the playlist's rows and its folder; the record
        stays as it was. */
    void DeleteAll();
    /** "Song <n>" for the smallest n from 1 that no song of this playlist
        bears (record or database). */
    std::string NewSongName();

    // --- Songs (PlaylistFileSongs.cpp) ---------------------------------------

    /** Appends a song (idx = index when 0 or more, else the song count), its
        folder and its row. nullptr for a refused name or one a song of the
        playlist already has. The pointer is valid until the song list
        changes. */
    JsonData::Song* AddSong(const std::string& songName, std::int32_t index);
    /** The folder of the old name, the first song of that name with its
        entries' paths, and the song rows. False for a refused name or one
        another song already has. */
    bool RenameSong(const std::string& oldName, const std::string& newName);
    /** The first song of that name with its copies, rows and folder; the
        later songs' idx move down by one. */
    void DeleteSong(const std::string& songName);

    // --- Preset entries (PlaylistFileEntries.cpp) ----------------------------

    /** The entry of that uuid in any song; nullptr when none. */
    JsonData::SongPreset* FindPresetByUuid(const std::string& uuid);
    /** Copies a preset file (absolute path) into the song under a new uuid,
        registers the copy in the database and inserts its entry at the index
        (clamped to the end; negative appends), renumbering the later ones.
        False when nothing was added. */
    bool AddPresetToSong(const std::string& source, JsonData::Song& song, std::int32_t index);
    /** Into the first song of that name; else at the end of the last song,
        or of a new song (NewSongName) when the playlist has none. */
    bool AddPresetToNamedSong(const std::string& source, const std::string& songName, std::int32_t index);
    /** Appends each preset (by its file path) to the last song, or to a new
        song when the playlist has none. */
    void AddPresetsToLastSong(const std::vector<std::pair<PresetData, std::string>>& presets);
    /** Removes from the song's entries those whose uuid is listed and
        renumbers the rest 0, 1, …; the copies stay (DeletePresetFile). */
    void RemovePresets(const std::vector<PlaylistPresetInfo>& presets, std::vector<JsonData::SongPreset>& songEntries);
    /** Deletes a copy (absolute path): its preset rows through the
        controller, then its uuid folder. False, with nothing deleted, for a
        file that is not in a uuid folder of this playlist. */
    bool DeletePresetFile(const std::string& file);
    /** Gives an entry's copy a new file name (entry, file and Preset_Id
        row). False for an unknown uuid or a refused name. */
    bool RenamePreset(const std::string& uuid, const std::string& newName);
    /** Moves an entry's copy into a folder of the new uuid (below the named
        song's folder). False, logged, for an unknown uuid or a failed rename. */
    bool UpdateUUID(const std::string& songName, const std::string& uuid, const std::string& newUuid);
    /** Rebuilds the songs from the controller's flat list: each preset row
        belongs to the song row above it (its copy moved into that song's
        folder when needed); preset rows before the first song row are
        dropped (their copies stay). False, with nothing changed, when a song
        row's name is refused. */
    bool SetOrder(const std::vector<PlaylistEntry>& entries);
    /** Moves the entry's copy into the song's folder when it lies elsewhere,
        updating its path and Preset_Id row. False when refused. */
    bool MovePresetToSong(JsonData::SongPreset& entry, const std::string& songName);
    /** Takes in copies already in this playlist's folders ((uuid, absolute
        path) pairs): an unlisted file is converted in place and appended to
        the song; a listed preset-player file of another instrument is only
        converted again. */
    void AddMissingPresets(const std::vector<std::pair<std::string, std::string>>& files, JsonData::Song& song);

    // --- Copies (PlaylistFileCopies.cpp) -------------------------------------

    /** Reads source into the record, makes it a playlist preset of this
        playlist's instrument ("User" pack, "PlaylistPreset" 1, where a
        factory preset came from kept) and writes it at destination. */
    bool ConvertPresetToPlaylistPreset(PresetData& record, const std::string& source, const std::string& destination);
    /** A new playlist of the new name and this playlist's instrument with
        the same songs and entries, every entry under a new uuid with its own
        copy, registered in one transaction; its file is not written. nullptr
        for a refused name or this playlist's own, or when the registration
        did not commit. */
    std::unique_ptr<PlaylistFile> Duplicate(const std::string& newName);

    /** The playlist's key_id in Playlists_V2, "" until known. */
    std::string key;
    /** The presets folder (the database's data root). */
    std::filesystem::path dataFolder;
    /** The same as UTF-8 text with "/" separators. */
    std::string dataFolderText;

private:
    /** A valid item name; otherwise logs "[PlaylistFile::<operation>] <kind>
        name refused: <value>". */
    static bool AcceptName(const char* operation, const char* kind, const std::string& value);
    static bool AcceptUuid(const char* operation, const std::string& value);

    void Init(const std::string& instrument, bool fileRead);
    void DropRefusedSongs();
    /** The file is not replaced; the user is told why. */
    void LeaveFileAsItIs(const std::string& reason);
    bool WriteRows(const std::map<std::string, std::string>& presetKeys);

    std::string PlaylistsFolderText() const;
    std::string PlaylistFolderText() const;
    std::string CopyPath(const std::string& songName, const std::string& uuid, const std::string& entryName) const;
    /** Whether the file is "<song>/<uuid>/<name>" inside this playlist's
        folder, every component a valid name and the uuid of uuid form. */
    bool IsCopyOfThisPlaylist(const std::string& file) const;
    /** The entry's path is the layout of this playlist's copies. */
    bool HasCopyLayout(const JsonData::SongPreset& entry) const;
    bool SongExists(const std::string& songName) const;
    JsonData::Song* FindSong(const std::string& songName);

    /** The instrument's type number as decimal text, the database's key. */
    std::string instrumentKey;
};

} // namespace Corvane::JuceCorvaneLib

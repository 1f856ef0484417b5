#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** One playlist of the current instrument, in the user's order. */
struct PlaylistSummary
{
    std::string name;
    std::int32_t idx = -1; // Playlists_V2.idx
};

/** One preset entry of a playlist song as the playlist controller lists it. */
struct PlaylistPresetInfo
{
    std::int32_t idx = -1;     // position within its song
    std::int32_t songIdx = -1; // idx of the song that holds it
    std::string songName;
    std::string presetName;
    std::string filePath; // absolute path of the playlist's copy
    std::string uuid;     // "xxxx-xxxx-xxxx-xxxx", lower-case hexadecimal
    std::string type;
    std::string subtype;
    std::int32_t instrumentKey = 0;
    std::int32_t instrumentKeyPart1 = 0;
    std::int32_t instrumentKeyPart2 = 0;
    std::string instrumentVersion;
    std::string instrumentVersionPart1;
    std::string instrumentVersionPart2;
    bool available = true;
    /** An empty slot of a fixed layout; never set in this system. */
    bool placeholder = false;
};

/** One song of a playlist, with its presets in idx order. */
struct PlaylistSongInfo
{
    std::int32_t idx = -1;
    std::int32_t key = -1; // key_id in Playlist_Songs
    std::string name;
    std::vector<PlaylistPresetInfo> presets;
};

/** One row of the controller's flat list: a song row (isSong, the whole
    song in `song`) or a preset row (the entry in `preset`). */
struct PlaylistEntry
{
    bool isSong = false;
    PlaylistSongInfo song;
    PlaylistPresetInfo preset;
};

/** The open playlist and its current row, as a host state saves them. */
struct PlaylistSelection
{
    std::string playlist;  // "" for none
    std::string entryUuid; // the current preset row's; "" for none or a song row

    bool operator==(const PlaylistSelection& other) const
    {
        return playlist == other.playlist && entryUuid == other.entryUuid;
    }
    bool operator!=(const PlaylistSelection& other) const { return !(*this == other); }
};

} // namespace Corvane::JuceCorvaneLib

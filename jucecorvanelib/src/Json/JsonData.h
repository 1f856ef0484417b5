#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::JsonData
{

/** The records of the user's tag and playlist files, and their JSON form.

    Written form: one compact object (no blank, no line break) whose members
    are ordered by the byte order of their keys; non-ASCII text is written as
    UTF-8, quotes, backslashes and control characters escaped. Readers are
    all or nothing: a missing or mistyped member fails the whole record.
    Numbers ("version", "idx", "date_added") accept any JSON number, a
    fraction truncated toward zero and a value beyond the field's range
    clamped to it; "version" and "idx" also accept true (1) and false (0). */

/** One tagged preset. */
struct TagPreset
{
    std::string name; // file name of the preset, extension included
    std::string path; // relative path key below the presets folder, "/…"
    std::uint64_t date_added = 0; // seconds since 1970-01-01 UTC

    bool operator==(const TagPreset& other) const
    {
        return name == other.name && path == other.path && date_added == other.date_added;
    }
};

/** One colour tag; its file is named after `name`. */
struct Tag
{
    std::int32_t version = 1; // always written as 1
    std::int32_t idx = 0;
    std::string name;
    std::string display_name;
    std::string color; // RRGGBB, upper-case hexadecimal
    bool show_in_menu = false;
    std::vector<TagPreset> presets; // oldest first

    bool operator==(const Tag& other) const
    {
        return version == other.version && idx == other.idx && name == other.name &&
               display_name == other.display_name && color == other.color && show_in_menu == other.show_in_menu &&
               presets == other.presets;
    }
};

/** One preset entry of a playlist song: a private copy of a preset file. */
struct SongPreset
{
    std::string name; // file name of the copy, extension included
    std::string uuid; // "xxxx-xxxx-xxxx-xxxx", lower-case hexadecimal
    std::string path; // relative path key of the copy, "/…"
    std::int32_t idx = 0; // position in the song

    bool operator==(const SongPreset& other) const
    {
        return name == other.name && uuid == other.uuid && path == other.path && idx == other.idx;
    }
};

struct Song
{
    std::string name; // also the song's folder name
    std::int32_t idx = 0; // position in the playlist, chosen when added
    std::vector<SongPreset> presets;

    bool operator==(const Song& other) const
    {
        return name == other.name && idx == other.idx && presets == other.presets;
    }
};

struct Playlist
{
    std::int32_t version = 2;
    std::string name;
    std::string instrument; // the instrument's full name, "Trellion 3"
    std::int32_t idx = 0;   // position among the instrument's playlists
    std::vector<Song> songs;

    bool operator==(const Playlist& other) const
    {
        return version == other.version && name == other.name && instrument == other.instrument &&
               idx == other.idx && songs == other.songs;
    }
};

nlohmann::json WriteTagJson(const Tag& tag);
/** The tag of a JSON object; false (and the record unchanged) when a member
    is missing or mistyped. */
bool ReadTagJson(const nlohmann::json& object, Tag& tag);

nlohmann::json WritePlaylistJson(const Playlist& playlist);
/** "idx" is read only for a "version" above 1 (older files stay at 0). */
bool ReadPlaylistJson(const nlohmann::json& object, Playlist& playlist);

} // namespace Corvane::JuceCorvaneLib::JsonData

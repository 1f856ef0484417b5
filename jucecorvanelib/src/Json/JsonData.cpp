/*
 * Turns tags and playlists into JSON objects and reads them back. Reading is strict about
 * structure but lenient about range: a missing member or one of the wrong type rejects the whole
 * object, while a number too large for its field is clamped. Small readers check one member each,
 * and the record readers chain them so that the first failure ends the read. The two public
 * readers fill a local record and move it out at the end, so a failed read leaves the caller's
 * record as it was.
 */
#include "jucecorvanelib/src/Json/JsonData.h"

#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib::JsonData
{

namespace
{
using json = nlohmann::json;

template <typename Integer>
Integer ClampToRange(double value)
{
    constexpr double lowest = static_cast<double>(std::numeric_limits<Integer>::min());
    constexpr double highest = static_cast<double>(std::numeric_limits<Integer>::max());
    if (value <= lowest)
        return std::numeric_limits<Integer>::min();
    // For a 64-bit type the maximum rounds up to 2^63 as a double. The comparison must therefore
    // include equality, or 2^63 itself would reach the cast and overflow.
    if (value >= highest)
        return std::numeric_limits<Integer>::max();
    return static_cast<Integer>(value);
}

/** A JSON number as an integer of the field's type: a fraction truncated,
    a value beyond the type's range clamped. */
template <typename Integer>
bool ReadNumber(const json& value, Integer& out)
{
    // Must come first: the library counts unsigned numbers as integers too, and a value above the
    // signed 64-bit maximum would wrap in the branch below.
    if (value.is_number_unsigned())
    {
        const auto number = value.get<std::uint64_t>();
        out = number > static_cast<std::uint64_t>(std::numeric_limits<Integer>::max())
                  ? std::numeric_limits<Integer>::max()
                  : static_cast<Integer>(number);
        return true;
    }
    if (value.is_number_integer())
    {
        const auto number = value.get<std::int64_t>();
        // A negative number for an unsigned field becomes 0. The split by sign also keeps the
        // later comparisons between values of the same signedness.
        if (number < 0 && std::numeric_limits<Integer>::min() == 0)
            out = 0;
        else if (number < 0)
            out = number < static_cast<std::int64_t>(std::numeric_limits<Integer>::min())
                      ? std::numeric_limits<Integer>::min()
                      : static_cast<Integer>(number);
        else
            out = static_cast<std::uint64_t>(number) > static_cast<std::uint64_t>(std::numeric_limits<Integer>::max())
                      ? std::numeric_limits<Integer>::max()
                      : static_cast<Integer>(number);
        return true;
    }
    if (value.is_number_float())
    {
        // For a 32-bit signed field, -2.7 becomes -2 and 3e10 becomes 2147483647.
        out = ClampToRange<Integer>(std::trunc(value.get<double>()));
        return true;
    }
    return false;
}

/** "version" and "idx": a number, or a boolean (false 0, true 1). */
bool ReadIndex(const json& object, const char* key, std::int32_t& out)
{
    const auto found = object.find(key);
    if (found == object.end())
        return false;
    if (found->is_boolean())
    {
        out = found->get<bool>() ? 1 : 0;
        return true;
    }
    return ReadNumber(*found, out);
}

bool ReadText(const json& object, const char* key, std::string& out)
{
    const auto found = object.find(key);
    // A missing member and one of another type are treated alike, and out is left untouched.
    if (found == object.end() || !found->is_string())
        return false;
    out = found->get<std::string>();
    return true;
}

bool ReadFlag(const json& object, const char* key, bool& out)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_boolean())
        return false;
    out = found->get<bool>();
    return true;
}

/** The objects of an array member, each read by `read`. */
template <typename Element, typename Reader>
bool ReadArray(const json& object, const char* key, std::vector<Element>& out, Reader read)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_array())
        return false;
    // Elements are gathered apart from out, so one bad item fails the whole array without leaving
    // half a list behind. An empty array is a valid result.
    std::vector<Element> elements;
    elements.reserve(found->size());
    for (const json& item : *found)
    {
        Element element;
        if (!item.is_object() || !read(item, element))
            return false;
        elements.push_back(std::move(element));
    }
    out = std::move(elements);
    return true;
}

bool ReadTagPreset(const json& object, TagPreset& preset)
{
    const auto date = object.find("date_added");
    // The chain stops at the first failure and may leave the preset partly filled; ReadArray then
    // drops it.
    return date != object.end() && ReadNumber(*date, preset.date_added) && ReadText(object, "name", preset.name) &&
           ReadText(object, "path", preset.path);
}

bool ReadSongPreset(const json& object, SongPreset& preset)
{
    return ReadIndex(object, "idx", preset.idx) && ReadText(object, "name", preset.name) &&
           ReadText(object, "path", preset.path) && ReadText(object, "uuid", preset.uuid);
}

bool ReadSong(const json& object, Song& song)
{
    return ReadIndex(object, "idx", song.idx) && ReadText(object, "name", song.name) &&
           ReadArray(object, "presets", song.presets, ReadSongPreset);
}
} // namespace

json WriteTagJson(const Tag& tag)
{
    // Starting from an explicit array makes an empty list come out as []. A default value would be
    // written as null, which the reader refuses.
    json presets = json::array();
    for (const TagPreset& preset : tag.presets)
        presets.push_back({{"date_added", preset.date_added}, {"name", preset.name}, {"path", preset.path}});
    // The version written is a fixed 1, whatever the record holds; a playlist writes its own.
    return {{"color", tag.color},
            {"display_name", tag.display_name},
            {"idx", tag.idx},
            {"name", tag.name},
            {"presets", std::move(presets)},
            {"show_in_menu", tag.show_in_menu},
            {"version", 1}};
}

bool ReadTagJson(const json& object, Tag& tag)
{
    if (!object.is_object())
        return false;
    Tag read;
    if (!ReadText(object, "color", read.color) || !ReadText(object, "display_name", read.display_name) ||
        !ReadIndex(object, "idx", read.idx) || !ReadText(object, "name", read.name) ||
        !ReadArray(object, "presets", read.presets, ReadTagPreset) ||
        !ReadFlag(object, "show_in_menu", read.show_in_menu) || !ReadIndex(object, "version", read.version))
        return false;
    tag = std::move(read);
    return true;
}

json WritePlaylistJson(const Playlist& playlist)
{
    json songs = json::array();
    for (const Song& song : playlist.songs)
    {
        json presets = json::array();
        for (const SongPreset& preset : song.presets)
            presets.push_back(
                {{"idx", preset.idx}, {"name", preset.name}, {"path", preset.path}, {"uuid", preset.uuid}});
        songs.push_back({{"idx", song.idx}, {"name", song.name}, {"presets", std::move(presets)}});
    }
    return {{"idx", playlist.idx},
            {"instrument", playlist.instrument},
            {"name", playlist.name},
            {"songs", std::move(songs)},
            {"version", playlist.version}};
}

bool ReadPlaylistJson(const json& object, Playlist& playlist)
{
    if (!object.is_object())
        return false;
    Playlist read;
    // The version is read first because it decides below whether idx is required.
    if (!ReadIndex(object, "version", read.version) || !ReadText(object, "name", read.name) ||
        !ReadText(object, "instrument", read.instrument) || !ReadArray(object, "songs", read.songs, ReadSong))
        return false;
    // Files of version 1 have no position; they keep 0.
    if (read.version > 1 && !ReadIndex(object, "idx", read.idx))
        return false;
    playlist = std::move(read);
    return true;
}

} // namespace Corvane::JuceCorvaneLib::JsonData

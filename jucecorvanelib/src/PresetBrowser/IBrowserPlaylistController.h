#pragma once

#include "jucecorvanelib/src/Preset/PresetDataId.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The playlist controller as the preset browser controller drives it:
    the playlists of the current instrument, the open playlist's songs and
    entries, the highlighted entry and the playlist mode. Owned by the
    browser controller. Message thread. */
class IBrowserPlaylistController
{
public:
    virtual ~IBrowserPlaylistController() = default;

    /** Reads the playlists of the current instrument. */
    virtual void LoadPlaylists() = 0;
    /** The database reads again: what a read missed under another
        connection's lock is read again and its views told. */
    virtual void ReadAgainAfterLock() {}
    virtual std::size_t GetPlaylistCount() const = 0;
    virtual std::string GetPlaylistName(std::size_t index) const = 0;
    virtual void OpenPlaylist(const std::string& name, std::int32_t index) = 0;

    /** The rows of the open playlist (song rows and preset rows). */
    virtual std::size_t GetEntryCount() const = 0;
    virtual std::size_t GetSongCount() const = 0;
    /** -1: no current song. */
    virtual void SetCurrentSong(std::int32_t song) = 0;
    /** Selects (and loads) the entry at that index of the current song. */
    virtual bool SelectEntryInCurrentSong(std::int32_t index) = 0;
    /** -1 clears the highlight. */
    virtual void SetHighlightIndex(std::int32_t index) = 0;
    virtual bool IsPlaylistMode() const = 0;

    //--- Stepping and highlighting (the keyboard controllers and the
    //    toolbar's arrows); neutral until the playlist controller exists.
    /** The current entry's index, -1 for none. */
    virtual std::int32_t GetCurrentEntryIndex() const { return -1; }
    virtual bool IsSongRow(std::int32_t /*index*/) const { return false; }
    virtual void LoadNextPreset() {}
    /** Steps back over song rows to the previous preset entry and loads it. */
    virtual void LoadPreviousPreset() {}
    virtual void SetCurrentEntry(std::int32_t /*index*/) {}
    virtual std::int32_t GetHighlightIndex() const { return -1; }
    virtual void HighlightNextPreset() {}
    virtual void HighlightPreviousPreset() {}
    virtual void EnsureHighlightOnPreset() {}
    virtual void HighlightNextSong() {}
    virtual void HighlightPreviousSong() {}
    /** Moves to the next or previous song that has presets, wrapping. */
    virtual void MoveToSong(bool /*next*/) {}
    virtual void LoadHighlightedEntry() {}
    /** The highlighted preset's label, with or without its number; "" when
        the highlighted entry is no preset row. */
    virtual std::string GetHighlightedPresetLabel(bool /*withNumber*/) const { return {}; }
    virtual std::string GetHighlightedSongName() const { return {}; }
    /** Name, type, subtype and instruments of a preset entry. */
    virtual PresetDataId GetEntryIdentity(std::int32_t /*index*/) const { return {}; }
    /** The preset file path of an entry ("" for a song row). */
    virtual std::string GetEntryPath(std::int32_t /*index*/) const { return {}; }
    virtual void LeavePlaylistMode() {}
    virtual void OpenPlaylistByName(const std::string& /*name*/) {}
    /** Appends the preset files to the playlist's last song. */
    virtual void AddPresetFilesToPlaylist(const std::vector<std::string>& /*paths*/, const std::string& /*playlist*/)
    {
    }
    /** The current entry's song name and preset name; both empty without one. */
    virtual std::pair<std::string, std::string> GetCurrentSongAndPresetName() const { return {}; }

    //--- Playlist archives (the toolbar's import).
    /** The archives' extension, with its dot. */
    virtual std::string GetArchiveExtension() const { return ".zplst"; }
    /** Imports a playlist archive; false when nothing was imported. */
    virtual bool Import(const std::filesystem::path& /*archive*/) { return false; }
};

} // namespace Corvane::JuceCorvaneLib

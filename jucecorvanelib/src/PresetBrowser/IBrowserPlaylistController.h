#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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
};

} // namespace Corvane::JuceCorvaneLib

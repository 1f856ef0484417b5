#pragma once

namespace Corvane::JuceCorvaneLib
{

/** The playlists menu as the playlist controller drives it. The menu
    registers itself with the controller when it is built and clears the
    registration when it goes. Message thread. */
class IPlaylistsMenu
{
public:
    virtual ~IPlaylistsMenu() = default;
    /** Rebuilds the menu's list of playlists. */
    virtual void Rebuild(bool refreshed) = 0;
    /** A current playlist was switched in; called before Rebuild. */
    virtual void ShowCurrent() = 0;
    /** Shows that row as active (-1: none). */
    virtual void SetHighlightedIndex(int /*index*/) {}
};

} // namespace Corvane::JuceCorvaneLib

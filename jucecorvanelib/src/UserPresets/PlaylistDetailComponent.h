#pragma once

#include "jucecorvanelib/src/widgets/Button.h"

#include <string>

namespace Corvane::JuceCorvaneLib
{

/** A row of the playlists menu: a toggle button showing one playlist, with
    the playlist's name and idx as the playlist controller lists them.
    Message thread. */
class PlaylistDetailComponent : public Button
{
public:
    PlaylistDetailComponent(const std::string& componentName, std::string playlistName, int idx);
    ~PlaylistDetailComponent() override;

    const std::string& GetPlaylistName() const { return mPlaylistName; }
    int GetIdx() const { return mIdx; }

private:
    std::string mPlaylistName;
    int mIdx;
};

} // namespace Corvane::JuceCorvaneLib

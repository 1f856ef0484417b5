#pragma once

#include "jucecorvanelib/src/Json/PlaylistRecords.h"
#include "jucecorvanelib/src/widgets/Button.h"

#include <string>

namespace Corvane::JuceCorvaneLib
{

/** A song row of the playlist editor: a toggle button showing the song's
    name, with the song as the controller listed it. Message thread. */
class SongDetailComponent : public Button
{
public:
    SongDetailComponent(const std::string& componentName, PlaylistSongInfo song);
    ~SongDetailComponent() override;

    const PlaylistSongInfo& GetSong() const { return mSong; }

private:
    PlaylistSongInfo mSong;
};

} // namespace Corvane::JuceCorvaneLib

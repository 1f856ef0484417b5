#pragma once

#include "jucecorvanelib/src/Json/PlaylistFile.h"
#include "jucecorvanelib/src/Json/UserFileHelpers.h"

#include "UserFileFixture.h"

#include <memory>
#include <string>

namespace Corvane::Test
{

/** Playlists of the product's instrument over the user file fixture. */
class PlaylistFixture : public UserFileFixture
{
protected:
    static constexpr const char* kInstrument = "Trellion 3";

    std::unique_ptr<JuceCorvaneLib::PlaylistFile> Open(const std::string& name)
    {
        return std::make_unique<JuceCorvaneLib::PlaylistFile>(name, kInstrument, mBrowser);
    }
    std::string PlaylistFolder(const std::string& name) const
    {
        return Root() + "/" + kInstrument + "/Playlists/" + name;
    }
    /** Writes the playlist's file by hand. */
    void WritePlaylistFile(const std::string& name, const std::string& text)
    {
        mFolder.WriteFile(std::string("presets/") + kInstrument + "/Playlists/" + name + "/" + name + ".json", text);
    }
    /** The absolute path of an entry's copy. */
    std::string CopyOf(const JuceCorvaneLib::JsonData::SongPreset& entry) const
    {
        return JuceCorvaneLib::JoinDataPath(Root(), entry.path);
    }
    /** "song:entry name:idx" per Playlist_Presets row, in song and entry order. */
    std::vector<std::string> EntryRows(const std::string& playlistKey)
    {
        return Column("SELECT ps.name || ':' || pi.name || ':' || pp.idx FROM Playlist_Presets pp JOIN Playlist_Songs "
                      "ps ON ps.key_id = pp.song_key JOIN Preset_Id pi ON pi.key_id = pp.preset_key WHERE "
                      "pp.playlist_key = ? ORDER BY ps.idx, pp.idx",
                      {std::stoll(playlistKey)});
    }
};

} // namespace Corvane::Test

/*
 * Connects preset population with the playlist controller and the playlist files. Each hook takes
 * the browser and finds its playlist controller anew, so no state is kept between calls. The
 * legacy import first collects projects into a map and then lets the controller save them.
 * OpenPlaylistFile gives access to a single playlist through an adapter that owns the underlying
 * file object.
 */
#include "jucecorvanelib/src/UserPresets/PlaylistPopulationHooks.h"

#include "jucecorvanelib/src/Json/PlaylistFile.h"
#include "jucecorvanelib/src/Json/TagFile.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/UserPresets/PlaylistController.h"
#include "jucecorvanelib/src/UserPresets/PlaylistLegacyImporter.h"

#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"

#include <algorithm>
#include <exception>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Null when the browser has no playlist controller or one of another type; the callers treat that
// as nothing to do.
PlaylistController* PlaylistsOf(PresetBrowserController& browser)
{
    return dynamic_cast<PlaylistController*>(browser.GetPlaylistController());
}

/** A playlist file that a legacy "Playlists" folder fills: its songs, and
    the preset copies already in the playlist's folders. */
class LegacyPlaylistFile : public ILegacyPlaylistFile
{
public:
    LegacyPlaylistFile(const std::string& name, const std::string& instrument, PresetBrowserController& browser)
        : mFile(name, instrument, browser)
    {
    }

    bool HasSong(const std::string& name) const override
    {
        const auto& songs = mFile.data.songs;
        // Names are compared exactly, so a difference in case makes another song.
        return std::any_of(songs.begin(), songs.end(), [&](const JsonData::Song& s) { return s.name == name; });
    }
    void AddSong(const std::string& name) override { mFile.AddSong(name, -1); }
    void AddPresetsToSong(const std::string& song,
                          const std::vector<std::pair<std::string, std::string>>& presets) override
    {
        auto& songs = mFile.data.songs;
        const auto found =
            std::find_if(songs.begin(), songs.end(), [&](const JsonData::Song& s) { return s.name == song; });
        // Presets for an unknown song are dropped silently, so the song has to be added first.
        // With duplicate names the first song gets them.
        if (found != songs.end())
            mFile.AddMissingPresets(presets, *found);
    }
    void Save() override { mFile.Save(true); }

private:
    PlaylistFile mFile;
};
} // namespace

bool PlaylistPopulationHooks::ImportLegacyPlaylists(PresetBrowserController& browser)
{
    PlaylistController* playlists = PlaylistsOf(browser);
    // Having no playlist controller counts as success, so true does not prove that anything was
    // imported.
    if (playlists == nullptr)
        return true;
    UserPresets::LegacyProjectMap projects;
    const bool imported = UserPresets::PlaylistLegacyImporter::ImportLegacyORK(
        projects, Resources::GetInstance().GetResourcesFolder(), browser.Model().GetDataRoot().generic_u8string());
    // A failed import saves nothing, even if the map was partly filled; a successful one that
    // found no projects still returns true.
    if (imported && !projects.empty())
        playlists->SaveLegacyPlaylists(projects);
    return imported;
}

void PlaylistPopulationHooks::RemoveOrphanPlaylists(PresetBrowserController& browser)
{
    if (PlaylistController* playlists = PlaylistsOf(browser))
        playlists->RemoveOrphanPlaylists();
}

void PlaylistPopulationHooks::InitTagFiles(PresetBrowserController& browser)
{
    // The namespace is needed: a plain InitTagFiles would find this member first and call itself
    // without end.
    JuceCorvaneLib::InitTagFiles(browser);
}

std::unique_ptr<ILegacyPlaylistFile> PlaylistPopulationHooks::OpenPlaylistFile(PresetBrowserController& browser,
                                                                              const std::string& name,
                                                                              const std::string& instrument)
{
    // Opening may throw from the file's constructor. The failure is logged and becomes null, so a
    // caller has to test the pointer before use.
    try
    {
        return std::make_unique<LegacyPlaylistFile>(name, instrument, browser);
    }
    catch (const std::exception& e)
    {
        CLOG("playlists", CLog::kError, "The legacy playlist ", name, " cannot be opened: ", e.what());
        return nullptr;
    }
}

} // namespace Corvane::JuceCorvaneLib

#pragma once

#include "jucecorvanelib/src/PresetBrowser/IPopulationHooks.h"

namespace Corvane::JuceCorvaneLib
{

/** The population's playlist and tag work: the legacy projects of the
    resources folder become playlist files once, and the rows of playlists
    whose folder is gone are removed, both through the browser's playlist
    controller (nothing without one); the seven tag files and their rows;
    the playlist files of legacy "Playlists" folders. Runs on the
    population's thread and connection. */
class PlaylistPopulationHooks : public IPopulationHooks
{
public:
    bool ImportLegacyPlaylists(PresetBrowserController& browser) override;
    void RemoveOrphanPlaylists(PresetBrowserController& browser) override;
    void InitTagFiles(PresetBrowserController& browser) override;
    /** Null (logged) when the playlist cannot be opened. */
    std::unique_ptr<ILegacyPlaylistFile> OpenPlaylistFile(PresetBrowserController& browser, const std::string& name,
                                                          const std::string& instrument) override;
};

} // namespace Corvane::JuceCorvaneLib

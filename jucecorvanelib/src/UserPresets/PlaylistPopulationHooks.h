#pragma once

#include "jucecorvanelib/src/PresetBrowser/BrowserStandIns.h"

namespace Corvane::JuceCorvaneLib
{

/** The population's playlist work: the legacy projects of the resources
    folder become playlist files once, and the rows of playlists whose
    folder is gone are removed; both through the browser's playlist
    controller (nothing without one). Tag files as the base does. Runs on
    the population's thread and connection. */
class PlaylistPopulationHooks : public PopulationHooksStandIn
{
public:
    bool ImportLegacyPlaylists(PresetBrowserController& browser) override;
    void RemoveOrphanPlaylists(PresetBrowserController& browser) override;
};

} // namespace Corvane::JuceCorvaneLib

#include "jucecorvanelib/src/UserPresets/PlaylistPopulationHooks.h"

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/UserPresets/PlaylistController.h"
#include "jucecorvanelib/src/UserPresets/PlaylistLegacyImporter.h"

#include "basictools/resources/Resources.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
PlaylistController* PlaylistsOf(PresetBrowserController& browser)
{
    return dynamic_cast<PlaylistController*>(browser.GetPlaylistController());
}
} // namespace

bool PlaylistPopulationHooks::ImportLegacyPlaylists(PresetBrowserController& browser)
{
    PlaylistController* playlists = PlaylistsOf(browser);
    if (playlists == nullptr)
        return true;
    UserPresets::LegacyProjectMap projects;
    const bool imported = UserPresets::PlaylistLegacyImporter::ImportLegacyORK(
        projects, Resources::GetInstance().GetResourcesFolder(), browser.Model().GetDataRoot().generic_u8string());
    if (imported && !projects.empty())
        playlists->SaveLegacyPlaylists(projects);
    return imported;
}

void PlaylistPopulationHooks::RemoveOrphanPlaylists(PresetBrowserController& browser)
{
    if (PlaylistController* playlists = PlaylistsOf(browser))
        playlists->RemoveOrphanPlaylists();
}

} // namespace Corvane::JuceCorvaneLib

// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "wrapperlib/src/Midi/Controllers/Tastera3/Screens/TS3PlaylistView.h"

#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/IBrowserPlaylistController.h"
#include "wrapperlib/src/Midi/Controllers/MidiControllerBrowser.h"
#include "wrapperlib/src/Midi/IOutputHWManager.h"
#include "wrapperlib/src/Midi/IOutputHWOwner.h"

#include <stdexcept>

namespace Corvane::WrapperLib
{

TS3PlaylistView::TS3PlaylistView(std::string title, IOutputHWManager* hardwareManager)
    : TS3ListView(std::move(title), hardwareManager, "Playlists")
{
    // The names are read when shown, not when built: the browser controller
    // may not exist yet while the plug-in starts.
    mShown.connect([this] { UpdateScreenContent(false); });
}

void TS3PlaylistView::UpdateScreenContent(bool display)
{
    IOutputHWOwner* owner = mBrowser->GetOwner();
    JuceCorvaneLib::IPresetBrowserController* browser = owner != nullptr ? owner->GetBrowserController() : nullptr;
    if (browser == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    JuceCorvaneLib::IBrowserPlaylistController* playlists = browser->GetPlaylistController();
    Rebuild([&] {
        const std::size_t count = playlists != nullptr ? playlists->GetPlaylistCount() : 0;
        for (std::size_t i = 0; i < count; ++i)
            mList.AddItem({playlists->GetPlaylistName(i), {}, std::nullopt});
    });
    if (display)
        Display(true);
}

bool TS3PlaylistView::SelectElement(std::size_t index)
{
    if (index >= mList.mItems.size())
        return false;
    if (IOutputHWManager* manager = mBrowser->GetHardwareManager())
        manager->SetActivePlaylist(mList.mItems[index].mLabel);
    return true;
}

} // namespace Corvane::WrapperLib

/*
 * Passes playlist queries and selections on to the browser's controller, holding only a reference
 * to it. Reading the selection is the one call that depends on the calling thread.
 */
#include "wrapperlib/src/VST3/PlaylistControllerStateAdapter.h"

#include "jucecorvanelib/src/UserPresets/PlaylistController.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"

namespace Corvane::WrapperLib
{

PlaylistControllerStateAdapter::PlaylistControllerStateAdapter(JuceCorvaneLib::PlaylistController& controller)
    : mController(controller)
{
}

bool PlaylistControllerStateAdapter::HasPlaylist(const std::string& name) const
{
    return mController.PlaylistExists(name);
}

void PlaylistControllerStateAdapter::OpenPlaylist(const std::string& name)
{
    mController.SetCurrentPlaylist(name);
}

JuceCorvaneLib::PlaylistSelection PlaylistControllerStateAdapter::GetSelection() const
{
    // A host's worker never reads the rows the message thread is changing.
    return PluginMessageThread::IsOnMessageThread() ? mController.GetSelection()
                                                    : mController.GetPublishedSelection();
}

bool PlaylistControllerStateAdapter::SelectEntry(const std::string& identifier)
{
    // False from the controller reaches the caller unchanged, so a failed selection can be handled
    // there.
    return mController.SelectEntryByUuid(identifier);
}

void PlaylistControllerStateAdapter::SelectSongEntry(std::int32_t song, std::int32_t preset, bool load)
{
    // The controller's last argument has the opposite sense of load, hence the negation: load =
    // false passes true.
    mController.LoadPresetOfSong(song, preset, !load);
}

} // namespace Corvane::WrapperLib

#include "wrapperlib/src/VST3/PlaylistControllerStateAdapter.h"

#include "jucecorvanelib/src/UserPresets/PlaylistController.h"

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

std::string PlaylistControllerStateAdapter::GetOpenPlaylistName() const
{
    return mController.currentPlaylist;
}

std::string PlaylistControllerStateAdapter::GetCurrentEntryId() const
{
    const std::int32_t index = mController.currentIndex;
    if (index < 0 || static_cast<std::size_t>(index) >= mController.entries.size())
        return {};
    const JuceCorvaneLib::PlaylistEntry& row = mController.entries[static_cast<std::size_t>(index)];
    return row.isSong ? std::string() : row.preset.uuid;
}

bool PlaylistControllerStateAdapter::SelectEntry(const std::string& identifier)
{
    return mController.SelectEntryByUuid(identifier);
}

void PlaylistControllerStateAdapter::SelectSongEntry(std::int32_t song, std::int32_t preset, bool load)
{
    mController.LoadPresetOfSong(song, preset, !load);
}

} // namespace Corvane::WrapperLib

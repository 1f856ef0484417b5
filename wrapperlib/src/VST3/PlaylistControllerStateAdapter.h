#pragma once

#include "wrapperlib/src/VST3/HostStateServices.h"

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{
class PlaylistController;
}

namespace Corvane::WrapperLib
{

/** The browser's playlist controller as the host state drives it. A
    restore selects the saved entry without loading it: the state has just
    restored that preset's values. Message thread, except GetSelection: off
    the message thread it answers the controller's published selection. */
class PlaylistControllerStateAdapter : public IPlaylistController
{
public:
    explicit PlaylistControllerStateAdapter(JuceCorvaneLib::PlaylistController& controller);

    bool HasPlaylist(const std::string& name) const override;
    void OpenPlaylist(const std::string& name) override;
    /** The entry is the uuid of the current preset row; "" for none or a song row. */
    JuceCorvaneLib::PlaylistSelection GetSelection() const override;
    bool SelectEntry(const std::string& identifier) override;
    void SelectSongEntry(std::int32_t song, std::int32_t preset, bool load) override;

    JuceCorvaneLib::PlaylistController& GetController() const { return mController; }

private:
    JuceCorvaneLib::PlaylistController& mController;
};

} // namespace Corvane::WrapperLib

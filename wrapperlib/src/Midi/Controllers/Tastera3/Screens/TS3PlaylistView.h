#pragma once

#include "wrapperlib/src/Midi/Controllers/Tastera3/Screens/TS3ListView.h"

#include <variant>

namespace Corvane::WrapperLib
{

/** The user's playlists; validating one makes it the active playlist. */
class TS3PlaylistView : public TS3ListView<std::monostate>
{
public:
    TS3PlaylistView(std::string title, IOutputHWManager* hardwareManager);

    /** Throws "The preset Browser Controller hasn't been created yet"
        without one; the event dispatch reports it. */
    void UpdateScreenContent(bool display) override;
    bool SelectElement(std::size_t index) override;
};

} // namespace Corvane::WrapperLib

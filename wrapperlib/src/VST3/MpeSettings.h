#pragma once

#include <cstdint>

namespace Corvane::WrapperLib
{

/** The main instrument's four MPE parameters in plain form, for the MIDI
    input's mapping (UpdateMPESettings keeps them); message thread. */
struct MpeSettings
{
    bool mEnabled = false;
    /** 0 for the lower zone, 15 for the upper. */
    std::int32_t mGlobalChannel = 0;
    std::int32_t mSlideController = 74;
    /** The zone's note channels, 1 to 15. */
    std::int32_t mNoteChannels = 15;
};

} // namespace Corvane::WrapperLib

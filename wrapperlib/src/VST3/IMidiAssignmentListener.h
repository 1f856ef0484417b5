#pragma once

#include <cstdint>

namespace Corvane::WrapperLib
{

/** Told when the MIDI assignments are reloaded or one of them changes. */
class IMidiAssignmentListener
{
public:
    virtual ~IMidiAssignmentListener() = default;
    virtual void OnMidiAssignmentsReloaded() = 0;
    /** The three further values pass through unchanged. */
    virtual void OnMidiAssignmentChanged(std::uint32_t id, std::int32_t controller, std::int32_t channel,
                                         std::int32_t x, std::int32_t y, std::int32_t z) = 0;
};

} // namespace Corvane::WrapperLib

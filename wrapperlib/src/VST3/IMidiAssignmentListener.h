#pragma once

#include <cstdint>

namespace Corvane::WrapperLib
{

/** Told when the MIDI assignments are reloaded or one of them changes, and
    when a parameter is selected for MIDI learn. */
class IMidiAssignmentListener
{
public:
    virtual ~IMidiAssignmentListener() = default;
    virtual void OnMidiAssignmentsReloaded() = 0;
    /** The three further values pass through unchanged. */
    virtual void OnMidiAssignmentChanged(std::uint32_t id, std::int32_t controller, std::int32_t channel,
                                         std::int32_t x, std::int32_t y, std::int32_t z) = 0;
    /** The parameter selected for MIDI learn (−1: none), with the caller's flag. */
    virtual void OnParamSelectedForMidiLearn(std::uint32_t /*id*/, bool /*flag*/) {}
};

} // namespace Corvane::WrapperLib

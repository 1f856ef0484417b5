#pragma once

#include <cstdint>

namespace Corvane::Processor
{

/** One voice of a gate source, written by its producer and read by modules
    with trigger inputs. The any-voice fields are kept in voice 0's record. */
struct GateState
{
    std::int32_t level = 0;             ///< 1 while the gate is on
    std::int32_t anyVoiceLevel = 0;     ///< voice 0 only: 1 while any voice's gate is on
    std::int32_t retrigger = 0;         ///< one-block pulse: a new gate-on
    std::int32_t reserved = 0;
    std::int32_t anyVoiceRetrigger = 0; ///< voice 0 only
    std::int32_t releasedBefore = 0;    ///< keyboard gates: set by a gate-off, never cleared
};

} // namespace Corvane::Processor

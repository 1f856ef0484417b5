#pragma once

#include <cstdint>

namespace Corvane::Processor
{

/** The record the parameter layer fills and the dispatcher hands to a
    module's Update together with the module's own code. Values are in engine
    units (ms, Hz, dB, linear gains, amounts, 0/1 switches, indices); each
    module's header names the slots its codes read. The largest payload (the
    stereo delay) needs 11 floats and 3 flags. */
struct EngineMessage
{
    std::int32_t code = 0;     ///< the dispatcher's message code
    std::int32_t instance = 0; ///< which module instance
    std::int32_t index = 0;    ///< voice, channel or band the message addresses
    float f[16] = {};
    std::int32_t i[8] = {};
};

} // namespace Corvane::Processor

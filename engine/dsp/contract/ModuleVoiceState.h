#pragma once

#include "engine/dsp/contract/DspConstants.h"
#include "engine/dsp/contract/GateState.h"
#include "engine/dsp/contract/PortKind.h"

#include <cstdint>

namespace Corvane::Processor
{

/** One output port of one voice. The producing module owns it and fills it at
    initialisation; readers reach it through their CableInput bindings.
    data points at the current block, with H samples before it, so
    data[-H .. -1] is the previous block's tail. A producer may move data
    between blocks (the oscillator points it into its rings): readers take
    it from the port each block. */
struct ModuleVoiceState
{
    /** Gate ports reference the voice's GateState, SyncEvents ports the current
        block of the voice's tick-position buffer; which one is valid follows
        from kind. */
    union GateReference
    {
        GateState* state;
        std::int32_t* events;
    };

    std::int32_t controlFlag = 0; ///< 1: readers may take the first sample once per block
    std::int32_t monophonic = 0;  ///< 1: one signal for all voices, read voice 0's port
    float* data = nullptr;
    /** When set, the block's samples as the producer's voice lanes wrote
        them: sample i at rows[i * kVoiceSlots + rowLane], the same values as
        data[i]. A reader that runs its voices side by side reads them in
        place of transposing data; they hold until the producer's next block. */
    const float* rows = nullptr;
    std::int32_t rowLane = 0;
    std::int32_t history = 0;
    std::int32_t block = 0;
    GateReference gate{nullptr};
    PortKind kind = PortKind::Signal;
    float frequency = kDefaultSampleRate; ///< SyncEvents: the source voice's frequency in Hz
    float period = 10.0f;                 ///< SyncEvents: 1 / frequency in seconds

    /** Back to the freshly constructed state. */
    void Reset() { *this = ModuleVoiceState{}; }
};

} // namespace Corvane::Processor

#pragma once

#include "engine/dsp/contract/DspConstants.h"
#include "engine/dsp/contract/ModuleVoiceState.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>

namespace Corvane::Processor
{

/** The signal buffers of one output for all voices, as one pooled allocation.
    Each voice has H history samples in front of its block of B samples, plus
    an optional tail a module may need. Data(v) points at the block. */
template <typename Sample>
class VoiceBuffers
{
public:
    /** Allocates zeroed buffers; throws std::bad_alloc. */
    void Allocate(int history, int block, int tail = 0)
    {
        mHistory = history;
        mBlock = block;
        mStride = static_cast<std::size_t>(history + block + tail);
        mStorage = std::make_unique<Sample[]>(mStride * kVoiceSlots);
    }

    void Free() { mStorage.reset(); }
    bool IsAllocated() const { return mStorage != nullptr; }

    Sample* Data(int voice) { return mStorage.get() + mStride * static_cast<std::size_t>(voice) + mHistory; }
    const Sample* Data(int voice) const
    {
        return mStorage.get() + mStride * static_cast<std::size_t>(voice) + mHistory;
    }

    /** Fills the whole buffer of a voice (history, block and tail). */
    void Fill(int voice, Sample value)
    {
        Sample* start = mStorage.get() + mStride * static_cast<std::size_t>(voice);
        std::fill(start, start + mStride, value);
    }

    void FillAll(Sample value)
    {
        if (mStorage)
            std::fill(mStorage.get(), mStorage.get() + mStride * kVoiceSlots, value);
    }

    /** Points every voice's port at its block: Signal ports with this
        buffer's history and block length and the given control flag. */
    void AttachSignalPorts(ModuleVoiceState* ports, std::int32_t controlFlag)
    {
        for (int v = 0; v < kVoiceSlots; ++v)
        {
            ModuleVoiceState& port = ports[v];
            port.data = Data(v);
            port.rows = nullptr;
            port.history = mHistory;
            port.block = mBlock;
            port.kind = PortKind::Signal;
            port.controlFlag = controlFlag;
        }
    }

    /** Moves the block's last H samples into the history, before a new block is written. */
    void MoveHistory(int voice)
    {
        Sample* data = Data(voice);
        // The engine's history length as a constant lets the copy inline.
        if (mHistory == kHistoryLength && mBlock >= kHistoryLength)
            std::memcpy(data - kHistoryLength, data + mBlock - kHistoryLength, sizeof(Sample) * kHistoryLength);
        else
            std::copy(data + mBlock - mHistory, data + mBlock, data - mHistory);
    }

private:
    std::unique_ptr<Sample[]> mStorage;
    std::size_t mStride = 0;
    int mHistory = 0;
    int mBlock = 0;
};

} // namespace Corvane::Processor

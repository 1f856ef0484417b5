#pragma once

#include "engine/dsp/contract/EngineMessage.h"
#include "engine/include/IProcessor.h"

#include <algorithm>
#include <cstdint>

namespace Corvane::Processor
{

/** Samples the engine renders per block. */
constexpr std::uint32_t kBlockSize = 44;

/** The sound-producing part of one engine instance, owned and driven by
    TrellionProcessor: it takes the parameter layer's engine messages and
    cable values, the notes, and renders.

    Threading: one thread at a time (the thread that owns the instance). The
    calls marked noexcept can come from the audio thread: they never
    allocate, lock or log. */
class ISynthCore
{
public:
    virtual ~ISynthCore() = default;

    /** Allocates and initialises the modules, once; later calls do nothing.
        False when a module cannot be initialised: the core must then be
        destroyed. Off the audio thread. */
    virtual bool Init() = 0;
    /** Every voice free, the modules at the new rate, the delay memories
        sized for it. Off the audio thread. */
    virtual void SetSampleRate(float sampleRate) = 0;
    /** The effects' reset (the phasers' memories). */
    virtual void Reset() = 0;

    /** Applies one engine message of the parameter layer. */
    virtual void Dispatch(const EngineMessage& message) noexcept = 0;
    /** A cable parameter (its index) selects the source of its input (0..1). */
    virtual void SetCable(std::uint32_t parameter, float value) noexcept = 0;
    virtual void NoteOn(int key, int velocity) noexcept = 0;
    virtual void NoteOff(int key) noexcept = 0;
    virtual void SetPolyPressure(int key, int pressure) noexcept = 0;
    /** Writes kBlockSize samples into each channel. */
    virtual void RenderBlock(const TimeInfo& time, float* left, float* right) noexcept = 0;
    /** The step the step sequencer plays or last played (0..7). */
    virtual int SequencerStep() const noexcept = 0;
    /** What envelope follower 0..3 did in the block just rendered, for the
        editor's display: kBlockSize samples of its input and of its
        envelope. A core that does not say gives silence. */
    virtual void TraceFollower(int follower, float* input, float* envelope) noexcept
    {
        (void)follower;
        std::fill_n(input, kBlockSize, 0.0f);
        std::fill_n(envelope, kBlockSize, 0.0f);
    }
};

} // namespace Corvane::Processor

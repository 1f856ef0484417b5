#pragma once

#include "engine/include/IProcessor.h"

#include <cstdint>

namespace Corvane::Processor
{

/** Samples the engine renders per block. */
constexpr std::uint32_t kBlockSize = 44;

/** The sound-producing part of one engine instance, owned and driven by
    TrellionProcessor. The parameter layer, the notes and the render of the
    synth core plug in behind this interface.

    Threading: one thread at a time (the thread that owns the instance). The
    calls marked noexcept can come from the audio thread: they never
    allocate, lock or log. */
class ISynthCore
{
public:
    virtual ~ISynthCore() = default;

    /** Off the audio thread; may prepare buffers. */
    virtual void SetSampleRate(float sampleRate) = 0;
    /** Back to the initial state, every voice silent. Off the audio thread. */
    virtual void Reset() = 0;

    /** A stored value: a known index, finite and within 0..1. */
    virtual void ApplyParameter(std::uint32_t index, float value) noexcept = 0;
    virtual void NoteOn(int key, int velocity) noexcept = 0;
    virtual void NoteOff(int key) noexcept = 0;
    virtual void SetPolyPressure(int key, int pressure) noexcept = 0;
    /** Writes kBlockSize samples into each channel. */
    virtual void RenderBlock(const TimeInfo& time, float* left, float* right) noexcept = 0;
};

} // namespace Corvane::Processor

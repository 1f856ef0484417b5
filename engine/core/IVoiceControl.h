#pragma once

#include <cstdint>

namespace Corvane::Processor
{

/** The voice and cable operations of the engine core that the parameter
    layer drives: the patch router, the polyphony, the hold pedal, the voice
    detune and all-sounds-off. Called on the engine's thread between blocks;
    implementations never allocate, lock or log. */
class IVoiceControl
{
public:
    virtual ~IVoiceControl() = default;

    /** A cable parameter (its index) selects the source of its input. */
    virtual void SetCable(std::uint32_t parameter, float value) noexcept = 0;
    /** The number of voices in use, 1..32. */
    virtual void SetPolyphony(int voices) noexcept = 0;
    virtual void SetHoldPedal(bool pressed) noexcept = 0;
    /** Per-voice detune and path gains for a detune amount 0..1. */
    virtual void SetVoiceDetune(float amount) noexcept = 0;
    virtual void AllSoundsOff() noexcept = 0;
};

} // namespace Corvane::Processor

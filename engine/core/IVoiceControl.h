#pragma once

#include <cstdint>

namespace Corvane::Processor
{

/** The voice and cable operations of the engine core that the parameter
    layer and the MIDI input drive: the patch router, the notes, the
    polyphony, the hold pedal, the voice detune, all-sounds-off and
    all-notes-off. Called on
    the engine's thread between blocks; implementations never allocate, lock
    or log. */
class IVoiceControl
{
public:
    virtual ~IVoiceControl() = default;

    /** A cable parameter (its index) selects the source of its input. */
    virtual void SetCable(std::uint32_t parameter, float value) noexcept = 0;
    /** Key 0..127, velocity 1..127 (0 stops the note). */
    virtual void NoteOn(int key, int velocity) noexcept = 0;
    virtual void NoteOff(int key) noexcept = 0;
    virtual void SetPolyPressure(int key, int pressure) noexcept = 0;
    /** The number of voices in use, 1..32. */
    virtual void SetPolyphony(int voices) noexcept = 0;
    virtual void SetHoldPedal(bool pressed) noexcept = 0;
    /** Per-voice detune and path gains for a detune amount 0..1. */
    virtual void SetVoiceDetune(float amount) noexcept = 0;
    virtual void AllSoundsOff() noexcept = 0;
    /** Every held note released as its note-off would be. */
    virtual void AllNotesOff() noexcept = 0;
};

} // namespace Corvane::Processor

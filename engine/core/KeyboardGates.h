#pragma once

#include "engine/dsp/contract/DspConstants.h"
#include "engine/dsp/contract/GateState.h"
#include "engine/dsp/contract/ModuleVoiceState.h"

#include <array>

namespace Corvane::Processor
{

/** The keyboard gate sources: one GateState per voice behind a Gate port
    (cable source 73). The notes raise and drop the gates between blocks;
    the block render clears the one-block retrigger pulses at its end.
    Voice 0's record also carries whether any voice's gate is on.

    Threading: the engine's thread; nothing here allocates, locks or logs. */
class KeyboardGates
{
public:
    KeyboardGates();
    KeyboardGates(const KeyboardGates&) = delete;
    KeyboardGates& operator=(const KeyboardGates&) = delete;

    /** Level 1; a retrigger pulse when the gate was already on or was
        released before. Voice 0's any-voice level rises, with its own pulse
        when it was already up. */
    void GateOn(int voice);
    /** Level 0, no pulse, released before. Voice 0's any-voice level and
        pulse drop once no voice's gate is on. */
    void GateOff(int voice);
    /** End of block: every retrigger and any-voice retrigger pulse back to 0. */
    void ClearPulses();
    /** Every record back to its first state (no gate on, never released). */
    void Reset();

    bool IsOn(int voice) const { return mGates[voice].level != 0; }
    bool AnyOn() const;
    const GateState& Gate(int voice) const { return mGates[voice]; }
    const ModuleVoiceState& Port(int voice) const { return mPorts[voice]; }

private:
    std::array<GateState, kVoiceSlots> mGates{};
    std::array<ModuleVoiceState, kVoiceSlots> mPorts;
};

} // namespace Corvane::Processor

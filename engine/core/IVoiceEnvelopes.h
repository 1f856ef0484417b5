#pragma once

#include "engine/dsp/envelopes/Envelope.h"

namespace Corvane::Processor
{

/** What the voice handling reads and resets of the eight envelopes: the VCA
    envelopes decide which voice a note takes, and a voice that ends puts
    every envelope's stage for it back to Idle. VCA 0 is VCA1, 1 is VCA2.
    Called on the engine's thread between blocks; implementations never
    allocate, lock or log. */
class IVoiceEnvelopes
{
public:
    virtual ~IVoiceEnvelopes() = default;

    virtual bool IsVcaActive(int vca) noexcept = 0;
    virtual EnvelopeStage VcaStage(int vca, int voice) noexcept = 0;
    /** VCA1's block counters of a voice. */
    virtual int BlocksSinceTrigger(int voice) noexcept = 0;
    virtual int BlocksInRelease(int voice) noexcept = 0;
    /** All eight envelopes: the voice's stage Idle, loop flag and previous gate 0. */
    virtual void EndVoice(int voice) noexcept = 0;
};

} // namespace Corvane::Processor

#pragma once

#include "engine/dsp/contract/DspConstants.h"

#include <array>

namespace Corvane::Processor
{

/** Per-voice detune and output-path gains, drawn from a chaotic logistic
    map so that voices spread without a pattern. Each application advances
    the map once per voice, voices 0..31 in order: with z the map's next
    value, a voice's pitch factor is 1 + v * 0.006875 * amount + 0.0001 z,
    and its two path gains are 0.5 +/- (0.1 amount + 0.01) z.

    Threading: the engine's thread; nothing here allocates, locks or logs. */
class VoiceDetune
{
public:
    static constexpr double kStartState = 0.1;
    static constexpr double kMapFactor = 0.9999999;

    VoiceDetune() { Restart(); }

    /** The map back to its start state; factors 1 and even path gains until
        the next Apply. */
    void Restart();
    /** One step of the map per voice for a detune amount (normally 0..1). */
    void Apply(float amount);

    float Factor(int voice) const { return mFactors[voice]; }
    /** Path 0 (VCA1) or 1 (VCA2). */
    float PathGain(int path, int voice) const { return mPathGains[path][voice]; }
    double State() const { return mState; }

private:
    double mState = kStartState;
    std::array<float, kVoiceSlots> mFactors{};
    std::array<std::array<float, kVoiceSlots>, 2> mPathGains{};
};

} // namespace Corvane::Processor

/*
 * Draws each voice's pitch factor and path gains from one running map state, so the results depend
 * on how often Apply has run since Restart as well as on the amount.
 */
#include "engine/core/VoiceDetune.h"

#include <cmath>

namespace Corvane::Processor
{

void VoiceDetune::Restart()
{
    mState = kStartState;
    mFactors.fill(1.0f);
    for (auto& gains : mPathGains)
        gains.fill(0.5f);
}

void VoiceDetune::Apply(float amount)
{
    const double a = std::isfinite(amount) ? static_cast<double>(amount) : 0.0;
    const double spread = 0.1 * a + 0.01;
    for (int v = 0; v < kVoiceSlots; ++v)
    {
        // The factor just below 1 caps the state at 0.9999999; at exactly 1 the next step would
        // give 0 and stay there. From 0.1 the first step gives about 0.36, so with amount 0 voice
        // 0's path gains become 0.5036 and 0.4964.
        mState = 4.0 * kMapFactor * mState * (1.0 - mState);
        mFactors[v] = static_cast<float>(1.0 + v * 0.006875 * a + 0.0001 * mState);
        mPathGains[0][v] = static_cast<float>(0.5 + spread * mState);
        mPathGains[1][v] = static_cast<float>(0.5 - spread * mState);
    }
}

} // namespace Corvane::Processor

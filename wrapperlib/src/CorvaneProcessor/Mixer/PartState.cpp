/*
 * Starts the per-slot fades so that a fade already running is never restarted from full gain, and
 * derives both fade steps from the sample rate.
 */
#include "wrapperlib/src/CorvaneProcessor/Mixer/PartState.h"

namespace Corvane::WrapperLib
{

void PartState::StartFastFade(std::size_t slot) noexcept
{
    if (mFade[slot] == kNoFade)
    {
        mGain[slot] = 1.0f;
        mFade[slot] = kFastFade;
    }
    else if (mFade[slot] == kSlowFade)
    {
        // The gain is left alone, so the fade speeds up without a jump in level.
        mFade[slot] = kFastFade;
    }
}

void PartState::StartSlowFade(std::size_t slot) noexcept
{
    if (mFade[slot] == kNoFade)
    {
        mGain[slot] = 1.0f;
        mFade[slot] = kSlowFade;
    }
}

void PartState::SetSampleRate(float sampleRate) noexcept
{
    mFastStep = 200.0f / sampleRate;
    mSlowStep = 0.5f / sampleRate;
}

} // namespace Corvane::WrapperLib

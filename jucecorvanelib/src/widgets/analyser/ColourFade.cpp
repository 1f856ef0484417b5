/*
 * Moves a colour from mFrom to mTarget one step per Next call; mStep is -1 while no fade runs.
 */
#include "jucecorvanelib/src/widgets/analyser/ColourFade.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

juce::Colour ColourFade::Next()
{
    if (mStep != -1)
    {
        // With 4 steps the calls see x = 0, 0.25, 0.5, 0.75 and 1, so the target itself is drawn
        // last. Quadratic easing turns 0.5 into 0.25.
        float x = static_cast<float>(mStep) / static_cast<float>(mStepCount);
        if (mEasing == kQuadraticIn)
            x *= x;
        mCurrent = juce::Colour(mFrom).interpolatedWith(juce::Colour(mTarget), x).getARGB();
        if (++mStep > mStepCount)
        {
            mFrom = mTarget;
            mStep = -1;
        }
    }
    return juce::Colour(mCurrent);
}

void ColourFade::StartTowards(juce::Colour colour)
{
    if (mStep != -1)
        mFrom = mCurrent;
    if (colour.getARGB() != mTarget)
    {
        mTarget = colour.getARGB();
        mStep = 0;
    }
}

void ColourFade::Reset(juce::Colour colour)
{
    mFrom = mCurrent = mTarget = colour.getARGB();
    mStep = -1;
}

void ColourFade::Configure(std::int32_t stepCount, Easing easing)
{
    mStepCount = std::max<std::int32_t>(1, stepCount);
    mEasing = easing;
    Reset(juce::Colour(mTarget));
}

} // namespace Corvane::JuceCorvaneLib

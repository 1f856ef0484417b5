#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace Corvane::JuceCorvaneLib
{

/** A colour moving from one colour to another over a number of drawings. */
class ColourFade
{
public:
    enum Easing : std::int32_t
    {
        kLinear = 0,
        kQuadraticIn = 1 // x squared
    };

    /** The colour to draw now; advances a running fade by one step, so a
        fade lasts step count + 1 drawings. */
    juce::Colour Next();
    /** Heads for the colour, from where a running fade is now. */
    void StartTowards(juce::Colour colour);
    /** Stops on the colour. */
    void Reset(juce::Colour colour);
    /** Sets the step count (at least 1) and easing; stops on the target. */
    void Configure(std::int32_t stepCount, Easing easing);

    bool IsRunning() const { return mStep != -1; }
    juce::Colour GetCurrent() const { return juce::Colour(mCurrent); }
    juce::Colour GetTarget() const { return juce::Colour(mTarget); }
    std::int32_t GetStep() const { return mStep; }
    std::int32_t GetStepCount() const { return mStepCount; }

private:
    std::uint32_t mFrom = 0;
    std::uint32_t mCurrent = 0;
    std::uint32_t mTarget = 0;
    std::int32_t mStepCount = 1;
    std::int32_t mStep = -1;
    std::int32_t mEasing = kLinear;
};

} // namespace Corvane::JuceCorvaneLib

#pragma once

#include <juce_events/juce_events.h>

#include <cstdint>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class ISlider;

/** The glide back to the default value after a release: N = ceil(D / 10)
    even steps of 10 ms, the last one after what remains of D. */
class ISliderTimerReset : public juce::Timer
{
public:
    explicit ISliderTimerReset(ISlider& slider) : mSlider(slider) {}
    ~ISliderTimerReset() override { stopTimer(); }

    /** Starts the glide from the current value; nothing without a duration. */
    void Start();
    void timerCallback() override;

    std::int32_t mDuration = 0;
    std::int32_t mStepsLeft = 0;
    float mReleaseValue = 0.0f;

private:
    std::int32_t TotalSteps() const { return (mDuration + 9) / 10; }

    ISlider& mSlider;
};

/** The hover fade: 0.16 per 20 ms tick towards 1 (entering) or 0. */
class ISliderTimerHover : public juce::Timer
{
public:
    explicit ISliderTimerHover(ISlider& slider) : mSlider(slider) {}
    ~ISliderTimerHover() override { stopTimer(); }

    void Fade(bool entering);
    void timerCallback() override;

    bool mEntering = false;

private:
    ISlider& mSlider;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

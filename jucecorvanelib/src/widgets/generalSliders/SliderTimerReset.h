#pragma once

#include <juce_events/juce_events.h>

#include <cstdint>

namespace Corvane::JuceCorvaneLib
{

class Slider;

/** The glide back to the default after a release: N = ceil(time / 10) even
    steps of 10 ms, the last one after what remains of the time, moving
    linearly from the released value; the last step writes the default. */
class SliderTimerReset : public juce::Timer
{
public:
    explicit SliderTimerReset(Slider& slider) : mSlider(slider) {}
    ~SliderTimerReset() override { stopTimer(); }

    SliderTimerReset(const SliderTimerReset&) = delete;
    SliderTimerReset& operator=(const SliderTimerReset&) = delete;

    /** Restarts the glide from target (a display value); nothing without a time. */
    void Start(float target);
    void timerCallback() override;

    std::int32_t mTime = 0;
    std::int32_t mRemaining = 0;
    float mTarget = 0.0f;

private:
    std::int32_t Steps() const { return (mTime + 9) / 10; }

    Slider& mSlider;
};

} // namespace Corvane::JuceCorvaneLib

#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace Corvane::JuceCorvaneLib
{

/** A toolkit timer whose tick is a function object; destroying it releases
    the callback and stops the timer. Message thread only. */
class Timer : public juce::Timer
{
public:
    Timer() = default;
    ~Timer() override;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void timerCallback() override;

    std::function<void()> onTimer;
};

} // namespace Corvane::JuceCorvaneLib

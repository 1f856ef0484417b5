#pragma once

#include <juce_events/juce_events.h>

namespace Corvane::JuceCorvaneLib
{

class XYParameterPin;

/** Steps an XY parameter pin's glide every 20 ms on the message thread. */
class XYParameterPinTimer : public juce::Timer
{
public:
    static constexpr int kIntervalMs = 20;

    explicit XYParameterPinTimer(XYParameterPin& pin) : mPin(pin) {}
    void timerCallback() override;

private:
    XYParameterPin& mPin;
};

} // namespace Corvane::JuceCorvaneLib

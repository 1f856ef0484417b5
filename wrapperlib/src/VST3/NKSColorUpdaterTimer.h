#pragma once

#include <juce_events/juce_events.h>

namespace Corvane::WrapperLib
{

class BaseController;

/** A one-shot timer the editor starts: when it fires it stops itself and
    refreshes the key colours of every slot. Message thread only. */
class NKSColorUpdaterTimer : public juce::Timer
{
public:
    explicit NKSColorUpdaterTimer(BaseController& controller) : mController(controller) {}
    void timerCallback() override;

private:
    BaseController& mController;
};

} // namespace Corvane::WrapperLib

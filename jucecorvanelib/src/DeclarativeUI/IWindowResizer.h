#pragma once

#include <juce_events/juce_events.h>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** A widget that enlarges the editor's root view while it is on. The UI
    builder keeps every one it built and asks them to apply their
    enlargement again after a resolution change; the timer retries a resize
    that waits for the root view. Message thread only. */
class IWindowResizer : public juce::Timer
{
public:
    ~IWindowResizer() override = default;
    void timerCallback() override = 0;
    /** Enlarges the view again when on; nothing when off. */
    virtual void ReapplyResize() = 0;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

namespace Corvane::JuceCorvaneLib
{

/** What the cable manager's timer asks of the outside world: a monotonic
    clock in milliseconds, the main pointer's screen position and whether a
    button is held on it. Tests inject their own. GUI thread only. */
class ICablePointer
{
public:
    virtual ~ICablePointer() = default;
    virtual std::uint32_t GetMilliseconds() const = 0;
    virtual juce::Point<float> GetScreenPosition() const = 0;
    virtual bool IsButtonDown() const = 0;

    /** The toolkit's clock and main mouse source. */
    static ICablePointer& System();
};

} // namespace Corvane::JuceCorvaneLib

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace Corvane::JuceCorvaneLib
{

/** Where the rulers look up the screen a press happened on: the desktop's
    displays by default. Without an X server the toolkit lists none, so tests
    install their own. Message thread only. */
class RulerDisplays
{
public:
    virtual ~RulerDisplays() = default;

    /** The total area of the display that contains the screen point. */
    virtual std::optional<juce::Rectangle<int>> FindDisplay(juce::Point<int> screenPoint) const;

    /** The installed lookup; the desktop's when none is. */
    static const RulerDisplays& Get();
    /** Installs displays (not owned); null puts the desktop's back. */
    static void Install(const RulerDisplays* displays);
};

} // namespace Corvane::JuceCorvaneLib

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class SmartComponent;
}

/** The pointer moves a widget asks for while it drags: unbounded movement
    of the event's input source, and putting the pointer back on the screen.
    Where the windowing system refuses to warp the pointer it simply stays
    where it is. Tests install their own to record the calls. Message thread
    only. */
class PointerControl
{
public:
    virtual ~PointerControl() = default;

    virtual void SetUnboundedMovement(const juce::MouseEvent& event, bool unbounded);
    /** Ends unbounded movement and puts the pointer at the screen point. */
    virtual void RestorePosition(DeclarativeUI::SmartComponent& component, const juce::MouseEvent& event,
                                 juce::Point<int> screenPosition);

    /** The installed control; the toolkit's own when none is. */
    static PointerControl& Get();
    /** Installs control (not owned); null puts the toolkit's back. */
    static void Install(PointerControl* control);
};

} // namespace Corvane::JuceCorvaneLib

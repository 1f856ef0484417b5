// Kept apart: the X headers the GUI library includes on request define
// macros (None, Status, Bool) that other sources must not see.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "jucecorvanelib/src/graphics/QueuedWindowEvents.h"

#include <juce_events/juce_events.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace Corvane::JuceCorvaneLib
{

bool DispatchQueuedWindowEvents()
{
    juce::XWindowSystem* windowing = juce::XWindowSystem::getInstanceWithoutCreating();
    ::Display* display = windowing != nullptr ? windowing->getDisplay() : nullptr;
    if (display == nullptr)
        return false;
    int fd = -1;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        juce::X11Symbols* x = juce::X11Symbols::getInstance();
        // Only what is already queued: no reading, no flushing.
        if (x->xEventsQueued(display, QueuedAlready) <= 0)
            return false;
        fd = x->xConnectionNumber(display);
    }
    // The library's own handler of the connection delivers them all.
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(fd);
    return true;
}

} // namespace Corvane::JuceCorvaneLib

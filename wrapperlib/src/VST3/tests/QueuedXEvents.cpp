// Builds a left click and pushes it onto the head of Xlib's client-side queue, so the X server
// never sees it. Each call looks up the GUI library's display afresh and returns false, 0 or -1
// when there is none. The macro must precede the include, because JUCE reads it to bring in the X
// headers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "wrapperlib/src/VST3/tests/QueuedXEvents.h"

namespace Corvane::WrapperLib::Test
{
namespace
{
::Display* GuiDisplay()
{
    juce::XWindowSystem* windowing = juce::XWindowSystem::getInstanceWithoutCreating();
    return windowing != nullptr ? windowing->getDisplay() : nullptr;
}

XEvent Button(::Display* display, ::Window window, juce::Point<int> at, bool press)
{
    XEvent event{};
    event.xbutton.type = press ? ButtonPress : ButtonRelease;
    event.xbutton.display = display;
    event.xbutton.window = window;
    event.xbutton.root = DefaultRootWindow(display);
    event.xbutton.time = CurrentTime;
    event.xbutton.x = at.x;
    event.xbutton.y = at.y;
    event.xbutton.button = Button1;
    // X reports the buttons held just before the event: none for the press, button 1 for the
    // release.
    event.xbutton.state = press ? 0 : Button1Mask;
    event.xbutton.same_screen = True;
    return event;
}
} // namespace

bool QueueClick(juce::ComponentPeer& peer, juce::Point<int> at)
{
    ::Display* display = GuiDisplay();
    if (display == nullptr)
        return false;
    const auto window = static_cast<::Window>(reinterpret_cast<std::uintptr_t>(peer.getNativeHandle()));
    // Held across both insertions, so another thread taking this lock can't find the release
    // queued without its press.
    juce::XWindowSystemUtilities::ScopedXLock lock;
    // Each goes in front of the queue: the release first.
    XEvent release = Button(display, window, at, false);
    XEvent press = Button(display, window, at, true);
    XPutBackEvent(display, &release);
    XPutBackEvent(display, &press);
    return true;
}

int QueuedEventCount()
{
    ::Display* display = GuiDisplay();
    if (display == nullptr)
        return 0;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    // The other modes may read the connection when the queue is empty, which would change the
    // count being observed.
    return XEventsQueued(display, QueuedAlready);
}

int ConnectionDescriptor()
{
    ::Display* display = GuiDisplay();
    return display != nullptr ? ConnectionNumber(display) : -1;
}

} // namespace Corvane::WrapperLib::Test

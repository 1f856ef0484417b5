// Kept apart from the GUI library's headers: Xlib's macros clash with them.

#include "testsupport/XTopLevelWindows.h"

#include <X11/Xlib.h>

namespace Corvane::Test
{
namespace
{
/** A window may go between the query and the look at it: its error is no
    fault of the caller's. */
int IgnoreError(Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

std::vector<TopLevelWindow> MappedTopLevelWindows()
{
    std::vector<TopLevelWindow> windows;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return windows;
    // Only this connection's requests run while the handler is in place.
    XErrorHandler previous = XSetErrorHandler(IgnoreError);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0)
    {
        for (unsigned int i = 0; i < count; ++i)
        {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(display, children[i], &attributes) != 0 && attributes.map_state == IsViewable)
                windows.push_back({children[i], attributes.x, attributes.y, attributes.width, attributes.height});
        }
        if (children != nullptr)
            XFree(children);
    }
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return windows;
}

} // namespace Corvane::Test

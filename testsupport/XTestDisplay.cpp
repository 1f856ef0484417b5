/*
 * Opens a new connection on each call and closes it again if the XTest query fails, so a non-null
 * result can send fake input.
 */
#include "testsupport/XTestDisplay.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace Corvane::Test
{

void* OpenXTestDisplay()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return nullptr;
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor))
    {
        XCloseDisplay(display);
        return nullptr;
    }
    return display;
}

} // namespace Corvane::Test

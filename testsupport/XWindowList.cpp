/*
 * Walks the X window tree depth first from the root window and gathers the titles of viewable
 * windows, a parent ahead of its children. MappedWindowNames holds the display connection for the
 * length of one walk, and Collect appends to the list it passes down.
 */
#include "testsupport/XWindowList.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace Corvane::Test
{
namespace
{
void Collect(Display* display, Window window, std::vector<std::string>& names)
{
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable)
    {
        char* name = nullptr;
        if (XFetchName(display, window, &name) != 0 && name != nullptr)
        {
            names.emplace_back(name);
            XFree(name);
        }
    }
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0)
        return;
    // Children are visited even when this window is unnamed, since a titled window can sit below
    // an untitled one.
    for (unsigned int i = 0; i < count; ++i)
        Collect(display, children[i], names);
    if (children != nullptr)
        XFree(children);
}
} // namespace

std::vector<std::string> MappedWindowNames()
{
    std::vector<std::string> names;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return names;
    Collect(display, DefaultRootWindow(display), names);
    XCloseDisplay(display);
    return names;
}

} // namespace Corvane::Test

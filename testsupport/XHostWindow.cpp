// Kept apart from the GUI library's headers: Xlib's macros clash with them.

#include "testsupport/XHostWindow.h"

#include <X11/Xlib.h>

namespace Corvane::Test
{
namespace
{
// The header keeps the connection as a void pointer so that its users need no Xlib header.
Display* Connection(void* display)
{
    return static_cast<Display*>(display);
}

/** The children as the server holds them after every request sent so far. */
template <typename Visit>
void VisitChildren(Display* display, Window window, Visit visit)
{
    XSync(display, False);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // On failure nothing is visited, so ChildCount gives 0 and ChildSize false.
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0)
        return;
    for (unsigned int i = 0; i < count; ++i)
        visit(children[i]);
    // Xlib allocates the list, and it is null for a window without children.
    if (children != nullptr)
        XFree(children);
}
} // namespace

XHostWindow::XHostWindow(int x, int y, int width, int height) : mDisplay(XOpenDisplay(nullptr))
{
    // The window id stays 0 then, and the other methods that talk to the server check the
    // connection first.
    if (mDisplay == nullptr)
        return;
    Display* display = Connection(mDisplay);
    mWindow = XCreateSimpleWindow(display, DefaultRootWindow(display), x, y, static_cast<unsigned int>(width),
                                  static_cast<unsigned int>(height), 0, 0, 0);
    XMapWindow(display, mWindow);
    // Waits until the server has made the window, since a plug-in may use its id from another
    // connection, which does not wait for this one's requests.
    XSync(display, False);
}

XHostWindow::~XHostWindow()
{
    if (mDisplay == nullptr)
        return;
    XDestroyWindow(Connection(mDisplay), mWindow);
    XCloseDisplay(Connection(mDisplay));
}

void* XHostWindow::Handle() const
{
    // The id itself in pointer form, not an address: it must not be dereferenced. Null when no
    // display opened.
    return reinterpret_cast<void*>(mWindow);
}

int XHostWindow::ChildCount() const
{
    int count = 0;
    if (mDisplay != nullptr)
        VisitChildren(Connection(mDisplay), mWindow, [&](Window) { ++count; });
    return count;
}

bool XHostWindow::ChildSize(int& width, int& height) const
{
    bool found = false;
    if (mDisplay == nullptr)
        return false;
    Display* display = Connection(mDisplay);
    VisitChildren(display, mWindow, [&](Window child) {
        XWindowAttributes attributes{};
        // Takes the first child whose attributes can be read, in the server's bottom-to-top
        // stacking order. Without one, width and height keep the caller's values.
        if (!found && XGetWindowAttributes(display, child, &attributes) != 0)
        {
            width = attributes.width;
            height = attributes.height;
            found = true;
        }
    });
    return found;
}

} // namespace Corvane::Test

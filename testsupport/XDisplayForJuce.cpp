// Kept apart from the GUI library's headers: Xlib's macros clash with them.

#include "testsupport/XDisplayForJuce.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <mutex>

namespace Corvane::Test
{

// Never closed: atoms of a closed connection may go with it. Not internal,
// so the connection stays reachable (and no leak checker reports it).
Display* gPreparedXDisplay = nullptr;

void PrepareXDisplayForJuce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const char* name = std::getenv("DISPLAY");
        if (name == nullptr || *name == '\0')
            return;
        gPreparedXDisplay = XOpenDisplay(name);
        Display* display = gPreparedXDisplay;
        if (display == nullptr)
            return;
        static const char* const kAtoms[] = {"WM_STATE",
                                             "_NET_WM_STATE",
                                             "_NET_WM_STATE_HIDDEN",
                                             "_NET_WM_WINDOW_TYPE",
                                             "_NET_WM_WINDOW_TYPE_NORMAL",
                                             "_NET_FRAME_EXTENTS",
                                             "_NET_WORKAREA",
                                             "WM_CHANGE_STATE",
                                             "_NET_WM_PING",
                                             "WM_TAKE_FOCUS",
                                             "WM_DELETE_WINDOW",
                                             "WM_PROTOCOLS",
                                             "_MOTIF_WM_HINTS",
                                             "_NET_WM_ALLOWED_ACTIONS",
                                             "_NET_ACTIVE_WINDOW"};
        for (const char* atom : kAtoms)
            XInternAtom(display, atom, False);
        XSync(display, False);
    });
}

} // namespace Corvane::Test

// The X library is loaded at run time, as the GUI library does: the module
// needs no X at all in a host without a display.

#include "wrapperlib/src/GUI/XWindowAtoms.h"

#include <dlfcn.h>

#include <cstdlib>
#include <mutex>

namespace Corvane::WrapperLib
{

namespace
{
using Display = void;
using OpenDisplay = Display* (*)(const char*);
using InternAtom = unsigned long (*)(Display*, const char*, int);
using Sync = int (*)(Display*, int);
using CloseDisplay = int (*)(Display*);

// The atoms the GUI library's windows read once, when it opens the display.
constexpr const char* kAtoms[] = {"WM_PROTOCOLS",   "WM_TAKE_FOCUS",        "WM_DELETE_WINDOW",
                                  "_NET_WM_PING",   "WM_CHANGE_STATE",      "WM_STATE",
                                  "_NET_WM_STATE",  "_NET_WM_STATE_HIDDEN", "_NET_WM_WINDOW_TYPE",
                                  "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_FRAME_EXTENTS", "_NET_WORKAREA",
                                  "_MOTIF_WM_HINTS", "_NET_WM_ALLOWED_ACTIONS", "_NET_ACTIVE_WINDOW"};

/** The module's own connection, closed when the module unloads. */
class AtomConnection
{
public:
    ~AtomConnection()
    {
        if (mDisplay != nullptr && mClose != nullptr)
            mClose(mDisplay);
        if (mLibrary != nullptr)
            ::dlclose(mLibrary);
    }

    void Open()
    {
        const char* name = std::getenv("DISPLAY");
        if (name == nullptr || *name == '\0')
            return;
        mLibrary = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (mLibrary == nullptr)
            return;
        const auto open = reinterpret_cast<OpenDisplay>(::dlsym(mLibrary, "XOpenDisplay"));
        const auto intern = reinterpret_cast<InternAtom>(::dlsym(mLibrary, "XInternAtom"));
        const auto sync = reinterpret_cast<Sync>(::dlsym(mLibrary, "XSync"));
        mClose = reinterpret_cast<CloseDisplay>(::dlsym(mLibrary, "XCloseDisplay"));
        if (open == nullptr || intern == nullptr || sync == nullptr || mClose == nullptr)
            return;
        mDisplay = open(name);
        if (mDisplay == nullptr)
            return;
        for (const char* atom : kAtoms)
            intern(mDisplay, atom, 0);
        sync(mDisplay, 0);
    }

private:
    void* mLibrary = nullptr;
    Display* mDisplay = nullptr;
    CloseDisplay mClose = nullptr;
};

AtomConnection gConnection;
std::once_flag gOnce;
} // namespace

void PrepareXWindowAtoms()
{
    std::call_once(gOnce, [] { gConnection.Open(); });
}

} // namespace Corvane::WrapperLib

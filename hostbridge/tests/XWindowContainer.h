#pragma once

// Kept apart from the GUI library's headers: Xlib's macros clash with them.

#include "hostbridge/src/vst3/tests/FakeHostTestSupport.h"

#include <X11/Xlib.h>

namespace Corvane::HostBridge::Test
{

/** A view container holding a real window at the screen's origin of the
    virtual display, on a connection of its own. */
class XWindowContainer : public FakeViewContainer
{
public:
    explicit XWindowContainer(unsigned int width = 800, unsigned int height = 600) : mDisplay(::XOpenDisplay(nullptr))
    {
        if (mDisplay == nullptr)
            return;
        mXWindow = ::XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, width, height, 0, 0, 0);
        ::XMapWindow(mDisplay, mXWindow);
        ::XSync(mDisplay, False);
        mWindow = reinterpret_cast<void*>(mXWindow);
    }
    ~XWindowContainer() override
    {
        if (mDisplay == nullptr)
            return;
        ::XDestroyWindow(mDisplay, mXWindow);
        ::XCloseDisplay(mDisplay);
    }
    XWindowContainer(const XWindowContainer&) = delete;
    XWindowContainer& operator=(const XWindowContainer&) = delete;

    bool IsOpen() const { return mDisplay != nullptr; }
    Display* XDisplay() const { return mDisplay; }

private:
    Display* mDisplay;
    Window mXWindow = 0;
};

} // namespace Corvane::HostBridge::Test

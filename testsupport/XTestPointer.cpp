/*
 * Sends fake pointer motion and button events over one connection, opened by the constructor and
 * closed by the destructor. Each event is flushed at once, and without a usable display the calls
 * do nothing.
 */
#include "testsupport/XTestPointer.h"
#include "testsupport/XTestDisplay.h"

#include <cstdlib>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace Corvane::Test
{
namespace
{
Display* AsDisplay(void* display)
{
    return static_cast<Display*>(display);
}
} // namespace

XTestPointer::XTestPointer() : mDisplay(OpenXTestDisplay()) {}

XTestPointer::~XTestPointer()
{
    if (mDisplay != nullptr)
        XCloseDisplay(AsDisplay(mDisplay));
}

void XTestPointer::MoveTo(int x, int y)
{
    if (mDisplay == nullptr)
        return;
    // Screen -1 stands for the screen the pointer is on now.
    XTestFakeMotionEvent(AsDisplay(mDisplay), -1, x, y, CurrentTime);
    XFlush(AsDisplay(mDisplay));
}

void XTestPointer::Press(int button)
{
    if (mDisplay == nullptr)
        return;
    XTestFakeButtonEvent(AsDisplay(mDisplay), static_cast<unsigned>(button), True, CurrentTime);
    XFlush(AsDisplay(mDisplay));
}

void XTestPointer::Release(int button)
{
    if (mDisplay == nullptr)
        return;
    XTestFakeButtonEvent(AsDisplay(mDisplay), static_cast<unsigned>(button), False, CurrentTime);
    XFlush(AsDisplay(mDisplay));
}

void XTestPointer::Wheel(int notches)
{
    // X11 reports the wheel as clicks of button 4 (up) and 5 (down), one per notch: Wheel(-2)
    // clicks button 5 twice, and Wheel(0) sends nothing.
    const int button = notches > 0 ? 4 : 5;
    for (int i = 0; i < std::abs(notches); ++i)
    {
        Press(button);
        Release(button);
    }
}

} // namespace Corvane::Test

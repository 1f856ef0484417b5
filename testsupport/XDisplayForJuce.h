#pragma once

namespace Corvane::Test
{

/** Makes the X display named by $DISPLAY safe for the GUI library in a test
    process. Without a window manager (a bare Xvfb) the window-manager atoms
    do not exist, and the GUI library, which installs no X error handler
    outside a standalone application, asks for them and the process dies on
    BadAtom. Interns those atoms and keeps a connection open so they stay.
    Does nothing without $DISPLAY (the GUI library then runs headless).
    Call before the GUI library opens its display; later calls do nothing. */
void PrepareXDisplayForJuce();

} // namespace Corvane::Test

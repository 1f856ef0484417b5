#pragma once

namespace Corvane::WrapperLib
{

/** Makes the X display named by $DISPLAY safe for the editor's windows
    before the GUI library opens it. The library looks the window manager's
    atoms up without creating them and, in a plug-in, installs no X error
    handler: on an X server without a window manager (where nobody created
    them) its first top-level window, such as the GUI error's message box,
    sets a property of atom 0 and the host process dies on BadAtom. The
    atoms are created on a connection of this module's own, kept open while
    the module is loaded so that they stay. Does nothing without a display
    or without the X library. Any thread; later calls do nothing. */
void PrepareXWindowAtoms();

} // namespace Corvane::WrapperLib

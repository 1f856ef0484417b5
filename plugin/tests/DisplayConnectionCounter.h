#pragma once

namespace Corvane::Test
{

/** The connections this process has attempted to an X display's socket
    (the local socket of a display, abstract or in the file system, or a
    display's TCP port), from any library: the program defines connect()
    itself, and the libraries loaded at run time (the X library the GUI
    library opens) bind to it. Whether the server was there or not. */
long CountedDisplayConnections();

} // namespace Corvane::Test

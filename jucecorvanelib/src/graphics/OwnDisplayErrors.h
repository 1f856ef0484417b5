#pragma once

#include <cstdint>

namespace Corvane::JuceCorvaneLib
{

/** X errors of the GUI library's own display connection inside a host.
    The library installs no X error handler outside a standalone
    application, so its requests meet the host's handler, or Xlib's default
    one, which ends the process: a request about a window of the host's that
    the host has just destroyed (the parent of an editor being closed, met
    while the library walks a window's ancestors) would take the host down.
    While installed, errors of the library's connection are counted and
    dropped, and errors of every other connection go to the handler
    installed before (the host's or Xlib's), as they did. Process-wide; any
    thread. Nothing without an X library. */
void InstallOwnDisplayErrorHandler();
/** Puts the handler installed before back, unless another was installed
    over this one since (that one stays). */
void RemoveOwnDisplayErrorHandler();
/** Errors of the library's connection dropped since the process started. */
std::int64_t GetDroppedOwnDisplayErrors();

} // namespace Corvane::JuceCorvaneLib

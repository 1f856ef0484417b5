#pragma once

namespace Corvane::JuceCorvaneLib
{

/** Hands the GUI library the X events its X library has already read off
    the connection but not yet delivered. Any round trip on the GUI thread (a
    pointer query, a window property) reads every event that arrived before
    its reply into that queue; the connection's descriptor then stays quiet
    until the server sends something else, so a button release could wait
    for the next pointer move. Returns whether events were handed over;
    nothing happens without a display. GUI thread only. */
bool DispatchQueuedWindowEvents();

} // namespace Corvane::JuceCorvaneLib

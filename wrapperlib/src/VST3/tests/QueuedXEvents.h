#pragma once

// Events put straight into the X library's queue of the GUI library's
// connection, as a round trip leaves them: read off the connection, its
// descriptor quiet.

#include <juce_gui_basics/juce_gui_basics.h>

namespace Corvane::WrapperLib::Test
{

/** Queues a left-button press and release at a point of the peer's window;
    false without a display. */
bool QueueClick(juce::ComponentPeer& peer, juce::Point<int> at);
/** Events in the queue, without reading the connection. */
int QueuedEventCount();
/** The GUI library's X connection's descriptor, −1 without a display. */
int ConnectionDescriptor();

} // namespace Corvane::WrapperLib::Test

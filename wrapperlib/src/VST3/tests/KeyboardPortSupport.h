#pragma once

// What the keyboard tests read on the recording ports: the screen tree's
// display windows ended and the output manager's held-back messages sent.

#include "wrapperlib/src/Midi/Controllers/SysexComponent.h"
#include "wrapperlib/src/Midi/OutputHWManager.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "wrapperlib/src/Midi/tests/CapturePorts.h"

#include <cstdint>
#include <vector>

namespace Corvane::WrapperLib::Test
{

/** Ends every display window of the tree below the node. */
inline void FlushScreens(SysexComponent& node)
{
    if (node.isTimerRunning(SysexComponent::kRefreshTimer))
        node.timerCallback(SysexComponent::kRefreshTimer);
    for (const auto& child : node.GetChildren())
        FlushScreens(*child);
}

/** Ends the bridge's display windows, then lets the output manager send
    what it holds back (one message per tick). Returns the frames that left
    for the ports since the last call. */
inline std::vector<std::vector<std::uint8_t>> DrainFrames(OutputHWManager& bridge, OutputMidiManager& output,
                                                          SentLog& sent)
{
    if (SysexComponent* root = bridge.GetSysexComponent())
        FlushScreens(*root);
    for (int tick = 0; tick < 400 && output.IsSendTimerRunning(); ++tick)
        output.timerCallback();
    std::vector<std::vector<std::uint8_t>> frames = sent.Messages();
    sent.Clear();
    return frames;
}

} // namespace Corvane::WrapperLib::Test

#pragma once

// What the row controls of the MIDI assignment list share: the reading of
// one assignment from either bank, and the move of an assignment to another
// (controller, channel) pair.

#include "jucecorvanelib/src/Midi/IMidiAssignmentManager.h"

#include <cstdint>

namespace Corvane::JuceCorvaneLib::MidiAssignmentRowCommon
{

struct Assignment
{
    std::int32_t paramId = -1;
    float min = 0.0f;
    float max = 1.0f;
};

/** Normal mode asks the lookup; controller-edit mode reads the fallback
    bank's table, where an absent entry is parameter −1 over the full range. */
inline Assignment Read(IMidiAssignmentManager& manager, std::int32_t controller, std::int32_t channel,
                       bool fallback)
{
    Assignment a;
    if (!fallback)
    {
        const MidiAssignmentInfo info = manager.GetParamAssignment(controller, channel, false);
        a.paramId = info.found ? info.paramId : -1;
        a.min = info.min;
        a.max = info.max;
        return a;
    }
    const MidiAssignmentConfig& table = manager.GetCurrentMIDIConfig(true);
    if (!table.HasController(controller, channel))
        return a;
    a.paramId = table.GetParamForController(controller, channel);
    a.min = table.GetControllerMin(controller, channel);
    a.max = table.GetControllerMax(controller, channel);
    return a;
}

/** Moves the assignment of (controller, channel) to (toController,
    toChannel) with its range. A parameter already there loses that pair
    first; only the moved pair is released, so the parameter's other
    controllers stay. */
inline void Move(IMidiAssignmentManager& manager, std::int32_t controller, std::int32_t channel,
                 std::int32_t toController, std::int32_t toChannel, bool fallback, bool tellHost)
{
    const Assignment from = Read(manager, controller, channel, fallback);
    const Assignment there = Read(manager, toController, toChannel, fallback);
    if (there.paramId != -1)
        manager.ReleaseController(toController, toChannel, fallback, tellHost);
    manager.ReleaseController(controller, channel, fallback, tellHost);
    manager.SetMIDICCAssigned(from.paramId, toController, toChannel, fallback, true);
    manager.SetMIDICCMinMax(from.min, from.max, toController, toChannel, fallback);
}

} // namespace Corvane::JuceCorvaneLib::MidiAssignmentRowCommon

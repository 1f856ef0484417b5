/*
 * Holds a gate level and a one-block retrigger pulse for each voice, plus a shared any-voice level
 * and pulse in record 0, which GateOn and GateOff update together with the voice's own record.
 */
#include "engine/core/KeyboardGates.h"

#include <algorithm>

namespace Corvane::Processor
{

KeyboardGates::KeyboardGates()
{
    // Gate ports carry no samples: readers take the GateState.
    for (int v = 0; v < kVoiceSlots; ++v)
    {
        ModuleVoiceState& port = mPorts[v];
        port.kind = PortKind::Gate;
        // The port points into this object's own array, so Reset overwrites the records in place.
        port.gate.state = &mGates[v];
        port.history = kHistoryLength;
        port.block = kBlockLength;
    }
}

void KeyboardGates::GateOn(int voice)
{
    GateState& gate = mGates[voice];
    // Only the first GateOn after a Reset gives no pulse, because GateOff leaves releasedBefore at
    // 1.
    if (gate.level == 1 || gate.releasedBefore == 1)
        gate.retrigger = 1;
    gate.level = 1;

    GateState& first = mGates[0];
    if (first.anyVoiceLevel == 1)
        first.anyVoiceRetrigger = 1;
    first.anyVoiceLevel = 1;
}

void KeyboardGates::GateOff(int voice)
{
    GateState& gate = mGates[voice];
    gate.level = 0;
    gate.retrigger = 0;
    gate.releasedBefore = 1;
    if (!AnyOn())
    {
        mGates[0].anyVoiceLevel = 0;
        mGates[0].anyVoiceRetrigger = 0;
    }
}

void KeyboardGates::ClearPulses()
{
    for (GateState& gate : mGates)
        gate.retrigger = 0;
    mGates[0].anyVoiceRetrigger = 0;
}

void KeyboardGates::Reset()
{
    mGates.fill(GateState{});
}

bool KeyboardGates::AnyOn() const
{
    return std::any_of(mGates.begin(), mGates.end(), [](const GateState& gate) { return gate.level != 0; });
}

} // namespace Corvane::Processor

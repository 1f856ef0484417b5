/*
 * Supplies hand-driven signal and gate sources that module inputs can be bound to in place of real
 * modules. A signal source refills its voice buffers block by block, while a gate source changes
 * gate states that its ports point at. Retrigger flags last until EndOfBlock, so that call belongs
 * after the readers have run.
 */
#include "engine/dsp/tests/TestSources.h"

namespace Corvane::Processor::Test
{

TestSignalSource::TestSignalSource(int controlFlag, bool monophonic)
{
    mBuffers.Allocate(kHistoryLength, kBlockLength);
    mBuffers.AttachSignalPorts(mPorts.data(), controlFlag);
    for (auto& port : mPorts)
        port.monophonic = monophonic ? 1 : 0;
}

void TestSignalSource::NextBlock(float value)
{
    NextBlock([value](int, int) { return value; });
}

void TestSignalSource::NextBlock(const std::function<float(int voice, int i)>& sample)
{
    for (int v = 0; v < kVoiceSlots; ++v)
    {
        // History moves first, while the previous block's samples are still there to be kept.
        mBuffers.MoveHistory(v);
        float* data = mBuffers.Data(v);
        for (int i = 0; i < kBlockLength; ++i)
            data[i] = sample(v, i);
    }
}

void TestSignalSource::BindTo(CableInput& input)
{
    for (int v = 0; v < kVoiceSlots; ++v)
        input.Bind(v, &mPorts[v]);
}

TestGateSource::TestGateSource(bool monophonic)
{
    for (int v = 0; v < kVoiceSlots; ++v)
    {
        ModuleVoiceState& port = mPorts[v];
        port.kind = PortKind::Gate;
        // The port holds a pointer into this object's own gates, so a copied source would still
        // refer to the original's.
        port.gate.state = &mGates[v];
        port.history = kHistoryLength;
        port.block = kBlockLength;
        port.controlFlag = 1;
        port.monophonic = monophonic ? 1 : 0;
    }
}

void TestGateSource::GateOn(int voice)
{
    GateState& gate = mGates[voice];
    // A voice's first press sets no retrigger; a press while held or after an earlier release
    // does.
    if (gate.level == 1 || gate.releasedBefore == 1)
        gate.retrigger = 1;
    gate.level = 1;
    // Voice 0 also carries the summary for all voices.
    GateState& first = mGates[0];
    if (first.anyVoiceLevel == 1)
        first.anyVoiceRetrigger = 1;
    first.anyVoiceLevel = 1;
}

void TestGateSource::GateOff(int voice)
{
    GateState& gate = mGates[voice];
    gate.level = 0;
    gate.retrigger = 0;
    gate.releasedBefore = 1;
    bool any = false;
    for (const GateState& g : mGates)
        any = any || g.level == 1;
    // The summary falls only when the last held key is released.
    if (!any)
    {
        mGates[0].anyVoiceLevel = 0;
        mGates[0].anyVoiceRetrigger = 0;
    }
}

void TestGateSource::EndOfBlock()
{
    for (GateState& gate : mGates)
    {
        gate.retrigger = 0;
        gate.anyVoiceRetrigger = 0;
    }
}

void TestGateSource::BindTo(CableInput& input)
{
    for (int v = 0; v < kVoiceSlots; ++v)
        input.Bind(v, &mPorts[v]);
}

} // namespace Corvane::Processor::Test

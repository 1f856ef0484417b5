#pragma once

#include "engine/dsp/contract/CableInput.h"
#include "engine/dsp/contract/DspConstants.h"
#include "engine/dsp/contract/EngineMessage.h"
#include "engine/dsp/contract/GateState.h"
#include "engine/dsp/contract/ModuleConfig.h"
#include "engine/dsp/contract/ModuleVoiceState.h"
#include "engine/dsp/contract/OutputGroupFlags.h"
#include "engine/dsp/contract/VoiceBuffers.h"
#include "engine/dsp/tables/SharedTableBuilder.h"

#include <array>
#include <functional>

namespace Corvane::Processor::Test
{

/** The block length and pi, short for the tests' tables. */
constexpr int B = kBlockLength;
constexpr double kPi = 3.14159265358979323846;

/** Shared tables and a ModuleConfig for 32 voices pointing at them, as the
    core hands them to every module. */
struct TestConfig
{
    TestConfig()
    {
        tables.Build();
        config.voiceCount = kVoiceSlots;
        tables.FillConfig(config);
    }

    SharedTables tables;
    ModuleConfig config;
};

/** A signal output the tests write by hand: 32 voice buffers with history. */
class TestSignalSource
{
public:
    explicit TestSignalSource(int controlFlag = 0, bool monophonic = false);

    ModuleVoiceState& Port(int voice) { return mPorts[voice]; }
    float* Data(int voice) { return mBuffers.Data(voice); }
    /** Moves every voice's history, then fills the block with value. */
    void NextBlock(float value);
    /** Moves every voice's history, then writes sample(voice, i). */
    void NextBlock(const std::function<float(int voice, int i)>& sample);
    void BindTo(CableInput& input);

private:
    VoiceBuffers<float> mBuffers;
    std::array<ModuleVoiceState, kVoiceSlots> mPorts;
};

/** A keyboard-like gate source: 32 GateStates behind Gate ports. */
class TestGateSource
{
public:
    explicit TestGateSource(bool monophonic = false);

    ModuleVoiceState& Port(int voice) { return mPorts[voice]; }
    GateState& Gate(int voice) { return mGates[voice]; }
    void GateOn(int voice);
    void GateOff(int voice);
    /** Clears the one-block retrigger pulses. */
    void EndOfBlock();
    void BindTo(CableInput& input);

private:
    std::array<GateState, kVoiceSlots> mGates{};
    std::array<ModuleVoiceState, kVoiceSlots> mPorts;
};

/** Writes voice states into a module that keeps a copy, as the core does:
    voices [first, last) get state. */
template <typename Module>
void WriteVoiceStates(Module& module, int code, std::int32_t state, int first = 0, int last = kVoiceSlots)
{
    EngineMessage message;
    message.i[0] = state;
    for (int v = first; v < last; ++v)
    {
        message.index = v;
        module.Update(message, code);
    }
}

/** Binds every voice of input to ports(voice) and counts the readers, as
    the patch router does. */
template <typename Ports>
void Patch(OutputGroupFlags& flags, Ports&& ports, CableInput& input)
{
    for (int v = 0; v < kVoiceSlots; ++v)
        if (input.Bind(v, &ports(v)))
            flags.AddReader();
}

inline void Unpatch(OutputGroupFlags& flags, CableInput& input)
{
    for (int v = 0; v < kVoiceSlots; ++v)
    {
        if (input.IsBound(v))
        {
            input.Unbind(v);
            flags.RemoveReader();
        }
    }
}

/** Patch for the sources that also count readers per output (the router
    raises the output's count once per voice bound). */
template <typename Module, typename Output>
void PatchOutput(Module& source, Output output, CableInput& input)
{
    Patch(source.Flags(), [&](int v) -> ModuleVoiceState& { return source.Port(output, v); }, input);
    for (int v = 0; v < kVoiceSlots; ++v)
        if (input.IsBound(v))
            source.AddOutputReader(output);
}

template <typename Module, typename Output>
void UnpatchOutput(Module& source, Output output, CableInput& input)
{
    for (int v = 0; v < kVoiceSlots; ++v)
        if (input.IsBound(v))
            source.RemoveOutputReader(output);
    Unpatch(source.Flags(), input);
}

} // namespace Corvane::Processor::Test

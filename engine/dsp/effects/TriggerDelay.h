#pragma once

#include "engine/dsp/contract/CableInput.h"
#include "engine/dsp/contract/DspConstants.h"
#include "engine/dsp/contract/EngineMessage.h"
#include "engine/dsp/contract/GateState.h"
#include "engine/dsp/contract/ModuleConfig.h"
#include "engine/dsp/contract/ModuleVoiceState.h"
#include "engine/dsp/contract/OutputGroupFlags.h"

#include <array>
#include <cstdint>

namespace Corvane::Processor
{

/** Delays gate signals per voice: two gate inputs, two gate outputs, two
    delay times counted in blocks, and three routings ("separate": input n to
    output n; "parallel": input 1 to both; "series": output 2 starts counting
    once output 1 is high). One instance, run early in every block while
    active; Process never allocates, locks or logs. */
class TriggerDelay
{
public:
    enum Input
    {
        kInput1 = 0,
        kInput2 = 1,
        kInputCount = 2,
    };
    enum Output
    {
        kOutput1 = 0,
        kOutput2 = 1,
        kOutputCount = 2,
    };
    enum Mode : std::int32_t
    {
        kSeparate = 0,
        kParallel = 1,
        kSeries = 2,
    };

    /** Update codes. Slots: code 128 i[0] voice count; code 130 f[0] delay 1
        in ms, f[1] delay 2 in ms, i[0] mode (0 separate, 1 parallel, 2
        series). */
    static constexpr int kCodeVoiceCount = 128;
    static constexpr int kCodeSettings = 130;

    TriggerDelay();
    TriggerDelay(const TriggerDelay&) = delete;
    TriggerDelay& operator=(const TriggerDelay&) = delete;

    void Construct();
    /** Fills the gate ports. Returns 0. */
    int Init(const ModuleConfig& config);
    void Update(const EngineMessage& message, int code);
    void Process();
    /** A delay of t ms lasts floor(t * rate / 44100) blocks: the same time at
        every rate. */
    void SetSampleRate(float rate);
    void Destroy() {}

    void SetVoiceCount(int voices);

    ModuleVoiceState& Port(Output output, int voice) { return mPorts[output][voice]; }
    const GateState& Gate(Output output, int voice) const { return mGates[output][voice]; }
    CableInput& InputBinding(Input input) { return mInputs[input]; }
    OutputGroupFlags& Flags() { return mFlags; }
    int DelayBlocks(int delay) const { return mDelayBlocks[delay]; }

private:
    struct Voice
    {
        std::array<std::int32_t, 2> counters{};
    };

    /** The input's gate level for a voice; -1 when it is not bound to a gate. */
    int InputLevel(Input input, int voice) const;
    void RecomputeDelays();
    void ClearAll();

    std::array<std::array<GateState, kVoiceSlots>, kOutputCount> mGates{};
    std::array<std::array<ModuleVoiceState, kVoiceSlots>, kOutputCount> mPorts;
    std::array<CableInput, kInputCount> mInputs;
    std::array<Voice, kVoiceSlots> mVoices{};
    OutputGroupFlags mFlags;

    int mVoiceCount = 3;
    float mSampleRate = kDefaultSampleRate;
    std::array<float, 2> mDelayMs{};
    std::array<std::int32_t, 2> mDelayBlocks{};
    std::int32_t mMode = kSeparate;
};

} // namespace Corvane::Processor

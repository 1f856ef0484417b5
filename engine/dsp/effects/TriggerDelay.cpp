/*
 * Delays the rising side of gates by counting blocks, once per Process call. Each voice has two
 * counters that advance while the gate is on, and an output goes high once its counter exceeds the
 * delay. The falling side is not delayed, and a gate shorter than the delay produces no output.
 * Delays are kept in milliseconds and converted to blocks again whenever the settings or the
 * sample rate change.
 */
#include "engine/dsp/effects/TriggerDelay.h"

#include "engine/dsp/effects/EffectCommon.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Corvane::Processor
{
namespace
{
// The rate at which one block lasts (about) one millisecond.
constexpr double kReferenceRate = 44100.0;
constexpr float kMaxDelayMs = 3000.0f;

// Stops at the largest value: a wrap to negative would drop the output of a gate that is held long
// enough.
void Count(std::int32_t& counter)
{
    if (counter < INT_MAX)
        ++counter;
}
} // namespace

TriggerDelay::TriggerDelay()
{
    Construct();
}

void TriggerDelay::Construct()
{
    for (auto& ports : mPorts)
        for (auto& port : ports)
            port.Reset();
    for (auto& input : mInputs)
        input = CableInput(PortKindBit(PortKind::Gate));
    for (auto& gates : mGates)
        gates.fill(GateState{});
    mVoices.fill(Voice{});
    mFlags = OutputGroupFlags{};
    mDelayMs.fill(0.0f);
    mDelayBlocks.fill(0);
    mMode = kSeparate;
}

int TriggerDelay::Init(const ModuleConfig& config)
{
    SetVoiceCount(config.voiceCount);
    for (int o = 0; o < kOutputCount; ++o)
    {
        // All slots are wired, not just the voices in use, so SetVoiceCount can change the count
        // later without touching the ports. The state pointers lead into this object's own mGates.
        for (int v = 0; v < kVoiceSlots; ++v)
        {
            ModuleVoiceState& port = mPorts[o][v];
            port.kind = PortKind::Gate;
            port.gate.state = &mGates[o][v];
            port.history = config.historyLength;
            port.block = config.blockLength;
            port.controlFlag = 1;
        }
    }
    ClearAll();
    SetSampleRate(kDefaultSampleRate);
    return 0;
}

void TriggerDelay::SetVoiceCount(int voices)
{
    mVoiceCount = std::clamp(voices, 1, kVoiceSlots);
}

void TriggerDelay::SetSampleRate(float rate)
{
    if (!IsUsableSampleRate(rate))
        return;
    mSampleRate = rate;
    RecomputeDelays();
}

void TriggerDelay::RecomputeDelays()
{
    // The fraction is dropped: 100 ms is 100 blocks at 44100 Hz, 200 at 88200 Hz, and 108 at 48000
    // Hz (from 108.8).
    for (int k = 0; k < 2; ++k)
        mDelayBlocks[k] = static_cast<std::int32_t>(std::floor(mDelayMs[k] * (mSampleRate / kReferenceRate)));
}

void TriggerDelay::Update(const EngineMessage& message, int code)
{
    switch (code)
    {
    case kCodeVoiceCount:
        SetVoiceCount(message.i[0]);
        break;
    case kCodeSettings:
        for (int k = 0; k < 2; ++k)
        {
            // A value that is not finite keeps the previous delay, which is then clamped like a
            // new one.
            SetIfFinite(mDelayMs[k], message.f[k]);
            mDelayMs[k] = std::clamp(mDelayMs[k], 0.0f, kMaxDelayMs);
        }
        // An unknown mode falls to the nearest valid one, so 7 becomes series.
        mMode = std::clamp(message.i[0], static_cast<std::int32_t>(kSeparate), static_cast<std::int32_t>(kSeries));
        RecomputeDelays();
        break;
    default:
        break;
    }
}

int TriggerDelay::InputLevel(Input input, int voice) const
{
    const ModuleVoiceState* port = mInputs[input].Read(voice);
    // The -1 differs from a low gate: follow outputs 0 for both, but only a level of 0 resets its
    // counter.
    if (port == nullptr || port->kind != PortKind::Gate || port->gate.state == nullptr)
        return -1;
    return port->gate.state->level;
}

void TriggerDelay::ClearAll()
{
    for (auto& gates : mGates)
        for (GateState& gate : gates)
        {
            gate.level = 0;
            gate.anyVoiceLevel = 0;
        }
    mVoices.fill(Voice{});
}

void TriggerDelay::Process()
{
    if (mFlags.active == 0)
    {
        mFlags.ClearOnce([this] { ClearAll(); });
        // The counters return to zero in every inactive block, so a gate still held on
        // reactivation waits its full delay again.
        for (Voice& voice : mVoices)
            voice.counters = {0, 0};
        return;
    }
    // A delayed gate: the counter runs while the gate is on, the output is
    // high once it has passed the delay.
    auto follow = [](int level, std::int32_t& counter, std::int32_t delay) {
        if (level == 1)
        {
            // Counting comes before the comparison: a delay of 0 is high in the gate's first
            // block, a delay of 3 in its fourth.
            Count(counter);
            return counter > delay ? 1 : 0;
        }
        if (level == 0)
            counter = 0;
        return 0;
    };
    bool anyHigh = false;
    for (int v = 0; v < mVoiceCount; ++v)
    {
        auto& counters = mVoices[v].counters;
        const int level1 = InputLevel(kInput1, v);
        const int out1 = follow(level1, counters[0], mDelayBlocks[0]);
        int out2 = 0;
        switch (mMode)
        {
        case kSeparate:
            out2 = follow(InputLevel(kInput2, v), counters[1], mDelayBlocks[1]);
            break;
        case kParallel:
            out2 = follow(level1, counters[1], mDelayBlocks[1]);
            break;
        default:
            // follow has already advanced the first counter for this block, so the second starts
            // in the very block where output 1 goes high. With delays of 2 and 3 blocks, output 1
            // rises in the third block of the gate and output 2 in the sixth.
            if (level1 == 1 && counters[0] > mDelayBlocks[0])
            {
                Count(counters[1]);
                out2 = counters[1] > mDelayBlocks[1] ? 1 : 0;
            }
            else if (level1 != 1)
            {
                counters[1] = 0;
            }
            break;
        }
        mGates[kOutput1][v].level = out1;
        mGates[kOutput2][v].level = out2;
        anyHigh = anyHigh || out1 == 1;
    }
    // Both outputs take their any-voice level from output 1.
    mGates[kOutput1][0].anyVoiceLevel = anyHigh ? 1 : 0;
    mGates[kOutput2][0].anyVoiceLevel = anyHigh ? 1 : 0;
}

} // namespace Corvane::Processor

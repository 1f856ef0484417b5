/*
 * Applies a smoothed gain, optional modulation and limiting to each voice of sixteen channels, and
 * sums runs of linked channels into the run's head. Init has to succeed before Process does any
 * work; Update then stores targets, which Process approaches by one-pole smoothing. Process walks
 * the channels in ascending order because a linked channel adds into a head block that must
 * already be written. ApplyGain handles the gain and tells Process by its return value whether
 * limiting and summing are already done.
 */
#include "engine/dsp/mixer/SuperMixer.h"

#include "engine/dsp/contract/ModuleAllocation.h"
#include "engine/dsp/contract/Smoothing.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace Corvane::Processor
{
namespace
{
constexpr float kLn10 = 2.302585093f;

float AmTarget(bool exponential, float amount, float modulator, float gain)
{
    const float m = FiniteOrZero(modulator);
    if (!exponential)
        return (amount * m + 1.0f) * 0.5f * gain;
    const float exponent = std::clamp(2.0f * amount * m, -SuperMixer::kMaxAmExponent, SuperMixer::kMaxAmExponent);
    return std::exp(exponent * kLn10) * gain;
}

} // namespace

SuperMixer::SuperMixer()
{
    Construct();
}

SuperMixer::~SuperMixer()
{
    Destroy();
}

void SuperMixer::Construct()
{
    for (Channel& channel : mChannels)
    {
        for (auto& port : channel.ports)
            port.Reset();
        channel.input.UnbindAll();
        channel.amInput.UnbindAll();
        channel.flags = OutputGroupFlags{};
    }
}

int SuperMixer::Init(const ModuleConfig& config)
{
    mBlock = config.blockLength;
    mHistory = config.historyLength;
    SetVoiceCount(config.voiceCount);
    const bool allocated = AllocateOrReport("mixer", [&] {
        for (Channel& channel : mChannels)
        {
            channel.buffers.Allocate(mHistory, mBlock);
            channel.clipper.Init();
        }
    });
    // A failure part way through can leave earlier channels holding buffers, so everything is
    // released before reporting it.
    if (!allocated)
    {
        Destroy();
        return 1;
    }
    for (int c = 0; c < kChannels; ++c)
    {
        Channel& channel = mChannels[c];
        channel.gainTarget = 1.0f;
        // Starting on the target lets an unmodulated voice take ApplyGain's settled path from its
        // first block instead of ramping.
        channel.gains.fill(1.0f);
        channel.amTarget = 1.0f;
        channel.am = 1.0f;
        channel.exponential = c < kExponentialChannels;
        channel.link = 0;
        channel.clip = 0;
        channel.buffers.AttachSignalPorts(channel.ports.data(), 0);
    }
    mVoiceStates.fill(kVoiceFree);
    // Has to follow the mBlock assignment, since the AM coefficient depends on it. It also
    // replaces any rate set earlier, so another rate must be given after Init.
    SetSampleRate(kDefaultSampleRate);
    return 0;
}

void SuperMixer::SetVoiceCount(int voices)
{
    mVoiceCount = std::clamp(voices, 1, kVoiceSlots);
}

// Both coefficients express a 0.3 ms time constant, the gain's stepped per sample and the AM
// amount's per block: at 48 kHz with 16-sample blocks they are about 0.067 and 0.67. An unusable
// rate leaves the previous ones in force.
void SuperMixer::SetSampleRate(float rate)
{
    if (!IsUsableSampleRate(rate))
        return;
    mSampleRate = rate;
    mGainCoefficient = 1.0f - std::exp(-1.0f / (rate * 0.0003f));
    mAmCoefficient = 1.0f - std::exp(-3333.3333f * static_cast<float>(mBlock) / rate);
}

// Can run twice on one object, after a failed Init and again from the destructor. The ports' data
// pointers are nulled because they refer to the freed buffers.
void SuperMixer::Destroy()
{
    for (Channel& channel : mChannels)
    {
        channel.buffers.Free();
        channel.clipper.Release();
        for (auto& port : channel.ports)
            port.data = nullptr;
    }
}

void SuperMixer::Update(const EngineMessage& message, int code)
{
    switch (code)
    {
    case kCodeVoiceCount:
        SetVoiceCount(message.i[0]);
        break;
    case kCodeVoiceState:
        mVoiceStates[std::clamp(message.index, 0, mVoiceCount - 1)] = message.i[0];
        break;
    case kCodeGain:
    {
        Channel& channel = mChannels[std::clamp(message.index, 0, kChannels - 1)];
        const float dB = message.f[0];
        // -6 dB becomes about 0.501, or -0.501 when inverted. Levels below -99.9 dB become exactly
        // 0, as does NaN, whose comparison is false.
        const float gain = dB >= -99.9f ? std::pow(10.0f, dB / 20.0f) : 0.0f;
        channel.gainTarget = message.i[0] != 0 ? -gain : gain;
        channel.clip = message.i[1] != 0 ? 1 : 0;
        break;
    }
    case kCodeAmAmount:
        mChannels[std::clamp(message.index, 0, kChannels - 1)].amTarget = 4.0f * FiniteOrZero(message.f[0]);
        break;
    case kCodeLink:
        // Channel 0 has no predecessor to link to, so a request for it is dropped; an index past
        // the end lands on the last channel.
        if (message.index >= 1)
            mChannels[std::min(message.index, kChannels - 1)].link = message.i[0] != 0 ? 1 : 0;
        break;
    case kCodeRunAllVoices:
        mRunAllVoices = 1;
        break;
    case kCodeRunSoundingVoices:
        mRunAllVoices = 0;
        break;
    default:
        break;
    }
}

void SuperMixer::ClearVoice(Channel& channel, int voice)
{
    channel.buffers.Fill(voice, 0.0f);
    if (channel.clip != 0)
        channel.clipper.ClearVoice(voice);
    // The smoother jumps to the target, so a voice that starts again does not ramp from the gain
    // it had when it stopped.
    channel.gains[voice] = channel.gainTarget;
}

// Returns false when the output holds only the gained signal, leaving the caller to clip or clamp
// it and add it to the sum. Without a modulator the target is the plain gain, which on a linear
// channel is twice what a zero modulator gives.
bool SuperMixer::ApplyGain(Channel& channel, int voice, const float* input, float* output, float* sum)
{
    const float g = channel.gainTarget;
    const float a = channel.am;
    const float k = mGainCoefficient;
    float y = channel.gains[voice];
    const ModuleVoiceState* am = channel.amInput.Read(voice);
    // A controlFlag of 0 means the modulator has a value per sample, so the target moves within
    // the block; otherwise its first value stands for the whole block.
    if (am != nullptr && am->data != nullptr && am->controlFlag == 0)
    {
        const float* m = am->data;
        for (int i = 0; i < mBlock; ++i)
        {
            y += (AmTarget(channel.exponential, a, m[i], g) - y) * k;
            output[i] = y * input[i];
        }
    }
    else
    {
        const float target = am != nullptr && am->data != nullptr ? AmTarget(channel.exponential, a, am->data[0], g) : g;
        if (std::fabs(y - target) < 0.0001f)
        {
            // A settled gain: scaled, clamped and summed in one pass when
            // the channel clamps rather than clips.
            channel.gains[voice] = target;
            if (channel.clip == 0)
            {
                mKernels.scaleClampInto(output, input, target, kClampLimit, sum, mBlock);
                return true;
            }
            // The clipper must still run before anything is summed, so this path only scales.
            mKernels.scale(output, input, target, mBlock);
            return false;
        }
        else
        {
            for (int i = 0; i < mBlock; ++i)
            {
                y += (target - y) * k;
                output[i] = y * input[i];
            }
        }
    }
    channel.gains[voice] = y;
    return false;
}

void SuperMixer::Process()
{
    if (!mChannels[0].buffers.IsAllocated())
        return;
    mKernels = PickMixerKernels();
    // Per voice, the buffer (and port) that linked channels add into.
    std::array<float*, kVoiceSlots> sumTargets{};
    // Set together with sumTargets but not cleared with it: an entry may be used only while its
    // sumTargets entry is set.
    std::array<ModuleVoiceState*, kVoiceSlots> sumPorts{};
    bool anySumTarget = false; ///< some entry of sumTargets is set
    bool previousActive = false;
    for (int c = 0; c < kChannels; ++c)
    {
        Channel& channel = mChannels[c];
        const bool linked = c >= 1 && channel.link != 0;
        // Activity passes down a chain: if channel 0 is active and 1 and 2 are linked, all three
        // run even when nothing reads 1 and 2 themselves, because their signal is heard through
        // channel 0.
        const bool active = channel.flags.active != 0 || (linked && previousActive);
        previousActive = active;
        if (!active)
        {
            if (channel.flags.clearPending != 0)
            {
                for (int v = 0; v < kVoiceSlots; ++v)
                    ClearVoice(channel, v);
                channel.flags.clearPending = 0;
            }
            // Nothing reads an inactive head: its chain has nowhere to add.
            if (anySumTarget)
                sumTargets.fill(nullptr);
            anySumTarget = false;
            continue;
        }
        channel.am += (channel.amTarget - channel.am) * mAmCoefficient;
        for (int v = 0; v < kVoiceSlots; ++v)
        {
            ModuleVoiceState& port = channel.ports[v];
            float* data = port.data;
            const bool process = mRunAllVoices != 0 ? v < mVoiceCount : mVoiceStates[v] == kVoiceSounding;
            if (!process)
            {
                port.controlFlag = 1;
                if (data[1] != 0.0f)
                    ClearVoice(channel, v);
                if (!linked)
                    sumTargets[v] = nullptr;
                continue;
            }
            // Precedes every write to the block, which would otherwise overwrite samples the
            // history still needs.
            channel.buffers.MoveHistory(v);
            const ModuleVoiceState* input = channel.input.Read(v);
            if (input == nullptr || input->data == nullptr)
            {
                std::fill_n(data, mBlock, 0.0f);
                // A head without input still serves as a silent bus, so linked channels can add
                // into it.
                if (!linked)
                {
                    port.controlFlag = 1;
                    sumTargets[v] = data;
                    sumPorts[v] = &port;
                    anySumTarget = true;
                }
                continue;
            }
            port.controlFlag = input->controlFlag;
            // Each channel is limited before it is added, and the sum is not limited again: two
            // channels at the 6.28 limit can give 12.57 in the head. A linked channel's own port
            // keeps its separate result.
            float* sum = linked ? sumTargets[v] : nullptr;
            if (!ApplyGain(channel, v, input->data, data, sum))
            {
                if (channel.clip != 0)
                {
                    // Control-rate sources pass neither clipped nor clamped.
                    if (input->controlFlag == 0)
                        channel.clipper.Process(data, mBlock, v);
                }
                else
                {
                    mKernels.clamp(data, kClampLimit, mBlock);
                }
                if (sum != nullptr)
                    mKernels.addInto(sum, data, mBlock);
            }
            if (!linked)
            {
                sumTargets[v] = data;
                sumPorts[v] = &port;
                anySumTarget = true;
            }
            else if (sum != nullptr && input->controlFlag == 0)
            {
                // Per-sample material was added, so the head must no longer be read as one value
                // per block.
                sumPorts[v]->controlFlag = 0;
            }
        }
    }
}

} // namespace Corvane::Processor

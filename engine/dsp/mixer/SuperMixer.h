#pragma once

#include "engine/dsp/amplifiers/SoftClipper.h"
#include "engine/dsp/contract/CableInput.h"
#include "engine/dsp/contract/DspConstants.h"
#include "engine/dsp/contract/EngineMessage.h"
#include "engine/dsp/contract/ModuleConfig.h"
#include "engine/dsp/contract/ModuleVoiceState.h"
#include "engine/dsp/contract/OutputGroupFlags.h"
#include "engine/dsp/contract/VoiceBuffers.h"
#include "engine/dsp/mixer/MixerKernels.h"

#include <array>
#include <cstdint>

namespace Corvane::Processor
{

/** Sixteen-channel polyphonic gain stage. Each channel applies a signed gain,
    an amplitude modulation (exponential on channels 1..12, linear on 13..16)
    and a soft clip or hard clamp; channels 2..16 can be linked to the one
    before them and then add their result into the head of their chain, which
    turns consecutive channels into a summing mixer. One instance, run every
    block; Process never allocates, locks or logs. */
class SuperMixer
{
public:
    static constexpr int kChannels = 16;
    static constexpr int kExponentialChannels = 12;
    static constexpr float kClampLimit = 6.2831855f;
    /** An exponential AM exponent beyond its value at full amount (4) and a
        full-scale modulator would only drive the gain to infinity. */
    static constexpr float kMaxAmExponent = 8.0f;

    /** Update codes. Slots: code 116 i[0] voice count; code 118 voice
        message.index, i[0] state; codes 119..121 address channel
        message.index: 119 f[0] gain in dB, i[0] inverted, i[1] clip; 120 f[0]
        AM amount -1..1; 121 i[0] linked. */
    static constexpr int kCodeVoiceCount = 116;
    static constexpr int kCodeVoiceState = 118;
    static constexpr int kCodeGain = 119;
    static constexpr int kCodeAmAmount = 120;
    static constexpr int kCodeLink = 121;
    static constexpr int kCodeRunAllVoices = 129;
    static constexpr int kCodeRunSoundingVoices = 130;

    SuperMixer();
    ~SuperMixer();
    SuperMixer(const SuperMixer&) = delete;
    SuperMixer& operator=(const SuperMixer&) = delete;

    void Construct();
    /** Returns 0, or 1 when the buffers cannot be allocated. */
    int Init(const ModuleConfig& config);
    void Update(const EngineMessage& message, int code);
    void Process();
    void SetSampleRate(float rate);
    void Destroy();

    void SetVoiceCount(int voices);

    ModuleVoiceState& Output(int channel, int voice) { return mChannels[channel].ports[voice]; }
    CableInput& InputBinding(int channel) { return mChannels[channel].input; }
    CableInput& AmInputBinding(int channel) { return mChannels[channel].amInput; }
    OutputGroupFlags& Flags(int channel) { return mChannels[channel].flags; }
    float GainTarget(int channel) const { return mChannels[channel].gainTarget; }
    float AmAmountTarget(int channel) const { return mChannels[channel].amTarget; }

private:
    struct Channel
    {
        float gainTarget = 1.0f;
        float amTarget = 1.0f;
        float am = 1.0f;
        bool exponential = true;
        std::int32_t link = 0;
        std::int32_t clip = 0;
        OutputGroupFlags flags;
        std::array<float, kVoiceSlots> gains{};
        VoiceBuffers<float> buffers;
        std::array<ModuleVoiceState, kVoiceSlots> ports;
        CableInput input;
        CableInput amInput;
        SoftClipper clipper;
    };

    /** The channel's gain (and AM) on a voice's block; true when it also
        clamped the block and added it into `sum` (when given). */
    bool ApplyGain(Channel& channel, int voice, const float* input, float* output, float* sum);
    void ClearVoice(Channel& channel, int voice);

    std::array<Channel, kChannels> mChannels;
    std::array<std::int32_t, kVoiceSlots> mVoiceStates{};
    /** The block loops of the vector target, taken at each Process. */
    MixerKernels mKernels{};
    int mBlock = kBlockLength;
    int mHistory = kHistoryLength;
    int mVoiceCount = 3;
    float mSampleRate = kDefaultSampleRate;
    float mGainCoefficient = 0.0f;
    float mAmCoefficient = 0.0f;
    std::int32_t mRunAllVoices = 0;
};

} // namespace Corvane::Processor

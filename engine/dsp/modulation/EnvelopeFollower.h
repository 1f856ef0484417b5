#pragma once

#include "engine/dsp/contract/CableInput.h"
#include "engine/dsp/contract/DspConstants.h"
#include "engine/dsp/contract/EngineMessage.h"
#include "engine/dsp/contract/GateState.h"
#include "engine/dsp/contract/ModuleConfig.h"
#include "engine/dsp/contract/ModuleVoiceState.h"
#include "engine/dsp/contract/OutputGroupFlags.h"
#include "engine/dsp/contract/VoiceBuffers.h"
#include "engine/dsp/modulation/ModulationCommon.h"

#include <array>
#include <cstdint>

namespace Corvane::Processor
{

/** Per-voice envelope follower: rectifies and smooths its input, and compares
    that envelope (or a separate control signal) against a threshold with
    1 dB of hysteresis either way, giving an above-threshold and a
    below-threshold gate; voice 0's records carry whether any voice is above.
    Four instances, run after the sample-and-holds while active. Driven by
    the core on the audio thread; Process never allocates, locks or logs. */
class EnvelopeFollower
{
public:
    enum Output
    {
        kFollower = 0,
        kAbove = 1, ///< Gate
        kBelow = 2, ///< Gate
        kOutputCount = 3,
    };
    enum Input
    {
        kSignal = 0,
        kControl = 1, ///< when bound on any voice, compared instead of the envelope
        kInputCount = 2,
    };

    /** Update codes. Slots: code 36 i[0] voice count; code 38 voice
        message.index, i[0] state; code 39 i[kMode] (0 fast, 1 slow: ten times
        the time constant), f[kTimeMs] follower time (the time constant in
        fast mode), f[kThresholdDb]. */
    static constexpr int kCodeVoiceCount = 36;
    static constexpr int kCodeVoiceState = 38;
    static constexpr int kCodeSettings = 39;
    enum FloatSlot
    {
        kTimeMs = 0,
        kThresholdDb = 1,
    };
    enum IntSlot
    {
        kMode = 0,
    };

    /** +1 dB: the gates open above threshold * factor and close below threshold / factor. */
    static constexpr float kHysteresis = 1.1220184f;

    EnvelopeFollower();
    ~EnvelopeFollower();
    EnvelopeFollower(const EnvelopeFollower&) = delete;
    EnvelopeFollower& operator=(const EnvelopeFollower&) = delete;

    void Construct();
    /** Returns 0, or 1 when the buffers cannot be allocated. */
    int Init(const ModuleConfig& config);
    void Update(const EngineMessage& message, int code);
    /** One block while active; called inactive (the settling pass) it clears once. */
    void Process();
    void SetSampleRate(float rate);
    void Destroy();

    void SetVoiceCount(int voices);

    ModuleVoiceState& Port(Output output, int voice) { return mPorts[output][voice]; }
    CableInput& InputBinding(Input input) { return mInputs[input]; }
    OutputGroupFlags& Flags() { return mFlags; }
    /** The router's per-output reader counts (once per voice bound): the
        comparator runs only while a gate is read. */
    void AddOutputReader(Output output) { mOutputReaders.Add(output); }
    void RemoveOutputReader(Output output) { mOutputReaders.Remove(output); }

    const GateState& Gate(Output output, int voice) const { return mGates[output - kAbove][voice]; }
    float UpperThreshold() const { return mUpper; }
    float LowerThreshold() const { return mLower; }
    float Coefficient() const { return mCoefficient; }
    bool AnyAbove() const { return mAnyAbove; }

private:
    struct Voice
    {
        std::int32_t state = kVoiceFree;
        float follower = 0.0f;
        bool written = false;
    };

    void ApplySettings(const EngineMessage& message);
    void RecomputeCoefficient();
    void RunFollower(int voice, bool anyInput);
    /** Compares the voice's signal and returns whether the voice counts as above. */
    bool Compare(int voice, const ModuleVoiceState* signal);
    void SilenceVoice(int voice);
    void ClearAll();

    VoiceBuffers<float> mBuffers;
    std::array<std::array<GateState, kVoiceSlots>, 2> mGates{};
    std::array<std::array<ModuleVoiceState, kVoiceSlots>, kOutputCount> mPorts;
    std::array<CableInput, kInputCount> mInputs;
    std::array<Voice, kVoiceSlots> mVoices;
    OutputReaders<kOutputCount> mOutputReaders;
    OutputGroupFlags mFlags;

    int mBlock = kBlockLength;
    int mHistory = kHistoryLength;
    int mVoiceCount = 3;
    float mSampleRate = kDefaultSampleRate;
    float mSamplePeriod = 1.0f / kDefaultSampleRate;
    float mTimeValue = 20.0f; ///< t: the time constant is 10 t ms
    float mCoefficient = 1.0f;
    std::int32_t mMode = 0;
    float mThreshold = 0.5f;
    float mUpper = 0.5f * kHysteresis;
    float mLower = 0.5f / kHysteresis;
    bool mAnyAbove = false;
};

} // namespace Corvane::Processor

#pragma once

#include "engine/dsp/contract/CableInput.h"
#include "engine/dsp/contract/DspConstants.h"
#include "engine/dsp/contract/EngineMessage.h"
#include "engine/dsp/contract/ModuleConfig.h"
#include "engine/dsp/contract/ModuleVoiceState.h"
#include "engine/dsp/contract/OutputGroupFlags.h"
#include "engine/dsp/contract/VoiceBuffers.h"
#include "engine/dsp/tables/LookupTable.h"

#include <array>
#include <cstdint>

namespace Corvane::Processor
{

/** Ring modulator per voice: multiplies the audio input by its own sine
    oscillator or by a second audio input, and mixes the product with the dry
    input by a depth. The product can be computed at twice the rate through a
    66-tap interpolation and decimation filter; the dry part is never
    delayed. One instance, run only while active; Process never allocates,
    locks or logs. */
class RingModulator
{
public:
    enum Input
    {
        kAudio = 0,
        kCarrier = 1,
        kFm = 2,
        kDepth = 3,
        kInputCount = 4,
    };

    /** Update codes. Slots: codes 34, 37 and 38 share one record: 34 f[0]
        oscillator frequency in Hz, f[1] depth 0..1, i[0] oversampling on; 37
        f[2] FM amount (-1..1); 38 f[3] depth-modulation amount (-1..1); code
        35 i[0] voice count; code 36 voice message.index, i[0] gate (the
        voice's engine state). */
    static constexpr int kCodeSettings = 34;
    static constexpr int kCodeVoiceCount = 35;
    static constexpr int kCodeGate = 36;
    static constexpr int kCodeFmAmount = 37;
    static constexpr int kCodeDepthAmount = 38;

    static constexpr float kMinFrequency = 0.01f;
    static constexpr float kMaxFrequency = 5000.0f;
    /** Taps of the interpolation and decimation filter; 33 per polyphase branch. */
    static constexpr int kTaps = 66;
    static constexpr int kBranchTaps = kTaps / 2;

    RingModulator();
    ~RingModulator();
    RingModulator(const RingModulator&) = delete;
    RingModulator& operator=(const RingModulator&) = delete;

    void Construct();
    /** Returns 0, or 1 when the buffers cannot be allocated. */
    int Init(const ModuleConfig& config);
    void Update(const EngineMessage& message, int code);
    void Process();
    void SetSampleRate(float rate);
    void Destroy();

    void SetVoiceCount(int voices);

    ModuleVoiceState& Output(int voice) { return mPorts[voice]; }
    const float* OutputData(int voice) const { return mOutputs.Data(voice); }
    CableInput& InputBinding(Input input) { return mInputs[input]; }
    OutputGroupFlags& Flags() { return mFlags; }

    /** The oscillator frequency and the depth a voice used last. */
    float FrequencyInUse(int voice) const { return mVoices[voice].frequency; }
    float DepthInUse(int voice) const { return mVoices[voice].depth; }
    float SampleRate() const { return mSampleRate; }

private:
    /** The newest n values of a signal, each written twice n apart so that
        Newest()[j] is the value j steps back without a wrap. Kept in double
        for the filter sums. */
    template <int N>
    struct History
    {
        std::array<double, 2 * N> values{};
        int position = 0;

        void Push(double x)
        {
            position = (position == 0 ? N : position) - 1;
            values[position] = x;
            values[position + N] = x;
        }
        const double* Newest() const { return values.data() + position; }
        void Clear()
        {
            values.fill(0.0);
            position = 0;
        }
    };

    struct Voice
    {
        std::int32_t gate = kVoiceFree;
        bool processed = true;
        double phase = 0.0;
        float depth = 1.0f; ///< dV
        float frequency = 100.0f;
        History<kBranchTaps> input;
        History<kBranchTaps> carrier;
        History<kTaps> decimator;
    };

    void ProcessVoice(int voice);
    void ClearVoice(Voice& voice, int index);
    /** The first sample of a bound modulation input, or false when unbound. */
    bool ReadModulation(Input input, int voice, float& value) const;
    /** The two values of x at twice the rate, oldest first. */
    static void Interpolate(const History<kBranchTaps>& history, float& first, float& second);
    static float Decimate(const History<kTaps>& history);

    VoiceBuffers<float> mOutputs;
    std::array<ModuleVoiceState, kVoiceSlots> mPorts;
    std::array<CableInput, kInputCount> mInputs;
    std::array<Voice, kVoiceSlots> mVoices;
    OutputGroupFlags mFlags;
    LookupTable mSine;

    int mBlock = kBlockLength;
    int mHistory = kHistoryLength;
    int mVoiceCount = 3;
    float mSampleRate = kDefaultSampleRate;
    float mSamplePeriod = 1.0f / kDefaultSampleRate;
    float mDepthGlide = 0.0f;

    float mFrequency = 100.0f; ///< fP
    float mDepth = 1.0f;       ///< dP
    float mFmAmount = 1.0f;
    float mDepthAmount = 1.0f;
    std::int32_t mOversampling = 0;
};

} // namespace Corvane::Processor

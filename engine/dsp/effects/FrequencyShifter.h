#pragma once

#include "engine/dsp/contract/CableInput.h"
#include "engine/dsp/contract/DspConstants.h"
#include "engine/dsp/contract/EngineMessage.h"
#include "engine/dsp/contract/ModuleConfig.h"
#include "engine/dsp/contract/ModuleVoiceState.h"
#include "engine/dsp/contract/OutputGroupFlags.h"
#include "engine/dsp/contract/VoiceBuffers.h"
#include "engine/dsp/modulation/ModulationCommon.h"
#include "engine/dsp/tables/LookupTable.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Corvane::Processor
{

/** Single-sideband frequency shifter per voice: the input is band-limited
    (elliptic low-pass), split into two signals 90 degrees apart by two
    all-pass chains and multiplied by a quadrature oscillator. Outputs: the
    upper sideband, the lower sideband and a crossfade of the two. One
    instance, run only while active; Process never allocates, locks or logs. */
class FrequencyShifter
{
public:
    enum Input
    {
        kAudio = 0,
        kFm1 = 1,
        kFm2 = 2,
        kFm3 = 3,
        kInputCount = 4,
    };
    enum Output
    {
        kUp = 0,
        kDown = 1,
        kMix = 2,
        kOutputCount = 3,
    };

    /** Update codes. Slots: codes 34 and 37 share one record: 34 f[0] shift
        in Hz, i[0] range 1..5, f[1] depth 0..1 (0 up, 1 down); 37 f[2], f[3],
        f[4] the three FM amounts (-1..1); code 35 i[0] voice count; code 36
        voice message.index, i[0] gate (the voice's engine state). */
    static constexpr int kCodeSettings = 34;
    static constexpr int kCodeVoiceCount = 35;
    static constexpr int kCodeGate = 36;
    static constexpr int kCodeAmounts = 37;

    static constexpr float kMaxShift = 5000.0f;
    /** Block smoothing of the shift parameter and of the shift in use. */
    static constexpr float kShiftSmoothing = 0.31472081f;
    /** Closer than this (Hz), a smoothed shift takes its target. */
    static constexpr float kShiftSettled = 1.0e-6f;

    FrequencyShifter();
    ~FrequencyShifter();
    FrequencyShifter(const FrequencyShifter&) = delete;
    FrequencyShifter& operator=(const FrequencyShifter&) = delete;

    void Construct();
    /** Returns 0, or 1 when the buffers cannot be allocated. */
    int Init(const ModuleConfig& config);
    void Update(const EngineMessage& message, int code);
    void Process();
    void SetSampleRate(float rate);
    void Destroy();

    void SetVoiceCount(int voices);

    ModuleVoiceState& Port(Output output, int voice) { return mPorts[output][voice]; }
    const float* OutputData(Output output, int voice) const { return mOutputs[output].Data(voice); }
    CableInput& InputBinding(Input input) { return mInputs[input]; }
    OutputGroupFlags& Flags() { return mFlags; }
    /** The patch router counts the readers of each output. */
    void AddOutputReader(Output output) { mOutputReaders.Add(output); }
    void RemoveOutputReader(Output output) { mOutputReaders.Remove(output); }

    /** The smoothed shift a voice used last, in Hz. */
    float ShiftInUse(int voice) const { return mVoices[voice].shift; }
    float SampleRate() const { return mSampleRate; }

private:
    static constexpr int kOrder = 8;
    static constexpr int kSections = 5;

    struct Voice
    {
        std::int32_t gate = kVoiceFree;
        bool processed = true;
        float shift = 100.0f; ///< fE, smoothed per voice
        double phaseCos = 0.0;
        double phaseSin = 0.0;
        std::array<double, kOrder> inputs{};  ///< x[n-1] .. x[n-8]
        std::array<double, kOrder> outputs{}; ///< u[n-1] .. u[n-8]
        std::array<std::array<double, kSections>, 2> allPassIn{};
        std::array<std::array<double, kSections>, 2> allPassOut{};
    };

    void ProcessVoice(int voice);
    float TargetShift(float m) const;
    static void Approach(float& shift, float target);
    void ClearOutputs(int voice);

    std::array<VoiceBuffers<float>, kOutputCount> mOutputs;
    std::unique_ptr<float[]> mFm;
    std::array<std::array<ModuleVoiceState, kVoiceSlots>, kOutputCount> mPorts;
    std::array<CableInput, kInputCount> mInputs;
    std::array<Voice, kVoiceSlots> mVoices;
    OutputReaders<kOutputCount> mOutputReaders;
    OutputGroupFlags mFlags;
    LookupTable mSine;

    int mBlock = kBlockLength;
    int mHistory = kHistoryLength;
    int mVoiceCount = 3;
    bool mFmStatic = true;
    float mSampleRate = kDefaultSampleRate;
    float mSamplePeriod = 1.0f / kDefaultSampleRate;

    float mShiftParameter = 100.0f; ///< fP
    float mShiftSmoothed = 100.0f;  ///< fA
    std::int32_t mRange = 1;
    float mDepth = 0.5f;
    std::array<float, 3> mAmounts{1.0f, 1.0f, 1.0f};
};

} // namespace Corvane::Processor

#pragma once

#include "engine/dsp/contract/CableInput.h"
#include "engine/dsp/contract/DspConstants.h"
#include "engine/dsp/contract/EngineMessage.h"
#include "engine/dsp/contract/ModuleConfig.h"
#include "engine/dsp/contract/ModuleVoiceState.h"
#include "engine/dsp/contract/OutputGroupFlags.h"
#include "engine/dsp/contract/VoiceBuffers.h"
#include "engine/dsp/filters/BiquadDesign.h"
#include "engine/dsp/filters/BiquadLanes.h"
#include "engine/dsp/filters/LadderLanes.h"
#include "engine/dsp/tables/LookupTable.h"
#include "engine/include/MultimodeFilterDesign.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Corvane::Processor
{

/** Polyphonic multimode filter: a biquad family (bilinear designs with
    per-sample coefficient glide) and a ladder family (a twice-oversampled
    four-pole ladder low-pass with saturating feedback, and four-pole cascades
    of first-order sections). The audio path has a fixed latency of 40
    samples. Four instances; driven by the core on the audio thread, Process
    never allocates, locks or logs. */
class MultimodeFilter
{
public:
    enum Input
    {
        kAudio = 0,
        kFm1 = 1,
        kFm2 = 2,
        kFm3 = 3,
        kResonance = 4,
        kInputCount = 5,
    };

    /** Update codes. Slots: code 3 (voice refresh, voice message.index):
        f[0] cutoff Hz, f[1] resonance q, f[2] raw resonance 0..1, f[3] gain
        dB, i[0] type code; code 4: voice message.index, i[0] gate (the
        voice's engine state); code 5: f[0..4] FM1, FM2, FM3, resonance and
        gain modulation amounts; code 6: i[0] voice count; code 11: f[0]
        drift smoothing, f[1] drift depth. */
    static constexpr int kCodeVoiceRefresh = 3;
    static constexpr int kCodeGate = 4;
    static constexpr int kCodeAmounts = 5;
    static constexpr int kCodeVoiceCount = 6;
    static constexpr int kCodePolyOn = 9;
    static constexpr int kCodePolyOff = 10;
    static constexpr int kCodeDrift = 11;

    static constexpr int kLatency = 40;
    static constexpr float kMinCutoff = MultimodeFilterDesign::kMinCutoff;

    MultimodeFilter();
    ~MultimodeFilter();
    MultimodeFilter(const MultimodeFilter&) = delete;
    MultimodeFilter& operator=(const MultimodeFilter&) = delete;

    void Construct();
    /** Returns 0, or 1 when the buffers cannot be allocated. */
    int Init(const ModuleConfig& config);
    void Update(const EngineMessage& message, int code);
    void Process();
    void SetSampleRate(float rate);
    void Destroy();

    void SetVoiceCount(int voices);

    ModuleVoiceState& Output(int voice) { return mPorts[voice]; }
    CableInput& InputBinding(Input input) { return mInputs[input]; }
    OutputGroupFlags& Flags() { return mFlags; }

    std::int32_t VoiceState(int voice) const { return mVoices[voice].state; }
    std::int32_t TypeInUse(int voice) const { return mVoices[voice].type; }
    float CutoffInUse(int voice) const { return mVoices[voice].fU; }
    const BiquadCoefficients& Coefficients(int voice) const { return mVoices[voice].coefficients; }
    const BiquadCoefficients& CoefficientTargets(int voice) const { return mVoices[voice].targets; }
    float TopFrequency() const { return mRates.top; }

private:
    struct Voice
    {
        std::int32_t requestedType = 6;
        std::int32_t type = 6;
        std::int32_t requestedFamily = 2;
        std::int32_t family = 2;
        std::int32_t state = kVoiceFree;
        std::int32_t gate = kVoiceFree;
        float requestedQ = 1.0f;
        float q = 1.0f;
        float fT = 20000.0f;
        float fD = 20000.0f;
        float fU = 20000.0f;
        float fU2 = 20000.0f;
        float fS = 20000.0f;
        float requestedGain = 0.0f;
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
        BiquadCoefficients coefficients = BiquadDesign::kBypass;
        BiquadCoefficients targets = BiquadDesign::kBypass;
        float designFrequency = -1.0f; ///< inputs of the last design
        float designQ = -1.0f;
        float designGain = 0.0f;
        std::int32_t designType = -1;
        float ladderFeedbackAmount = 0.0f; ///< k
        float ladderFeedback = 0.0f;       ///< c
        std::array<float, 4> stageInput{};
        std::array<float, 4> stageOutput{};
        std::array<double, 8> cascade{};
        double cascadeInput = 0.0;
        bool kick = false;
    };

    void ProcessVoice(int voice);
    void GatherFm(int voice);
    double NextDrift();
    /** Prepares the voice's biquad lane; RunBiquads runs every prepared lane. */
    void BiquadBranch(int voice, const float* input, float* output);
    void RunBiquads();
    void LadderBranch(int voice, float* input, float* output);
    /** Prepares the voice's ladder lane; RunLadders runs every prepared lane. */
    void LadderLowPass(int voice, const float* input, float previousInput, float* output);
    void RunLadders();
    /** Hands the voice's output port the lane rows its block was written from. */
    void PublishRows(int voice, const float* rows, int lane);
    void CascadeHighPass(Voice& v, const float* input, float* output);
    void CascadeBand(Voice& v, const float* input, float* output);
    void HighPassCoefficients(float frequency, double& g, double& h) const;
    double LowPassPole(float frequency) const;
    float Fm(int i) const { return mFm[mFmStatic ? 0 : i]; }
    float ClampCutoff(float f, float top) const;
    float ReadResonanceModulation(int voice, int i) const;

    VoiceBuffers<float> mOutputs;
    VoiceBuffers<float> mWindows;
    std::unique_ptr<float[]> mFm;
    std::unique_ptr<float[]> mScratch;
    std::array<ModuleVoiceState, kVoiceSlots> mPorts;
    std::array<CableInput, kInputCount> mInputs;
    std::array<Voice, kVoiceSlots> mVoices;
    OutputGroupFlags mFlags;
    std::array<BiquadLane, kVoiceSlots> mLanes;
    BiquadRows mBiquadRows;
    std::array<int, kVoiceSlots> mLaneVoices{};
    int mLaneCount = 0;
    LadderLanes mLadders;
    std::array<int, kVoiceSlots> mLadderVoices{};
    std::array<float*, kVoiceSlots> mLadderOutputs{};
    std::array<const float*, kVoiceSlots> mLadderInputs{};
    std::array<float, kBlockLength> mIdleLane{}; ///< what lanes without a voice read and write

    LookupTable mSine;
    LookupTable mExp512;
    LookupTable mExp8;
    LookupTable mExp10;
    LookupTable mTangent;

    int mBlock = kBlockLength;
    int mHistory = kHistoryLength;
    int mVoiceCount = 3;
    std::int32_t mPoly = 0;
    bool mFmStatic = true;

    MultimodeFilterDesign::Rates mRates{kDefaultSampleRate};
    float mSamplesPerMs = kDefaultSampleRate / 1000.0f;
    float mS01 = 0.0f;

    std::array<float, 5> mAmounts{1.0f, 1.0f, 1.0f, 1.0f, 1.0f}; ///< a1, a2, a3, aR, aG (aG is kept, not applied)
    float mRawResonance = 0.0f;
    double mDriftState = 0.1;
    double mDriftMap = 1.0;
    float mDrift = 0.0f;
    float mDriftSmoothing = 2.0e-6f;
    float mDriftDepth = 1.0f;
};

} // namespace Corvane::Processor

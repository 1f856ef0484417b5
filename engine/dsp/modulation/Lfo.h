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
#include "engine/dsp/tables/LookupTable.h"

#include <array>
#include <cstdint>

namespace Corvane::Processor
{

/** Global block-rate LFO: one phase shared by all voices, evaluated once per
    block, whose sine, ramp, square, triangle and random values are written
    into every voice's buffer scaled by that voice's delay-and-fade gain, plus
    a monophonic gate. A trigger from any voice restarts the phase; the rate
    can follow the host tempo. Two instances, run first in every block.
    Driven by the core on the audio thread; Process never allocates, locks or
    logs. */
class Lfo
{
public:
    enum Output
    {
        kSine = 0,
        kRamp = 1,
        kSquare = 2,
        kTriangle = 3,
        kRandom = 4,
        kGate = 5, ///< monophonic: voice 0's record carries the gate
        kOutputCount = 6,
        kSignalOutputCount = 5,
    };
    enum Input
    {
        kFm = 0,
        kPwm = 1,
        kTrigger = 2, ///< accepts Gate ports only
        kInputCount = 3,
    };

    /** Update codes. Slots: code 1 (settings) f[kRateHz] free rate, i[kTempoSync]
        with f[kTempo] (BPM) and i[kDivision] (n > 0 times, n < 0 divided by -n),
        f[kWidth] 0..0.5, f[kDelayMs], f[kFadeMs], f[kFmAmount] and f[kPwmAmount]
        -1..1; code 3 voice message.index, i[0] state; code 5 i[0] voice count;
        code 6 voice message.index restarts (delay and fade from the start). */
    static constexpr int kCodeSettings = 1;
    static constexpr int kCodeVoiceState = 3;
    static constexpr int kCodeVoiceCount = 5;
    static constexpr int kCodeVoiceRestart = 6;
    enum FloatSlot
    {
        kRateHz = 0,
        kTempo = 1,
        kWidth = 2,
        kDelayMs = 3,
        kFadeMs = 4,
        kFmAmount = 5,
        kPwmAmount = 6,
    };
    enum IntSlot
    {
        kTempoSync = 0,
        kDivision = 1,
    };

    static constexpr double kMinRate = 0.00001;
    /** PWM may push the pending width anywhere; these bounds keep both slopes finite. */
    static constexpr double kMinWidth = 0.000001;
    static constexpr double kMaxWidth = 0.999999;

    Lfo();
    ~Lfo();
    Lfo(const Lfo&) = delete;
    Lfo& operator=(const Lfo&) = delete;

    void Construct();
    /** Returns 0, or 1 when the buffers or the sine table cannot be allocated. */
    int Init(const ModuleConfig& config);
    void Update(const EngineMessage& message, int code);
    /** One block while active, else clears once. */
    void Process();
    void SetSampleRate(float rate);
    void Destroy();

    void SetVoiceCount(int voices);

    ModuleVoiceState& Port(Output output, int voice) { return mPorts[output][voice]; }
    CableInput& InputBinding(Input input) { return mInputs[input]; }
    OutputGroupFlags& Flags() { return mFlags; }
    /** The router's per-output reader counts (once per voice bound): an
        unread output is not computed. */
    void AddOutputReader(Output output) { mOutputReaders.Add(output); }
    void RemoveOutputReader(Output output) { mOutputReaders.Remove(output); }

    double BaseRate() const { return mBaseRate; }
    double CurrentRate() const { return mRate; }
    double SinePhase() const { return mSinePhase; }
    double CurrentWidth() const { return mWidth; }
    double PendingWidth() const { return mPendingWidth; }
    int SegmentFlag() const { return mSegment; }
    int DelayBlocks() const { return mDelayBlocks; }
    float FadeGain(int voice) const { return mVoices[voice].gain; }

private:
    struct Voice
    {
        std::int32_t state = kVoiceFree;
        std::int32_t blocks = 0;
        float gain = 0.0f;
        std::int32_t previousTrigger = 0;
    };

    bool IsUsed(Output output) const { return mOutputReaders.IsUsed(output); }
    void ApplySettings(const EngineMessage& message);
    void ReadTriggers();
    void Restart();
    void ApplyFrequencyModulation();
    void ApplyWidthModulation();
    /** m (or p): voice 0's first sample plus voice 1's unless monophonic, or 0 unbound. */
    double ReadModulation(Input input) const;
    void RecomputeSlopes();
    void StepShapes(double duration);
    void WriteSignal(Output output, double value);
    void AdvanceFades();
    void RecomputeTimes();
    void ClearAll();

    std::array<VoiceBuffers<float>, kSignalOutputCount> mBuffers;
    std::array<GateState, kVoiceSlots> mGates{};
    std::array<std::array<ModuleVoiceState, kVoiceSlots>, kOutputCount> mPorts;
    std::array<CableInput, kInputCount> mInputs;
    std::array<Voice, kVoiceSlots> mVoices;
    OutputReaders<kOutputCount> mOutputReaders;
    OutputGroupFlags mFlags;
    LookupTable mSine;

    int mBlock = kBlockLength;
    int mHistory = kHistoryLength;
    int mVoiceCount = 3;
    float mSampleRate = kDefaultSampleRate;
    double mSamplePeriod = 1.0 / kDefaultSampleRate;
    double mBlocksPerMs = kDefaultSampleRate / 1000.0 / kBlockLength;
    double mBlockDuration = kBlockLength / static_cast<double>(kDefaultSampleRate);

    double mBaseRate = 0.0;
    double mRate = 0.1;
    double mBaseWidth = 0.0;
    double mWidth = 0.0;
    double mPendingWidth = 0.0;
    bool mApplyPending = false;
    double mSinePhase = 0.0;
    double mRamp = 0.0;
    double mTriangle = 0.0;
    std::int32_t mSegment = 0;
    double mFallingSlope = 0.0; ///< k1
    double mRisingSlope = 0.0;  ///< k2
    double mSegmentEnd = 0.0;   ///< u
    double mRandom = 0.1;
    double mRandomTime = 0.0;
    double mRandomPeriod = 0.1;
    double mChaos = 0.74;

    float mDelayMs = 0.0f;
    float mFadeMs = 0.0f;
    std::int32_t mDelayBlocks = 0;
    float mFadeCoefficient = 1.0f;
    float mFmAmount = 0.0f;
    float mPwmAmount = 0.0f;
};

} // namespace Corvane::Processor

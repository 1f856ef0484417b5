#pragma once

#include "engine/dsp/contract/CableInput.h"
#include "engine/dsp/contract/DspConstants.h"
#include "engine/dsp/contract/EngineMessage.h"
#include "engine/dsp/contract/GateState.h"
#include "engine/dsp/contract/ModuleConfig.h"
#include "engine/dsp/contract/ModuleVoiceState.h"
#include "engine/dsp/contract/OutputGroupFlags.h"
#include "engine/dsp/contract/VoiceBuffers.h"
#include "engine/dsp/oscillators/OscillatorLanes.h"
#include "engine/dsp/tables/BandLimitedStepTable.h"
#include "engine/dsp/tables/LookupTable.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Corvane::Processor
{

/** Polyphonic band-limited oscillator with ramp, pulse, sine, shaped, sync
    event and gate outputs; pulse width with two PWM inputs, four exponential
    and one linear FM input, hard or windowed sync, an LFO range and a slow
    chaotic drift. Every discontinuity is a BandLimitedStepTable added at its
    sub-sample position. Voices are generated one block ahead into rings, so
    the step's ringing can reach samples before the event; the sync event
    port describes the block being generated, which keeps a slave processed
    after its master in step with it. Steady voices run side by side in
    lanes; a steady voice whose ramp, pulse, shaped and gate outputs nobody
    reads keeps their ring work aside until one does. Driven by the core on
    the audio thread; Process never allocates, locks or logs. */
class Oscillator
{
public:
    enum Output
    {
        kRamp = 0,
        kPulse = 1,
        kSine = 2,
        kShaped = 3,
        kSyncEvents = 4,
        kGate = 5,
        kOutputCount = 6,
    };
    enum Input
    {
        kFm1 = 0,
        kFm2 = 1,
        kFm3 = 2, ///< linear FM, 10000 Hz per unit
        kFm4 = 3,
        kFm5 = 4,
        kPwm1 = 5,
        kPwm2 = 6,
        kSync = 7, ///< accepts SyncEvents ports only
        kInputCount = 8,
    };

    /** Update codes. Slots: code 3 addresses voice message.index with i[0]
        state, f[0] base frequency (Hz), f[1] base width (0..0.5), i[1] sync
        mode (0 off, 1 hard, 2 windowed), i[2] LFO-range flag of the audio
        ports; code 5 i[0] LFO-range mode; code 6 f[0] drift coefficient,
        f[1] drift amount; code 7 f[0..4] FM amounts; code 8 f[0..1] PWM
        amounts; code 9 i[0] 1 free-running, 0 keyboard; code 11 i[0] voice
        count. */
    static constexpr int kCodeVoice = 3;
    static constexpr int kCodeLfoRange = 5;
    static constexpr int kCodeDrift = 6;
    static constexpr int kCodeFmAmounts = 7;
    static constexpr int kCodePwmAmounts = 8;
    static constexpr int kCodeFreeRunning = 9;
    static constexpr int kCodeVoiceCount = 11;
    static constexpr int kCodeRunAllVoices = 12;
    static constexpr int kCodeRunSoundingVoices = 13;

    static constexpr float kMinFrequency = 0.0107f;
    static constexpr float kMaxFrequency = 20000.0f;
    static constexpr float kMaxWidth = 0.95f;
    static constexpr std::int32_t kNoEvent = -300000;

    Oscillator();
    ~Oscillator();
    Oscillator(const Oscillator&) = delete;
    Oscillator& operator=(const Oscillator&) = delete;

    void Construct();
    /** Returns 0, or 1 when no step table fits or buffers cannot be allocated. */
    int Init(const ModuleConfig& config, int instanceNumber);
    void Update(const EngineMessage& message, int code);
    /** One block while active; called inactive (the settling pass) it clears once. */
    void Process();
    void SetSampleRate(float rate);
    void Destroy();

    void SetVoiceCount(int voices);
    /** Picks the step table for a rate; false for an unusable rate. */
    bool SelectStepTable(float rate);

    ModuleVoiceState& Port(Output output, int voice) { return mPorts[output][voice]; }
    CableInput& InputBinding(Input input) { return mInputs[input]; }
    OutputGroupFlags& Flags() { return mFlags; }
    /** The router's per-output, per-voice reader counts: an unread output is not written. */
    void AddOutputReader(Output output, int voice);
    void RemoveOutputReader(Output output, int voice);

    int HistoryLength() const { return mStepTable->HistoryNeed() + 1; }
    int Oversampling() const { return mOversampling; }
    int StepTableLength() const { return mStepTable->Length(); }
    double CurrentFrequency(int voice) const { return mVoices[voice].frequency; }
    std::int64_t PeriodTicks(int voice) const { return mVoices[voice].periodTicks; }
    std::int32_t VoiceState(int voice) const { return mVoices[voice].state; }

private:
    struct Voice
    {
        std::int32_t state = kVoiceFree;
        std::array<std::int32_t, kOutputCount> readers{};
        float baseFrequency = 0.0f;
        float baseWidth = 0.0f;
        std::int32_t syncMode = 0;
        std::int32_t lfoFlag = 0;

        double frequency = 0.0;
        double tunedFrequency = -1.0; ///< the frequency tunedPeriod and tunedCycles belong to
        std::int64_t tunedPeriod = 2;
        double tunedCycles = 0.0;
        float width = 1.0f;
        float segmentWidth = -1.0f;
        bool widthMarked = false;
        /** The first segment began and ended within one sample: a voice that
            never shows it (a width of 0, or under a sample at a period of
            whole samples) takes a new width on the next sample instead. */
        bool skippedFirst = false;
        std::int64_t periodTicks = 0;
        std::int64_t firstTicks = 0;
        bool halfWidth = false; ///< the segments are of a width of exactly 0.5
        double tickSlope = 0.0;   ///< g: ramp fall per tick
        double segmentTicks = 1.0; ///< P - f: ticks of the second segment, 1 / g
        double sampleSlope = 0.0; ///< V: ramp fall per sample
        double firstJump = 0.0;   ///< c: ramp jump at the end of the first segment
        int segment = 2;
        double ramp = 0.0;        ///< L, the master phase
        float pulse = 0.0f;
        double sinePhase = 0.0;
        double sineIncrement = 2048.0;
        float lowPassCoefficient = 0.0f;
        float lowPassState = 0.0f;
        float dcState = 0.0f;
        float dcPole = 0.99f;
        float shapedGain = 1.0f;
        float shapedGainTarget = 1.0f; ///< read through ShapedGainTarget
        /** The width shapedGainTarget follows; while the shaped output is
            unread it is computed only when read (shapedGainStale). */
        float shapedGainWidth = 1.0f;
        bool shapedGainStale = false;
        float lfoGain = 1.0f;
        double drift = 0.0;
        bool restart = true;
        bool ran = false;
        bool blockRateModulation = true;
        bool shapedRead = false;
        /** The lane run being generated keeps its ramp and pulse work aside. */
        bool deferring = false;
        std::int64_t write = 0;
        /** No sample from this ring position on took a write of its own
            (deferred work is not in the rings): the ramp and pulse rings
            are still clear there. */
        std::int64_t dirtyEnd = 0;
    };

    /** The ramp and pulse work of a voice's lane run whose ramp, pulse,
        shaped and gate outputs nobody reads: the run's phase and cycle
        events, from which its rows and steps are added into the rings, in
        the order the run would have added them, once a reader needs them.
        A run defers only at a frequency whose events fit the record. */
    static constexpr int kMaxDeferredCrossings = 8;
    static constexpr int kDeferredRuns = 4;
    struct DeferredStep
    {
        std::int32_t start = 0; ///< first ring sample, relative to the run's block
        std::int16_t back = 0;  ///< ticks back, the residual's row
        std::int16_t skip = 0;  ///< residual entries already dropped
        std::int32_t count = 0;
        float rampHeight = 0.0f;
        float pulseHeight = 0.0f;
    };
    struct DeferredCrossing
    {
        std::int32_t sample = 0;
        float pulse = 0.0f;
        double ramp = 0.0; ///< after the event
    };
    struct DeferredRun
    {
        std::int64_t position = 0; ///< ring position of the block's first sample
        double ramp = 0.0;         ///< before the run's first sample
        double slope = 0.0;
        float pulse = 0.0f;
        int start = 0;
        int crossings = 0;
        int steps = 0;
        std::array<DeferredCrossing, kMaxDeferredCrossings> crossing;
        std::array<DeferredStep, 2 * kMaxDeferredCrossings> step;
    };
    struct DeferredRuns
    {
        std::array<DeferredRun, kDeferredRuns> runs;
        int first = 0;
        int count = 0;
        DeferredRun& Last() { return runs[static_cast<std::size_t>((first + count - 1) % kDeferredRuns)]; }
    };

    struct Modulation
    {
        bool perSample = false;
        float exponential = 0.0f;
        float linear = 0.0f;
        float width = 0.0f;
    };

    bool IsOutputRead(Output output, int voice) const;
    void KeepLastBlock(Output output, int voice);
    bool IsVoiceRead(int voice) const;
    void GenerateVoice(int voice);
    /** One block of a voice; the newest block (`last`) may hand its steady
        rest to the lanes, which RunLanes then runs for every such voice. */
    void GenerateBlock(int voice, bool last);
    /** Hands the rest of the newest block of a voice, from sample `start`
        of the block at ring position `position` on, to the lanes; with
        `glides`, its width glides there to glideTarget; with `defer`, its
        ramp and pulse work goes to the voice's deferred run, started first. */
    void ToLanes(int voice, int start, std::int64_t position, bool writeSine, bool glides, float glideTarget,
                 bool defer = false);
    /** True when a lane run of the voice at its tuned period has no more
        cycle events in a block than a deferred run holds. */
    bool DeferralFits(const Voice& v) const;
    /** A new deferred run for the voice's lane run from `start` of the block at `position`. */
    void StartDeferredRun(int voice, int start, std::int64_t position);
    /** Adds a voice's deferred ramp and pulse work into its rings, oldest
        first, as far as the rings still show it. */
    void AddDeferred(int voice);
    /** One sample of a voice on its own at ring position n: the ramp's
        fall, its cycle events and the naive ramp, pulse and (with `sine`)
        sine into the rings. */
    void OwnSample(int voice, std::int64_t n, bool sine);
    /** The first sample of a block at a settled width whose frequency
        moved: the frequency update retunes, then the sample on its own. */
    void RetuneFirstSample(int voice, double frequency, float widthModulation, bool sine);
    /** The rest of a block of a voice under audio-rate FM from sample
        `from` on, while its width is settled and nothing restarts it (no
        cycle restart, no sync, no tick-position or triangle outputs): each
        sample reads the block retune's slope and jump where the frequency
        moves, with the ramp and the pulse in registers; the sine is run
        after the phase, alone. */
    void GenerateSettledFm(int voice, int from, std::int64_t n, const OscillatorTune* tune, bool writeSine);
    void RunLanes();
    static void OnLaneCrossing(void* context, int lane, int sample);
    /** A gliding lane's width and segments back into its voice. */
    void TakeGlide(Voice& v, int lane);
    void GatherInputs(int voice, Modulation& modulation);
    double Frequency(double base, float exponential, float linear) const;
    /** With a tune, `sample`'s entries of it stand in for the divisions they hold. */
    bool UpdateFrequency(Voice& v, double frequency, float widthModulation, const OscillatorTune* tune = nullptr,
                         int sample = 0);
    /** One sample of a width glide at an unchanged pitch of a voice that is
        not restarting: UpdateFrequency's work for it. */
    bool GlideWidth(Voice& v, float target, bool& retuned);
    /** The shaped output's gain target, computed from the width it follows. */
    float ShapedGainTarget(Voice& v) const;
    void MarkWidth(Voice& v) const;
    void Retune(Voice& v, const OscillatorTune* tune = nullptr, int sample = 0);
    void StartCycle(Voice& v);
    void ProcessEvents(int voice, std::int64_t position, double syncBack);
    void InsertStep(int voice, std::int64_t position, double ticksBack, double rampHeight, float pulseHeight);
    float JumpScale(const Voice& v) const;
    void WriteOutputs(int voice);
    void ClearVoice(int voice);
    void ClearAll();
    double NextMap3();
    std::int32_t TickPosition(const Voice& v) const;

    // Rings of generated samples per voice: ramp, pulse, direct triangle, sine.
    enum Ring
    {
        kRampRing = 0,
        kPulseRing = 1,
        kTriangleRing = 2,
        kSineRing = 3,
        kRingCount = 4,
    };
    float* RingOf(Ring ring, int voice) { return mRings[ring].get() + static_cast<std::size_t>(voice) * mRingSize; }
    std::int32_t* EventRing(int voice) { return mEventRing.get() + static_cast<std::size_t>(voice) * mRingSize; }

    // Ramp, pulse and sine: a block across the ring's end; shaped: every block.
    std::array<VoiceBuffers<float>, 4> mBuffers;
    VoiceBuffers<std::int32_t> mEvents;
    std::array<GateState, kVoiceSlots> mGates{};
    std::array<std::array<ModuleVoiceState, kVoiceSlots>, kOutputCount> mPorts;
    std::array<CableInput, kInputCount> mInputs;
    /** Some voice has an FM or PWM input patched (taken at each Process). */
    bool mModulationPatched = true;
    std::array<Voice, kVoiceSlots> mVoices;
    OutputGroupFlags mFlags;

    OscillatorLanes mLanes;
    std::int64_t mLanePosition = 0;                  ///< ring position of the lanes' first sample
    std::array<double, kVoiceSlots> mLaneMap1{};    ///< drift map 1 as each lane's block saw it
    std::array<float, kBlockLength> mIdleLane{};    ///< what lanes without a voice write into
    std::unique_ptr<float[]> mSineLanes;             ///< the lanes' sine blocks, one per voice
    std::unique_ptr<DeferredRuns[]> mDeferred;       ///< one per voice

    std::array<std::unique_ptr<float[]>, kRingCount> mRings;
    std::unique_ptr<std::int32_t[]> mEventRing;
    int mRingSize = 0;
    int mRingMask = 0;
    int mLookAhead = 0;
    std::int64_t mRead = 0;

    // Per-sample modulation of the voice being generated.
    std::unique_ptr<float[]> mExponentialFm;
    std::unique_ptr<float[]> mLinearFm;
    OscillatorTune mTune; ///< the retune of the voice being generated under audio-rate FM

    LookupTable mSine;
    LookupTable mExp16;
    float mExp16AtZero = 1.0f; ///< the table's ratio without FM, the common case of every block
    LookupTable mExp10;
    const BandLimitedStepTable* mStepTable = nullptr;

    int mInstance = 1;
    int mBlock = kBlockLength;
    int mHistory = kHistoryLength;
    int mVoiceCount = 3;
    float mSampleRate = kDefaultSampleRate;
    float mSamplesPerMs = kDefaultSampleRate / 1000.0f;
    float mSamplePeriod = 1.0f / kDefaultSampleRate;
    float mDcExponentScale = -16.0f / kDefaultSampleRate;
    int mOversampling = 512;
    double mTicksPerSecond = 512.0 * kDefaultSampleRate;
    double mSecondsPerTick = 1.0 / mTicksPerSecond;

    std::array<float, 5> mFmAmounts{};
    std::array<float, 2> mPwmAmounts{};
    std::int32_t mLfoRange = 0;
    std::int32_t mFreeRunning = 0;
    std::int32_t mRunAllVoices = 0;

    double mMap1 = 0.01;
    double mMap2 = 0.2;
    double mMap3 = 0.1;
    float mDriftCoefficient = 2.0e-6f;
    float mDriftAmount = 0.0f;

    float mWidthCoefficient = 0.0f;
    float mShapedGainCoefficient = 0.0f;
    float mLfoGainCoefficient = 0.0f;
};

} // namespace Corvane::Processor

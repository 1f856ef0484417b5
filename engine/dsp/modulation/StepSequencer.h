#pragma once

#include "engine/dsp/contract/CableInput.h"
#include "engine/dsp/contract/DspConstants.h"
#include "engine/dsp/contract/EngineMessage.h"
#include "engine/dsp/contract/GateState.h"
#include "engine/dsp/contract/ModuleConfig.h"
#include "engine/dsp/contract/ModuleVoiceState.h"
#include "engine/dsp/contract/OutputGroupFlags.h"
#include "engine/dsp/contract/VoiceBuffers.h"
#include "engine/dsp/tables/LookupTable.h"

#include <array>
#include <cstdint>

namespace Corvane::Processor
{

/** Global eight-step sequencer with three value rows and a fourth output that
    reads one of the rows, chosen per step by a row-progression mode. Each step
    has a wait count, tie and repeat flags and a programmable next step (any
    step, random or stop), which allows arbitrary orders and ping-pong travel.
    An internal clock (free or tempo-synced, frequency-modulable) and trigger
    inputs drive it; it outputs the four smoothed values, a clock gate, one
    gate per step and per output a smoothed pitch ratio the core applies to
    the oscillators and filters that follow a row. All ports are monophonic:
    values and gates live in voice 0's buffer and GateState. One instance, run
    second in every block. Driven by the core on the audio thread; Process
    never allocates, locks or logs. */
class StepSequencer
{
public:
    static constexpr int kSteps = 8;
    static constexpr int kRows = 3;
    static constexpr int kValueOutputs = 4;
    static constexpr int kGateOutputs = 1 + kSteps;
    static constexpr std::int32_t kNextStop = -1;
    static constexpr std::int32_t kNextRandom = 8;
    static constexpr int kOutput4Modes = 12;

    enum Output
    {
        kValue1 = 0,
        kValue2 = 1,
        kValue3 = 2,
        kValue4 = 3,  ///< the row chosen by the output-4 mode
        kClockGate = 4,
        kStepGate1 = 5, ///< kStepGate1 + s for step s (0..7)
        kOutputCount = 13,
    };
    enum Input
    {
        kClockFm = 0,
        kStart = 1,
        kStop = 2,
        kAdvance = 3,
        kRowTrigger1 = 4, ///< kRowTrigger1 + r for row r (0..2)
        kStepTrigger1 = 7, ///< kStepTrigger1 + s for step s (0..7)
        kInputCount = 15,
    };

    /** Update codes. Slots: 16 start and 17 stop (no slots); 18 i[0] voice
        count; 20 (clock and outputs) f[kRateHz] free rate, i[kTempoSync] with
        f[kTempo] (BPM) and i[kDivision], f[kFmAmount] -1..1,
        f[kSmoothing1Ms + k] smoothing time of output k, f[kGateMs] gate
        length, i[kOutput4Mode] 0..11, i[kPingPong]; 21 (step message.index)
        f[kRow1Value + r] -1..1, i[kWait] 1..8, i[kTie], i[kRepeat], i[kNext]
        (-1 stop, 0..7, 8 random); 22 current step = message.index; 23
        output-4 row = message.index. */
    static constexpr int kCodeStart = 16;
    static constexpr int kCodeStop = 17;
    static constexpr int kCodeVoiceCount = 18;
    static constexpr int kCodeClock = 20;
    static constexpr int kCodeStep = 21;
    static constexpr int kCodeSetStep = 22;
    static constexpr int kCodeSetRow = 23;
    enum FloatSlot
    {
        kRateHz = 0,
        kTempo = 1,
        kFmAmount = 2,
        kSmoothing1Ms = 3, ///< kSmoothing1Ms .. kSmoothing1Ms + 3
        kGateMs = 7,
    };
    enum IntSlot
    {
        kTempoSync = 0,
        kDivision = 1,
        kOutput4Mode = 2,
        kPingPong = 3,
    };
    enum StepFloatSlot
    {
        kRow1Value = 0, ///< kRow1Value .. kRow1Value + 2
    };
    enum StepIntSlot
    {
        kWait = 0,
        kTie = 1,
        kRepeat = 2,
        kNext = 3,
    };

    static constexpr int kMinGateBlocks = 3;

    StepSequencer();
    ~StepSequencer();
    StepSequencer(const StepSequencer&) = delete;
    StepSequencer& operator=(const StepSequencer&) = delete;

    void Construct();
    /** Returns 0, or 1 when the buffers or the table cannot be allocated. */
    int Init(const ModuleConfig& config);
    void Update(const EngineMessage& message, int code);
    /** One block while active, else clears once. */
    void Process();
    void SetSampleRate(float rate);
    void Destroy();

    void SetVoiceCount(int voices);

    /** An oscillator (or filter) follows one of the rows: the sequencer runs
        while it has users or patched outputs. */
    void AddUser();
    /** The user stopped following; with no user and no cable it goes inactive. */
    void ReleaseUser();
    int Users() const { return mUsers; }

    /** The output-4 row after a step change (mode 0..11, row 0..2); random in [0, 1]. */
    static int AdvanceRow(int mode, int row, int newStep, double random);

    ModuleVoiceState& Port(Output output, int voice) { return mPorts[output][voice]; }
    ModuleVoiceState& StepGatePort(int step, int voice) { return mPorts[kStepGate1 + step][voice]; }
    CableInput& InputBinding(Input input) { return mInputs[input]; }
    OutputGroupFlags& Flags() { return mFlags; }

    /** The smoothed, semitone-quantised pitch ratio of output k (0..3): 0.5 .. 2. */
    float PitchRatio(int output) const { return mRatios[output]; }
    float Value(int output) const { return mValues[output]; }
    int CurrentStep() const { return mCurrent; }
    int Row() const { return mRow; }
    bool IsRunning() const { return mRunning; }
    double PeriodMs() const { return mPeriodMs; }
    int GateLengthBlocks() const { return mGateLength; }
    const GateState& Gate(Output output) const { return mGates[output - kClockGate][0]; }
    int Predecessor(int step) const { return mPredecessors[step]; }

private:
    struct Step
    {
        std::array<float, kRows> values{};
        std::int32_t wait = 1;
        std::int32_t tie = 0;
        std::int32_t repeat = 0;
        std::int32_t next = 0;
        std::int32_t ticks = 0;
    };

    void ApplyClock(const EngineMessage& message);
    void ApplyStep(const EngineMessage& message);
    void UpdatePredecessors();
    bool ReadEdge(Input input);
    void Start();
    bool ClockTick();
    void Tick();
    int ChooseNext();
    double NextRandom();
    void TargetsFromStep(int step);
    void JumpTo(int step);
    void WriteOutputs();
    void RunClockGate();
    GateState& GateOf(int gate) { return mGates[gate][0]; }
    void RaiseGate(int gate);
    void LowerGate(int gate);
    void ClearPulses();
    void RecomputeTimes();
    void ClearAll();

    std::array<VoiceBuffers<float>, kValueOutputs> mBuffers;
    std::array<std::array<GateState, kVoiceSlots>, kGateOutputs> mGates{};
    std::array<std::array<ModuleVoiceState, kVoiceSlots>, kOutputCount> mPorts;
    std::array<CableInput, kInputCount> mInputs;
    std::array<std::int32_t, kInputCount> mPreviousTrigger{};
    OutputGroupFlags mFlags;
    LookupTable mExp64;

    std::array<Step, kSteps> mSteps;
    std::array<std::int32_t, kSteps> mPredecessors{};
    std::array<float, 25> mSemitoneRatios{};

    int mBlock = kBlockLength;
    int mHistory = kHistoryLength;
    int mVoiceCount = 3;
    float mSampleRate = kDefaultSampleRate;
    double mBlocksPerMs = kDefaultSampleRate / 1000.0 / kBlockLength;
    double mMsPerBlock = kBlockLength / (kDefaultSampleRate / 1000.0);

    int mCurrent = 0;
    bool mRunning = false;
    bool mStartRequest = false;
    bool mStopRequest = false;
    bool mPingPong = false;
    bool mForward = true;
    bool mClockFired = false;
    double mRate = 1.0;
    double mPeriodMs = 1000.0;
    double mElapsedMs = 0.0;
    float mFmAmount = 0.0f;
    float mGateMs = 0.0f;
    int mGateLength = kMinGateBlocks;
    int mGateCounter = 0;
    int mRow = 0;
    int mOutput4Mode = 0;
    std::array<float, kValueOutputs> mSmoothingMs{};
    std::array<float, kValueOutputs> mCoefficients{};
    std::array<float, kValueOutputs> mTargets{};
    std::array<float, kValueOutputs> mValues{};
    std::array<float, kValueOutputs> mRatios{};
    double mRandom = 0.0001;
    int mUsers = 0;
};

} // namespace Corvane::Processor

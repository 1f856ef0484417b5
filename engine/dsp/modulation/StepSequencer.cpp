/*
 * Advances one global step sequencer by a block per Process call and writes its values, gates and
 * pitch ratios to voice 0. Messages store settings, leave start and stop requests for the next
 * active block, or move the step and row directly. Within a block the order matters: last block's
 * pulses are cleared, start and stop are applied, the clock or an advance edge ticks, and row and
 * step triggers then override the result. Smoothing and the clock gate come last, so they see the
 * final targets. Process does nothing until Init has allocated the buffers.
 */
#include "engine/dsp/modulation/StepSequencer.h"

#include "engine/dsp/contract/ModuleAllocation.h"
#include "engine/dsp/contract/Smoothing.h"
#include "engine/dsp/modulation/ModulationCommon.h"

#include <algorithm>
#include <cmath>

namespace Corvane::Processor
{
namespace
{
constexpr double kMinSyncedRate = 0.00001;
constexpr double kMinFreeRate = 0.000001;

/** Per-block smoothing toward a target with a time constant of ms. */
float BlockSmoothing(double blocksPerMs, float ms)
{
    // Gives the fraction of the remaining distance covered per block. With ms = 10 and 0.5 blocks
    // per ms the constant spans 5 blocks and the result is 1 - exp(-0.2), about 0.18. A time of
    // zero returns 1, a jump in one block, and avoids the division.
    return ms > 0.0f ? 1.0f - static_cast<float>(std::exp(-1.0 / (ms * blocksPerMs))) : 1.0f;
}
} // namespace

StepSequencer::StepSequencer()
{
    Construct();
}

StepSequencer::~StepSequencer()
{
    Destroy();
}

void StepSequencer::Construct()
{
    for (auto& ports : mPorts)
        for (auto& port : ports)
            port.Reset();
    mInputs[kClockFm] = CableInput(PortKindBit(PortKind::Signal));
    // Starts at kStart because kClockFm, index 0, is the one input that takes a signal; ReadEdge
    // expects a gate on all the others.
    for (int k = kStart; k < kInputCount; ++k)
        mInputs[k] = CableInput(PortKindBit(PortKind::Gate));
    for (auto& gates : mGates)
        gates.fill(GateState{});
    mPreviousTrigger.fill(0);
    mFlags = OutputGroupFlags{};
    // The user count and flags are reset here and not in Init, so a second Init keeps the
    // followers already registered.
    mUsers = 0;
}

int StepSequencer::Init(const ModuleConfig& config)
{
    mBlock = config.blockLength;
    mHistory = config.historyLength;
    SetVoiceCount(config.voiceCount);
    const bool allocated = AllocateOrReport("step sequencer", [&] {
        for (auto& buffers : mBuffers)
            buffers.Allocate(mHistory, mBlock);
        mExp64.Acquire(config.exp64, TableKind::Exp64);
    });
    if (!allocated)
    {
        // Frees whatever was obtained before the failure; Process then returns early because the
        // buffers are gone.
        Destroy();
        return 1;
    }
    for (int k = 0; k < kValueOutputs; ++k)
    {
        mBuffers[k].AttachSignalPorts(mPorts[k].data(), 1);
        for (auto& port : mPorts[k])
            port.monophonic = 1;
    }
    for (int g = 0; g < kGateOutputs; ++g)
    {
        mGates[g].fill(GateState{});
        for (int v = 0; v < kVoiceSlots; ++v)
        {
            ModuleVoiceState& port = mPorts[kClockGate + g][v];
            port.kind = PortKind::Gate;
            port.monophonic = 1;
            port.controlFlag = 1;
            // Gate outputs carry no sample data; readers follow gate.state. RaiseGate and
            // LowerGate write slot 0 alone, which matches monophonic = 1.
            port.data = nullptr;
            port.gate.state = &mGates[g][v];
            port.history = mHistory;
            port.block = mBlock;
        }
    }
    // Entry 12 is ratio 1, entry 0 is 0.5 and entry 24 is 2, one semitone apart.
    for (int n = 0; n < 25; ++n)
        mSemitoneRatios[n] = static_cast<float>(std::pow(2.0, (n - 12) / 12.0));
    for (int s = 0; s < kSteps; ++s)
    {
        mSteps[s] = Step{};
        // The default chain runs 0 to 7 and then picks at random. Step 0 gets step 7 as
        // predecessor, a higher number, which ChooseNext reads as the start of the chain.
        mSteps[s].next = s < kSteps - 1 ? s + 1 : kNextRandom;
        mPredecessors[s] = s == 0 ? kSteps - 1 : s - 1;
    }
    mCurrent = 0;
    mRunning = mStartRequest = mStopRequest = mPingPong = mClockFired = false;
    mForward = true;
    mRate = 1.0;
    mPeriodMs = 1000.0;
    mElapsedMs = 0.0;
    mGateCounter = 0;
    mRow = 0;
    mOutput4Mode = 0;
    mSmoothingMs.fill(0.0f);
    mTargets.fill(0.0f);
    mValues.fill(0.0f);
    mRatios.fill(1.0f);
    mRandom = 0.0001;
    mPreviousTrigger.fill(0);
    // Comes last because the gate length and smoothing coefficients it derives need mBlock and the
    // smoothing times set above.
    SetSampleRate(kDefaultSampleRate);
    return 0;
}

void StepSequencer::SetVoiceCount(int voices)
{
    mVoiceCount = std::clamp(voices, 1, kVoiceSlots);
}

void StepSequencer::AddUser()
{
    ++mUsers;
    mFlags.AddReader();
}

void StepSequencer::ReleaseUser()
{
    // An unmatched release is ignored, so it cannot take away a reader that mFlags counts for
    // someone else.
    if (mUsers == 0)
        return;
    --mUsers;
    mFlags.RemoveReader();
}

void StepSequencer::SetSampleRate(float rate)
{
    if (!IsUsableSampleRate(rate))
        return;
    mSampleRate = rate;
    const double samplesPerMs = rate / 1000.0;
    // At 48 samples per ms and a block of 16 this gives 3 blocks per ms, and the line below gives
    // a third of a ms per block.
    mBlocksPerMs = samplesPerMs / mBlock;
    mMsPerBlock = mBlock / samplesPerMs;
    RecomputeTimes();
}

void StepSequencer::RecomputeTimes()
{
    // Rounds to whole blocks: 10 ms at 3 blocks per ms is 30. The cap at 1.0e9 is applied before
    // the cast so a huge time cannot overflow the int, and short times are raised to
    // kMinGateBlocks.
    mGateLength = std::max(kMinGateBlocks, static_cast<int>(std::min(mGateMs * mBlocksPerMs + 0.5, 1.0e9)));
    for (int k = 0; k < kValueOutputs; ++k)
        mCoefficients[k] = BlockSmoothing(mBlocksPerMs, mSmoothingMs[k]);
}

void StepSequencer::Destroy()
{
    for (auto& buffers : mBuffers)
        buffers.Free();
    mExp64.Release();
    for (int k = 0; k < kValueOutputs; ++k)
        for (auto& port : mPorts[k])
            port.data = nullptr;
}

void StepSequencer::Update(const EngineMessage& message, int code)
{
    switch (code)
    {
    case kCodeStart:
        // Recorded and consumed by the next active Process; while the module is inactive the
        // request stays pending.
        mStartRequest = true;
        break;
    case kCodeStop:
        mStopRequest = true;
        break;
    case kCodeVoiceCount:
        SetVoiceCount(message.i[0]);
        break;
    case kCodeClock:
        ApplyClock(message);
        break;
    case kCodeStep:
        ApplyStep(message);
        break;
    case kCodeSetStep:
        if (message.index >= 0 && message.index < kSteps)
            JumpTo(message.index);
        break;
    case kCodeSetRow:
        if (message.index >= 0 && message.index < kRows)
            mRow = message.index;
        break;
    default:
        break;
    }
}

void StepSequencer::ApplyClock(const EngineMessage& message)
{
    mRate = message.i[kTempoSync] != 0
                ? RateAtLeast(TempoRate(message.f[kTempo], message.i[kDivision]), kMinSyncedRate)
                : RateAtLeast(message.f[kRateHz], kMinFreeRate);
    const double period = 1000.0 / mRate;
    // Halving the period from 1000 to 500 ms turns 250 ms elapsed into 125 ms, still a quarter of
    // the tick.
    if (period != mPeriodMs)
    {
        // The position within the tick keeps its proportion.
        mElapsedMs *= period / mPeriodMs;
        mPeriodMs = period;
    }
    mFmAmount = FiniteOrZero(message.f[kFmAmount]);
    for (int k = 0; k < kValueOutputs; ++k)
        mSmoothingMs[k] = std::max(FiniteOrZero(message.f[kSmoothing1Ms + k]), 0.0f);
    mGateMs = std::max(FiniteOrZero(message.f[kGateMs]), 0.0f);
    RecomputeTimes();
    mOutput4Mode = std::clamp<int>(message.i[kOutput4Mode], 0, kOutput4Modes - 1);
    mPingPong = message.i[kPingPong] != 0;
}

void StepSequencer::ApplyStep(const EngineMessage& message)
{
    if (message.index < 0 || message.index >= kSteps)
        return;
    Step& step = mSteps[message.index];
    for (int r = 0; r < kRows; ++r)
        step.values[r] = std::clamp(FiniteOrZero(message.f[kRow1Value + r]), -1.0f, 1.0f);
    step.wait = std::clamp<std::int32_t>(message.i[kWait], 1, 8);
    step.tie = message.i[kTie] != 0 ? 1 : 0;
    step.repeat = message.i[kRepeat] != 0 ? 1 : 0;
    const std::int32_t next = message.i[kNext];
    // An out-of-range next keeps the step's earlier one, while the other fields of the message
    // still take effect.
    if (next >= kNextStop && next <= kNextRandom)
        step.next = next;
    UpdatePredecessors();
}

void StepSequencer::UpdatePredecessors()
{
    // The highest step naming s wins; a step nobody names keeps its entry.
    for (int i = 0; i < kSteps; ++i)
    {
        const std::int32_t next = mSteps[i].next;
        // If steps 2 and 5 both name step 3, its predecessor ends as 5. Stop and random name no
        // step and add no entry.
        if (next >= 0 && next < kSteps)
            mPredecessors[next] = i;
    }
}

// Silences outputs and gates but leaves the current step, the running flag and the elapsed time,
// so the sequence resumes where it was.
void StepSequencer::ClearAll()
{
    for (auto& buffers : mBuffers)
        buffers.FillAll(0.0f);
    for (auto& gates : mGates)
        gates.fill(GateState{});
    mGateCounter = 0;
    mValues.fill(0.0f);
    mRatios.fill(1.0f);
}

void StepSequencer::Process()
{
    if (!mBuffers[0].IsAllocated())
        return;
    if (mFlags.active == 0)
    {
        mFlags.ClearOnce([this] { ClearAll(); });
        return;
    }
    // A retrigger pulse lasts one block, so old ones go before anything below can raise a gate.
    ClearPulses();
    mClockFired = false;

    // The edges are read into locals first: inside the || tests a pending request would skip
    // ReadEdge and leave its stored level out of date.
    const bool startEdge = ReadEdge(kStart);
    const bool stopEdge = ReadEdge(kStop);
    const bool advanceEdge = ReadEdge(kAdvance);
    if (mStartRequest || startEdge)
        Start();
    mStartRequest = false;
    // Stop is handled after start, so both in one block leave the sequencer stopped.
    if (mStopRequest || stopEdge)
        mRunning = false;
    mStopRequest = false;

    // ClockTick stands on the left so that time keeps accumulating while stopped. An advance edge
    // ticks even then, and together with a clock tick in one block it still causes a single step.
    const bool clockTick = ClockTick() && mRunning;
    if (clockTick || advanceEdge)
        Tick();
    else
        TargetsFromStep(mCurrent);

    for (int r = 0; r < kRows; ++r)
    {
        if (!ReadEdge(static_cast<Input>(kRowTrigger1 + r)))
            continue;
        // Progresses from the trigger's own row r, not from mRow. In modes 0 to 4 away from step
        // 0, AdvanceRow returns r unchanged, so the third trigger simply selects row 2.
        mRow = AdvanceRow(mOutput4Mode, r, mCurrent, mRandom);
        mTargets[kValue4] = mSteps[mCurrent].values[mRow];
    }
    // With several step triggers in one block the highest step wins, since each jump lowers the
    // gate of the one before.
    for (int s = 0; s < kSteps; ++s)
        if (ReadEdge(static_cast<Input>(kStepTrigger1 + s)))
            JumpTo(s);

    WriteOutputs();
    RunClockGate();
}

bool StepSequencer::ReadEdge(Input input)
{
    const ModuleVoiceState* port = mInputs[input].Bound(0);
    if (port == nullptr || port->kind != PortKind::Gate || port->gate.state == nullptr)
    {
        // Without a usable gate the stored level drops to 0, so a cable patched later is compared
        // with low.
        mPreviousTrigger[input] = 0;
        return false;
    }
    const GateState& gate = *port->gate.state;
    const bool edge = IsRisingEdge(gate.anyVoiceLevel, mPreviousTrigger[input], gate.anyVoiceRetrigger);
    mPreviousTrigger[input] = gate.anyVoiceLevel;
    return edge;
}

void StepSequencer::Start()
{
    mRunning = true;
    // The first tick without clock FM falls in this block.
    mElapsedMs = mPeriodMs - mMsPerBlock;
    // A fresh run starts with no step gate left high.
    for (int s = 0; s < kSteps; ++s)
        LowerGate(1 + s);
    // Starts on the step before the first one, with its wait already used up, so the first tick
    // moves on. With ping-pong and the default chain, going backward from step 1 lands on step 0.
    mCurrent = mPingPong ? 1 : kSteps - 1;
    mSteps[mCurrent].ticks = mSteps[mCurrent].wait + 1;
    mForward = false;
    mTargets.fill(0.0f);
    // Presets the row so that the first progression gives the mode's opening row: mode 0 starts at
    // 2, and (2 + 1) % 3 is row 0. Modes 10 and 11 keep the present row.
    switch (mOutput4Mode)
    {
    case 0:
    case 3:
    case 4:
    case 6:
        mRow = 2;
        break;
    case 1:
    case 5:
    case 7:
    case 8:
        mRow = 0;
        break;
    case 2:
    case 9:
        mRow = 1;
        break;
    default:
        break;
    }
}

bool StepSequencer::ClockTick()
{
    double period = mPeriodMs;
    const ModuleVoiceState* fm = mInputs[kClockFm].Bound(0);
    if (fm != nullptr && fm->data != nullptr)
    {
        const double m = ModulationExponent(static_cast<double>(mFmAmount) * FiniteOrZero(fm->data[0]));
        const double factor = m == 0.0 ? 1.0 : mExp64.Lookup(static_cast<float>(m));
        // With an FM cable the period becomes whole milliseconds, at least 1: a rate of 4 Hz and a
        // factor of 2 give 125 ms. mPeriodMs itself is left alone.
        period = std::max(1.0, std::round(1000.0 / (mRate * factor)));
    }
    // Time beyond the tick is carried over: 10.3 ms against a period of 10 leaves 0.3 for the next
    // one, so block rounding does not slow the clock.
    mElapsedMs += mMsPerBlock;
    // The tolerance keeps the tick that Start places in its own block.
    if (mElapsedMs < period * (1.0 - 1e-12))
        return false;
    // A period shorter than a block ticks every block without piling up time.
    mElapsedMs = std::min(std::max(mElapsedMs - period, 0.0), period);
    return true;
}

double StepSequencer::NextRandom()
{
    // A logistic map over 0 to 1. Zero maps to itself and one maps to zero, so both are nudged
    // away or the sequence would stick.
    mRandom = 4.0 * 1.0 * mRandom * (1.0 - mRandom);
    if (mRandom == 0.0)
        mRandom = 1e-11;
    else if (mRandom == 1.0)
        mRandom = 0.99999999999;
    return mRandom;
}

void StepSequencer::Tick()
{
    NextRandom();
    Step& step = mSteps[mCurrent];
    ++step.ticks;
    // With wait = 3 the first two ticks stay on the step and the third leaves it. The repeat flag
    // fires the clock gate on the staying ticks as well.
    if (step.ticks < step.wait)
    {
        if (step.repeat != 0)
            mClockFired = true;
        return;
    }
    step.ticks = 0;
    int next = ChooseNext();
    if (next == kNextStop)
    {
        LowerGate(1 + mCurrent);
        mRunning = false;
        // Marks the wait as used up, so a later tick asks ChooseNext again at once instead of
        // counting the wait anew.
        step.ticks = step.wait + 1;
        mTargets.fill(0.0f);
        return;
    }
    // Rounds to a valid step 0 to 7: 0.5 gives 3.5 + 0.5 = 4, and a value just below 1 gives 7.
    if (next == kNextRandom)
        next = static_cast<int>(mRandom * 7.0 + 0.5);
    const int previous = mCurrent;
    // Re-entering the same step keeps its gate high and pulses it.
    if (next != previous)
        LowerGate(1 + previous);
    mCurrent = next;
    mRow = AdvanceRow(mOutput4Mode, mRow, mCurrent, mRandom);
    TargetsFromStep(mCurrent);
    // The tie flag of the step being left suppresses the clock gate; the new step's own gate rises
    // either way.
    if (mSteps[previous].tie == 0)
        mClockFired = true;
    RaiseGate(1 + mCurrent);
}

int StepSequencer::ChooseNext()
{
    const int current = mCurrent;
    const int next = mSteps[current].next;
    if (!mPingPong)
        return next;
    // Example: at step 3 with next = stop, -1 is below 3, so travel turns backward and goes to
    // step 3's predecessor. Random is 8, above all steps, and does not turn it.
    if (mForward)
    {
        // A next below the current step (stop included) turns the travel.
        if (next < current)
        {
            mForward = false;
            return mPredecessors[current];
        }
        return next;
    }
    const int previous = mPredecessors[current];
    // Backward travel goes on while predecessors do not rise. At step 0 of the default chain the
    // predecessor is 7, so the turn happens there.
    if (previous <= current)
        return previous;
    // The start of the chain: turn forward, unless this step's next is stop,
    // which would turn the travel straight back: keep going backward.
    if (next == kNextStop)
        return previous;
    mForward = true;
    return next;
}

void StepSequencer::TargetsFromStep(int step)
{
    const Step& s = mSteps[step];
    for (int r = 0; r < kRows; ++r)
        mTargets[r] = s.values[r];
    mTargets[kValue4] = s.values[mRow];
}

// Moves the step gate and targets at once, without touching the row, the clock gate or the tick
// counts.
void StepSequencer::JumpTo(int step)
{
    LowerGate(1 + mCurrent);
    mCurrent = step;
    TargetsFromStep(step);
    RaiseGate(1 + step);
}

int StepSequencer::AdvanceRow(int mode, int row, int newStep, double random)
{
    if (mode == 10)
        return std::clamp(static_cast<int>(random * 2.0 + 0.5), 0, kRows - 1);
    // Modes 0 to 4 progress on entering step 0, modes 5 to 9 use the same five patterns at each
    // step change, and mode 11 holds its row.
    if (mode < 0 || mode > 9 || (mode <= 4 && newStep != 0))
        return row;
    switch (mode % 5)
    {
    case 0:
        return (row + 1) % 3;
    case 1:
        return (row + 2) % 3; // (row - 1) mod 3 without a negative remainder
    case 2:
        return row == 0 ? 1 : 0;
    case 3:
        return row == 0 ? 2 : 0;
    default:
        return row == 1 ? 2 : 1;
    }
}

void StepSequencer::WriteOutputs()
{
    for (int k = 0; k < kValueOutputs; ++k)
    {
        const float c = mCoefficients[k];
        const float target = mTargets[k];
        mValues[k] += (target - mValues[k]) * c;
        // Quantises the target, not the smoothed value: 0.5 gives 18.5, index 18, ratio 2^(6/12).
        // The ratio then glides between semitones with the output's own coefficient.
        const int index = std::clamp(static_cast<int>(target * 12.0f + 12.5f), 0, 24);
        mRatios[k] += (mSemitoneRatios[index] - mRatios[k]) * c;
        // The old block's tail must move into the history before FillBlock overwrites it.
        mBuffers[k].MoveHistory(0);
        FillBlock(mBuffers[k].Data(0), mBlock, mValues[k]);
    }
}

void StepSequencer::RunClockGate()
{
    if (mClockFired)
    {
        RaiseGate(0);
        mGateCounter = 0;
    }
    if (GateOf(0).level == 0)
        return;
    // The block that fires counts as 1, so a length of 3 keeps the gate high for three blocks and
    // lowers it in the fourth. Firing again restarts the count.
    if (++mGateCounter > mGateLength)
    {
        mGateCounter = 0;
        LowerGate(0);
    }
}

void StepSequencer::RaiseGate(int gate)
{
    GateState& state = GateOf(gate);
    // A gate that is already high shows no level change, so the new event is signalled by the
    // pulse instead.
    if (state.level == 1)
    {
        state.retrigger = 1;
        state.anyVoiceRetrigger = 1;
    }
    state.level = 1;
    state.anyVoiceLevel = 1;
}

void StepSequencer::LowerGate(int gate)
{
    GateState& state = GateOf(gate);
    state.level = 0;
    state.anyVoiceLevel = 0;
}

void StepSequencer::ClearPulses()
{
    for (int g = 0; g < kGateOutputs; ++g)
    {
        GateState& state = GateOf(g);
        state.retrigger = 0;
        state.anyVoiceRetrigger = 0;
    }
}

} // namespace Corvane::Processor

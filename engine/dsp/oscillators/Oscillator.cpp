/*
 * Generates each voice's ramp, pulse and sine ahead of time into per-voice rings, and adds
 * band-limited step corrections where the waveforms jump. Process first lets each voice generate
 * its blocks, either in its own sample loop or by handing the newest block to shared lanes; it
 * then runs the lanes for all voices together and finally publishes the block at mRead. That order
 * must hold, because lane samples reach the rings in RunLanes and WriteOutputs reads them.
 * Positions are absolute sample counts, masked into the rings: mRead is shared by all voices,
 * while each voice has its own write position.
 */
#include "engine/dsp/oscillators/Oscillator.h"

#include "engine/dsp/contract/ModuleAllocation.h"
#include "engine/dsp/contract/Smoothing.h"
#include "engine/dsp/oscillators/OscillatorRetune.h"
#include "engine/dsp/simd/VoiceRows.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <type_traits>

namespace Corvane::Processor
{
namespace
{
// One sine cycle. NextSine interpolates toward entry k + 1, so the table must also have an entry
// at index 8192.
constexpr int kSineEntries = 8192;
// Scales an exponent so that a power of ten becomes a power of six, as ShapedGainTarget needs.
constexpr float kLog10Of6 = 0.77815125f;
// The longest kernel of the step tables, in samples.
constexpr int kLongestKernel = 34;

// The negated comparison also sends NaN to the minimum, so what follows can divide by the result.
double ClampFrequency(double frequency)
{
    if (!(frequency > Oscillator::kMinFrequency))
        return Oscillator::kMinFrequency;
    return frequency > Oscillator::kMaxFrequency ? Oscillator::kMaxFrequency : frequency;
}

// As in ClampFrequency, NaN fails the comparison and takes the lower bound, here 0.
float ClampWidth(float width)
{
    if (!(width > 0.0f))
        return 0.0f;
    return width > Oscillator::kMaxWidth ? Oscillator::kMaxWidth : width;
}

/** The tick position within the period of a voice whose ramp is at ramp. */
std::int32_t TickPositionAt(double ramp, double segmentTicks, int segment, std::int64_t firstTicks)
{
    // The ramp starts both segments at 0.5 and falls, so its distance from 0.5 gives the ticks
    // spent in the segment. With 1000 segment ticks, 600 first ticks and a ramp of 0.25 in segment
    // 2, the position is 250 + 600 = 850.
    double ticks = (0.5 - ramp) * segmentTicks;
    if (segment == 2)
        ticks += static_cast<double>(firstTicks);
    // NaN and huge positions take a fixed large value, which keeps the cast below within 32 bits.
    if (!(ticks < 2.0e9))
        return std::numeric_limits<std::int32_t>::max() - 1;
    return static_cast<std::int32_t>(ticks + 0.5);
}

/** The direct triangle of the LFO range: rising over the first segment,
    the ramp over the second. */
float TriangleAt(double ramp, double segmentTicks, int segment, std::int64_t firstTicks)
{
    // With 600 first ticks, 300 ticks into segment 1 give -0.5 + 0.5 = 0. The rise ends at 0.5,
    // where the ramp of segment 2 begins, so the two parts join. The test for firstTicks prevents
    // a division by zero.
    return segment == 1 && firstTicks > 0
               ? static_cast<float>(-0.5 + (0.5 - ramp) * segmentTicks / static_cast<double>(firstTicks))
               : static_cast<float>(ramp);
}

/** Advances a sine phase (in table entries) by one sample and reads the table. */
float NextSine(const float* sine, double& phase, double increment)
{
    // The phase moves before the read, and ProcessEvents relies on that when it sets a phase one
    // increment early.
    phase += increment;
    while (phase >= kSineEntries)
        phase -= kSineEntries;
    // Catches a negative or NaN phase, either of which would give an invalid table index.
    if (!(phase >= 0.0))
        phase = 0.0;
    const int k = static_cast<int>(phase);
    const float fraction = static_cast<float>(phase - k);
    return sine[k] + (sine[k + 1] - sine[k]) * fraction;
}

// One step of a logistic map. Zero is a fixed point and one maps to zero, so values near either
// end are replaced; NaN takes the lower replacement too.
double Logistic(double x, double r, double floor)
{
    x = r * x * (1.0 - x);
    if (!(x >= floor))
        return 1.0e-6;
    if (x > 0.9999999999999)
        return 0.999999;
    return x;
}
} // namespace

Oscillator::Oscillator()
{
    Construct();
}

Oscillator::~Oscillator()
{
    Destroy();
}

void Oscillator::Construct()
{
    for (auto& ports : mPorts)
        for (auto& port : ports)
            port.Reset();
    // All inputs first accept signals; the sync input is then narrowed to event ports, whose tick
    // positions GenerateBlock reads.
    for (auto& input : mInputs)
        input = CableInput(PortKindBit(PortKind::Signal));
    mInputs[kSync] = CableInput(PortKindBit(PortKind::SyncEvents));
    mVoices.fill(Voice{});
    mGates.fill(GateState{});
    mFlags = OutputGroupFlags{};
}

int Oscillator::Init(const ModuleConfig& config, int instanceNumber)
{
    // The voice lanes hold one engine block.
    if (config.blockLength < 1 || config.blockLength > kBlockLength)
        return 1;
    mInstance = instanceNumber;
    mBlock = config.blockLength;
    mHistory = config.historyLength;
    SetVoiceCount(config.voiceCount);
    // The table comes first because its oversampling defines the tick unit, and without a table
    // nothing has been allocated that needs freeing.
    if (!SelectStepTable(kDefaultSampleRate))
        return 1;
    // The newest block starts at least mLookAhead - mBlock samples past mRead: 64 for a block of
    // 64, and 66 - 16 = 50 for a block of 16. Both exceed the longest kernel, so a step's early
    // part still lands on samples not yet published.
    mLookAhead = 2 * mBlock + (mBlock < kLongestKernel ? kLongestKernel : 0);
    // The rings also keep the block being read and its history while the
    // next block is generated, so the outputs can read them in place.
    mRingSize = 256;
    while (mRingSize < 2 * mBlock + mHistory + mLookAhead + kLongestKernel + 2)
        mRingSize *= 2;
    // The size is a power of two, so masking replaces a modulo and also works for negative
    // positions: with 512 samples, -8 & 511 is 504. A block of 64 with a history of 8 needs 300
    // samples and gets 512.
    mRingMask = mRingSize - 1;
    const bool allocated = AllocateOrReport("oscillator", [&] {
        mSine.Acquire(config.sine, TableKind::Sine);
        mExp16.Acquire(config.exp16, TableKind::Exp16);
        // Kept so that Frequency can skip the table lookup when there is no exponential
        // modulation.
        mExp16AtZero = mExp16.Lookup(0.0f);
        mExp10.Acquire(config.exp10, TableKind::Exp10);
        for (auto& buffers : mBuffers)
            buffers.Allocate(mHistory, mBlock);
        mEvents.Allocate(mHistory, mBlock);
        const std::size_t ringStorage = static_cast<std::size_t>(mRingSize) * kVoiceSlots;
        for (auto& ring : mRings)
            ring = std::make_unique<float[]>(ringStorage);
        mEventRing = std::make_unique<std::int32_t[]>(ringStorage);
        mExponentialFm = std::make_unique<float[]>(static_cast<std::size_t>(mBlock));
        // Each voice's part is kBlockLength long whatever mBlock is, and RunLanes uses the same
        // stride.
        mSineLanes = std::make_unique<float[]>(static_cast<std::size_t>(kVoiceSlots) * kBlockLength);
        mDeferred = std::make_unique<DeferredRuns[]>(kVoiceSlots);
        mLinearFm = std::make_unique<float[]>(static_cast<std::size_t>(mBlock));
    });
    if (!allocated)
    {
        // Releases whatever part of the allocation succeeded and clears the port pointers.
        Destroy();
        return 1;
    }

    for (int o = kRamp; o <= kShaped; ++o)
        mBuffers[o].AttachSignalPorts(mPorts[o].data(), 0);
    for (int v = 0; v < kVoiceSlots; ++v)
    {
        ModuleVoiceState& sync = mPorts[kSyncEvents][v];
        sync.gate.events = mEvents.Data(v);
        sync.kind = PortKind::SyncEvents;
        ModuleVoiceState& gate = mPorts[kGate][v];
        gate.gate.state = &mGates[v];
        gate.kind = PortKind::Gate;
        for (ModuleVoiceState* port : {&sync, &gate})
        {
            port->history = mHistory;
            port->block = mBlock;
            // Starting values that agree with each other, 10 Hz and 0.1 s. WriteOutputs replaces
            // them on the sync port once that output is read.
            port->frequency = 10.0f;
            port->period = 0.1f;
        }
    }
    mVoices.fill(Voice{});
    mRead = 0;
    ClearAll();
    // Seeds depend on the instance number, so oscillators drift differently. A seed of 0 is
    // harmless: Logistic and NextMap3 lift it off zero at the first step.
    mMap1 = 0.01 * instanceNumber;
    mMap2 = 0.2 * instanceNumber;
    mMap3 = 0.1 * instanceNumber;
    // Follows ClearAll because it walks the deferred runs, whose counts ClearAll has just set to
    // zero.
    SetSampleRate(kDefaultSampleRate);
    return 0;
}

bool Oscillator::SelectStepTable(float rate)
{
    const BandLimitedStepTable* table = BandLimitedStepTable::Select(rate);
    // On failure the earlier table and oversampling stay in force, and SetSampleRate then leaves
    // its other values alone as well.
    if (table == nullptr)
        return false;
    mStepTable = table;
    mOversampling = table->Oversampling();
    return true;
}

void Oscillator::SetSampleRate(float rate)
{
    // Deferred steps are rows of the table they were taken with.
    if (mDeferred && mBuffers[0].IsAllocated())
        for (int v = 0; v < kVoiceSlots; ++v)
            AddDeferred(v);
    if (!SelectStepTable(rate))
        return;
    mSampleRate = rate;
    mSamplesPerMs = rate / 1000.0f;
    mSamplePeriod = 1.0f / rate;
    mDcExponentScale = -16.0f / rate;
    // Ticks divide each sample into mOversampling parts. With an oversampling of 64 at 48000 Hz
    // there are 3072000 ticks per second, so a 480 Hz cycle is 6400 ticks.
    mTicksPerSecond = static_cast<double>(mOversampling) * rate;
    mSecondsPerTick = 1.0 / mTicksPerSecond;
    mWidthCoefficient = SmoothingCoefficient(mSamplesPerMs, 1.0f);
    mShapedGainCoefficient = SmoothingCoefficient(mSamplesPerMs, 0.3f);
    mLfoGainCoefficient = SmoothingCoefficient(mSamplesPerMs, 2.0f);
    // Periods are counted in ticks of the new table: retune every voice.
    for (auto& voice : mVoices)
    {
        // Both values must be invalidated. The first differs from a clamped frequency and so makes
        // the next update call Retune; the second makes Retune redo the divisions that depend on
        // the rate.
        voice.frequency = 0.0;
        voice.tunedFrequency = -1.0;
    }
}

void Oscillator::SetVoiceCount(int voices)
{
    mVoiceCount = std::clamp(voices, 1, kVoiceSlots);
}

void Oscillator::Update(const EngineMessage& message, int code)
{
    switch (code)
    {
    case kCodeVoice:
    {
        // An index outside the voice count lands on the nearest valid voice instead of being
        // dropped.
        const int v = std::clamp(message.index, 0, mVoiceCount - 1);
        Voice& voice = mVoices[v];
        voice.state = message.i[0];
        voice.baseFrequency = message.f[0];
        voice.baseWidth = message.f[1];
        voice.syncMode = message.i[1];
        voice.lfoFlag = message.i[2] != 0 ? 1 : 0;
        // Marks the voice's signal outputs as slow sources. GatherInputs reads one sample per
        // block from an FM source flagged this way, unless another FM input needs the
        // sample-by-sample path.
        for (int o = kRamp; o <= kShaped; ++o)
            mPorts[o][v].controlFlag = voice.lfoFlag;
        break;
    }
    case kCodeLfoRange:
        mLfoRange = message.i[0] != 0 ? 1 : 0;
        break;
    case kCodeDrift:
        mDriftCoefficient = message.f[0];
        mDriftAmount = message.f[1];
        break;
    case kCodeFmAmounts:
        // Amounts 0, 1, 3 and 4 scale exponential FM and amount 2 scales linear FM, as
        // GatherInputs applies them.
        std::copy(message.f, message.f + 5, mFmAmounts.begin());
        break;
    case kCodePwmAmounts:
        std::copy(message.f, message.f + 2, mPwmAmounts.begin());
        break;
    case kCodeFreeRunning:
        mFreeRunning = message.i[0] != 0 ? 1 : 0;
        for (int v = 0; v < kVoiceSlots; ++v)
        {
            // Free running keeps voice 0 sounding alone and marks all ports monophonic. Leaving
            // the mode frees voice 0 but does not restore the states the other voices had before.
            if (mFreeRunning != 0)
                mVoices[v].state = v == 0 ? kVoiceSounding : kVoiceFree;
            else if (v == 0)
                mVoices[v].state = kVoiceFree;
            for (auto& ports : mPorts)
                ports[v].monophonic = mFreeRunning;
        }
        break;
    case kCodeVoiceCount:
        SetVoiceCount(message.i[0]);
        break;
    case kCodeRunAllVoices:
        // While set, voices within range run regardless of their state and of whether their
        // outputs are read.
        mRunAllVoices = 1;
        break;
    case kCodeRunSoundingVoices:
        mRunAllVoices = 0;
        break;
    default:
        break;
    }
}

// Readers are counted per output and voice. Process skips voices nobody reads, and GenerateBlock
// skips unread extra outputs.
void Oscillator::AddOutputReader(Output output, int voice)
{
    if (voice >= 0 && voice < kVoiceSlots)
        ++mVoices[voice].readers[output];
}

void Oscillator::RemoveOutputReader(Output output, int voice)
{
    if (voice < 0 || voice >= kVoiceSlots || mVoices[voice].readers[output] == 0)
        return;
    --mVoices[voice].readers[output];
    // Voice 0 is checked as well because in free-running mode it serves the readers of the other
    // voices, so this removal may have been its last.
    for (int v : {voice, 0})
        if (!IsOutputRead(output, v))
            KeepLastBlock(output, v);
}

void Oscillator::KeepLastBlock(Output output, int voice)
{
    // An unread port keeps the last block it showed, not ring memory the
    // next blocks reuse.
    if (output > kSine || !mBuffers[output].IsAllocated())
        return;
    // Ramp, pulse and sine are the outputs whose ports may point into a ring. Once the port points
    // at the output's own buffer, there is nothing left to copy.
    ModuleVoiceState& port = mPorts[output][voice];
    float* out = mBuffers[output].Data(voice);
    if (port.data == nullptr || port.data == out)
        return;
    // The history goes along with the block, since readers may look back before data[0], as the
    // sync code does for its own events.
    std::copy(port.data - mHistory, port.data + mBlock, out - mHistory);
    port.data = out;
}

bool Oscillator::IsOutputRead(Output output, int voice) const
{
    if (mFreeRunning == 0)
        return mVoices[voice].readers[output] > 0;
    // Free-running: every reader sees voice 0, whichever voice it is bound for.
    for (const Voice& v : mVoices)
        if (v.readers[output] > 0)
            return true;
    return false;
}

bool Oscillator::IsVoiceRead(int voice) const
{
    for (int o = 0; o < kOutputCount; ++o)
        if (IsOutputRead(static_cast<Output>(o), voice))
            return true;
    return false;
}

// Also runs after a failed Init, so it has to cope with members that were never allocated. The
// data and gate pointers are cleared so that no port refers to freed memory.
void Oscillator::Destroy()
{
    for (auto& buffers : mBuffers)
        buffers.Free();
    mEvents.Free();
    for (auto& ring : mRings)
        ring.reset();
    mEventRing.reset();
    mExponentialFm.reset();
    mLinearFm.reset();
    mSineLanes.reset();
    mDeferred.reset();
    mSine.Release();
    mExp16.Release();
    mExp10.Release();
    for (auto& ports : mPorts)
        for (auto& port : ports)
        {
            port.data = nullptr;
            port.gate.state = nullptr;
        }
}

// Supplies the start phase for StartCycle, strictly between 0 and 1. The negated test catches NaN
// as well as zero.
double Oscillator::NextMap3()
{
    double x = 3.996 * mMap3 * (1.0 - mMap3);
    if (!(x > 0.0))
        x = 0.000001;
    else if (x >= 1.0)
        x = 0.999999;
    mMap3 = x;
    return x;
}

void Oscillator::ClearVoice(int voice)
{
    // Silences buffers and rings and returns the voice to its unstarted state. Drift is left
    // alone, so it carries on when the voice sounds again.
    for (auto& buffers : mBuffers)
        buffers.Fill(voice, 0.0f);
    mEvents.Fill(voice, kNoEvent);
    for (int r = 0; r < kRingCount; ++r)
        std::fill_n(RingOf(static_cast<Ring>(r), voice), mRingSize, 0.0f);
    std::fill_n(EventRing(voice), mRingSize, kNoEvent);
    mGates[voice].level = 0;

    Voice& v = mVoices[voice];
    v.width = 1.0f;
    // A negative value means that no width has entered the segments yet; Retune then uses v.width.
    v.segmentWidth = -1.0f;
    v.widthMarked = false;
    v.skippedFirst = false;
    v.shapedGain = 1.0f;
    v.shapedGainTarget = 1.0f;
    v.shapedGainStale = false;
    v.lfoGain = 1.0f;
    v.lowPassState = 0.0f;
    v.dcState = 0.0f;
    v.segment = 2;
    v.ramp = 0.0;
    v.pulse = 0.0f;
    v.frequency = 0.0;
    v.tunedFrequency = -1.0;
    // Makes the next frequency update set the width at once, retune and pick a new start phase.
    v.restart = true;
    // With this off, GenerateVoice moves the write position to mRead, which has gone on while the
    // voice was silent.
    v.ran = false;
    v.deferring = false;
    // dirtyEnd bounds the positions where the ramp and pulse rings may hold something. The lowest
    // value means clean, so WriteOutputs has nothing to clear behind the reader.
    v.dirtyEnd = std::numeric_limits<std::int64_t>::min();
    if (mDeferred)
        mDeferred[static_cast<std::size_t>(voice)].count = 0;
}

void Oscillator::ClearAll()
{
    if (!mBuffers[0].IsAllocated())
        return;
    for (int v = 0; v < kVoiceSlots; ++v)
        ClearVoice(v);
}

void Oscillator::Process()
{
    if (!mBuffers[0].IsAllocated())
        return;
    if (mFlags.active == 0)
    {
        // Clears once on becoming inactive. mRead stands still meanwhile, and the voices restart
        // from it.
        mFlags.ClearOnce([this] { ClearAll(); });
        return;
    }
    const int range = mFreeRunning != 0 ? 1 : mVoiceCount;
    mModulationPatched = false;
    // Worked out once per block, so that GatherInputs can return at once for each voice when no FM
    // or PWM input is patched. The loop relies on those inputs being contiguous in the enum.
    for (int k = kFm1; k <= kPwm2; ++k)
        mModulationPatched = mModulationPatched || mInputs[k].AnyBound();
    std::array<bool, kVoiceSlots> generated{};
    for (int v = 0; v < kVoiceSlots; ++v)
    {
        const Voice& voice = mVoices[v];
        // Normally a voice must be sounding and have a reader; mRunAllVoices waives both, but not
        // the range, which is voice 0 alone when free-running.
        generated[static_cast<std::size_t>(v)] =
            v < range && (mRunAllVoices != 0 || (voice.state == kVoiceSounding && IsVoiceRead(v)));
        if (generated[static_cast<std::size_t>(v)])
            GenerateVoice(v);
        else if (voice.ran)
            ClearVoice(v);
    }
    // Must follow all GenerateVoice calls, which fill the lanes, and precede WriteOutputs, which
    // reads the rings.
    RunLanes();
    for (int v = 0; v < kVoiceSlots; ++v)
        if (generated[static_cast<std::size_t>(v)])
            WriteOutputs(v);
    // Advances even when no voice ran, so all voices share one time line.
    mRead += mBlock;
}

void Oscillator::RunLanes()
{
    OscillatorLanes& lanes = mLanes;
    // No voice handed over a block, so there is nothing to run or merge.
    if (lanes.last < lanes.first)
        return;
    // Set again each block because the sample rate may have changed the coefficients. The callback
    // with its context lets the lanes return to this object at segment boundaries.
    lanes.sineTable = mSine.Data();
    lanes.onCrossing = &Oscillator::OnLaneCrossing;
    lanes.context = this;
    lanes.oversampling = mOversampling;
    lanes.widthCoefficient = mWidthCoefficient;
    RunOscillatorLanes(lanes, mBlock);

    // The lanes' samples join the voices' rings (the steps of their events are already there).
    const int start = static_cast<int>(mLanePosition & mRingMask);
    // A block that reaches the ring's end is split in two. With 512 samples, a start of 480 and a
    // block of 64, the first run is 32 and the rest goes to index 0.
    const int firstRun = std::min(mBlock, mRingSize - start);
    std::array<float*, kVoiceSlots> ramp;
    std::array<float*, kVoiceSlots> pulse;
    std::array<float*, kVoiceSlots> sine;
    // Lanes that must not touch their rings add their rows to this scratch block instead, so the
    // row routines can treat the whole range first..last alike.
    ramp.fill(mIdleLane.data());
    pulse.fill(mIdleLane.data());
    // A lane whose block lies within one run of its ring takes its sine
    // rows straight into the ring; the few samples the voice generated
    // before the lane's start are kept aside and put back. The others go
    // through a block of their own, of which the ring takes the lane's
    // samples alone.
    constexpr int kKeptSamples = 4;
    std::array<bool, kVoiceSlots> sineInRing{};
    alignas(16) std::array<std::array<float, kKeptSamples>, kVoiceSlots> kept;
    // Only lanes first..last of those writing the sine move their rows.
    int sineFirst = kVoiceSlots;
    int sineLast = -1;
    for (int l = lanes.first; l <= lanes.last; ++l)
    {
        const auto lane = static_cast<std::size_t>(l);
        if (lanes.writesSine[lane] == 0.0)
            continue;
        sineFirst = std::min(sineFirst, l);
        sineLast = l;
        sineInRing[lane] = lanes.start[lane] < kKeptSamples && firstRun == mBlock;
        // The row copy writes whole blocks, so it would overwrite the sine samples the voice made
        // itself before the lane's start.
        if (sineInRing[lane])
            std::copy_n(RingOf(kSineRing, l) + start, static_cast<int>(lanes.start[lane]), kept[lane].data());
    }
    for (int l = 0; l < kVoiceSlots; ++l)
    {
        const auto lane = static_cast<std::size_t>(l);
        sine[lane] = sineInRing[lane] ? RingOf(kSineRing, l) + start
                                      : mSineLanes.get() + static_cast<std::size_t>(l) * kBlockLength;
    }
    RowsToVoices(lanes.sineRows[0].data(), sine.data(), sineFirst, sineLast, mBlock);
    for (int l = lanes.first; l <= lanes.last; ++l)
    {
        const auto lane = static_cast<std::size_t>(l);
        if (sineInRing[lane])
            std::copy_n(kept[lane].data(), static_cast<int>(lanes.start[lane]), sine[lane]);
    }
    bool anyRows = false;
    for (int l = lanes.first; l <= lanes.last; ++l)
    {
        const auto lane = static_cast<std::size_t>(l);
        // Voices inside first..last that handed nothing over keep their own state.
        if (lanes.start[lane] == OscillatorLanes::kNotRunning)
            continue;
        Voice& v = mVoices[lane];
        // Brings the phase back into the record, from which the next block starts. Segment data
        // comes back for glides alone, since other lanes leave it unchanged.
        v.ramp = lanes.ramp[lane];
        v.pulse = lanes.pulse[lane];
        v.sinePhase = lanes.sinePhase[lane];
        if (lanes.glides[lane] != 0.0)
            TakeGlide(v, l);
        if (!v.deferring)
        {
            // Ramp and pulse rows are added, not copied, because step corrections may already lie
            // at the same ring positions.
            ramp[lane] = RingOf(kRampRing, l);
            pulse[lane] = RingOf(kPulseRing, l);
            anyRows = true;
        }
        // Deferral holds for one block; from here on InsertStep writes into the rings again.
        v.deferring = false;
        if (lanes.writesSine[lane] != 0.0 && !sineInRing[lane])
        {
            // The sine is the lanes' alone from the lane's first sample on.
            float* ring = RingOf(kSineRing, l);
            for (int i = static_cast<int>(lanes.start[lane]); i < mBlock;)
            {
                const int at = (start + i) & mRingMask;
                const int run = std::min(mBlock - i, mRingSize - at);
                std::copy_n(sine[lane] + i, run, ring + at);
                i += run;
            }
        }
    }
    for (std::array<float*, kVoiceSlots>* rings : {&ramp, &pulse})
    {
        if (!anyRows)
            break;
        const float* rows = (rings == &ramp ? lanes.rampRows : lanes.pulseRows)[0].data();
        std::array<float*, kVoiceSlots> at;
        for (int l = 0; l < kVoiceSlots; ++l)
        {
            float* ring = (*rings)[static_cast<std::size_t>(l)];
            at[static_cast<std::size_t>(l)] = ring == mIdleLane.data() ? ring : ring + start;
        }
        AddRowsToVoices(rows, at.data(), lanes.first, lanes.last, firstRun);
        // The part past the ring's end goes to index 0. A row holds one value per voice slot, so
        // skipping firstRun samples means skipping firstRun * kVoiceSlots floats.
        if (firstRun < mBlock)
            AddRowsToVoices(rows + static_cast<std::size_t>(firstRun) * kVoiceSlots, rings->data(), lanes.first,
                            lanes.last, mBlock - firstRun);
    }
    // Empties the lane range, so the next block starts with no lane in use.
    lanes.Clear();
}

void Oscillator::TakeGlide(Voice& v, int lane)
{
    // Copies back what the lanes changed while gliding. Tick counts travel as doubles, which hold
    // whole numbers exactly up to 2^53.
    const auto l = static_cast<std::size_t>(lane);
    const OscillatorLanes& lanes = mLanes;
    v.width = lanes.width[l];
    v.segmentWidth = lanes.segmentWidth[l];
    v.widthMarked = lanes.widthMarked[l] != 0.0;
    // The shaped gain follows the last width marked during the block; it is flagged stale and
    // looked up when it is needed.
    if (lanes.anyMarked[l] != 0.0)
    {
        v.shapedGainWidth = lanes.markedWidth[l];
        v.shapedGainStale = true;
    }
    v.periodTicks = static_cast<std::int64_t>(lanes.periodTicks[l]);
    v.firstTicks = static_cast<std::int64_t>(lanes.firstTicks[l]);
    v.halfWidth = lanes.halfWidth[l] != 0.0;
    v.segmentTicks = lanes.segmentTicks[l];
    v.tickSlope = lanes.tickSlope[l];
    v.sampleSlope = lanes.slope[l];
    v.firstJump = lanes.firstJump[l];
    v.skippedFirst = lanes.skippedFirst[l] != 0.0;
}

void Oscillator::OnLaneCrossing(void* context, int lane, int sample)
{
    // Called by the lanes when a voice's ramp has passed its boundary at this sample. Copies the
    // phase to the record, lets ProcessEvents apply the jumps, and copies the result back.
    auto& self = *static_cast<Oscillator*>(context);
    OscillatorLanes& lanes = self.mLanes;
    const auto l = static_cast<std::size_t>(lane);
    Voice& v = self.mVoices[l];
    v.ramp = lanes.ramp[l];
    v.pulse = lanes.pulse[l];
    const bool glides = lanes.glides[l] != 0.0;
    if (glides)
    {
        // The event reads the segments the glide has set.
        v.segmentTicks = lanes.segmentTicks[l];
        v.tickSlope = lanes.tickSlope[l];
        v.firstJump = lanes.firstJump[l];
        v.skippedFirst = lanes.skippedFirst[l] != 0.0;
    }
    // The jumps' roughening uses drift map 1 as the voice's own block saw it.
    const double map1 = self.mMap1;
    self.mMap1 = self.mLaneMap1[l];
    self.ProcessEvents(lane, self.mLanePosition + sample, -1.0);
    self.mMap1 = map1;
    if (glides)
    {
        // The event may have changed the segment, and the lane's glide must know it before a new
        // width may enter.
        lanes.firstSegment[l] = v.segment == 1 ? 1.0 : 0.0;
        lanes.skippedFirst[l] = v.skippedFirst ? 1.0 : 0.0;
    }
    lanes.ramp[l] = v.ramp;
    lanes.pulse[l] = v.pulse;
    lanes.boundary[l] = v.segment == 1 ? 0.5 - v.firstJump : -0.5;
    // The lane's row takes the value after the jump, so the ring gets the corrected sample.
    lanes.rampRows[static_cast<std::size_t>(sample)][l] = static_cast<float>(v.ramp);
    lanes.pulseRows[static_cast<std::size_t>(sample)][l] = v.pulse;
    if (v.deferring)
    {
        DeferredRun& run = self.mDeferred[l].Last();
        // Keeps the phase after the event, so AddDeferred can resume from it without working out
        // the event again. DeferralFits has checked that the block's crossings fit.
        DeferredCrossing& crossing = run.crossing[static_cast<std::size_t>(run.crossings++)];
        crossing.sample = sample;
        crossing.ramp = v.ramp;
        crossing.pulse = v.pulse;
    }
}

void Oscillator::GenerateVoice(int voice)
{
    Voice& v = mVoices[voice];
    if (!v.ran)
    {
        // A voice that starts or resumes begins at the sample being read now.
        v.write = mRead;
        v.ran = true;
    }
    // A new voice generates several blocks here and a running one just one. With a block of 64 and
    // a look-ahead of 128 that is two blocks at first, then one per call.
    while (v.write - mRead < mLookAhead)
    {
        // Only the newest block lines up in time with the masters' event blocks.
        const bool last = v.write - mRead + mBlock >= mLookAhead;
        GenerateBlock(voice, last);
    }
}

void Oscillator::GatherInputs(int voice, Modulation& modulation)
{
    if (!mModulationPatched)
    {
        modulation = Modulation{};
        return;
    }
    const ModuleVoiceState* fm[5];
    bool perSample = false;
    // An input counts when it has a port with data. One audio-rate source is enough to switch all
    // five to the per-sample path.
    for (int k = 0; k < 5; ++k)
    {
        fm[k] = mInputs[kFm1 + k].Read(voice);
        if (fm[k] != nullptr && fm[k]->data == nullptr)
            fm[k] = nullptr;
        if (fm[k] != nullptr && fm[k]->controlFlag == 0)
            perSample = true;
    }
    modulation.perSample = perSample;
    if (!perSample)
    {
        float exponential = 0.0f;
        // Inputs 0, 1, 3 and 4 sum into the exponent, while input 2 is the linear one and is kept
        // apart.
        for (int k : {0, 1, 3, 4})
            if (fm[k] != nullptr)
                exponential += mFmAmounts[k] * fm[k]->data[0];
        modulation.exponential = exponential;
        modulation.linear = fm[2] != nullptr ? mFmAmounts[2] * fm[2]->data[0] : 0.0f;
    }
    else
    {
        // These scratch arrays are shared by all voices, so their contents hold until the next
        // voice gathers its inputs; GenerateBlock uses them at once.
        float* exponential = mExponentialFm.get();
        float* linear = mLinearFm.get();
        std::fill_n(exponential, mBlock, 0.0f);
        std::fill_n(linear, mBlock, 0.0f);
        for (int k : {0, 1, 3, 4})
        {
            if (fm[k] == nullptr)
                continue;
            const float amount = mFmAmounts[k];
            const float* data = fm[k]->data;
            for (int i = 0; i < mBlock; ++i)
                exponential[i] += amount * data[i];
        }
        // Assigned and not added, since a single input feeds the linear path.
        if (fm[2] != nullptr)
        {
            const float amount = mFmAmounts[2];
            const float* data = fm[2]->data;
            for (int i = 0; i < mBlock; ++i)
                linear[i] = amount * data[i];
        }
    }
    float width = 0.0f;
    for (int k = 0; k < 2; ++k)
    {
        const ModuleVoiceState* pwm = mInputs[kPwm1 + k].Read(voice);
        // Pulse width takes the first sample of the block even from an audio-rate source; the
        // per-sample width smoothing covers the steps between blocks.
        if (pwm != nullptr && pwm->data != nullptr)
            width += mPwmAmounts[k] * pwm->data[0];
    }
    modulation.width = width;
}

// Inlined into the per-sample loop of audio-rate FM, its one caller, which
// then keeps the voice's phase in registers across it.
[[gnu::always_inline]] inline bool Oscillator::UpdateFrequency(Voice& v, double frequency, float widthModulation,
                                                                const OscillatorTune* tune, int sample)
{
    // Applies one sample of width smoothing and any new frequency. Returns true when nothing was
    // retuned and no width change is pending, so the caller may skip this update for the following
    // samples of a block-rate voice.
    const bool restart = v.restart;
    const float target = ClampWidth(v.baseWidth + 0.5f * widthModulation);
    // Snaps once within 0.001. Otherwise the glide would approach its target ever more slowly and
    // the voice would not become steady.
    if (restart || std::fabs(v.width - target) < 0.001f)
        v.width = target;
    else
        v.width += (target - v.width) * mWidthCoefficient;

    bool retune = restart;
    if (v.width != v.segmentWidth)
        MarkWidth(v);
    // A new width enters the segments only in the first segment (or at a restart).
    const bool first = v.segment == 1 || v.skippedFirst;
    // Cleared here because it grants one chance: a first segment that came and went within the
    // last sample may still take the marked width now.
    v.skippedFirst = false;
    if (v.widthMarked && (first || restart))
    {
        v.segmentWidth = v.width;
        v.widthMarked = false;
        retune = true;
    }
    // A frequency change takes effect in either segment; it does not wait as a width does.
    if (frequency != v.frequency)
    {
        v.frequency = frequency;
        retune = true;
    }
    if (retune)
    {
        Retune(v, tune, sample);
        // Must follow Retune, which sets the firstJump that decides the starting segment.
        if (restart)
            StartCycle(v);
    }
    return !retune && v.width == target && !v.widthMarked;
}

// Notes the width for the shaped gain without looking the gain up, since a glide may mark a new
// width at each sample and the gain is needed far less often.
void Oscillator::MarkWidth(Voice& v) const
{
    v.shapedGainWidth = v.width;
    v.shapedGainStale = true;
    v.widthMarked = true;
}

float Oscillator::ShapedGainTarget(Voice& v) const
{
    if (v.shapedGainStale)
    {
        // Works out to 4 * 6^(0.5 - width): 4 at a width of 0.5, about 9.8 at 0 and about 1.6 at
        // 1, so the drive falls as the width grows.
        v.shapedGainTarget = 4.0f * mExp10.Lookup((0.5f - v.shapedGainWidth) * kLog10Of6);
        v.shapedGainStale = false;
    }
    return v.shapedGainTarget;
}

inline bool Oscillator::GlideWidth(Voice& v, float target, bool& retuned)
{
    // The width part of UpdateFrequency for an unchanged frequency and no restart. The two must
    // stay alike, because a block may pass from one to the other.
    if (std::fabs(v.width - target) < 0.001f)
        v.width = target;
    else
        v.width += (target - v.width) * mWidthCoefficient;
    if (v.width != v.segmentWidth)
        MarkWidth(v);
    retuned = v.widthMarked && (v.segment == 1 || v.skippedFirst);
    v.skippedFirst = false;
    if (retuned)
    {
        v.segmentWidth = v.width;
        v.widthMarked = false;
        // Here the frequency is unchanged, so Retune redoes the slopes just when the first
        // segment's ticks change.
        Retune(v);
    }
    return !retuned && v.width == target && !v.widthMarked;
}

inline double Oscillator::Frequency(double base, float exponential, float linear) const
{
    // The linear part adds 10000 Hz per unit, so 0.1 raises the pitch by 1000 Hz. Strong negative
    // modulation can take the sum below zero, and the clamp then holds the minimum.
    const float ratio = exponential == 0.0f ? mExp16AtZero : mExp16.Lookup(exponential);
    return ClampFrequency(base * ratio + 10000.0 * linear);
}

// Inlined into the frequency update and the width glide, its callers in
// per-sample loops.
[[gnu::always_inline]] inline void Oscillator::Retune(Voice& v, const OscillatorTune* tune, int sample)
{
    // A width glide retunes every sample at one frequency: the divisions
    // that depend on the frequency alone are kept. A tune holds them for
    // its sample only while it was worked out from the same frequency,
    // period and width as the voice's.
    const auto s = static_cast<std::size_t>(sample);
    const bool tuneFits = tune != nullptr && tune->frequency[s] == v.frequency;
    bool retuned = false;
    if (v.frequency != v.tunedFrequency)
    {
        // Separate from v.frequency, so the period and cycles per sample are worked out once per
        // frequency and not at each width step.
        v.tunedFrequency = v.frequency;
        if (tuneFits)
        {
            v.tunedPeriod = static_cast<std::int64_t>(tune->tunedPeriod[s]);
            v.tunedCycles = tune->tunedCycles[s];
        }
        else
        {
            v.tunedPeriod = OscillatorRetune::TunedPeriod(mTicksPerSecond, v.frequency);
            v.tunedCycles = v.frequency / mSampleRate;
        }
        retuned = true;
    }
    std::int64_t period = v.tunedPeriod;
    const float width = v.segmentWidth >= 0.0f ? v.segmentWidth : v.width;
    // Exactly one half is told apart from its neighbours, because FirstTicks and SlopesOf take it
    // as a case of its own.
    const bool half = width == 0.5f;
    // The block tune was made for one width. If a new width has entered the segments since, its
    // values no longer fit and the segments are computed here.
    const bool segmentsFit = tuneFits && width == tune->width &&
                             static_cast<double>(period) == tune->tunedPeriod[s];
    std::int64_t first;
    if (segmentsFit)
    {
        period = static_cast<std::int64_t>(tune->periodTicks[s]);
        first = static_cast<std::int64_t>(tune->firstTicks[s]);
    }
    else
    {
        first = OscillatorRetune::FirstTicks(period, half, width);
    }
    // The segments move by whole ticks: a width glide keeps their slopes
    // (and spares the division) until its first segment gains or loses one.
    if (retuned || period != v.periodTicks || first != v.firstTicks || half != v.halfWidth)
    {
        v.periodTicks = period;
        v.firstTicks = first;
        v.halfWidth = half;
        if (segmentsFit)
        {
            v.segmentTicks = tune->segmentTicks[s];
            v.tickSlope = tune->tickSlope[s];
            v.sampleSlope = tune->sampleSlope[s];
            v.firstJump = tune->firstJump[s];
        }
        else
        {
            const OscillatorRetune::Slopes slopes = OscillatorRetune::SlopesOf(period, first, half, mOversampling);
            v.segmentTicks = slopes.segmentTicks;
            v.tickSlope = slopes.tickSlope;
            v.sampleSlope = slopes.sampleSlope;
            v.firstJump = slopes.firstJump;
        }
    }

    const double cycles = v.tunedCycles;
    if (v.shapedRead)
    {
        // The coefficient follows the pitch: 480 Hz at 48000 Hz is 0.01 cycles per sample, the
        // pole is -0.995 and the square about 0.99. Near 1 the filter in WriteOutputs moves
        // slowly.
        const double pole = cycles * 0.5 - 1.0;
        v.lowPassCoefficient = static_cast<float>(pole * pole);
        v.dcPole = mExp10.Lookup(static_cast<float>(v.frequency / 64.0) * ShapedGainTarget(v) * mDcExponentScale);
    }
    // Table entries per sample: 0.01 cycles give 81.92.
    v.sineIncrement = kSineEntries * cycles;
}

void Oscillator::StartCycle(Voice& v)
{
    // Starts at a varying point of the cycle, so voices started together are not in phase. With x
    // = 0.3 the ramp is 0.2; for a firstJump of 0.5 the boundary is 0, so the voice begins in
    // segment 1 with the pulse high.
    const double x = NextMap3();
    v.ramp = 0.5 - x;
    if (v.ramp >= 0.5 - v.firstJump)
    {
        v.segment = 1;
        v.pulse = 0.5f;
    }
    else
    {
        v.segment = 2;
        v.pulse = -0.5f;
    }
    v.sinePhase = 0.0;
    v.restart = false;
}

float Oscillator::JumpScale(const Voice& v) const
{
    // No roughening in the LFO range, nor from 1500 Hz upward.
    if (mLfoRange != 0)
        return 1.0f;
    const double f = v.frequency;
    double m;
    if (f < 32.0)
        m = 0.006;
    else if (f < 65.0)
        m = 0.003;
    else if (f < 130.0)
        m = 0.002;
    else if (f < 1000.0)
        m = 0.001;
    else if (f < 1500.0)
        m = 0.0005;
    else
        return 1.0f;
    // Shrinks a jump by a small varying amount: at 100 Hz with map 1 at 0.5 the factor is 1 - 0.5
    // * 0.002 = 0.999.
    return static_cast<float>(1.0 - mMap1 * m);
}

std::int32_t Oscillator::TickPosition(const Voice& v) const
{
    return TickPositionAt(v.ramp, v.segmentTicks, v.segment, v.firstTicks);
}

void Oscillator::InsertStep(int voice, std::int64_t position, double ticksBack, double rampHeight, float pulseHeight)
{
    // Rounds to the nearest tick within the sample and picks the correction made for that offset.
    // The clamp keeps the index inside the table when rounding reaches a whole sample.
    const int back = std::clamp(static_cast<int>(ticksBack + 0.5), 0, mOversampling - 1);
    const float* residual = mStepTable->Residual(back);
    int first = mStepTable->ResidualFirst();
    int count = mStepTable->ResidualCount();
    int skip = 0;
    // Samples already read out are gone: the step's rise before them is dropped.
    const std::int64_t earliest = mRead - position;
    // Example: for a step at mRead + 2 whose correction starts 16 samples earlier, earliest is -2,
    // so the first 14 values are skipped.
    if (first < earliest)
    {
        skip = static_cast<int>(earliest - first);
        residual += skip;
        first += skip;
        count -= skip;
    }
    // A deferred voice records the step instead of adding it. The start is stored relative to the
    // run, and the table row and skip are kept so AddDeferred can find the same values.
    if (mVoices[voice].deferring)
    {
        DeferredRun& run = mDeferred[static_cast<std::size_t>(voice)].Last();
        DeferredStep& step = run.step[static_cast<std::size_t>(run.steps++)];
        step.start = static_cast<std::int32_t>(position + first - run.position);
        step.back = static_cast<std::int16_t>(back);
        step.skip = static_cast<std::int16_t>(skip);
        step.count = count;
        step.rampHeight = static_cast<float>(rampHeight);
        step.pulseHeight = pulseHeight;
        return;
    }
    const int start = static_cast<int>((position + first) & mRingMask);
    // One call corrects both ramp and pulse, since they jump at the same instant with different
    // heights. The ring size is passed so the correction can wrap.
    AddStepResidual(RingOf(kRampRing, voice), RingOf(kPulseRing, voice), mRingSize, start, residual, count,
                    static_cast<float>(rampHeight), pulseHeight);
}

void Oscillator::ProcessEvents(int voice, std::int64_t n, double syncBack)
{
    Voice& v = mVoices[voice];
    const double os = mOversampling;
    bool enteredFirst = false;
    // Several events can fall in one sample at high pitch. The bound of eight ends the loop even
    // if the phase stays past a boundary.
    for (int guard = 0; guard < 8; ++guard)
    {
        const double boundary = v.segment == 1 ? 0.5 - v.firstJump : -0.5;
        // Tells how many ticks ago the ramp passed its boundary; -1 means it has not. With 1000
        // segment ticks, a ramp 0.02 below the boundary crossed it 20 ticks ago.
        const double crossBack = v.ramp <= boundary ? (boundary - v.ramp) * v.segmentTicks : -1.0;
        if (syncBack < 0.0 && crossBack < 0.0)
            break;
        const float scale = JumpScale(v);
        // More ticks back means earlier, so a sync older than the crossing goes first. The
        // crossing is then tested afresh on the restarted ramp, which may no longer have one.
        if (syncBack >= 0.0 && (crossBack < 0.0 || crossBack <= syncBack))
        {
            // Finds where the ramp stood at the sync instant and jumps by what it lacked to 0.5
            // there, so the ticks since the sync are kept in the new cycle.
            const double rampJump = (0.5 - (v.ramp + syncBack * v.tickSlope)) * scale;
            // The roughening applies when the pulse really rises, from segment 2. In segment 1 the
            // pulse is high already and is just set to 0.5.
            const float nominal = v.segment == 2 ? 1.0f : 0.0f;
            const float pulseJump = 0.5f - nominal * (1.0f - scale) - v.pulse;
            InsertStep(voice, n, syncBack, rampJump, pulseJump);
            v.ramp += rampJump;
            v.pulse += pulseJump;
            v.segment = 1;
            enteredFirst = true;
            // Set one increment early because NextSine adds it before reading. A sync half a
            // sample ago gives -0.5 increments here and is read at +0.5.
            v.sinePhase = (syncBack / os - 1.0) * v.sineIncrement;
            syncBack = -1.0;
            continue;
        }
        double rampJump;
        float level;
        // The end of segment 2 closes the cycle: the ramp rises by about 1 and the pulse goes
        // high. The end of segment 1 lifts the ramp by firstJump, again to 0.5, and the pulse goes
        // low.
        if (v.segment == 2)
        {
            rampJump = scale;
            level = 0.5f - (1.0f - scale);
            v.segment = 1;
            enteredFirst = true;
        }
        else
        {
            rampJump = v.firstJump * scale;
            level = -0.5f + (1.0f - scale);
            v.segment = 2;
            // Records that the first segment began and ended within one sample; otherwise a
            // pending width would miss its moment to enter.
            v.skippedFirst = v.skippedFirst || enteredFirst;
        }
        // The pulse jumps to its nominal level less the roughening, so the
        // roughening never accumulates into a DC offset.
        const float pulseJump = level - v.pulse;
        InsertStep(voice, n, crossBack, rampJump, pulseJump);
        v.ramp += rampJump;
        v.pulse += pulseJump;
    }
}

// Inlined into the block's two hand-overs, which then keep the voice's
// record in registers across it.
[[gnu::always_inline]] inline void Oscillator::ToLanes(int voice, int start, std::int64_t position, bool writeSine,
                                                       bool glides, float glideTarget, bool defer)
{
    // Copies the voice's phase into the lane of the same index. The samples are made later in
    // RunLanes, so a caller must leave the voice alone after this.
    Voice& v = mVoices[voice];
    const auto l = static_cast<std::size_t>(voice);
    // Set before the lanes run, because InsertStep and OnLaneCrossing check it for each event.
    v.deferring = defer;
    mLanes.writesRows[l] = defer ? 0.0 : 1.0;
    mLanes.glides[l] = glides ? 1.0 : 0.0;
    // Segment data is needed by the lane just when it moves the width itself; a settled voice runs
    // on its slope and boundary.
    if (glides)
    {
        mLanes.tunedPeriod[l] = static_cast<double>(v.tunedPeriod);
        mLanes.periodTicks[l] = static_cast<double>(v.periodTicks);
        mLanes.firstTicks[l] = static_cast<double>(v.firstTicks);
        mLanes.halfWidth[l] = v.halfWidth ? 1.0 : 0.0;
        mLanes.segmentTicks[l] = v.segmentTicks;
        mLanes.tickSlope[l] = v.tickSlope;
        mLanes.firstJump[l] = v.firstJump;
        mLanes.firstSegment[l] = v.segment == 1 ? 1.0 : 0.0;
        mLanes.skippedFirst[l] = v.skippedFirst ? 1.0 : 0.0;
        mLanes.widthMarked[l] = v.widthMarked ? 1.0 : 0.0;
        mLanes.anyMarked[l] = 0.0;
        mLanes.width[l] = v.width;
        mLanes.widthTarget[l] = glideTarget;
        mLanes.segmentWidth[l] = v.segmentWidth;
        mLanes.markedWidth[l] = v.shapedGainWidth;
    }
    mLanes.ramp[l] = v.ramp;
    mLanes.pulse[l] = v.pulse;
    mLanes.slope[l] = v.sampleSlope;
    mLanes.boundary[l] = v.segment == 1 ? 0.5 - v.firstJump : -0.5;
    mLanes.sinePhase[l] = v.sinePhase;
    mLanes.sineIncrement[l] = v.sineIncrement;
    mLanes.writesSine[l] = writeSine ? 1.0 : 0.0;
    mLanes.start[l] = static_cast<double>(start);
    mLanes.Use(voice);
    // One position serves all lanes: each voice's lead over mRead is a whole number of blocks and
    // ends at the same value, so their newest blocks coincide.
    mLanePosition = position;
    // Later voices move map 1 on before the lanes run, so this voice's value is kept for its own
    // jumps.
    mLaneMap1[l] = mMap1;
    // Advances the position now although the samples follow later; WriteOutputs counts back from
    // it to find the newest block.
    mVoices[voice].write = position + mBlock;
}

void Oscillator::GenerateBlock(int voice, bool last)
{
    const bool syncAllowed = last;
    Voice& v = mVoices[voice];

    // Drift: two chaotic maps per generated block; map 1 also roughens the jumps.
    mMap1 = Logistic(mMap1, 3.92, 1.0e-11);
    mMap2 = Logistic(mMap2, 4.0, 1.0e-12);
    // Moves the drift slowly toward a chaotic value between -1 and 1. With a drift of 0.5 and an
    // amount of 0.01, the next line turns 440 Hz into 442.2 Hz.
    v.drift += ((1.0 - 2.0 * mMap2) - v.drift) * mDriftCoefficient;
    const double base = static_cast<double>(v.baseFrequency) * (1.0 + v.drift * mDriftAmount);

    Modulation modulation;
    GatherInputs(voice, modulation);
    // WriteOutputs derives the gate level just for block-rate voices.
    v.blockRateModulation = !modulation.perSample;

    const std::int32_t* master = nullptr;
    std::int64_t quarter = 0;
    if (syncAllowed && v.syncMode != 0)
    {
        const ModuleVoiceState* port = mInputs[kSync].Read(voice);
        if (port != nullptr && port->kind == PortKind::SyncEvents && port->gate.events != nullptr)
        {
            master = port->gate.events;
            // A quarter of the master's period in this oscillator's ticks, the threshold for
            // recognising a cycle start below.
            quarter = static_cast<std::int64_t>(std::llround(static_cast<double>(port->period) * mTicksPerSecond)) / 4;
        }
    }

    const bool writeSine = IsOutputRead(kSine, voice);
    const bool shapedRead = IsOutputRead(kShaped, voice);
    if (shapedRead && !v.shapedRead)
        v.frequency = 0.0; // retune: the shaped output's coefficients were not kept
    v.shapedRead = shapedRead;
    // The direct triangle belongs to the LFO range and is made when the shaped output, which
    // carries it there, is read.
    const bool writeTriangle = mLfoRange != 0 && shapedRead;
    const bool writeEvents = IsOutputRead(kSyncEvents, voice);

    const float glideTarget = ClampWidth(v.baseWidth + 0.5f * modulation.width);
    // Audio-rate FM has no single block frequency; the 0 is a filler, and the paths that use this
    // value exclude that case.
    const double blockFrequency =
        modulation.perSample ? 0.0 : Frequency(base, modulation.exponential, modulation.linear);
    if (last && !modulation.perSample && master == nullptr && !writeEvents && !writeTriangle && !writeSine &&
        !shapedRead && !v.restart && blockFrequency == v.frequency && (v.width != glideTarget || v.widthMarked))
    {
        // A width glide at a steady pitch: the whole block glides beside the
        // other voices, as the per-sample loop would hand it over at once.
        if (mDeferred[static_cast<std::size_t>(voice)].count != 0)
            AddDeferred(voice);
        // Reaches a kernel length past the block, because a step near its end still adds
        // corrections beyond it.
        v.dirtyEnd = std::max(v.dirtyEnd, v.write + mBlock + kLongestKernel);
        ToLanes(voice, 0, v.write, false, true, glideTarget);
        return;
    }
    if (last && !modulation.perSample && master == nullptr && !writeEvents && !writeTriangle && !v.restart &&
        v.width == glideTarget && !v.widthMarked && v.width == v.segmentWidth)
    {
        // A settled width, and at most a new frequency: the block runs
        // beside the other voices from its first sample on, or from the
        // second where the first retunes. The per-sample loop's own samples
        // stay its own: the retuning one, and before the lanes the one of
        // the width glide's loop (a voice without the sine).
        DeferredRuns& deferred = mDeferred[static_cast<std::size_t>(voice)];
        // Decides the start: a new frequency makes sample 0 the voice's own, and without the sine
        // one more follows, so the lane may begin at sample 0, 1 or 2.
        const bool retunes = blockFrequency != v.frequency;
        // A voice whose ramp and pulse nobody reads keeps their work aside.
        const bool defer = !retunes && writeSine && !IsOutputRead(kRamp, voice) && !IsOutputRead(kPulse, voice) &&
                           !shapedRead && !IsOutputRead(kGate, voice) && DeferralFits(v);
        if (!defer)
        {
            // Runs put aside earlier must reach the rings, as this block writes there directly and
            // the ramp or pulse may now have a reader.
            if (deferred.count != 0)
                AddDeferred(voice);
            v.dirtyEnd = std::max(v.dirtyEnd, v.write + mBlock + kLongestKernel);
        }
        int start = 0;
        if (retunes)
        {
            // Retunes and generates sample 0 here, so the lane receives slopes that stay constant
            // for the rest of the block.
            RetuneFirstSample(voice, blockFrequency, modulation.width, writeSine);
            start = 1;
        }
        // The next sample's update (or the glide's) changes nothing but this.
        v.skippedFirst = false;
        if (!writeSine)
            OwnSample(voice, v.write + start++, false);
        // Taken after the voice's own samples, so the run records the phase its first deferred
        // sample starts from.
        if (defer)
            StartDeferredRun(voice, start, v.write);
        ToLanes(voice, start, v.write, writeSine, false, glideTarget, defer);
        return;
    }
    if (mDeferred[static_cast<std::size_t>(voice)].count != 0)
        AddDeferred(voice);
    v.dirtyEnd = std::max(v.dirtyEnd, v.write + mBlock + kLongestKernel);

    float* rampRing = RingOf(kRampRing, voice);
    float* pulseRing = RingOf(kPulseRing, voice);
    float* triangleRing = RingOf(kTriangleRing, voice);
    float* sineRing = RingOf(kSineRing, voice);
    std::int32_t* eventRing = EventRing(voice);
    const float* sine = mSine.Data();
    const double os = mOversampling;
    // Event values at or below this, thirty samples before zero, are not taken as cycle starts.
    const std::int64_t earliestStart = -30 * static_cast<std::int64_t>(mOversampling);
    // These outputs need a value for each sample beyond ramp and pulse, which rules out the plain
    // steady run.
    const bool slowOutputs = writeEvents || writeTriangle || writeSine;

    // The voice's phase lives in locals on the common path; the rare paths
    // (retune, events, sync, extra outputs) work on the record.
    double ramp = v.ramp;
    float pulse = v.pulse;
    double slope = v.sampleSlope;
    double boundary = 0.0;
    // Code that works on the record needs store before it and load after it. Leaving one out loses
    // phase or uses an old slope or boundary.
    auto store = [&] {
        v.ramp = ramp;
        v.pulse = pulse;
    };
    auto load = [&] {
        ramp = v.ramp;
        pulse = v.pulse;
        slope = v.sampleSlope;
        boundary = v.segment == 1 ? 0.5 - v.firstJump : -0.5;
    };
    load();

    // Block-rate modulation gives one frequency for the whole block; audio
    // rate one a sample, whose retune is worked out for the block here, out
    // of the sample loop's chain.
    const OscillatorTune* tune = nullptr;
    if (modulation.perSample)
    {
        // A per-sample input that holds still (a settled envelope) retunes
        // no sample: its block is not worked out.
        bool moves = false;
        double previous = v.frequency;
        for (int i = 0; i < mBlock; ++i)
        {
            const double frequency = Frequency(base, mExponentialFm[i], mLinearFm[i]);
            // Kept even when nothing moves: the sample loops read their frequency here, with or
            // without a tune.
            mTune.frequency[static_cast<std::size_t>(i)] = frequency;
            moves = moves || frequency != previous;
            previous = frequency;
        }
        if (moves)
        {
            // Works out a whole block of retunes for one width. Retune checks that width and
            // recomputes if the segments have changed since.
            TuneOscillatorBlock(mTune, mBlock, mTicksPerSecond, mSampleRate, mOversampling,
                                v.segmentWidth >= 0.0f ? v.segmentWidth : v.width);
            tune = &mTune;
        }
    }
    // The extra outputs of one sample, from the phase the ramp has reached.
    auto writeExtras = [&](int index, double rampValue, double& sinePhase) {
        // Reads the segment from the record, so after an event the new segment applies to this
        // sample.
        if (writeEvents)
            eventRing[index] = TickPositionAt(rampValue, v.segmentTicks, v.segment, v.firstTicks);
        if (writeTriangle)
            triangleRing[index] = TriangleAt(rampValue, v.segmentTicks, v.segment, v.firstTicks);
        if (writeSine)
            sineRing[index] = NextSine(sine, sinePhase, v.sineIncrement);
    };

    // Block-rate modulation without sync or slow outputs: a sample that is
    // not steady only glides the width (to UpdateFrequency's target).
    const bool glide = !modulation.perSample && master == nullptr && !slowOutputs;
    bool steady = false;
    std::int64_t n = v.write;
    // A width glide at a steady pitch also runs beside the other voices
    // (whose segments the lanes then keep), unless the shaped output follows
    // the segments.
    const bool glideInLanes = last && glide && !shapedRead;
    // Cases where audio-rate FM may use GenerateSettledFm, which handles neither sync nor the
    // event and triangle outputs.
    const bool settledFm = modulation.perSample && master == nullptr && !writeEvents && !writeTriangle;
    for (int i = 0; i < mBlock; ++i, ++n)
    {
        const bool glides = glideInLanes && !steady && !v.restart && blockFrequency == v.frequency &&
                            (v.width != glideTarget || v.widthMarked);
        if (last && (steady || glides) && !modulation.perSample && master == nullptr && !writeEvents &&
            !writeTriangle)
        {
            // Steady from here on: the rest of the block runs beside the other voices.
            store();
            ToLanes(voice, i, n - i, writeSine, glides, glideTarget);
            return;
        }
        if (steady && !modulation.perSample && master == nullptr && !slowOutputs)
        {
            // Steady and alone: the samples before the next segment boundary
            // are a plain falling ramp and a constant pulse.
            const double samplesToBoundary = (ramp - boundary) / slope;
            // The cap comes before the cast, so a nearly flat slope cannot overflow the int.
            int run = samplesToBoundary > 0.0 ? static_cast<int>(std::min(samplesToBoundary, 1.0e6)) : 0;
            // Leaves the sample that reaches the boundary to the code below. From 0.5 to -0.5 at a
            // slope of 0.125 there are 8 samples, the eighth lands on the boundary, and the run
            // becomes 7.
            if (run > 0 && static_cast<double>(run) * slope >= ramp - boundary)
                --run;
            run = std::min(run, mBlock - i);
            if (run > 0)
            {
                for (int done = 0; done < run;)
                {
                    const int start = static_cast<int>((n + done) & mRingMask);
                    const int chunk = std::min(run - done, mRingSize - start);
                    float* __restrict rampOut = rampRing + start;
                    float* __restrict pulseOut = pulseRing + start;
                    for (int j = 0; j < chunk; ++j)
                    {
                        // Computed from the run's start and not by repeated subtraction, so
                        // iterations do not depend on each other.
                        rampOut[j] += static_cast<float>(ramp - static_cast<double>(done + j + 1) * slope);
                        pulseOut[j] += pulse;
                    }
                    done += chunk;
                }
                ramp -= static_cast<double>(run) * slope;
                // The loop header adds the last one, hence run - 1. A run of 0 falls through to
                // the single-sample code, which handles the crossing.
                i += run - 1;
                n += run - 1;
                continue;
            }
        }
        else if (steady && !modulation.perSample && master == nullptr)
        {
            // Steady with extra outputs: sample by sample up to the sample
            // that reaches the next boundary, with the phases in locals, in
            // contiguous runs of the rings and a loop per output set.
            const Voice& record = v;
            const double segmentTicks = record.segmentTicks;
            const int segment = record.segment;
            const std::int64_t firstTicks = record.firstTicks;
            const double increment = record.sineIncrement;
            double sinePhase = v.sinePhase;
            const int limit = mBlock - i;
            int run = 0;
            // The arguments are types standing for yes or no, so the output choices are settled at
            // compile time and the inner loop carries no test for them.
            auto steadyRun = [&](auto events, auto triangle, auto sineOut) {
                while (run < limit)
                {
                    const int start = static_cast<int>((n + run) & mRingMask);
                    const int chunk = std::min(limit - run, mRingSize - start);
                    float* __restrict rampOut = rampRing + start;
                    float* __restrict pulseOut = pulseRing + start;
                    std::int32_t* __restrict eventOut = eventRing + start;
                    float* __restrict triangleOut = triangleRing + start;
                    float* __restrict sineValues = sineRing + start;
                    int j = 0;
                    for (; j < chunk; ++j)
                    {
                        const double next = ramp - slope;
                        // Stops before the crossing without storing it; ramp still holds the
                        // previous sample, from which the code below goes on.
                        if (next <= boundary)
                            break;
                        ramp = next;
                        rampOut[j] += static_cast<float>(ramp);
                        pulseOut[j] += pulse;
                        if constexpr (decltype(events)::value)
                            eventOut[j] = TickPositionAt(ramp, segmentTicks, segment, firstTicks);
                        if constexpr (decltype(triangle)::value)
                            triangleOut[j] = TriangleAt(ramp, segmentTicks, segment, firstTicks);
                    }
                    // The sine's phase is a chain of its own: a loop of its
                    // own keeps it from queueing behind the ramp's.
                    if constexpr (decltype(sineOut)::value)
                        for (int k = 0; k < j; ++k)
                            sineValues[k] = NextSine(sine, sinePhase, increment);
                    run += j;
                    if (j < chunk)
                        break;
                }
            };
            using Yes = std::true_type;
            using No = std::false_type;
            auto withSine = [&](auto events, auto triangle) {
                if (writeSine)
                    steadyRun(events, triangle, Yes{});
                else
                    steadyRun(events, triangle, No{});
            };
            auto withTriangle = [&](auto events) {
                if (writeTriangle)
                    withSine(events, Yes{});
                else
                    withSine(events, No{});
            };
            if (writeEvents)
                withTriangle(Yes{});
            else
                withTriangle(No{});
            v.sinePhase = sinePhase;
            // When the very next sample crosses, nothing was written and control falls through to
            // the event handling.
            if (run > 0)
            {
                i += run - 1;
                n += run - 1;
                continue;
            }
        }
        if (!steady && glide && !v.restart && blockFrequency == v.frequency)
        {
            // A width glide moves the segments alone: sample by sample until
            // the width settles, the phase in locals.
            for (;;)
            {
                bool retuned = false;
                // The width moves before the phase, so a new slope and boundary already apply to
                // this sample.
                steady = GlideWidth(v, glideTarget, retuned);
                if (retuned)
                {
                    slope = v.sampleSlope;
                    boundary = v.segment == 1 ? 0.5 - v.firstJump : -0.5;
                }
                ramp -= slope;
                if (ramp <= boundary)
                {
                    store();
                    ProcessEvents(voice, n, -1.0);
                    load();
                }
                const int index = static_cast<int>(n & mRingMask);
                rampRing[index] += static_cast<float>(ramp);
                pulseRing[index] += pulse;
                // Leaves i on the sample just written; the outer loop then steps past it, and a
                // settled voice may go to the lanes or the steady run.
                if (steady || i + 1 == mBlock)
                    break;
                ++i;
                ++n;
            }
            continue;
        }
        if (settledFm && !v.restart && v.width == glideTarget && !v.widthMarked && v.width == v.segmentWidth &&
            (tune == nullptr || tune->width == v.segmentWidth))
        {
            // Settled under audio-rate FM: the rest of the block takes the lean loop.
            store();
            // Fills samples i to the block's end. n is moved by the same amount, because it
            // becomes the write position after the loop.
            GenerateSettledFm(voice, i, n, tune, writeSine);
            load();
            n += mBlock - i;
            break;
        }
        if (!steady || modulation.perSample)
        {
            store();
            const double frequency =
                modulation.perSample ? mTune.frequency[static_cast<std::size_t>(i)] : blockFrequency;
            // Under audio-rate FM this runs at each sample whatever steady says, since the next
            // frequency may differ.
            steady = UpdateFrequency(v, frequency, modulation.width, tune, i);
            load();
            if (steady && last && !modulation.perSample && master == nullptr && !writeEvents && !writeTriangle)
            {
                // Steady from this sample on: the lanes take it too.
                --i;
                --n;
                continue;
            }
        }
        ramp -= slope;

        // A master cycle start: its tick position drops by more than a quarter period.
        double syncBack = -1.0;
        if (master != nullptr)
        {
            // At i = 0 the previous value is the last one of the block before, so the event
            // buffer's history is needed here.
            const std::int32_t e = master[i];
            const std::int32_t previous = master[i - 1];
            // Example: with a period of 4000 ticks the quarter is 1000. Going from 3970 to 34 is a
            // drop of 3936 to a value below 1000, so a cycle started 34 ticks ago.
            if (static_cast<std::int64_t>(previous) - e > quarter && e < quarter && e > earliestStart)
            {
                store();
                const double back = std::clamp(static_cast<double>(e), 0.0, os - 1.0);
                // Mode 1 accepts each master start. Other modes accept it just when the voice was
                // past three quarters of its own cycle at that instant, so above tick 3000 of
                // 4000.
                const bool accept = v.syncMode == 1 ||
                                    static_cast<double>(TickPosition(v)) - back >
                                        0.75 * static_cast<double>(v.periodTicks);
                if (accept)
                    syncBack = back;
            }
        }
        if (syncBack >= 0.0 || ramp <= boundary)
        {
            store();
            ProcessEvents(voice, n, syncBack);
            load();
        }

        const int index = static_cast<int>(n & mRingMask);
        // Added to whatever step corrections are already waiting at this position; the extra
        // outputs are assigned, as they take none.
        rampRing[index] += static_cast<float>(ramp);
        pulseRing[index] += pulse;
        if (slowOutputs)
            writeExtras(index, ramp, v.sinePhase);
    }
    store();
    v.write = n;
}

bool Oscillator::DeferralFits(const Voice& v) const
{
    // Two cycle events a period; two more for the block's partial periods
    // and for the jumps' roughening, which shortens a period a little.
    const std::int64_t periods =
        static_cast<std::int64_t>(mBlock) * mOversampling / std::max<std::int64_t>(v.periodTicks, 1);
    // With a block of 64, an oversampling of 64 and a period of 1000 ticks there are 4 whole
    // periods, so room for 2 * (4 + 2) = 12 crossings is required.
    return 2 * (periods + 2) <= kMaxDeferredCrossings;
}

// Rare beside the blocks it spares: kept out of its callers' loops.
[[gnu::noinline]] void Oscillator::AddDeferred(int voice)
{
    // Replays the voice's postponed ramp and pulse work into the rings, oldest run first, and then
    // empties the list. Needed before the rings are read or the step table changes.
    DeferredRuns& deferred = mDeferred[static_cast<std::size_t>(voice)];
    if (deferred.count == 0)
        return;
    Voice& v = mVoices[voice];
    // Samples before the block that is read next (and its history) are gone.
    const std::int64_t shown = mRead - mHistory;
    float* rampRing = RingOf(kRampRing, voice);
    float* pulseRing = RingOf(kPulseRing, voice);
    for (int k = 0; k < deferred.count; ++k)
    {
        const DeferredRun& run = deferred.runs[static_cast<std::size_t>((deferred.first + k) % kDeferredRuns)];
        // The run's steps went into the rings during the run, its rows after it.
        for (int e = 0; e < run.steps; ++e)
        {
            // Only the part of a step still in view is added. If it starts at 990 with 34 samples
            // and 1000 is the first one shown, the first 10 are left out.
            const DeferredStep& step = run.step[static_cast<std::size_t>(e)];
            const std::int64_t at = run.position + step.start;
            const int gone = static_cast<int>(std::clamp<std::int64_t>(shown - at, 0, step.count));
            if (gone == step.count)
                continue;
            AddStepResidual(rampRing, pulseRing, mRingSize, static_cast<int>((at + gone) & mRingMask),
                            mStepTable->Residual(step.back) + step.skip + gone, step.count - gone, step.rampHeight,
                            step.pulseHeight);
        }
        double ramp = run.ramp;
        float pulse = run.pulse;
        int c = 0;
        for (int i = run.start; i < mBlock; ++i)
        {
            // At a recorded event the phase is taken over as it stood after the jump; between
            // events it falls by the run's slope, as a settled lane does.
            if (c < run.crossings && run.crossing[static_cast<std::size_t>(c)].sample == i)
            {
                ramp = run.crossing[static_cast<std::size_t>(c)].ramp;
                pulse = run.crossing[static_cast<std::size_t>(c)].pulse;
                ++c;
            }
            else
            {
                ramp -= run.slope;
            }
            // Samples already gone are not written, but the ramp has been advanced through them,
            // so the later ones come out right.
            const std::int64_t at = run.position + i;
            if (at < shown)
                continue;
            const int index = static_cast<int>(at & mRingMask);
            rampRing[index] += static_cast<float>(ramp);
            pulseRing[index] += pulse;
        }
        v.dirtyEnd = std::max(v.dirtyEnd, run.position + mBlock + kLongestKernel);
    }
    deferred.count = 0;
}

void Oscillator::StartDeferredRun(int voice, int start, std::int64_t position)
{
    DeferredRuns& deferred = mDeferred[static_cast<std::size_t>(voice)];
    // A run whose rows and steps all lie before what is read next is gone.
    const std::int64_t shown = mRead - mHistory;
    while (deferred.count > 0 &&
           deferred.runs[static_cast<std::size_t>(deferred.first)].position + mBlock + kLongestKernel <= shown)
    {
        // The run is dropped without being replayed, which is the work that deferring saves.
        deferred.first = (deferred.first + 1) % kDeferredRuns;
        --deferred.count;
    }
    // With no free place, all kept runs go into the rings and the list starts over empty.
    if (deferred.count == kDeferredRuns)
        AddDeferred(voice);
    // The count goes up first, because Last then returns the new entry.
    ++deferred.count;
    const Voice& v = mVoices[voice];
    DeferredRun& run = deferred.Last();
    run.position = position;
    run.ramp = v.ramp;
    run.slope = v.sampleSlope;
    run.pulse = v.pulse;
    run.start = start;
    run.crossings = 0;
    run.steps = 0;
}

inline void Oscillator::OwnSample(int voice, std::int64_t n, bool sine)
{
    Voice& v = mVoices[voice];
    // Generates a single sample on the record, with the same steps as the end of the loop in
    // GenerateBlock. It expects a slope that is already tuned.
    v.ramp -= v.sampleSlope;
    if (v.ramp <= (v.segment == 1 ? 0.5 - v.firstJump : -0.5))
        ProcessEvents(voice, n, -1.0);
    const int index = static_cast<int>(n & mRingMask);
    RingOf(kRampRing, voice)[index] += static_cast<float>(v.ramp);
    RingOf(kPulseRing, voice)[index] += v.pulse;
    // Assigned, since the sine gets no step corrections; ramp and pulse above add to theirs.
    if (sine)
        RingOf(kSineRing, voice)[index] = NextSine(mSine.Data(), v.sinePhase, v.sineIncrement);
}

// Once a block at most, beside the lanes: kept out of the block's loop.
[[gnu::noinline]] void Oscillator::RetuneFirstSample(int voice, double frequency, float widthModulation, bool sine)
{
    // Called without a tune, so the retune is worked out on the spot. The write position is not
    // advanced; ToLanes does that for the whole block.
    UpdateFrequency(mVoices[voice], frequency, widthModulation);
    OwnSample(voice, mVoices[voice].write, sine);
}

void Oscillator::GenerateSettledFm(int voice, int from, std::int64_t n, const OscillatorTune* tune, bool writeSine)
{
    // Runs the rest of a block under audio-rate FM at a settled width. The phase lives in locals
    // and the record is brought up to date at events and at the end, which saves copying a retune
    // per sample.
    Voice& v = mVoices[voice];
    float* rampRing = RingOf(kRampRing, voice);
    float* pulseRing = RingOf(kPulseRing, voice);
    const std::int64_t first = n;
    double ramp = v.ramp;
    float pulse = v.pulse;
    double frequency = v.frequency;
    double slope = v.sampleSlope;
    double boundary = v.segment == 1 ? 0.5 - v.firstJump : -0.5;
    // The sample whose retune the voice's record has not taken yet.
    int untaken = -1;
    bool retuned = false;
    // The record takes the block retune of sample `at`: UpdateFrequency's
    // retune at a settled width, where each value is the tune's.
    auto take = [&](int at) {
        // Copies the tune of one sample into the record, just as Retune would. The width matches,
        // as the caller has checked it against the tune's.
        const auto s = static_cast<std::size_t>(at);
        v.frequency = tune->frequency[s];
        v.tunedFrequency = v.frequency;
        v.tunedPeriod = static_cast<std::int64_t>(tune->tunedPeriod[s]);
        v.tunedCycles = tune->tunedCycles[s];
        v.periodTicks = static_cast<std::int64_t>(tune->periodTicks[s]);
        v.firstTicks = static_cast<std::int64_t>(tune->firstTicks[s]);
        v.halfWidth = v.segmentWidth == 0.5f;
        v.segmentTicks = tune->segmentTicks[s];
        v.tickSlope = tune->tickSlope[s];
        v.sampleSlope = tune->sampleSlope[s];
        v.firstJump = tune->firstJump[s];
        v.sineIncrement = kSineEntries * v.tunedCycles;
        untaken = -1;
        retuned = true;
    };
    bool eventLast = false;
    for (int i = from; i < mBlock; ++i, ++n)
    {
        const double f = mTune.frequency[static_cast<std::size_t>(i)];
        // An unchanged frequency keeps the slope and boundary, so held modulation costs nothing
        // extra.
        if (f != frequency)
        {
            // Only a moving frequency has a tune (a still one equals the record's).
            const auto s = static_cast<std::size_t>(i);
            frequency = f;
            slope = tune->sampleSlope[s];
            // Reads the jump from the tune, because the record may still describe an earlier
            // sample.
            boundary = v.segment == 1 ? 0.5 - tune->firstJump[s] : -0.5;
            untaken = i;
        }
        ramp -= slope;
        eventLast = ramp <= boundary;
        if (eventLast)
        {
            // ProcessEvents works from the record, so it must describe this sample before the
            // event is handled.
            if (untaken >= 0)
                take(untaken);
            v.ramp = ramp;
            v.pulse = pulse;
            // Cleared before the event, which may set it again for the sample that follows.
            v.skippedFirst = false;
            ProcessEvents(voice, n, -1.0);
            ramp = v.ramp;
            pulse = v.pulse;
            boundary = v.segment == 1 ? 0.5 - v.firstJump : -0.5;
        }
        const int index = static_cast<int>(n & mRingMask);
        rampRing[index] += static_cast<float>(ramp);
        pulseRing[index] += pulse;
    }
    // The next block starts from the record, so the last retune must be in it even when no event
    // followed.
    if (untaken >= 0)
        take(untaken);
    // When the last sample had an event, its flag stays for the next block's first update.
    if (!eventLast)
        v.skippedFirst = false;
    v.ramp = ramp;
    v.pulse = pulse;
    // Done once for the block, since WriteOutputs uses a single set of coefficients for all its
    // samples.
    if (v.shapedRead && retuned)
    {
        // The shaped output's coefficients of the last retune.
        const double pole = v.tunedCycles * 0.5 - 1.0;
        v.lowPassCoefficient = static_cast<float>(pole * pole);
        v.dcPole = mExp10.Lookup(static_cast<float>(v.frequency / 64.0) * ShapedGainTarget(v) * mDcExponentScale);
    }
    if (writeSine)
    {
        const int count = mBlock - from;
        alignas(64) std::array<float, kBlockLength> sine;
        // The sine needs no events here, so its block is computed on its own, with the cycles of
        // each sample when the frequency moves and one increment otherwise.
        RunSineBlock(mSine.Data(), v.sinePhase, tune != nullptr ? tune->tunedCycles.data() + from : nullptr,
                     v.sineIncrement, sine.data(), count);
        float* ring = RingOf(kSineRing, voice);
        for (int i = 0; i < count;)
        {
            const int at = static_cast<int>((first + i) & mRingMask);
            const int run = std::min(count - i, mRingSize - at);
            std::copy_n(sine.data() + i, run, ring + at);
            i += run;
        }
    }
}

void Oscillator::WriteOutputs(int voice)
{
    Voice& v = mVoices[voice];
    // Works on the block at mRead, which was generated ahead, so steps near it have had their
    // corrections added.
    const int start = static_cast<int>(mRead & mRingMask);
    // The block occupies at most two contiguous runs of the ring.
    const int firstRun = std::min(mBlock, mRingSize - start);
    // A read output's port points at the block in its ring, where the block
    // and its history lie in one run of it; across the ring's end they are
    // copied into the output's buffer.
    auto publish = [&](Output output, Ring ring) {
        if (!IsOutputRead(output, voice))
            return;
        float* source = RingOf(ring, voice);
        ModuleVoiceState& port = mPorts[output][voice];
        // With enough history before it and no wrap inside it, the block can be read in place and
        // no samples are copied.
        if (start >= mHistory && firstRun == mBlock)
        {
            port.data = source + start;
            return;
        }
        float* out = mBuffers[output].Data(voice) - mHistory;
        // Otherwise history and block are copied as one stretch starting mHistory earlier, in up
        // to two runs, so that data[-1] and further back stay valid for readers.
        const int from = static_cast<int>((mRead - mHistory) & mRingMask);
        const int count = mHistory + mBlock;
        const int run = std::min(count, mRingSize - from);
        std::copy_n(source + from, run, out);
        std::copy_n(source, count - run, out + run);
        port.data = out + mHistory;
    };
    publish(kRamp, kRampRing);
    publish(kPulse, kPulseRing);
    publish(kSine, kSineRing);

    const float* pulseRing = RingOf(kPulseRing, voice);
    if (IsOutputRead(kShaped, voice))
    {
        // This output is filtered into its own buffer, so the old block's tail must become history
        // before it is overwritten.
        mBuffers[kShaped].MoveHistory(voice);
        float* out = mBuffers[kShaped].Data(voice);
        if (mLfoRange != 0)
        {
            const float* triangle = RingOf(kTriangleRing, voice);
            float gain = v.lfoGain;
            for (int i = 0; i < mBlock; ++i)
            {
                // In the LFO range the shaped output is the direct triangle, with its gain gliding
                // toward 1.
                gain += (1.0f - gain) * mLfoGainCoefficient;
                out[i] = triangle[(start + i) & mRingMask] * gain;
            }
            v.lfoGain = gain;
        }
        else
        {
            float gain = v.shapedGain;
            float m = v.lowPassState;
            float h = v.dcState;
            const float target = ShapedGainTarget(v);
            const float c = v.lowPassCoefficient;
            const float p = v.dcPole;
            for (int i = 0; i < mBlock; ++i)
            {
                // The pulse is scaled by a smoothed gain, low-passed, and then freed of its slow
                // average: m moves by 1 - c of its distance to the input, and h tracks m even more
                // slowly when p is near 1.
                gain += (target - gain) * mShapedGainCoefficient;
                const float driven = gain * pulseRing[(start + i) & mRingMask];
                m = driven - (driven - m) * c;
                h = m * (1.0f - p) + p * h;
                out[i] = m - h;
            }
            // Filter and gain states live on in the record, so the next block continues without a
            // break.
            v.shapedGain = gain;
            v.lowPassState = FlushTiny(m);
            v.dcState = FlushTiny(h);
        }
    }
    if (IsOutputRead(kGate, voice))
    {
        int level = 0;
        if (v.blockRateModulation)
            for (int i = 0; i < mBlock && level == 0; ++i)
                level = pulseRing[(start + i) & mRingMask] > 0.0f ? 1 : 0;
        mGates[voice].level = level;
    }

    // The step insertion adds into the rings: the samples no port reads any
    // more (the previous block but its last H, which are this block's
    // history) are cleared.
    // (Samples that took nothing but deferred work are still clear.)
    if (mRead - mBlock - mHistory < v.dirtyEnd)
    {
        // Clearing lags by a block plus the history because ports point straight into the ring.
        // Clearing sooner would erase samples that readers may still use.
        const int stale = static_cast<int>((mRead - mBlock - mHistory) & mRingMask);
        const int staleRun = std::min(mBlock, mRingSize - stale);
        float* rampSamples = RingOf(kRampRing, voice);
        float* pulseSamples = RingOf(kPulseRing, voice);
        ClearRingRun(rampSamples, pulseSamples, stale, staleRun);
        // The part past the ring's end continues at index 0.
        if (staleRun < mBlock)
            ClearRingRun(rampSamples, pulseSamples, 0, mBlock - staleRun);
    }

    if (IsOutputRead(kSyncEvents, voice))
    {
        ModuleVoiceState& sync = mPorts[kSyncEvents][voice];
        // A synced oscillator takes its quarter-period threshold from this period. The frequency
        // was clamped above zero before it reached the record.
        sync.frequency = static_cast<float>(v.frequency);
        sync.period = static_cast<float>(1.0 / v.frequency);
        mEvents.MoveHistory(voice);
        std::int32_t* out = mEvents.Data(voice);
        const std::int32_t* events = EventRing(voice);
        // Publishes the newest generated block and not the one at mRead, because a synced
        // oscillator applies events while generating its own newest block, equally far ahead.
        const std::int64_t first = v.write - mBlock;
        for (int i = 0; i < mBlock; ++i)
            out[i] = events[(first + i) & mRingMask];
    }
}

} // namespace Corvane::Processor

/*
 * Filters the voices of one block in two passes. Process walks the voices: ProcessVoice shifts the
 * delayed input window, sums the FM, advances the shared drift and calls BiquadBranch or
 * LadderBranch. Biquads and ladder low-passes only fill a lane there, and RunBiquads and
 * RunLadders afterwards compute the lanes together and copy the filter memory back into the
 * voices; the cascades write their output at once. Update stores requests, which a voice picks up
 * at its next block. The FM buffer and its static flag are shared and refilled for each voice, so
 * a branch must take what it needs before the next voice starts.
 */
#include "engine/dsp/filters/MultimodeFilter.h"

#include "engine/dsp/contract/ModuleAllocation.h"
#include "engine/dsp/contract/ModulationSum.h"
#include "engine/dsp/simd/VoiceRows.h"
#include "engine/include/FilterType.h"
#include "engine/include/MultimodeFilterDesign.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace Corvane::Processor
{
namespace
{
constexpr double kPi = 3.14159265358979323846;

// Cuts a decaying state to zero well above the smallest normal float (about 1.2e-38), because a
// recursion fed with silence would otherwise sink into denormals, which many processors handle
// slowly. A NaN fails the comparison and passes through unchanged.
float FlushState(float value)
{
    return std::fabs(value) < 1.0e-30f ? 0.0f : value;
}

// The double version has a far lower threshold, still far above the smallest normal double (about
// 2.2e-308), so the cascades keep their tails longer than the single-precision ladder.
double FlushState(double value)
{
    return std::fabs(value) < 1.0e-38 ? 0.0 : value;
}

namespace Design = MultimodeFilterDesign;
} // namespace

MultimodeFilter::MultimodeFilter()
{
    Construct();
}

MultimodeFilter::~MultimodeFilter()
{
    Destroy();
}

// Puts ports, inputs, voices and flags in their starting state without allocating anything.
// Process returns early until Init has allocated the outputs.
void MultimodeFilter::Construct()
{
    for (auto& port : mPorts)
        port.Reset();
    for (auto& input : mInputs)
        input = CableInput(PortKindBit(PortKind::Signal));
    mVoices.fill(Voice{});
    mFlags = OutputGroupFlags{};
    mPoly = 0;
}

// Init also puts drift, modulation amounts and sample rate back to defaults, so a caller with
// another rate or other amounts has to send them after Init, not before.
int MultimodeFilter::Init(const ModuleConfig& config)
{
    // The ladder lanes hold one engine block.
    if (config.blockLength < 1 || config.blockLength > kBlockLength)
        return 1;
    mBlock = config.blockLength;
    mHistory = config.historyLength;
    SetVoiceCount(config.voiceCount);
    const bool allocated = AllocateOrReport("filter", [&] {
        mOutputs.Allocate(mHistory, mBlock, kLatency);
        // One sample of look-back for the ladder, 40 of delay and the new block: with a block of
        // 16 that is 57 floats per voice.
        mWindows.Allocate(0, 1 + kLatency + mBlock);
        mFm = std::make_unique<float[]>(static_cast<std::size_t>(mBlock));
        // One kicked block per voice: the ladders of all voices run together.
        mScratch = std::make_unique<float[]>(static_cast<std::size_t>(kVoiceSlots) * static_cast<std::size_t>(mBlock));
        mSine.Acquire(config.sine, TableKind::Sine);
        mExp512.Acquire(config.exp512, TableKind::Exp512);
        mExp8.Acquire(config.exp8, TableKind::Exp8);
        mExp10.Acquire(config.exp10, TableKind::Exp10);
        mTangent.Acquire(config.tangent, TableKind::Tangent);
    });
    if (!allocated)
    {
        // Some buffers or tables may already be held when a later one fails, so everything is
        // released before the error is returned. The destructor calls Destroy again, which means
        // Destroy has to tolerate repeated calls.
        Destroy();
        return 1;
    }
    // An audio output: readers take it per sample.
    mOutputs.AttachSignalPorts(mPorts.data(), 0);
    mVoices.fill(Voice{});
    mAmounts.fill(1.0f);
    mDriftState = 0.1;
    mDrift = 0.0f;
    mDriftSmoothing = 2.0e-6f;
    mDriftDepth = 1.0f;
    SetSampleRate(kDefaultSampleRate);
    return 0;
}

void MultimodeFilter::SetVoiceCount(int voices)
{
    mVoiceCount = std::clamp(voices, 1, kVoiceSlots);
}

// An unusable rate is ignored and the previous one stays in force.
void MultimodeFilter::SetSampleRate(float rate)
{
    if (!IsUsableSampleRate(rate))
        return;
    mRates = Design::Rates(rate);
    mSamplesPerMs = 0.001f * rate;
    // One-pole step for a time constant of 0.1 ms. At 48 kHz that is 4.8 samples, so the step is 1
    // - exp(-1 / 4.8), about 0.19 of the remaining distance per sample. The cascades glide their
    // edges with it.
    mS01 = 1.0f - std::exp(-1.0f / (0.1f * mSamplesPerMs));
}

void MultimodeFilter::Destroy()
{
    mOutputs.Free();
    mWindows.Free();
    mFm.reset();
    mScratch.reset();
    mSine.Release();
    mExp512.Release();
    mExp8.Release();
    mExp10.Release();
    mTangent.Release();
    // The ports point into buffers that have just been freed, so the pointers are cleared to keep
    // readers from following them.
    for (auto& port : mPorts)
    {
        port.data = nullptr;
        port.rows = nullptr;
    }
}

// Runs between blocks and changes no filter memory: type, family, q and gain go into requested
// fields that the voice compares or copies when it is next processed. Unknown codes are ignored.
void MultimodeFilter::Update(const EngineMessage& message, int code)
{
    switch (code)
    {
    case kCodeVoiceRefresh:
    {
        // The index is held to the voices in use, so a voice count has to arrive before messages
        // for the voices it adds.
        Voice& v = mVoices[std::clamp(message.index, 0, mVoiceCount - 1)];
        const int type = message.i[0];
        v.requestedType = type;
        // Non-finite values are dropped one by one: cutoff, gain and raw resonance keep their last
        // good value, while q falls back to 0 because it is converted afresh below.
        if (std::isfinite(message.f[0]))
            v.fT = message.f[0];
        if (std::isfinite(message.f[3]))
            v.requestedGain = message.f[3];
        if (std::isfinite(message.f[2]))
            mRawResonance = message.f[2];
        const float q = std::isfinite(message.f[1]) ? message.f[1] : 0.0f;
        if (Design::IsLadderType(type))
        {
            // Family 1 is the ladder and its cascades, family 2 the biquads. The meaning of
            // requestedQ follows the family: a feedback amount here, a quality factor in the other
            // branch.
            v.requestedFamily = 1;
            v.requestedQ = Design::LadderFeedback(q);
        }
        else
        {
            v.requestedFamily = 2;
            v.requestedQ = Design::BiquadQuality(type, q);
        }
        break;
    }
    case kCodeGate:
        mVoices[std::clamp(message.index, 0, mVoiceCount - 1)].gate = message.i[0];
        break;
    case kCodeAmounts:
        std::copy(message.f, message.f + 5, mAmounts.begin());
        break;
    case kCodeVoiceCount:
        SetVoiceCount(message.i[0]);
        break;
    case kCodePolyOn:
        mPoly = 1;
        break;
    case kCodePolyOff:
        mPoly = 0;
        break;
    case kCodeDrift:
        mDriftSmoothing = message.f[0];
        mDriftDepth = message.f[1];
        break;
    default:
        break;
    }
}

void MultimodeFilter::Process()
{
    if (!mOutputs.IsAllocated())
        return;
    if (mFlags.active == 0)
    {
        mFlags.ClearOnce([this] {
            mOutputs.FillAll(0.0f);
            for (auto& port : mPorts)
                port.rows = nullptr;
        });
        return;
    }
    mLaneCount = 0;
    mLadders.count = 0;
    // Rows are cleared before each block because only lanes publish them. A cascade voice, or one
    // that does not run, would otherwise still point at rows that now hold other voices' samples.
    for (auto& port : mPorts)
        port.rows = nullptr;
    for (int v = 0; v < mVoiceCount; ++v)
    {
        Voice& voice = mVoices[v];
        if (mPoly != 0 || voice.gate == kVoiceSounding)
        {
            ProcessVoice(v);
            // Set only after the voice has run, since the branches read the old state to recognise
            // a voice that was free and must start from a fresh design.
            voice.state = kVoiceSounding;
        }
        else
        {
            voice.state = kVoiceFree;
        }
    }
    // Both runs come after the loop because the lanes hold pointers into the voices' windows,
    // scratch blocks and outputs, all of which stay valid until the next Process.
    RunBiquads();
    RunLadders();
}

// One step of the logistic map, used as a cheap noise source: 0.1 gives 0.36, then 0.9216. The
// results 0 and 1 must be kept out, as 1 maps to 0 and 0 maps to itself, which would freeze the
// sequence; the negated test also catches NaN. The state is shared, so every call, from drift or
// from a ladder's kick, advances it for all voices.
double MultimodeFilter::NextDrift()
{
    double x = 4.0 * mDriftMap * mDriftState * (1.0 - mDriftState);
    if (!(x > 0.0))
        x = 1.0e-6;
    else if (x >= 1.0)
        x = 0.999999;
    mDriftState = x;
    return x;
}

// When the flag comes back true, only the first entry of mFm counts for the block; a branch that
// then wants per-sample FM has to spread that entry itself.
void MultimodeFilter::GatherFm(int voice)
{
    mFmStatic = SumModulation(&mInputs[kFm1], mAmounts.data(), 3, voice, mBlock, mFm.get());
}

float MultimodeFilter::ClampCutoff(float f, float top) const
{
    return Design::ClampCutoff(f, top);
}

float MultimodeFilter::ReadResonanceModulation(int voice, int i) const
{
    const ModuleVoiceState* port = mInputs[kResonance].Read(voice);
    return port != nullptr && port->data != nullptr ? port->data[i] : 0.0f;
}

void MultimodeFilter::ProcessVoice(int voice)
{
    Voice& v = mVoices[voice];

    // The window keeps 40 samples of look-back: the audio path is delayed by 40.
    float* window = mWindows.Data(voice);
    // The last sample filtered in the previous block becomes the one before this block, which the
    // ladder reads as input[-1]. This must happen before the move below overwrites the window.
    window[0] = window[mBlock];
    // The 40 newest samples move to the front. Source and destination overlap when the block is
    // shorter than 40, so memcpy is allowed only from 40 up; the forward copy is fine with overlap
    // because it moves toward lower addresses.
    if (mBlock >= kLatency)
        std::memcpy(window + 1, window + 1 + mBlock, sizeof(float) * kLatency);
    else
        std::copy(window + 1 + mBlock, window + 1 + mBlock + kLatency, window + 1);
    const ModuleVoiceState* audio = mInputs[kAudio].Read(voice);
    // New audio lands behind the 40 kept samples while filtering starts at window + 1, which is
    // what delays the path. An unpatched input is fed as silence so that the filter tail still
    // rings out.
    if (audio != nullptr && audio->data != nullptr)
        std::copy(audio->data, audio->data + mBlock, window + 1 + kLatency);
    else
        std::fill_n(window + 1 + kLatency, mBlock, 0.0f);

    mOutputs.MoveHistory(voice);
    GatherFm(voice);

    const double u = NextDrift();
    // Maps the chaotic value from 0..1 to 1..-1 (0.36 gives 0.28) and smooths it heavily. It moves
    // once per processed voice, not once per block.
    mDrift = mDrift - (mDrift - static_cast<float>(1.0 - 2.0 * u)) * mDriftSmoothing;
    // The drifted cutoff covers 5 % of its distance per block: from 500 Hz toward 1000 Hz it
    // reaches 525 Hz. Only the biquads use the result, as the ladder branch overwrites fD with fT.
    v.fD = v.fD - (v.fD - (1.0f + mDrift * mDriftDepth) * v.fT) * 0.05f;

    // Marking the voice free makes the branches treat a new type as a fresh start: new biquad
    // coefficients are taken without a glide, and the cascades clear their memory.
    if (v.requestedType != v.type)
    {
        v.type = v.requestedType;
        v.state = kVoiceFree;
    }
    float* output = mOutputs.Data(voice);
    if (v.requestedFamily == 1)
        LadderBranch(voice, window + 1, output);
    else
        BiquadBranch(voice, window + 1, output);
}

void MultimodeFilter::BiquadBranch(int voice, const float* input, float* output)
{
    Voice& v = mVoices[voice];
    float qB = v.requestedQ;
    const ModuleVoiceState* resonance = mInputs[kResonance].Read(voice);
    if (resonance != nullptr && resonance->data != nullptr)
    {
        // Resonance modulation is read once per block and spans 40 units of quality: an input of
        // 0.25 at amount 1 adds 10. The negated comparison sends NaN to the floor as well.
        qB = resonance->data[0] * 40.0f * mAmounts[3] + v.requestedQ;
        const float floor = Design::QualityFloor(v.type);
        qB = !(qB > floor) ? floor : std::min(qB, 40.0f);
    }
    const float fm = mFm[0];
    const double gain = v.requestedGain;

    // A voice that was free or comes from the ladder family starts on its target coefficients, if
    // the design succeeds, and with empty memory; gliding from the previous sound's coefficients
    // would be heard as a sweep.
    if (v.family == 1 || v.state == kVoiceFree)
    {
        v.fS += (v.fT - v.fS) * 0.5f;
        v.fD = v.fT;
        const float fd = ClampCutoff(fm != 0.0f ? v.fS * mExp512.Lookup(fm) : v.fT, mRates.top);
        if (BiquadDesign::Design(v.type, fd, qB, gain, mRates.sampleRate, mTangent, v.targets))
            v.coefficients = v.targets;
        v.designFrequency = fd;
        v.designQ = qB;
        v.designGain = v.requestedGain;
        v.designType = v.type;
        v.x1 = v.x2 = v.y1 = v.y2 = 0.0;
        v.family = 2;
    }
    // A running voice follows the drifted cutoff. With no FM, a voice just started above gets the
    // same frequency again, so the comparison below finds nothing to redo.
    const float fd = ClampCutoff(fm != 0.0f ? v.fD * mExp512.Lookup(fm) : v.fD, mRates.top);
    v.fS += (fd - v.fS) * 0.01f;
    // The design only changes with its inputs.
    if (fd != v.designFrequency || qB != v.designQ || v.requestedGain != v.designGain || v.type != v.designType)
    {
        BiquadDesign::Design(v.type, fd, qB, gain, mRates.sampleRate, mTangent, v.targets);
        v.designFrequency = fd;
        v.designQ = qB;
        v.designGain = v.requestedGain;
        v.designType = v.type;
    }
    // In this family fS and fU only track the design frequency, 1 % per block, for CutoffInUse;
    // the coefficients do not depend on fU.
    v.fU = v.fS;

    // Each coefficient glides by 0.001 per sample toward its target: its
    // distance to the target shrinks by 0.999 per sample. The recursion runs
    // after every voice is prepared, several voices at a time.
    bool settled = true;
    // Distances at rounding level count as arrived: for a target of 1 the limit is 2e-15. A
    // settled voice runs with fixed coefficients, and RunBiquads then copies the exact targets.
    for (int k = 0; k < 5; ++k)
        settled = settled && std::fabs(v.coefficients[k] - v.targets[k]) <= 1.0e-15 * (1.0 + std::fabs(v.targets[k]));
    // Lanes are packed without gaps, so a lane number is not a voice number: if voices 0 and 2 run
    // biquads they take lanes 0 and 1, and mLaneVoices leads back.
    BiquadLane& lane = mLanes[mLaneCount];
    mLaneVoices[mLaneCount] = voice;
    ++mLaneCount;
    lane.input = input;
    lane.output = output;
    lane.x1 = v.x1;
    lane.x2 = v.x2;
    lane.y1 = v.y1;
    lane.y2 = v.y2;
    lane.targets = v.targets;
    lane.gliding = !settled;
    for (int k = 0; k < 5; ++k)
        lane.distances[k] = settled ? 0.0 : v.coefficients[k] - v.targets[k];
}

void MultimodeFilter::RunBiquads()
{
    // The float constant is widened on purpose of the arithmetic below, so the factor is 1 minus
    // the float's value, not exactly 0.999. After 1000 samples about 37 % of a distance is left.
    const double glide = 0.001f;
    RunBiquadLanes(mLanes.data(), mLaneCount, mBlock, 1.0 - glide, mBiquadRows);
    for (int l = 0; l < mLaneCount; ++l)
    {
        const BiquadLane& lane = mLanes[l];
        Voice& v = mVoices[mLaneVoices[l]];
        PublishRows(mLaneVoices[l], mBiquadRows.output[0].data(), l);
        // The lane carries distances rather than coefficients, so the coefficient for the next
        // block is the target plus what remains of the distance.
        if (lane.gliding)
            for (int k = 0; k < 5; ++k)
                v.coefficients[k] = lane.targets[k] + lane.distances[k];
        else
            v.coefficients = lane.targets;
        v.x1 = lane.x1;
        v.x2 = lane.x2;
        v.y1 = std::fabs(lane.y1) < 1.0e-30 ? 0.0 : lane.y1;
        v.y2 = std::fabs(lane.y2) < 1.0e-30 ? 0.0 : lane.y2;
    }
    mLaneCount = 0;
}

void MultimodeFilter::PublishRows(int voice, const float* rows, int lane)
{
    ModuleVoiceState& port = mPorts[voice];
    port.rows = rows;
    port.rowLane = lane;
}

// Ladder low-passes end up in a lane; the cascades finish their block here. The input pointer must
// have a valid sample in front of it, which the window provides.
void MultimodeFilter::LadderBranch(int voice, float* input, float* output)
{
    Voice& v = mVoices[voice];
    v.fD = v.fT;
    const float fm = mFm[0];
    const float fd = fm != 0.0f ? v.fT * mExp512.Lookup(fm) : v.fT;
    v.q = v.requestedQ;
    const float previousInput = input[-1];

    if (v.family == 1 && v.type == static_cast<int>(FilterType::LadderLowPass))
    {
        LadderLowPass(voice, input, previousInput, output);
        return;
    }
    // The ladder low-pass gets here only when it comes from the biquad family; the cascades also
    // do after being free or changing type.
    if (v.family == 2 || v.state == kVoiceFree)
    {
        // Cutoff headroom shrinks with feedback: at q = 4 the limit is 1 - 4 / 64 = 0.9375 of the
        // top frequency.
        v.fU = ClampCutoff(fd, mRates.top * (1.0f - v.q / 64.0f));
        const float below = ClampCutoff(v.fT * mExp8.Lookup(-mRawResonance), mRates.top);
        const float above = ClampCutoff(v.fT * mExp8.Lookup(mRawResonance), mRates.top);
        // For the band types fU is the high-pass edge and fU2 the low-pass edge, hence the swapped
        // assignment between band-pass and band-reject.
        if (v.type == static_cast<int>(FilterType::CascadeBandPass))
        {
            v.fU = below;
            v.fU2 = above;
        }
        else if (v.type == static_cast<int>(FilterType::CascadeBandReject))
        {
            v.fU = above;
            v.fU2 = below;
        }
        v.family = 1;
        v.ladderFeedbackAmount = 0.0f;
        v.ladderFeedback = 0.0f;
        v.stageInput.fill(0.0f);
        v.stageOutput.fill(0.0f);
        // Clearing is essential on a type change, because the three cascades lay out these eight
        // values differently: four high-passes, low/high pairs, or four low-passes followed by
        // four high-passes.
        v.cascade.fill(0.0);
        v.cascadeInput = 0.0;
        v.kick = v.q > 3.99f && v.type == static_cast<int>(FilterType::LadderLowPass);
    }

    const float* source = input;
    if (v.kick)
    {
        // One block of noise starts the self-oscillation of a fresh ladder.
        float* kicked = mScratch.get() + static_cast<std::size_t>(voice) * static_cast<std::size_t>(mBlock);
        for (int i = 0; i < mBlock; ++i)
            kicked[i] = input[i] + 2.0f * (2.0f * static_cast<float>(NextDrift()) - 1.0f);
        source = kicked;
        v.kick = false;
    }
    switch (static_cast<FilterType>(v.type))
    {
    case FilterType::LadderLowPass:
        LadderLowPass(voice, source, previousInput, output);
        break;
    case FilterType::CascadeHighPass:
        CascadeHighPass(v, source, output);
        break;
    case FilterType::CascadeBandPass:
    case FilterType::CascadeBandReject:
        CascadeBand(v, source, output);
        break;
    default:
        break;
    }
}

// Copies the voice's ladder memory into the next free lane and computes its FM factors now, while
// mFm still belongs to this voice. No sample is filtered until RunLadders.
void MultimodeFilter::LadderLowPass(int voice, const float* input, float previousInput, float* output)
{
    Voice& v = mVoices[voice];
    const float q = v.q;
    bool spread = false;
    if (mFmStatic)
    {
        const float f = ClampCutoff(v.fT * mExp512.Lookup(mFm[0]), mRates.top * (1.0f - q / 64.0f));
        const float ratio = f / v.fU;
        if (ratio < 0.9f || ratio > 1.1f)
        {
            mFmStatic = false;
            std::fill_n(mFm.get() + 1, mBlock - 1, mFm[0]);
            spread = true;
        }
        else
        {
            v.fU = f;
        }
    }

    // The recursion runs after every voice is prepared, several voices at a time.
    LadderLanes& lanes = mLadders;
    const int l = lanes.count++;
    mLadderVoices[static_cast<std::size_t>(l)] = voice;
    mLadderOutputs[static_cast<std::size_t>(l)] = output;
    lanes.feedbackAmount[l] = v.ladderFeedbackAmount;
    lanes.feedback[l] = v.ladderFeedback;
    lanes.smoothedCutoff[l] = v.fS;
    lanes.cutoff[l] = v.fT;
    lanes.twoQ[l] = 2.0f * q;
    lanes.previousInput[l] = previousInput;
    for (int s = 0; s < 4; ++s)
    {
        lanes.stageInput[static_cast<std::size_t>(s)][l] = v.stageInput[static_cast<std::size_t>(s)];
        lanes.stageOutput[static_cast<std::size_t>(s)][l] = v.stageOutput[static_cast<std::size_t>(s)];
    }
    mLadderInputs[static_cast<std::size_t>(l)] = input;
    // The lookup is the same for every sample of a block-rate FM (also when
    // the ladder has just spread it over the block).
    bool constant = true;
    for (int i = 1; i < mBlock && constant && !mFmStatic && !spread; ++i)
        constant = mFm[i] == mFm[0];
    // With the flag at 1 only row 0 is written, and the later rows may still hold factors from an
    // earlier block.
    lanes.constantFm[l] = mFmStatic || constant ? 1.0f : 0.0f;
    lanes.fmFactor[0][l] = mExp512.Lookup(mFm[0]);
    if (lanes.constantFm[l] == 0.0f)
        for (int i = 1; i < mBlock; ++i)
            lanes.fmFactor[static_cast<std::size_t>(i)][l] = mExp512.Lookup(mFm[i]);
}

// Transposes the inputs into rows, runs the ladders, transposes the results back and returns each
// lane's memory to its voice. The lane count is reset at the end so the next block starts with
// none.
void MultimodeFilter::RunLadders()
{
    LadderLanes& lanes = mLadders;
    if (lanes.count == 0)
        return;
    lanes.halfTop = 0.5f * mRates.top;
    lanes.radiansPerHz = static_cast<float>(2.0 * kPi) / mRates.sampleRate;
    // Lanes beyond the count get a valid dummy buffer instead of pointers left from an earlier
    // block.
    for (int l = lanes.count; l < LadderLanes::kLanes; ++l)
    {
        mLadderInputs[static_cast<std::size_t>(l)] = mIdleLane.data();
        mLadderOutputs[static_cast<std::size_t>(l)] = mIdleLane.data();
    }
    VoicesToRows(mLadderInputs.data(), 0, lanes.count - 1, mBlock, lanes.input[0].data());
    RunLadderLanes(lanes, mBlock);
    RowsToVoices(lanes.output[0].data(), mLadderOutputs.data(), 0, lanes.count - 1, mBlock);
    for (int l = 0; l < lanes.count; ++l)
    {
        Voice& v = mVoices[mLadderVoices[static_cast<std::size_t>(l)]];
        PublishRows(mLadderVoices[static_cast<std::size_t>(l)], lanes.output[0].data(), l);
        for (int s = 0; s < 4; ++s)
        {
            v.stageInput[static_cast<std::size_t>(s)] = FlushState(lanes.stageInput[static_cast<std::size_t>(s)][l]);
            v.stageOutput[static_cast<std::size_t>(s)] = FlushState(lanes.stageOutput[static_cast<std::size_t>(s)][l]);
        }
        v.ladderFeedbackAmount = lanes.feedbackAmount[l];
        v.ladderFeedback = FlushState(lanes.feedback[l]);
        v.fS = lanes.smoothedCutoff[l];
    }
    lanes.count = 0;
}

void MultimodeFilter::HighPassCoefficients(float frequency, double& g, double& h) const
{
    const Design::HighPassSection section = Design::CascadeHighPass(frequency, mRates);
    g = section.g;
    h = section.h;
}

double MultimodeFilter::LowPassPole(float frequency) const
{
    return Design::CascadeLowPassPole(frequency, mRates);
}

// Four first-order high-pass sections in series. A steady cutoff within 5 % of the last one is
// taken at once with one set of coefficients; a larger step glides per sample. With a target of
// 1000 Hz, 960 Hz jumps and 900 Hz glides.
void MultimodeFilter::CascadeHighPass(Voice& v, const float* input, float* output)
{
    double g = 0.0, h = 0.0;
    if (mFmStatic)
    {
        const float f = ClampCutoff(v.fT * mExp512.Lookup(mFm[0]), mRates.top);
        if (std::fabs(f - v.fU) > 0.05f * f)
        {
            mFmStatic = false;
            // The sample loop reads mFm[i] once the flag is false, so the single value has to fill
            // the block first.
            std::fill_n(mFm.get() + 1, mBlock - 1, mFm[0]);
        }
        else
        {
            v.fU = f;
            HighPassCoefficients(v.fU, g, h);
        }
    }
    auto& y = v.cascade;
    for (int i = 0; i < mBlock; ++i)
    {
        if (!mFmStatic)
        {
            v.fU -= (v.fU - v.fT * mExp512.Lookup(mFm[i])) * mS01;
            HighPassCoefficients(v.fU, g, h);
        }
        double in = input[i];
        double previousIn = v.cascadeInput;
        v.cascadeInput = in;
        for (int s = 0; s < 4; ++s)
        {
            const double out = FlushState((in - previousIn) * h + g * y[s]);
            // A section's previous input is the previous output of the section before it, so y[s]
            // must be saved before it is overwritten. Only the first section needs cascadeInput.
            previousIn = y[s];
            y[s] = out;
            in = out;
        }
        output[i] = static_cast<float>(in);
    }
}

void MultimodeFilter::CascadeBand(Voice& v, const float* input, float* output)
{
    const bool bandPass = v.type == static_cast<int>(FilterType::CascadeBandPass);
    // The index comes from the address, so v must be an element of mVoices and never a copy.
    const int voice = static_cast<int>(&v - mVoices.data());
    const ModuleVoiceState* resonancePort = mInputs[kResonance].Read(voice);
    const bool resonancePatched = resonancePort != nullptr && resonancePort->data != nullptr;
    // The high-pass edge is the lower one for the band-pass, the upper one for the band-reject.
    const float highPassSign = bandPass ? -1.0f : 1.0f;
    auto edges = [&](int i, float fm, float& highPassEdge, float& lowPassEdge) {
        const float spread = mRawResonance + mAmounts[3] * (resonancePatched ? resonancePort->data[i] : 0.0f);
        const float centre = v.fT * mExp512.Lookup(fm);
        highPassEdge = ClampCutoff(centre * mExp8.Lookup(highPassSign * spread), mRates.top);
        lowPassEdge = ClampCutoff(centre * mExp8.Lookup(-highPassSign * spread), mRates.top);
    };

    double g = 0.0, h = 0.0, pole = 0.0;
    if (mFmStatic)
    {
        float first, second;
        edges(0, mFm[0], first, second);
        // The low-pass edge tolerates only a 1 % jump, but 5 % when resonance is patched. On this
        // block-rate path the resonance is read from sample 0 alone.
        const float secondLimit = resonancePatched ? 0.05f : 0.01f;
        if (std::fabs(first - v.fU) > 0.05f * first || std::fabs(second - v.fU2) > secondLimit * second)
        {
            mFmStatic = false;
            std::fill_n(mFm.get() + 1, mBlock - 1, mFm[0]);
        }
        else
        {
            v.fU = first;
            v.fU2 = second;
            HighPassCoefficients(v.fU, g, h);
            pole = LowPassPole(v.fU2);
        }
    }
    auto& s = v.cascade;
    for (int i = 0; i < mBlock; ++i)
    {
        if (!mFmStatic)
        {
            float first, second;
            edges(i, mFm[i], first, second);
            v.fU -= (v.fU - first) * mS01;
            v.fU2 -= (v.fU2 - second) * mS01;
            HighPassCoefficients(v.fU, g, h);
            pole = LowPassPole(v.fU2);
        }
        const double x = input[i];
        const double rest = 1.0 - pole;
        // The band-pass runs four low/high pairs in series, with the low-pass memory at even and
        // the high-pass memory at odd positions. Each high-pass takes its previous input from the
        // low-pass memory in front of it, so cascadeInput is not needed.
        if (bandPass)
        {
            double in = x;
            for (int p = 0; p < 4; ++p)
            {
                const double previousLow = s[2 * p];
                const double low = FlushState(pole * previousLow + rest * in);
                s[2 * p] = low;
                const double high = FlushState((low - previousLow) * h + g * s[2 * p + 1]);
                s[2 * p + 1] = high;
                in = high;
            }
            output[i] = static_cast<float>(in);
        }
        else
        {
            // The band-reject runs both chains in parallel on the same input and adds them:
            // positions 0 to 3 hold the low-passes, 4 to 7 the high-passes.
            double low = x;
            for (int p = 0; p < 4; ++p)
            {
                s[p] = FlushState(pole * s[p] + rest * low);
                low = s[p];
            }
            double high = x;
            double previousIn = v.cascadeInput;
            v.cascadeInput = x;
            for (int p = 4; p < 8; ++p)
            {
                const double out = FlushState((high - previousIn) * h + g * s[p]);
                previousIn = s[p];
                s[p] = out;
                high = out;
            }
            output[i] = static_cast<float>(low + high);
        }
    }
}

} // namespace Corvane::Processor

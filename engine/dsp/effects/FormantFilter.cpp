/*
 * Runs the audio of sounding voices through up to four bell filters in series whose coefficients
 * glide toward their targets. Messages change only stored settings and flags; the design work
 * happens in Process. There PrepareVoice combines the shared formant values with the voice's
 * modulation and loads the enabled formants into lanes, the lanes filter the voices side by side,
 * and TakeLane brings the memories back for the next block. Process does nothing until Init has
 * succeeded, and Init sets the default sample rate, so the real rate has to follow it.
 */
#include "engine/dsp/effects/FormantFilter.h"

#include "engine/dsp/contract/ModuleAllocation.h"
#include "engine/dsp/contract/Smoothing.h"
#include "engine/dsp/effects/EffectCommon.h"
#include "engine/dsp/simd/VoiceRows.h"
#include "engine/include/FilterType.h"

#include <algorithm>
#include <cmath>

namespace Corvane::Processor
{
namespace
{
constexpr float kMinFrequency = 30.0f;
constexpr float kMaxFrequency = 20000.0f;
constexpr float kMaxQuality = 40.0f;
// 5 ms, in hundredths of the rate as the glide is defined.
constexpr float kGlideTime = 0.5f;

bool SameDesign(const FormantFilter::Formant& a, const FormantFilter::Formant& b)
{
    return a.frequency == b.frequency && a.gainDb == b.gainDb && a.quality == b.quality;
}
} // namespace

FormantFilter::FormantFilter()
{
    Construct();
}

FormantFilter::~FormantFilter()
{
    Destroy();
}

void FormantFilter::Construct()
{
    for (auto& port : mPorts)
        port.Reset();
    for (auto& input : mInputs)
        input = CableInput(PortKindBit(PortKind::Signal));
    mVoices.fill(Voice{});
    mFlags = OutputGroupFlags{};
}

int FormantFilter::Init(const ModuleConfig& config)
{
    // The block must not be longer than kBlockLength, since mRows and mIdleLane have that fixed
    // size.
    mBlock = config.blockLength;
    mHistory = config.historyLength;
    SetVoiceCount(config.voiceCount);
    const bool allocated = AllocateOrReport("formant filter", [&] {
        mOutputs.Allocate(mHistory, mBlock);
        mExp512.Acquire(config.exp512, TableKind::Exp512);
        mTangent.Acquire(config.tangent, TableKind::Tangent);
    });
    if (!allocated)
    {
        Destroy();
        return 1;
    }
    // An audio output: readers take it per sample.
    mOutputs.AttachSignalPorts(mPorts.data(), 0);
    mVoices.fill(Voice{});
    mBank = FormantFilterDesign::FormantBank{};
    mAmounts.fill(Amounts{});
    mVowelAmount = 0.0f;
    SetSampleRate(kDefaultSampleRate);
    return 0;
}

void FormantFilter::SetVoiceCount(int voices)
{
    mVoiceCount = std::clamp(voices, 1, kVoiceSlots);
}

void FormantFilter::SetSampleRate(float rate)
{
    if (!IsUsableSampleRate(rate))
        return;
    mSampleRate = rate;
    // kGlideTime * rate / 100 is the time constant in samples: at 48000 Hz that is 240, which
    // gives a step of 1 - exp(-1/240), about 0.00416 of the remaining distance per sample.
    mGlide = 1.0 - std::exp(-1.0 / (kGlideTime * rate / 100.0f));
    // The designs depend on the rate: every formant starts afresh.
    for (Voice& voice : mVoices)
        for (VoiceFormant& formant : voice.formants)
            formant.state = kVoiceFree;
}

// The ports point into the output buffers, so they are cleared with them; a reader would otherwise
// follow a stale pointer.
void FormantFilter::Destroy()
{
    mOutputs.Free();
    mExp512.Release();
    mTangent.Release();
    for (auto& port : mPorts)
        port.data = nullptr;
}

// PrepareVoice switches a formant off for a voice once its gain is 0 dB, so a changed setting has
// to switch it on again.
void FormantFilter::EnableForAllVoices(int formant)
{
    for (Voice& voice : mVoices)
        voice.formants[formant].enabled = true;
}

void FormantFilter::LoadVowel(float position)
{
    mBank.LoadVowel(position);
    for (int k = 0; k < kFormants; ++k)
        EnableForAllVoices(k);
}

void FormantFilter::Update(const EngineMessage& message, int code)
{
    switch (code)
    {
    case kCodeVoiceCount:
        SetVoiceCount(message.i[0]);
        break;
    case kCodeGate:
        // An index past the voice count lands on the last voice in use: with 3 voices, index 5
        // sets voice 2. Raise the count before sending gates to added voices.
        mVoices[std::clamp(message.index, 0, mVoiceCount - 1)].gate = message.i[0];
        break;
    case kCodeFormant:
    {
        const int k = std::clamp(message.index, 0, kFormants - 1);
        Formant band = mBank.Band(k);
        SetIfFinite(band.frequency, message.f[0]);
        SetIfFinite(band.gainDb, message.f[1]);
        SetIfFinite(band.quality, message.f[2]);
        if (mBank.SetBand(k, band))
            EnableForAllVoices(k);
        break;
    }
    case kCodeFormantAmounts:
    {
        Amounts& amounts = mAmounts[std::clamp(message.index, 0, kFormants - 1)];
        SetIfFinite(amounts.frequency, message.f[3]);
        SetIfFinite(amounts.gain, message.f[4]);
        SetIfFinite(amounts.resonance, message.f[5]);
        break;
    }
    case kCodeVowel:
        SetIfFinite(mVowelAmount, message.f[1]);
        if (std::isfinite(message.f[0]) && mBank.SetVowel(message.f[0]))
            for (int k = 0; k < kFormants; ++k)
                EnableForAllVoices(k);
        break;
    default:
        break;
    }
}

void FormantFilter::Process()
{
    if (!mOutputs.IsAllocated())
        return;
    if (mFlags.active == 0)
    {
        mFlags.ClearOnce([this] { mOutputs.FillAll(0.0f); });
        return;
    }
    // Every sounding voice is prepared first, in voice order (a vowel input
    // reloads the shared formant values for the voices after it); the
    // formants then filter the voices side by side.
    std::array<const float*, kVoiceSlots> inputs;
    std::array<float*, kVoiceSlots> outputs;
    // Only the voices from first to last are converted. When voices 0 and 2 sound, voice 1 lies
    // between them and still needs a valid address to read and write, which the idle lane
    // supplies.
    inputs.fill(mIdleLane.data());
    outputs.fill(mIdleLane.data());
    mRunning.fill(0u);
    int first = kVoiceSlots;
    int last = -1;
    for (int v = 0; v < mVoiceCount; ++v)
    {
        Voice& voice = mVoices[v];
        if (voice.gate != kVoiceSounding)
        {
            // Silence is written once as the voice stops. Voices start with processed set, so
            // their first idle block clears the output too.
            if (voice.processed)
            {
                mOutputs.Fill(v, 0.0f);
                voice.processed = false;
            }
            continue;
        }
        // Has to precede PrepareVoice, which takes the flag back when there is no audio input.
        voice.processed = true;
        mOutputs.MoveHistory(v);
        const float* input = PrepareVoice(v);
        if (input == nullptr)
            continue;
        inputs[static_cast<std::size_t>(v)] = input;
        outputs[static_cast<std::size_t>(v)] = mOutputs.Data(v);
        first = std::min(first, v);
        last = v;
    }
    if (last < first)
        return;
    VoicesToRows(inputs.data(), first, last, mBlock, mRows[0].data());
    RunBiquadStagesInRows(mLanes.data(), mRunning.data(), kFormants, mRows[0].data(), mBlock, 1.0 - mGlide);
    RowsToVoices(mRows[0].data(), outputs.data(), first, last, mBlock);
    // Only lanes marked in this block are copied back, as the others hold values from earlier
    // blocks. A mask of 0b101 yields voice 0, then voice 2.
    for (int k = 0; k < kFormants; ++k)
        for (std::uint32_t run = mRunning[k]; run != 0u; run &= run - 1u)
            TakeLane(__builtin_ctz(run), k);
}

// Modulation acts once per block, through its first sample. On false, value is left untouched, so
// callers have to test the result before using it.
bool FormantFilter::ReadModulation(Input input, int voice, float& value) const
{
    const ModuleVoiceState* port = mInputs[input].Read(voice);
    if (port == nullptr || port->data == nullptr)
        return false;
    value = FiniteOrZero(port->data[0]);
    return true;
}

void FormantFilter::Design(const Formant& setting, BiquadCoefficients& out) const
{
    BiquadDesign::Design(static_cast<int>(FilterType::Bell), setting.frequency, setting.quality, setting.gainDb,
                         mSampleRate, mTangent, out);
}

const float* FormantFilter::PrepareVoice(int voice)
{
    Voice& v = mVoices[voice];
    const ModuleVoiceState* audio = mInputs[kAudio].Read(voice);
    if (audio == nullptr || audio->data == nullptr)
    {
        mOutputs.Fill(voice, 0.0f);
        v.processed = false;
        return nullptr;
    }

    float vowel = 0.0f;
    // At full amount an input of 1 moves the position by half the range: position 0.25, amount 0.4
    // and input 1 give 0.4 * 1 * 0.5 + 0.25 = 0.45.
    if (ReadModulation(kVowel, voice, vowel))
    {
        // The formant values are shared: voices with different vowel inputs take turns.
        const float w = std::clamp(mVowelAmount * vowel * 0.5f + mBank.VowelPosition(), 0.0f, 1.0f);
        // Compares with the voice's own last position, so a steady input does not reload the vowel
        // each block. The initial -1 lies outside 0 to 1 and forces the first load.
        if (w != v.vowelApplied)
        {
            LoadVowel(w);
            v.vowelApplied = w;
        }
    }

    for (int k = 0; k < kFormants; ++k)
    {
        VoiceFormant& formant = v.formants[k];
        if (!formant.enabled)
            continue;
        const Amounts& amounts = mAmounts[k];
        Formant use = mBank.Band(k);
        float m = 0.0f;
        if (ReadModulation(FormantInput(k, kFrequency), voice, m))
            use.frequency = std::clamp(use.frequency * mExp512.Lookup(amounts.frequency * m), kMinFrequency,
                                       kMaxFrequency);
        if (ReadModulation(FormantInput(k, kGain), voice, m))
            use.gainDb = amounts.gain * m * 12.0f + use.gainDb;
        // Far below -100 dB the design would overflow.
        use.gainDb = std::clamp(use.gainDb, kMinModulatedGainDb, kMaxModulatedGainDb);
        if (ReadModulation(FormantInput(k, kResonance), voice, m))
            use.quality = std::clamp(amounts.resonance * m * 40.0f + use.quality, kMinQuality, kMaxQuality);

        // On first use, or after a rate change, there is no valid old design to glide from: the
        // coefficients jump to the targets and the memories are cleared.
        if (formant.state != kVoiceSounding)
        {
            Design(use, formant.targets);
            formant.coefficients = formant.targets;
            formant.x1 = formant.x2 = formant.y1 = formant.y2 = 0.0;
            formant.design = use;
            formant.state = kVoiceSounding;
        }
        else if (!SameDesign(use, formant.design))
        {
            // Only the targets move here; coefficients and memories carry on, so the sound glides
            // to the new design instead of clicking.
            Design(use, formant.targets);
            formant.design = use;
        }
        UseLane(voice, k);
        // A formant at 0 dB passes the block once and is skipped from now on.
        formant.enabled = use.gainDb != 0.0f;
    }
    return audio->data;
}

void FormantFilter::UseLane(int voice, int formant)
{
    const VoiceFormant& f = mVoices[voice].formants[formant];
    BiquadLane& lane = mLanes[static_cast<std::size_t>(formant * kVoiceSlots + voice)];
    const BiquadCoefficients& t = f.targets;
    // The tolerance grows with the target, 2.9e-15 for a target of -1.9, to allow for rounding in
    // larger coefficients.
    bool settled = true;
    for (int k = 0; k < 5; ++k)
        settled = settled && std::fabs(f.coefficients[k] - t[k]) <= 1.0e-15 * (1.0 + std::fabs(t[k]));
    // Each coefficient glides toward its target: c -= (c - target) * g, as
    // its distance to the target shrinking by 1 - g per sample.
    lane.targets = t;
    lane.gliding = !settled;
    // A coefficient at 1.2 with target 1.0 starts at distance 0.2; after 240 samples at 48000 Hz
    // about 0.074 is left.
    for (int k = 0; k < 5; ++k)
        lane.distances[k] = settled ? 0.0 : f.coefficients[k] - t[k];
    lane.x1 = f.x1;
    lane.x2 = f.x2;
    lane.y1 = f.y1;
    lane.y2 = f.y2;
    mRunning[formant] |= 1u << voice;
}

void FormantFilter::TakeLane(int voice, int formant)
{
    VoiceFormant& f = mVoices[voice].formants[formant];
    const BiquadLane& lane = mLanes[static_cast<std::size_t>(formant * kVoiceSlots + voice)];
    // Rebuilds each coefficient from what is left of its distance, so the next UseLane continues
    // there. A settled lane takes the targets exactly.
    if (lane.gliding)
        for (int k = 0; k < 5; ++k)
            f.coefficients[k] = lane.targets[k] + lane.distances[k];
    else
        f.coefficients = lane.targets;
    f.x1 = lane.x1;
    f.x2 = lane.x2;
    f.y1 = FlushState(lane.y1);
    f.y2 = FlushState(lane.y2);
}

} // namespace Corvane::Processor

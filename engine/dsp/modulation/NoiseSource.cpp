/*
 * Generates chaotic white and pink noise and runs two one-pole filters, a block at a time, for the
 * voices that sound. Init has to succeed before Process does anything, because it allocates the
 * buffers and seeds the voices. Update changes voice states, the voice count and the filter
 * targets; Process then moves the shared poles towards those targets and fills the outputs that
 * have readers, white before pink and both before the filters. Map, pink and filter states belong
 * to each voice and carry over from block to block.
 */
#include "engine/dsp/modulation/NoiseSource.h"

#include "engine/dsp/contract/ModuleAllocation.h"
#include "engine/dsp/contract/Smoothing.h"
#include "engine/dsp/modulation/ModulationCommon.h"

#include <algorithm>
#include <cmath>

namespace Corvane::Processor
{

NoiseSource::NoiseSource()
{
    Construct();
}

NoiseSource::~NoiseSource()
{
    Destroy();
}

// Leaves the noise maps at 0, where the logistic map stays for ever, so Init has to follow to seed
// them. Buffers are not touched here.
void NoiseSource::Construct()
{
    for (auto& ports : mPorts)
        for (auto& port : ports)
            port.Reset();
    for (auto& input : mInputs)
        input = CableInput(PortKindBit(PortKind::Signal));
    mVoices.fill(Voice{});
    mOutputReaders.Reset();
    mFlags = OutputGroupFlags{};
    mLowPass = Pole{};
    mHighPass = Pole{};
}

int NoiseSource::Init(const ModuleConfig& config)
{
    mBlock = config.blockLength;
    mHistory = config.historyLength;
    SetVoiceCount(config.voiceCount);
    const bool allocated = AllocateOrReport("noise source", [&] {
        for (auto& buffers : mBuffers)
            buffers.Allocate(mHistory, mBlock);
        // One block per lane, so four lanes can write at once without overlapping.
        mScratch = std::make_unique<float[]>(static_cast<std::size_t>(kLanes * mBlock));
    });
    if (!allocated)
    {
        // Also drops whatever was allocated before the failure, so Process finds no buffers and
        // returns.
        Destroy();
        return 1;
    }
    for (int k = 0; k < kOutputCount; ++k)
        mBuffers[k].AttachSignalPorts(mPorts[k].data(), 0);
    // Each voice its own seeds and map factors: voices started together differ.
    for (int v = 0; v < kVoiceSlots; ++v)
    {
        Voice& voice = mVoices[v];
        voice = Voice{};
        // Voice 0 starts its maps at 0.1 and 0.6, voice 3 at 0.13 and 0.63.
        voice.map = {0.1 + 0.01 * v, 0.6 + 0.01 * v};
        // Factors stay just below 4: x (1 - x) is at most 0.25, so x remains below 1. At exactly 4
        // a map could land on 1, then fall to 0 and stay there.
        voice.factor = {4.0 * (0.9999999 + v * 1e-10), 4.0 * (0.9999998 + v * 1e-10)};
    }
    mLowPass = Pole{};
    mHighPass = Pole{};
    // Comes after the block length and the poles are set, since it reads both.
    SetSampleRate(kDefaultSampleRate);
    return 0;
}

void NoiseSource::SetVoiceCount(int voices)
{
    // At least one voice remains, which keeps the upper bound mVoiceCount - 1 in Update valid.
    mVoiceCount = std::clamp(voices, 1, kVoiceSlots);
}

void NoiseSource::SetSampleRate(float rate)
{
    // An unusable rate leaves the previous rate and coefficients in force.
    if (!IsUsableSampleRate(rate))
        return;
    mSampleRate = rate;
    mSamplePeriod = 1.0f / rate;
    // A 5 ms time constant, applied once per block.
    mPoleCoefficient = 1.0f - std::exp(-200.0f * static_cast<float>(mBlock) / rate);
    // The poles belong to frequencies, so a new rate moves their targets.
    SetFrequency(mLowPass, mLowPass.frequency);
    SetFrequency(mHighPass, mHighPass.frequency);
}

// Sets only the target; Process glides the pole to it, so a frequency change does not jump. The
// target falls from 1 at 0 Hz to 0 at half the sample rate: 12000 Hz at 48000 gives x = -0.5 and a
// target of 0.25. A non-finite frequency counts as 0 Hz.
void NoiseSource::SetFrequency(Pole& pole, float frequency) const
{
    const float nyquist = mSampleRate * 0.5f;
    pole.frequency = std::isfinite(frequency) ? std::clamp(frequency, 0.0f, nyquist) : 0.0f;
    const float x = 2.0f * pole.frequency / mSampleRate - 1.0f;
    pole.target = x * x;
}

void NoiseSource::Destroy()
{
    for (auto& buffers : mBuffers)
        buffers.Free();
    mScratch.reset();
    for (auto& ports : mPorts)
        for (auto& port : ports)
            port.data = nullptr;
}

void NoiseSource::Update(const EngineMessage& message, int code)
{
    switch (code)
    {
    case kCodeVoiceCount:
        SetVoiceCount(message.i[0]);
        break;
    case kCodeVoiceState:
        // An index out of range lands on the nearest voice in use: with 3 voices, index 7 sets
        // voice 2.
        mVoices[std::clamp(message.index, 0, mVoiceCount - 1)].state = message.i[0];
        break;
    case kCodeFrequencies:
        if (message.f[kLowPassHz] != mLowPass.frequency)
            SetFrequency(mLowPass, message.f[kLowPassHz]);
        if (message.f[kHighPassHz] != mHighPass.frequency)
            SetFrequency(mHighPass, message.f[kHighPassHz]);
        break;
    default:
        break;
    }
}

// The map states are left alone, because zeroing them would stop the noise for good.
void NoiseSource::ClearAll()
{
    for (auto& buffers : mBuffers)
        buffers.FillAll(0.0f);
    for (Voice& voice : mVoices)
    {
        voice.pink.fill(PinkState{});
        voice.lowPass = voice.highPass = voice.highPassPrevious = 0.0f;
    }
}

void NoiseSource::Process()
{
    if (!mBuffers[0].IsAllocated())
        return;
    if (mFlags.active == 0)
    {
        mFlags.ClearOnce([this] { ClearAll(); });
        return;
    }
    // Each block closes a fixed share of the gap. With 64 samples at 48000 Hz the coefficient is
    // about 0.234, so a gap of 1 shrinks to 0.766, then to about 0.587.
    mLowPass.pole -= (mLowPass.pole - mLowPass.target) * mPoleCoefficient;
    mHighPass.pole -= (mHighPass.pole - mHighPass.target) * mPoleCoefficient;
    // Packs the sounding voices together, so that voices 0, 2 and 5 share one group of lanes
    // despite the gaps.
    std::array<int, kVoiceSlots> voices{};
    int count = 0;
    for (int v = 0; v < mVoiceCount; ++v)
        if (mVoices[v].state == kVoiceSounding)
            voices[count++] = v;
    // Pink is filtered from white, so a reader of either one needs the map to run.
    if (IsUsed(kWhite1) || IsUsed(kPink1))
        RunNoise(0, voices.data(), count);
    if (IsUsed(kWhite2) || IsUsed(kPink2))
        RunNoise(1, voices.data(), count);
    for (int k = 0; k < count; ++k)
    {
        if (IsUsed(kLowPass))
            RunLowPass(voices[k]);
        if (IsUsed(kHighPass))
            RunHighPass(voices[k]);
    }
}

void NoiseSource::RunNoise(int noise, const int* voices, int count)
{
    const Output white = noise == 0 ? kWhite1 : kWhite2;
    const Output pink = noise == 0 ? kPink1 : kPink2;
    for (int first = 0; first < count; first += kLanes)
    {
        // Six voices make one group of four and one of two.
        const int lanes = std::min(kLanes, count - first);
        double x[kLanes];
        double factor[kLanes];
        float* w[kLanes];
        // Lanes without a voice run on zeros into their scratch block, which lets the inner loop
        // keep a fixed width. Scratch also takes the white of a voice when only its pink is read.
        for (int l = 0; l < kLanes; ++l)
        {
            w[l] = mScratch.get() + l * mBlock;
            x[l] = 0.0;
            factor[l] = 0.0;
            if (l >= lanes)
                continue;
            const int v = voices[first + l];
            x[l] = mVoices[v].map[noise];
            factor[l] = mVoices[v].factor[noise];
            if (IsUsed(white))
            {
                mBuffers[white].MoveHistory(v);
                w[l] = mBuffers[white].Data(v);
            }
        }
        for (int i = 0; i < mBlock; ++i)
            for (int l = 0; l < kLanes; ++l)
            {
                // With a factor near 4, x = 0.1 becomes about 0.36 and gives the sample -0.28; the
                // next x is about 0.92 and gives 0.84.
                x[l] = factor[l] * x[l] * (1.0 - x[l]);
                w[l][i] = static_cast<float>(2.0 * x[l] - 1.0);
            }
        for (int l = 0; l < lanes; ++l)
        {
            const int v = voices[first + l];
            // The next block continues the chain from here. A noise without readers does not
            // advance.
            mVoices[v].map[noise] = x[l];
            if (IsUsed(pink))
            {
                // Has to happen before the next group, which overwrites the scratch blocks.
                mBuffers[pink].MoveHistory(v);
                RunPink(w[l], mBuffers[pink].Data(v), mVoices[v].pink[noise]);
            }
        }
    }
}

void NoiseSource::RunPink(const float* white, float* out, PinkState& state) const
{
    // Plain locals and a pairwise sum keep the six recursions independent.
    double b0 = state.b[0], b1 = state.b[1], b2 = state.b[2], b3 = state.b[3];
    double b4 = state.b[4], b5 = state.b[5], b6 = state.b[6];
    for (int i = 0; i < mBlock; ++i)
    {
        const double in = white[i];
        b0 = 0.99886 * b0 + 0.0555179 * in;
        b1 = 0.99332 * b1 + 0.0750759 * in;
        b2 = 0.969 * b2 + 0.153852 * in;
        b3 = 0.8665 * b3 + 0.3104856 * in;
        b4 = 0.55 * b4 + 0.5329522 * in;
        b5 = -0.7616 * b5 - 0.016898 * in;
        out[i] = static_cast<float>(0.25 * (((b0 + b1) + (b2 + b3)) + ((b4 + b5) + (b6 + 0.5362 * in))));
        // Set after the output is formed, so the sum uses the value from the previous sample.
        b6 = 0.115926 * in;
    }
    state.b = {b0, b1, b2, b3, b4, b5, b6};
}

// With p = 0.25 and a state of 0, a constant input of 1 gives 0.75, then 0.9375. At p = 1 the
// output holds its last value, at p = 0 it equals the input.
void NoiseSource::RunLowPass(int voice)
{
    const ModuleVoiceState* input = mInputs[kLowPassInput].Read(voice);
    if (input == nullptr || input->data == nullptr)
        return; // an unpatched input leaves the output as it is
    mBuffers[kLowPass].MoveHistory(voice);
    float* out = mBuffers[kLowPass].Data(voice);
    const float* x = input->data;
    // y = x + p (y - x), as y = p y + (1 - p) x.
    const float p = mLowPass.pole;
    // Writes only the drive; the recursion below turns it into the output in place. Each input
    // sample is read before its slot is written, so input and output may be the same buffer.
    for (int i = 0; i < mBlock; ++i)
        out[i] = (1.0f - p) * x[i];
    Voice& state = mVoices[voice];
    state.lowPass = FlushTiny(OnePoleInPlace(out, mBlock, p, state.lowPass));
}

// With p = 0.25, an input stepping from 0 to 1 gives 0.25, then 0.0625, as only changes drive the
// recursion.
void NoiseSource::RunHighPass(int voice)
{
    const ModuleVoiceState* input = mInputs[kHighPassInput].Read(voice);
    if (input == nullptr || input->data == nullptr)
        return;
    mBuffers[kHighPass].MoveHistory(voice);
    float* out = mBuffers[kHighPass].Data(voice);
    const float* x = input->data;
    // y = (y + x - xprev) p, as y = p y + p (x - xprev).
    const float p = mHighPass.pole;
    Voice& state = mVoices[voice];
    // Backwards, so that an output patched into its own input reads its
    // previous block, as a sample-by-sample loop would.
    const float last = x[mBlock - 1];
    for (int i = mBlock - 1; i > 0; --i)
        out[i] = p * (x[i] - x[i - 1]);
    // The difference for the first sample reaches back to the last input of the previous block, so
    // the block boundary leaves no step.
    out[0] = p * (x[0] - state.highPassPrevious);
    state.highPass = FlushTiny(OnePoleInPlace(out, mBlock, p, state.highPass));
    // Uses the copy taken before the loop, because x may be the buffer that was just overwritten.
    state.highPassPrevious = last;
}

} // namespace Corvane::Processor

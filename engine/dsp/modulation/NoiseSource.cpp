#include "engine/dsp/modulation/NoiseSource.h"

#include "engine/dsp/contract/ModuleAllocation.h"
#include "engine/dsp/contract/Smoothing.h"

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

void NoiseSource::Construct()
{
    for (auto& ports : mPorts)
        for (auto& port : ports)
            port.Reset();
    for (auto& input : mInputs)
        input = CableInput(PortKindBit(PortKind::Signal));
    mVoices.fill(Voice{});
    mOutputReaders.fill(0);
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
        mScratch = std::make_unique<float[]>(static_cast<std::size_t>(mBlock));
    });
    if (!allocated)
    {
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
        voice.map1 = 0.1 + 0.01 * v;
        voice.factor1 = 4.0 * (0.9999999 + v * 1e-10);
        voice.map2 = 0.6 + 0.01 * v;
        voice.factor2 = 4.0 * (0.9999998 + v * 1e-10);
    }
    mLowPass = Pole{};
    mHighPass = Pole{};
    SetSampleRate(kDefaultSampleRate);
    return 0;
}

void NoiseSource::SetVoiceCount(int voices)
{
    mVoiceCount = std::clamp(voices, 1, kVoiceSlots);
}

void NoiseSource::RemoveOutputReader(Output output)
{
    if (mOutputReaders[output] > 0)
        --mOutputReaders[output];
}

void NoiseSource::SetSampleRate(float rate)
{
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

void NoiseSource::ClearAll()
{
    for (auto& buffers : mBuffers)
        buffers.FillAll(0.0f);
    for (Voice& voice : mVoices)
    {
        voice.pink1 = PinkState{};
        voice.pink2 = PinkState{};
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
    mLowPass.pole -= (mLowPass.pole - mLowPass.target) * mPoleCoefficient;
    mHighPass.pole -= (mHighPass.pole - mHighPass.target) * mPoleCoefficient;
    for (int v = 0; v < mVoiceCount; ++v)
    {
        Voice& voice = mVoices[v];
        if (voice.state != kVoiceSounding)
            continue;
        if (IsUsed(kWhite1) || IsUsed(kPink1))
            RunNoise(v, kWhite1, kPink1, voice.map1, voice.factor1, voice.pink1);
        if (IsUsed(kWhite2) || IsUsed(kPink2))
            RunNoise(v, kWhite2, kPink2, voice.map2, voice.factor2, voice.pink2);
        if (IsUsed(kLowPass))
            RunLowPass(v);
        if (IsUsed(kHighPass))
            RunHighPass(v);
    }
}

void NoiseSource::RunNoise(int voice, Output white, Output pink, double& map, double factor, PinkState& state)
{
    float* w = mScratch.get();
    if (IsUsed(white))
    {
        mBuffers[white].MoveHistory(voice);
        w = mBuffers[white].Data(voice);
    }
    double x = map;
    for (int i = 0; i < mBlock; ++i)
    {
        x = factor * x * (1.0 - x);
        w[i] = static_cast<float>(2.0 * x - 1.0);
    }
    map = x;
    if (!IsUsed(pink))
        return;
    mBuffers[pink].MoveHistory(voice);
    float* out = mBuffers[pink].Data(voice);
    std::array<double, 7> b = state.b;
    for (int i = 0; i < mBlock; ++i)
    {
        const double in = w[i];
        b[0] = 0.99886 * b[0] + 0.0555179 * in;
        b[1] = 0.99332 * b[1] + 0.0750759 * in;
        b[2] = 0.969 * b[2] + 0.153852 * in;
        b[3] = 0.8665 * b[3] + 0.3104856 * in;
        b[4] = 0.55 * b[4] + 0.5329522 * in;
        b[5] = -0.7616 * b[5] - 0.016898 * in;
        out[i] = static_cast<float>(0.25 * (b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + 0.5362 * in));
        b[6] = 0.115926 * in;
    }
    state.b = b;
}

void NoiseSource::RunLowPass(int voice)
{
    const ModuleVoiceState* input = mInputs[kLowPassInput].Read(voice);
    if (input == nullptr || input->data == nullptr)
        return; // an unpatched input leaves the output as it is
    mBuffers[kLowPass].MoveHistory(voice);
    float* out = mBuffers[kLowPass].Data(voice);
    const float* x = input->data;
    const float p = mLowPass.pole;
    float y = mVoices[voice].lowPass;
    for (int i = 0; i < mBlock; ++i)
    {
        y = x[i] + p * (y - x[i]);
        out[i] = y;
    }
    mVoices[voice].lowPass = FlushTiny(y);
}

void NoiseSource::RunHighPass(int voice)
{
    const ModuleVoiceState* input = mInputs[kHighPassInput].Read(voice);
    if (input == nullptr || input->data == nullptr)
        return;
    mBuffers[kHighPass].MoveHistory(voice);
    float* out = mBuffers[kHighPass].Data(voice);
    const float* x = input->data;
    const float p = mHighPass.pole;
    Voice& state = mVoices[voice];
    float y = state.highPass;
    float previous = state.highPassPrevious;
    for (int i = 0; i < mBlock; ++i)
    {
        y = (y + x[i] - previous) * p;
        previous = x[i];
        out[i] = y;
    }
    state.highPass = FlushTiny(y);
    state.highPassPrevious = previous;
}

} // namespace Corvane::Processor

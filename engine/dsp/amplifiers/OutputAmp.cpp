#include "engine/dsp/amplifiers/OutputAmp.h"

#include "engine/dsp/contract/ModuleAllocation.h"
#include "engine/dsp/contract/Smoothing.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace Corvane::Processor
{
namespace
{
constexpr float kLn10 = 2.302585093f;

float ExponentialGain(float amount, float modulator)
{
    const float exponent = std::clamp(2.0f * amount * FiniteOrZero(modulator), -OutputAmp::kMaxAmExponent,
                                      OutputAmp::kMaxAmExponent);
    return std::exp(exponent * kLn10);
}
} // namespace

OutputAmp::OutputAmp()
{
    Construct();
}

OutputAmp::~OutputAmp()
{
    Destroy();
}

void OutputAmp::Construct()
{
    for (auto& port : mPorts)
        port.Reset();
    for (auto& input : mInputs)
        input = CableInput(PortKindBit(PortKind::Signal));
    mFlags = OutputGroupFlags{};
}

int OutputAmp::Init(const ModuleConfig& config)
{
    mBlock = config.blockLength;
    mHistory = config.historyLength;
    SetVoiceCount(config.voiceCount);
    const bool allocated = AllocateOrReport("output amplifier", [&] {
        mOutputs.Allocate(mHistory, mBlock);
        mWork = std::make_unique<float[]>(static_cast<std::size_t>(mHistory + mBlock));
        mClipper.Init();
    });
    if (!allocated)
    {
        Destroy();
        return 1;
    }
    mOutputs.AttachSignalPorts(mPorts.data(), 0);
    mVoiceStates.fill(kVoiceFree);
    mNonSilent.fill(1);
    mDcStates.fill(0.0f);
    mAmStates.fill(1.0f);
    SetSampleRate(kDefaultSampleRate);
    return 0;
}

void OutputAmp::SetVoiceCount(int voices)
{
    mVoiceCount = std::clamp(voices, 1, kVoiceSlots);
}

void OutputAmp::SetSampleRate(float rate)
{
    if (!IsUsableSampleRate(rate))
        return;
    mSampleRate = rate;
    mDcPole = std::pow(10.0f, -16.0f / rate);
    mAmSampleCoefficient = 1.0f - std::exp(-1.0f / (rate * 0.001f));
    mAmBlockCoefficient = 1.0f - std::exp(-1000.0f * static_cast<float>(mBlock) / rate);
    mVolumeCoefficient = 1.0f - std::exp(-100.0f * static_cast<float>(mBlock) / rate);
}

void OutputAmp::Destroy()
{
    mOutputs.Free();
    mWork.reset();
    mClipper.Release();
    for (auto& port : mPorts)
        port.data = nullptr;
}

void OutputAmp::Update(const EngineMessage& message, int code)
{
    switch (code)
    {
    case kCodeVoiceCount:
        SetVoiceCount(message.i[0]);
        break;
    case kCodeVoiceState:
        mVoiceStates[std::clamp(message.index, 0, mVoiceCount - 1)] = message.i[0];
        break;
    case kCodeAmAmount:
        mAmAmount = FiniteOrZero(message.f[0]);
        break;
    case kCodeClip:
        mClip = message.i[0] != 0 ? 1 : 0;
        break;
    case kCodeRunAllVoices:
        mRunAllVoices = 1;
        break;
    case kCodeRunSoundingVoices:
        mRunAllVoices = 0;
        break;
    case kCodeVolume:
        if (std::isfinite(message.f[0]))
            mVolumeTarget = std::pow(10.0f, message.f[0] * 0.05f);
        break;
    default:
        break;
    }
}

void OutputAmp::ClearAll()
{
    mOutputs.FillAll(0.0f);
    mClipper.ClearAll();
    mDcStates.fill(0.0f);
}

const float* OutputAmp::VoiceGain(int voice)
{
    float* work = mWork.get();
    const ModuleVoiceState* envelope = mInputs[kEnvelope].Read(voice);
    if (envelope == nullptr || envelope->data == nullptr)
    {
        std::fill_n(work, mBlock, 0.0f);
        return work;
    }
    const float* env = envelope->data;
    const ModuleVoiceState* am = mInputs[kAm].Read(voice);
    if (am == nullptr || am->data == nullptr)
        return env;
    float state = mAmStates[voice];
    if (am->controlFlag != 0)
    {
        state += (ExponentialGain(mAmAmount, am->data[0]) - state) * mAmBlockCoefficient;
        for (int i = 0; i < mBlock; ++i)
            work[i] = state * env[i];
    }
    else
    {
        for (int i = 0; i < mBlock; ++i)
        {
            state += (ExponentialGain(mAmAmount, am->data[i]) - state) * mAmSampleCoefficient;
            work[i] = state * env[i];
        }
    }
    mAmStates[voice] = state;
    return work;
}

void OutputAmp::Process()
{
    if (!mOutputs.IsAllocated())
        return;
    if (mFlags.active == 0)
    {
        mFlags.ClearOnce([this] { ClearAll(); });
        return;
    }
    mVolume += (mVolumeTarget - mVolume) * mVolumeCoefficient;
    const float pole = mDcPole;
    const float rest = 1.0f - pole;
    for (int v = 0; v < kVoiceSlots; ++v)
    {
        const bool process = mRunAllVoices != 0 ? v < mVoiceCount : mVoiceStates[v] == kVoiceSounding;
        if (!process)
        {
            mDcStates[v] = 0.0f;
            if (mClip != 0)
                mClipper.ClearVoice(v);
            continue;
        }
        const float* work = VoiceGain(v);
        mOutputs.MoveHistory(v);
        float* out = mOutputs.Data(v);
        const ModuleVoiceState* input = mInputs[kAudio].Read(v);
        if (input != nullptr && input->data != nullptr)
        {
            const float* x = input->data;
            const float volume = mVolume;
            // The DC tracker b = x (1 - P) + b P, four samples per step so
            // that only one multiply-add per step waits for the previous one.
            const float p2 = pole * pole;
            const float p3 = p2 * pole;
            const float p4 = p2 * p2;
            float b = mDcStates[v];
            int i = 0;
            for (; i + 4 <= mBlock; i += 4)
            {
                const float x0 = x[i], x1 = x[i + 1], x2 = x[i + 2], x3 = x[i + 3];
                const float b0 = pole * b + rest * x0;
                const float b1 = p2 * b + rest * (pole * x0 + x1);
                const float b2 = p3 * b + rest * (p2 * x0 + pole * x1 + x2);
                const float b3 = p4 * b + rest * (p3 * x0 + p2 * x1 + pole * x2 + x3);
                out[i] = (x0 - b0) * work[i] * volume;
                out[i + 1] = (x1 - b1) * work[i + 1] * volume;
                out[i + 2] = (x2 - b2) * work[i + 2] * volume;
                out[i + 3] = (x3 - b3) * work[i + 3] * volume;
                b = b3;
            }
            for (; i < mBlock; ++i)
            {
                b = x[i] * rest + b * pole;
                out[i] = (x[i] - b) * work[i] * volume;
            }
            mDcStates[v] = FlushTiny(b);
        }
        else
        {
            // Without an input the voice is silent, not a repeat of its last block.
            std::fill_n(out, mBlock, 0.0f);
        }
        if (mClip != 0)
            mClipper.Process(out, mBlock, v);
        if (work[0] != 0.0f)
        {
            mNonSilent[v] = 1;
        }
        else if (mNonSilent[v] != 0)
        {
            mNonSilent[v] = 0;
            for (int i = 0; i < mBlock; ++i)
                out[i] = FlushTiny(out[i]);
        }
    }
}

} // namespace Corvane::Processor

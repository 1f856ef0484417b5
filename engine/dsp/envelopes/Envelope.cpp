#include "engine/dsp/envelopes/Envelope.h"

#include "engine/dsp/contract/ModuleAllocation.h"
#include "engine/dsp/contract/Smoothing.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace Corvane::Processor
{
namespace
{
float AtLeast(float value, float minimum)
{
    return value >= minimum ? value : minimum;
}

float FiniteOr(float value, float fallback)
{
    return std::isfinite(value) ? value : fallback;
}

/** The one-pole recursion y += (target - y) * c written as the distance to
    the target shrinking by keep = 1 - c per sample (a single multiply in the
    loop). Writes samples from i until the block ends or arrived holds after a
    sample; returns the next index and leaves the last value in y. */
template <typename T, typename Arrived>
int Approach(float* data, int i, int end, T& y, T target, T keep, Arrived arrived)
{
    T distance = y - target;
    while (i < end)
    {
        distance *= keep;
        const T value = target + distance;
        data[i++] = static_cast<float>(value);
        if (arrived(value))
        {
            y = value;
            return i;
        }
    }
    y = target + distance;
    return i;
}
} // namespace

Envelope::Envelope()
{
    Construct();
}

Envelope::~Envelope()
{
    Destroy();
}

void Envelope::Construct()
{
    for (auto& port : mPorts)
        port.Reset();
    mVoices.fill(Voice{});
    mTrigger.UnbindAll();
    mFlags = OutputGroupFlags{};
}

int Envelope::Init(const ModuleConfig& config)
{
    mBlock = config.blockLength;
    mHistory = config.historyLength;
    SetVoiceCount(config.voiceCount);
    mFollowMonophonicTrigger = config.followMonophonicTrigger;
    const bool allocated = AllocateOrReport("envelope", [&] {
        mBuffers.Allocate(mHistory, mBlock);
    });
    if (!allocated)
    {
        Destroy();
        return 1;
    }
    mBuffers.AttachSignalPorts(mPorts.data(), 1);
    mVoices.fill(Voice{});
    SetSampleRate(kDefaultSampleRate);
    return 0;
}

void Envelope::SetVoiceCount(int voices)
{
    mVoiceCount = std::clamp(voices, 1, kVoiceSlots);
}

void Envelope::Update(const EngineMessage& message, int code)
{
    if (code == kCodeSettings)
    {
        mAttackMs = AtLeast(message.f[kAttackMs], kMinAttackMs);
        mSlopeMs = AtLeast(message.f[kSlopeMs], kMinSlopeMs);
        mDecayMs = AtLeast(message.f[kDecayMs], kMinDecayMs);
        mReleaseMs = AtLeast(message.f[kReleaseMs], kMinReleaseMs);
        mSlopeLevel = FiniteOr(message.f[kSlopeLevel], 1.0f);
        mSustainLevel = FiniteOr(message.f[kSustainLevel], 1.0f);
        mLoop = message.i[kLoop] != 0 ? 1 : 0;
        mRestart = message.i[kRestart] != 0 ? 1 : 0;
        RecomputeCoefficients();
    }
    else if (code == kCodeHold)
    {
        mHold = message.i[kHold] != 0 ? 1 : 0;
    }
}

void Envelope::SetSampleRate(float rate)
{
    if (!IsUsableSampleRate(rate))
        return;
    mSampleRate = rate;
    mSamplesPerMs = rate / 1000.0f;
    mSamplePeriod = 1.0f / rate;
    mBlocksPerMs = mSamplesPerMs / static_cast<float>(mBlock);
    mMsPerBlock = 1.0f / mBlocksPerMs;
    RecomputeCoefficients();
}

void Envelope::RecomputeCoefficients()
{
    // Times of 0 (before the first update) keep the instant coefficient.
    auto coefficient = [this](float ms) { return ms > 0.0f ? SmoothingCoefficient(mSamplesPerMs, ms) : 1.0f; };
    mAttackCoefficient = coefficient(mAttackMs);
    mSlopeCoefficient = coefficient(mSlopeMs);
    mDecayCoefficient = coefficient(mDecayMs);
    mReleaseCoefficient = coefficient(mReleaseMs);
}

void Envelope::Destroy()
{
    mBuffers.Free();
    for (auto& port : mPorts)
        port.data = nullptr;
}

void Envelope::EndVoice(int voice)
{
    Voice& v = mVoices[voice];
    v.stage = EnvelopeStage::Idle;
    v.loopFlag = 0;
    v.previousGate = 0;
}

void Envelope::ResetVoices()
{
    for (int v = 0; v < kVoiceSlots; ++v)
        EndVoice(v);
}

void Envelope::ClearAll()
{
    mBuffers.FillAll(0.0f);
    for (auto& voice : mVoices)
    {
        voice.stage = EnvelopeStage::Idle;
        voice.lastOutput = 0.0f;
    }
}

void Envelope::ProcessOrClear()
{
    if (mFlags.active != 0)
        Process();
    else
        mFlags.ClearOnce([this] { ClearAll(); });
}

void Envelope::Process()
{
    if (!mBuffers.IsAllocated())
        return;
    int highest = -1;
    for (int v = kVoiceSlots - 1; v >= 0; --v)
    {
        const EnvelopeStage stage = mVoices[v].stage;
        if (stage != EnvelopeStage::Finished && stage != EnvelopeStage::Idle)
        {
            highest = v;
            break;
        }
    }
    const int range = std::max(highest + 1, mVoiceCount);
    for (int v = 0; v < range; ++v)
    {
        EvaluateGate(v);
        RunVoice(v);
    }
}

void Envelope::EvaluateGate(int voice)
{
    const ModuleVoiceState* port = mTrigger.Bound(voice);
    if (port == nullptr || port->kind != PortKind::Gate)
        return;
    // A monophonic gate source writes voice 0 only: the AUX envelopes follow
    // it for every voice, the VCA ones read each voice's own record.
    if (port->monophonic != 0 && mFollowMonophonicTrigger != 0)
        port = mTrigger.Read(voice);
    const GateState* gate = port->gate.state;
    if (gate == nullptr)
        return;
    Voice& v = mVoices[voice];
    if (gate->level != v.previousGate || gate->retrigger == 1)
    {
        if (gate->level != 0)
        {
            if (mRestart != 0)
            {
                v.stage = EnvelopeStage::Restart;
                v.peak = 1.0f;
            }
            else
            {
                v.stage = EnvelopeStage::Attack;
                v.peak = std::min(v.lastOutput + 1.0f, 1.05f);
            }
            v.blocksSinceTrigger = 0;
            v.blocksInRelease = 0;
            v.loopFlag = mLoop;
        }
        else
        {
            v.loopFlag = 0;
            v.stage = EnvelopeStage::Release;
        }
    }
    v.previousGate = gate->level;
}

void Envelope::RunVoice(int voice)
{
    Voice& v = mVoices[voice];
    float* data = mBuffers.Data(voice);
    if (v.stage == EnvelopeStage::Idle)
    {
        if (v.lastOutput != 0.0f)
        {
            v.lastOutput = 0.0f;
            mBuffers.Fill(voice, 0.0f);
        }
        return;
    }

    ++v.blocksSinceTrigger;
    if (v.stage == EnvelopeStage::Release && v.loopFlag == 0)
        ++v.blocksInRelease;
    mBuffers.MoveHistory(voice);
    if (v.stage == EnvelopeStage::Finished)
        return;

    float y = RecursionStart(data);
    const int block = mBlock;
    int i = 0;

    if (v.stage == EnvelopeStage::Sustain && v.loopFlag != 0)
        v.stage = EnvelopeStage::Release;

    if (v.stage == EnvelopeStage::Restart)
    {
        Approach<float>(data, i, block, y, mReleaseFloor, 1.0f - mRestartCoefficient, [](float) { return false; });
        i = block;
        v.stage = EnvelopeStage::Attack;
    }

    while (i < block)
    {
        switch (v.stage)
        {
        case EnvelopeStage::Attack:
        {
            double yd = y;
            const double arrived = static_cast<double>(v.peak) - mStageThreshold;
            i = Approach<double>(data, i, block, yd, static_cast<double>(v.peak) * mAttackTargetFactor,
                                 1.0 - static_cast<double>(mAttackCoefficient), [arrived](double x) { return x > arrived; });
            if (yd > arrived)
                v.stage = mSlopeLevel == 1.0f ? EnvelopeStage::Decay : EnvelopeStage::Slope;
            y = static_cast<float>(yd);
            break;
        }
        case EnvelopeStage::Slope:
        {
            double yd = y;
            const double arrived = static_cast<double>(mSlopeLevel) + mStageThreshold;
            i = Approach<double>(data, i, block, yd, mSlopeLevel, 1.0 - static_cast<double>(mSlopeCoefficient),
                                 [arrived](double x) { return x < arrived; });
            if (yd < arrived)
                v.stage = EnvelopeStage::Decay;
            y = static_cast<float>(yd);
            break;
        }
        case EnvelopeStage::Decay:
        {
            const float arrived = mSustainLevel + mStageThreshold;
            i = Approach<float>(data, i, block, y, mSustainLevel, 1.0f - mDecayCoefficient,
                                [arrived](float x) { return x < arrived; });
            if (y < arrived)
                v.stage = EnvelopeStage::Sustain;
            break;
        }
        case EnvelopeStage::Sustain:
            i = Approach<float>(data, i, block, y, mSustainLevel, 1.0f - mSustainCoefficient,
                                [](float) { return false; });
            break;
        case EnvelopeStage::Release:
        {
            if (mHold != 0)
            {
                i = Approach<float>(data, i, block, y, mSustainLevel, 1.0f - mDecayCoefficient,
                                    [](float) { return false; });
                break;
            }
            // Once the release has ended only the stage changes: the rest of
            // the block still follows the release recursion.
            const float threshold = mReleaseThreshold;
            i = Approach<float>(data, i, block, y, mReleaseFloor, 1.0f - mReleaseCoefficient,
                                [threshold](float x) { return x < threshold; });
            if (i < block || y < threshold)
            {
                v.stage = v.loopFlag != 0 ? EnvelopeStage::Attack : EnvelopeStage::Finished;
                i = Approach<float>(data, i, block, y, mReleaseFloor, 1.0f - mReleaseCoefficient,
                                    [](float) { return false; });
            }
            y = FlushTiny(y);
            break;
        }
        default:
            i = block;
            break;
        }
    }
    v.lastOutput = y;
}

} // namespace Corvane::Processor

/*
 * Turns each voice's audio input into its finished output block: DC removal, gain from envelope
 * and AM, smoothed volume, then optional clipping. Init has to succeed first, because Process
 * returns at once while the outputs are unallocated; Update changes the settings between blocks.
 * Process works in three passes: it prepares the voices one by one through VoiceGain, runs them
 * together in mLanes, then finishes each voice on its own. The DC trackers, AM gains and clipper
 * lines carry over from block to block per voice, while mLanes holds a DC tracker only for the
 * length of the joint pass.
 */
#include "engine/dsp/amplifiers/OutputAmp.h"

#include "engine/dsp/contract/ModuleAllocation.h"
#include "engine/dsp/contract/Smoothing.h"
#include "engine/dsp/simd/VoiceRows.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace Corvane::Processor
{
namespace
{
constexpr float kLn10 = 2.302585093f;

// Computes 10 to the power 2 * amount * modulator. An amount of 0.5 with a modulator of 1 gives an
// exponent of 1 and a gain of 10; the clamp to +-2 keeps the gain between 0.01 and 100.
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
    // The voice lanes hold one engine block.
    if (config.blockLength < 1 || config.blockLength > kBlockLength)
        return 1;
    mBlock = config.blockLength;
    mHistory = config.historyLength;
    SetVoiceCount(config.voiceCount);
    const bool allocated = AllocateOrReport("output amplifier", [&] {
        mOutputs.Allocate(mHistory, mBlock);
        // One work block per voice: the voices' gains are used side by side.
        mWork = std::make_unique<float[]>(static_cast<std::size_t>(kVoiceSlots) * static_cast<std::size_t>(mBlock));
        mClipper.Init();
    });
    // Allocation can stop halfway, so Destroy frees whatever was already obtained before the
    // failure is returned.
    if (!allocated)
    {
        Destroy();
        return 1;
    }
    mOutputs.AttachSignalPorts(mPorts.data(), 0);
    mVoiceStates.fill(kVoiceFree);
    mNonSilent.fill(1);
    mDcStates.fill(0.0f);
    // A gain of 1 is what a modulator of 0 produces, so the AM smoothing starts from the neutral
    // value.
    mAmStates.fill(1.0f);
    // Has to follow the assignment of mBlock, which the per-block coefficients are computed from.
    SetSampleRate(kDefaultSampleRate);
    return 0;
}

void OutputAmp::SetVoiceCount(int voices)
{
    // The lower bound of 1 also keeps mVoiceCount - 1 a valid upper limit for the index clamp in
    // Update.
    mVoiceCount = std::clamp(voices, 1, kVoiceSlots);
}

void OutputAmp::SetSampleRate(float rate)
{
    // A rejected rate leaves the previous rate and all coefficients in force.
    if (!IsUsableSampleRate(rate))
        return;
    mSampleRate = rate;
    // The tracker's memory shrinks by a factor of 10^16 per second, a time constant of about 27 ms
    // at any rate. At 48000 Hz the pole is about 0.99923.
    mDcPole = std::pow(10.0f, -16.0f / rate);
    // AM gain follows its target with a 1 ms time constant, stepped per sample here and per block
    // in the next line. The volume below uses 10 ms: a block of 64 at 48000 Hz covers about 12.5 %
    // of the remaining distance.
    mAmSampleCoefficient = 1.0f - std::exp(-1.0f / (rate * 0.001f));
    mAmBlockCoefficient = 1.0f - std::exp(-1000.0f * static_cast<float>(mBlock) / rate);
    mVolumeCoefficient = 1.0f - std::exp(-100.0f * static_cast<float>(mBlock) / rate);
}

void OutputAmp::Destroy()
{
    mOutputs.Free();
    mWork.reset();
    mClipper.Release();
    // The ports must not keep pointing at sample memory that has just been freed.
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
        // A non-finite level leaves the old target in place. Otherwise decibels become a linear
        // factor: -6 dB gives 10^-0.3, about 0.5.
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

// Returns either the voice's own slice of mWork or, without AM, the envelope's data itself with no
// copy. Process compares that pointer to tell the two cases apart. A missing envelope yields a
// block of zeros, so the voice is silent.
const float* OutputAmp::VoiceGain(int voice)
{
    float* work = mWork.get() + static_cast<std::size_t>(voice) * static_cast<std::size_t>(mBlock);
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
    // A control-rate modulator is read once, at its first value, and the smoothed gain is held for
    // the block. From a state of 1 towards 10 with a coefficient of 0.736, the whole block uses
    // about 7.6.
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
    // Moves once per block, and the lanes apply the result as a constant. Both values start at 0,
    // so the output stays silent until a volume message arrives.
    mVolume += (mVolumeTarget - mVolume) * mVolumeCoefficient;
    // Every processed voice is prepared first; the DC trackers and gains
    // then run side by side, and each voice's block is finished after.
    std::array<bool, kVoiceSlots> processed{};
    std::array<bool, kVoiceSlots> withInput{};
    std::array<float, kVoiceSlots> firstGain{};
    std::array<const float*, kVoiceSlots> inputs;
    std::array<const float*, kVoiceSlots> gains;
    std::array<float*, kVoiceSlots> outputs;
    // Voices between first and last that do not run still occupy a lane, so their pointers need
    // somewhere valid to read and write.
    inputs.fill(mIdleLane.data());
    gains.fill(mIdleLane.data());
    outputs.fill(mIdleLane.data());
    AmplifierLanes& lanes = mLanes;
    // The ports the lanes' inputs and gains come from: a gain of AM times
    // envelope has none.
    std::array<const ModuleVoiceState*, kVoiceSlots> inputPorts;
    std::array<const ModuleVoiceState*, kVoiceSlots> gainPorts;
    for (int v = 0; v < kVoiceSlots; ++v)
    {
        const bool process = mRunAllVoices != 0 ? v < mVoiceCount : mVoiceStates[v] == kVoiceSounding;
        if (!process)
        {
            // A voice that is not running loses its DC and clipper memory, so its next note starts
            // from zero.
            mDcStates[v] = 0.0f;
            if (mClip != 0)
                mClipper.ClearVoice(v);
            continue;
        }
        processed[static_cast<std::size_t>(v)] = true;
        const float* work = VoiceGain(v);
        firstGain[static_cast<std::size_t>(v)] = work[0];
        mOutputs.MoveHistory(v);
        const ModuleVoiceState* input = mInputs[kAudio].Read(v);
        if (input != nullptr && input->data != nullptr)
        {
            withInput[static_cast<std::size_t>(v)] = true;
            inputs[static_cast<std::size_t>(v)] = input->data;
            gains[static_cast<std::size_t>(v)] = work;
            const ModuleVoiceState* envelope = mInputs[kEnvelope].Read(v);
            inputPorts[static_cast<std::size_t>(v)] = input;
            // Only an unmodified envelope can have producer rows to share; a gain computed into
            // mWork has to be transposed.
            const bool envelopeGain = envelope != nullptr && envelope->data == work;
            gainPorts[static_cast<std::size_t>(v)] = envelopeGain ? envelope : nullptr;
            outputs[static_cast<std::size_t>(v)] = mOutputs.Data(v);
            lanes.dc[static_cast<std::size_t>(v)] = mDcStates[v];
            lanes.Use(v);
        }
        else
        {
            // Without an input the voice is silent, not a repeat of its last block.
            std::fill_n(mOutputs.Data(v), mBlock, 0.0f);
        }
    }
    lanes.pole = mDcPole;
    lanes.volume = mVolume;
    // Where every lane's input (or gain) is its own voice's block as its
    // producer's lanes wrote it, all in the same rows, the lanes read those
    // rows in place of a transpose.
    auto commonRows = [&](const std::array<const ModuleVoiceState*, kVoiceSlots>& ports) -> const float* {
        const float* rows = nullptr;
        for (int v = lanes.first; v <= lanes.last; ++v)
        {
            // The port entries are set only for voices with an input, so the others must be
            // skipped before they are read. With voices 0 and 2 running, voice 1 does not prevent
            // sharing.
            if (!withInput[static_cast<std::size_t>(v)])
                continue;
            const ModuleVoiceState* port = ports[static_cast<std::size_t>(v)];
            if (port == nullptr || port->rows == nullptr || port->rowLane != v ||
                (rows != nullptr && port->rows != rows))
                return nullptr;
            rows = port->rows;
        }
        return rows;
    };
    lanes.inputRows = commonRows(inputPorts);
    lanes.gainRows = commonRows(gainPorts);
    if (lanes.inputRows == nullptr)
        VoicesToRows(inputs.data(), lanes.first, lanes.last, mBlock, lanes.input[0].data());
    if (lanes.gainRows == nullptr)
        VoicesToRows(gains.data(), lanes.first, lanes.last, mBlock, lanes.gain[0].data());
    RunAmplifierLanes(lanes, mBlock);
    RowsToVoices(lanes.output[0].data(), outputs.data(), lanes.first, lanes.last, mBlock);
    // Use only ever widens the range, so it is emptied here; otherwise lanes from earlier blocks
    // would keep running.
    lanes.first = AmplifierLanes::kLanes;
    lanes.last = -1;

    for (int v = 0; v < kVoiceSlots; ++v)
    {
        if (!processed[static_cast<std::size_t>(v)])
            continue;
        float* out = mOutputs.Data(v);
        if (withInput[static_cast<std::size_t>(v)])
            mDcStates[v] = FlushTiny(lanes.dc[static_cast<std::size_t>(v)]);
        // Also runs for a voice without an input, whose zeroed block lets the samples still in the
        // clipper's lines ring out.
        if (mClip != 0)
            mClipper.Process(out, mBlock, v);
        // The first gain value of the block stands for the whole block. When it reaches 0, the
        // output is flushed of tiny values once, and later blocks that start at 0 skip the loop
        // until the gain returns.
        if (firstGain[static_cast<std::size_t>(v)] != 0.0f)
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

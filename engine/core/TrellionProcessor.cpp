#include "engine/core/TrellionProcessor.h"

#include "engine/core/ParameterText.h"
#include "engine/core/ScopedFlushDenormals.h"
#include "engine/core/SynthEngine.h"
#include "engine/dsp/modulation/ModulationCommon.h"

#include "basictools/log/CLog.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>

namespace Corvane::Processor
{

namespace
{
constexpr int kSequencerSteps = StepSequencer::kSteps;

bool IsValueIndex(std::uint32_t index)
{
    return index < kParameterCount && kParameterTable[index].mKind != ParameterKind::kData;
}

bool IsDataIndex(std::uint32_t index)
{
    return index < kParameterCount && kParameterTable[index].mKind == ParameterKind::kData;
}

/** Copies a fixed-size block out. With data null only *size is written.
    Otherwise min(*size, block size) bytes are copied, or, with exactSize,
    the call is refused unless *size is the block size. */
template <std::size_t N>
bool CopyBlockOut(const std::array<std::uint8_t, N>& block, void* data, std::uint32_t* size, bool exactSize)
{
    if (size == nullptr)
        return false;
    if (data != nullptr)
    {
        if (exactSize && *size != N)
            return false;
        std::memcpy(data, block.data(), std::min<std::size_t>(*size, N));
    }
    *size = static_cast<std::uint32_t>(N);
    return true;
}

/** Replaces a fixed-size block: 1..N bytes (exactly N with exactSize), the
    rest zero-filled. */
template <std::size_t N>
bool CopyBlockIn(std::array<std::uint8_t, N>& block, const void* data, const std::uint32_t* size, bool exactSize)
{
    if (data == nullptr || size == nullptr || *size == 0 || *size > N || (exactSize && *size != N))
        return false;
    std::memcpy(block.data(), data, *size);
    std::fill(block.begin() + *size, block.end(), std::uint8_t{0});
    return true;
}
/** An output list with nothing in it: false, as the host expects when there
    is nothing to collect. */
template <typename T>
bool ReportEmptyList(T** items, std::uint32_t* count)
{
    if (items != nullptr)
        *items = nullptr;
    if (count != nullptr)
        *count = 0;
    return false;
}
} // namespace

TrellionProcessor::TrellionProcessor() : mFreshCores(true)
{
    FillInfoRecords();
}

TrellionProcessor::TrellionProcessor(std::unique_ptr<ISynthCore> core) : mCore(std::move(core))
{
    FillInfoRecords();
}

TrellionProcessor::~TrellionProcessor() = default;

void TrellionProcessor::FillInfoRecords()
{
    for (Info* info : {&mInfoV3, &mInfoV4, &mInfoV5, static_cast<Info*>(&mInfoV6)})
    {
        info->mParameterNumber = kParameterCount;
        info->mOutputChannelNumber = kOutputChannels;
        info->mInputChannelNumber = 0;
        info->mFeedbackChannelNumber = kFeedbackChannels;
        info->mBlockSize = kBlockSize;
        info->mInfoVersion = kInfoVersion;
        info->mAuxInputChannelNumber = kAuxInputChannels;
        info->mMidiOutputFlag = false;
        info->mSlotMidiOutputNumber = 0;
    }
    mInfoV6.mSampleRateMin = kDefaultSampleRate;
    mInfoV6.mSampleRateMax = kMaxSampleRate;
}

bool TrellionProcessor::Init(IProcessorHandler* handler)
{
    try
    {
        mHandler = handler;
        FillInfoRecords();
        // The first Init builds the engine state from the defaults; later
        // ones (a host's reset) start the sound again as the first did and
        // re-apply the stored values: a core of our own is built afresh, so
        // no voice, phase, drift, sequence or effect memory of what played
        // before remains, and the cables bind to the new modules.
        const bool reset = mCoreReady && mFreshCores;
        if (reset)
        {
            auto fresh = std::make_unique<SynthEngine>();
            if (!fresh->Init())
            {
                CLOG_LOCATED("init", CLog::kError, "Engine reset failed: a module cannot be initialised");
                return false;
            }
            mCore = std::move(fresh);
        }
        if (!mCoreReady)
        {
            mParameters.ResetToDefaults();
            if (mCore == nullptr)
                mCore = std::make_unique<SynthEngine>();
            if (!mCore->Init())
            {
                CLOG_LOCATED("init", CLog::kError, "Engine initialisation failed: a module cannot be initialised");
                mCore.reset();
                return false;
            }
            mCoreReady = true;
        }
        mCore->SetSampleRate(mSampleRate);
        mCore->Reset();
        mOutputMeter.SetSampleRate(mSampleRate);
        mParameters.ApplyAll(*mCore);
        if (reset)
            SettleAfterReset();
        return true;
    }
    catch (const std::exception& e)
    {
        CLOG_LOCATED("init", CLog::kError, "Engine initialisation failed: ", e.what());
    }
    catch (...)
    {
        CLOG_LOCATED("init", CLog::kError, "Engine initialisation failed");
    }
    mCore.reset();
    mCoreReady = false;
    return false;
}

void TrellionProcessor::SettleAfterReset() noexcept
{
    // The new modules glide from their first state to the stored values;
    // the glides run out here, as they do while a new instance waits for
    // its first note, so the host's first block after its reset plays the
    // values as they are.
    TimeInfo time;
    time.mSampleRate = mSampleRate;
    time.mTempo = mParameters.Tempo();
    float left[kBlockSize];
    float right[kBlockSize];
    const ScopedFlushDenormals denormals;
    const auto blocks = static_cast<int>(std::ceil(kResetSettleSeconds * mSampleRate / static_cast<float>(kBlockSize)));
    for (int b = 0; b < blocks; ++b)
        mCore->RenderBlock(time, left, right);
}

bool TrellionProcessor::SetSampleRate(float* sampleRate)
{
    if (sampleRate == nullptr)
        return false;
    float rate = *sampleRate;
    if (!std::isfinite(rate) || rate <= 0.0f)
    {
        CLOG("dsp", CLog::kWarning, "Invalid sample rate ", rate, ", using ", kDefaultSampleRate);
        rate = kDefaultSampleRate;
    }
    try
    {
        if (mCoreReady)
            mCore->SetSampleRate(rate);
        mSampleRate = rate;
        mOutputMeter.SetSampleRate(rate);
        return true;
    }
    catch (const std::exception& e)
    {
        CLOG_LOCATED("dsp", CLog::kError, "Sample rate ", rate, " refused: ", e.what());
    }
    return false;
}

bool TrellionProcessor::GetParameter(std::uint32_t index, float& value)
{
    if (!IsValueIndex(index))
        return false;
    value = mParameters.Value(index);
    return true;
}

bool TrellionProcessor::SetParameter(std::uint32_t index, float value)
{
    // Values outside 0..1 would index past the conversion tables of the synth core.
    if (!IsValueIndex(index) || !std::isfinite(value))
        return false;
    value = std::clamp(value, 0.0f, 1.0f);
    if (mCoreReady)
        mParameters.Set(index, value, *mCore);
    else
        mParameters.Store(index, value);
    return true;
}

bool TrellionProcessor::BeginParameterChanges()
{
    mParameters.BeginBatch();
    return true;
}

bool TrellionProcessor::EndParameterChanges()
{
    mParameters.EndBatch();
    return true;
}

void TrellionProcessor::SetTempo(float bpm)
{
    if (mCoreReady)
        mParameters.SetTempo(bpm, *mCore);
}

std::string TrellionProcessor::MakeParameterText(std::uint32_t index, float value) const
{
    return Corvane::Processor::MakeParameterText(index, value, mParameters);
}

bool TrellionProcessor::GetDataParameter(std::uint32_t index, void* data, std::uint32_t* size)
{
    return IsDataIndex(index) && CopyBlockOut(mDataBlock, data, size, false);
}

bool TrellionProcessor::SetDataParameter(std::uint32_t index, const void* data, std::uint32_t* size)
{
    return IsDataIndex(index) && CopyBlockIn(mDataBlock, data, size, false);
}

bool TrellionProcessor::GetStateBlob(void* data, std::uint32_t* size) const
{
    return CopyBlockOut(mStateBlob, data, size, true);
}

bool TrellionProcessor::SetStateBlob(const void* data, std::uint32_t* size)
{
    return CopyBlockIn(mStateBlob, data, size, true);
}

bool TrellionProcessor::GetParameterInfoAndId(std::uint32_t index, std::uint32_t& id, ParameterInfo& info)
{
    if (index >= kParameterCount)
        return false;
    const ParameterEntry& entry = kParameterTable[index];
    id = index;
    const std::size_t length = std::min(std::strlen(entry.mName), ParameterInfo::kNameSize - 1);
    std::memcpy(info.mName, entry.mName, length);
    info.mName[length] = '\0';
    if (entry.mKind == ParameterKind::kData)
    {
        info.mType = ParameterInfo::kTypeData;
        info.mDataSize = kDataBlockSize;
    }
    return true;
}

// Only version-8 block processing is implemented.
bool TrellionProcessor::Process(ProcessData*) { return false; }
bool TrellionProcessor::Process_V2(ProcessData*) { return false; }
bool TrellionProcessor::Process_V3(ProcessData*) { return false; }
bool TrellionProcessor::Process_V4(ProcessData*) { return false; }
bool TrellionProcessor::Process_V6(ProcessData*) { return false; }

bool TrellionProcessor::Process_V8(ProcessData* data)
{
    if (data == nullptr || !mCoreReady || data->mOutputs == nullptr || data->mOutputCount < kOutputChannels)
        return false;
    float* left = data->mOutputs[0];
    float* right = data->mOutputs[1];
    if (left == nullptr || right == nullptr)
        return false;
    ScopedFlushDenormals denormals;

    // The tempo-synced modules hear a new host tempo before the block.
    const auto tempo = static_cast<float>(UsableTempo(data->mExtendedTime.mTempo));
    if (tempo != mParameters.Tempo())
        mParameters.SetTempo(tempo, *mCore);

    // The host passes whole engine blocks; a remainder is not rendered.
    const std::uint32_t frames = data->mFrameCount;
    const std::uint32_t rendered = frames - frames % kBlockSize;
    for (std::uint32_t start = 0; start < rendered; start += kBlockSize)
    {
        mCore->RenderBlock(data->mExtendedTime, left + start, right + start);
        TraceFollowers(*data, start);
    }
    std::fill(left + rendered, left + frames, 0.0f);
    std::fill(right + rendered, right + frames, 0.0f);
    // The followers' channels carry as many samples as the mix: silence
    // past the blocks they traced.
    const std::uint32_t traced = std::min(rendered, kFeedbackBlockSize - kFeedbackBlockSize % kBlockSize);
    const std::uint32_t kept = std::min(frames, kFeedbackBlockSize);
    if (data->mFeedback != nullptr && traced < kept)
        for (std::uint32_t c = FollowerFeedbackChannel(0); c < kFeedbackChannels && c < data->mFeedbackCount; ++c)
            if (data->mFeedback[c] != nullptr)
                std::fill(data->mFeedback[c] + traced, data->mFeedback[c] + kept, 0.0f);
    mOutputMeter.Add(left, right, frames);
    WriteFeedback(*data, left, right);
    return true;
}

void TrellionProcessor::TraceFollowers(const ProcessData& data, std::uint32_t start) noexcept
{
    if (data.mFeedback == nullptr || start + kBlockSize > kFeedbackBlockSize)
        return;
    for (int follower = 0; follower < 4; ++follower)
    {
        const std::uint32_t channel = FollowerFeedbackChannel(follower);
        if (channel + 1 >= data.mFeedbackCount || data.mFeedback[channel] == nullptr ||
            data.mFeedback[channel + 1] == nullptr)
            continue;
        mCore->TraceFollower(follower, data.mFeedback[channel] + start, data.mFeedback[channel + 1] + start);
    }
}

void TrellionProcessor::WriteFeedback(const ProcessData& data, const float* left, const float* right) const noexcept
{
    if (data.mFeedback == nullptr || data.mFeedbackCount < 1 || data.mFeedback[0] == nullptr)
        return;
    float* mix = data.mFeedback[0];
    const std::uint32_t frames = std::min(data.mFrameCount, kFeedbackBlockSize);
    for (std::uint32_t i = 0; i < frames; ++i)
        mix[i] = 0.5f * (left[i] + right[i]);
}

bool TrellionProcessor::ProcessMidiEvent(const CorvaneMIDIPacket* packet)
{
    if (packet == nullptr)
        return false;
    if (!mCoreReady)
        return true;
    const int key = packet->mData1 & 0x7F;
    const int value = packet->mData2 & 0x7F;
    switch (packet->mStatus & 0xF0)
    {
    case 0x90:
        if (value > 0)
            mCore->NoteOn(key, value);
        else
            mCore->NoteOff(key);
        break;
    case 0x80:
        mCore->NoteOff(key);
        break;
    case 0xA0:
        mCore->SetPolyPressure(key, value);
        break;
    default: // clock (0xF8) and every other message
        break;
    }
    return true;
}

// The values the engine reports back: the oscillator parameters an
// oscillator group set, the output level and the sequencer's step when they
// changed; no output data or MIDI. The reserved slots are never relayed, so
// the list always fits.
bool TrellionProcessor::GetOutputParameterChanges(ParameterPacket** packets, std::uint32_t* count)
{
    std::uint32_t reported = 0;
    mParameters.TakeRelayed([&](std::uint32_t index, float value) {
        mOutputValues[reported++] = ParameterPacket{index, 0, value};
    });
    mOutputMeter.Take([&](std::uint32_t channel, float level) {
        mOutputValues[reported++] = ParameterPacket{channel == 0 ? kOutputLevelLeft : kOutputLevelRight, 0, level};
    });
    if (mCoreReady)
    {
        const int step = std::clamp(mCore->SequencerStep(), 0, kSequencerSteps - 1);
        if (step != mReportedStep)
        {
            mReportedStep = step;
            mOutputValues[reported++] = ParameterPacket{
                kSequencerStep, 0, (static_cast<float>(step) + 0.5f) / static_cast<float>(kSequencerSteps)};
        }
    }
    if (reported == 0)
        return ReportEmptyList(packets, count);
    if (packets != nullptr)
        *packets = mOutputValues.data();
    if (count != nullptr)
        *count = reported;
    return true;
}

bool TrellionProcessor::GetOutputDataParameterChanges(DataPacket** packets, std::uint32_t* count)
{
    return ReportEmptyList(packets, count);
}

bool TrellionProcessor::GetOutputMidiEvents(CorvaneMIDIPacket** events, std::uint32_t* count)
{
    return ReportEmptyList(events, count);
}

std::uint32_t TrellionProcessor::GetBlockSize(float)
{
    return kBlockSize;
}

} // namespace Corvane::Processor

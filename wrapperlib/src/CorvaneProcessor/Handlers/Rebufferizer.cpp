#include "wrapperlib/src/CorvaneProcessor/Handlers/Rebufferizer.h"

#include "wrapperlib/src/CorvaneProcessor/Handlers/AudioThreadLog.h"

#include "basictools/log/CLog.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace Corvane::WrapperLib
{

using Processor::CorvaneMIDIPacket;
using Processor::Info_V6;
using Processor::ParameterPacket;
using Processor::ProcessData;

namespace
{
constexpr AudioLogMessage kInputsTooMany{"process", CLog::kError, "Data input (%1%) bigger than rebufferizer init (%2%)"};
constexpr AudioLogMessage kOutputsTooMany{"process", CLog::kError,
                                          "Data output (%1%) bigger than rebufferizer init (%2%)"};
constexpr AudioLogMessage kFeedbackMismatch{"process", CLog::kError,
                                            "Data feedback (%1%) not equal to rebufferizer init (%2%)"};
constexpr AudioLogMessage kNoBlockSize{"process", CLog::kError,
                                       "Engine block size (%1%) out of range: block not processed"};

constexpr float kUnknownValue = std::numeric_limits<float>::quiet_NaN();
/** Ids above this find their history entry by a search. */
constexpr std::uint32_t kMaxIndexedId = 65535;

/** Hands the events of a source list whose offset lies below `length` to
    the destination (offset moved by hostPosition) while it has room. When
    consuming, those events leave the source and the rest move `length`
    earlier. Offsets compare as unsigned, so a negative one never goes out. */
template <typename Event>
void MoveEvents(Event* source, std::uint32_t& sourceCount, Event* destination, std::uint32_t& destinationCount,
                std::uint32_t capacity, std::uint32_t length, std::uint32_t hostPosition, bool consume)
{
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < sourceCount; ++i)
    {
        Event event = source[i];
        if (static_cast<std::uint32_t>(event.mOffset) < length)
        {
            if (destination != nullptr && destinationCount < capacity)
            {
                event.mOffset += static_cast<std::int32_t>(hostPosition);
                destination[destinationCount++] = event;
            }
        }
        else if (consume)
        {
            event.mOffset -= static_cast<std::int32_t>(length);
            source[kept++] = event;
        }
    }
    if (consume)
        sourceCount = kept;
}

// Most portions have no events to hand out: that costs one test.
template <typename Event>
[[gnu::always_inline]] inline void HandOutEvents(Event* source, std::uint32_t& sourceCount, Event* destination,
                                                 std::uint32_t& destinationCount, std::uint32_t capacity,
                                                 std::uint32_t length, std::uint32_t hostPosition, bool consume)
{
    if (source != nullptr && sourceCount != 0)
        MoveEvents(source, sourceCount, destination, destinationCount, capacity, length, hostPosition, consume);
}

/** Appends a whole list to another while it has room; empties the source. */
template <typename Event>
void AppendEvents(Event* source, std::uint32_t& sourceCount, Event* destination, std::uint32_t& destinationCount,
                  std::uint32_t capacity)
{
    if (sourceCount == 0)
        return; // the usual engine block: nothing came out
    const std::uint32_t room = capacity > destinationCount ? capacity - destinationCount : 0;
    const std::uint32_t count = std::min(sourceCount, room);
    if (count != 0)
        std::copy_n(source, count, destination + destinationCount);
    destinationCount += count;
    sourceCount = 0;
}

void CopySamples(float* destination, const float* source, std::uint32_t count)
{
    if (destination != nullptr && source != nullptr && count != 0)
        std::memcpy(destination, source, count * sizeof(float));
}

alignas(16) const std::array<float, Rebufferizer::kChannelBlockSize> kSilence{};
} // namespace

const float* Rebufferizer::Silence() noexcept
{
    return kSilence.data();
}

void Rebufferizer::ChannelGroup::Resize(std::uint32_t count)
{
    mBlocks.resize(count); // added blocks are zero-filled
    mPointers.resize(count);
    mSilentRun.assign(count, 0); // kept blocks may hold samples
    for (std::uint32_t i = 0; i < count; ++i)
        mPointers[i] = mBlocks[i].data();
}

void Rebufferizer::ChannelGroup::Clear() noexcept
{
    for (auto& block : mBlocks)
        block.fill(0.0f);
}

Rebufferizer::Rebufferizer(AudioThreadLog& log)
    : mLog(log), mEngineBlock(&log, ProcessDataWithBuffers::Capacities::None()),
      mDelayed(&log, ProcessDataWithBuffers::Capacities::None())
{
    mHistory.reserve(kHistoryCapacity);
    mGroups = std::make_unique<Group[]>(ProcessDataWithBuffers::kParametersInCapacity);
}

void Rebufferizer::SetUp(const Info_V6& info, std::uint32_t idOffset, std::uint32_t highestId)
{
    mInfo = info;
    // The lists the engine's blocks use: data parameters go to the engine
    // before the block, and the delayed record only keeps results.
    ProcessDataWithBuffers::Capacities block = ProcessDataWithBuffers::Capacities::ForEngineBlock(info);
    block.mDataIn = false;
    mEngineBlock.Make(block);
    mDelayed.Make(block.OutputsOnly());
    mInputs.Resize(info.mInputChannelNumber);
    mAuxInputs.Resize(info.mAuxInputChannelNumber);
    mOutputs.Resize(info.mOutputChannelNumber);
    mFeedback.Resize(info.mFeedbackChannelNumber);

    mEngineBlock.mInputs = mInputs.Data();
    mEngineBlock.mInputCount = mInputs.Count();
    mEngineBlock.mAuxInputs = mAuxInputs.Data();
    mEngineBlock.mAuxInputCount = mAuxInputs.Count();
    mEngineBlock.mFrameCount = info.mBlockSize;
    for (ProcessDataWithBuffers* record : {&mEngineBlock, &mDelayed})
    {
        record->mOutputs = mOutputs.Data();
        record->mOutputCount = mOutputs.Count();
        record->mFeedback = mFeedback.Data();
        record->mFeedbackCount = mFeedback.Count();
    }
    mHostInputs.assign(mInputs.Count(), nullptr);
    mHostAuxInputs.assign(mAuxInputs.Count(), nullptr);
    mHostOutputs.assign(mOutputs.Count(), nullptr);
    mEngineBlock.SetSlotMidiOutputCount(info.mSlotMidiOutputNumber);
    mDelayed.SetSlotMidiOutputCount(mEngineBlock.mSlotMidiOutputCount);

    mIdOffset = idOffset;
    mHistory.clear();
    mHistoryIndex.assign(std::min(highestId, kMaxIndexedId) + std::size_t{1}, -1);
    mResendPending = false;
    mBlockOpen = false;
    Reset();
}

void Rebufferizer::Reset() noexcept
{
    mOutputs.Clear();
    mFeedback.Clear();
    mFill = 0;
    mInputs.ForgetSilence();
    mBlockTempo = 0.0f;
    mBlockPosition = 0.0f;
    mBlockPlaying = false;
    // What was gathered or is still waiting belongs to the silenced audio.
    mEngineBlock.mParametersInCount = 0;
    mEngineBlock.mMidiInCount = 0;
    ClearEngineBlockOutputs();
    mDelayed.mMidiOutCount = 0;
    mDelayed.mParametersOutCount = 0;
    for (std::uint32_t i = 0; i < mDelayed.mSlotMidiOutputCount; ++i)
        mDelayed.mSlotMidiOutputs[i]->mCount = 0;
}

void Rebufferizer::SetBlockSize(std::uint32_t blockSize) noexcept
{
    mInfo.mBlockSize = blockSize;
    mEngineBlock.mFrameCount = blockSize;
    mFill = 0;
    mInputs.ForgetSilence();
    mBlockTempo = 0.0f;
    mBlockPosition = 0.0f;
    mBlockPlaying = false;
}

void Rebufferizer::SetRequiredBlockSize(std::optional<std::uint32_t> size) noexcept
{
    mRequiredBlockSize = size;
    if (size)
    {
        mFill = 0;
        mInputs.ForgetSilence();
    }
}

bool Rebufferizer::Process(ProcessData& outer, IEngine& engine)
{
    if (outer.mInputCount > mInfo.mInputChannelNumber)
    {
        mLog.Push(kInputsTooMany, outer.mInputCount, mInfo.mInputChannelNumber);
        return false;
    }
    if (outer.mOutputCount > mInfo.mOutputChannelNumber)
    {
        mLog.Push(kOutputsTooMany, outer.mOutputCount, mInfo.mOutputChannelNumber);
        return false;
    }
    if (outer.mFeedbackCount != mInfo.mFeedbackChannelNumber)
    {
        mLog.Push(kFeedbackMismatch, outer.mFeedbackCount, mInfo.mFeedbackChannelNumber);
        return false;
    }
    const std::uint32_t blockSize = mInfo.mBlockSize;
    if (blockSize == 0 || blockSize >= kChannelBlockSize)
    {
        mLog.Push(kNoBlockSize, blockSize);
        return false;
    }

    const std::uint32_t frames = outer.mFrameCount;
    const bool fixed = mRequiredBlockSize && *mRequiredBlockSize == frames && frames % blockSize == 0;
    const std::uint32_t version = mInfo.mInfoVersion;
    mEngineBlocks = 0;
    mFrameCount = frames;
    mShortHostBlock = frames < blockSize;

    // The block's context. The engine always gets all its output channels;
    // only the host's share is copied back.
    for (ProcessDataWithBuffers* record : {&mEngineBlock, &mDelayed})
    {
        record->mBasicTime = outer.mBasicTime;
        if (version >= 3)
        {
            record->mExtendedTime = outer.mExtendedTime;
            record->mPosition = outer.mPosition;
        }
    }
    mEngineBlock.mInputCount = outer.mInputs != nullptr ? outer.mInputCount : 0;
    if (version >= 4)
        mEngineBlock.mAuxInputCount = std::min(mAuxInputs.Count(), outer.mAuxInputs != nullptr ? outer.mAuxInputCount : 0);
    mEngineBlock.mFrameCount = blockSize;

    if (version < 3)
    {
        mTempo = outer.mBasicTime.mTempo;
        mPlaying = outer.mBasicTime.mPlaying;
        mStartPosition = 0.0f;
        mBeatsPerSample = 0.0;
    }
    else
    {
        const float rate = outer.mExtendedTime.mSampleRate;
        mTempo = outer.mExtendedTime.mTempo;
        mPlaying = outer.mExtendedTime.mPlaying;
        mStartPosition = outer.mPosition;
        mBeatsPerSample = rate > 0.0f ? (1.0 / 60.0) / rate * mTempo : 0.0;
    }

    // A run that starts from silence starts on a new engine block, whatever
    // phase the blocks before it left.
    const bool starting = mPlaying && !mHostPlaying;
    mHostPlaying = mPlaying;
    if (starting && mFill != 0 && !fixed && IsIdle())
        Reset();

    // Whole engine blocks on the host's own buffers: the engine reads and
    // writes them in place, nothing is copied.
    const bool direct = fixed && CanRenderOnHostBuffers(outer);
    const HostBufferScope onHost(*this, direct);
    GatherGroups(outer);

    std::uint32_t position = 0;
    std::uint32_t remaining = frames;
    bool firstPortion = true;
    while (remaining > 0)
    {
        const std::uint32_t fillBefore = mFill;
        if (mFill == 0)
        {
            // A new engine block begins here.
            mBlockTempo = mTempo;
            mBlockPosition = mPlaying ? static_cast<float>(position * mBeatsPerSample + mStartPosition) : 0.0f;
            mBlockPlaying = mPlaying;
            ResendHistory();
        }
        const std::uint32_t room = blockSize - mFill;
        const bool completing = remaining >= room;
        const std::uint32_t length = completing ? room : remaining;

        if (direct)
            PointAtHostBuffers(outer, position);
        else
            CopyInputs(outer, position, length);
        const bool deliver = mShortHostBlock || (completing ? mFill == 0 : mEngineBlock.mParametersInCount == 0);
        if (deliver)
            DeliverParameters(Point{position, room, mFill}, engine);
        DeliverBursts(position, length, firstPortion, length == remaining);
        if (outer.mMidiInCount != 0)
            DistributeMidi(outer, position, length);

        if (!completing)
        {
            HandOut(mDelayed, outer, position, length, true);
            mFill += length;
        }
        else
        {
            if (!fixed)
                HandOut(mDelayed, outer, position, length, true);
            SetEngineBlockTime(fillBefore, firstPortion);
            engine.ProcessEngineBlock(mEngineBlock);
            ++mEngineBlocks;
            mEngineBlock.mParametersInCount = 0;
            mEngineBlock.mMidiInCount = 0;
            if (fixed)
            {
                HandOut(mEngineBlock, outer, position, length, false, !direct);
                ClearEngineBlockOutputs();
            }
            else
            {
                MoveResultsToDelayed();
            }
            mFill = 0;
        }
        // The span reaches back to the portion's first sample: a change there
        // is the portion's last one, and the history must end with its value.
        UpdateHistory(Point{position + length - 1, length, static_cast<std::int64_t>(mFill) - 1}, engine);
        position += length;
        remaining -= length;
        firstPortion = false;
    }
    EndHostBlock();
    return true;
}

// ---------------------------------------------------------------------------
// Parameters

void Rebufferizer::GatherGroups(const ProcessData& outer)
{
    // A block the engine left by an exception did not clear its marks.
    if (mBlockOpen)
        for (HistoryEntry& entry : mHistory)
            entry.mInBlock = false;
    mBlockOpen = true;
    mGroupCount = 0;
    const ParameterPacket* packets = outer.mParametersIn;
    if (packets == nullptr)
        return;
    // Groups never outnumber the packets, nor these the places.
    const std::uint32_t count = std::min(outer.mParametersInCount, ProcessDataWithBuffers::kParametersInCapacity);
    const bool known = !mHistory.empty();
    for (std::uint32_t i = 0; i < count;)
    {
        const std::uint32_t id = packets[i].mId;
        std::int32_t latest = packets[i].mOffset;
        std::uint32_t end = i + 1;
        for (; end < count && packets[end].mId == id; ++end)
            latest = std::max(latest, packets[end].mOffset);
        Group& group = mGroups[mGroupCount++];
        group.mBegin = packets + i;
        group.mCount = end - i;
        group.mLatest = latest;
        group.mHistory = -1;
        group.mBurst = false;
        for (std::uint32_t k = i + 1; k < end && !group.mBurst; ++k)
            group.mBurst = packets[k].mOffset == packets[k - 1].mOffset;
        if (known)
            if (HistoryEntry* entry = FindHistory(id))
            {
                entry->mInBlock = true;
                group.mHistory = static_cast<std::int32_t>(entry - mHistory.data());
            }
        i = end;
    }
}

// Inlined: the group's entry is known almost always.
[[gnu::always_inline]] inline Rebufferizer::HistoryEntry* Rebufferizer::GroupHistory(Group& group)
{
    if (group.mHistory < 0)
        return FindGroupHistory(group);
    ++mHistoryReads;
    return &mHistory[static_cast<std::size_t>(group.mHistory)];
}

Rebufferizer::HistoryEntry* Rebufferizer::FindGroupHistory(Group& group)
{
    HistoryEntry* entry = FindHistory(group.Id());
    if (entry != nullptr)
        group.mHistory = static_cast<std::int32_t>(entry - mHistory.data());
    return entry;
}

void Rebufferizer::ValueBefore(Group& group, const Point& point, IEngine& engine, std::int64_t& time, float& value)
{
    // What a packet already gathered for this engine block says, else the
    // engine's own value, taken as the value at the host block's start.
    const std::uint32_t id = group.Id();
    const ParameterPacket* gathered = nullptr;
    if (mShortHostBlock)
        for (std::uint32_t i = mEngineBlock.mParametersInCount; i-- > 0 && gathered == nullptr;)
            if (mEngineBlock.mParametersIn[i].mId == id)
                gathered = &mEngineBlock.mParametersIn[i];
    if (gathered != nullptr)
    {
        time = point.mHostSample - point.mEnginePosition + gathered->mOffset;
        value = gathered->mValue;
        return;
    }
    time = 0;
    value = engine.GetEngineValue(id);
    group.mHistory = AddHistory(id, mHostTime, value, value);
}

// Inlined into its two callers: it runs for every group at every portion.
[[gnu::always_inline]] inline bool Rebufferizer::ValueAt(Group& group, const Point& point, IEngine& engine,
                                                         float& value)
{
    const std::int64_t at = point.mHostSample;
    const ParameterPacket& last = group.Last();
    if (last.mOffset == at)
    {
        value = last.mValue;
        return true;
    }

    // The previous point: the group's last change at or before this sample,
    // else the last value known from earlier blocks, else one ValueBefore
    // finds.
    const ParameterPacket* previous = nullptr;
    const ParameterPacket* next = nullptr;
    if (group.mCount == 1)
    {
        // The usual group: one change, which is the previous point or the next.
        if (last.mOffset < at)
        {
            if (at - point.mSpan < last.mOffset)
            {
                value = last.mValue; // the change happened since the previous point
                return true;
            }
            return false;
        }
        next = &last;
    }
    else
    {
        for (std::uint32_t i = 0; i < group.mCount; ++i)
        {
            const ParameterPacket& packet = group.mBegin[i];
            if (packet.mOffset <= at)
                previous = &packet;
            else if (next == nullptr)
                next = &packet;
        }
    }
    std::int64_t previousTime = 0;
    float previousValue = 0.0f;
    if (previous != nullptr)
    {
        previousTime = previous->mOffset;
        previousValue = previous->mValue;
    }
    else if (const HistoryEntry* entry = GroupHistory(group))
    {
        previousTime = entry->mTime - mHostTime;
        previousValue = entry->mValue;
    }
    else
    {
        ValueBefore(group, point, engine, previousTime, previousValue);
    }

    if (previousTime >= at)
    {
        value = previousValue;
        return true;
    }
    if (next != nullptr)
    {
        const double ratio = static_cast<double>(at - previousTime) / static_cast<double>(next->mOffset - previousTime);
        value = static_cast<float>(previousValue + (next->mValue - previousValue) * ratio);
        return true;
    }
    if (at - point.mSpan < last.mOffset)
    {
        value = last.mValue; // the last change happened since the previous point
        return true;
    }
    return false;
}

void Rebufferizer::DeliverParameters(const Point& point, IEngine& engine)
{
    const auto offset = static_cast<std::int32_t>(point.mEnginePosition);
    const std::int64_t time = mHostTime + point.mHostSample;
    for (std::uint32_t g = 0; g < mGroupCount; ++g)
    {
        Group& group = mGroups[g];
        if (group.mBurst)
            continue;
        // A group whose changes all lie before the span has nothing new to give.
        if (group.EndsBefore(point.mHostSample - point.mSpan))
            continue;
        float value = 0.0f;
        if (ValueAt(group, point, engine, value) && AppendParameter(group.Id(), offset, value))
            MarkSent(group, time, value);
    }
}

void Rebufferizer::DeliverBursts(std::uint32_t position, std::uint32_t length, bool first, bool last)
{
    const std::int64_t end = std::int64_t{position} + length;
    for (std::uint32_t g = 0; g < mGroupCount; ++g)
    {
        Group& group = mGroups[g];
        if (!group.mBurst)
            continue;
        bool sent = false;
        float value = 0.0f;
        for (std::uint32_t i = 0; i < group.mCount; ++i)
        {
            const ParameterPacket& packet = group.mBegin[i];
            if ((packet.mOffset < std::int64_t{position} && !first) || (packet.mOffset >= end && !last))
                continue;
            const std::int64_t sample = std::clamp<std::int64_t>(packet.mOffset, position, end - 1);
            const auto offset = static_cast<std::int32_t>(mFill + (sample - position));
            if (AppendParameter(group.Id(), offset, packet.mValue))
            {
                sent = true;
                value = packet.mValue;
            }
        }
        if (sent)
            MarkSent(group, mHostTime + position, value);
    }
}

void Rebufferizer::ResendHistory()
{
    // Only entries of ids without changes in the block are resent, and
    // nothing else touches them during the block: once sent, they stay sent.
    if (!mResendPending)
        return;
    bool pending = false;
    for (HistoryEntry& entry : mHistory)
    {
        ++mHistoryReads;
        // NaN never compares equal: an entry the engine may not have seen yet.
        if (entry.mValue == entry.mSentValue || entry.mInBlock)
            continue;
        if (AppendParameter(entry.mId, 0, entry.mValue))
            entry.mSentValue = entry.mValue;
        else
            pending = true;
    }
    mResendPending = pending;
}

void Rebufferizer::UpdateHistory(const Point& point, IEngine& engine)
{
    const std::int64_t time = mHostTime + point.mHostSample;
    for (std::uint32_t g = 0; g < mGroupCount; ++g)
    {
        Group& group = mGroups[g];
        // A group whose changes all lie before this portion keeps its entry
        // as it is; the block has marked its entry as changed already.
        if (!group.mBurst && group.EndsBefore(point.mHostSample - point.mSpan))
            continue;
        float value = 0.0f;
        if (group.mBurst)
            value = group.Last().mValue;
        else if (!ValueAt(group, point, engine, value))
            continue;
        if (std::isnan(value))
            continue;
        if (HistoryEntry* entry = GroupHistory(group))
        {
            entry->mTime = time;
            entry->mValue = value;
        }
        else
        {
            group.mHistory = AddHistory(group.Id(), time, value, kUnknownValue);
        }
    }
}

void Rebufferizer::EndHostBlock()
{
    // Keep what the engine has not received yet and what this block changed,
    // in their order, with the index following the entries that move.
    std::size_t kept = 0;
    bool pending = false;
    for (std::size_t i = 0; i < mHistory.size(); ++i)
    {
        ++mHistoryReads;
        HistoryEntry& entry = mHistory[i];
        const bool indexed = entry.mId < mHistoryIndex.size();
        if (!entry.mInBlock && entry.mValue == entry.mSentValue)
        {
            if (indexed)
                mHistoryIndex[entry.mId] = -1;
            continue;
        }
        entry.mInBlock = false;
        pending = pending || !(entry.mValue == entry.mSentValue);
        if (indexed)
            mHistoryIndex[entry.mId] = static_cast<std::int32_t>(kept);
        if (kept != i)
            mHistory[kept] = entry;
        ++kept;
    }
    mHistory.resize(kept); // shrinking: no allocation
    mResendPending = pending;
    mBlockOpen = false;
    mHostTime += mFrameCount;
}

inline Rebufferizer::HistoryEntry* Rebufferizer::FindHistory(std::uint32_t id)
{
    ++mHistoryReads;
    if (id < mHistoryIndex.size())
    {
        const std::int32_t index = mHistoryIndex[id];
        return index < 0 ? nullptr : &mHistory[static_cast<std::size_t>(index)];
    }
    return SearchHistory(id);
}

Rebufferizer::HistoryEntry* Rebufferizer::SearchHistory(std::uint32_t id)
{
    // Ids are unique in the history: an id is only added when not found.
    for (HistoryEntry& entry : mHistory)
        if (entry.mId == id)
            return &entry;
    return nullptr;
}

std::int32_t Rebufferizer::AddHistory(std::uint32_t id, std::int64_t time, float value, float sentValue)
{
    if (mHistory.size() >= kHistoryCapacity)
        return -1;
    HistoryEntry entry;
    entry.mId = id;
    entry.mTime = time;
    entry.mValue = value;
    entry.mSentValue = sentValue;
    entry.mInBlock = true; // added for an id the block changes
    const auto index = static_cast<std::int32_t>(mHistory.size());
    if (id < mHistoryIndex.size())
        mHistoryIndex[id] = index;
    mHistory.push_back(entry); // within the reserved capacity
    return index;
}

bool Rebufferizer::AppendParameter(std::uint32_t id, std::int32_t offset, float value)
{
    if (mEngineBlock.mParametersInCount >= ProcessDataWithBuffers::kParametersInCapacity)
        return false;
    mEngineBlock.mParametersIn[mEngineBlock.mParametersInCount++] = ParameterPacket{id, offset, value};
    return true;
}

void Rebufferizer::MarkSent(Group& group, std::int64_t time, float value)
{
    if (HistoryEntry* entry = GroupHistory(group))
        entry->mSentValue = value;
    else
        group.mHistory = AddHistory(group.Id(), time, value, value);
}

// ---------------------------------------------------------------------------
// Audio, MIDI and outputs

void Rebufferizer::CopyInputs(const ProcessData& outer, std::uint32_t hostPosition, std::uint32_t length)
{
    const std::uint32_t blockSize = mInfo.mBlockSize;
    for (std::uint32_t ch = 0; ch < mEngineBlock.mInputCount; ++ch)
    {
        if (outer.mInputs[ch] == nullptr)
            continue;
        std::uint32_t& silentRun = mInputs.mSilentRun[ch];
        if (outer.mInputs[ch] != kSilence.data())
            silentRun = 0;
        else if (silentRun >= blockSize)
            continue; // the engine's block already holds only zeros
        else
            silentRun += length;
        CopySamples(mInputs.mPointers[ch] + mFill, outer.mInputs[ch] + hostPosition, length);
    }
    if (mInfo.mInfoVersion >= 4)
        for (std::uint32_t ch = 0; ch < mEngineBlock.mAuxInputCount; ++ch)
            if (outer.mAuxInputs[ch] != nullptr)
                CopySamples(mAuxInputs.mPointers[ch] + mFill, outer.mAuxInputs[ch] + hostPosition, length);
}

void Rebufferizer::DistributeMidi(const ProcessData& outer, std::uint32_t hostPosition, std::uint32_t length)
{
    if (outer.mMidiIn == nullptr)
        return;
    const std::int64_t begin = hostPosition;
    const std::int64_t end = begin + length;
    const std::int64_t frames = mFrameCount;
    for (std::uint32_t i = 0; i < outer.mMidiInCount; ++i)
    {
        if (mEngineBlock.mMidiInCount >= ProcessDataWithBuffers::kMidiInCapacity)
            break;
        CorvaneMIDIPacket event = outer.mMidiIn[i];
        const std::int64_t offset = event.mOffset;
        if (offset >= begin && offset < end)
            event.mOffset = static_cast<std::int32_t>(offset - begin + mFill);
        else if (offset >= frames && end >= frames)
            event.mOffset = static_cast<std::int32_t>(mFill + frames - begin - 1); // the block's last sample
        else
            continue; // earlier than the block (negative) or waiting for its portion
        mEngineBlock.mMidiIn[mEngineBlock.mMidiInCount++] = event;
    }
}

void Rebufferizer::SetEngineBlockTime(std::uint32_t fillBefore, bool firstPortion)
{
    mEngineBlock.mBasicTime.mTempo = mBlockTempo;
    mEngineBlock.mBasicTime.mPlaying = mBlockPlaying;
    if (mInfo.mInfoVersion >= 3)
    {
        mEngineBlock.mExtendedTime.mTempo = mBlockTempo;
        mEngineBlock.mExtendedTime.mPlaying = mBlockPlaying;
        mEngineBlock.mPosition = mBlockPosition;
    }
    // The host's position at this block's start differs from where the
    // engine block, begun in an earlier host block, has got to: a jump.
    const double expected = fillBefore * mBeatsPerSample + mBlockPosition;
    if (mPlaying && fillBefore != 0 && firstPortion && std::fabs(expected - mStartPosition) >= 1e-5)
    {
        mEngineBlock.mJumpOffset = fillBefore;
        mEngineBlock.mJumpPosition = mStartPosition;
    }
    else
    {
        mEngineBlock.mJumpOffset = 0;
        mEngineBlock.mJumpPosition = mBlockPosition;
    }
}

void Rebufferizer::HandOut(ProcessDataWithBuffers& source, ProcessData& outer, std::uint32_t hostPosition,
                           std::uint32_t length, bool consume, bool samples)
{
    // The source's samples for this portion start at the fill position: the
    // rest of the previous engine block (normal mode) or the part of the
    // block just rendered that this portion filled (fixed mode).
    const std::uint32_t read = mFill;
    if (samples && outer.mOutputs != nullptr)
        for (std::uint32_t ch = 0; ch < outer.mOutputCount; ++ch)
            CopySamples(outer.mOutputs[ch] + hostPosition, source.mOutputs[ch] + read, length);
    if (outer.mFeedback != nullptr && hostPosition < kChannelBlockSize)
    {
        const std::uint32_t count = std::min(length, kChannelBlockSize - hostPosition);
        for (std::uint32_t ch = 0; ch < outer.mFeedbackCount; ++ch)
            CopySamples(outer.mFeedback[ch] + hostPosition, source.mFeedback[ch] + read, count);
    }

    // A source without a MIDI-out list (an engine that never writes one) has none to hand out.
    HandOutEvents(source.mMidiOut, source.mMidiOutCount, outer.mMidiOut, outer.mMidiOutCount,
                  ProcessDataWithBuffers::kMidiOutCapacity, length, hostPosition, consume);
    if (outer.mSlotMidiOutputs != nullptr)
    {
        const std::uint32_t slots = std::min(source.mSlotMidiOutputCount, outer.mSlotMidiOutputCount);
        for (std::uint32_t i = 0; i < slots; ++i)
        {
            Processor::SlotMidiOutput* from = source.GetSlotMidiOutput(i).mBuffer;
            Processor::SlotMidiOutput* to = outer.mSlotMidiOutputs[i];
            if (to != nullptr)
                HandOutEvents(from->mEvents, from->mCount, to->mEvents, to->mCount,
                              ProcessDataWithBuffers::kSlotMidiOutputCapacity, length, hostPosition, consume);
        }
    }
    HandOutEvents(source.mParametersOut, source.mParametersOutCount, outer.mParametersOut, outer.mParametersOutCount,
                  ProcessDataWithBuffers::kParametersOutCapacity, length, hostPosition, consume);
}

bool Rebufferizer::CanRenderOnHostBuffers(const ProcessData& outer) const noexcept
{
    if (outer.mOutputs == nullptr || outer.mOutputCount == 0)
        return false;
    // An engine may write an output before it has read every input: a host
    // buffer that is both goes through the engine's own blocks.
    const auto isOutput = [&outer](const float* channel) {
        for (std::uint32_t ch = 0; ch < outer.mOutputCount; ++ch)
            if (channel != nullptr && outer.mOutputs[ch] == channel)
                return true;
        return false;
    };
    for (std::uint32_t ch = 0; ch < mEngineBlock.mInputCount; ++ch)
        if (isOutput(outer.mInputs[ch]))
            return false;
    if (mInfo.mInfoVersion >= 4)
        for (std::uint32_t ch = 0; ch < mEngineBlock.mAuxInputCount; ++ch)
            if (isOutput(outer.mAuxInputs[ch]))
                return false;
    return true;
}

void Rebufferizer::PointAtHostBuffers(const ProcessData& outer, std::uint32_t hostPosition) noexcept
{
    // A channel the host does not give stays on the engine's own block.
    for (std::uint32_t ch = 0; ch < mEngineBlock.mInputCount; ++ch)
        mHostInputs[ch] = outer.mInputs[ch] != nullptr ? outer.mInputs[ch] + hostPosition : mInputs.mPointers[ch];
    if (mInfo.mInfoVersion >= 4)
        for (std::uint32_t ch = 0; ch < mEngineBlock.mAuxInputCount; ++ch)
            mHostAuxInputs[ch] =
                outer.mAuxInputs[ch] != nullptr ? outer.mAuxInputs[ch] + hostPosition : mAuxInputs.mPointers[ch];
    const std::uint32_t shared = std::min(outer.mOutputCount, mOutputs.Count());
    for (std::uint32_t ch = 0; ch < shared; ++ch)
        mHostOutputs[ch] = outer.mOutputs[ch] != nullptr ? outer.mOutputs[ch] + hostPosition : mOutputs.mPointers[ch];
}

Rebufferizer::HostBufferScope::HostBufferScope(Rebufferizer& owner, bool direct) noexcept
    : mOwner(direct ? &owner : nullptr)
{
    if (mOwner == nullptr)
        return;
    // The engine's extra outputs stay on its own blocks.
    std::copy(owner.mOutputs.mPointers.begin(), owner.mOutputs.mPointers.end(), owner.mHostOutputs.begin());
    owner.mEngineBlock.mInputs = owner.mHostInputs.empty() ? nullptr : owner.mHostInputs.data();
    owner.mEngineBlock.mAuxInputs = owner.mHostAuxInputs.empty() ? nullptr : owner.mHostAuxInputs.data();
    owner.mEngineBlock.mOutputs = owner.mHostOutputs.empty() ? nullptr : owner.mHostOutputs.data();
}

Rebufferizer::HostBufferScope::~HostBufferScope()
{
    if (mOwner == nullptr)
        return;
    mOwner->mEngineBlock.mInputs = mOwner->mInputs.Data();
    mOwner->mEngineBlock.mAuxInputs = mOwner->mAuxInputs.Data();
    mOwner->mEngineBlock.mOutputs = mOwner->mOutputs.Data();
}

void Rebufferizer::MoveResultsToDelayed()
{
    // Both records have a MIDI-out list exactly when the engine writes it.
    if (mDelayed.mMidiOut != nullptr)
        AppendEvents(mEngineBlock.mMidiOut, mEngineBlock.mMidiOutCount, mDelayed.mMidiOut, mDelayed.mMidiOutCount,
                     ProcessDataWithBuffers::kMidiOutCapacity);
    for (std::uint32_t i = 0; i < mEngineBlock.mSlotMidiOutputCount; ++i)
    {
        Processor::SlotMidiOutput* from = mEngineBlock.mSlotMidiOutputs[i];
        Processor::SlotMidiOutput* to = mDelayed.mSlotMidiOutputs[i];
        AppendEvents(from->mEvents, from->mCount, to->mEvents, to->mCount,
                     ProcessDataWithBuffers::kSlotMidiOutputCapacity);
    }
    // The delayed record's parameter list is replaced, not appended to.
    mDelayed.mParametersOutCount = 0;
    AppendEvents(mEngineBlock.mParametersOut, mEngineBlock.mParametersOutCount, mDelayed.mParametersOut,
                 mDelayed.mParametersOutCount, ProcessDataWithBuffers::kParametersOutCapacity);
}

bool Rebufferizer::IsIdle() const noexcept
{
    if (mEngineBlock.mMidiInCount != 0 || mEngineBlock.mParametersInCount != 0 || mResendPending)
        return false;
    if (mDelayed.mMidiOutCount != 0 || mDelayed.mParametersOutCount != 0)
        return false;
    for (std::uint32_t i = 0; i < mDelayed.mSlotMidiOutputCount; ++i)
        if (mDelayed.mSlotMidiOutputs[i]->mCount != 0)
            return false;
    const auto silent = [](const ChannelGroup& group, std::uint32_t from, std::uint32_t to) {
        return std::all_of(group.mBlocks.begin(), group.mBlocks.end(), [from, to](const auto& block) {
            return std::all_of(block.begin() + from, block.begin() + to, [](float sample) { return sample == 0.0f; });
        });
    };
    const std::uint32_t end = std::min(mInfo.mBlockSize, kChannelBlockSize);
    return silent(mOutputs, std::min(mFill, end), end) && silent(mInputs, 0, std::min(mFill, end)) &&
           silent(mAuxInputs, 0, std::min(mFill, end));
}

void Rebufferizer::ClearEngineBlockOutputs()
{
    mEngineBlock.mMidiOutCount = 0;
    mEngineBlock.mParametersOutCount = 0;
    for (std::uint32_t i = 0; i < mEngineBlock.mSlotMidiOutputCount; ++i)
        mEngineBlock.mSlotMidiOutputs[i]->mCount = 0;
}

} // namespace Corvane::WrapperLib

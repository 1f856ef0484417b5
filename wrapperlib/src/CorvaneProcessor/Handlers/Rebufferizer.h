#pragma once

#include "wrapperlib/src/CorvaneProcessor/Handlers/ProcessDataWithBuffers.h"

#include "engine/include/IProcessor.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Corvane::WrapperLib
{

class AudioThreadLog;

/** Turns host blocks of any size into the engine's fixed blocks.

    It gathers input samples, MIDI events and parameter changes into engine
    blocks of mBlockSize samples, runs the engine once per complete block and
    hands the engine's outputs back in the host's blocks. Normally the output
    is one engine block late; when the host promises a fixed block size that
    is a multiple of the engine block (SetRequiredBlockSize), there is no
    delay, and the engine renders on the host's buffers without a copy.

    Parameter changes reach the engine at the first sample of an engine
    block, with the value the parameter has at the corresponding host sample
    (linear between the change points of a block; before a block's first
    point, the last known value). A short history keeps, per recently changed
    parameter, its value at the last host sample seen and whether the engine
    has received it, so a change that ends between two engine-block starts
    still reaches the engine at the next one.

    MIDI events keep their sample position; events at or past the end of the
    host block land on its last sample.

    A host transport that starts while the engine is silent and nothing waits
    for it starts a new engine block there (the outputs it drops are zeros):
    a run from that start, an export say, meets the engine's blocks at the
    same samples however long the instance ran before it.

    Threading: SetUp, SetBlockSize and the required block size are set on
    the thread that owns the slot while it is out of the audio path; Process
    and Reset run on the thread that processes the slot. Process never
    allocates, locks or logs (errors go to the audio-thread log). */
class Rebufferizer
{
public:
    static constexpr std::uint32_t kChannelBlockSize = 4096;
    static constexpr std::uint32_t kHistoryCapacity = 16384;

    /** What Process drives once per engine block. */
    class IEngine
    {
    public:
        /** Runs the engine on one engine block: parameters, MIDI, processing. */
        virtual bool ProcessEngineBlock(ProcessDataWithBuffers& block) = 0;
        /** The engine's current value of a parameter id (0 when refused). */
        virtual float GetEngineValue(std::uint32_t id) = 0;

    protected:
        ~IEngine() = default;
    };

    explicit Rebufferizer(AudioThreadLog& log);

    Rebufferizer(const Rebufferizer&) = delete;
    Rebufferizer& operator=(const Rebufferizer&) = delete;

    /** Sizes every channel group and list for the engine and resets. Blocks
        kept from an earlier set-up keep their samples until the reset clears
        the outputs. Ids up to highestId find their history entry through a
        table; higher ones are searched for. */
    void SetUp(const Processor::Info_V6& info, std::uint32_t idOffset, std::uint32_t highestId = 0);
    /** Silences the outputs and feedback and starts a new engine block. */
    void Reset() noexcept;
    /** A new engine block size (1..4095); starts a new engine block. */
    void SetBlockSize(std::uint32_t blockSize) noexcept;
    /** The host's promised block size; a present value starts a new engine block. */
    void SetRequiredBlockSize(std::optional<std::uint32_t> size) noexcept;
    const std::optional<std::uint32_t>& GetRequiredBlockSize() const noexcept { return mRequiredBlockSize; }

    std::uint32_t GetBlockSize() const noexcept { return mInfo.mBlockSize; }
    std::uint32_t GetFillPosition() const noexcept { return mFill; }
    /** Engine blocks run during the last Process. */
    std::uint32_t GetEngineBlocksProcessed() const noexcept { return mEngineBlocks; }
    /** How many times a history entry has been read since construction: a
        block without parameter changes adds none once the history is settled. */
    std::uint64_t GetHistoryReads() const noexcept { return mHistoryReads; }
    /** The record the engine renders on, and the one its results wait in
        for the next host block. */
    const ProcessDataWithBuffers& GetEngineBlock() const noexcept { return mEngineBlock; }
    const ProcessDataWithBuffers& GetDelayedRecord() const noexcept { return mDelayed; }

    /** Samples that are always zero, as long as any host block: an input
        channel that points here is known silent, and once the engine's
        input block holds only zeros it is not copied again. */
    static const float* Silence() noexcept;

    /** Processes one host block. False, with nothing touched, when its
        channel counts do not fit the engine. Exceptions from the engine pass
        through. */
    bool Process(Processor::ProcessData& outer, IEngine& engine);

private:
    /** One group of channel blocks and the pointer array the records use. */
    struct ChannelGroup
    {
        std::vector<std::array<float, kChannelBlockSize>> mBlocks;
        std::vector<float*> mPointers;
        /** Per block: zeros written in a row up to the fill position (once
            they cover a whole engine block, the block is all zero). */
        std::vector<std::uint32_t> mSilentRun;

        void Resize(std::uint32_t count);
        float** Data() { return mPointers.empty() ? nullptr : mPointers.data(); }
        std::uint32_t Count() const { return static_cast<std::uint32_t>(mBlocks.size()); }
        void Clear() noexcept;
        /** The fill position moved other than by writing: runs start again. */
        void ForgetSilence() noexcept { std::fill(mSilentRun.begin(), mSilentRun.end(), 0u); }
    };

    /** A recently changed parameter: its value at host time mTime and the
        last value the engine was given (NaN when unknown). */
    struct HistoryEntry
    {
        std::uint32_t mId = 0;
        std::int64_t mTime = 0;
        float mValue = 0.0f;
        float mSentValue = 0.0f;
        bool mInBlock = false; // the current host block has changes of the id
    };

    /** One run of consecutive packets with the same id in the host's list,
        gathered once per host block with what every portion asks of it. */
    struct Group
    {
        const Processor::ParameterPacket* mBegin;
        std::uint32_t mCount;
        /** The latest offset among its changes. */
        std::int32_t mLatest;
        /** Its history entry; -1 until it has one (or another group of the id made it). */
        std::int32_t mHistory;
        /** Two values at one sample (a pulse, a burst at offset 0): a step
            sampling would miss, so each value is delivered, in order, in
            the engine block that holds its sample. */
        bool mBurst;

        std::uint32_t Id() const { return mBegin[0].mId; }
        const Processor::ParameterPacket& Last() const { return mBegin[mCount - 1]; }
        /** Every change lies before the host sample: the value no longer moves there. */
        bool EndsBefore(std::int64_t sample) const { return mLatest < sample; }
    };

    /** Where parameter values are evaluated: host sample, the span back to
        the previous evaluation, the engine-block position. */
    struct Point
    {
        std::int64_t mHostSample;
        std::int64_t mSpan;
        std::int64_t mEnginePosition;
    };

    /** The parameter's value at the point: false when it has not moved
        since the previous point (nothing new to give). */
    bool ValueAt(Group& group, const Point& point, IEngine& engine, float& value);
    /** The previous point of a group with no change up to the point and no
        history entry. */
    void ValueBefore(Group& group, const Point& point, IEngine& engine, std::int64_t& time, float& value);
    void DeliverParameters(const Point& point, IEngine& engine);
    /** The values of the burst groups whose samples lie in the portion of
        `length` samples from host sample `position` (the first portion also
        takes those before it, the last those after it). */
    void DeliverBursts(std::uint32_t position, std::uint32_t length, bool first, bool last);
    void ResendHistory();
    /** Gathers the block's groups and marks the history entries it changes. */
    void GatherGroups(const Processor::ProcessData& outer);
    void UpdateHistory(const Point& point, IEngine& engine);
    void EndHostBlock();
    HistoryEntry* FindHistory(std::uint32_t id);
    /** FindHistory for ids the index table does not cover. */
    HistoryEntry* SearchHistory(std::uint32_t id);
    /** The group's history entry, null while its id has none. */
    HistoryEntry* GroupHistory(Group& group);
    /** GroupHistory of a group that knows no entry yet: another group of its id may have made one. */
    HistoryEntry* FindGroupHistory(Group& group);
    /** The new entry's index, -1 when the history is full. */
    std::int32_t AddHistory(std::uint32_t id, std::int64_t time, float value, float sentValue);
    bool AppendParameter(std::uint32_t id, std::int32_t offset, float value);
    void MarkSent(Group& group, std::int64_t time, float value);

    void CopyInputs(const Processor::ProcessData& outer, std::uint32_t hostPosition, std::uint32_t length);
    void DistributeMidi(const Processor::ProcessData& outer, std::uint32_t hostPosition, std::uint32_t length);
    void SetEngineBlockTime(std::uint32_t fillBefore, bool firstPortion);
    void HandOut(ProcessDataWithBuffers& source, Processor::ProcessData& outer, std::uint32_t hostPosition,
                 std::uint32_t length, bool consume, bool samples = true);
    bool CanRenderOnHostBuffers(const Processor::ProcessData& outer) const noexcept;
    void PointAtHostBuffers(const Processor::ProcessData& outer, std::uint32_t hostPosition) noexcept;

    /** Puts the engine block on the host-buffer pointer arrays for one
        Process and back on its own blocks on every way out. */
    class HostBufferScope
    {
    public:
        HostBufferScope(Rebufferizer& owner, bool direct) noexcept;
        ~HostBufferScope();
        HostBufferScope(const HostBufferScope&) = delete;
        HostBufferScope& operator=(const HostBufferScope&) = delete;

    private:
        Rebufferizer* mOwner;
    };
    void MoveResultsToDelayed();
    void ClearEngineBlockOutputs();
    /** Nothing sounds or waits: no gathered MIDI or parameter changes, no
        engine results still to hand out, and silence in the samples gathered
        and in those still to come out. */
    bool IsIdle() const noexcept;

    AudioThreadLog& mLog;
    Processor::Info_V6 mInfo;
    ChannelGroup mInputs;
    ChannelGroup mAuxInputs;
    ChannelGroup mOutputs;
    ChannelGroup mFeedback;
    // Where the engine block points while it renders on the host's buffers.
    std::vector<float*> mHostInputs;
    std::vector<float*> mHostAuxInputs;
    std::vector<float*> mHostOutputs;
    ProcessDataWithBuffers mEngineBlock;
    ProcessDataWithBuffers mDelayed;
    std::vector<HistoryEntry> mHistory; // capacity reserved up front
    /** The current host block's groups: as many places as packets fit in a block. */
    std::unique_ptr<Group[]> mGroups;
    std::uint32_t mGroupCount = 0;
    /** Id → index into mHistory (-1: none), for ids the table covers. */
    std::vector<std::int32_t> mHistoryIndex;
    /** Some entry of an id without changes in the block waits to be sent. */
    bool mResendPending = false;
    bool mBlockOpen = false; // between GatherGroups and EndHostBlock
    std::uint64_t mHistoryReads = 0;
    std::uint32_t mFill = 0;
    std::uint32_t mIdOffset = 0;
    std::optional<std::uint32_t> mRequiredBlockSize;
    std::uint32_t mEngineBlocks = 0;

    // The engine block being gathered.
    float mBlockTempo = 0.0f;
    float mBlockPosition = 0.0f;
    bool mBlockPlaying = false;

    // The host block being processed.
    bool mHostPlaying = false; // the transport ran in the previous host block
    std::int64_t mHostTime = 0; // samples before the current host block
    std::uint32_t mFrameCount = 0;
    bool mShortHostBlock = false;
    float mTempo = 0.0f;
    bool mPlaying = false;
    float mStartPosition = 0.0f;
    double mBeatsPerSample = 0.0;
};

} // namespace Corvane::WrapperLib

#pragma once

#include "wrapperlib/src/CorvaneProcessor/Handlers/AudioThreadLog.h"
#include "wrapperlib/src/CorvaneProcessor/Handlers/ProcessDataWithBuffers.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/IAudioMappingManager.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/IProcessDataManager.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/ParameterMirrors.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/ParameterPointCoalescer.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/SlotQueues.h"

#include "engine/include/IProcessor.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace Steinberg::Vst
{
struct ProcessData;
struct Event;
class IParameterChanges;
} // namespace Steinberg::Vst

namespace Corvane::WrapperLib
{

class IHardwareMidiOutput;
class IProcessDataManagerController;
class PlugInHandler;
class PlugInsManager;
class ProcessDataWithBuffers;
struct ParamDescriptor;
class InstrumentParamDesc;

/** The exchange point of one plug-in instance between the message thread
    (GUI, the host's edit calls, the controller), the audio thread and the
    engines. Per slot it owns lock-free queues that carry values, data blocks
    and MIDI from the message thread to the engines, engine results back,
    and values between slots; the parameter mirrors; the held notes; the
    feedback streams.

    The mixer calls the block operations of each slot: SetUpCorvaneProcessData
    and SetUpMidi before the render, TearDownCorvaneProcessData after it.
    Message-thread values arrive through PushParamDataToProcessorFromUIThread;
    a 20 ms timer (100 ms at rest) hands engine results to the controller.

    Threading: the block operations run on the audio thread (one slot never
    on two threads at once); they never allocate, lock or log: their errors
    wait in the slot's audio-thread log, which the timer writes. ResetSlot,
    RefreshSlotMirror, SetUpFeedbackStreams, the pushes and the timer run on
    the message thread; the callers of the first three make sure the slot is
    not processed meanwhile. SetUp makes the queues of each slot the
    plug-ins manager has (slot 0 alone for a content without parts); the
    block operations of a slot without queues refuse it as they refuse an
    index beyond 3. Mirrors exist for slots 0 to 2. */
class ProcessDataManager : public juce::Timer, public IProcessDataManager
{
public:
    static constexpr std::uint32_t kSlots = 4;
    static constexpr std::uint32_t kDrainedSlots = 3;
    static constexpr int kTimerPeriodMs = 20;
    /** The drain's period once it found nothing to do for kQuietTicksBeforeRest
        ticks (no block processed, nothing queued). At rest a drain stops its
        own timer and joins the one rest timer every resting drain of the
        process shares, so idle drains together wake the message thread ten
        times a second, not ten times each. */
    static constexpr int kRestPeriodMs = 100;
    static constexpr int kQuietTicksBeforeRest = 10;
    /** Fade commands of the mixer as the MIDI set-up reads them. */
    static constexpr std::int32_t kFadeAwaitTrigger = 1;
    static constexpr std::int32_t kFadeTriggered = 2;
    static constexpr std::int32_t kFadeNoteOffsOnly = 4;

    /** MIDI routing to the host's output events: mode and channel override
        (an override of 256 or more replaces the channel by its low byte). */
    struct MidiOutRouting
    {
        std::int32_t mMode = 0;
        std::uint16_t mChannelOverride = 0;
    };

    /** Starts the timer; the queues come with SetUp. */
    ProcessDataManager();
    /** Stops the timer and empties every slot. */
    ~ProcessDataManager() override;

    ProcessDataManager(const ProcessDataManager&) = delete;
    ProcessDataManager& operator=(const ProcessDataManager&) = delete;

    // -----------------------------------------------------------------------
    // Binding and message-thread slot maintenance

    /** Binds the manager once and makes the queues of the plug-ins
        manager's slots (slot 0's pending values sized to its instrument);
        a null controller does nothing. */
    void SetUp(IProcessDataManagerController* controller, PlugInsManager* plugInsManager);
    bool IsSetUp() const { return mIsSetUp.load(); }
    /** Empties the slot's queues, freeing the data blocks; MIDI queues only
        with clearMidi. */
    void ResetSlot(std::uint32_t slot, bool clearMidi);
    /** Drops the parameter values queued for the slot's engine: called once
        every current value went to the engine directly, so that older queued
        values cannot overwrite them at the next block. The caller holds the
        slot's lock, so the audio thread does not read the queue meanwhile. */
    void DiscardQueuedValues(std::uint32_t slot);
    /** Rebuilds the slot's mirror and reserved ids after its instrument changed. */
    void RefreshSlotMirror(std::uint32_t slot);
    /** Makes the slot's stream list `count` long, each with a ring for the rate. */
    void SetUpFeedbackStreams(std::uint32_t slot, std::size_t count, float sampleRate);
    /** Stream `index` of the slot, handed to the GUI by address; null when absent. */
    FeedbackStream* GetFeedbackStream(std::uint32_t slot, std::size_t index);
    /** Stores a value in the mirror entry of the id (the mapping manager's
        load); false without an entry. */
    bool SetMirrorValue(std::uint32_t id, float value);

    // -----------------------------------------------------------------------
    // Block set-up (audio thread)

    /** Fills the slot's record from the host's block and the input queues. */
    bool SetUpCorvaneProcessData(Steinberg::Vst::ProcessData& host, ProcessDataWithBuffers& record,
                                 std::uint32_t slot, PlugInHandler* handler, bool withParams);
    /** Wires the host's buses into the record. */
    void SetUpAudio(Steinberg::Vst::ProcessData& host, ProcessDataWithBuffers& record, PlugInHandler& handler);
    /** Queued data, UI values, forwarded values, then the host's changes;
        false when a host change named an unknown or unbound parameter. */
    bool SetUpParams(Steinberg::Vst::IParameterChanges* changes, ProcessDataWithBuffers& record,
                     std::uint32_t slot, PlugInHandler* handler);
    /** The block's MIDI: pending, UI, then host events, through the fade command. */
    void SetUpMidi(Steinberg::Vst::ProcessData& host, ProcessDataWithBuffers& record, std::uint32_t slot,
                   PlugInHandler* handler, std::int32_t& fadeCommand);
    /** One event into the slot; true exactly for a note on with velocity above 0. */
    bool PushMidiToSlot(std::uint32_t slot, PlugInHandler* handler, ProcessDataWithBuffers& record,
                        const Processor::CorvaneMIDIPacket& packet, std::int32_t& fadeCommand, bool fromInput);
    /** Delivers one value of one parameter to the record, or forwards it to
        the slot the id names. */
    bool AddParameterPacketOnAudioEngineQueue(ProcessDataWithBuffers& record, std::uint32_t id, float value,
                                              std::int32_t offset, std::uint32_t slot, PlugInHandler* handler);
    /** Keeps the mirrors in step with a change; the caller has already
        found the id's descriptor (nullptr: none) and the block's mapping
        manager (asked once per block). */
    void UpdateMirrorsForChange(std::uint32_t id, float value, const ParamDescriptor* descriptor,
                                IAudioMappingManager* mapping);

    // -----------------------------------------------------------------------
    // Block tear-down (audio thread)

    /** Sends on what the engine produced; deliverOutputs is false for a
        slot's previous engine. */
    bool TearDownCorvaneProcessData(ProcessDataWithBuffers& record, Steinberg::Vst::ProcessData& host,
                                    std::uint32_t slot, PlugInHandler* handler, bool deliverOutputs);
    /** Hands the record's data messages back to the timer, which frees their
        pool blocks; every road that takes data messages ends with this. */
    void ReleaseDataMessages(ProcessDataWithBuffers& record, std::uint32_t slot);
    /** Queues an output value {parameter id; offset; value} for the timer;
        an engine's report carries the stamp of the block it was made in. */
    bool AddParameterPacketOnOutputQueue(const Processor::ParameterPacket& packet, std::uint32_t slot,
                                         std::uint32_t stamp = 0);
    /** Notes held in the slot's engine. */
    std::int32_t GetHeldNoteCount(std::uint32_t slot) const;
    /** The slot's held notes, bit n for note n. */
    std::array<std::uint64_t, 2> GetHeldNotes(std::uint32_t slot) const;
    /** The slot's engine let go of every note (All Notes Off, All Sounds
        Off, a reset): no note-off follows for the notes it held. Audio
        thread, or while the slot is not processed. */
    void ForgetHeldNotes(std::uint32_t slot);
    /** Audio thread: the transport's run state, for the MIDI takeover. */
    void FollowMidiTransport(bool running);

    // -----------------------------------------------------------------------
    // VST3 event conversion

    /** False for a note on, note off or poly pressure whose channel is
        outside 0..15 or whose pitch is outside 0..127: its status byte would
        read as another message. Other events are in range. */
    static bool IsInMidiRange(const Steinberg::Vst::Event& event);
    /** False for an event out of range (IsInMidiRange) and for the types
        the engine does not take. */
    static bool SteinbergToCorvaneMIDIPacket(const Steinberg::Vst::Event& event, Processor::CorvaneMIDIPacket& packet);
    static bool CorvaneToSteinbergEvent(const Processor::CorvaneMIDIPacket& packet, std::uint16_t channelOverride,
                                        Steinberg::Vst::Event& event);

    // -----------------------------------------------------------------------
    // Message thread

    /** IProcessDataManager: a value or data block for the engine of the id's
        slot. While the audio runs, a float value becomes the parameter's
        newest (the next block takes it, whatever came before); a data block
        joins the slot's queue, or, when the queue is full, waits in order to
        be moved there by a later push or the timer (a newer block of the
        same parameter replaces it). Nothing pushed is lost. Any thread. */
    bool PushParamDataToProcessorFromUIThread(std::uint32_t id, const void* bytes, std::size_t size) override;
    void SetHostProcessFlag(HostProcessFlag flag, bool value) override;
    bool GetHostProcessFlag(HostProcessFlag flag) const;
    /** The drain: moves waiting data blocks into their queues, frees
        consumed blocks, hands outputs to the controller; then paces itself
        (kRestPeriodMs at rest, kTimerPeriodMs as soon as a block was
        processed or anything was drained). */
    void timerCallback() override;
    /** At rest: drained by the shared rest timer, its own timer stopped. */
    bool IsResting() const { return mResting; }
    /** The drains resting on the shared rest timer (tests). */
    static std::size_t GetRestingDrainCount();
    /** An editor on a window carries the resting drains on its own periodic
        tick (it rides the window's vertical blank): while any carrier is
        registered the shared rest timer does not run. Message thread. */
    static void AddRestCarrier();
    static void RemoveRestCarrier();
    /** A carrier's tick at nowMs (any steady clock): passes the resting
        drains unless they were passed less than half a rest period ago, so
        several carriers do not multiply the passes. */
    static void CarryRestTick(double nowMs);
    /** Whether the shared rest timer runs (tests). */
    static bool IsRestTimerRunning();
    /** Data blocks waiting for room in the slot's queue. */
    std::size_t GetWaitingDataCount(std::uint32_t slot) const
    {
        const std::lock_guard<std::mutex> lock(mDataPushMutex);
        return mWaitingData.at(slot).size();
    }

    void SetMidiOutEnabled(bool enabled) { mMidiOutEnabled.store(enabled); }
    void SetMidiOutRouting(MidiOutRouting routing);
    void SetSlotMidiOutRouting(std::uint32_t slot, MidiOutRouting routing);

    /** The slot's queues (diagnostics and tests); only for a slot that has them. */
    SlotQueues& GetSlotQueues(std::uint32_t slot) { return *mSlotQueues.at(slot); }
    /** Whether SetUp made queues for the slot. */
    bool HasSlotQueues(std::uint32_t slot) const { return slot < kSlots && mSlotQueues[slot] != nullptr; }
    /** The slots with queues. */
    std::size_t CountSlotQueues() const;
    const ParameterMirrors& GetMirrors() const { return mMirrors; }
    /** Engine data outputs dropped because they did not fit the pool. */
    std::uint64_t GetDroppedDataOutputs(std::uint32_t slot) const { return mDroppedDataOutputs.at(slot).load(); }
    /** Host note events the slot ignored because their channel or pitch was
        out of range. */
    std::uint64_t GetIgnoredMidiEvents(std::uint32_t slot) const { return mIgnoredMidiEvents.at(slot).load(); }

protected:
    /** A hook nothing calls. */
    virtual void OnUnusedHook() {}
    /** Called by SetUpMidi between the pending and the UI MIDI queues. */
    virtual void OnSetUpMidi(std::uint32_t slot, PlugInHandler* handler, Steinberg::Vst::ProcessData& host,
                             ProcessDataWithBuffers& record, std::int32_t& fadeCommand);
    /** Called before events are written to the host's output event list. */
    virtual void OnHostMidiOutput(std::uint32_t slot, ProcessDataWithBuffers& record,
                                  Steinberg::Vst::ProcessData& host);
    /** Asked for every event that is neither note on nor note off. */
    virtual bool AcceptMidiEvent(std::uint32_t slot, PlugInHandler* handler, ProcessDataWithBuffers& record,
                                 std::uint32_t firstWord, std::int32_t offset, bool flag);

private:
    struct KeyNote
    {
        /** All ones: the note was not touched. */
        std::uint32_t mParamId = 0xffffffffu;
        std::int32_t mReserved = 0;
        float mValue = 0.0f;
        std::int32_t mChannel = 0;
    };
    /** One built change of a fan-out, waiting to be appended grouped by
        destination. */
    struct FanOutEntry
    {
        std::uint32_t mDestination = 0;
        Processor::ParameterPacket mPacket;
        /** Order of building, and the first sequence of its destination. */
        std::uint32_t mSequence = 0;
        std::uint32_t mGroup = 0;
    };
    static constexpr std::size_t kWorkListReserve = 100;
    /** A slot's plug-in parameter of an engine parameter id, with its descriptor. */
    struct EngineParamEntry
    {
        std::uint32_t mId = 0xffffffffu;
        const ParamDescriptor* mDescriptor = nullptr;
    };
    /** Engine parameter ids above this are looked up without the table. */
    static constexpr std::uint32_t kMaxCachedEngineId = 65535;

    const ParamDescriptor* FindDescriptor(std::int32_t instrumentId, std::uint32_t id) const;
    /** The descriptor of a parameter id in an instrument's set (null for none). */
    static const ParamDescriptor* FindDescriptorIn(const InstrumentParamDesc* instrument, std::uint32_t id);
    /** The slot's parameter of an engine parameter id, through the slot's
        table when it is for the instrument; id kNoParamId when none. */
    EngineParamEntry FindEngineParam(std::int32_t instrumentId, std::uint32_t slot, std::uint32_t engineId) const;
    void BuildEngineParamTable(std::uint32_t slot, std::int32_t instrumentId);
    bool DeliverValue(ProcessDataWithBuffers& record, std::uint32_t id, const ParamDescriptor& descriptor,
                      std::int32_t instrumentId, float value, std::int32_t offset, std::uint32_t slot,
                      PlugInHandler& handler);
    AudioThreadLog& SlotLog(std::uint32_t slot) { return mSlotLogs[slot < kSlots ? slot : 0]; }
    bool AppendParameter(ProcessDataWithBuffers& record, std::uint32_t engineId, std::int32_t offset, float value,
                         std::uint32_t slot)
    {
        if (record.mParametersInCount >= ProcessDataWithBuffers::kParametersInCapacity)
            return AppendToFullList(record, engineId, offset, value, slot);
        record.mParametersIn[record.mParametersInCount++] = Processor::ParameterPacket{engineId, offset, value};
        return true;
    }
    /** AppendParameter once the list is full: dense automation is coalesced. */
    bool AppendToFullList(ProcessDataWithBuffers& record, std::uint32_t engineId, std::int32_t offset, float value,
                          std::uint32_t slot);
    void TakeDataMessages(ProcessDataWithBuffers& record, std::uint32_t slot);
    void TakeUiValues(ProcessDataWithBuffers& record, std::uint32_t slot, PlugInHandler& handler);
    void TakeForwardedValues(ProcessDataWithBuffers& record, std::uint32_t slot, PlugInHandler& handler);
    void AppendWithPreProcessor(ProcessDataWithBuffers& record, const ParamDescriptor& descriptor,
                                const Processor::ParameterPacket& packet, std::uint32_t slot);
    bool TakeHostChanges(Steinberg::Vst::IParameterChanges& changes, ProcessDataWithBuffers& record,
                         std::uint32_t slot, PlugInHandler& handler);
    void FanOut(std::uint32_t target, float value, std::int32_t offset, std::uint32_t slot, PlugInHandler& handler);
    void FlushFanOut(ProcessDataWithBuffers& record, const ParamDescriptor& source, std::uint32_t sourceId,
                     std::uint32_t slot);
    std::int32_t ReadSelectedChannel();
    void DeliverDataOutputs(ProcessDataWithBuffers& record, std::uint32_t slot, std::int32_t instrumentId);
    void DeliverOutputValues(ProcessDataWithBuffers& record, std::uint32_t slot, PlugInHandler& handler,
                             std::int32_t instrumentId);
    void WriteFeedback(ProcessDataWithBuffers& record, std::uint32_t slot);
    void WriteHostMidi(ProcessDataWithBuffers& record, Steinberg::Vst::ProcessData& host, std::uint32_t slot);
    void CollectKeyNotes(ProcessDataWithBuffers& record, std::uint32_t slot, std::int32_t instrumentId);
    /** True when anything was taken from the slot's queues. */
    bool DrainSlot(std::uint32_t slot);
    void DrainAudioLogs();
    void PaceDrain(bool active);
    /** Joins or leaves the shared rest timer. */
    void SetResting(bool resting);
    void ClearSlotQueues(std::uint32_t slot, bool clearMidi);
    void MakeSlotQueues(const PlugInsManager* plugInsManager);
    /** Pushers of data blocks take turns under mDataPushMutex. */
    void QueueData(std::uint32_t slot, const DataMessage& message);
    void MoveWaitingData(std::uint32_t slot);
    /** True when any data block was waiting. */
    bool RetryWaitingData();

    std::atomic<bool> mIsSetUp{false};
    /** Blocks set up, counted by the audio thread; the drain compares it
        with the count it saw last to know whether the host processes. */
    std::atomic<std::uint64_t> mBlocksSetUp{0};
    std::uint64_t mBlocksSeenByDrain = 0;
    int mQuietTicks = 0;
    bool mResting = false;
    IProcessDataManagerController* mController = nullptr;
    PlugInsManager* mPlugInsManager = nullptr;
    juce::ScopedJuceInitialiser_GUI mGuiInitialiser;
    /** Written by SetUp before the manager counts as set up, read after. */
    std::array<std::unique_ptr<SlotQueues>, kSlots> mSlotQueues;
    std::array<std::atomic<bool>, kSlots> mOutputOverflow{};
    MappedChangeList mMappingSources;
    MappedChangeList mMappedChanges;
    MappingScratchMap mMappingMapA;
    MappingScratchMap mMappingMapB;
    /** The current queue's fan-out, built point by point. */
    std::vector<FanOutEntry> mFanOut;
    bool mFanOutOverflow = false;
    MappingCollection mCollection;
    ParameterMirrors mMirrors;
    /** Frees room in a full parameters-in list of a block. */
    ParameterPointCoalescer mCoalescer{ProcessDataWithBuffers::kParametersInCapacity};
    // Reserved ids, written on the message thread and read by the block
    // operations of every slot: -1 when absent.
    std::atomic<std::int64_t> mAllSoundsOffId{-1};
    std::atomic<std::int64_t> mAllNotesOffId{-1};
    std::atomic<std::int64_t> mFirstKeyNoteIdGlobal{-1};
    std::array<std::atomic<std::int64_t>, kSlots> mFirstKeyNoteId{};
    std::atomic<std::int64_t> mMidiChannelParamId{-1};
    std::atomic<bool> mMidiOutEnabled{true};
    std::atomic<std::int32_t> mMidiOutMode{2};
    std::atomic<std::uint16_t> mMidiOutOverride{0};
    std::array<std::atomic<std::int32_t>, kSlots> mSlotMidiOutMode{};
    std::array<std::atomic<std::uint16_t>, kSlots> mSlotMidiOutOverride{};
    /** Per slot, found on first use: -2 not looked up yet, -1 absent. */
    std::array<std::int64_t, kSlots> mPolyPressureTargetId{};
    IHardwareMidiOutput* mHardwareOutput = nullptr;
    std::array<KeyNote, 128> mKeyNotes{};
    std::array<std::array<std::uint64_t, 2>, kSlots> mHeldNotes{};
    std::array<std::atomic<std::int32_t>, kSlots> mHeldNoteCount{};
    /** The latest sample of the block's mapped panic, per slot; -1 without
        one. A note-on before it is released by it: it is not held. */
    std::array<std::int32_t, kSlots> mPanicOffset{};
    std::array<AudioThreadLog, kSlots> mSlotLogs;
    /** Coalescings of the parameters-in list per slot (audio thread only). */
    std::array<std::uint32_t, kSlots> mCoalescings{};
    /** Per slot, by engine parameter id: built on the message thread when
        the slot's instrument changes. */
    std::array<std::vector<EngineParamEntry>, kSlots> mEngineParamTables;
    std::array<std::int32_t, kSlots> mEngineParamTableInstrument{};
    std::array<std::atomic<std::uint64_t>, kSlots> mDroppedDataOutputs{};
    std::array<std::uint64_t, kSlots> mDroppedReported{};
    /** Counted on the audio thread, reported by the drain. */
    std::array<std::atomic<std::uint64_t>, kSlots> mIgnoredMidiEvents{};
    std::array<std::uint64_t, kSlots> mIgnoredReported{};
    /** Data blocks that found their slot's queue full, in order. */
    mutable std::mutex mDataPushMutex;
    std::array<std::vector<DataMessage>, kSlots> mWaitingData;
    std::atomic<bool> mHost14Flag{true};
    std::atomic<bool> mLiveHostFlag{false};
};

} // namespace Corvane::WrapperLib

/*
 * Binds the manager to its controller, makes and empties the per-slot queues, and rebuilds what a
 * slot derives from its instrument. SetUp makes the queues first and only then raises mIsSetUp;
 * slots that got no queues are passed over by the functions that need them. After an instrument
 * change, RefreshSlotMirror copies the controller's values into the mirrors, stores the reserved
 * ids and builds the engine id table that FindEngineParam reads. The remaining functions are small
 * accessors over atomics and held-note state, and default hooks for derived classes.
 */
#include "wrapperlib/src/CorvaneProcessor/ProcessData/ProcessDataManager.h"

#include "wrapperlib/src/CorvaneProcessor/Handlers/PlugInHandler.h"
#include "wrapperlib/src/CorvaneProcessor/PluginsManager/PlugInsManager.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/IHardwareMidiOutput.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/IProcessDataManagerController.h"
#include "wrapperlib/src/VST3/IMidiConfigManager.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/Params/ParamIds.h"
#include "wrapperlib/src/Params/ParameterDescriptors.h"

#include "basictools/log/CLog.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <algorithm>

namespace Corvane::WrapperLib
{

namespace
{
constexpr std::size_t kMidiChannelReservedIndex = 5;
constexpr std::size_t kFirstKeyNoteReservedIndex = 0;
constexpr std::int32_t kMainInstrumentId = 2;

// The result is 64 bits wide so that -1 for "absent" cannot collide with a real id: even
// 0xffffffff becomes 4294967295, not -1.
std::int64_t FromId(const std::optional<std::uint32_t>& id)
{
    return id ? static_cast<std::int64_t>(*id) : -1;
}

/** The instrument's parameters whose float values a push can queue for its engine. */
std::size_t CountPushedValues(std::int32_t instrumentId)
{
    const InstrumentParamDesc* instrument = FindInstrumentParamDesc(instrumentId);
    // An unknown instrument has no lists to count, so half the table's capacity is assumed.
    if (instrument == nullptr)
        return PendingParamValues::kCapacity / 2;
    std::size_t count = 0;
    // Both lists count towards one total. With three VST parameters, one of them not transmitted,
    // and two internal ones, one of them not a float, the result is 3.
    for (const auto* list : {&instrument->mVstParamDescriptors, &instrument->mInternalParamDescriptors})
        for (const ParamDescriptor& descriptor : *list)
            if (descriptor.mTransmission != Transmission::kNotTransmitted && descriptor.mDefaultValue.IsFloat())
                ++count;
    return count;
}
} // namespace

ProcessDataManager::ProcessDataManager()
{
    // The work lists get their room here because the block operations that fill them must not
    // allocate.
    mMappingSources.reserve(kWorkListReserve);
    mMappedChanges.reserve(kWorkListReserve);
    mFanOut.reserve(ProcessDataWithBuffers::kParametersInCapacity);
    // The header's braces leave these at 0, which could be taken for a parameter id, so absence
    // has to be stored explicitly.
    for (auto& id : mFirstKeyNoteId)
        id.store(-1);
    mPolyPressureTargetId.fill(-2);
    for (auto& mode : mSlotMidiOutMode)
        mode.store(1);
    // The timer runs from here on, before SetUp, so a tick must cope with slots that have no
    // queues yet.
    startTimer(kTimerPeriodMs);
}

ProcessDataManager::~ProcessDataManager()
{
    CLOG("exit", CLog::kDebug, "In : ", CLOG_HERE);
    // Both timers are left before the slots are emptied: the drain reads the same queues, and the
    // shared rest timer must not keep a manager that is going away.
    stopTimer();
    SetResting(false);
    for (std::uint32_t slot = 0; slot < kSlots; ++slot)
        ResetSlot(slot, true);
    CLOG("exit", CLog::kDebug, "Out : ", CLOG_HERE);
}

void ProcessDataManager::SetUp(IProcessDataManagerController* controller, PlugInsManager* plugInsManager)
{
    if (controller == nullptr)
        return;
    if (mController != nullptr)
        CLOG("internal", CLog::kError, "second call to this function processDataManager::SetUp should not happen");
    mController = controller;
    mHardwareOutput = controller->GetHardwareMidiOutput();
    // Before the manager counts as set up: the audio thread and the pushers
    // look at the queues only then.
    MakeSlotQueues(plugInsManager);
    mIsSetUp.store(true);
    const auto midiChannel = controller->GetReservedInternalParamId(kMidiChannelReservedIndex, 0);
    if (!midiChannel)
        CLOG("internal", CLog::kError, "Couldn't find \"MIDI Channel\" reserved param.");
    // Without the parameter, -1 is stored and set-up goes on. The first key note id below is
    // optional, so its absence is not logged.
    mMidiChannelParamId.store(FromId(midiChannel));
    mFirstKeyNoteIdGlobal.store(FromId(controller->GetReservedOptionalId(kFirstKeyNoteReservedIndex, 0)));
    mPlugInsManager = plugInsManager;
}

// A manager with one active slot yields queues for slot 0 alone; a null manager yields kSlotCount
// of them. mController must already be set, as slot 0's instrument is asked from it.
void ProcessDataManager::MakeSlotQueues(const PlugInsManager* plugInsManager)
{
    // Index 3 (slot 0's previous engine) is never a slot of its own.
    const std::size_t slots =
        plugInsManager != nullptr ? std::min<std::size_t>(plugInsManager->mActiveSlots.size(), kSlotCount) : kSlotCount;
    for (std::size_t slot = 0; slot < slots; ++slot)
    {
        // Existing queues are kept, with their contents and any references to them.
        if (mSlotQueues[slot] != nullptr)
            continue;
        // Slot 0 keeps its instrument: its values wait in a table for its
        // parameters. Parts take any instrument.
        const std::int32_t instrumentId = slot == 0 ? mController->GetSlotInstrumentId(0) : 0;
        // Id 0 means no known instrument, which is also what parts pass, and takes the
        // default-constructed queues.
        mSlotQueues[slot] = instrumentId != 0 ? std::make_unique<SlotQueues>(CountPushedValues(instrumentId))
                                              : std::make_unique<SlotQueues>();
    }
}

std::size_t ProcessDataManager::CountSlotQueues() const
{
    return static_cast<std::size_t>(
        std::count_if(mSlotQueues.begin(), mSlotQueues.end(), [](const auto& queues) { return queues != nullptr; }));
}

// The slot must have queues, since GetSlotQueues dereferences them unchecked. Data blocks are
// owned by whichever queue holds them, so those queues are popped one by one and each block freed;
// clearing them outright would leak.
void ProcessDataManager::ClearSlotQueues(std::uint32_t slot, bool clearMidi)
{
    SlotQueues& queues = GetSlotQueues(slot);
    DataMessage data;
    while (queues.mMessageInputQueue.Pop(data))
        std::free(const_cast<void*>(data.mData));
    while (queues.mMessageReleaseQueue.Pop(data))
        std::free(const_cast<void*>(data.mData));
    queues.mParamInputValues.Clear();
    {
        // Data can be pushed from any thread, so the waiting list is only touched under the
        // pushers' mutex.
        const std::lock_guard<std::mutex> lock(mDataPushMutex);
        for (const DataMessage& waiting : mWaitingData[slot])
            std::free(const_cast<void*>(waiting.mData));
        mWaitingData[slot].clear();
    }
    queues.mForwardQueue.Clear();
    if (clearMidi)
    {
        queues.mMidiInputQueue.Clear();
        queues.mPendingMidiQueue.Clear();
    }
    OutputDataMessage output;
    while (queues.mMessageOutputQueue.Pop(output))
    {
        // Output blocks have two origins: pool blocks go back to the pool with their size, the
        // rest came from the heap. Passing a pool block to free would corrupt the heap.
        if (output.mFromPool != 0)
            queues.mMessagePool.Release(output.mData, output.mSize);
        else
            std::free(output.mData);
    }
    queues.mParamOutputQueue.Clear();
}

void ProcessDataManager::ResetSlot(std::uint32_t slot, bool clearMidi)
{
    if (slot >= kSlots)
    {
        CLOG("process", CLog::kError, "Slot id not defined ", slot);
        return;
    }
    if (!HasSlotQueues(slot))
        return;
    // The destructor calls this too, and an exception leaving a destructor would end the program,
    // so failures such as a mutex error are logged here instead.
    try
    {
        ClearSlotQueues(slot, clearMidi);
    }
    catch (const std::exception& e)
    {
        CLOG("message", CLog::kError, "ResetSlot: ", e.what());
    }
}

// Only parameter values go; data blocks, MIDI and forwarded values stay queued.
void ProcessDataManager::DiscardQueuedValues(std::uint32_t slot)
{
    if (HasSlotQueues(slot))
        GetSlotQueues(slot).mParamInputValues.Clear();
}

void ProcessDataManager::RefreshSlotMirror(std::uint32_t slot)
{
    if (slot >= kSlots)
        return;
    // This comes before the controller and instrument checks, so the notes off are sent even when
    // the rest of the refresh is skipped. The sender is woken once, after both are queued.
    if (slot == 0 && mHardwareOutput != nullptr && mHardwareOutput->IsEnabled() && mHardwareOutput->GetMode() == 2)
    {
        mHardwareOutput->SendAllNotesOffOnAudioMidiOutputQueue(0);
        mHardwareOutput->SendAllNotesOffOnAudioMidiOutputQueue(1);
        mHardwareOutput->WakeSender();
    }
    if (mController == nullptr)
        return;
    const std::int32_t instrumentId = mController->GetSlotInstrumentId(slot);
    // With no instrument the function stops here, and the slot's mirror, reserved ids and engine
    // table stay as they were.
    if (instrumentId == 0)
        return;
    // The last slot index has no mirror but still gets its reserved id and engine table below.
    if (slot < ParameterMirrors::kMirroredSlots)
    {
        const std::uint32_t vstCount = GetVstParamCount(instrumentId);
        const std::uint32_t internalCount = GetInternalParamCount(instrumentId);
        // Resizing comes first because a value can only be set where an entry exists.
        mMirrors.Resize(slot, vstCount, internalCount);
        const std::uint32_t base = slot * kSlotParamIdStride;
        for (std::uint32_t i = 0; i < vstCount; ++i)
            mMirrors.Set(base + i, mController->GetParamNormalizedValue(base + i));
        for (std::uint32_t i = 0; i < internalCount; ++i)
        {
            // Internal parameters share the index range of the VST ones and differ by this bit:
            // index 5 of slot 2 is 2 * kSlotParamIdStride + 5, with the bit added for the internal
            // one.
            const std::uint32_t id = (base + i) | kInternalParamBit;
            std::size_t size = 0;
            const void* bytes = nullptr;
            if (mController->GetParamValueBytes(id, size, bytes) && size == sizeof(float) && bytes != nullptr)
            {
                float value = 0.0f;
                // The bytes come through an untyped pointer, so they are copied rather than read
                // through a float pointer, which would need the right alignment and type.
                std::memcpy(&value, bytes, sizeof value);
                mMirrors.Set(id, value);
            }
        }
    }
    // Both ids are looked up on the main instrument whatever this slot holds, so they are shared
    // by all slots, unlike the first key note id below.
    mAllSoundsOffId.store(FromId(GetParamIdFromName(kMainInstrumentId, "VST3_CtrlAllSoundsOff")));
    mAllNotesOffId.store(FromId(GetParamIdFromName(kMainInstrumentId, "VST3_CtrlAllNotesOff")));
    mFirstKeyNoteId[slot].store(FromId(mController->GetReservedOptionalId(kFirstKeyNoteReservedIndex, slot)));
    BuildEngineParamTable(slot, instrumentId);
}

void ProcessDataManager::BuildEngineParamTable(std::uint32_t slot, std::int32_t instrumentId)
{
    auto& table = mEngineParamTables[slot];
    table.clear();
    // Recorded even if the table stays empty: FindEngineParam then fails the size test and takes
    // the slower lookup.
    mEngineParamTableInstrument[slot] = instrumentId;
    const InstrumentParamDesc* instrument = FindInstrumentParamDesc(instrumentId);
    if (instrument == nullptr || instrument->GetEngineIdMap().empty())
        return;
    // The map is ordered by engine id, so its last key is the highest. The empty check above is
    // needed, as an empty map has no last element.
    const std::uint32_t highest = instrument->GetEngineIdMap().rbegin()->first;
    // One entry per id from 0 up: a highest id of 120 gives 121 entries, while 70000 is capped to
    // 65536. Ids without a parameter keep a null descriptor.
    table.resize(std::min(highest, kMaxCachedEngineId) + 1);
    for (const auto& [engineId, idInInstrument] : instrument->GetEngineIdMap())
    {
        // Keys ascend, so every later one is beyond the table too.
        if (engineId > kMaxCachedEngineId)
            break;
        const auto id = AddSlotToParamId(idInInstrument, slot);
        if (id)
            table[engineId] = EngineParamEntry{*id, FindDescriptor(instrumentId, *id)};
    }
}

ProcessDataManager::EngineParamEntry ProcessDataManager::FindEngineParam(std::int32_t instrumentId,
                                                                         std::uint32_t slot,
                                                                         std::uint32_t engineId) const
{
    const auto& table = mEngineParamTables[slot];
    // The table answers only for the instrument it was built for. A null descriptor counts as a
    // miss, not as "no such parameter", and goes on to the full lookup. The slot index itself is
    // not checked here.
    if (mEngineParamTableInstrument[slot] == instrumentId && engineId < table.size() &&
        table[engineId].mDescriptor != nullptr)
        return table[engineId];
    EngineParamEntry entry;
    if (GetParamIdFromEngineId(instrumentId, slot, engineId, entry.mId))
        entry.mDescriptor = FindDescriptor(instrumentId, entry.mId);
    else
        entry.mId = kNoParamId;
    return entry;
}

void ProcessDataManager::SetUpFeedbackStreams(std::uint32_t slot, std::size_t count, float sampleRate)
{
    if (!HasSlotQueues(slot))
        return;
    // A negative or undefined rate would size the rings without bound.
    if (!std::isfinite(sampleRate) || sampleRate < 0.0f)
    {
        // The existing streams are left untouched on refusal. A rate of 0 is accepted.
        CLOG("gui", CLog::kError, "Feedback streams of slot ", slot, ": refused sample rate ", sampleRate);
        return;
    }
    auto& streams = GetSlotQueues(slot).mFeedbackStreams;
    // Shrinking drops streams from the end and growing appends, so lower indices keep their
    // stream. The list holds pointers, so the addresses given out by GetFeedbackStream survive its
    // reallocation.
    if (streams.size() > count)
        streams.resize(count);
    while (streams.size() < count)
        streams.push_back(MakeRegisteredFeedbackStream());
    for (auto& stream : streams)
        stream->SetSampleRate(sampleRate);
}

FeedbackStream* ProcessDataManager::GetFeedbackStream(std::uint32_t slot, std::size_t index)
{
    if (!HasSlotQueues(slot))
        return nullptr;
    auto& streams = GetSlotQueues(slot).mFeedbackStreams;
    return index < streams.size() ? streams[index].get() : nullptr;
}

bool ProcessDataManager::SetMirrorValue(std::uint32_t id, float value)
{
    // SetUp assigns the plug-ins manager last, so values are refused until then.
    if (mPlugInsManager == nullptr)
        return false;
    return mMirrors.Set(id, value);
}

void ProcessDataManager::FollowMidiTransport(bool running)
{
    if (mController != nullptr)
        mController->GetMidiConfigManager().FollowTransport(running);
}

std::int32_t ProcessDataManager::GetHeldNoteCount(std::uint32_t slot) const
{
    // Relaxed order is enough because the count is read on its own and publishes no other data.
    return slot < kSlots ? mHeldNoteCount[slot].load(std::memory_order_relaxed) : 0;
}

std::array<std::uint64_t, 2> ProcessDataManager::GetHeldNotes(std::uint32_t slot) const
{
    // The mask is a plain array, not atomic like the count, so another thread may read it only
    // while the slot is not being processed.
    return slot < kSlots ? mHeldNotes[slot] : std::array<std::uint64_t, 2>{};
}

void ProcessDataManager::ForgetHeldNotes(std::uint32_t slot)
{
    if (slot >= kSlots)
        return;
    // Mask and count describe the same notes and must be cleared together.
    mHeldNotes[slot] = {};
    mHeldNoteCount[slot].store(0, std::memory_order_relaxed);
}

void ProcessDataManager::SetHostProcessFlag(HostProcessFlag flag, bool value)
{
    (flag == HostProcessFlag::kClearedForHost14 ? mHost14Flag : mLiveHostFlag).store(value);
}

bool ProcessDataManager::GetHostProcessFlag(HostProcessFlag flag) const
{
    return (flag == HostProcessFlag::kClearedForHost14 ? mHost14Flag : mLiveHostFlag).load();
}

void ProcessDataManager::SetMidiOutRouting(MidiOutRouting routing)
{
    mMidiOutMode.store(routing.mMode);
    mMidiOutOverride.store(routing.mChannelOverride);
}

void ProcessDataManager::SetSlotMidiOutRouting(std::uint32_t slot, MidiOutRouting routing)
{
    if (slot >= kSlots)
        return;
    mSlotMidiOutMode[slot].store(routing.mMode);
    mSlotMidiOutOverride[slot].store(routing.mChannelOverride);
}

void ProcessDataManager::OnSetUpMidi(std::uint32_t, PlugInHandler*, Steinberg::Vst::ProcessData&,
                                     ProcessDataWithBuffers&, std::int32_t&)
{
}

void ProcessDataManager::OnHostMidiOutput(std::uint32_t, ProcessDataWithBuffers&, Steinberg::Vst::ProcessData&)
{
}

// Without an override, each event asked about is accepted.
bool ProcessDataManager::AcceptMidiEvent(std::uint32_t, PlugInHandler*, ProcessDataWithBuffers&, std::uint32_t,
                                         std::int32_t, bool)
{
    return true;
}

const ParamDescriptor* ProcessDataManager::FindDescriptor(std::int32_t instrumentId, std::uint32_t id) const
{
    return FindDescriptorIn(FindInstrumentParamDesc(instrumentId), id);
}

} // namespace Corvane::WrapperLib

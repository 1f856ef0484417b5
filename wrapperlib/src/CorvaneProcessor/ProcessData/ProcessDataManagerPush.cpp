// Values and data blocks pushed on the message thread for a slot's engine.

#include "wrapperlib/src/CorvaneProcessor/ProcessData/ProcessDataManager.h"

#include "wrapperlib/src/CorvaneProcessor/Handlers/PlugInHandler.h"
#include "wrapperlib/src/CorvaneProcessor/PluginsManager/PlugInsManager.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/IProcessDataManagerController.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/Params/ParamIds.h"

#include "basictools/log/CLog.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Corvane::WrapperLib
{

using Processor::CorvaneMIDIPacket;

namespace
{
// Routes a parameter edit or data block to the engine of the slot its id belongs to. While audio
// is not running, the value goes straight to the engine through DeliverToActiveEngine; otherwise
// it waits in the slot's queues for SetUpParams to collect. On-screen keyboard parameters become
// MIDI packets instead. Data blocks that find their queue full stay in mWaitingData, guarded by
// mDataPushMutex, until a later QueueData or RetryWaitingData moves them on in order.
constexpr std::uint32_t kKeyboardNotes = 128;
} // namespace

// A true result means the value was taken by the engine, queued, or deliberately left unhandled.
// With audio running it does not mean that the engine has seen the value yet.
bool ProcessDataManager::PushParamDataToProcessorFromUIThread(std::uint32_t id, const void* bytes, std::size_t size)
{
    if (!mIsSetUp.load() || mController == nullptr)
    {
        CLOG("message", CLog::kError, "you need to call setup first to use the base processor ptr");
        return false;
    }
    const std::uint32_t slot = GetSlotFromParamId(id);
    if (slot >= kSlotCount)
    {
        CLOG("internal", CLog::kError, "out of range param id ", id, "\n[LOG] ## ", "slot_id", " = ", slot);
        return false;
    }
    const ParamDescriptor* descriptor = FindDescriptor(mController->GetSlotInstrumentId(slot), id);
    if (descriptor == nullptr)
    {
        CLOG("internal", CLog::kError, "message could not be delivered because descriptor does not exist for param ",
             "");
        return false;
    }

    if (descriptor->mTransmission == Transmission::kNotTransmitted)
    {
        const std::int64_t first = mFirstKeyNoteId[slot].load();
        // A negative first id means the slot has no keyboard range. With a first id of 1000, id
        // 1060 is note 60.
        if (first >= 0 && id >= first && id < first + kKeyboardNotes && bytes != nullptr && size >= sizeof(float))
        {
            float value = 0.0f;
            std::memcpy(&value, bytes, sizeof value);
            const auto velocity = static_cast<std::uint8_t>(value * 127.0f);
            CorvaneMIDIPacket packet;
            // The choice is made on the truncated velocity: 0.5 gives 63 and a note-on, while 0 or
            // anything below 1/127 gives a note-off. The status carries channel 0, but the channel
            // selection in SetUpMidi does not apply to this queue.
            packet.mStatus = velocity != 0 ? 0x90 : 0x80;
            packet.mData1 = static_cast<std::uint8_t>((id - first) & 0x7F);
            packet.mData2 = static_cast<std::uint8_t>(velocity & 0x7F);
            packet.mByteCount = 3;
            // A key of slot 0 plays in every slot that has queues; a key of another slot plays
            // only in its own.
            for (std::uint32_t target = 0; target < kSlots; ++target)
                if ((slot == 0 || target == slot) && HasSlotQueues(target))
                    GetSlotQueues(target).mMidiInputQueue.Push(packet);
            return true;
        }
        CLOG("internal", CLog::kInfo, "this message is not handled yet for param ", descriptor->mName);
        return true;
    }

    // Only oversized data is refused. A shorter block passes, and for a float parameter fewer than
    // four bytes leave the value at 0.0.
    if (size > descriptor->mDefaultValue.GetSize() && !descriptor->HasFlag(ParamFlags::kVariableSize))
    {
        CLOG("internal", CLog::kError, "message and data size are not coherent for param ", descriptor->mName);
        return false;
    }

    // The host does not process: the engine takes the value now, under the
    // slot's lock so that a first block cannot run it. A load holding the
    // slot (or about to take it) would wait for this thread: then the value
    // takes the queue the audio thread would take.
    const auto mustQueue = [this] { return mController->IsAudioRunning(); };
    const bool noEngineSlot = mPlugInsManager == nullptr || slot >= mPlugInsManager->mActiveSlots.size();

    if (descriptor->mDefaultValue.IsFloat())
    {
        float value = 0.0f;
        if (bytes != nullptr && size >= sizeof(float))
            std::memcpy(&value, bytes, sizeof value);
        if (!mController->IsAudioRunning())
        {
            // Separates the two failures: a packet that could not be built is logged below, while
            // an engine that refuses a built packet only makes the result false.
            bool built = false;
            const auto deliver = [&](PlugInHandler* handler) {
                Processor::ParameterPacket packet;
                built = handler != nullptr && handler->CreateParameterPacket(*descriptor, value, packet);
                return built && handler->SetParameterByDescriptor(*descriptor, packet.mValue);
            };
            const std::optional<bool> delivered =
                noEngineSlot ? std::optional<bool>(false) : mPlugInsManager->DeliverToActiveEngine(slot, mustQueue, deliver);
            // An empty optional means the delivery did not take place, and the value goes on to
            // the queue. A false inside it is a final answer and is not queued.
            if (delivered)
            {
                if (!built)
                    CLOG("message", CLog::kError, __func__, " CreateParamPacket failed for param ",
                         descriptor->mName);
                return *delivered;
            }
        }
        // The newest value of each parameter waits for the next block.
        if (!HasSlotQueues(slot) || !GetSlotQueues(slot).mParamInputValues.Store(id, mController->GetSlotInstrumentId(slot), value))
        {
            CLOG("message", CLog::kError, __func__, " no room for one more parameter in slot ", slot, ": ",
                 descriptor->mName);
            return false;
        }
        return true;
    }

    CLOG("parameters", CLog::kInfo, "Controller::pushToProcessQueue Data (", descriptor->mName, ")");
    const auto engineId = descriptor->mEngineParamId.Load();
    if (!mController->IsAudioRunning())
    {
        if (noEngineSlot)
        {
            CLOG("process", CLog::kError, "invalid processor slot id");
            return false;
        }
        const std::optional<bool> delivered =
            mPlugInsManager->DeliverToActiveEngine(slot, mustQueue, [&](PlugInHandler* handler) {
                // A copy, because SetDataParameter takes the size by pointer and the queue path
                // below still needs the original.
                auto dataSize = static_cast<std::uint32_t>(size);
                return handler != nullptr && handler->SetDataParameter(engineId, bytes, &dataSize);
            });
        if (delivered)
            return *delivered;
    }
    // At least one byte is requested, since malloc(0) may return null and would look like a failed
    // allocation.
    void* block = std::malloc(size != 0 ? size : 1);
    if (block == nullptr)
        return false;
    if (size != 0 && bytes != nullptr)
        std::memcpy(block, bytes, size);
    CLOG("message", CLog::kDebug, CLOG_HERE, " Push on message queue ", descriptor->mName, " : data ");
    // Ownership of the block passes to QueueData, which queues it, keeps it waiting or frees it;
    // it must not be used or freed after this call.
    QueueData(slot, DataMessage{engineId, static_cast<std::uint32_t>(size), block});
    return true;
}

void ProcessDataManager::QueueData(std::uint32_t slot, const DataMessage& message)
{
    const std::lock_guard<std::mutex> lock(mDataPushMutex);
    std::vector<DataMessage>& waiting = mWaitingData[slot];
    if (!HasSlotQueues(slot))
    {
        // No engine ever plays in a slot the content does not have.
        std::free(const_cast<void*>(message.mData));
        return;
    }
    // Older blocks go first. If some are still waiting afterwards, the new one may not enter the
    // queue even if a place has just come free, or it would overtake them.
    MoveWaitingData(slot);
    if (waiting.empty() && GetSlotQueues(slot).mMessageInputQueue.Push(message))
        return;
    // The queue is full: the block waits here, after those already waiting,
    // and replaces an older one of its parameter (the newest value wins).
    const auto older = std::find_if(waiting.begin(), waiting.end(),
                                    [&](const DataMessage& other) { return other.mId == message.mId; });
    // The replacement goes to the end and does not take the old place: with ids 5 and 7 waiting, a
    // new 5 leaves 7, 5. Blocks of the same id already in the queue stay there and are taken
    // earlier.
    if (older != waiting.end())
    {
        std::free(const_cast<void*>(older->mData));
        waiting.erase(older);
    }
    waiting.push_back(message);
}

// The caller must hold mDataPushMutex. The size is tested before the queues are fetched, so a slot
// with nothing waiting never touches them; RetryWaitingData relies on this when it visits all
// slots.
void ProcessDataManager::MoveWaitingData(std::uint32_t slot)
{
    std::vector<DataMessage>& waiting = mWaitingData[slot];
    std::size_t moved = 0;
    while (moved < waiting.size() && GetSlotQueues(slot).mMessageInputQueue.Push(waiting[moved]))
        ++moved;
    // Only the pushed blocks are removed, without a free, because the queue now carries their
    // pointers.
    waiting.erase(waiting.begin(), waiting.begin() + static_cast<std::ptrdiff_t>(moved));
}

// Returns true if anything was waiting on entry, even when this call moved all of it.
bool ProcessDataManager::RetryWaitingData()
{
    const std::lock_guard<std::mutex> lock(mDataPushMutex);
    bool waited = false;
    for (std::uint32_t slot = 0; slot < kSlots; ++slot)
    {
        waited = waited || !mWaitingData[slot].empty();
        MoveWaitingData(slot);
    }
    return waited;
}

} // namespace Corvane::WrapperLib

// Engine listener read-back: the audio thread reads the engine's own values
// of "enginelistener" parameters into per-slot lists after each block; the
// message thread takes the lists over later. One small spin lock per slot
// keeps the audio thread from ever waiting: a busy lock skips the block.

#include "wrapperlib/src/CorvaneProcessor/PluginsManager/PlugInsManager.h"

#include "wrapperlib/src/CorvaneProcessor/PluginsManager/IPlugInsManagerController.h"
#include "wrapperlib/src/CorvaneProcessor/PluginsManager/SlotParamContext.h"
#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/Params/ParameterDescriptors.h"

#include <thread>

namespace Corvane::WrapperLib
{

namespace
{
constexpr std::uint32_t kUnboundEngineId = 0xffffffffu;
constexpr std::uint32_t kSavedFlags =
    ParamFlags::kSavedInState | ParamFlags::kSavedInPreset | ParamFlags::kSavedInPrefFile;
} // namespace

// Builds the list of engine values to read back for one slot, when its engine is bound. It waits
// for the locks, unlike CollectEngineValues, so it does not belong on the audio thread. An index
// out of range or a missing instrument leaves the lists untouched.
void PlugInsManager::RebuildEngineListenerLists(const SlotParamContext& context, std::int32_t processorId,
                                                PlugInHandler& handler)
{
    const std::size_t slot = context.mSlotIndex;
    if (slot >= mEngineListenerLists.size() || context.mInstrument == nullptr)
        return;

    // Takes the lock of every slot, not just this one, so no CollectEngineValues call can be
    // reading into any list during the rebuild.
    for (std::atomic<std::int32_t>& lock : mListenerLocks)
    {
        std::int32_t expected = 0;
        while (!lock.compare_exchange_weak(expected, 1))
        {
            // A failed exchange stores the value it saw in expected. Without this reset the next
            // try would compare against 1 and could succeed on a lock someone else holds.
            expected = 0;
            std::this_thread::yield();
        }
    }

    EngineListenerLists& front = mEngineListenerLists[slot];
    // Starts from empty lists, so no entry of the previously bound engine survives with an id the
    // new one may not know.
    front = EngineListenerLists();
    front.mProcessorId = processorId;
    for (const ParamRef& ref : context.mInstrument->mEngineListenerParams)
    {
        const ParamDescriptor& descriptor = *ref.mDescriptor;
        const std::uint32_t engineId = descriptor.mEngineParamId.Load();
        // Every bound engine parameter, 0 included; never the unbound id.
        if (descriptor.mProcessorParamName.empty() || engineId == kUnboundEngineId ||
            descriptor.mTransmission == Transmission::kNotTransmitted)
            continue;
        const BaseParameter* parameter = context.FindParameter(ref.mId);
        if (parameter == nullptr)
            continue;
        EngineListenerEntry entry;
        entry.mParamId = ref.mId;
        entry.mEngineParamId = engineId;
        // The parameter's current value also fixes the entry's kind and storage, which
        // ReadEngineValues relies on to choose between a float and a data read.
        entry.mValue = parameter->GetValue();
        entry.mEngineValueCount = descriptor.mTransmission == Transmission::kToPreProcessor
                                      ? handler.GetPreProcessorValueNb(engineId)
                                      : handler.GetValueNb(engineId);
        (descriptor.HasFlag(kSavedFlags) ? front.mSaved : front.mUnsaved).push_back(std::move(entry));
    }
    // The back copy gets the same entries in the same order, and is made before the locks open so
    // that both sides change together.
    mEngineListenerListsBack[slot] = front;

    for (std::atomic<std::int32_t>& lock : mListenerLocks)
        lock.store(0);
}

// Returns true only if the values were read in this call. A missing engine or a busy lock gives
// false and leaves the lists as they were.
bool PlugInsManager::CollectEngineValues(std::size_t slotIndex)
{
    if (slotIndex >= mActiveSlots.size() || !mActiveSlots[slotIndex].HoldsEngine())
        return false;
    std::int32_t expected = 0;
    // One attempt without a loop; the strong form is used because the weak one may fail on a free
    // lock and skip a block for nothing.
    if (!mListenerLocks[slotIndex].compare_exchange_strong(expected, 1))
        return false;

    PlugInHandler& handler = *mActiveSlots[slotIndex].mHandler;
    EngineListenerLists& lists = mEngineListenerLists[slotIndex];
    ReadEngineValues(handler, lists.mSaved);
    // The unsaved values are read only while the slot's editor is visible, which spares the audio
    // thread that work otherwise. Without a controller they are skipped too.
    if (mController != nullptr && mController->IsSlotEditorVisible(static_cast<std::uint32_t>(slotIndex)))
        ReadEngineValues(handler, lists.mUnsaved);

    mEngineValuesReady = true;
    mListenerLocks[slotIndex].store(0);
    return true;
}

void PlugInsManager::ReadProbedEngineValue(std::size_t slotIndex)
{
    const std::uint32_t id = mProbedEngineId.load(std::memory_order_acquire);
    if (id == kNoProbedEngineId || slotIndex != 0 || mActiveSlots.empty() || !mActiveSlots[0].HoldsEngine())
        return;
    float value = 0.0f;
    if (!mActiveSlots[0].mHandler->GetParameter(id, value))
        return;
    mProbedEngineValue.store(value, std::memory_order_relaxed);
    // The value is stored first and the counter raised with release order, so a reader that sees
    // the new count with an acquire load also sees this value or a later one.
    mProbedEngineReads.fetch_add(1, std::memory_order_release);
}

// Expects the slot's listener lock to be held. An engine read that fails leaves the entry's
// previous value in place.
void PlugInsManager::ReadEngineValues(PlugInHandler& handler, std::vector<EngineListenerEntry>& entries)
{
    for (EngineListenerEntry& entry : entries)
    {
        if (entry.mValue.IsFloat())
        {
            float value = 0.0f;
            if (handler.GetParameter(entry.mEngineParamId, value))
                entry.mValue.SetFloat(value);
            continue;
        }
        // Into the value's own storage: the block is never reallocated here.
        std::size_t capacity = 0;
        std::uint8_t* storage = entry.mValue.GetDataStorage(capacity);
        // Passed in as the room available and read back as the length written, which then becomes
        // the value's length.
        auto size = static_cast<std::uint32_t>(capacity);
        if (handler.GetDataParameter(entry.mEngineParamId, storage, &size))
            entry.mValue.SetDataLength(size);
    }
}

} // namespace Corvane::WrapperLib

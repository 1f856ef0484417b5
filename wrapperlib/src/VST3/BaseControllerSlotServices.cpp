// Slot services of the processing side: the feedback streams the editor
// reads through stream parameters, the engine values that come back to the
// parameters, and the bank-aware views of one slot.

#include "wrapperlib/src/CorvaneProcessor/ProcessData/ProcessDataManager.h"
#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/Params/ParameterDescriptors.h"
#include "wrapperlib/src/VST3/BaseController.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"

#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace Corvane::WrapperLib
{

namespace
{
// The origin handed to SetParamValue for stream addresses and engine values. kMirrorSource is used
// by SetBrowserFilterMode alone.
constexpr std::uint32_t kEngineValueSource = 3;
constexpr std::uint32_t kMirrorSource = 2;

/** The stream parameters of one slot's instrument, each with the address of
    its stream as its value; empty without descriptors. */
std::vector<std::pair<std::uint32_t, ParamValue>> StreamAddresses(std::int32_t instrumentId, std::uint32_t slot,
                                                                  ProcessDataManager* dataManager)
{
    std::vector<std::pair<std::uint32_t, ParamValue>> addresses;
    const InstrumentParamDesc* descriptors = FindInstrumentParamDesc(instrumentId);
    if (descriptors == nullptr)
        return addresses;
    // Stream numbers must be unique within an instrument. The check comes before any other, so it
    // also counts negative numbers: two parameters that both declare -1 throw as well.
    std::set<std::int32_t> used;
    for (const std::uint32_t c : descriptors->mStreamParamIds)
    {
        const std::int32_t stream = descriptors->GetDescriptor(c).mStream;
        if (!used.insert(stream).second)
            CORVANE_THROW("Multiple streams define the same id for their \"stream\" attribute.");
        const bool internal = InternalParamIds::IsInternalParam(c);
        // A parameter the instrument does not have ends the walk, yet the addresses gathered
        // before it are still returned and get set by the callers.
        if (IsParamIndexOutOfRange(instrumentId, InternalParamIds::GetParamIndex(c), !internal))
        {
            CLOG("parameters", CLog::kError, "Can't send engine value to controller: param ", c,
                 " doesn't exist in slot ", slot);
            return addresses;
        }
        const auto id = AddSlotToParamId(c, slot);
        // Without a data manager, or with a negative stream number, there is no address: the
        // parameter gets no entry and keeps the value it has.
        FeedbackStream* feedback = dataManager == nullptr || stream < 0
                                       ? nullptr
                                       : dataManager->GetFeedbackStream(slot, static_cast<std::size_t>(stream));
        if (id && feedback != nullptr)
        {
            ParamValue address;
            // The data are the bytes of the pointer, not of the stream. A reader has to take them
            // back as a pointer of the same size, and may follow it only while the stream exists.
            address.SetData(&feedback, sizeof(feedback));
            addresses.emplace_back(*id, address);
        }
    }
    return addresses;
}
} // namespace

//--- Feedback streams ------------------------------------------------------------

void BaseController::SetUpStreams(float sampleRate)
{
    if (mMixerDataManager == nullptr)
        return;
    // Set-up comes before the addresses are gathered below, so what gets published is where the
    // streams lie after it. Each slot keeps the number of streams its queues already have; only
    // slots with queues are touched.
    for (std::uint32_t slot = 0; slot < ProcessDataManager::kSlots; ++slot)
        if (mMixerDataManager->HasSlotQueues(slot))
            mMixerDataManager->SetUpFeedbackStreams(
                slot, mMixerDataManager->GetSlotQueues(slot).mFeedbackStreams.size(), sampleRate);
    // A host sets up from a thread of its own while a load may rebuild the
    // live slots: they are read under the live set's lock, and the addresses
    // are set once it is let go (posted to the message thread from another).
    std::vector<std::pair<std::uint32_t, ParamValue>> addresses;
    {
        const auto lock = mLiveSet.ReadLock();
        // Slot 0 is asked in any case, even without a plug-in manager; the other slots count only
        // when they are active slots and hold an instrument.
        addresses = StreamAddresses(mLiveSet.GetSlot(0).mInstrumentId, 0, mMixerDataManager);
        const std::size_t slots = mPlugInsManager == nullptr ? 0 : mPlugInsManager->mActiveSlots.size();
        for (std::uint32_t slot = 1; slot < slots && slot < kSlotCount; ++slot)
        {
            const std::int32_t instrumentId = mLiveSet.GetSlot(slot).mInstrumentId;
            if (instrumentId == 0)
                continue;
            auto more = StreamAddresses(instrumentId, slot, mMixerDataManager);
            addresses.insert(addresses.end(), more.begin(), more.end());
        }
    }
    for (const auto& [id, address] : addresses)
        SetParamValue(kEngineValueSource, id, address);
}

// Sets the stream parameters of one slot to the current stream addresses, as SetUpStreams does for
// all slots. It takes the instrument from the caller and does not lock the live set itself.
void BaseController::BindParameterStreams(std::int32_t instrumentId, std::uint32_t slot)
{
    for (const auto& [id, address] : StreamAddresses(instrumentId, slot, mMixerDataManager))
        SetParamValue(kEngineValueSource, id, address);
}

// The reverse of BindParameterStreams: each stream parameter is overwritten with eight zero bytes,
// which read as a null pointer on a 64-bit build. The data manager is not asked, so this also
// works when the slot's streams are already gone.
void BaseController::UnbindParameterStreams(std::int32_t instrumentId, std::uint32_t slot)
{
    const InstrumentParamDesc* descriptors = FindInstrumentParamDesc(instrumentId);
    if (descriptors == nullptr)
        return;
    const std::uint64_t none = 0;
    for (const std::uint32_t c : descriptors->mStreamParamIds)
    {
        const std::uint32_t index = InternalParamIds::GetParamIndex(c);
        // An index beyond the internal descriptors is skipped and the walk goes on, whereas
        // StreamAddresses stops at its first bad parameter.
        if (index >= descriptors->mInternalParamDescriptors.size())
            continue;
        // The id is built again from the bare index with the internal bit set, then moved to the
        // slot.
        if (const auto id = AddSlotToParamId(index | kInternalParamBit, slot))
        {
            ParamValue cleared;
            cleared.SetData(&none, sizeof(none));
            SetParamValue(kEngineValueSource, *id, cleared);
        }
    }
}

//--- Engine values back to the parameters (message thread) ----------------------

void BaseController::FlushEngineValues()
{
    // The mixer's audio thread only notes its errors; they are written here.
    if (mMixer != nullptr)
        mMixer->DrainAudioLog();
    // During a load the engine lists are left as they are, so their values wait for a later call.
    if (!mInitialised || mState.IsLoading() || mPlugInsManager == nullptr)
        return;
    PlugInsManager& manager = *mPlugInsManager;
    const std::size_t slots = std::min<std::size_t>(manager.mEngineListenerLists.size(), kSlotCount);
    if (manager.mEngineValuesReady.load())
    {
        // Every listener lock goes from 0 to 2 before the first list is swapped, so no holder of a
        // lock can be writing to a list while it changes sides. The locks are taken in ascending
        // order and held together.
        for (std::size_t i = 0; i < PlugInsManager::kSlotCount; ++i)
        {
            std::int32_t expected = 0;
            while (!manager.mListenerLocks[i].compare_exchange_weak(expected, 2))
            {
                // A failed exchange writes the value it found into `expected`. Without the reset
                // the next try would compare with that value and could take a lock that another
                // thread holds.
                expected = 0;
                std::this_thread::yield();
            }
        }
        for (std::size_t i = 0; i < slots && i < manager.mEngineListenerListsBack.size(); ++i)
            std::swap(manager.mEngineListenerLists[i], manager.mEngineListenerListsBack[i]);
        // Lowered while the locks are still held, so a flag raised by the next lock holder is not
        // wiped out here.
        manager.mEngineValuesReady.store(false);
        for (std::size_t i = 0; i < PlugInsManager::kSlotCount; ++i)
            manager.mListenerLocks[i].store(0);
    }
    // The back lists are read after the locks are let go, which keeps the time the engine side may
    // have to wait down to the swap itself.
    for (std::uint32_t slot = 0; slot < slots && slot < manager.mEngineListenerListsBack.size(); ++slot)
    {
        const std::int32_t instrument = mLiveSet.GetSlot(slot).mInstrumentId;
        if (instrument == 0)
            continue;
        const EngineListenerLists& lists = manager.mEngineListenerListsBack[slot];
        for (const EngineListenerEntry& entry : lists.mSaved)
            ApplyEngineValue(slot, entry);
        // Unsaved values are applied only while the slot's editor is visible; saved ones are
        // applied regardless.
        if (IsSlotEditorVisible(slot))
            for (const EngineListenerEntry& entry : lists.mUnsaved)
                ApplyEngineValue(slot, entry);
    }
}

// Entries carry ids without a slot, so the slot is added first; an id that cannot be placed in the
// slot is dropped.
void BaseController::ApplyEngineValue(std::uint32_t slot, const EngineListenerEntry& entry)
{
    const auto id = AddSlotToParamId(entry.mParamId, slot);
    if (!id)
        return;
    // Data values skip both the scaling and the comparison below and are set each time.
    if (entry.mValue.IsData())
    {
        SetParamValue(kEngineValueSource, *id, entry.mValue);
        return;
    }
    const ParamDescriptor& descriptor = GetLiveDescriptor(*id);
    const float value =
        PlugInHandler::ScaleIProcessorValueToParam(descriptor, entry.mValue.GetFloat(), entry.mEngineValueCount);
    // An exact comparison: a value the parameter already holds is not set again, so an unchanged
    // engine value causes no further write.
    if (value != GetParamFloatValue(*id))
        SetParamValue(kEngineValueSource, *id, ParamValue(value));
}

//--- Bank choice and slot views --------------------------------------------------

std::uint32_t BaseController::GetActiveBank() const
{
    // Compares addresses, not contents: 1 when CurrentSet gives the loading set, 0 for the live
    // set. SetSlotInstrument relies on 1 to mean that a load is under way.
    return &CurrentSet() == &mLoadingSet ? 1u : 0u;
}

bool BaseController::SlotHasInstrument(std::uint32_t slot) const
{
    return GetSlotInstrument(slot) != 0;
}

// A slot out of range reads as 0, the same as an empty slot, so callers need no range check of
// their own.
std::int32_t BaseController::GetSlotInstrument(std::uint32_t slot) const
{
    return slot < kSlotCount ? CurrentSet().GetSlot(slot).mInstrumentId : 0;
}

// Splits the id into its slot and the id within the instrument. The instrument comes from the
// current set, so during a load the answer can differ from GetLiveDescriptor, which
// ApplyEngineValue uses.
const ParamDescriptor& BaseController::GetParameterDescriptor(std::uint32_t id) const
{
    const std::uint32_t slot = GetSlotFromParamId(id);
    if (slot >= kSlotCount)
        return mDescProxy.GetDefaultDescriptor();
    return mDescProxy.GetDescriptorInInstrument(GetSlotInstrument(slot), GetIdInInstrument(id));
}

//--- Preset-browser glue -------------------------------------------------------

void BaseController::SetBrowserFilterMode(std::int32_t mode)
{
    // The browser gets any mode, while the lock parameter follows only modes 0 to 2: mode 2 sets
    // it to 1.0, modes 0 and 1 to 0.0, and mode 3 leaves it alone.
    if (IPresetBrowserController* browser = Browser())
        browser->SetFilterMode(mode);
    const auto lock = GetWellKnownParamIdByName("MIDI Controller Lock", 0);
    if (!lock || mode < 0 || mode > 2)
        return;
    SetParamValue(kMirrorSource, *lock, ParamValue(mode == 2 ? 1.0f : 0.0f));
}

void BaseController::SetMidiControllerName(const std::string& name)
{
    // The controller is selected even when there is no browser to show its name.
    SelectMidiControllerByName(name);
    if (IPresetBrowserController* browser = Browser())
        browser->SetMidiControllerName(name);
}

} // namespace Corvane::WrapperLib

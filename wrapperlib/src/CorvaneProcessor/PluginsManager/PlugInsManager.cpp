// The plug-ins manager: engine libraries, slots and slot locks. The engine
// cache, the binding and the listener read-back have their own sources.

#include "wrapperlib/src/CorvaneProcessor/PluginsManager/PlugInsManager.h"

#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "wrapperlib/src/CorvaneProcessor/Handlers/PrePlugInHandler.h"
#include "wrapperlib/src/Params/ProcessorDescriptors.h"

#include "basictools/dylib/DynamicLibrary.h"
#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"
#include "basictools/singleton/CSingleton.h"
#include "basictools/timing/CTiming.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>
#include <utility>

namespace Corvane::WrapperLib
{

namespace
{
constexpr const char* kProcess = "process";
constexpr const char* kInternal = "internal";
constexpr std::int32_t kMainInstrumentType = 2;
// PutProcessorInstanceInSlot turns this type into the legacyInfo flag that ends up in the
// handler's Initialize.
constexpr std::int32_t kLegacyInfoInstrumentType = 16;

ProcessorDescriptors& Processors()
{
    return CSingleton<ProcessorDescriptors>::GetInstance();
}

std::string EngineName(const Processor::IProcessorFactory& factory)
{
    // The length is bounded because a name that fills the whole array has no terminator.
    return std::string(factory.mProductName, ::strnlen(factory.mProductName, Processor::IProcessorFactory::kTextSize));
}

std::string InstrumentTypeName(std::int32_t instrumentType)
{
    // The sign is tested first, since a negative type would become a huge index in the cast. An
    // unknown type gives an empty name.
    if (instrumentType < 0 || static_cast<std::uint32_t>(instrumentType) >= JuceCorvaneLib::kInstrumentTypeCount)
        return {};
    return JuceCorvaneLib::GetInstrumentTypeName(static_cast<std::uint32_t>(instrumentType));
}
} // namespace

PlugInsManager::PlugInsManager(Resources& resources) : mResources(resources) {}

PlugInsManager::PlugInsManager() : PlugInsManager(Resources::GetInstance()) {}

// Teardown runs from users to providers: engines in slots and cache go first, then the
// pre-processor handler they share, then the factories and last the libraries. Closing a library
// earlier would unmap code that the destructors still run.
PlugInsManager::~PlugInsManager()
{
    for (auto* slots : {&mStagedSlots, &mPreviousSlots, &mActiveSlots})
        slots->clear();
    mCache.mDisposal.Stop();
    mCache.mEntries.clear();
    mPreProcessorHandler.reset();
    mPlugInFactories.clear(); // the factories' code lives in the libraries
    mLibraries.clear();
}

// Must run before LoadPlugInsFactories, which puts the main engine into a slot sized here, and
// PutProcessorInstanceInSlot refuses to work without the controller.
bool PlugInsManager::Init(IPlugInsManagerController* controller, IPerformanceManager* performanceManager)
{
    mController = controller;
    mPerformanceManager = performanceManager;
    mFactoriesLoaded = false;

    const std::vector<ProcessorDescriptor>& descriptors = Processors().GetEntries();
    // A lone processor has no parts to go with it, so each slot list gets a single slot.
    const std::size_t slotCount = descriptors.size() == 1 ? 1 : kSlotCount;
    for (auto* slots : {&mActiveSlots, &mPreviousSlots, &mStagedSlots})
    {
        slots->resize(slotCount);
        for (ProcessorSlot& slot : *slots)
            slot.Reset();
    }
    mEngineListenerLists.resize(slotCount);
    mEngineListenerListsBack.resize(slotCount);
    // The lock arrays have a fixed size, so they are cleared up to kSlotCount even when fewer
    // slots exist.
    for (std::size_t i = 0; i < kSlotCount; ++i)
    {
        mSlotLocks[i] = 0;
        mListenerLocks[i] = 0;
    }

    for (std::size_t k = 0; k < descriptors.size(); ++k)
    {
        const ProcessorDescriptor& desc = descriptors[k];
        // The id has to equal the position in the list, because the loading code uses one as the
        // other.
        if (desc.mProcessorInstanceName.empty() || desc.mProcessorId != static_cast<std::int32_t>(k))
        {
            CLOG("description", CLog::kError, "one of the processor is bad");
            return false;
        }
        if (mPlugInFactories.count(desc.mProcessorId) != 0)
        {
            CLOG("description", CLog::kError, "twice the same ", CLog::Var("desc.mProcessorId", desc.mProcessorId),
                 CLog::Var("desc.mProcessorInstanceName", desc.mProcessorInstanceName),
                 " ProcessorDescriptor state:\n ", Processors().DumpProcessorDescriptors());
            return false;
        }
    }
    return true;
}

bool PlugInsManager::LoadPlugInsFactories()
{
    if (mFactoriesLoaded)
    {
        CLOG(kInternal, CLog::kError, "Plugins already loaded, no need to reload");
        return true;
    }
    const std::vector<ProcessorDescriptor>& descriptors = Processors().GetEntries();
    mLibraries.resize(descriptors.size());

    bool result = true;
    // A library that fails to load makes the result false but does not keep the remaining ones
    // from loading.
    for (std::size_t i = 0; i < descriptors.size(); ++i)
    {
        const auto id = static_cast<std::int32_t>(i);
        if (!LoadPlugInsFactory(id))
        {
            CLOG(kInternal, CLog::kError, "could not load the engine ",
                 CLog::Var("processor_name.c_str()", descriptors[i].mProcessorInstanceName));
            result = false;
        }
        else if (descriptors[i].mIsMain && !mActiveSlots.empty())
        {
            // The call stands left of the &&, so the main engine is still put into its slot when
            // an earlier library has failed.
            result = PutProcessorInstanceInSlot(mActiveSlots[0], id, kMainInstrumentType) && result;
        }
    }
    mFactoriesLoaded = true;
    InitEngineCache();
    return result;
}

bool PlugInsManager::LoadPlugInsFactory(std::int32_t processorId)
{
    const std::vector<ProcessorDescriptor>& descriptors = Processors().GetEntries();
    if (processorId < 0 || static_cast<std::size_t>(processorId) >= descriptors.size())
    {
        CLOG(kProcess, CLog::kError, "invalid processor id");
        return false;
    }
    const std::string& path = descriptors[static_cast<std::size_t>(processorId)].mType;
    if (path.empty())
        return false;

    // Only the resource folders are searched, never the working directory.
    std::string folder;
    // FindFile gets a copy, so the path as configured is still there for the second try and the
    // error message.
    std::string found = path;
    bool exists = mResources.FindFile(found, folder);
    // A path such as "./engine.so" is tried again as "engine.so". The size check makes sure
    // something follows the prefix.
    if (!exists && path.size() >= 3 && path.compare(0, 2, "./") == 0)
    {
        found = path.substr(2);
        exists = mResources.FindFile(found, folder);
    }
    std::error_code error;
    // Links are resolved to an absolute path, so the loader does not run its own search for a bare
    // name. With the error argument a failure is reported below and does not throw.
    const std::filesystem::path canonical =
        exists ? std::filesystem::canonical(folder + found, error) : std::filesystem::path();
    if (!exists || error)
    {
        CLOG(kProcess, CLog::kError, "unable to find lib: ", path);
        return false;
    }

    try
    {
        // The new library is opened before the old one closes, so that code
        // the old factories run while they go stays mapped.
        auto library = std::make_unique<DynamicLibrary>();
        FactoryPair factories = LoadFactory(*library, canonical.string());
        if (mLibraries.size() <= static_cast<std::size_t>(processorId))
            mLibraries.resize(static_cast<std::size_t>(processorId) + 1);
        // Read before the move empties the local pair. A pair that is not loaded is stored all the
        // same, and CreateProcessorInSlot turns it down by its null processor factory.
        const bool loaded = factories.IsLoaded();
        mPlugInFactories[processorId] = std::move(factories);
        mLibraries[static_cast<std::size_t>(processorId)] = std::move(library);
        return loaded;
    }
    catch (...)
    {
        CLOG(kProcess, CLog::kError, "ERROR : exception caught");
    }
    return false;
}

const FactoryPair* PlugInsManager::GetFactories(std::int32_t processorId) const
{
    const auto it = mPlugInFactories.find(processorId);
    // A non-null result points into the map, so its content changes when the processor's library
    // is loaded again.
    return it == mPlugInFactories.end() ? nullptr : &it->second;
}

// Tries the cheapest way first: keep the engine already in the slot, then take one from the cache,
// then create one. Each of these ends in SetUpPluginSlot, so a reused engine also gets the current
// sample rate and block size.
bool PlugInsManager::PutProcessorInstanceInSlot(ProcessorSlot& slot, std::int32_t processorId,
                                                std::int32_t instrumentType)
{
    CTiming timing("PutProcessorInstanceInSlot " + InstrumentTypeName(instrumentType), "timing", CLog::kInfo);
    if (mController == nullptr)
        return false;
    // SetUpPluginSlot takes this lock again further down, so it has to be one that its holder can
    // take twice.
    const auto engines = LockEngines();

    if (slot.HoldsEngine())
    {
        if (slot.mProcessorId == processorId)
            return SetUpPluginSlot(slot);
        // The engine is moved out first, so the slot is already free while the cache decides
        // whether to keep or destroy it.
        ProcessorSlot leaving(std::move(slot));
        AddToCacheOrDestroy(std::move(leaving));
    }
    if (processorId == -1)
    {
        // An id of -1 just empties the slot. No set-up runs on this path, so the latency has to be
        // noted here.
        slot.mProcessorId = -1;
        NoteActiveLatency();
        return true;
    }
    if (TakeFromCache(processorId, slot))
        return SetUpPluginSlot(slot);
    // Room is made before the creation: with a capacity of 3 and 3 engines counted, one cached
    // engine is evicted so that the new one does not raise the count to 4.
    if (CountProcessors() >= mCacheCapacity)
        EvictOneFromCache();
    return CreateProcessorInSlot(slot, processorId, instrumentType, instrumentType == kLegacyInfoInstrumentType);
}

bool PlugInsManager::CreateProcessorInSlot(ProcessorSlot& slot, std::int32_t processorId, std::int32_t instrumentType,
                                           bool legacyInfo)
{
    slot.Reset();
    // Set ahead of the checks, so a slot whose creation fails still names the processor that was
    // asked for.
    slot.mProcessorId = processorId;

    const auto it = mPlugInFactories.find(processorId);
    if (it == mPlugInFactories.end())
    {
        CLOG(kProcess, CLog::kError, "invalid processorid ", processorId, " for mPlugInFactories");
        return false;
    }
    const FactoryPair& factories = it->second;
    if (factories.mProcessorFactory == nullptr)
    {
        CLOG(kProcess, CLog::kError, "invalid handler ", processorId, " for mPlugInFactories");
        return false;
    }
    const std::string name = EngineName(*factories.mProcessorFactory);

    try
    {
        bool initialised = false;
        {
            // Handlers with a pre-processor share one pre-processor handler:
            // the first one creates and initialises it.
            std::unique_lock<std::mutex> lock(mPreProcessorCreationMutex, std::defer_lock);
            // The mutex stays held until Initialize has returned, so a second handler cannot meet
            // a shared pre-processor that is only half set up. Engines without one skip the mutex.
            if (factories.mPreProcessorFactory != nullptr)
                lock.lock();
            slot.mHandler =
                CreatePlugInHandler(name, instrumentType, factories, mPreProcessorHandler, mPerformanceManager);
            initialised = slot.mHandler->Initialize(legacyInfo);
        }
        if (initialised)
        {
            // Marked before the set-up, so a new engine still counts as unbound when the set-up
            // fails.
            slot.mNeedsBinding = true;
            return SetUpPluginSlot(slot);
        }
    }
    catch (const std::exception& e)
    {
        CLOG(kInternal, CLog::kError, "exception while creating the engine ", name, ": ", e.what());
    }
    CLOG(kInternal, CLog::kError, "could not init the engine ", name);
    return false;
}

// Only the engine in active slot 0 counts. Info version 4 and later asks the processor for its
// latency, older ones report their block size, and an empty slot gives 0.
void PlugInsManager::NoteActiveLatency()
{
    std::uint32_t latency = 0;
    const PlugInHandler* handler = mActiveSlots.empty() ? nullptr : mActiveSlots[0].mHandler.get();
    if (handler != nullptr)
    {
        const Processor::Info_V6& info = handler->GetInfo();
        latency = info.mInfoVersion >= 4 && handler->GetProcessor() != nullptr ? handler->GetProcessor()->GetLatency()
                                                                                 : info.mBlockSize;
    }
    mActiveLatency.store(latency, std::memory_order_release);
}

bool PlugInsManager::SetUpPluginSlot(ProcessorSlot& slot)
{
    const auto engines = LockEngines();
    // The latency hosts read follows every set-up, however it ends.
    struct LatencyNote
    {
        // Declared after the engines lock and so destroyed before it: the latency is noted on each
        // return path while the lock is still held.
        PlugInsManager& manager;
        ~LatencyNote() { manager.NoteActiveLatency(); }
    } const note{*this};
    if (!slot.HoldsEngine())
    {
        // Forgetting the old values makes the next engine in this slot differ from the manager's
        // settings, so it gets a full set-up.
        slot.mSampleRate = 0.0f;
        slot.mMaxBlockSize.reset();
        return true;
    }
    bool result = true;
    if (mSampleRate != slot.mSampleRate)
    {
        // The handler receives the address of a copy, so nothing it writes there reaches
        // mSampleRate.
        float sampleRate = mSampleRate;
        if (slot.mHandler->SetUpProcessing(&sampleRate))
        {
            slot.mSampleRate = mSampleRate;
        }
        else
        {
            CLOG("init", CLog::kError, "error when setting processor::setup on plug in handler ",
                 slot.mHandler->GetName(), " ", CLOG_HERE);
            // With 0 noted, the next set-up sees a difference from a real rate and tries again.
            // The block size is still applied in this call, but the result stays false.
            slot.mSampleRate = 0.0f;
            result = false;
        }
    }
    if (mMaxBlockSize != slot.mMaxBlockSize)
    {
        if (slot.mHandler->SetRequiredBlockSize(mMaxBlockSize))
        {
            slot.mMaxBlockSize = mMaxBlockSize;
        }
        else
        {
            CLOG("init", CLog::kError, "error when setting processor::setup on plug in handler ",
                 slot.mHandler->GetName(), " ", CLOG_HERE);
            // An empty value differs from a required size, so the next set-up asks the handler
            // again.
            slot.mMaxBlockSize.reset();
            return false;
        }
    }
    return result;
}

void PlugInsManager::SetUpSlots(float sampleRate, std::optional<std::uint32_t> maxBlockSize)
{
    const auto engines = LockEngines();
    mSampleRate = sampleRate;
    mMaxBlockSize = maxBlockSize;
    for (auto* slots : {&mActiveSlots, &mPreviousSlots, &mStagedSlots})
        for (ProcessorSlot& slot : *slots)
            SetUpPluginSlot(slot);
    // Buffers are reset in a second pass, once the new settings have gone to the slots of all
    // three lists.
    for (auto* slots : {&mActiveSlots, &mPreviousSlots, &mStagedSlots})
        for (ProcessorSlot& slot : *slots)
            if (slot.mHandler != nullptr)
                slot.mHandler->ResetBuffers();
}

void PlugInsManager::ReleaseStagedProcessor(std::size_t index)
{
    const auto engines = LockEngines();
    if (index >= mStagedSlots.size() || !mStagedSlots[index].HoldsEngine())
        return;
    ProcessorSlot leaving(std::move(mStagedSlots[index]));
    AddToCacheOrDestroy(std::move(leaving));
}

// The former active engine goes to the caller, who decides what becomes of it. An index out of
// range returns an empty slot, just like a slot that held no engine. The slot's claim is not taken
// here.
ProcessorSlot PlugInsManager::HandOverStagedEngine(std::size_t index)
{
    const auto engines = LockEngines();
    if (index >= mStagedSlots.size() || index >= mActiveSlots.size())
        return ProcessorSlot();
    ProcessorSlot leaving(std::move(mActiveSlots[index]));
    mActiveSlots[index] = std::move(mStagedSlots[index]);
    mStagedSlots[index].Reset();
    // The staged engine may carry older settings, and the latency has to follow the new engine in
    // the slot.
    SetUpPluginSlot(mActiveSlots[index]);
    return leaving;
}

void PlugInsManager::ExchangeStagedEngine(std::size_t index)
{
    const auto engines = LockEngines();
    if (index >= mStagedSlots.size() || index >= mActiveSlots.size() || index >= mPreviousSlots.size())
        return;
    // With A active, P previous and S staged, the first swap gives P active and A previous, the
    // second S active and P staged. No engine is destroyed on the way, and none is set up either,
    // so the staged one needs its settings beforehand.
    std::swap(mActiveSlots[index], mPreviousSlots[index]);
    // While this is set, TryLockSlotForBlock refuses the slot; LockSlot clears it once it has its
    // claim.
    mSlotWaiting[index].store(1);
    std::swap(mStagedSlots[index], mActiveSlots[index]);
    NoteActiveLatency();
}

bool PlugInsManager::HasActiveEngine(std::size_t index) const
{
    const auto engines = LockEngines();
    // A handler whose Initialize failed can remain in the slot, so its presence alone does not
    // prove a usable engine.
    return index < mActiveSlots.size() && mActiveSlots[index].mHandler != nullptr &&
           mActiveSlots[index].mHandler->IsInitialized();
}

// An absent result means that nothing was delivered, because the index is out of range or
// mustQueue ended the wait; otherwise it is what deliver returned. The slot is claimed before the
// engines lock is taken.
std::optional<bool> PlugInsManager::DeliverToActiveEngine(std::size_t index, const std::function<bool()>& mustQueue,
                                                          const std::function<bool(PlugInHandler*)>& deliver)
{
    if (index >= mActiveSlots.size() || !LockSlotUnless(index, mustQueue))
        return std::nullopt;
    bool delivered = false;
    try
    {
        // Not while a host sets processing up on another thread.
        const auto engines = LockEngines();
        // The handler is null when the slot holds no engine, so deliver has to cope with that.
        delivered = deliver(mActiveSlots[index].mHandler.get());
    }
    catch (...)
    {
        // Without this release an exception would leave the claim at 2, and the audio thread could
        // not take the slot again.
        LockSlot(false, index);
        throw;
    }
    LockSlot(false, index);
    return delivered;
}

void PlugInsManager::PauseForSlot() const
{
    // A pause function, when set, replaces the sleep of one millisecond between attempts.
    if (mLockPause)
        mLockPause();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// A slot's lock is 0 when free, 1 while an audio block uses it and 2 while another thread holds
// it. Taking it waits without limit. Releasing writes 0 whatever the value was, so only the holder
// may do it.
void PlugInsManager::LockSlot(bool lock, std::size_t index)
{
    if (index >= kSlotCount)
        return;
    if (!lock)
    {
        mSlotLocks[index].exchange(0);
        return;
    }
    // Set before the first attempt: the audio thread stops re-taking the
    // lock between its blocks.
    mSlotWaiting[index] = 1;
    for (;;)
    {
        // A failed exchange writes the value it found into expected, so it starts at 0 each round.
        // Kept at 1 after meeting a block's claim, it would match that claim next time and take
        // the slot from the running block.
        std::int32_t expected = 0;
        if (mSlotLocks[index].compare_exchange_strong(expected, 2))
            break;
        PauseForSlot();
    }
    mSlotWaiting[index] = 0;
}

// Unlike LockSlot this does not raise mSlotWaiting, so the audio thread may keep taking the slot
// between attempts. giveUp is asked before each attempt; an empty function means waiting until the
// slot is free.
bool PlugInsManager::LockSlotUnless(std::size_t index, const std::function<bool()>& giveUp)
{
    if (index >= kSlotCount)
        return false;
    for (;;)
    {
        if (giveUp && giveUp())
            return false;
        std::int32_t expected = 0;
        if (mSlotLocks[index].compare_exchange_strong(expected, 2))
            return true;
        PauseForSlot();
    }
}

// One attempt without waiting, as the audio thread needs it. On false the block must neither touch
// the slot's engine nor call UnlockSlotAfterBlock, which would wipe out another holder's claim.
bool PlugInsManager::TryLockSlotForBlock(std::size_t index)
{
    if (index >= kSlotCount || mSlotWaiting[index] != 0)
        return false;
    std::int32_t expected = 0;
    // The strong form matters with a single attempt: the weak one may fail even though the slot is
    // free.
    return mSlotLocks[index].compare_exchange_strong(expected, 1);
}

void PlugInsManager::UnlockSlotAfterBlock(std::size_t index)
{
    if (index < kSlotCount)
        mSlotLocks[index].store(0);
}

void PlugInsManager::ApplyEngineCacheSettings(const EngineCacheSettings& settings)
{
    const auto engines = LockEngines();
    // A smaller capacity evicts nothing here; PutProcessorInstanceInSlot compares against it the
    // next time it has to create an engine.
    mCacheCapacity = settings.mMaxCount;
    mCacheLimits = settings.mInstruments;
    mTransitionKind = settings.mTransitionKind;
    mWaitForAsyncLoad = settings.mWaitForAsyncLoad;
    mEngineCacheSettings = settings;
}

} // namespace Corvane::WrapperLib

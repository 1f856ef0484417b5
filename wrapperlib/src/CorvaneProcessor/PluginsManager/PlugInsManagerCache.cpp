// The engine cache of the plug-ins manager and the disposal thread
// "PluginGC": engines are created ahead of use on a small pool, kept while
// the limits allow, and destroyed off the audio thread.

#include "wrapperlib/src/CorvaneProcessor/PluginsManager/PlugInsManager.h"

#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "wrapperlib/src/Params/ProcessorDescriptors.h"

#include "basictools/log/CLog.h"
#include "basictools/singleton/CSingleton.h"
#include "basictools/timing/CTiming.h"

#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>

#include <algorithm>
#include <filesystem>
#include <utility>

namespace Corvane::WrapperLib
{

namespace
{
constexpr std::uint32_t kCacheCallsInfoVersion = 6;
constexpr std::int32_t kMainInstrumentType = 2;

/** EnterCache and LeaveCache exist from information version 6 on. */
bool HasCacheCalls(const ProcessorSlot& record)
{
    // The null test must come first, since the later tests go through mHandler. A true result also
    // lets InsertIntoCache and TakeFromCache dereference GetProcessor() without a check of their
    // own.
    return record.HoldsEngine() && record.mHandler->GetProcessor() != nullptr &&
           record.mHandler->GetInfo().mInfoVersion >= kCacheCallsInfoVersion;
}

/** The instrument type named by the first element of the library path that
    is an instrument's full display name; 0 when none is. */
std::int32_t InstrumentTypeFromLibraryPath(const std::string& libraryPath)
{
    // Elements are tried from the root down and the first match wins, so a deeper folder with
    // another instrument's name has no effect.
    for (const std::filesystem::path& element : std::filesystem::path(libraryPath))
    {
        const std::uint32_t type = JuceCorvaneLib::GetInstrumentTypeFromFullName(element.string());
        if (type != 0)
            return static_cast<std::int32_t>(type);
    }
    return 0;
}
} // namespace

// ---------------------------------------------------------------------------
// Disposal thread

PlugInsManager::PluginCache::PluginGC::PluginGC()
{
    // Reserved before the thread starts, while nothing else can reach the queue, so no lock is
    // needed here.
    mQueue.reserve(10);
    Start(kThreadName);
}

PlugInsManager::PluginCache::PluginGC::~PluginGC()
{
    // Stopped in the destructor body because members are destroyed only after it, and the thread's
    // last pass still uses the queue and its mutex.
    Stop();
}

// Takes over the engine and leaves the caller's record empty. The inner scope releases the queue
// mutex before Wake, so the woken thread does not run straight into a held lock.
void PlugInsManager::PluginCache::PluginGC::Notify(ProcessorSlot&& record)
{
    {
        std::lock_guard<std::mutex> lock(mQueueMutex);
        mQueue.push_back(std::move(record));
    }
    Wake();
}

void PlugInsManager::PluginCache::PluginGC::Execute()
{
    for (;;)
    {
        // A stop request still gets one pass: nothing queued before it is left.
        const bool stop = WaitForWake();
        DestroyQueued();
        if (stop)
            return;
    }
}

void PlugInsManager::PluginCache::PluginGC::DestroyQueued()
{
    try
    {
        CTiming timing("PluginGC::Execute ", "timing", CLog::kNotice);
        std::lock_guard<std::mutex> lock(mQueueMutex);
        // Reset destroys the handler and its engine here, on the disposal thread. The clear that
        // follows only drops empty records and keeps the vector's capacity for later calls.
        for (ProcessorSlot& record : mQueue)
            record.Reset();
        mQueue.clear();
    }
    catch (const std::exception& e)
    {
        CLOG("exit", CLog::kError, "PluginGC: ", e.what());
    }
}

// ---------------------------------------------------------------------------
// Counts and entries

PlugInsManager::CacheLimits PlugInsManager::LimitsOf(std::int32_t processorId) const
{
    // An id without configured limits gets a default-constructed CacheLimits, so callers need no
    // separate check for unknown processors.
    const auto it = mCacheLimits.find(processorId);
    return it == mCacheLimits.end() ? CacheLimits{} : it->second;
}

// Takes no lock itself, like CountSlotsHolding and CountActiveEngines; the callers here hold the
// engine lock around it.
std::uint64_t PlugInsManager::CountCached(std::int32_t processorId) const
{
    return static_cast<std::uint64_t>(
        std::count_if(mCache.mEntries.begin(), mCache.mEntries.end(),
                      [processorId](const PluginCache::Entry& entry) { return entry.mProcessorId == processorId; }));
}

std::size_t PlugInsManager::CountSlotsHolding(std::int32_t processorId) const
{
    std::size_t count = 0;
    for (const auto* slots : {&mActiveSlots, &mPreviousSlots, &mStagedSlots})
        for (const ProcessorSlot& slot : *slots)
            count += slot.mProcessorId == processorId ? 1 : 0;
    return count;
}

std::size_t PlugInsManager::CountActiveEngines() const
{
    return static_cast<std::size_t>(std::count_if(mActiveSlots.begin(), mActiveSlots.end(),
                                                  [](const ProcessorSlot& slot) { return slot.HoldsEngine(); }));
}

std::uint64_t PlugInsManager::CountProcessorInstances(std::int32_t processorId) const
{
    // The engine mutex is recursive, so callers that already hold it, such as AddToCacheOrDestroy,
    // can call this without deadlock.
    const auto engines = LockEngines();
    return CountSlotsHolding(processorId) + CountCached(processorId);
}

std::uint64_t PlugInsManager::CountProcessors() const
{
    const auto engines = LockEngines();
    // Each cache entry counts as one engine, while slots count only when they hold a handler. This
    // total is what gets compared with mCacheCapacity.
    std::uint64_t count = mCache.mEntries.size();
    for (const auto* slots : {&mActiveSlots, &mPreviousSlots, &mStagedSlots})
        for (const ProcessorSlot& slot : *slots)
            count += slot.HoldsEngine() ? 1 : 0;
    return count;
}

void PlugInsManager::InsertIntoCache(std::int32_t processorId, ProcessorSlot&& record)
{
    // EnterCache has to be called before the move below, which leaves the record without a
    // handler.
    if (HasCacheCalls(record))
        record.mHandler->GetProcessor()->EnterCache();
    mCache.mEntries.push_back(PluginCache::Entry{processorId, std::move(record)});
}

// The index must be valid and the engine lock held. Later entries shift down by one, so a loop
// that evicts at i must look at i again instead of advancing.
void PlugInsManager::EvictCacheEntry(std::size_t index)
{
    PluginCache::Entry& entry = mCache.mEntries[index];
    if (entry.mRecord.HoldsEngine())
        mCache.mDisposal.Notify(std::move(entry.mRecord));
    // The record was emptied by the hand-over above, so the moves inside erase overwrite empty
    // records and destroy no engine on this thread.
    mCache.mEntries.erase(mCache.mEntries.begin() + static_cast<std::ptrdiff_t>(index));
}

void PlugInsManager::ReserveCache(std::size_t count)
{
    const auto engines = LockEngines();
    mCache.mEntries.reserve(count);
}

// ---------------------------------------------------------------------------
// Filling, keeping and evicting

void PlugInsManager::InitEngineCache()
{
    // A unique_lock rather than a guard, because the lock is released while the pool builds
    // engines and taken again before the cache is filled.
    std::unique_lock<std::recursive_mutex> engines = LockEngines();
    if (mCacheCapacity == 0)
    {
        mCache.mEntries.clear();
        return;
    }
    ReserveCache(mCacheCapacity);

    for (auto& [processorId, limits] : mCacheLimits)
    {
        // Preloading beyond the maximum would create engines the limit forbids: a preload of 4
        // with a maximum of 2 becomes 2.
        limits.mPreloadCount = std::min(limits.mPreloadCount, limits.mMaxCount);
        const std::size_t active = static_cast<std::size_t>(
            std::count_if(mActiveSlots.begin(), mActiveSlots.end(),
                          [id = processorId](const ProcessorSlot& slot) { return slot.mProcessorId == id; }));
        std::uint64_t cached = CountCached(processorId);
        // The index moves only past entries of other processors, since eviction brings the next
        // entry to i. With a maximum of 3, 2 active and 3 cached, two are evicted and one stays.
        // The cached > 0 test ends the loop when the active engines alone exceed the maximum.
        for (std::size_t i = 0; cached > 0 && active + cached > limits.mMaxCount;)
        {
            if (mCache.mEntries[i].mProcessorId != processorId)
            {
                ++i;
                continue;
            }
            EvictCacheEntry(i);
            --cached;
        }
    }
    const std::uint64_t activeEngines = CountActiveEngines();
    // New entries are appended, so index 0 is the oldest. Active engines count towards the
    // capacity but are not evicted; the empty test ends the loop if they fill it alone.
    while (!mCache.mEntries.empty() && activeEngines + mCache.mEntries.size() > mCacheCapacity)
        EvictCacheEntry(0);

    CLOG("init", CLog::kNotice, "Initializing audio engine cache...");

    // The whole plan first: the pool threads fill records that must not move.
    std::vector<std::int32_t> plan;
    std::uint64_t planned = activeEngines + mCache.mEntries.size();
    for (const auto& [processorId, limits] : mCacheLimits)
    {
        const std::uint64_t instances = CountProcessorInstances(processorId);
        // Compared before subtracting because the counts are unsigned: a preload of 3 with 5
        // instances must give 0, not a huge number.
        std::uint64_t count = limits.mPreloadCount > instances ? limits.mPreloadCount - instances : 0;
        // Cuts the request to the room left: capacity 8 with 6 planned leaves 2, even if 3 are
        // wanted. Processors earlier in mCacheLimits therefore get room first.
        count = std::min<std::uint64_t>(count, mCacheCapacity > planned ? mCacheCapacity - planned : 0);
        plan.insert(plan.end(), count, processorId);
        planned += count;
    }
    // Declared outside the pool's block so that the records outlive the tasks that write into
    // them.
    std::vector<ProcessorSlot> records(plan.size());
    {
        // The pool's engines take the engine lock for their set-up.
        engines.unlock();
        boost::asio::thread_pool pool(kPoolThreadCount);
        for (std::size_t i = 0; i < plan.size(); ++i)
        {
            // The id is copied and each task gets a reference to its own element, so tasks share
            // no record and need no lock for it.
            boost::asio::post(pool, [this, processorId = plan[i], &record = records[i]] {
                CreateProcessor(*this, processorId, record);
            });
        }
        CTiming timing("Create " + std::to_string(records.size()) + " engines in cache", "timing", CLog::kNotice);
        // After join no task is running, so the records can be read below without synchronisation.
        pool.join();

        engines.lock();
        for (std::size_t i = 0; i < records.size(); ++i)
        {
            ProcessorSlot& record = records[i];
            // A record without an engine comes from a failed creation, which CreateProcessor has
            // logged; the other engines are still cached.
            if (!record.HoldsEngine())
                continue;
            if (!record.mHandler->IsInitialized())
            {
                mCache.mDisposal.Notify(std::move(record));
                continue;
            }
            InsertIntoCache(plan[i], std::move(record));
        }
    }
}

// Runs as a pool task. Exceptions end here as a log line, so one failing processor does not keep
// the others from being created; the result is judged afterwards from the record itself.
void PlugInsManager::CreateProcessor(PlugInsManager& manager, std::int32_t processorId, ProcessorSlot& record)
{
    try
    {
        const ProcessorDescriptor& descriptor =
            CSingleton<ProcessorDescriptors>::GetInstance().GetProcessorDescriptor(processorId);
        const std::int32_t instrumentType =
            descriptor.mIsMain ? kMainInstrumentType : InstrumentTypeFromLibraryPath(descriptor.mType);
        if (!manager.CreateProcessorInSlot(record, processorId, instrumentType, false))
            CLOG("init", CLog::kError, "Failed to create processor for ", descriptor.mProcessorInstanceName);
    }
    catch (const std::exception& e)
    {
        CLOG("init", CLog::kError, "Failed to create processor ", processorId, ": ", e.what());
    }
}

// Returns true only when the engine was cached. An empty record gives false at once; a refused
// engine goes to the disposal thread, so the caller never destroys it.
bool PlugInsManager::AddToCacheOrDestroy(ProcessorSlot&& record)
{
    CTiming timing("AddToCacheOrDestroy " + (record.HoldsEngine() ? record.mHandler->GetName() : "Unknown"),
                   "timing", CLog::kNotice);
    if (!record.HoldsEngine())
        return false;
    const auto engines = LockEngines();
    if (!record.mHandler->IsInitialized())
    {
        // An engine that never initialised is not worth keeping.
        mCache.mDisposal.Notify(std::move(record));
        return false;
    }
    const std::uint64_t instances = CountProcessorInstances(record.mProcessorId);
    const std::uint64_t total = CountProcessors();
    const bool main = record.mProcessorId == MainProcessorId();
    // The main processor passes even with a capacity of 0 or its maximum reached. Others need a
    // free instance: with a maximum of 2, one counted instance lets the record in and two refuse
    // it.
    const bool allowed = main || (mCacheCapacity != 0 && instances < LimitsOf(record.mProcessorId).mMaxCount);
    // The order matters: eviction is tried only for an allowed record and only when the total has
    // reached the capacity. The main processor comes last, so it still tries to free a place but
    // is kept even if nothing can be evicted.
    if (allowed && (total < mCacheCapacity || EvictOneFromCache() || main))
    {
        const std::int32_t processorId = record.mProcessorId;
        InsertIntoCache(processorId, std::move(record));
        return true;
    }
    mCache.mDisposal.Notify(std::move(record));
    return false;
}

std::int32_t PlugInsManager::MainProcessorId() const
{
    const ProcessorDescriptors& processors = CSingleton<ProcessorDescriptors>::GetInstance();
    for (const ProcessorDescriptor& descriptor : processors.GetEntries())
        if (descriptor.mIsMain)
            return descriptor.mProcessorId;
    CLOG("description", CLog::kError, "ProcessorDescriptors: main processor not found.");
    return processors.GetDefaultEntry().mProcessorId;
}

// Removes the oldest entry whose processor has more instances than its preload count, slots
// included. With a preload of 1, one engine in a slot and one cached, the cached one may go; with
// only the cached one, it stays. Returns false when no entry qualifies.
bool PlugInsManager::EvictOneFromCache()
{
    const auto engines = LockEngines();
    for (std::size_t i = 0; i < mCache.mEntries.size(); ++i)
    {
        const std::int32_t processorId = mCache.mEntries[i].mProcessorId;
        if (CountProcessorInstances(processorId) > LimitsOf(processorId).mPreloadCount)
        {
            EvictCacheEntry(i);
            return true;
        }
    }
    return false;
}

bool PlugInsManager::TakeFromCache(std::int32_t processorId, ProcessorSlot& slot)
{
    const auto engines = LockEngines();
    const auto it = std::find_if(mCache.mEntries.begin(), mCache.mEntries.end(),
                                 [processorId](const PluginCache::Entry& entry) {
                                     return entry.mProcessorId == processorId;
                                 });
    if (it == mCache.mEntries.end())
        return false;
    // Swapping puts the slot's former engine into the cache entry, from where it goes to disposal.
    // Assigning over the slot would destroy that engine on the calling thread.
    swap(it->mRecord, slot);
    if (it->mRecord.HoldsEngine())
        mCache.mDisposal.Notify(std::move(it->mRecord));
    mCache.mEntries.erase(it);
    // Checked on the slot, which holds the cached engine after the swap.
    if (HasCacheCalls(slot))
        slot.mHandler->GetProcessor()->LeaveCache();
    return true;
}

} // namespace Corvane::WrapperLib

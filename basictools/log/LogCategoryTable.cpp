/*
 * Holds the locked, slower half of the level table: GetLevel probes the slots without a lock and
 * comes here only on a miss. Entries live in a deque, whose emplace_back leaves existing elements
 * in place, so the pointers published in the slots stay valid. Inserts, resets and snapshots
 * serialise on mMutex, while levels are atomics that readers may load at any time.
 */
#include "basictools/log/LogCategoryTable.h"


namespace Corvane
{

LogCategoryTable::LogCategoryTable(int defaultLevel)
    : mSlots(new std::atomic<Entry*>[kCapacity]), mDefaultLevel(defaultLevel)
{
    for (std::size_t i = 0; i < kCapacity; ++i)
        mSlots[i].store(nullptr, std::memory_order_relaxed);
}

LogCategoryTable::~LogCategoryTable() = default;

LogCategoryTable::Entry* LogCategoryTable::FindOrInsert(std::string_view category)
{
    // The search is repeated under the lock because another thread may have added the category
    // since Find missed it; without that, a name could be entered twice.
    std::lock_guard<std::mutex> lock(mMutex);
    std::size_t slot = Hash(category) & (kCapacity - 1);
    for (std::size_t probes = 0; probes < kCapacity; ++probes)
    {
        Entry* e = mSlots[slot].load(std::memory_order_relaxed);
        if (e == nullptr)
        {
            // Keep one slot free so that a miss always ends on an empty slot.
            if (mEntries.size() + 1 >= kCapacity)
                return nullptr;
            Entry& added = mEntries.emplace_back(category, mDefaultLevel.load(std::memory_order_relaxed));
            // Pairs with the acquire load in Find: a reader that sees the pointer also sees the
            // finished name and level.
            mSlots[slot].store(&added, std::memory_order_release);
            return &added;
        }
        if (e->name == category)
            return e;
        slot = (slot + 1) & (kCapacity - 1);
    }
    return nullptr;
}

int LogCategoryTable::GetLevelSlow(std::string_view category)
{
    if (const Entry* e = FindOrInsert(category))
        return e->level.load(std::memory_order_relaxed);
    // Reached once 1023 entries are stored: a further category is not added and reads the default
    // level.
    return mDefaultLevel.load(std::memory_order_relaxed);
}

void LogCategoryTable::SetLevel(std::string_view category, int level)
{
    if (Entry* e = FindOrInsert(category))
        e->level.store(level, std::memory_order_relaxed);
}

void LogCategoryTable::ResetAll(int defaultLevel)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mDefaultLevel.store(defaultLevel, std::memory_order_relaxed);
    for (Entry& e : mEntries)
        e.level.store(defaultLevel, std::memory_order_relaxed);
}

std::vector<std::pair<std::string, int>> LogCategoryTable::Snapshot() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<std::pair<std::string, int>> out;
    out.reserve(mEntries.size());
    for (const Entry& e : mEntries)
        out.emplace_back(e.name, e.level.load(std::memory_order_relaxed));
    return out;
}

} // namespace Corvane

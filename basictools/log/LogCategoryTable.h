#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Corvane
{

/** The logger's category levels.

    Lookups of a category that is already known take no lock and allocate
    nothing: the table is an open-addressing array of pointers that are
    published once and never removed while the table lives, and every level is
    an atomic. Only the first sight of a category takes the table's mutex. */
class LogCategoryTable
{
public:
    static constexpr std::size_t kCapacity = 1024;

    explicit LogCategoryTable(int defaultLevel);
    ~LogCategoryTable();

    LogCategoryTable(const LogCategoryTable&) = delete;
    LogCategoryTable& operator=(const LogCategoryTable&) = delete;

    /** The category's level; an unknown category is added at the default level. */
    int GetLevel(std::string_view category)
    {
        if (const Entry* e = Find(category))
            return e->level.load(std::memory_order_relaxed);
        return GetLevelSlow(category);
    }

    /** Sets the level, adding the category when it is unknown. */
    void SetLevel(std::string_view category, int level);

    /** Every known category goes back to the given default level. */
    void ResetAll(int defaultLevel);

    int GetDefaultLevel() const { return mDefaultLevel.load(std::memory_order_relaxed); }

    /** Known categories with their levels, in the order they were first seen. */
    std::vector<std::pair<std::string, int>> Snapshot() const;

private:
    struct Entry
    {
        Entry(std::string_view n, int l) : name(n), level(l) {}
        std::string name;
        std::atomic<int> level;
    };

    /** Constant-time hash: the length and the first and last eight bytes. */
    static std::size_t Hash(std::string_view text)
    {
        std::uint64_t head = 0;
        std::uint64_t tail = 0;
        const std::size_t n = text.size();
        if (n >= 8)
        {
            std::memcpy(&head, text.data(), 8);
            std::memcpy(&tail, text.data() + n - 8, 8);
        }
        else
        {
            std::memcpy(&head, text.data(), n);
        }
        std::uint64_t h = (head ^ (tail * 0x9E3779B97F4A7C15ull) ^ n) * 0xFF51AFD7ED558CCDull;
        return static_cast<std::size_t>(h ^ (h >> 32));
    }

    Entry* Find(std::string_view category) const
    {
        std::size_t slot = Hash(category) & (kCapacity - 1);
        for (std::size_t probes = 0; probes < kCapacity; ++probes)
        {
            Entry* e = mSlots[slot].load(std::memory_order_acquire);
            if (e == nullptr)
                return nullptr;
            if (e->name.size() == category.size() &&
                std::memcmp(e->name.data(), category.data(), category.size()) == 0)
                return e;
            slot = (slot + 1) & (kCapacity - 1);
        }
        return nullptr;
    }

    int GetLevelSlow(std::string_view category);
    Entry* FindOrInsert(std::string_view category);

    std::unique_ptr<std::atomic<Entry*>[]> mSlots;
    std::deque<Entry> mEntries; // owns the entries; guarded by mMutex
    mutable std::mutex mMutex;
    std::atomic<int> mDefaultLevel;
};

} // namespace Corvane

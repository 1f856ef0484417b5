#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Corvane::WrapperLib
{

/** Host values set from threads other than the message thread, waiting for
    it: the host's call only stores the value here, so that it never waits
    for the message thread, and reads of the parameter give it back at once;
    the message thread applies them in the order they came. Any thread. */
class HostValueInbox
{
public:
    using Entry = std::pair<std::uint32_t, double>;

    HostValueInbox();

    /** Stores a value; true when it is the first since the last TakeAll, so
        that the caller has the message thread take them. */
    bool Put(std::uint32_t id, double value);
    /** The newest waiting value of the parameter. */
    std::optional<double> Find(std::uint32_t id) const;
    bool IsEmpty() const { return mCount.load(std::memory_order_acquire) == 0; }
    /** Every waiting value, oldest first; the inbox is empty after. */
    std::vector<Entry> TakeAll();

private:
    mutable std::mutex mMutex;
    std::vector<Entry> mOrder;
    std::unordered_map<std::uint32_t, double> mNewest;
    std::atomic<std::size_t> mCount{0};
};

} // namespace Corvane::WrapperLib

#include "wrapperlib/src/VST3/HostValueInbox.h"

namespace Corvane::WrapperLib
{

namespace
{
/** A host's burst between two turns of the message thread rarely holds more. */
constexpr std::size_t kReserved = 1024;
} // namespace

HostValueInbox::HostValueInbox()
{
    mOrder.reserve(kReserved);
    mNewest.reserve(kReserved);
}

bool HostValueInbox::Put(std::uint32_t id, double value)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mOrder.emplace_back(id, value);
    mNewest[id] = value;
    mCount.store(mOrder.size(), std::memory_order_release);
    return mOrder.size() == 1;
}

std::optional<double> HostValueInbox::Find(std::uint32_t id) const
{
    if (IsEmpty())
        return std::nullopt;
    const std::lock_guard<std::mutex> lock(mMutex);
    const auto found = mNewest.find(id);
    if (found == mNewest.end())
        return std::nullopt;
    return found->second;
}

std::vector<HostValueInbox::Entry> HostValueInbox::TakeAll()
{
    std::vector<Entry> taken;
    taken.reserve(kReserved);
    const std::lock_guard<std::mutex> lock(mMutex);
    taken.swap(mOrder);
    mNewest.clear();
    mCount.store(0, std::memory_order_release);
    return taken;
}

} // namespace Corvane::WrapperLib

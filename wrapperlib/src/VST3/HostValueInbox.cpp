#include "wrapperlib/src/VST3/HostValueInbox.h"

#include <algorithm>

namespace Corvane::WrapperLib
{

namespace
{
constexpr std::size_t kMinimumSlots = 1024;
/** Arrivals between two turns of the message thread; a longer burst keeps
    each parameter's newest value. */
constexpr std::size_t kRingLength = 4096;

std::size_t PowerOfTwoAtLeast(std::size_t count)
{
    std::size_t power = 1;
    while (power < count)
        power <<= 1;
    return power;
}

std::size_t Hash(std::uint32_t id)
{
    return static_cast<std::size_t>(id * 2654435761u);
}

/** Whether serial counts later than taken, across the counter's wrap. */
bool IsNewer(std::uint32_t serial, std::uint32_t taken)
{
    return static_cast<std::int32_t>(serial - taken) > 0;
}
} // namespace

HostValueInbox::HostValueInbox()
{
    Reserve({});
}

void HostValueInbox::Reserve(const std::vector<std::uint32_t>& declaredIds)
{
    // Half full at most, so that probes stay short.
    const std::size_t slots = PowerOfTwoAtLeast(std::max(kMinimumSlots, declaredIds.size() * 2));
    mSlots = std::make_unique<Slot[]>(slots);
    mSlotMask = slots - 1;
    for (const std::uint32_t id : declaredIds)
    {
        if (id == kNoId)
            continue;
        for (std::size_t probe = Hash(id);; ++probe)
        {
            Slot& slot = mSlots[probe & mSlotMask];
            const std::uint32_t held = slot.mId.load(std::memory_order_relaxed);
            if (held == id)
                break;
            if (held == kNoId)
            {
                slot.mId.store(id, std::memory_order_release);
                break;
            }
        }
    }
    const std::size_t ring = std::min(slots, kRingLength);
    mArrivals = std::make_unique<Arrival[]>(ring);
    mRing = std::make_unique<juce::AbstractFifo>(static_cast<int>(ring));
    mOverflow.store(false);
    mScheduled.store(false);
}

const HostValueInbox::Slot* HostValueInbox::FindSlot(std::uint32_t id) const
{
    if (id == kNoId)
        return nullptr;
    const std::size_t start = Hash(id);
    for (std::size_t probe = 0; probe <= mSlotMask; ++probe)
    {
        const Slot& slot = mSlots[(start + probe) & mSlotMask];
        const std::uint32_t held = slot.mId.load(std::memory_order_acquire);
        if (held == id)
            return &slot;
        if (held == kNoId)
            return nullptr;
    }
    return nullptr;
}

HostValueInbox::Slot* HostValueInbox::FindSlot(std::uint32_t id)
{
    return const_cast<Slot*>(static_cast<const HostValueInbox&>(*this).FindSlot(id));
}

HostValueInbox::PutResult HostValueInbox::Put(std::uint32_t id, double value)
{
    Slot* slot = FindSlot(id);
    if (slot == nullptr)
        return PutResult::kUnknown;
    {
        // Values, serials and arrivals of one parameter in the same order.
        const juce::SpinLock::ScopedLockType lock(mPushLock);
        slot->mValue.store(value, std::memory_order_relaxed);
        const std::uint32_t serial = slot->mSerial.load(std::memory_order_relaxed) + 1;
        slot->mSerial.store(serial, std::memory_order_release);
        const juce::AbstractFifo::ScopedWrite write = mRing->write(1);
        if (write.blockSize1 == 1)
            mArrivals[static_cast<std::size_t>(write.startIndex1)] = {
                static_cast<std::uint32_t>(slot - mSlots.get()), serial, value};
        else
            mOverflow.store(true, std::memory_order_release);
    }
    return mScheduled.exchange(true, std::memory_order_acq_rel) ? PutResult::kQueued : PutResult::kQueuedFirst;
}

std::optional<double> HostValueInbox::Find(std::uint32_t id) const
{
    const Slot* slot = FindSlot(id);
    if (slot == nullptr)
        return std::nullopt;
    const std::uint32_t serial = slot->mSerial.load(std::memory_order_acquire);
    if (serial == slot->mInForce.load(std::memory_order_acquire))
        return std::nullopt;
    return slot->mValue.load(std::memory_order_acquire);
}

bool HostValueInbox::IsEmpty() const
{
    return mRing->getNumReady() == 0 && !mOverflow.load(std::memory_order_acquire);
}

std::vector<HostValueInbox::Entry> HostValueInbox::TakeAll(bool inForceLater)
{
    // Cleared before the ring is read: a value stored after this has its
    // caller post another turn.
    mScheduled.exchange(false, std::memory_order_acq_rel);
    const bool overflow = mOverflow.exchange(false, std::memory_order_acq_rel);
    std::vector<Entry> taken;
    const juce::AbstractFifo::ScopedRead read = mRing->read(mRing->getNumReady());
    taken.reserve(static_cast<std::size_t>(read.blockSize1 + read.blockSize2));
    const auto take = [&](int start, int length) {
        for (int i = start; i < start + length; ++i)
        {
            const Arrival& arrival = mArrivals[static_cast<std::size_t>(i)];
            Slot& slot = mSlots[arrival.mSlot];
            // Older than what a full ring's pass already gave.
            if (!IsNewer(arrival.mSerial, slot.mTaken.load(std::memory_order_relaxed)))
                continue;
            taken.emplace_back(slot.mId.load(std::memory_order_relaxed), arrival.mValue);
            slot.mTaken.store(arrival.mSerial, std::memory_order_release);
            if (!inForceLater)
                slot.mInForce.store(arrival.mSerial, std::memory_order_release);
        }
    };
    take(read.startIndex1, read.blockSize1);
    take(read.startIndex2, read.blockSize2);
    if (!overflow)
        return taken;
    // Arrivals the full ring refused: each parameter's newest value.
    for (std::size_t index = 0; index <= mSlotMask; ++index)
    {
        Slot& slot = mSlots[index];
        const std::uint32_t id = slot.mId.load(std::memory_order_acquire);
        const std::uint32_t serial = slot.mSerial.load(std::memory_order_acquire);
        if (id == kNoId || serial == slot.mTaken.load(std::memory_order_relaxed))
            continue;
        taken.emplace_back(id, slot.mValue.load(std::memory_order_acquire));
        slot.mTaken.store(serial, std::memory_order_release);
        if (!inForceLater)
            slot.mInForce.store(serial, std::memory_order_release);
    }
    return taken;
}

void HostValueInbox::MarkInForce(const std::vector<Entry>& entries)
{
    for (const auto& [id, value] : entries)
        if (Slot* slot = FindSlot(id))
            slot->mInForce.store(slot->mTaken.load(std::memory_order_acquire), std::memory_order_release);
}

} // namespace Corvane::WrapperLib

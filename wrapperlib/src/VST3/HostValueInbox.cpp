/*
 * Holds host values from other threads until the message thread takes them, in order of arrival.
 * Each declared id owns a slot in a hash table with its newest value, and Put also appends an
 * arrival to one of two rings, plain or urgent. The takes empty the rings and merge in what
 * GiveBack returned. Per slot, mSerial counts values stored, while mTaken, mInForce and mDropped
 * mark how far they were taken, applied or discarded. Puts share a lock; takes have none, so they
 * belong to one thread, and Reserve must run beside neither.
 */
#include "wrapperlib/src/VST3/HostValueInbox.h"

#include <algorithm>
#include <iterator>

namespace Corvane::WrapperLib
{

namespace
{
constexpr std::size_t kMinimumSlots = 1024;
/** Arrivals between two turns of the message thread; a longer burst keeps
    each parameter's newest value. */
constexpr std::size_t kRingLength = 4096;
/** Preset navigation a host sends while a load holds the other values back. */
constexpr std::size_t kUrgentRingLength = 256;

// A power of two lets a mask of slots - 1 stand in for the remainder when probing. A count of 0
// gives 1.
std::size_t PowerOfTwoAtLeast(std::size_t count)
{
    std::size_t power = 1;
    while (power < count)
        power <<= 1;
    return power;
}

std::size_t Hash(std::uint32_t id)
{
    // The product wraps at 32 bits. As the factor is odd and the mask keeps the low bits,
    // consecutive ids start at different slots, as long as the run is no longer than the table.
    return static_cast<std::size_t>(id * 2654435761u);
}

/** Whether serial counts later than taken, across the counter's wrap. */
bool IsNewer(std::uint32_t serial, std::uint32_t taken)
{
    // Serial 2 against taken 0xFFFFFFFF differs by 3 and is newer; equal serials give 0 and are
    // not. This holds while the two are less than 2^31 apart.
    return static_cast<std::int32_t>(serial - taken) > 0;
}
} // namespace

HostValueInbox::HostValueInbox()
{
    // Builds an empty table and both rings at once, so that Put and IsEmpty work before any id is
    // declared: Put then answers kUnknown.
    Reserve({});
}

void HostValueInbox::Lane::Make(std::size_t length)
{
    mArrivals = std::make_unique<Arrival[]>(length);
    // AbstractFifo keeps one place free to tell full from empty, so a ring of 256 holds 255
    // arrivals.
    mRing = std::make_unique<juce::AbstractFifo>(static_cast<int>(length));
    mOverflow.store(false);
}

bool HostValueInbox::Lane::IsEmpty() const
{
    // An overflow counts as content, because the refused value still waits in its slot.
    return mRing->getNumReady() == 0 && !mOverflow.load(std::memory_order_acquire);
}

void HostValueInbox::Reserve(const std::vector<std::uint32_t>& declaredIds, const std::vector<std::uint32_t>& urgentIds)
{
    // Half full at most, so that probes stay short.
    const std::size_t slots = PowerOfTwoAtLeast(std::max(kMinimumSlots, declaredIds.size() * 2));
    // 3000 ids ask for 6000 slots and get 8192. The table is new, so slot indices from before a
    // Reserve do not carry over.
    mSlots = std::make_unique<Slot[]>(slots);
    mSlotMask = slots - 1;
    for (const std::uint32_t id : declaredIds)
    {
        if (id == kNoId)
            continue;
        // The loop needs no bound, since at least half the slots stay free and a probe must meet
        // one. A duplicate id meets itself and stops.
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
    // Runs after the table is filled, since an urgent id counts only if it was declared as well;
    // others are passed over.
    for (const std::uint32_t id : urgentIds)
        if (Slot* slot = FindSlot(id))
            slot->mUrgent = true;
    mLane.Make(std::min(slots, kRingLength));
    mUrgentLane.Make(kUrgentRingLength);
    mScheduled.store(false);
    mUrgentScheduled.store(false);
}

const HostValueInbox::Slot* HostValueInbox::FindSlot(std::uint32_t id) const
{
    if (id == kNoId)
        return nullptr;
    const std::size_t start = Hash(id);
    // Ids are not removed between two calls of Reserve, so the first empty slot proves the id
    // absent.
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

bool HostValueInbox::IsUrgent(std::uint32_t id) const
{
    const Slot* slot = FindSlot(id);
    return slot != nullptr && slot->mUrgent;
}

HostValueInbox::PutResult HostValueInbox::Put(std::uint32_t id, double value)
{
    Slot* slot = FindSlot(id);
    if (slot == nullptr)
        return PutResult::kUnknown;
    Lane& lane = slot->mUrgent ? mUrgentLane : mLane;
    {
        // Values, serials and arrivals of one parameter in the same order.
        const juce::SpinLock::ScopedLockType lock(mPushLock);
        // Stored before the serial, whose release makes it visible: a reader that sees the new
        // serial sees this value or a later one.
        slot->mValue.store(value, std::memory_order_relaxed);
        const std::uint32_t serial = slot->mSerial.load(std::memory_order_relaxed) + 1;
        slot->mSerial.store(serial, std::memory_order_release);
        // Counted once the arrival is in the ring: a take that read the
        // count first finds every arrival it counts.
        const std::uint64_t sequence = mSequence.load(std::memory_order_relaxed) + 1;
        {
            // One arrival is never split, so blockSize1 is either 1 or, with the ring full, 0. The
            // inner scope matters: leaving it destroys the ScopedWrite, which publishes the
            // arrival before mSequence counts it.
            const juce::AbstractFifo::ScopedWrite write = lane.mRing->write(1);
            if (write.blockSize1 == 1)
                lane.mArrivals[static_cast<std::size_t>(write.startIndex1)] = {
                    static_cast<std::uint32_t>(slot - mSlots.get()), serial, value, sequence};
            else
                lane.mOverflow.store(true, std::memory_order_release);
        }
        mSequence.store(sequence, std::memory_order_release);
    }
    // An urgent value wakes the message thread even while the others wait.
    const bool first = !mScheduled.exchange(true, std::memory_order_acq_rel);
    // The takes clear these flags before they read, and Put sets them after it has stored. A value
    // that a running take misses therefore finds its flag clear, and the caller is told to post
    // again.
    const bool urgentFirst = slot->mUrgent && !mUrgentScheduled.exchange(true, std::memory_order_acq_rel);
    return first || urgentFirst ? PutResult::kQueuedFirst : PutResult::kQueued;
}

std::optional<double> HostValueInbox::Find(std::uint32_t id) const
{
    const Slot* slot = FindSlot(id);
    if (slot == nullptr)
        return std::nullopt;
    // A value is given while it waits and also after it was taken, until it is in force. With
    // mSerial 5, mInForce 4 and mDropped 2 it is returned; once either mark reaches 5 there is
    // nothing to give.
    const std::uint32_t serial = slot->mSerial.load(std::memory_order_acquire);
    if (serial == slot->mInForce.load(std::memory_order_acquire) ||
        serial == slot->mDropped.load(std::memory_order_acquire))
        return std::nullopt;
    return slot->mValue.load(std::memory_order_acquire);
}

bool HostValueInbox::IsEmpty() const
{
    return mLane.IsEmpty() && mUrgentLane.IsEmpty() && mGivenBackCount.load(std::memory_order_acquire) == 0;
}

// Decides whether an arrival is still to be given and moves its slot's marks. If an overflow pass
// gave serial 9, arrivals 8 and 9 read from the ring afterwards return false. With inForceLater,
// mInForce stays behind and Find keeps giving the value until MarkInForce.
bool HostValueInbox::Take(const Arrival& arrival, bool inForceLater)
{
    Slot& slot = mSlots[arrival.mSlot];
    // Older than what a full ring's pass already gave.
    if (!IsNewer(arrival.mSerial, slot.mTaken.load(std::memory_order_relaxed)))
        return false;
    // Dropped: taken and in force as it stands, never applied.
    if (!IsNewer(arrival.mSerial, slot.mDropped.load(std::memory_order_acquire)))
    {
        slot.mTaken.store(arrival.mSerial, std::memory_order_release);
        slot.mInForce.store(arrival.mSerial, std::memory_order_release);
        return false;
    }
    slot.mTaken.store(arrival.mSerial, std::memory_order_release);
    if (!inForceLater)
        slot.mInForce.store(arrival.mSerial, std::memory_order_release);
    return true;
}

std::vector<HostValueInbox::Arrival> HostValueInbox::TakeLane(Lane& lane, bool inForceLater, std::uint64_t last)
{
    // Every arrival counted by now is in the ring: what a full ring refused
    // takes its place after them and before any arrival still to come.
    const std::uint64_t counted = ArrivalCount();
    // The ring holds its arrivals in order: those by `last` are its front.
    int count = lane.mRing->getNumReady();
    if (last != kAll)
    {
        int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
        // Only looks: prepareToRead shows the ring's two blocks and removes nothing. With
        // sequences 4, 7 and 9 and last 7, count becomes 2, and the ScopedRead below removes just
        // those.
        lane.mRing->prepareToRead(count, start1, size1, start2, size2);
        int by = 0;
        const auto within = [&](int index) {
            return lane.mArrivals[static_cast<std::size_t>(index)].mSequence <= last;
        };
        while (by < size1 && within(start1 + by))
            ++by;
        // The second block continues the first, so it is looked at only when the whole first block
        // was within the limit.
        if (by == size1)
            while (by < size1 + size2 && within(start2 + by - size1))
                ++by;
        count = by;
    }
    // What a full ring refused is newer than all it holds: given only to a take of all.
    const bool overflow = last == kAll && lane.mOverflow.exchange(false, std::memory_order_acq_rel);
    std::vector<Arrival> taken;
    const juce::AbstractFifo::ScopedRead read = lane.mRing->read(count);
    taken.reserve(static_cast<std::size_t>(read.blockSize1 + read.blockSize2));
    const auto take = [&](int start, int length) {
        for (int i = start; i < start + length; ++i)
        {
            const Arrival& arrival = lane.mArrivals[static_cast<std::size_t>(i)];
            if (Take(arrival, inForceLater))
                taken.push_back(arrival);
        }
    };
    take(read.startIndex1, read.blockSize1);
    take(read.startIndex2, read.blockSize2);
    if (!overflow)
        return taken;
    // Arrivals the full ring refused: each of the lane's parameters' newest
    // value, after the ring's.
    const bool urgent = &lane == &mUrgentLane;
    // The ring was read after counted was taken and may hold later arrivals. With counted 20 and a
    // last arrival of 22 the place is 22, so the refused values still sort behind it.
    const std::uint64_t place = std::max(counted, taken.empty() ? 0 : taken.back().mSequence);
    for (std::size_t index = 0; index <= mSlotMask; ++index)
    {
        const Slot& slot = mSlots[index];
        const std::uint32_t id = slot.mId.load(std::memory_order_acquire);
        const std::uint32_t serial = slot.mSerial.load(std::memory_order_acquire);
        // Skips free slots, those of the other lane, and parameters whose newest value the ring
        // has just given.
        if (id == kNoId || slot.mUrgent != urgent || serial == slot.mTaken.load(std::memory_order_relaxed))
            continue;
        const Arrival newest{static_cast<std::uint32_t>(index), serial, slot.mValue.load(std::memory_order_acquire),
                             place};
        if (Take(newest, inForceLater))
            taken.push_back(newest);
    }
    return taken;
}

// Merges two lists already in sequence order. Given-back arrivals of the other lane, or later than
// last, stay behind in their order for a later take.
std::vector<HostValueInbox::Arrival> HostValueInbox::MergeGivenBack(std::vector<Arrival> taken, bool urgent,
                                                                    std::uint64_t last, bool inForceLater)
{
    if (mGivenBack.empty())
        return taken;
    std::vector<Arrival> merged;
    std::vector<Arrival> kept;
    merged.reserve(taken.size() + mGivenBack.size());
    std::size_t t = 0;
    for (const Arrival& back : mGivenBack)
    {
        Slot& slot = mSlots[back.mSlot];
        if (slot.mUrgent != urgent || back.mSequence > last)
        {
            kept.push_back(back);
            continue;
        }
        // The strict comparison puts a given-back arrival before a taken one of equal sequence:
        // taken 3, 5, 8 and given back 5 yield 3, the given-back 5, 5, 8.
        while (t < taken.size() && taken[t].mSequence < back.mSequence)
            merged.push_back(taken[t++]);
        // Dropped since it was given back (a restore): in force as it stands.
        if (!IsNewer(back.mSerial, slot.mDropped.load(std::memory_order_acquire)))
        {
            slot.mInForce.store(slot.mTaken.load(std::memory_order_relaxed), std::memory_order_release);
            continue;
        }
        // Only if nothing newer of this parameter was taken since; otherwise mInForce would be set
        // back to an older serial.
        if (!inForceLater && back.mSerial == slot.mTaken.load(std::memory_order_relaxed))
            slot.mInForce.store(back.mSerial, std::memory_order_release);
        merged.push_back(back);
    }
    while (t < taken.size())
        merged.push_back(taken[t++]);
    mGivenBack = std::move(kept);
    // An atomic copy of the size, which lets IsEmpty answer without touching the vector.
    mGivenBackCount.store(mGivenBack.size(), std::memory_order_release);
    return merged;
}

// orders runs parallel to the entries, index by index, which is the form GiveBack expects back.
std::vector<HostValueInbox::Entry> HostValueInbox::ToEntries(const std::vector<Arrival>& arrivals,
                                                             std::vector<std::uint64_t>* orders) const
{
    std::vector<Entry> entries;
    entries.reserve(arrivals.size());
    if (orders != nullptr)
        orders->clear();
    for (const Arrival& arrival : arrivals)
    {
        entries.emplace_back(mSlots[arrival.mSlot].mId.load(std::memory_order_relaxed), arrival.mValue);
        if (orders != nullptr)
            orders->push_back(arrival.mSequence);
    }
    return entries;
}

std::vector<HostValueInbox::Entry> HostValueInbox::TakeAll(bool inForceLater, std::vector<std::uint64_t>* orders)
{
    // Cleared before the rings are read: a value stored after this has its
    // caller post another turn.
    mScheduled.exchange(false, std::memory_order_acq_rel);
    mUrgentScheduled.exchange(false, std::memory_order_acq_rel);
    const std::vector<Arrival> plain = MergeGivenBack(TakeLane(mLane, inForceLater), false, kAll, inForceLater);
    const std::vector<Arrival> urgent = MergeGivenBack(TakeLane(mUrgentLane, inForceLater), true, kAll, inForceLater);
    std::vector<Arrival> taken;
    taken.reserve(plain.size() + urgent.size());
    // Each list is in order already, so a merge is enough: plain 1 and 4 with urgent 2 give 1, 2,
    // 4.
    std::merge(plain.begin(), plain.end(), urgent.begin(), urgent.end(), std::back_inserter(taken),
               [](const Arrival& a, const Arrival& b) { return a.mSequence < b.mSequence; });
    return ToEntries(taken, orders);
}

std::vector<HostValueInbox::Entry> HostValueInbox::TakeUrgent(bool inForceLater, std::vector<std::uint64_t>* orders)
{
    // mScheduled stays as it is, because plain values may still be waiting for the turn it stands
    // for.
    mUrgentScheduled.exchange(false, std::memory_order_acq_rel);
    return ToEntries(MergeGivenBack(TakeLane(mUrgentLane, inForceLater), true, kAll, inForceLater), orders);
}

std::vector<HostValueInbox::Entry> HostValueInbox::TakeArrivedBy(std::uint64_t order, bool inForceLater,
                                                                 std::vector<std::uint64_t>* orders)
{
    // Takes from the plain lane only and clears neither flag, since later arrivals may remain.
    // Values a full ring refused also stay for a take of all.
    return ToEntries(MergeGivenBack(TakeLane(mLane, inForceLater, order), false, order, inForceLater), orders);
}

// Returns entries that were taken but not applied. orders must be the list filled by the same
// take, as the two are paired by index; an id without a slot is left out.
void HostValueInbox::GiveBack(const std::vector<Entry>& entries, const std::vector<std::uint64_t>& orders)
{
    std::vector<Arrival> back;
    back.reserve(entries.size());
    for (std::size_t index = 0; index < entries.size() && index < orders.size(); ++index)
        if (Slot* slot = FindSlot(entries[index].first))
            // The serial it was taken with: a drop since covers it.
            back.push_back({static_cast<std::uint32_t>(slot - mSlots.get()), slot->mTaken.load(std::memory_order_relaxed),
                            entries[index].second, orders[index]});
    if (back.empty())
        return;
    std::vector<Arrival> merged;
    merged.reserve(mGivenBack.size() + back.size());
    std::merge(mGivenBack.begin(), mGivenBack.end(), back.begin(), back.end(), std::back_inserter(merged),
               [](const Arrival& a, const Arrival& b) { return a.mSequence < b.mSequence; });
    mGivenBack = std::move(merged);
    mGivenBackCount.store(mGivenBack.size(), std::memory_order_release);
    // Marks a turn as pending without posting one: a plain Put after this answers kQueued, so the
    // caller that gives values back has to see to the next take itself.
    mScheduled.store(true, std::memory_order_release);
}

void HostValueInbox::DropWaiting()
{
    // Under the host threads' lock: a value stored while it runs is either
    // dropped whole or waits whole.
    const juce::SpinLock::ScopedLockType lock(mPushLock);
    for (std::size_t index = 0; index <= mSlotMask; ++index)
    {
        Slot& slot = mSlots[index];
        // The rings are left alone: Take and MergeGivenBack discard the dropped arrivals when they
        // reach them, while Find stops giving them at once. With mSerial 7, mDropped becomes 7,
        // and the next Put stores serial 8, which waits as usual.
        if (slot.mId.load(std::memory_order_relaxed) != kNoId)
            slot.mDropped.store(slot.mSerial.load(std::memory_order_relaxed), std::memory_order_release);
    }
}

// Completes a take made with inForceLater, once its values are applied. It uses mTaken, not
// mSerial: if serial 5 was taken and 6 stored meanwhile, 5 comes into force and Find goes on
// giving 6.
void HostValueInbox::MarkInForce(const std::vector<Entry>& entries)
{
    for (const auto& [id, value] : entries)
        if (Slot* slot = FindSlot(id))
            slot->mInForce.store(slot->mTaken.load(std::memory_order_acquire), std::memory_order_release);
}

} // namespace Corvane::WrapperLib

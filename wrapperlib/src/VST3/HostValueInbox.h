#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Corvane::WrapperLib
{

/** Host values set from threads other than the message thread, waiting for
    it: the host's call only stores the value here, so that it never waits
    for the message thread, and reads of the parameter give it back at once;
    the message thread applies them in the order they came.
    Storage is fixed at Reserve: one slot per parameter the instrument
    declares (its newest value), taken then and never given up, and a
    bounded ring of arrivals; an id the instrument does not declare (stale
    automation of an old project) gets no slot. A host's call never allocates; host
    threads wait only for each other, never for the message thread. When the
    ring is full each parameter still keeps its newest value, which the next
    TakeAll gives after the ring's arrivals.

    Parameters declared urgent (the preset navigation) arrive on a lane of
    their own, so that the message thread can take them alone while it
    holds the others back (a load under way: TakeUrgent); TakeAll gives both
    lanes merged in the order the values came. Put, Find and DropWaiting
    from any thread; Reserve, TakeAll and TakeUrgent on the message thread. */
class HostValueInbox
{
public:
    using Entry = std::pair<std::uint32_t, double>;

    enum class PutResult
    {
        kQueued,
        /** The first since the last TakeAll (of an urgent parameter: since
            the last TakeUrgent too): the caller has the message thread take
            them. */
        kQueuedFirst,
        /** An id the instrument does not declare: nothing stored. */
        kUnknown
    };

    HostValueInbox();

    /** Takes a slot for each parameter a host can set, and for no other;
        only before host threads use the inbox. urgentIds (among them) take
        the urgent lane. A later call replaces the table (every waiting
        value goes). */
    void Reserve(const std::vector<std::uint32_t>& declaredIds, const std::vector<std::uint32_t>& urgentIds = {});
    PutResult Put(std::uint32_t id, double value);
    /** Whether the id is one Reserve declared. */
    bool IsDeclared(std::uint32_t id) const { return FindSlot(id) != nullptr; }
    /** Whether the id is one Reserve declared urgent. */
    bool IsUrgent(std::uint32_t id) const;
    /** The newest waiting value of the parameter. */
    std::optional<double> Find(std::uint32_t id) const;
    bool IsEmpty() const;
    /** Every waiting value, oldest first; the inbox is empty after. With
        inForceLater, Find keeps giving the taken values until MarkInForce:
        a read while they are being applied sees neither a gap nor the value
        they replace. */
    std::vector<Entry> TakeAll(bool inForceLater = false, std::vector<std::uint64_t>* orders = nullptr);
    /** The waiting values of the urgent parameters, oldest first; the others
        keep waiting. inForceLater as for TakeAll. */
    std::vector<Entry> TakeUrgent(bool inForceLater = false, std::vector<std::uint64_t>* orders = nullptr);
    /** The waiting values of the other parameters that came by arrival
        `order` (ArrivalCount then), oldest first; those after it and the
        urgent ones keep waiting. For a load asked then: what the host set
        before it goes in before its values. inForceLater as for TakeAll. */
    std::vector<Entry> TakeArrivedBy(std::uint64_t order, bool inForceLater = false,
                                     std::vector<std::uint64_t>* orders = nullptr);
    /** Taken values that must wait after all (a load began as they were
        being applied), with the arrival orders the take gave: they keep
        their place before what came since, Find keeps giving them and the
        next take gives them again. Message thread. */
    void GiveBack(const std::vector<Entry>& entries, const std::vector<std::uint64_t>& orders);
    /** The count of arrivals so far: each take's `orders` number them
        from 1; a value given back keeps its number. */
    std::uint64_t ArrivalCount() const { return mSequence.load(std::memory_order_acquire); }
    /** The taken values of these entries' parameters are in force: reads
        go to the parameters again (a value stored since still waits). */
    void MarkInForce(const std::vector<Entry>& entries);
    /** Every value waiting now goes, untaken: Find no longer gives it and
        the message thread's next take skips it; values stored after it
        wait as usual. For a thread that is not the message thread (a
        host's restore), which must not take them itself. */
    void DropWaiting();


private:
    static constexpr std::uint32_t kNoId = 0xffffffffu;

    struct Slot
    {
        std::atomic<std::uint32_t> mId{kNoId};
        std::atomic<double> mValue{0.0};
        /** Arrivals counted, the count the message thread took, and the
            count in force (Find answers until it reaches mSerial). */
        std::atomic<std::uint32_t> mSerial{0};
        std::atomic<std::uint32_t> mTaken{0};
        std::atomic<std::uint32_t> mInForce{0};
        /** The newest arrival DropWaiting dropped. */
        std::atomic<std::uint32_t> mDropped{0};
        /** Its values take the urgent lane (set by Reserve only). */
        bool mUrgent = false;
    };
    struct Arrival
    {
        std::uint32_t mSlot;
        std::uint32_t mSerial;
        double mValue;
        /** The order of arrival over both lanes. */
        std::uint64_t mSequence;
    };
    /** One lane: a bounded ring of arrivals; when it was full each of its
        parameters still keeps its newest value in its slot. */
    struct Lane
    {
        std::unique_ptr<Arrival[]> mArrivals;
        std::unique_ptr<juce::AbstractFifo> mRing;
        std::atomic<bool> mOverflow{false};
        void Make(std::size_t length);
        bool IsEmpty() const;
    };

    const Slot* FindSlot(std::uint32_t id) const;
    Slot* FindSlot(std::uint32_t id);
    /** Message thread: the lane's arrivals by arrival `last`, oldest first,
        each marked taken (and in force unless inForceLater), then (all of
        them asked) what a full ring refused. */
    std::vector<Arrival> TakeLane(Lane& lane, bool inForceLater, std::uint64_t last = kAll);
    /** The given-back arrivals of the lane by arrival `last`, merged before
        `taken` in arrival order; those dropped since are in force as they stand. */
    std::vector<Arrival> MergeGivenBack(std::vector<Arrival> taken, bool urgent, std::uint64_t last, bool inForceLater);
    std::vector<Entry> ToEntries(const std::vector<Arrival>& arrivals, std::vector<std::uint64_t>* orders) const;
    static constexpr std::uint64_t kAll = ~std::uint64_t{0};
    /** Marks the arrival taken; false when a full ring's pass already gave a newer one. */
    bool Take(const Arrival& arrival, bool inForceLater);

    std::unique_ptr<Slot[]> mSlots;
    std::size_t mSlotMask = 0;
    Lane mLane;
    Lane mUrgentLane;
    /** Host threads push one at a time; the message thread never takes it. */
    juce::SpinLock mPushLock;
    /** Counts arrivals over both lanes (written under mPushLock). */
    std::atomic<std::uint64_t> mSequence{0};
    /** Taken arrivals given back, oldest first (message thread), and their
        count for IsEmpty on any thread. */
    std::vector<Arrival> mGivenBack;
    std::atomic<std::size_t> mGivenBackCount{0};
    std::atomic<bool> mScheduled{false};
    std::atomic<bool> mUrgentScheduled{false};
};

} // namespace Corvane::WrapperLib

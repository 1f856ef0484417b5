// The store of host values set off the message thread, and parameter values
// read by host threads while the message thread replaces them.

#include "wrapperlib/src/VST3/HostValueInbox.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"
#include "wrapperlib/src/VST3/tests/EditTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

namespace Corvane::WrapperLib::Test
{
namespace
{
using Entries = std::vector<HostValueInbox::Entry>;
using PutResult = HostValueInbox::PutResult;

/** What the message thread leaves after applying the entries in order. */
std::map<std::uint32_t, double> Applied(const Entries& entries)
{
    // A later entry of the same id overwrites the earlier one, so each id keeps its newest value:
    // {1, 0.1}, {2, 0.2}, {1, 0.3} becomes 1 → 0.3 and 2 → 0.2.
    std::map<std::uint32_t, double> values;
    for (const auto& [id, value] : entries)
        values[id] = value;
    return values;
}

/** Declares the ids from..to-1 to the inbox. */
void Declare(HostValueInbox& inbox, std::uint32_t from, std::uint32_t to)
{
    // The upper end is left out: Declare(inbox, 0, 4) reserves 0, 1, 2 and 3. No second list goes
    // to Reserve, so this helper names no id urgent.
    std::vector<std::uint32_t> ids;
    for (std::uint32_t id = from; id < to; ++id)
        ids.push_back(id);
    inbox.Reserve(ids);
}

TEST(HostValueInbox, KeepsArrivalOrderAndTheNewestValueForReads)
{
    HostValueInbox inbox;
    Declare(inbox, 0, 4);
    EXPECT_TRUE(inbox.IsEmpty());
    // kQueuedFirst comes from the Put that finds nothing waiting and is the cue to wake the
    // message thread. The next two Puts find a value waiting and give kQueued, so one wake-up
    // serves all three.
    EXPECT_EQ(inbox.Put(1, 0.1), PutResult::kQueuedFirst);
    EXPECT_EQ(inbox.Put(2, 0.2), PutResult::kQueued);
    EXPECT_EQ(inbox.Put(1, 0.3), PutResult::kQueued);
    EXPECT_FALSE(inbox.IsEmpty());
    EXPECT_EQ(inbox.Find(1), 0.3);
    // Id 3 is declared but has no value waiting. Find says so with nullopt rather than a default
    // number, so the reader knows to ask the parameter itself.
    EXPECT_EQ(inbox.Find(3), std::nullopt);

    // Find(1) saw 0.3 alone, yet the take hands out both values of id 1 at their own places.
    // Merging them would change what a multi-step sequence means.
    EXPECT_EQ(inbox.TakeAll(), (Entries{{1, 0.1}, {2, 0.2}, {1, 0.3}})) << "sequences such as RPNs stay whole";
    EXPECT_TRUE(inbox.IsEmpty());
    EXPECT_EQ(inbox.Find(1), std::nullopt);
    EXPECT_EQ(inbox.Put(2, 0.5), PutResult::kQueuedFirst) << "the next value wakes the message thread again";
    EXPECT_EQ(inbox.TakeAll(), (Entries{{2, 0.5}}));
    EXPECT_EQ(inbox.TakeAll(), Entries{});
}

TEST(HostValueInbox, ValuesBeingAppliedReadBackUntilTheyAreInForce)
{
    HostValueInbox inbox;
    Declare(inbox, 0, 4);
    inbox.Put(1, 0.1);
    inbox.Put(1, 0.3);
    inbox.Put(2, 0.2);
    // Passing true keeps the taken values readable until MarkInForce. After the plain TakeAll of
    // the test above, Find gave nullopt at once.
    const Entries taken = inbox.TakeAll(true);
    EXPECT_EQ(taken, (Entries{{1, 0.1}, {1, 0.3}, {2, 0.2}}));
    EXPECT_TRUE(inbox.IsEmpty());
    EXPECT_EQ(inbox.Find(1), 0.3) << "a host thread reading while they are applied gets the host's value";
    EXPECT_EQ(inbox.Find(2), 0.2);
    // The queue itself was emptied by the take, so this Put counts as a first one although 0.2 of
    // the same id still reads back.
    EXPECT_EQ(inbox.Put(2, 0.6), PutResult::kQueuedFirst);

    // Marking ends the read-back of exactly what was taken. Id 2 has both the taken 0.2 and the
    // newer 0.6, and the mark must not hide the newer one.
    inbox.MarkInForce(taken);
    EXPECT_EQ(inbox.Find(1), std::nullopt) << "in force: reads go to the parameter";
    EXPECT_EQ(inbox.Find(2), 0.6) << "a value stored meanwhile still waits";
    EXPECT_EQ(inbox.TakeAll(), (Entries{{2, 0.6}}));
    EXPECT_EQ(inbox.Find(2), std::nullopt);
}

TEST(HostValueInbox, UrgentValuesAreTakenAloneOrInArrivalOrderWithTheOthers)
{
    HostValueInbox inbox;
    // The second list names the urgent ids, here 2. They must also stand in the first list of
    // declared ids.
    inbox.Reserve({0, 1, 2, 3}, {2});
    EXPECT_TRUE(inbox.IsUrgent(2));
    EXPECT_FALSE(inbox.IsUrgent(1));
    EXPECT_EQ(inbox.Put(1, 0.1), PutResult::kQueuedFirst);
    EXPECT_EQ(inbox.Put(2, 0.2), PutResult::kQueuedFirst) << "an urgent value wakes the message thread too";
    EXPECT_EQ(inbox.Put(2, 0.3), PutResult::kQueued);
    // Both values of id 2 come out, not just the newest. Id 1 arrived earlier but stays where it
    // is.
    EXPECT_EQ(inbox.TakeUrgent(), (Entries{{2, 0.2}, {2, 0.3}}));
    EXPECT_FALSE(inbox.IsEmpty()) << "the others still wait";
    EXPECT_EQ(inbox.Find(1), 0.1);
    EXPECT_EQ(inbox.Put(2, 0.4), PutResult::kQueuedFirst) << "taken alone, the urgent lane wakes again";
    EXPECT_EQ(inbox.Put(1, 0.5), PutResult::kQueued);
    // The lanes are merged by arrival, not one after the other: 0.4 of the urgent id 2 lands
    // between the 0.1 and 0.5 of id 1.
    EXPECT_EQ(inbox.TakeAll(), (Entries{{1, 0.1}, {2, 0.4}, {1, 0.5}})) << "both lanes in the order they came";
    EXPECT_TRUE(inbox.IsEmpty());
}

TEST(HostValueInbox, ALoadsOrderTakesWhatCameBeforeItAndGivenBackValuesKeepTheirPlace)
{
    HostValueInbox inbox;
    inbox.Reserve({0, 1, 2, 3}, {3});
    inbox.Put(1, 0.1);
    inbox.Put(2, 0.2);
    // Two Puts have arrived, so load is 2. The number marks a point in the arrival order that
    // later Puts cannot move.
    const std::uint64_t load = inbox.ArrivalCount(); // a load asked here
    inbox.Put(3, 1.0);                               // navigation comes on its own lane
    inbox.Put(1, 0.4);
    EXPECT_EQ(inbox.ArrivalCount(), 4u);
    std::vector<std::uint64_t> orders;
    // The bound is inclusive: arrivals 1 and 2 are taken, 3 and 4 stay. The orders vector is
    // filled in parallel, one arrival number for each entry, and is needed later for GiveBack.
    EXPECT_EQ(inbox.TakeArrivedBy(load, true, &orders), (Entries{{1, 0.1}, {2, 0.2}})) << "before the load";
    EXPECT_EQ(orders, (std::vector<std::uint64_t>{1, 2}));
    EXPECT_EQ(inbox.Find(1), 0.4) << "the newest value still reads back";
    EXPECT_EQ(inbox.TakeArrivedBy(load), Entries{}) << "nothing else came before it";

    // A pass takes the rest; a load begins at the navigation, the value after
    // it waits after all, before what the host sets meanwhile.
    const Entries pass = inbox.TakeAll(true, &orders);
    EXPECT_EQ(pass, (Entries{{3, 1.0}, {1, 0.4}}));
    EXPECT_EQ(orders, (std::vector<std::uint64_t>{3, 4}));
    // Arrival numbers go on counting after a take, so these two Puts become 5 and 6.
    inbox.Put(1, 0.5);
    inbox.Put(2, 0.6);
    inbox.MarkInForce({{3, 1.0}});
    // The value returns with its old number 4, which places it before 5 and 6. Without the number
    // it could be applied after 0.5 and undo the newer value.
    inbox.GiveBack({{1, 0.4}}, {4});
    EXPECT_FALSE(inbox.IsEmpty());
    EXPECT_EQ(inbox.Find(1), 0.5);
    // Just number 4 lies within the bound. The check on orders that follows also shows that the
    // vector is replaced by a take, not appended to.
    EXPECT_EQ(inbox.TakeArrivedBy(4, false, &orders), (Entries{{1, 0.4}})) << "a load asked after it takes it";
    EXPECT_EQ(orders, (std::vector<std::uint64_t>{4}));
    inbox.GiveBack({{1, 0.4}}, {4});
    EXPECT_EQ(inbox.TakeAll(false, &orders), (Entries{{1, 0.4}, {1, 0.5}, {2, 0.6}})) << "in the order asked";
    EXPECT_EQ(orders, (std::vector<std::uint64_t>{4, 5, 6}));
    EXPECT_TRUE(inbox.IsEmpty());
    EXPECT_EQ(inbox.Find(1), std::nullopt);

    // Given back, then dropped by a restore: never given again.
    inbox.Put(2, 0.7);
    const Entries held = inbox.TakeAll(true, &orders);
    inbox.GiveBack(held, orders);
    EXPECT_EQ(inbox.Find(2), 0.7);
    // The drop has to reach values that were given back as well as freshly stored ones, or a
    // restored state would be overwritten by older host values.
    inbox.DropWaiting();
    EXPECT_EQ(inbox.Find(2), std::nullopt);
    EXPECT_EQ(inbox.TakeAll(), Entries{});
    EXPECT_TRUE(inbox.IsEmpty());
}

TEST(HostValueInbox, AFullRingKeepsEachParametersNewestValue)
{
    HostValueInbox inbox;
    Declare(inbox, 0, 7000);
    std::map<std::uint32_t, double> last;
    for (int call = 0; call < 20000; ++call)
    {
        // Seven ids take turns: 0, 1000, up to 6000, all within the declared range. Nothing is
        // taken meanwhile, so about 2857 values pile up for each id.
        const auto id = static_cast<std::uint32_t>(call % 7) * 1000u;
        last[id] = call / 20000.0;
        // A full ring must not refuse a declared id. The value is kept in another way and the
        // result is still not kUnknown.
        ASSERT_NE(inbox.Put(id, last[id]), PutResult::kUnknown);
    }
    const Entries taken = inbox.TakeAll();
    EXPECT_LT(taken.size(), 5000u) << "bounded: the ring and one value per parameter";
    // Equality shows two things: no id lost its newest value, and no older value of an id comes
    // after the newer one in the taken entries.
    EXPECT_EQ(Applied(taken), last);
    EXPECT_TRUE(inbox.IsEmpty());
}

TEST(HostValueInbox, TakesOnlyTheDeclaredIdsWhateverComesFirst)
{
    HostValueInbox inbox;
    Declare(inbox, 1000, 1600);
    // Stale automation of an old project: ids the instrument does not have.
    for (std::uint32_t id = 0; id < 10000; ++id)
    {
        if (id >= 1000 && id < 1600)
            continue;
        ASSERT_EQ(inbox.Put(id, 0.5), PutResult::kUnknown) << id;
    }
    EXPECT_TRUE(inbox.IsEmpty()) << "nothing of them stored";
    EXPECT_EQ(inbox.Find(42), std::nullopt);
    EXPECT_FALSE(inbox.IsDeclared(42));
    for (std::uint32_t id = 1000; id < 1600; ++id)
        ASSERT_NE(inbox.Put(id, 0.25), PutResult::kUnknown) << "declared " << id << " still takes values";
    // The 9400 undeclared ids sent first used up no room, so each of the 600 declared ones has its
    // value here.
    EXPECT_EQ(inbox.TakeAll().size(), 600u);
    EXPECT_EQ(inbox.Put(0xffffffffu, 0.5), PutResult::kUnknown) << "no parameter";
}

/** Host threads each storing ascending values (1 to kCalls) of three
    parameters of their own (host * 10 + call % 3), reading them back. */
class StoringHosts
{
public:
    static constexpr int kCalls = 25000;

    // mRunning starts at the full number of hosts before a thread exists. If the threads counted
    // themselves in, IsRunning could be false before the first one had started. The inbox is
    // captured by reference and must outlive this object.
    StoringHosts(HostValueInbox& inbox, int hosts) : mHosts(hosts), mRunning(hosts)
    {
        for (int host = 0; host < hosts; ++host)
            mThreads.emplace_back([this, &inbox, host] {
                for (int call = 1; call <= kCalls; ++call)
                {
                    // Each id has a single writer: host 2 stores to 20, 21 and 22. Its values
                    // therefore ascend, which is what the order checks rely on.
                    const auto id = static_cast<std::uint32_t>(host * 10 + call % 3);
                    inbox.Put(id, call);
                    (void)inbox.Find(id);
                }
                // Counted down after the last Put, so once IsRunning gives false, no more values
                // will be stored.
                --mRunning;
            });
    }
    ~StoringHosts() { Join(); }
    bool IsRunning() const { return mRunning.load() > 0; }
    void Join()
    {
        // The joinable check makes Join repeatable. Tests call it before their final take, and the
        // destructor calls it again.
        for (std::thread& thread : mThreads)
            if (thread.joinable())
                thread.join();
    }
    /** Each parameter ended on the last value its host stored. */
    void ExpectNewestApplied(std::map<std::uint32_t, double>& applied) const
    {
        for (int host = 0; host < mHosts; ++host)
            for (int rest = 0; rest < 3; ++rest)
            {
                // The last call that hit this id: with 25000 calls, rest 0 gives 24999, rest 1
                // gives 25000 and rest 2 gives 24998.
                const int lastCall = kCalls - ((kCalls - rest) % 3 + 3) % 3;
                EXPECT_EQ(applied[static_cast<std::uint32_t>(host * 10 + rest)], lastCall) << host << "/" << rest;
            }
    }

private:
    const int mHosts;
    std::atomic<int> mRunning;
    std::vector<std::thread> mThreads;
};

TEST(HostValueInbox, HostThreadsAndTheMessageThreadTogetherLoseNoNewestValue)
{
    HostValueInbox inbox;
    // The highest id of four hosts is 3 * 10 + 2 = 32, so 40 ids cover them.
    Declare(inbox, 0, 40);
    StoringHosts hosts(inbox, 4);
    std::map<std::uint32_t, double> applied;
    std::map<std::uint32_t, double> previous;
    bool ordered = true;
    while (hosts.IsRunning() || !inbox.IsEmpty())
        for (const auto& [id, value] : inbox.TakeAll())
        {
            // A new id starts at 0.0 in the map, below the first stored value 1. One flag for the
            // whole run gives at most one failure instead of thousands.
            ordered = ordered && value >= previous[id];
            previous[id] = value;
            applied[id] = value;
        }
    hosts.Join();
    for (const auto& [id, value] : inbox.TakeAll())
        applied[id] = value;
    EXPECT_TRUE(ordered) << "each parameter's values come in the order its host set them";
    hosts.ExpectNewestApplied(applied);
}

TEST(HostValueInbox, TakesByALoadsOrderAndGivenBackValuesBesideHostThreadsKeepEachParametersOrder)
{
    // The message thread as loads and interrupted passes use the inbox:
    // takes up to an order it read, passes that give their second half
    // back, while host threads store values; each parameter's values are
    // applied in the order they were set and the newest is applied last.
    HostValueInbox inbox;
    Declare(inbox, 0, 40);
    StoringHosts hosts(inbox, 3);
    std::map<std::uint32_t, double> applied;
    bool ordered = true;
    // The map of applied values doubles as the record of the previous ones, so a given-back value
    // that is applied after a newer one clears the flag.
    const auto apply = [&](const Entries& entries) {
        for (const auto& [id, value] : entries)
        {
            ordered = ordered && value >= applied[id];
            applied[id] = value;
        }
    };
    std::vector<std::uint64_t> orders;
    for (int turn = 0; hosts.IsRunning() || !inbox.IsEmpty(); ++turn)
    {
        if (turn % 2 == 0)
        {
            // The count is read before the take, so values that arrive in between stay for the
            // next turn, as they do for a real load.
            const Entries before = inbox.TakeArrivedBy(inbox.ArrivalCount(), true, &orders);
            apply(before);
            inbox.MarkInForce(before);
            continue;
        }
        const Entries pass = inbox.TakeAll(true, &orders);
        // A pass of one entry has half 0 and gives everything back. The even turn after it takes
        // that entry by its order, which lets the loop come to an end.
        const std::size_t half = pass.size() / 2;
        const Entries done(pass.begin(), pass.begin() + static_cast<std::ptrdiff_t>(half));
        apply(done);
        inbox.MarkInForce(done);
        // Entries and order numbers are cut at the same offset, so each returned value keeps the
        // number it arrived with.
        inbox.GiveBack(Entries(pass.begin() + static_cast<std::ptrdiff_t>(half), pass.end()),
                       std::vector<std::uint64_t>(orders.begin() + static_cast<std::ptrdiff_t>(half), orders.end()));
    }
    hosts.Join();
    apply(inbox.TakeAll());
    EXPECT_TRUE(ordered) << "each parameter's values come in the order its host set them";
    hosts.ExpectNewestApplied(applied);
}

TEST(HostValueInbox, ValuesARestoreOnAHostThreadDropsAreNeitherReadNorAppliedAndLaterOnesWait)
{
    HostValueInbox inbox;
    inbox.Reserve({0, 1, 2, 3}, {2});
    inbox.Put(1, 0.1);
    inbox.Put(2, 0.2);
    // Value 0.2 is now out of the queue but still readable, so the drop below has to deal with a
    // value that is halfway through being applied.
    const Entries beingApplied = inbox.TakeUrgent(true);
    EXPECT_EQ(beingApplied, (Entries{{2, 0.2}}));
    inbox.Put(1, 0.3);
    // Joined at once: the drop comes from another thread, yet the checks after it have a fixed
    // order.
    std::thread([&] { inbox.DropWaiting(); }).join();
    EXPECT_EQ(inbox.Find(1), std::nullopt) << "dropped: reads go to the parameter";
    EXPECT_EQ(inbox.Find(2), std::nullopt);
    inbox.Put(3, 0.4);
    EXPECT_EQ(inbox.Find(3), 0.4) << "set after the restore: waits";
    EXPECT_EQ(inbox.TakeAll(), (Entries{{3, 0.4}})) << "only what came after the drop is applied";
    // The message thread finishes its pass without knowing of the drop. Marking entries that were
    // already forgotten must leave the inbox usable.
    inbox.MarkInForce(beingApplied);
    EXPECT_TRUE(inbox.IsEmpty());
    inbox.Put(1, 0.5);
    EXPECT_EQ(inbox.Find(1), 0.5);
    EXPECT_EQ(inbox.TakeAll(), (Entries{{1, 0.5}}));

    // Host threads setting and dropping while the message thread takes: what
    // the last drop left and what came after it is what is applied.
    std::atomic<bool> stop{false};
    std::thread setter([&] {
        for (int call = 0; !stop.load(); ++call)
            inbox.Put(static_cast<std::uint32_t>(call % 2), 0.25);
    });
    std::thread restorer([&] {
        for (int drop = 0; drop < 2000; ++drop)
            inbox.DropWaiting();
    });
    for (int turn = 0; turn < 2000; ++turn)
        for (const auto& [id, value] : inbox.TakeAll())
            ASSERT_EQ(value, 0.25) << id;
    // The restorer ends first, so its drops ran against live Puts. The setter is stopped next, and
    // the last drop clears whatever it left behind.
    restorer.join();
    stop = true;
    setter.join();
    inbox.DropWaiting();
    inbox.Put(0, 0.75);
    EXPECT_EQ(inbox.TakeAll(), (Entries{{0, 0.75}}));
}

class HostReadsWhileReplaced : public EditTest
{
};

TEST_F(HostReadsWhileReplaced, DataAndFloatValuesReadOffTheMessageThreadAreWhole)
{
    // A host's getState copies every value through ReadTargetValue; its
    // getParamNormalized reads the float.
    std::atomic<bool> done{false};
    // The reader plays the host while the test's own thread stays the message thread and does the
    // writing.
    std::thread host([&] {
        for (int read = 0; read < 10000; ++read)
        {
            const std::optional<ParamValue> data = mController.GetPresetTarget().ReadTargetValue(EditIds::kBlobAnySize);
            ASSERT_TRUE(data && data->IsData());
            const void* bytes = nullptr;
            std::size_t size = 0;
            data->GetData(bytes, size);
            // The size written changes from one write to the next. A read that mixed two blobs
            // would show up as a wrong length or as a byte other than x.
            ASSERT_EQ(std::string(static_cast<const char*>(bytes), size), std::string(size, 'x'));
            const double plain = mController.getParamNormalized(EditIds::kPlain);
            ASSERT_TRUE(plain >= 0.0 && plain <= 1.0);
        }
        done = true;
    });
    // Writing goes on until the 10000 reads are done, so reads and replacements overlap. Sizes
    // cycle from 20 to 219 and the float from 0 to 0.99.
    for (int write = 0; !done.load(); ++write)
    {
        mController.SetParamValue(ParamOrigin::kSystem, EditIds::kBlobAnySize, Bytes(20 + write % 200));
        mController.SetParamValue(ParamOrigin::kSystem, EditIds::kPlain, ParamValue((write % 100) / 100.0f));
    }
    host.join();
}

} // namespace
} // namespace Corvane::WrapperLib::Test

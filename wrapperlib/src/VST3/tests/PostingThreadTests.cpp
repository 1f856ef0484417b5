// Changes posted from several threads at once all run, in order per thread,
// on the message thread; work handed off from several threads at once runs
// once each, and none runs while a host's save is open.

#include "testsupport/PostedMessages.h"
#include "testsupport/WaitUntil.h"
#include "wrapperlib/src/VST3/HostSaveReads.h"
#include "wrapperlib/src/VST3/MessageThreadHandOff.h"
#include "wrapperlib/src/VST3/tests/EditTestSupport.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

namespace Corvane::WrapperLib::Test
{
namespace
{
TEST(PostingThreads, ChangesFromManyThreadsRunOnTheMessageThread)
{
    EditInstrument();
    TestController controller;
    controller.BuildLiveSlot(0, kEditInstrument);
    controller.AttachMessageListener();
    constexpr int kThreads = 4;
    constexpr int kPosts = 50;
    RecordingListener listener;
    for (std::uint32_t id = 0; id < kThreads; ++id)
        controller.GetParameterNotifier().AddListener(id, &listener, false);

    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([&controller, t] {
            for (int i = 1; i <= kPosts; ++i)
                EXPECT_TRUE(controller.SetParamValue(13, static_cast<std::uint32_t>(t), i / 100.0f));
        });
    for (std::thread& worker : workers)
        worker.join();
    // Every post was made before this marker: once it ran, they all did.
    ASSERT_TRUE(Corvane::Test::RunPostedMessages()) << "the posted values";
    ASSERT_EQ(listener.mCalls.size(), static_cast<std::size_t>(kThreads * kPosts));
    std::vector<float> last(kThreads, 0.0f);
    for (const RecordingListener::Call& call : listener.mCalls)
    {
        EXPECT_EQ(call.mThread, std::this_thread::get_id());
        EXPECT_GT(call.mValue, last[call.mId]) << "in posting order";
        last[call.mId] = call.mValue;
    }
    for (std::uint32_t id = 0; id < kThreads; ++id)
        EXPECT_FLOAT_EQ(controller.Value(id), kPosts / 100.0f);
}

TEST(PostingThreads, WorkHandedOffByTwoThreadsAtOnceRunsOnceEachWithItsOwnResult)
{
    juce::MessageManager::getInstance(); // this thread is the message thread
    MessageThreadHandOff handOff;
    std::array<std::atomic<int>, 2> runs{};
    std::array<std::atomic<bool>, 2> waiting{};
    std::vector<std::thread> workers;
    for (std::size_t t = 0; t < 2; ++t)
        workers.emplace_back([&, t] {
            // Asked only while the work waits, handed off and not yet taken.
            const auto stop = [&waiting, t] {
                waiting[t] = true;
                return false;
            };
            const auto work = [&runs, t] {
                ++runs[t];
                if (t == 0)
                    throw std::runtime_error("refused");
            };
            if (t == 0)
                EXPECT_THROW(handOff.Run(work, stop), std::runtime_error);
            else
                EXPECT_TRUE(handOff.Run(work, stop));
        });
    // Both have handed off before the message thread takes either.
    EXPECT_TRUE(Corvane::Test::WaitUntil([&] { return waiting[0] && waiting[1]; }, std::chrono::seconds(30)))
        << "both handed off";
    EXPECT_TRUE(Corvane::Test::WaitUntil(
        [&] {
            juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
            return runs[0] + runs[1] >= 2;
        },
        std::chrono::seconds(30)))
        << "the message thread ran both";
    for (std::thread& worker : workers)
        worker.join();

    EXPECT_EQ(runs[0].load(), 1);
    EXPECT_EQ(runs[1].load(), 1);
    EXPECT_FALSE(handOff.RunWaiting());
}
TEST(PostingThreads, WorkHandedOffDuringAHostsSaveRunsOnlyOnceTheSaveEnded)
{
    // The first read of a save opens it; work a worker hands off then (an
    // application) is declined by the message thread until the save ends:
    // at its second read, at the host's next state call, or once the
    // longest save passed (a host that reads once). Saves that keep coming
    // back (reads that never pair up) hold a piece no longer than that in
    // all. A host whose every read is a whole save holds nothing.
    juce::MessageManager::getInstance(); // this thread is the message thread
    using Clock = std::chrono::steady_clock;
    using Now = std::atomic<Clock::time_point>;
    constexpr auto kLongest = HostSaveReads::kLongestSave;
    struct Row
    {
        const char* name;
        std::function<void(HostSaveReads&, Now&)> end;
        bool saveEnds;
    };
    const Row rows[] = {
        {"the second read", [](HostSaveReads& reads, Now&) { reads.NoteRead(); }, true},
        {"the host's next state call", [](HostSaveReads& reads, Now&) { reads.End(); }, true},
        {"the longest save passed",
         [](HostSaveReads&, Now& now) { now.store(now.load() + HostSaveReads::kLongestSave); }, true},
        {"saves that keep coming back",
         [](HostSaveReads& reads, Now& now) {
             for (int save = 0; save < 3; ++save)
             {
                 now.store(now.load() + HostSaveReads::kLongestSave / 2 - std::chrono::milliseconds(1));
                 reads.NoteRead();
                 reads.NoteRead();
             }
         },
         false},
    };
    const auto pumpUntil = [](const std::function<bool()>& done) {
        return Corvane::Test::WaitUntil(
            [&] {
                juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
                return done();
            },
            std::chrono::seconds(30));
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Read by the hand-off's threads too.
        Now now{Clock::time_point{} + std::chrono::hours(1)};
        const auto clock = [&now] { return now.load(); };
        HostSaveReads reads(clock);
        MessageThreadHandOff handOff;
        handOff.SetHold([&reads] { return reads.IsOpen(); }, kLongest, clock);
        reads.NoteRead();
        ASSERT_TRUE(reads.IsOpen());
        std::atomic<int> runs{0};
        std::thread worker([&] { EXPECT_TRUE(handOff.Run([&runs] { ++runs; }, nullptr)); });
        ASSERT_TRUE(pumpUntil([&] { return handOff.GetHeldCount() == 1; })) << "declined while the save is open";
        EXPECT_EQ(runs.load(), 0);
        // The message thread's own waits decline it too.
        EXPECT_FALSE(handOff.RunWaiting());
        row.end(reads, now);
        EXPECT_EQ(reads.IsOpen(), !row.saveEnds);
        ASSERT_TRUE(pumpUntil([&] { return runs.load() == 1; })) << "run once the save ended";
        worker.join();
        EXPECT_EQ(handOff.GetHeldCount(), 1);
    }

    HostSaveReads whole;
    whole.SetReadsAreWholeSaves(true);
    whole.NoteRead();
    EXPECT_FALSE(whole.IsOpen()) << "a VST2 chunk is a whole save";
    // A later read after the longest save is a new save, not its end.
    std::atomic<Clock::time_point> now{Clock::time_point{} + std::chrono::hours(1)};
    HostSaveReads reads([&now] { return now.load(); });
    reads.NoteRead();
    now.store(now.load() + HostSaveReads::kLongestSave);
    reads.NoteRead();
    EXPECT_TRUE(reads.IsOpen()) << "a new save";
}
} // namespace
} // namespace Corvane::WrapperLib::Test

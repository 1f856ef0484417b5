/*
 * Runs the output ring and the manager's sender against real threads. The ring is filled and
 * emptied by two threads at once, and a controller is selected again and again while another
 * thread queues notes. For the sleep and wake rules, SenderWaits is called on the sender thread
 * just before it blocks, so a test can count the waits and stop the sender at a chosen one.
 * ForwardingRig supplies a manager whose notes reach a capture port.
 */
#include "wrapperlib/src/Midi/OutputQueue.h"
#include "wrapperlib/src/Midi/tests/MidiTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Corvane::WrapperLib
{
namespace
{

TEST(OutputRings, AMillionEntriesCrossInOrder)
{
    auto queue = std::make_unique<OutputQueue<std::uint32_t, 513>>();
    constexpr std::uint32_t kCount = 1'000'000;
    std::thread producer([&queue] {
        // The index advances only after a successful Push, so a full ring delays a value but never
        // skips it.
        for (std::uint32_t i = 0; i < kCount;)
            if (queue->Push(i))
                ++i;
            else
                std::this_thread::yield();
    });
    std::uint32_t expected = 0;
    bool ordered = true;
    while (expected < kCount)
    {
        std::uint32_t value = 0;
        if (!queue->Pop(value))
        {
            std::this_thread::yield();
            continue;
        }
        // A wrong value is remembered and the loop goes on; it ends by the number of entries
        // popped, not by their content.
        ordered = ordered && value == expected;
        ++expected;
    }
    producer.join();
    EXPECT_TRUE(ordered);
    EXPECT_TRUE(queue->Empty());
}

TEST(OutputRings, ReselectingWhileTheSenderForwardsFreesNoPortInUse)
{
    Corvane::WrapperLib::Test::ManagerRig rig;
    ControllerDefinition k;
    k.mName = "K";
    k.mOutputNames = {"Keys A"};
    k.mInputNames = {"Keys A"};
    k.mForwardMode = 1;
    rig->SetDefinitions({k});
    std::atomic<bool> done{false};
    std::thread audio([&rig, &done] {
        while (!done.load())
        {
            if (rig->IsEnabled())
                rig->AddMidiNoteOnAudioMidiOutputQueue(60, 100, true, 0, 0);
            rig->WakeSender();
            std::this_thread::yield();
        }
    });
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(rig->SetCurrentController(rig->FindController("K"), rig.mDevices, "", ""), 1);
    done = true;
    audio.join();
    // The manager goes first, so that the last port is released before the live ones are counted.
    rig.mManager.reset();
    EXPECT_EQ(rig.mLog->mLivePorts.load(), 0);
}

/** Counts the sender's waits and can hold it just before one of them
    blocks. The timeouts only keep a broken sender from hanging the run. */
struct SenderWaits
{
    std::mutex mMutex;
    std::condition_variable mChanged;
    int mCount = 0;
    // Set it before the rig is built, since the sender may reach its first wait at once. At 0 it
    // never matches, because mCount is raised before the comparison.
    int mHoldAt = 0;
    bool mReleased = false;

    void OnWait()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        ++mCount;
        mChanged.notify_all();
        // Waiting gives the mutex up, so Reach, Release and Count still work while the sender is
        // held.
        if (mCount == mHoldAt)
            mChanged.wait(lock, [this] { return mReleased; });
    }
    bool Reach(int count)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        // True also when the count has already passed the target, so a wait that came early is not
        // missed.
        return mChanged.wait_for(lock, std::chrono::seconds(30), [this, count] { return mCount >= count; });
    }
    void Release()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mReleased = true;
        mChanged.notify_all();
    }
    int Count()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mCount;
    }
};

/** A rig whose controller forwards notes to its capture port. */
struct ForwardingRig
{
    // The callback keeps a reference to waits, so the SenderWaits must outlive the rig; the tests
    // declare it first.
    explicit ForwardingRig(SenderWaits& waits) : mRig(true, -1, [&waits] { waits.OnWait(); })
    {
        ControllerDefinition k;
        k.mName = "K";
        k.mOutputNames = {"Keys A"};
        k.mInputNames = {"Keys A"};
        k.mForwardMode = 1;
        mRig->SetDefinitions({k});
        EXPECT_EQ(mRig->SetCurrentController(mRig->FindController("K"), mRig.mDevices, "", ""), 1);
        mRig.mLog->Clear();
    }
    void Note(int note)
    {
        // Queue first, then wake: the other way round the sender could look, find nothing and
        // sleep with the note still waiting.
        mRig->AddMidiNoteOnAudioMidiOutputQueue(note, 100, true, 0, 0);
        mRig->WakeSender();
    }
    Corvane::WrapperLib::Test::ManagerRig mRig;
};

TEST(OutputSender, SleepsUntilWokenAndKeepsAWakePostedJustBeforeItBlocks)
{
    SenderWaits waits;
    waits.mHoldAt = 2;
    ForwardingRig rig(waits);
    ASSERT_TRUE(waits.Reach(1));
    rig.Note(60);
    // Drained, the sender is held just before its second wait; the next
    // note and wake land in that gap.
    ASSERT_TRUE(waits.Reach(2));
    rig.Note(61);
    // The wake for note 61 came before the sender blocked. If it were lost, the second wait would
    // not return and Reach(3) would time out.
    waits.Release();
    ASSERT_TRUE(waits.Reach(3));
    using Corvane::WrapperLib::Test::Bytes;
    EXPECT_EQ(rig.mRig.mLog->Messages(), (std::vector<Bytes>{{0x90, 60, 100}, {0x90, 61, 100}}));
    rig.mRig.mManager.reset();
    // One wait at the start and one after each wake: nothing woke it on a
    // timer in between, and closing did not wait again.
    EXPECT_EQ(waits.Count(), 3);
}

TEST(OutputSender, WakesOfOneBurstCostOnePass)
{
    SenderWaits waits;
    waits.mHoldAt = 1;
    ForwardingRig rig(waits);
    ASSERT_TRUE(waits.Reach(1));
    // The sender is held before its first wait, so a hundred wakes pile up. They have to count as
    // one: a single pass sends the hundred notes and the next wait is number 2.
    for (int i = 0; i < 100; ++i)
        rig.Note(40 + i % 8);
    waits.Release();
    ASSERT_TRUE(waits.Reach(2));
    rig.Note(70);
    ASSERT_TRUE(waits.Reach(3));
    const auto messages = rig.mRig.mLog->Messages();
    ASSERT_EQ(messages.size(), 101u);
    EXPECT_EQ(messages.back(), (Corvane::WrapperLib::Test::Bytes{0x90, 70, 100}));
    rig.mRig.mManager.reset();
    // One wait at the start, one after the burst and one after note 70.
    EXPECT_EQ(waits.Count(), 3);
}

} // namespace
} // namespace Corvane::WrapperLib

// What the host is told and when: restarts owed through a host's run of
// state calls, the follow-up of a read-back the host took while it held
// values, restarts asked inside a pass, and values a load holds back.

#include "wrapperlib/src/VST3/HostConversation.h"
#include "wrapperlib/src/VST3/IHostConversationPeer.h"

#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace Corvane::WrapperLib
{
namespace
{
using namespace std::chrono_literals;
constexpr std::int32_t kValues = Steinberg::Vst::kParamValuesChanged;
constexpr std::int32_t kLatency = Steinberg::Vst::kLatencyChanged;

/** A host on one thread with a clock the case moves and a post queue the
    case runs. */
class FakeHost : public IHostConversationPeer
{
public:
    bool IsOnMessageThread() const override { return mOnMessageThread; }
    bool TellHost(std::int32_t flags) override
    {
        mRestarts.push_back(flags);
        return true;
    }
    void Post(std::function<void()> work) override { mPosted.push_back(std::move(work)); }
    bool StartRestTimer(int) override
    {
        ++mTimerStarts;
        return true;
    }
    std::chrono::steady_clock::time_point Now() const override { return mNow; }
    bool IsLoadHoldingHostValues() override { return mLoadHolds; }
    std::vector<bool> KeepOfPass(const std::vector<HostValueInbox::Entry>& entries) override
    {
        return std::vector<bool>(entries.size(), true);
    }
    void ApplyHostValue(std::uint32_t id, double value, bool) override
    {
        mApplied.emplace_back(id, value);
        if (mOnApply)
            mOnApply(id);
    }

    void RunPosted()
    {
        while (!mPosted.empty())
        {
            auto work = std::move(mPosted.front());
            mPosted.pop_front();
            work();
        }
    }

    bool mOnMessageThread = true;
    bool mLoadHolds = false;
    std::chrono::steady_clock::time_point mNow = std::chrono::steady_clock::time_point{} + 1h;
    std::vector<std::int32_t> mRestarts;
    std::deque<std::function<void()>> mPosted;
    int mTimerStarts = 0;
    std::vector<HostValueInbox::Entry> mApplied;
    std::function<void(std::uint32_t)> mOnApply;
};

class HostConversationTest : public ::testing::Test
{
protected:
    FakeHost mFake;
    HostConversation mHost{mFake};
};

TEST_F(HostConversationTest, RestartsAskedDuringARunOfStateCallsAreToldOnceTogetherAfterTheRunRested)
{
    {
        const auto call = mHost.EnterStateCall(true);
        mHost.Restart(kValues);
        mHost.Restart(kLatency);
    }
    EXPECT_TRUE(mFake.mRestarts.empty()) << "told inside the host's run of state calls";
    ASSERT_EQ(mFake.mPosted.size(), 1u) << "the debt is posted once";

    // The post's turn comes while the run has not rested: the timer waits.
    mFake.RunPosted();
    EXPECT_TRUE(mFake.mRestarts.empty());
    EXPECT_EQ(mFake.mTimerStarts, 1);
    mFake.mNow += std::chrono::milliseconds(HostConversation::kStateRunRestMs - 1);
    EXPECT_TRUE(mHost.TellOwedIfRested()) << "the timer keeps running";
    EXPECT_TRUE(mFake.mRestarts.empty());

    mFake.mNow += 1ms;
    EXPECT_FALSE(mHost.TellOwedIfRested());
    EXPECT_EQ(mFake.mRestarts, (std::vector<std::int32_t>{kValues | kLatency}));
    mHost.TellOwed();
    EXPECT_EQ(mFake.mRestarts.size(), 1u) << "paid once";
}

TEST_F(HostConversationTest, AStateCallNotCountedLeavesRestartsToBeToldAtOnce)
{
    const auto call = mHost.EnterStateCall(false);
    mHost.Restart(kValues);
    EXPECT_EQ(mFake.mRestarts, (std::vector<std::int32_t>{kValues}));
}

TEST_F(HostConversationTest, AValueTheHostHeldThroughAReadBackIsFollowedUpOnceAndAgainBeforeAState)
{
    mHost.Restart(kValues);
    ASSERT_EQ(mFake.mRestarts.size(), 1u);

    // An echo of the instrument's own value owes nothing.
    {
        const auto call = mHost.EnterValueCall([] { return false; });
    }
    EXPECT_TRUE(mFake.mPosted.empty());

    // A value the host held while it read: one more read-back after the run.
    {
        const auto call = mHost.EnterValueCall([] { return true; });
        mHost.TellOwed();
        EXPECT_EQ(mFake.mRestarts.size(), 1u) << "told inside the host's value call";
    }
    mFake.RunPosted();
    EXPECT_EQ(mFake.mRestarts, (std::vector<std::int32_t>{kValues, kValues}));

    // That follow-up is not followed up in turn ...
    {
        const auto call = mHost.EnterValueCall([] { return true; });
    }
    EXPECT_TRUE(mFake.mPosted.empty());
    EXPECT_EQ(mFake.mRestarts.size(), 2u);
    // ... but the host reads the values once more before it reads a state.
    mHost.TellOwed();
    EXPECT_EQ(mFake.mRestarts.size(), 3u);
    mHost.TellOwed();
    EXPECT_EQ(mFake.mRestarts.size(), 3u);
    EXPECT_EQ(mHost.ValueSerial(), 3u);
}

TEST_F(HostConversationTest, ARestartAskedInsideAPassIsToldOnceAfterTheValuesAreInForce)
{
    mHost.Values().Reserve({1, 2, 3});
    ASSERT_EQ(mHost.Values().Put(1, 0.25), HostValueInbox::PutResult::kQueuedFirst);
    mHost.Values().Put(2, 0.5);
    std::vector<std::size_t> toldWhenApplied;
    mFake.mOnApply = [&](std::uint32_t) {
        mHost.Restart(kValues);
        toldWhenApplied.push_back(mFake.mRestarts.size());
    };
    mHost.ApplyPending();
    EXPECT_EQ(mFake.mApplied, (std::vector<HostValueInbox::Entry>{{1, 0.25}, {2, 0.5}}));
    EXPECT_EQ(toldWhenApplied, (std::vector<std::size_t>{0, 0}));
    EXPECT_EQ(mFake.mRestarts, (std::vector<std::int32_t>{kValues}));
    EXPECT_TRUE(mHost.Values().IsEmpty());
}

TEST_F(HostConversationTest, ValuesALoadHoldsWaitForItsEndWhileTheUrgentOnesGoAtOnce)
{
    mHost.Values().Reserve({1, 2}, {2});
    mFake.mLoadHolds = true;
    mHost.Values().Put(1, 0.25);
    mHost.Values().Put(2, 0.75);
    EXPECT_TRUE(mHost.IsHeld(1));
    EXPECT_FALSE(mHost.IsHeld(2));
    mHost.ApplyPending();
    EXPECT_EQ(mFake.mApplied, (std::vector<HostValueInbox::Entry>{{2, 0.75}}));
    EXPECT_FALSE(mHost.Values().IsEmpty());

    // The load's end: the held value goes in, and the read-back the load
    // owed is told after it.
    mFake.mLoadHolds = false;
    mHost.MarkValuesStale();
    mHost.ApplyPending();
    EXPECT_EQ(mFake.mApplied, (std::vector<HostValueInbox::Entry>{{2, 0.75}, {1, 0.25}}));
    EXPECT_EQ(mFake.mRestarts, (std::vector<std::int32_t>{kValues}));
    EXPECT_FALSE(mHost.AreValuesStale());
}

TEST_F(HostConversationTest, OffTheMessageThreadAReadBackIsPostedAndPassesDoNotRun)
{
    mHost.Values().Reserve({1});
    mHost.Values().Put(1, 0.5);
    mFake.mOnMessageThread = false;
    mHost.AskReadBack();
    mHost.ApplyPending();
    EXPECT_TRUE(mFake.mRestarts.empty());
    EXPECT_TRUE(mFake.mApplied.empty());
    mFake.mOnMessageThread = true;
    mFake.RunPosted();
    EXPECT_EQ(mFake.mRestarts, (std::vector<std::int32_t>{kValues}));
}

} // namespace
} // namespace Corvane::WrapperLib

// Host values for a shown editor: marked, then delivered on a tick of the
// view's frame clock, each parameter once in the order marked, with no
// allocation once the lists have held a flood.

#include "wrapperlib/src/GUI/GuiValueCoalescer.h"

#include "testsupport/ScopedCountingThread.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace Corvane::WrapperLib::Test
{
namespace
{

class GuiValueCoalescerTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI mLibrary;
    juce::Component mOwner;
    double mNowMs = 1000.0;
    JuceCorvaneLib::DeclarativeUI::FrameClock mClock{mOwner, 34, [this] { return mNowMs; }};
    std::vector<std::uint32_t> mDelivered;
    GuiValueCoalescer mValues{mClock, [this](std::uint32_t id) { mDelivered.push_back(id); }};
};

TEST_F(GuiValueCoalescerTest, MarkedValuesAreDeliveredOnTheClocksTickOnceEachInTheOrderMarked)
{
    mValues.Mark(7);
    mValues.Mark(3);
    mValues.Mark(7);
    EXPECT_TRUE(mDelivered.empty()) << "nothing before the tick";
    mNowMs += 34.0;
    mClock.Tick();
    EXPECT_EQ(mDelivered, (std::vector<std::uint32_t>{7, 3}));
    EXPECT_EQ(mValues.GetDeliveredFrames(), 1);
    // A quiet tick lets the clock go: the coalescer leaves it.
    mNowMs += 34.0;
    mClock.Tick();
    EXPECT_EQ(mValues.GetDeliveredFrames(), 1);
    EXPECT_FALSE(mClock.IsRunning());
    // Dropped marks (the editor hidden) are never delivered.
    mValues.Mark(5);
    EXPECT_TRUE(mValues.Drop());
    mNowMs += 34.0;
    mClock.Tick();
    EXPECT_EQ(mDelivered.size(), 2u);
}

TEST_F(GuiValueCoalescerTest, DeliveringAFloodAgainAllocatesNothing)
{
    const auto flood = [this] {
        for (std::uint32_t id = 0; id < 3000; ++id)
            mValues.Mark(id);
    };
    flood();
    mValues.DeliverNow();
    flood();
    mDelivered.clear();
    mDelivered.reserve(4000);
    const Corvane::Test::ScopedCountingThread counting;
    mValues.DeliverNow();
    EXPECT_EQ(counting.Allocations(), 0);
    EXPECT_EQ(mDelivered.size(), 3000u);
}

} // namespace
} // namespace Corvane::WrapperLib::Test

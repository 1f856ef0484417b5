// Host values for a shown editor: marked, then delivered on a tick of the
// view's frame clock, each parameter once in the order marked, with no
// allocation in a flood's marks and delivery.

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

TEST_F(GuiValueCoalescerTest, AFloodsWholeCycleOfMarksAndDeliveryAllocatesNothing)
{
    // The product's slot 0 with a part: host-visible and internal ids of both.
    GuiValueCoalescer::Counts counts;
    counts.mVst = {3016, 200, 0};
    counts.mInternal = {900, 50, 0};
    GuiValueCoalescer values{mClock, [this](std::uint32_t id) { mDelivered.push_back(id); }, counts};
    std::vector<std::uint32_t> ids;
    for (std::uint32_t i = 0; i < 3016; ++i)
        ids.push_back(i);
    for (std::uint32_t i = 0; i < 900; ++i)
        ids.push_back(kInternalParamBit | i);
    for (std::uint32_t i = 0; i < 200; ++i)
        ids.push_back(kSlotParamIdStride + i);
    for (std::uint32_t i = 0; i < 50; ++i)
        ids.push_back(kInternalParamBit | (kSlotParamIdStride + i));
    mDelivered.reserve(2 * ids.size());
    // Each cycle as a host flood meets a shown editor: every value set three
    // times, the clock's tick delivers them, a quiet tick lets the clock go.
    // The first one also finds the clock's own lists empty.
    for (int cycle = 0; cycle < 4; ++cycle)
    {
        SCOPED_TRACE(cycle);
        mDelivered.clear();
        const Corvane::Test::ScopedCountingThread counting;
        for (int repeat = 0; repeat < 3; ++repeat)
            for (const std::uint32_t id : ids)
                values.Mark(id);
        mNowMs += 34.0;
        mClock.Tick();
        mNowMs += 34.0;
        mClock.Tick();
        if (cycle > 0)
        {
            EXPECT_EQ(counting.Allocations(), 0);
        }
        EXPECT_EQ(mDelivered, ids) << "each once, in the order marked";
        EXPECT_FALSE(mClock.IsRunning());
    }
    // A slot's larger instrument grows its table once; then nothing again.
    values.Mark(2 * kSlotParamIdStride + 7);
    values.DeliverNow();
    mDelivered.clear();
    const Corvane::Test::ScopedCountingThread counting;
    values.Mark(2 * kSlotParamIdStride + 7);
    values.Mark(2 * kSlotParamIdStride + 7);
    values.DeliverNow();
    EXPECT_EQ(counting.Allocations(), 0);
    EXPECT_EQ(mDelivered, (std::vector<std::uint32_t>{2 * kSlotParamIdStride + 7}));
}

} // namespace
} // namespace Corvane::WrapperLib::Test

// The slots' transitions on their own: a plug-ins manager whose slot entries
// carry processor ids only (no engines), driven as the audio, loading and
// message threads drive them.

#include "wrapperlib/src/CorvaneProcessor/PluginsManager/PlugInsManager.h"
#include "wrapperlib/src/VST3/SlotTransitions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Corvane::WrapperLib
{
namespace
{

// Steps SlotTransitions by hand through the work of the audio, loading and message threads, all on
// one thread, so each interleaving is exact. A swap state goes from 0 (none) to 1 (requested), 2
// (taken by a block) and 3 (the previous engine may retire), then back to 0. A fade state goes
// from 0 to 1 (requested), 2 (fading) and 3 (silent), and a clear returns it to 0. The tests set a
// state directly to start in the middle of such a path, then call the methods of the thread whose
// turn it is.
class SlotTransitionsTest : public ::testing::Test
{
protected:
    SlotTransitionsTest()
    {
        for (auto* entries : {&mManager.mActiveSlots, &mManager.mPreviousSlots, &mManager.mStagedSlots})
            entries->resize(SlotTransitions::kSlotCount);
        for (std::size_t slot = 0; slot < SlotTransitions::kSlotCount; ++slot)
        {
            // The ids tell where an entry came from: slot 1 plays 2 and has 12 staged. Active and
            // staged ids stay distinct for up to ten slots.
            mManager.mActiveSlots[slot].mProcessorId = static_cast<std::int32_t>(slot + 1);
            mManager.mStagedSlots[slot].mProcessorId = static_cast<std::int32_t>(slot + 11);
        }
    }

    PlugInsManager mManager;
    std::vector<std::uint32_t> mSwitched;
    SlotTransitions mTransitions{[this](std::uint32_t slot) { mSwitched.push_back(slot); }};
};

TEST_F(SlotTransitionsTest, ABlockTakesAPartSlotsRequestedSwapAndKeepsItsPlayingEngineAsThePreviousOne)
{
    // The value is written before the state, because the state's 1 is what makes a block take the
    // request, and the block then carries the value over to mCurrentValue.
    mTransitions.At(1).mPendingValue = 7;
    mTransitions.At(1).mSwapState.store(1);

    mTransitions.BeginBlock(mManager, nullptr, PartState::kModeSwitchAtFirstNote);

    EXPECT_EQ(mManager.mActiveSlots[1].mProcessorId, 12) << "the staged engine plays";
    EXPECT_EQ(mManager.mPreviousSlots[1].mProcessorId, 2) << "the one it replaces waits to retire";
    EXPECT_EQ(mTransitions.SwapState(1), 2);
    EXPECT_EQ(mTransitions.Parts().mKind[1], PartState::kLoading);
    EXPECT_EQ(mTransitions.Parts().mSwitched[1], 1);
    EXPECT_EQ(mSwitched, std::vector<std::uint32_t>{1});
    EXPECT_EQ(mTransitions.At(1).mCurrentValue, 7);
    EXPECT_EQ(mManager.mActiveSlots[0].mProcessorId, 1) << "the other slots play on";
    EXPECT_EQ(mTransitions.SwapState(0), 0);
}

TEST_F(SlotTransitionsTest, ASwapWaitsWhileAnotherSlotStillPlaysBothEnginesAndFadesThatOneOutFirst)
{
    // Slot 2 still plays two engines when slot 1 asks for its swap. The block starts a fast fade
    // on slot 2 and leaves slot 1 at 1, to be taken by a later block.
    mTransitions.Parts().mKind[2] = PartState::kBoth;
    mTransitions.At(1).mSwapState.store(1);

    mTransitions.BeginBlock(mManager, nullptr, PartState::kModePlayBoth);

    EXPECT_EQ(mTransitions.SwapState(1), 1) << "still requested";
    EXPECT_EQ(mManager.mActiveSlots[1].mProcessorId, 2);
    EXPECT_EQ(mTransitions.FadeState(2), 2);
    EXPECT_EQ(mTransitions.Parts().mFade[2], PartState::kFastFade);
    EXPECT_TRUE(mSwitched.empty());
}

TEST_F(SlotTransitionsTest, AFadeOutRequestedFallsSilentAtTheFastStepOverTheBlocksSamples)
{
    // The gain falls by 0.01 per sample: after 60 samples it is 1 - 0.6 = 0.4, and the next 60
    // would give -0.2, which is held at 0 and makes the slot silent.
    mTransitions.Parts().mFastStep = 0.01f;
    mTransitions.Parts().mMode = PartState::kModeNone;
    mTransitions.At(0).mFadeState.store(1);

    mTransitions.PrepareFades(mManager);
    EXPECT_EQ(mTransitions.FadeState(0), 2);
    mTransitions.AdvanceFades(mManager, 60);
    EXPECT_FLOAT_EQ(mTransitions.Parts().mGain[0], 0.4f);
    EXPECT_EQ(mTransitions.FadeState(0), 2);
    mTransitions.PrepareFades(mManager);
    mTransitions.AdvanceFades(mManager, 60);
    EXPECT_EQ(mTransitions.FadeState(0), 3) << "silent";
    EXPECT_FLOAT_EQ(mTransitions.Parts().mGain[0], 0.0f);
}

TEST_F(SlotTransitionsTest, AClearAskedWhileTheAudioThreadStillFadesIsPerformedByItAndNeverWrittenBack)
{
    mTransitions.Parts().mFastStep = 0.01f;
    mTransitions.Parts().mMode = PartState::kModeNone;
    const auto block = [&] {
        mTransitions.PrepareFades(mManager);
        mTransitions.AdvanceFades(mManager, 60);
    };
    mTransitions.At(0).mFadeState.store(1);
    block();
    ASSERT_EQ(mTransitions.Parts().mFade[0], PartState::kFastFade) << "the audio thread's record: fading";

    // The loader's clear lands inside a block of the fade, after its
    // first step: the block ends the fade, the next one clears it.
    mTransitions.PrepareFades(mManager);
    // The first block left the gain at 0.4 and the state at 2. The clear only leaves a request,
    // the running block fades to silence, and the following one sets the state to 0. One more
    // block then shows that no late write brings the fade back.
    mTransitions.RequestClear(0, true);
    EXPECT_EQ(mTransitions.FadeState(0), 2) << "left to the audio thread";
    mTransitions.AdvanceFades(mManager, 60);
    block();
    EXPECT_EQ(mTransitions.FadeState(0), 0);
    EXPECT_EQ(mTransitions.Parts().mFade[0], PartState::kNoFade);
    block();
    EXPECT_EQ(mTransitions.FadeState(0), 0) << "the slot plays on";

    // Without an audio thread the state clears at once.
    mTransitions.At(1).mFadeState.store(3);
    mTransitions.RequestClear(1, false);
    EXPECT_EQ(mTransitions.FadeState(1), 0);

    // A fade-out asked before the audio thread took the clear keeps the
    // slot silent.
    mTransitions.At(2).mFadeState.store(3);
    mTransitions.RequestClear(2, true);
    // Withdraws the clear before a block has taken it, so the slot stays at 3 instead of returning
    // to 0.
    mTransitions.CancelClear(2);
    block();
    EXPECT_EQ(mTransitions.FadeState(2), 3);
}

TEST_F(SlotTransitionsTest, ASwappedOutEngineRetiresOnceTheAudioThreadLetsGoOfIt)
{
    // Exchanges without a block: the state goes straight to 3, with the staged 13 active and the
    // replaced 3 waiting to retire.
    mTransitions.ExchangeNow(mManager, 2, 5);
    ASSERT_EQ(mTransitions.SwapState(2), 3);
    EXPECT_EQ(mManager.mActiveSlots[2].mProcessorId, 13);
    EXPECT_EQ(mManager.mPreviousSlots[2].mProcessorId, 3);
    EXPECT_TRUE(mTransitions.IsSwapUnderWay(mManager));

    // The audio thread holds the previous entry: the timer's turn leaves it.
    mManager.mPreviousSlotLocks[2].store(1);
    int pauses = 0;
    mTransitions.Retire(mManager, false, [&] { ++pauses; });
    EXPECT_EQ(pauses, 0) << "the message thread never waits";
    EXPECT_EQ(mTransitions.SwapState(2), 3);
    EXPECT_EQ(mManager.mPreviousSlots[2].mProcessorId, 3);

    // The loading thread waits, the block ends during its first pause.
    mTransitions.Retire(mManager, true, [&] {
        // With a single thread, this callback is the only place where the lock can be released
        // while Retire waits, so one pause is enough to end the wait.
        ++pauses;
        mManager.mPreviousSlotLocks[2].store(0);
    });
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(mTransitions.SwapState(2), 0);
    EXPECT_EQ(mManager.mPreviousSlots[2].mProcessorId, -1) << "gone";
    EXPECT_EQ(mManager.mPreviousSlotLocks[2].load(), 0);
    EXPECT_EQ(mManager.mPreviousSlotWaiting[2].load(), 0);
    EXPECT_FALSE(mTransitions.IsSwapUnderWay(mManager));
}

TEST_F(SlotTransitionsTest, HoldsCountDownToNoneAndADeactivationEndsEveryFade)
{
    mTransitions.Hold();
    mTransitions.Hold();
    mTransitions.Release();
    EXPECT_TRUE(mTransitions.IsHeld());
    mTransitions.Release();
    // Three releases follow two holds. If the count went to -1, the next Hold would only bring it
    // to 0 and IsHeld would be false.
    mTransitions.Release();
    EXPECT_FALSE(mTransitions.IsHeld());
    mTransitions.Hold();
    EXPECT_TRUE(mTransitions.IsHeld()) << "an extra release left no debt";

    mTransitions.At(1).mFadeState.store(2);
    mTransitions.Parts().mFade[1] = PartState::kFastFade;
    // Only slot 1 was fading and no swap was requested, yet the deactivation sets each slot's swap
    // state to 3, so that whatever its previous entry holds gets retired.
    mTransitions.Deactivate(mManager);
    for (std::size_t slot = 0; slot < SlotTransitions::kSlotCount; ++slot)
    {
        EXPECT_EQ(mTransitions.FadeState(slot), 0);
        EXPECT_EQ(mTransitions.SwapState(slot), 3) << "each previous engine retires";
        EXPECT_EQ(mTransitions.Parts().mFade[slot], PartState::kNoFade);
    }
}

} // namespace
} // namespace Corvane::WrapperLib

/*
 * Moves engines between each slot's staged, active and previous entries without making the audio
 * thread wait. Within a block BeginBlock takes requested swaps, PrepareFades turns fade requests
 * into running fades, and AdvanceFades lowers the gains and ends a transition at silence. A swap
 * state runs from 1 (requested) through 2 (taken) to 3 (ready), and Retire empties the previous
 * entry and returns it to 0. The threads meet in the atomic states and in the manager's
 * previous-slot locks, where 1 is the audio thread's hold and 2 is Retire's.
 */
#include "wrapperlib/src/VST3/SlotTransitions.h"

#include "wrapperlib/src/CorvaneProcessor/Handlers/PlugInHandler.h"
#include "wrapperlib/src/CorvaneProcessor/PluginsManager/PlugInsManager.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/ProcessDataManager.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace Corvane::WrapperLib
{

SlotTransitions::SlotTransitions(std::function<void(std::uint32_t)> onEngineSwitched)
    : mOnEngineSwitched(std::move(onEngineSwitched))
{
}

std::size_t SlotTransitions::Count(const PlugInsManager* manager)
{
    return manager == nullptr ? 0 : std::min<std::size_t>(manager->mActiveSlots.size(), kSlotCount);
}

//--- Audio thread ------------------------------------------------------------------

void SlotTransitions::BeginBlock(PlugInsManager& manager, ProcessDataManager* data, std::int32_t mode)
{
    PartState& state = mParts;
    const std::size_t n = Count(&manager);
    // Mode 3 keeps the old mode until a swap is taken; the mode is then chosen from the slots'
    // values.
    if (mode != 3)
        state.mMode = mode;
    state.mSwitched = {};
    for (std::size_t i = 0; i < n; ++i)
    {
        if (mSlots[i].mSwapState.load() != 1)
            continue;
        state.mFadeInNeeded = 0;
        for (std::size_t k = 0; k < n; ++k)
        {
            // One slot still playing both engines holds up the swaps of all slots. Returning
            // leaves the swap state at 1, so later blocks try again until the fade has ended.
            if (state.mKind[k] != PartState::kBoth)
                continue;
            // A slot still playing both engines fades out first.
            if (state.mFade[k] == PartState::kFastFade)
                return;
            mSlots[k].mFadeState.exchange(2);
            state.mFadeInNeeded = 0;
            state.StartFastFade(k);
            return;
        }
        // Slot 0 takes every slot with a pending swap along in the same block; another slot swaps
        // alone.
        const auto forEachSwapping = [&](auto&& action) {
            if (i != 0)
            {
                action(i);
                return;
            }
            for (std::size_t s = 0; s < n; ++s)
                if (mSlots[s].mSwapState.load() == 1)
                    action(s);
        };
        if (state.mKind[i] == PartState::kActiveOnly)
        {
            forEachSwapping([&](std::size_t s) { SwapInStagedEngine(manager, s); });
        }
        else
        {
            // No engine moves to the previous entry here: the active one goes back to the staged
            // entry, and mPreviousValue stays as it was.
            forEachSwapping([&](std::size_t s) {
                std::swap(manager.mStagedSlots[s], manager.mActiveSlots[s]);
                mSlots[s].mCurrentValue = mSlots[s].mPendingValue;
            });
        }
        if (mode == 3)
        {
            // Counts the slots with a nonzero value before and after the swap. One before and two
            // after lets both engines play; a third on either side makes the switch wait for the
            // first note.
            int previous = 0;
            int current = 0;
            for (const Slot& slot : mSlots)
            {
                previous += slot.mPreviousValue != 0 ? 1 : 0;
                current += slot.mCurrentValue != 0 ? 1 : 0;
            }
            state.mMode = previous <= 2 && current <= 2 ? PartState::kModePlayBoth : PartState::kModeSwitchAtFirstNote;
        }
        // With slot 0 every slot is marked as taken, even one that had no request, so the rest of
        // the outer loop finds nothing pending.
        for (std::size_t s = 0; s < n; ++s)
            if (i != 0 ? s == i : true)
            {
                mSlots[s].mSwapState.exchange(2);
                state.mKind[s] = PartState::kLoading;
            }
        if (state.mMode == PartState::kModePlayBoth && data != nullptr)
        {
            // The notes themselves: the old engine's note-offs count them down.
            state.mHeldNotes = data->GetHeldNotes(0);
            state.mHeldNoteCount = data->GetHeldNoteCount(0);
        }
    }
}

// Tries once for the previous entry and never waits. With active A, previous P and staged S,
// success leaves S active, A previous and P staged. If Retire holds or has announced the entry, P
// stays there and A goes to the staged entry instead. A lock already at 1 is used and left as it
// is.
void SlotTransitions::SwapInStagedEngine(PlugInsManager& manager, std::size_t slot)
{
    std::int32_t expected = 0;
    const bool held = manager.mPreviousSlotLocks[slot].load() == 1;
    const bool taken = !held && manager.mPreviousSlotWaiting[slot].load() == 0 &&
                       manager.mPreviousSlotLocks[slot].compare_exchange_strong(expected, 1);
    Slot& transition = mSlots[slot];
    if (held || taken)
    {
        std::swap(manager.mActiveSlots[slot], manager.mPreviousSlots[slot]);
        manager.mSlotWaiting[slot].store(1);
        transition.mPreviousValue = transition.mCurrentValue;
        if (taken)
            manager.mPreviousSlotLocks[slot].store(0);
        // The mark lasts for this block, as BeginBlock resets it. The hook runs on the audio
        // thread, so it must not block or allocate.
        mParts.mSwitched[slot] = 1;
        if (mOnEngineSwitched)
            mOnEngineSwitched(static_cast<std::uint32_t>(slot));
    }
    std::swap(manager.mStagedSlots[slot], manager.mActiveSlots[slot]);
    transition.mCurrentValue = transition.mPendingValue;
}

void SlotTransitions::PrepareFades(PlugInsManager& manager)
{
    PartState& state = mParts;
    const std::size_t n = Count(&manager);
    for (std::size_t i = 0; i < n; ++i)
    {
        std::atomic<std::int32_t>& fadeState = mSlots[i].mFadeState;
        // The one writer of a cleared fade: the record below follows it.
        if (mSlots[i].mClearRequested.exchange(false))
            fadeState.exchange(0);
        if (fadeState.load() == 1)
        {
            // A fade requested while the slot is still loading does not start: the staged and
            // active entries are exchanged again, for all slots when it is slot 0's, and the
            // request is cleared.
            if (state.mMode != PartState::kModeNone && state.mKind[i] == PartState::kLoading)
            {
                fadeState.exchange(0);
                for (std::size_t s = 0; s < n; ++s)
                    if (i == 0 || s == i)
                        std::swap(manager.mStagedSlots[s], manager.mActiveSlots[s]);
            }
            else
            {
                fadeState.exchange(2);
            }
        }
        // Read again because the steps above may have changed it. A fade without a record starts
        // at full gain; state 0 drops the record, so AdvanceFades cannot revive the fade.
        const std::int32_t now = fadeState.load();
        if (now == 2 && state.mFade[i] == PartState::kNoFade)
        {
            state.mFadeInNeeded = 0;
            state.mGain[i] = 1.0f;
            state.mFade[i] = PartState::kFastFade;
        }
        else if (now == 0)
        {
            state.mFade[i] = PartState::kNoFade;
        }
    }
}

void SlotTransitions::AdvanceFades(PlugInsManager& manager, std::uint32_t samples)
{
    PartState& state = mParts;
    state.mAllReset = 0;
    const std::size_t n = Count(&manager);
    for (std::size_t i = 0; i < n; ++i)
    {
        std::atomic<std::int32_t>& fadeState = mSlots[i].mFadeState;
        // A remaining fade record forces the state back to 2, even over a 0 written by another
        // thread. This is why a clear has to pass through PrepareFades, which drops the record
        // first.
        if (fadeState.load() != 2 && state.mFade[i] != PartState::kNoFade)
            fadeState.exchange(2);
        if (fadeState.load() != 2)
            continue;
        const float step = state.mFade[i] == PartState::kFastFade ? state.mFastStep : state.mSlowStep;
        // At a step of 0.001 per sample, blocks of 512 take the gain from 1 to 0.488 and then to
        // 0, where the clamp stops it.
        state.mGain[i] = std::max(0.0f, state.mGain[i] - static_cast<float>(samples) * step);
        if (state.mGain[i] > 0.0f)
            continue;
        fadeState.exchange(3);
        // Without a transition the slot just stays silent: its record is kept, and each block sets
        // 2 and then 3 again until a clear arrives.
        if (state.mMode == PartState::kModeNone)
            continue;
        // While slot 0 has a swap pending, no swap state is set to 3 here, so that request
        // survives for the next BeginBlock.
        const bool slot0Pending = mSlots[0].mSwapState.load() == 1;
        if (i == 0)
        {
            if (PlugInHandler* active = manager.mActiveSlots[0].mHandler.get())
                active->SetPreProcessorActive(true);
            if (PlugInHandler* previous = manager.mPreviousSlots[0].mHandler.get())
                previous->SetPreProcessorActive(false);
            state.mAllReset = 1;
            for (std::size_t s = 0; s < n; ++s)
            {
                state.mKind[s] = PartState::kActiveOnly;
                state.mFade[s] = PartState::kNoFade;
                if (!slot0Pending)
                    mSlots[s].mSwapState.exchange(3);
            }
        }
        else
        {
            state.mKind[i] = PartState::kActiveOnly;
            state.mFade[i] = PartState::kNoFade;
            if (!slot0Pending && mSlots[i].mSwapState.load() != 1)
                mSlots[i].mSwapState.exchange(3);
        }
    }
}

//--- Preset-loading thread ---------------------------------------------------------

void SlotTransitions::ExchangeNow(PlugInsManager& manager, std::uint32_t slot, std::int32_t value)
{
    // Processing is off: a host may be setting it up on its own thread, so
    // the manager exchanges under its engine lock.
    manager.ExchangeStagedEngine(slot);
    Slot& transition = mSlots[slot];
    transition.mPreviousValue = transition.mCurrentValue;
    transition.mCurrentValue = value;
    // The previous engine goes when the message thread retires it.
    transition.mSwapState.exchange(3);
}

void SlotTransitions::RequestClear(std::size_t slot, bool audioRunning)
{
    mSlots[slot].mClearRequested.store(true);
    if (!audioRunning)
        mSlots[slot].mFadeState.exchange(0);
}

void SlotTransitions::Release()
{
    // Keeps the count from going below zero when nothing is held. Test and subtraction are
    // separate steps, so releases must come from one thread.
    if (mHeldForLoad.load() > 0)
        mHeldForLoad.fetch_sub(1);
}

//--- Message thread ------------------------------------------------------------------

void SlotTransitions::Retire(PlugInsManager& manager, bool wait, const std::function<void()>& pause)
{
    const std::size_t n = Count(&manager);
    for (std::size_t i = 0; i < n; ++i)
    {
        if (mSlots[i].mSwapState.load() != 3)
            continue;
        // Announced before the lock is tried, so that SwapInStagedEngine does not take the entry
        // anew. The mark stays set when the slot is left for a later turn.
        manager.mPreviousSlotWaiting[i].store(1);
        std::int32_t expected = 0;
        bool taken = manager.mPreviousSlotLocks[i].compare_exchange_strong(expected, 2);
        while (!taken && wait)
        {
            // A failed exchange stores the value it found in expected. Without the reset the next
            // try could replace the audio thread's 1 with 2 and take the entry from under it.
            expected = 0;
            pause();
            taken = manager.mPreviousSlotLocks[i].compare_exchange_strong(expected, 2);
        }
        // The message thread never waits for the audio thread's block: the
        // announced slot is retired on the timer's next turn.
        if (!taken)
            continue;
        // The engine lock covers only the move out of the entry, and the slot lock is given back
        // before the engine is cached or destroyed.
        std::unique_lock<std::recursive_mutex> engines = manager.LockEngines();
        ProcessorSlot leaving(std::move(manager.mPreviousSlots[i]));
        manager.mPreviousSlots[i].Reset();
        engines.unlock();
        manager.mPreviousSlotLocks[i].store(0);
        manager.mPreviousSlotWaiting[i].store(0);
        // The cache changes under the engine lock, which it takes itself.
        if (leaving.HoldsEngine())
            manager.AddToCacheOrDestroy(std::move(leaving));
        mSlots[i].mSwapState.exchange(0);
    }
}

bool SlotTransitions::IsSwapUnderWay(const PlugInsManager& manager) const
{
    for (std::size_t i = 0; i < Count(&manager); ++i)
    {
        const std::int32_t swap = mSlots[i].mSwapState.load();
        if (swap == 1 || swap == 2 || swap == 3)
            return true;
    }
    return false;
}

// Writes the part state that the audio thread otherwise owns, so no block may run meanwhile. Every
// slot gets state 3, even without a swap; Retire copes with an empty previous entry through
// HoldsEngine.
void SlotTransitions::Deactivate(const PlugInsManager& manager)
{
    for (std::size_t i = 0; i < Count(&manager); ++i)
    {
        mParts.mKind[i] = 0;
        mParts.mFade[i] = 0;
        mSlots[i].mFadeState.exchange(0);
        mSlots[i].mSwapState.exchange(3);
    }
}

} // namespace Corvane::WrapperLib

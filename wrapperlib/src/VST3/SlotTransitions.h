#pragma once

#include "wrapperlib/src/CorvaneProcessor/Mixer/PartState.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace Corvane::WrapperLib
{

class PlugInsManager;
class ProcessDataManager;

/** The slots' engine transitions: the fade and swap states that the
    preset-loading, audio and message threads hand over per slot (always
    those of the live bank), the part state the mixer reads, the count of
    slots a load holds and the parallel-parts switch.

    Threading: BeginBlock, PrepareFades and AdvanceFades run on the host's
    audio thread and never allocate, lock or log; ExchangeNow and the holds
    on the preset-loading thread; Retire on the message thread's timer or
    the loading thread; the states are read from any thread. It calls the
    plug-ins manager's slots, the mixer data manager's held notes, the hook
    it was made with when a block switches a slot's engine, and the pause it
    is given while it waits for the audio thread. Not copyable. */
class SlotTransitions
{
public:
    static constexpr std::size_t kSlotCount = PartState::kSlotCount;

    /** Fade: 0 playing, 1 fade-out requested, 2 fading, 3 silent.
        Swap: 0 none, 1 swap pending, 2 taken by the audio thread, 3 ready
        to retire. The values are the engine selections the swaps carry. */
    struct Slot
    {
        std::atomic<std::int32_t> mFadeState{0};
        std::atomic<std::int32_t> mSwapState{0};
        /** The slot plays again: the audio thread clears the fade at its
            next block, so that its own fading record cannot write it back. */
        std::atomic<bool> mClearRequested{false};
        std::int32_t mPreviousValue = 0;
        std::int32_t mCurrentValue = 0;
        std::int32_t mPendingValue = 0;
    };

    /** onEngineSwitched: the audio thread moved a slot's playing engine to
        the previous entry (the loader's hook of the controller). */
    explicit SlotTransitions(std::function<void(std::uint32_t)> onEngineSwitched);
    SlotTransitions(const SlotTransitions&) = delete;
    SlotTransitions& operator=(const SlotTransitions&) = delete;

    /** The slots both the manager and the transitions have (0 without a manager). */
    static std::size_t Count(const PlugInsManager* manager);

    //--- Audio thread, around the mixer's block
    /** Takes the swaps requested for this block (mode: the manager's
        transition kind); a slot still playing both engines fades out first. */
    void BeginBlock(PlugInsManager& manager, ProcessDataManager* data, std::int32_t mode);
    void PrepareFades(PlugInsManager& manager);
    /** Advances the running fades by the block's samples. */
    void AdvanceFades(PlugInsManager& manager, std::uint32_t samples);

    //--- Preset-loading thread
    /** Processing is off: the staged engine goes in at once, and the
        previous one waits for Retire. */
    void ExchangeNow(PlugInsManager& manager, std::uint32_t slot, std::int32_t value);
    /** The slot plays again after a load's fade. Without a running audio
        thread the state is cleared at once too; a block that starts later
        clears its own record of the fade. */
    void RequestClear(std::size_t slot, bool audioRunning);
    /** A new fade-out is asked for: a clear not yet performed is dropped,
        and the slot, still silent, stays so. */
    void CancelClear(std::size_t slot) { mSlots[slot].mClearRequested.store(false); }
    /** A load takes and gives back a slot (IsHeld counts the holds). */
    void Hold() { mHeldForLoad.fetch_add(1); }
    void Release();
    bool IsHeld() const { return mHeldForLoad.load() > 0; }

    //--- Message thread
    /** Returns the engines the audio thread swapped out to the cache or the
        disposal thread. With wait clear a slot whose previous engine the
        audio thread holds is left for the next turn; with it set each such
        block is waited for with the pause. */
    void Retire(PlugInsManager& manager, bool wait, const std::function<void()>& pause);
    /** Whether a swap is still requested, taken or waiting to retire. */
    bool IsSwapUnderWay(const PlugInsManager& manager) const;
    /** The host deactivated: no slot fades, and every previous engine retires. */
    void Deactivate(const PlugInsManager& manager);

    Slot& At(std::size_t slot) { return mSlots[slot]; }
    std::int32_t FadeState(std::size_t slot) const { return mSlots.at(slot).mFadeState.load(); }
    std::int32_t SwapState(std::size_t slot) const { return mSlots.at(slot).mSwapState.load(); }
    /** The mixer's view of the parts; the audio thread writes it, set-up its fade steps. */
    PartState& Parts() { return mParts; }
    const PartState& Parts() const { return mParts; }
    /** "MultiCore" above 0.5: the two parts render side by side. */
    void SetParallelParts(bool on) { mParallelParts.store(on); }
    bool ParallelParts() const { return mParallelParts.load(); }

private:
    void SwapInStagedEngine(PlugInsManager& manager, std::size_t slot);

    std::function<void(std::uint32_t)> mOnEngineSwitched;
    std::array<Slot, kSlotCount> mSlots;
    PartState mParts;
    std::atomic<std::int32_t> mHeldForLoad{0};
    std::atomic<bool> mParallelParts{false};
};

} // namespace Corvane::WrapperLib

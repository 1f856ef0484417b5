// Slot transitions: the block steps the audio thread runs around the mixer,
// the preset-loading thread's swaps, waits and locks, and the retirement of
// swapped engines on the message thread.

#include "wrapperlib/src/CorvaneProcessor/Mixer/PlugInsMixer.h"
#include "wrapperlib/src/CorvaneProcessor/PluginsManager/PlugInsManager.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/ProcessDataManager.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"
#include "wrapperlib/src/actions/PolyLimiter.h"

#include "basictools/log/CLog.h"

#include <chrono>
#include <functional>
#include <thread>
#include <utility>

namespace Corvane::WrapperLib
{

namespace
{
constexpr auto kSilenceWait = std::chrono::milliseconds(100);
constexpr auto kSwapWait = std::chrono::milliseconds(500);
constexpr std::int32_t kSwapTimerPeriodMs = 10;

/** Polls with the controller's pause until the condition fails or the
    time is up on its clock; true when it failed in time. */
template <typename Condition>
bool WaitWhile(Condition condition, std::chrono::milliseconds limit,
               const std::function<std::chrono::steady_clock::time_point()>& now, const std::function<void()>& pause)
{
    const auto end = now() + limit;
    while (condition())
    {
        if (now() >= end)
            return false;
        pause();
    }
    return true;
}
} // namespace

std::chrono::steady_clock::time_point BaseController::WaitClockNow() const
{
    return std::chrono::steady_clock::now();
}

void BaseController::WaitPause()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

//--- Audio thread ------------------------------------------------------------------

std::size_t BaseController::TransitionSlotCount() const
{
    return mPlugInsManager == nullptr ? 0 : std::min<std::size_t>(mPlugInsManager->mActiveSlots.size(), kSlotCount);
}

void BaseController::BeginBlockTransitions(std::int32_t mode)
{
    PartState& state = mPartState;
    const std::size_t n = TransitionSlotCount();
    if (mode != 3)
        state.mMode = mode;
    state.mSwitched = {};
    for (std::size_t i = 0; i < n; ++i)
    {
        if (mSlotTransitions[i].mSwapState.load() != 1)
            continue;
        state.mFadeInNeeded = 0;
        mSlotsLoading.store(true);
        for (std::size_t k = 0; k < n; ++k)
        {
            if (state.mKind[k] != PartState::kBoth)
                continue;
            // A slot still playing both engines fades out first.
            if (state.mFade[k] == PartState::kFastFade)
                return;
            mSlotTransitions[k].mFadeState.exchange(2);
            state.mFadeInNeeded = 0;
            state.StartFastFade(k);
            return;
        }
        const auto forEachSwapping = [&](auto&& action) {
            if (i != 0)
            {
                action(i);
                return;
            }
            for (std::size_t s = 0; s < n; ++s)
                if (mSlotTransitions[s].mSwapState.load() == 1)
                    action(s);
        };
        if (state.mKind[i] == PartState::kActiveOnly)
        {
            forEachSwapping([this](std::size_t s) { SwapInStagedEngine(s); });
        }
        else
        {
            forEachSwapping([this](std::size_t s) {
                std::swap(mPlugInsManager->mStagedSlots[s], mPlugInsManager->mActiveSlots[s]);
                mSlotTransitions[s].mCurrentValue = mSlotTransitions[s].mPendingValue;
            });
        }
        if (mode == 3)
        {
            int previous = 0;
            int current = 0;
            for (const SlotTransition& slot : mSlotTransitions)
            {
                previous += slot.mPreviousValue != 0 ? 1 : 0;
                current += slot.mCurrentValue != 0 ? 1 : 0;
            }
            state.mMode = previous <= 2 && current <= 2 ? PartState::kModePlayBoth : PartState::kModeSwitchAtFirstNote;
        }
        for (std::size_t s = 0; s < n; ++s)
            if (i != 0 ? s == i : true)
            {
                mSlotTransitions[s].mSwapState.exchange(2);
                state.mKind[s] = PartState::kLoading;
            }
        if (state.mMode == PartState::kModePlayBoth && mMixerDataManager != nullptr)
        {
            // The notes themselves: the old engine's note-offs count them down.
            state.mHeldNotes = mMixerDataManager->GetHeldNotes(0);
            state.mHeldNoteCount = mMixerDataManager->GetHeldNoteCount(0);
        }
    }
}

void BaseController::SwapInStagedEngine(std::size_t slot)
{
    PlugInsManager& manager = *mPlugInsManager;
    std::int32_t expected = 0;
    const bool held = manager.mPreviousSlotLocks[slot].load() == 1;
    const bool taken = !held && manager.mPreviousSlotWaiting[slot].load() == 0 &&
                       manager.mPreviousSlotLocks[slot].compare_exchange_strong(expected, 1);
    SlotTransition& transition = mSlotTransitions[slot];
    if (held || taken)
    {
        std::swap(manager.mActiveSlots[slot], manager.mPreviousSlots[slot]);
        manager.mSlotWaiting[slot].store(1);
        transition.mPreviousValue = transition.mCurrentValue;
        if (taken)
            manager.mPreviousSlotLocks[slot].store(0);
        mPartState.mSwitched[slot] = 1;
        OnSlotEngineSwitched(static_cast<std::uint32_t>(slot));
    }
    std::swap(manager.mStagedSlots[slot], manager.mActiveSlots[slot]);
    transition.mCurrentValue = transition.mPendingValue;
}

void BaseController::PrepareMixFades()
{
    PartState& state = mPartState;
    const std::size_t n = TransitionSlotCount();
    for (std::size_t i = 0; i < n; ++i)
    {
        std::atomic<std::int32_t>& fadeState = mSlotTransitions[i].mFadeState;
        if (fadeState.load() == 1)
        {
            if (state.mMode != PartState::kModeNone && state.mKind[i] == PartState::kLoading)
            {
                fadeState.exchange(0);
                for (std::size_t s = 0; s < n; ++s)
                    if (i == 0 || s == i)
                        std::swap(mPlugInsManager->mStagedSlots[s], mPlugInsManager->mActiveSlots[s]);
            }
            else
            {
                fadeState.exchange(2);
            }
        }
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

void BaseController::AdvanceFades(std::uint32_t samples)
{
    PartState& state = mPartState;
    state.mAllReset = 0;
    const std::size_t n = TransitionSlotCount();
    for (std::size_t i = 0; i < n; ++i)
    {
        std::atomic<std::int32_t>& fadeState = mSlotTransitions[i].mFadeState;
        if (fadeState.load() != 2 && state.mFade[i] != PartState::kNoFade)
            fadeState.exchange(2);
        if (fadeState.load() != 2)
            continue;
        const float step = state.mFade[i] == PartState::kFastFade ? state.mFastStep : state.mSlowStep;
        state.mGain[i] = std::max(0.0f, state.mGain[i] - static_cast<float>(samples) * step);
        if (state.mGain[i] > 0.0f)
            continue;
        fadeState.exchange(3);
        if (state.mMode == PartState::kModeNone)
            continue;
        const bool slot0Pending = mSlotTransitions[0].mSwapState.load() == 1;
        if (i == 0)
        {
            if (PlugInHandler* active = mPlugInsManager->mActiveSlots[0].mHandler.get())
                active->SetPreProcessorActive(true);
            if (PlugInHandler* previous = mPlugInsManager->mPreviousSlots[0].mHandler.get())
                previous->SetPreProcessorActive(false);
            state.mAllReset = 1;
            for (std::size_t s = 0; s < n; ++s)
            {
                state.mKind[s] = PartState::kActiveOnly;
                state.mFade[s] = PartState::kNoFade;
                if (!slot0Pending)
                    mSlotTransitions[s].mSwapState.exchange(3);
            }
        }
        else
        {
            state.mKind[i] = PartState::kActiveOnly;
            state.mFade[i] = PartState::kNoFade;
            if (!slot0Pending && mSlotTransitions[i].mSwapState.load() != 1)
                mSlotTransitions[i].mSwapState.exchange(3);
        }
    }
}

//--- Preset-loading thread ---------------------------------------------------------

std::int32_t BaseController::GetEngineTransitionKind() const
{
    return mPlugInsManager == nullptr ? 0 : static_cast<std::int32_t>(mPlugInsManager->mTransitionKind.load());
}

void BaseController::ReleaseStagedProcessors()
{
    if (mPlugInsManager == nullptr)
        return;
    for (std::size_t i = 0; i < mPlugInsManager->mStagedSlots.size(); ++i)
        mPlugInsManager->ReleaseStagedProcessor(i);
}

void BaseController::WaitForSlotSilence(std::uint32_t slot)
{
    if (mState.IsLoading() || !mProcessEntry.IsProcessingActive() || slot >= kSlotCount)
        return;
    std::atomic<std::int32_t>& fadeState = mSlotTransitions[slot].mFadeState;
    std::int32_t playing = 0;
    fadeState.compare_exchange_strong(playing, 1);
    WaitWhile(
        [&] {
            const std::int32_t now = fadeState.load();
            return (now == 1 || now == 2) && mProcessEntry.IsProcessingActive();
        },
        kSilenceWait, [this] { return WaitClockNow(); }, [this] { WaitPause(); });
}

void BaseController::ExchangeNow(std::uint32_t slot, std::int32_t value)
{
    // Processing is off: a host may be setting it up on its own thread, so
    // the manager exchanges under its engine lock.
    mPlugInsManager->ExchangeStagedEngine(slot);
    SlotTransition& transition = mSlotTransitions[slot];
    transition.mPreviousValue = transition.mCurrentValue;
    transition.mCurrentValue = value;
    // The previous engine goes when the message thread retires it.
    transition.mSwapState.exchange(3);
}

void BaseController::SwapSlotEngines(const std::array<std::int32_t, 3>& values, std::uint32_t bank,
                                     std::uint32_t first, std::uint32_t last)
{
    if (mPlugInsManager == nullptr)
        return;
    // An engine the timer has not retired yet goes before the slot swaps again.
    RetireSwappedEngines(true);
    const ParameterSet& contexts = bank == 1 ? mLoadingSet : mLiveSet;
    const std::uint32_t count = static_cast<std::uint32_t>(TransitionSlotCount());
    bool requested = false;
    for (std::uint32_t slot = first; slot <= last && slot < count; ++slot)
    {
        if (!contexts.GetSlot(slot).mEngineChangePending)
            continue;
        if (!mProcessEntry.IsProcessingActive())
        {
            ExchangeNow(slot, values[slot]);
            continue;
        }
        OnSlotSwapRequested(slot);
        mSlotTransitions[slot].mPendingValue = values[slot];
        mSlotTransitions[slot].mSwapState.exchange(1);
        requested = true;
    }
    if (requested)
    {
        StartSwapTimer();
        const bool done = WaitWhile(
            [&] {
                for (std::uint32_t slot = first; slot <= last && slot < count; ++slot)
                    if (mSlotTransitions[slot].mSwapState.load() == 1 && mProcessEntry.IsProcessingActive())
                        return true;
                return false;
            },
            kSwapWait, [this] { return WaitClockNow(); }, [this] { WaitPause(); });
        if (!done)
            CLOG("internal", CLog::kError, "Timeout before end of engine swap");
    }
    RetireSwappedEngines(true);
}

void BaseController::SwapSlotEngine(std::uint32_t slot, std::int32_t engineSelection, std::uint32_t bank)
{
    if (slot >= kSlotCount)
        return;
    std::array<std::int32_t, 3> values{};
    values[slot] = engineSelection;
    SwapSlotEngines(values, bank, slot, slot);
}

void BaseController::SwapAllSlotEngines(const std::array<std::int32_t, 3>& engineSelections, std::uint32_t bank)
{
    SwapSlotEngines(engineSelections, bank, 0, kSlotCount - 1);
}

void BaseController::LockSlotsForLoad(bool lock, std::uint32_t slot)
{
    // A restore's controller side applied ahead of its fade leaves the
    // slots, their engines and their fade to the loader's application.
    if (AreEngineSendsHeld())
        return;
    if (!lock && slot == 0)
    {
        const auto multiCore = GetReservedInternalValue("MultiCore", 0);
        mParallelParts.store(multiCore.has_value() && *multiCore > 0.5f);
    }
    if (mMixer == nullptr || mPlugInsManager == nullptr || slot >= kSlotCount)
        return;
    // Counted before the slot is taken and until it is let go: a value sent
    // straight to an engine that finds the slot taken while no hold is
    // counted knows that no load, which may wait for the message thread,
    // holds it (IsAudioRunning).
    if (lock)
        mSlotsHeldForLoad.fetch_add(1);
    mPlugInsManager->LockSlot(lock, slot);
    if (slot == 0)
        for (std::uint32_t other = 1; other < kSlotCount; ++other)
            mPlugInsManager->LockSlot(lock, other);
    if (!lock && mSlotsHeldForLoad.load() > 0)
        mSlotsHeldForLoad.fetch_sub(1);
}

void BaseController::ClearSlotFadeState(std::uint32_t slot)
{
    if (AreEngineSendsHeld())
        return;
    if (slot < kSlotCount)
        mSlotTransitions[slot].mFadeState.exchange(0);
}

void BaseController::SwapReservedIds(std::uint32_t slot, bool swap)
{
    if (swap && slot < kSlotCount)
        mLiveSet.GetReservedIds().ExchangePart(mLoadingSet.GetReservedIds(), slot);
}

bool BaseController::BindSlotEngine(std::uint32_t s)
{
    if (mPlugInsManager == nullptr || s >= mPlugInsManager->mActiveSlots.size() ||
        mLiveSet.GetSlot(s).mInstrumentId == 0)
        return true;
    ProcessorSlot& entry = mPlugInsManager->mActiveSlots[s];
    if (!entry.HoldsEngine())
        return false;
    const SlotParamContext context = MakeSlotParamContext(s);
    // The binding sends every current value: values queued before it
    // (while the load held the slot) would only bring older ones back.
    if (mMixerDataManager != nullptr)
        mMixerDataManager->DiscardQueuedValues(s);
    const bool bound = context.mInstrument != nullptr &&
                       mPlugInsManager->BindSlotParameters(entry, mState.IsLoading(), context, std::nullopt);
    if (mMixerDataManager != nullptr)
        mMixerDataManager->RefreshSlotMirror(s);
    OnSlotRebound(s);
    return bound;
}

bool BaseController::RebindSlotEngines(std::uint32_t slot, const std::function<void()>& done)
{
    if (mPlugInsManager == nullptr || AreEngineSendsHeld())
        return true;
    const bool multi = GetSlotInstrument(1) != 0 && GetSlotInstrument(2) != 0;
    for (std::uint32_t s = 0; s < kSlotCount; ++s)
        BindSlotPolyLimiter(s, GetSlotInstrument(s), multi);
    bool result = true;
    if (slot == 0)
    {
        for (std::uint32_t s = 0; s < kSlotCount; ++s)
            result = BindSlotEngine(s) && result;
    }
    else if (slot < kSlotCount)
    {
        result = BindSlotEngine(slot);
    }
    if (done)
        done();
    return result;
}

PolyLimiter* BaseController::GetSlotPolyLimiter(std::uint32_t slot)
{
    return slot < kSlotCount ? mLiveSet.GetSlot(slot).mPolyLimiter.get() : nullptr;
}

std::optional<BaseController::PolyLimiterValues> BaseController::GetSlotPolyLimiterValues(std::uint32_t slot)
{
    if (const PolyLimiter* limiter = GetSlotPolyLimiter(slot))
        return limiter->GetBoundValues();
    return std::nullopt;
}

void BaseController::BindSlotPolyLimiter(std::uint32_t slot, std::int32_t instrumentType, bool multi)
{
    PolyLimiter* limiter = GetSlotPolyLimiter(slot);
    if (limiter == nullptr)
        return;
    try
    {
        limiter->BindInstrument(instrumentType, multi);
    }
    catch (const std::exception& e)
    {
        CLOG("parameters", CLog::kError, "Poly limiter of slot ", slot, " not bound: ", e.what());
    }
}

//--- Message thread ------------------------------------------------------------------

void BaseController::StartSwapTimer()
{
    std::lock_guard<std::mutex> lock(mMessageListenerMutex);
    if (mMessageListener != nullptr)
        mMessageListener->startTimer(BaseControllerMessageListener::kEngineDisposalTimer, kSwapTimerPeriodMs);
}

void BaseController::RetireSwappedEngines(bool wait)
{
    if (mPlugInsManager == nullptr)
        return;
    PlugInsManager& manager = *mPlugInsManager;
    const std::size_t n = TransitionSlotCount();
    for (std::size_t i = 0; i < n; ++i)
    {
        if (mSlotTransitions[i].mSwapState.load() != 3)
            continue;
        manager.mPreviousSlotWaiting[i].store(1);
        std::int32_t expected = 0;
        bool taken = manager.mPreviousSlotLocks[i].compare_exchange_strong(expected, 2);
        while (!taken && wait)
        {
            expected = 0;
            WaitPause();
            taken = manager.mPreviousSlotLocks[i].compare_exchange_strong(expected, 2);
        }
        // The message thread never waits for the audio thread's block: the
        // announced slot is retired on the timer's next turn.
        if (!taken)
            continue;
        std::unique_lock<std::recursive_mutex> engines = manager.LockEngines();
        ProcessorSlot leaving(std::move(manager.mPreviousSlots[i]));
        manager.mPreviousSlots[i].Reset();
        engines.unlock();
        manager.mPreviousSlotLocks[i].store(0);
        manager.mPreviousSlotWaiting[i].store(0);
        // The cache changes under the engine lock, which it takes itself.
        if (leaving.HoldsEngine())
            manager.AddToCacheOrDestroy(std::move(leaving));
        mSlotTransitions[i].mSwapState.exchange(0);
    }
}

bool BaseController::DisposePendingEngines()
{
    RetireSwappedEngines(false);
    for (std::size_t i = 0; i < TransitionSlotCount(); ++i)
    {
        const std::int32_t swap = mSlotTransitions[i].mSwapState.load();
        if (swap == 1 || swap == 2 || swap == 3)
            return true;
    }
    return false;
}

//--- Set-up helpers ------------------------------------------------------------------

void BaseController::SetUpMixer(float sampleRate, std::optional<std::uint32_t> blockOverride)
{
    if (mMixer == nullptr)
    {
        CLOG("init", CLog::kError, "No plugin mixer at this stage ");
        return;
    }
    mMixer->SetUpProcessing(sampleRate, blockOverride ? std::optional<std::int32_t>(static_cast<std::int32_t>(*blockOverride))
                                                      : std::nullopt);
}

void BaseController::SetFadeSteps(float fast, float slow)
{
    mPartState.mFastStep = fast;
    mPartState.mSlowStep = slow;
}

} // namespace Corvane::WrapperLib

// The controller's side of the slot transitions (SlotTransitions holds the
// states and the audio thread's block steps): the preset-loading thread's
// swaps, waits, locks and bindings, and the retirement of swapped engines on
// the message thread.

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
    std::atomic<std::int32_t>& fadeState = mTransitions.At(slot).mFadeState;
    mTransitions.CancelClear(slot);
    std::int32_t playing = 0;
    fadeState.compare_exchange_strong(playing, 1);
    WaitWhile(
        [&] {
            const std::int32_t now = fadeState.load();
            return (now == 1 || now == 2) && mProcessEntry.IsProcessingActive();
        },
        kSilenceWait, [this] { return WaitClockNow(); }, [this] { WaitPause(); });
}

void BaseController::SwapSlotEngines(const std::array<std::int32_t, 3>& values, std::uint32_t bank,
                                     std::uint32_t first, std::uint32_t last)
{
    if (mPlugInsManager == nullptr)
        return;
    // An engine the timer has not retired yet goes before the slot swaps again.
    RetireSwappedEngines(true);
    const ParameterSet& contexts = bank == 1 ? mLoadingSet : mLiveSet;
    const std::uint32_t count = static_cast<std::uint32_t>(SlotTransitions::Count(mPlugInsManager.get()));
    bool requested = false;
    for (std::uint32_t slot = first; slot <= last && slot < count; ++slot)
    {
        if (!contexts.GetSlot(slot).mEngineChangePending)
            continue;
        if (!mProcessEntry.IsProcessingActive())
        {
            mTransitions.ExchangeNow(*mPlugInsManager, slot, values[slot]);
            continue;
        }
        OnSlotSwapRequested(slot);
        mTransitions.At(slot).mPendingValue = values[slot];
        mTransitions.At(slot).mSwapState.exchange(1);
        requested = true;
    }
    if (requested)
    {
        StartSwapTimer();
        const bool done = WaitWhile(
            [&] {
                for (std::uint32_t slot = first; slot <= last && slot < count; ++slot)
                    if (mTransitions.SwapState(slot) == 1 && mProcessEntry.IsProcessingActive())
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
        mTransitions.SetParallelParts(multiCore.has_value() && *multiCore > 0.5f);
    }
    if (mMixer == nullptr || mPlugInsManager == nullptr || slot >= kSlotCount)
        return;
    // Counted before the slot is taken and until it is let go: a value sent
    // straight to an engine that finds the slot taken while no hold is
    // counted knows that no load, which may wait for the message thread,
    // holds it (IsAudioRunning).
    if (lock)
        mTransitions.Hold();
    mPlugInsManager->LockSlot(lock, slot);
    if (slot == 0)
        for (std::uint32_t other = 1; other < kSlotCount; ++other)
            mPlugInsManager->LockSlot(lock, other);
    if (!lock)
        mTransitions.Release();
}

void BaseController::ClearSlotFadeState(std::uint32_t slot)
{
    if (AreEngineSendsHeld())
        return;
    // The whole instrument plays again: a part a load left silent when a
    // restore overtook it as well.
    const bool audioRunning = mProcessEntry.IsProcessingActive();
    if (slot == 0)
        for (std::uint32_t part = 0; part < kSlotCount; ++part)
            mTransitions.RequestClear(part, audioRunning);
    else if (slot < kSlotCount)
        mTransitions.RequestClear(slot, audioRunning);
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
    if (mPlugInsManager != nullptr)
        mTransitions.Retire(*mPlugInsManager, wait, [this] { WaitPause(); });
}

bool BaseController::DisposePendingEngines()
{
    RetireSwappedEngines(false);
    return mPlugInsManager != nullptr && mTransitions.IsSwapUnderWay(*mPlugInsManager);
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

} // namespace Corvane::WrapperLib

#include "wrapperlib/src/VST3/AsyncPresetLoader.h"

#include "basictools/log/CLog.h"
#include "basictools/timing/CTiming.h"
#include "jucecorvanelib/src/Preset/IPresetParamWrapper.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "wrapperlib/src/VST3/IBaseController.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"

#include <juce_events/juce_events.h>

#include <exception>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

namespace Corvane::WrapperLib
{

using JuceCorvaneLib::ParamSelection;
using JuceCorvaneLib::PresetData;
using JuceCorvaneLib::PresetLoadOutcome;
using JuceCorvaneLib::PresetLoadRequest;

namespace
{
constexpr const char* kCategory = "preset";
thread_local bool tIsLoaderThread = false;

/** The message thread acts for the loader while it applies the loader's
    work: the loading set stays the one written. */
class LoaderThreadScope
{
public:
    explicit LoaderThreadScope(bool acting) : mPrevious(tIsLoaderThread) { tIsLoaderThread = acting || mPrevious; }
    ~LoaderThreadScope() { tIsLoaderThread = mPrevious; }
    LoaderThreadScope(const LoaderThreadScope&) = delete;
    LoaderThreadScope& operator=(const LoaderThreadScope&) = delete;

private:
    bool mPrevious;
};

/** The preset manager's load bank for one application, back to the live set
    when it ends, however it ends. */
class LoadBankScope
{
public:
    LoadBankScope(IPresetLoadTarget& manager, std::int32_t bank) : mManager(manager) { mManager.SetLoadBank(bank); }
    ~LoadBankScope() { Restore(); }
    LoadBankScope(const LoadBankScope&) = delete;
    LoadBankScope& operator=(const LoadBankScope&) = delete;
    void Restore() const { mManager.SetLoadBank(0); }

private:
    IPresetLoadTarget& mManager;
};

/** The part slots a load puts instruments into, with their instruments: the
    one part of a part load, or both parts of a whole preset (empty unless it
    is a preset player's). */
std::vector<std::pair<std::uint32_t, std::int32_t>> PartInstruments(const PresetData& preset, std::uint32_t slot)
{
    const auto instrument = [&preset](std::uint32_t part) {
        return static_cast<std::int32_t>(preset.id.GetPartInstrument(static_cast<int>(part)));
    };
    if (slot == 1 || slot == 2)
        return {{slot, instrument(slot)}};
    if (slot != 0)
        return {};
    const bool multi = JuceCorvaneLib::IsPresetPlayerType(preset.id.instrumentType);
    return {{1, multi ? instrument(1) : 0}, {2, multi ? instrument(2) : 0}};
}
} // namespace

AsyncPresetLoader::AsyncPresetLoader(JuceCorvaneLib::IPresetManager& presets, IPresetLoadTarget& target,
                                     IBaseController* controller)
    : PresetLoader(&presets), mTarget(target), mController(controller)
{
    Start("PresetLoader");
}

AsyncPresetLoader::~AsyncPresetLoader()
{
    WorkerThread::Stop();
}

bool AsyncPresetLoader::IsLoaderThread()
{
    return tIsLoaderThread;
}

std::size_t AsyncPresetLoader::GetQueuedCount() const
{
    std::lock_guard<std::mutex> lock(mRingMutex);
    return mRingCount;
}

bool AsyncPresetLoader::HasPassUnderWay() const
{
    std::lock_guard<std::mutex> lock(mRingMutex);
    return mRingCount != 0 || mBusy.load();
}

void AsyncPresetLoader::Load(const PresetLoadRequest& asked)
{
    // Stamped when asked: the host's values before it go in before its own,
    // and a restore asked after it leaves it nothing to land.
    PresetLoadRequest request = asked;
    if (mController != nullptr && request.hostValuesBefore == 0)
        request.hostValuesBefore = mController->HostValuesAskedSoFar();
    if (mController != nullptr && request.place == 0)
        request.place = mController->AskStatePlace();
    if (IsRunning() && (request.async != 0 || MustQueue()))
    {
        QueueRequest(request);
        return;
    }

    // Nothing plays and nothing is under way: this thread loads at once.
    for (;;)
    {
        {
            std::lock_guard<std::mutex> lock(mRingMutex);
            if ((mRingCount == 0 || !IsRunning()) && !mBusy.load())
            {
                mBusy.store(true);
                mServing.store(0);
                break;
            }
        }
        // Something was queued meanwhile: this load takes its turn after it.
        if (IsRunning())
        {
            QueueRequest(request);
            return;
        }
        // A load of another thread ends before the plug-in stops.
        mTarget.WaitPause();
    }
    // An application the worker left to the message thread is finished
    // first, or this one would be answered at once without loading.
    if (PluginMessageThread::IsOnMessageThread())
        mTarget.FinishApplication();
    Serve(request);
    mBusy.store(false);
    // Host values that waited for the load and an undo step that waits for
    // the loads' end go in now, as after the worker's loads.
    if (mController != nullptr)
        mController->OnPresetLoadsEnded();
    if (GetQueuedCount() != 0)
        Wake();
}

bool AsyncPresetLoader::MustQueue() const
{
    // While the audio runs only the worker may wait for its fade; after a
    // load under way, in turn.
    return (mController != nullptr && mController->IsProcessingActive()) || mTarget.IsFinishingApplication() ||
           HasPassUnderWay();
}

void AsyncPresetLoader::QueueRequest(const PresetLoadRequest& request)
{
    PresetLoadRequest queued = request;
    if (request.async == 0)
    {
        // Asked as a synchronous load: served as the host's preset changes
        // are, and what its asker relied on follows once it is in force.
        queued.async = 1;
        queued.done = [this, request](PresetLoadOutcome outcome) {
            // A load that failed leaves the preset as it was: no modified
            // mark, no "preset loaded" notice.
            if (outcome == PresetLoadOutcome::kApplied)
                FinishSynchronousLoad(request);
            if (request.done)
                request.done(outcome);
        };
    }
    std::pair<std::uint64_t, std::size_t> numbered;
    std::vector<JuceCorvaneLib::PresetLoadDone> superseded;
    {
        std::lock_guard<std::mutex> lock(mRingMutex);
        // The user's last press wins: a request supersedes those still
        // waiting for its slot (a whole preset, those of every slot). The
        // one being served finishes.
        // Applications the message thread queued are never dropped.
        const std::uint32_t slot = queued.slot;
        numbered = Enqueue(
            queued, nullptr,
            [slot](const PresetLoadRequest& waiting, bool application) {
                return !application && (slot == 0 || waiting.slot == slot);
            },
            superseded);
    }
    TellSuperseded(superseded);
    NoteQueued(numbered.first, request.slot, numbered.second);
    Wake();
}

void AsyncPresetLoader::TellSuperseded(std::vector<JuceCorvaneLib::PresetLoadDone>& dones)
{
    for (JuceCorvaneLib::PresetLoadDone& done : dones)
        if (done)
            mTarget.PostToMessageThread([done = std::move(done)] {
                try
                {
                    done(PresetLoadOutcome::kSuperseded);
                }
                catch (const std::exception& e)
                {
                    CLOG(kCategory, CLog::kError, "Telling of a load given up failed: ", e.what());
                }
            });
    dones.clear();
}

std::size_t AsyncPresetLoader::DropWaiting(const WaitingTest& dropped,
                                           std::vector<JuceCorvaneLib::PresetLoadDone>& superseded)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < mRingCount; ++i)
    {
        const std::size_t at = (mRingHead + i) % kRingSize;
        if (dropped(mRing[at], mApplications[at] != nullptr))
        {
            superseded.push_back(std::move(mRing[at].done));
            continue;
        }
        const std::size_t to = (mRingHead + kept++) % kRingSize;
        if (to != at)
        {
            mRing[to] = std::move(mRing[at]);
            mNumbers[to] = mNumbers[at];
            mApplications[to] = std::move(mApplications[at]);
        }
    }
    const std::size_t count = mRingCount - kept;
    for (std::size_t i = kept; i < mRingCount; ++i)
    {
        const std::size_t at = (mRingHead + i) % kRingSize;
        mApplications[at].reset();
        mRing[at].done = nullptr;
    }
    mRingCount = kept;
    return count;
}

std::pair<std::uint64_t, std::size_t> AsyncPresetLoader::Enqueue(const PresetLoadRequest& request,
                                                                 std::shared_ptr<Application> application,
                                                                 const WaitingTest& superseded,
                                                                 std::vector<JuceCorvaneLib::PresetLoadDone>& told)
{
    std::size_t dropped = DropWaiting(superseded, told);
    if (dropped != 0)
        CLOG(kCategory, CLog::kDebug, "Preset load superseded ", dropped, " waiting requests");
    if (mRingCount == kRingSize)
    {
        // Full of entries of other slots: the oldest gives way.
        mApplications[mRingHead].reset();
        told.push_back(std::move(mRing[mRingHead].done));
        mRing[mRingHead].done = nullptr;
        mRingHead = (mRingHead + 1) % kRingSize;
        --mRingCount;
        ++dropped;
    }
    const std::size_t at = (mRingHead + mRingCount) % kRingSize;
    mRing[at] = request;
    mNumbers[at] = ++mLastNumber;
    mApplications[at] = std::move(application);
    ++mRingCount;
    return {mNumbers[at], dropped};
}

void AsyncPresetLoader::NoteQueued(std::uint64_t number, std::uint32_t slot, std::size_t dropped)
{
    for (std::size_t i = 0; i < dropped; ++i)
        NoteStep(IPresetLoadObserver::kDropped, 0, slot);
    NoteStep(IPresetLoadObserver::kQueued, number, slot);
}

void AsyncPresetLoader::NoteStep(IPresetLoadObserver::Step step, std::uint64_t number, std::uint32_t slot)
{
    // Counted once the observer heard it: a count seen means the step was told.
    if (IPresetLoadObserver* observer = mObserver.load())
        observer->OnPresetLoadStep(step, number, slot);
    mStepCounts[static_cast<std::size_t>(step)].fetch_add(1);
}

std::int64_t AsyncPresetLoader::GetStepCount(IPresetLoadObserver::Step step) const
{
    return mStepCounts[static_cast<std::size_t>(step)].load();
}

void AsyncPresetLoader::QueueApplication(std::uint32_t slot, PresetData preset, std::function<void()> work,
                                         bool supersede)
{
    auto application = std::make_shared<Application>();
    application->preset = std::move(preset);
    application->work = std::move(work);
    PresetLoadRequest request;
    request.slot = slot;
    std::pair<std::uint64_t, std::size_t> queued;
    std::vector<JuceCorvaneLib::PresetLoadDone> superseded;
    {
        std::lock_guard<std::mutex> lock(mRingMutex);
        queued = Enqueue(
            request, std::move(application), [supersede](const PresetLoadRequest&, bool) { return supersede; },
            superseded);
    }
    TellSuperseded(superseded);
    NoteQueued(queued.first, slot, queued.second);
    Wake();
}

bool AsyncPresetLoader::IsApplyingPrepared(std::uint32_t slot) const
{
    const std::uint32_t prepared = mPreparedSlot.load();
    return prepared != kNoSlot && (prepared == 0 || prepared == slot) && PluginMessageThread::IsOnMessageThread();
}

bool AsyncPresetLoader::IsApplyingPrepared() const
{
    return mPreparedSlot.load() != kNoSlot && PluginMessageThread::IsOnMessageThread();
}

std::size_t AsyncPresetLoader::CancelQueued()
{
    std::size_t dropped = 0;
    std::vector<JuceCorvaneLib::PresetLoadDone> superseded;
    {
        std::lock_guard<std::mutex> lock(mRingMutex);
        dropped = DropWaiting([](const PresetLoadRequest&, bool) { return true; }, superseded);
    }
    TellSuperseded(superseded);
    if (dropped != 0)
        CLOG(kCategory, CLog::kInfo, "Preset load cancelled ", dropped, " waiting requests");
    for (std::size_t i = 0; i < dropped; ++i)
        NoteStep(IPresetLoadObserver::kDropped, 0, 0);
    return dropped;
}

std::size_t AsyncPresetLoader::CancelQueuedRequests()
{
    std::size_t dropped = 0;
    std::vector<JuceCorvaneLib::PresetLoadDone> superseded;
    {
        std::lock_guard<std::mutex> lock(mRingMutex);
        dropped = DropWaiting([](const PresetLoadRequest&, bool application) { return !application; }, superseded);
    }
    TellSuperseded(superseded);
    if (dropped != 0)
        CLOG(kCategory, CLog::kInfo, "Preset load cancelled ", dropped, " waiting preset loads");
    for (std::size_t i = 0; i < dropped; ++i)
        NoteStep(IPresetLoadObserver::kDropped, 0, 0);
    return dropped;
}

bool AsyncPresetLoader::IsNewerRequested(std::uint64_t number) const
{
    std::lock_guard<std::mutex> lock(mRingMutex);
    return number != 0 && mLastNumber > number;
}

bool AsyncPresetLoader::TakeNext(PresetLoadRequest& request, std::uint64_t& number,
                                 std::shared_ptr<Application>& application)
{
    std::lock_guard<std::mutex> lock(mRingMutex);
    if (mRingCount == 0 || mBusy.load())
        return false;
    request = std::move(mRing[mRingHead]);
    mRing[mRingHead].done = nullptr;
    number = mNumbers[mRingHead];
    application = std::move(mApplications[mRingHead]);
    mServing.store(number);
    mRingHead = (mRingHead + 1) % kRingSize;
    --mRingCount;
    mBusy.store(true);
    return true;
}

void AsyncPresetLoader::Execute()
{
    tIsLoaderThread = true;
    for (;;)
    {
        const bool stop = WaitForWake();
        PresetLoadRequest request;
        std::uint64_t number = 0;
        std::shared_ptr<Application> application;
        while (TakeNext(request, number, application))
        {
            NoteStep(application != nullptr ? IPresetLoadObserver::kApplicationTaken : IPresetLoadObserver::kTaken,
                     number, request.slot);
            if (application != nullptr)
                ServeApplication(request.slot, *application);
            else
                Serve(request);
            application.reset();
            mBusy.store(false);
            if (GetQueuedCount() != 0)
                continue;
            // Host values that waited for the load go in now, in order.
            if (mController != nullptr)
                mController->OnPresetLoadsEnded();
            if (!HasPassUnderWay())
                NoteStep(IPresetLoadObserver::kIdle, number, request.slot);
        }
        if (stop)
        {
            mEnded.store(true);
            return;
        }
    }
}

void AsyncPresetLoader::Serve(const PresetLoadRequest& request)
{
    PresetLoadOutcome outcome = PresetLoadOutcome::kFailed;
    try
    {
        // The undo record reads the browser and the live values the message
        // thread changes: taken there.
        if (mController != nullptr)
            mTarget.RunOnMessageThreadAndWait([this, &request] { mController->BeginPresetLoadRecord(request.slot); });
        PresetData preset;
        mValuesApplied.store(false);
        // The controller records the load for undo around it.
        const JuceCorvaneLib::PresetLoadResult prepared = InitPresetToLoad(request, preset, mController == nullptr);
        const bool applied = prepared == JuceCorvaneLib::kPresetReady && ApplyPresetToLoad(mRequest, preset);
        ReportResult(request, prepared, applied);
        // Handed over without values: a newer load waited behind it.
        if (mValuesApplied.load())
            outcome = PresetLoadOutcome::kApplied;
        else if (applied)
            outcome = PresetLoadOutcome::kSuperseded;
        if (mController != nullptr)
            mTarget.RunOnMessageThreadAndWait([this] { mController->EndPresetLoadRecord(); });
    }
    catch (const std::exception& e)
    {
        CLOG(kCategory, CLog::kError, "Preset load failed: ", e.what(), " ", request.path);
    }
    catch (...)
    {
        CLOG(kCategory, CLog::kError, "Preset load failed: ", request.path);
    }
    if (request.done)
        TellDone(request.done, outcome);
}

void AsyncPresetLoader::TellDone(const JuceCorvaneLib::PresetLoadDone& done, PresetLoadOutcome outcome)
{
    try
    {
        // After the application's announcement, which the asker may read.
        mTarget.RunOnMessageThreadAndWait([this, &done, outcome] {
            mTarget.FinishApplication();
            done(outcome);
        });
    }
    catch (const std::exception& e)
    {
        CLOG(kCategory, CLog::kError, "Telling how a preset load ended failed: ", e.what());
    }
}

void AsyncPresetLoader::ServeApplication(std::uint32_t slot, Application& application)
{
    try
    {
        const bool swapped = mController != nullptr && SilenceSlots(application.preset, slot, 0);
        if (mController != nullptr)
            mController->LockSlotsForLoad(true, slot);
        bool handedBack = false;
        const bool ran = mTarget.RunOnMessageThreadAndWait([&] {
            mPreparedSlot.store(slot);
            try
            {
                application.work();
            }
            catch (const std::exception& e)
            {
                CLOG(kCategory, CLog::kError, "Applying on the message thread failed: ", e.what());
            }
            mPreparedSlot.store(kNoSlot);
            // The slot plays again once the message thread is done with it.
            if (mController != nullptr)
            {
                if (!swapped)
                    mController->ClearSlotFadeState(slot);
                mController->LockSlotsForLoad(false, slot);
            }
            handedBack = true;
        });
        mPreparedSlot.store(kNoSlot);
        if (!ran)
            CLOG(kCategory, CLog::kWarning, "An application was given up, the plug-in stops");
        if (!handedBack && mController != nullptr)
        {
            if (!swapped)
                mController->ClearSlotFadeState(slot);
            mController->LockSlotsForLoad(false, slot);
        }
    }
    catch (const std::exception& e)
    {
        mPreparedSlot.store(kNoSlot);
        CLOG(kCategory, CLog::kError, "Application failed: ", e.what());
    }
}

bool AsyncPresetLoader::SilenceSlots(const PresetData& preset, std::uint32_t slot, std::uint32_t bank)
{
    // Engines are swapped in engine-swap mode; otherwise the slot falls silent.
    if (mController->GetEngineTransitionKind() == 0)
    {
        mController->WaitForSlotSilence(slot);
        return false;
    }
    mController->ReleaseStagedProcessors();
    if (slot == 0)
    {
        const std::uint32_t type = preset.id.instrumentType;
        const bool multi = JuceCorvaneLib::IsPresetPlayerType(type);
        mController->SwapAllSlotEngines({static_cast<std::int32_t>(type),
                                         multi ? static_cast<std::int32_t>(preset.id.GetPartInstrument(1)) : 0,
                                         multi ? static_cast<std::int32_t>(preset.id.GetPartInstrument(2)) : 0},
                                        bank);
    }
    else
    {
        mController->SwapSlotEngine(slot, static_cast<std::int32_t>(preset.id.GetPartInstrument(static_cast<int>(slot))),
                                    bank);
    }
    mController->ReleaseStagedProcessors();
    return true;
}

void AsyncPresetLoader::Stop()
{
    WorkerThread::Stop();
}

std::int32_t AsyncPresetLoader::LoadStep(PresetData& preset, const PresetLoadRequest& request)
{
    if (IsOvertaken(request))
        return 2;
    if (request.async != 0)
    {
        std::lock_guard<std::mutex> lock(mRingMutex);
        for (std::size_t i = 0; i < mRingCount; ++i)
            if (mRing[(mRingHead + i) % kRingSize].slot == 0)
                return 2;
    }
    return ApplyStep(preset, request, ParamSelection::kPreset);
}

std::int32_t AsyncPresetLoader::ApplyStep(PresetData& preset, const PresetLoadRequest& request,
                                          ParamSelection selection)
{
    JuceCorvaneLib::IPresetParamWrapper* wrapper = mTarget.GetParamWrapper();
    if (wrapper == nullptr)
    {
        CLOG(kCategory, CLog::kError, "No parameter wrapper to apply the preset ", preset.id.name);
        return 1;
    }

    const CTiming timing("Load '" + preset.id.name + "' Step 2", "timing", CLog::kInfo, true);
    const std::uint32_t slot = request.slot;
    // A part loaded in the background is built aside, in the loading set, while
    // the live part keeps its parameters, and exchanged once complete.
    const bool aside = mController != nullptr && request.async != 0 && IsLoaderThread() && (slot == 1 || slot == 2);
    const std::uint32_t bank = aside ? 1 : 0;
    const auto parts = PartInstruments(preset, slot);
    const bool swapped = mController != nullptr && mController->GetEngineTransitionKind() != 0;
    // An application queued by the message thread found the slot silent and
    // held; the message thread itself never waits for the audio thread: a
    // load it makes while the audio runs (one nobody queued) skips the fade.
    const bool prepared = IsApplyingPrepared(slot);
    const bool onMessageThread = PluginMessageThread::IsOnMessageThread();
    if (mController != nullptr && !prepared &&
        (!onMessageThread || swapped || !mController->IsProcessingActive()))
        SilenceSlots(preset, slot, bank);
    // The worker takes the slot before the values go to the message thread,
    // which then never waits for the audio thread's block to end.
    const bool lockedHere = mController != nullptr && !prepared && !onMessageThread;
    const std::uint64_t number = IsLoaderThread() ? mServing.load() : 0;
    if (lockedHere)
        mController->LockSlotsForLoad(true, slot);

    // The values go into the parameters, whose listeners include the
    // editor's widgets: the rest runs on the message thread.
    bool applied = false;
    bool overtaken = false;
    const bool acting = IsLoaderThread();
    const std::function<void()> application = [&] {
        // A restore came while the slot fell silent: it is the newer, and
        // its own application follows, which finds the slot silent and
        // makes it play again; cleared here, the old sound would come back
        // at full gain before that application fades it once more. Swapped
        // engines are the load's to finish: the restore's application swaps
        // them again.
        if (!swapped && IsOvertaken(request))
        {
            overtaken = true;
            if (lockedHere)
                mController->LockSlotsForLoad(false, slot);
            return;
        }
        const LoaderThreadScope loaderScope(acting);
        const LoadBankScope bankScope(mTarget, static_cast<std::int32_t>(bank));
        if (mController != nullptr && !prepared && !lockedHere)
            mController->LockSlotsForLoad(true, slot);
        // Beside a running load the mark is that load's too: its worker may
        // set it meanwhile, once its own values went in.
        const bool beside = mTarget.IsApplyingBesideRunningLoad();
        const bool wasLoading = beside && mTarget.IsPresetLoading();
        mTarget.SetPresetLoading(true);
        // What the host set before this load was asked goes in before it.
        if (mController != nullptr)
            mController->ApplyHostValuesAskedBefore(request.hostValuesBefore);
        // A whole preset starts unmodified as its values go in (its locks
        // may mark it again); a failed one leaves the mark as it was.
        const bool wasModified = mTarget.IsModified();
        const bool resetsMark = selection == ParamSelection::kPreset && slot == 0;
        if (resetsMark)
            mTarget.SetModified(false);
        try
        {
            // The parts' instruments first: their parameters take the values.
            if (mController != nullptr)
                for (const auto& [part, instrument] : parts)
                    mController->SetSlotInstrument(part, instrument);
            if (mController != nullptr && slot == 0)
                mController->ResetMappingsForPresetLoad();
            applied = LoadPreset(preset, static_cast<std::int32_t>(slot), *wrapper, selection, request.async);
        }
        catch (const std::exception& e)
        {
            // The slots are unlocked and the flag cleared below all the same.
            CLOG(kCategory, CLog::kError, "Applying the preset failed: ", e.what());
        }
        if (resetsMark && !applied)
            mTarget.SetModified(wasModified);
        if (mController == nullptr && applied)
            mTarget.MakeAppliedPresetCurrent(preset, slot, request.path);
        if (mController != nullptr)
        {
            if (bank == 1)
            {
                // Edits made to the live part meanwhile are kept where the
                // instrument says so; then the loaded part goes live.
                bankScope.Restore();
                for (const auto& part : parts)
                {
                    mController->CarryOverValues(part.first);
                    mController->ExchangeLoadedSlots(part.first, true);
                }
            }
            else
            {
                // Into the live set: the parts' new engines take their places now.
                for (const auto& part : parts)
                    mController->ExchangeLoadedSlots(part.first, false);
            }
            // Locked parameters keep the values they had before the load.
            if (applied && mController->RecallLockedValues(slot) && selection == ParamSelection::kPreset)
                mTarget.NotifyParameterModified(0xffffffffu, 0, -1);
            // A prepared slot plays again when its application ends.
            if (!swapped && !prepared)
                mController->ClearSlotFadeState(slot);
            // The exchange has already moved the reserved ids with the part.
            mController->SwapReservedIds(slot, swapped && bank == 0);
            mController->RefreshSlotListeners(slot);
            mController->RebindSlotEngines(slot, {});
            if (!prepared)
                mController->LockSlotsForLoad(false, slot);
            // The mappings reload from the current preset: this one.
            if (applied)
                mTarget.MakeAppliedPresetCurrent(preset, slot, request.path);
            mController->FinishSlotPresetLoad(slot);
        }
        mTarget.SetPresetLoading(beside && (wasLoading || mTarget.IsFinishingApplication()));
        // What the user edited after a whole preset was asked stays edited
        // (a part keeps what its instrument carries over, above).
        if (applied && mController != nullptr && slot == 0)
            mController->ApplyEditsAskedAfter(request.place);
        if (applied)
        {
            // The request being served is not the one applied beside it.
            if (!beside)
                mValuesApplied.store(true);
            NoteStep(IPresetLoadObserver::kApplied, number, slot);
        }
    };
    NoteStep(IPresetLoadObserver::kApplying, number, slot);
    if (!mTarget.RunOnMessageThreadAndWait(application))
    {
        CLOG(kCategory, CLog::kWarning, "Preset load given up, the plug-in stops: ", preset.id.name);
        if (mController != nullptr && !swapped)
            mController->ClearSlotFadeState(slot);
        if (lockedHere)
            mController->LockSlotsForLoad(false, slot);
        return 1;
    }
    if (overtaken)
    {
        CLOG(kCategory, CLog::kInfo, "A restore came after the load of '", preset.id.name, "': nothing of it lands");
        return 2;
    }
    return applied ? 0 : 1;
}

bool AsyncPresetLoader::IsOvertaken(const PresetLoadRequest& request) const
{
    return mController != nullptr && mController->IsOvertakenByRestore(request.place);
}

} // namespace Corvane::WrapperLib

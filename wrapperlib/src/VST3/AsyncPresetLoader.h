#pragma once

#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/Preset/PresetLoader.h"
#include "jucecorvanelib/src/Preset/WorkerThread.h"
#include "wrapperlib/src/VST3/IPresetLoadObserver.h"
#include "wrapperlib/src/VST3/IPresetLoadTarget.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Corvane::WrapperLib
{

class IBaseController;

/** The plug-in's preset loader. One queue (a ring of 11), served in order by
    the "PresetLoader" worker thread, holds two kinds of entries:

    - requests: preset files to load (Load with async set). A request
      collapses the queue: it drops the requests still waiting for its slot
      (a whole preset: those of every slot), so that fast browsing loads
      the preset being served, if any, and the last one asked for;
    - applications: work of the message thread's own that needs a silent
      slot (a host state, an undone load; QueueApplication). They are never
      dropped by requests; one that supersedes (a host state) drops every
      entry still waiting, requests and applications.

    CancelQueued drops what waits; the entry being served always finishes.
    A whole-preset request being served gives way at its application when a
    whole preset or a slot-0 application waits behind it (LoadStep answers 2).
    A synchronous request loads at once on the calling thread only while
    nothing plays and nothing is under way; otherwise it is queued as the
    host's preset changes are, and what its asker relied on (the browser's
    notice, its done) follows once its values are in force. Every request's
    done hears how it ended, a dropped one's too. Each load is recorded for
    undo around it and, when applied, goes through the slot transitions of
    the controller; every pass ends with the controller's end-of-loads
    notice.

    Only the worker waits for the audio thread: it fades a slot out (or has
    its engines swapped) and takes the slot's lock before it hands the
    values to the message thread, which applies them.

    Every step (queued, dropped, taken, applying, applied, idle) is counted
    and told to the observer, if one is set.

    The manager that owns the loader is reached through IPresetLoadTarget;
    the library's base prepares and hands over the preset through its
    IPresetManager. */
class AsyncPresetLoader : public JuceCorvaneLib::PresetLoader, public JuceCorvaneLib::WorkerThread<AsyncPresetLoader>
{
public:
    static constexpr std::size_t kRingSize = 11;

    /** presets and target: the owning manager, which outlives the loader.
        controller may be null (no slot transitions, no undo recording). */
    AsyncPresetLoader(JuceCorvaneLib::IPresetManager& presets, IPresetLoadTarget& target, IBaseController* controller);
    ~AsyncPresetLoader() override;

    /** Queues a request, dropping the waiting ones it supersedes; a
        synchronous one is served at once while nothing plays and nothing
        is under way. */
    void Load(const JuceCorvaneLib::PresetLoadRequest& request) override;
    /** The timed application: 2 when a newer whole-preset request waits
        or a restore was asked after it, else the slot transitions around LoadPreset (0 applied, 1 failed). */
    std::int32_t LoadStep(JuceCorvaneLib::PresetData& preset,
                          const JuceCorvaneLib::PresetLoadRequest& request) override;
    /** The slot transitions around LoadPreset of the selected parameters
        (a host state's, or a preset's). 0 applied, 1 failed. */
    std::int32_t ApplyStep(JuceCorvaneLib::PresetData& preset, const JuceCorvaneLib::PresetLoadRequest& request,
                           JuceCorvaneLib::ParamSelection selection);
    /** Stops the worker after the pass it runs. */
    void Stop() override;
    bool IsLoading() const override { return mBusy.load(); }

    /** Queues work for the message thread that needs the slot silent and
        held (slot 0: every slot): served in order with the requests, once
        the slot fell silent (or its engines were swapped for the preset's
        parts) and its lock is taken, after which the slot is given back.
        supersede drops the requests and applications still waiting, as a
        restored host state does. The preset's identity names the
        instruments the slots fade and swap for; its values are not read. */
    void QueueApplication(std::uint32_t slot, JuceCorvaneLib::PresetData preset, std::function<void()> work,
                          bool supersede);
    /** The message thread runs a queued application now, its slot (slot 0:
        every slot) silent and held for it. */
    bool IsApplyingPrepared(std::uint32_t slot) const;
    bool IsApplyingPrepared() const;

    /** Drops every entry waiting in the ring, requests and applications;
        the one being served finishes. How many were dropped. */
    std::size_t CancelQueued();
    /** Drops the requests waiting in the ring, keeping the applications.
        How many were dropped. */
    std::size_t CancelQueuedRequests();
    /** Requests waiting in the ring. */
    std::size_t GetQueuedCount() const;
    /** A request waits or is being served; both read at once, so that a
        request the worker is just taking counts. */
    bool HasPassUnderWay() const;
    /** The number of the asynchronous request being served (they count
        from 1 in the order asked for); 0 for a synchronous one or none. */
    std::uint64_t GetServingNumber() const { return mServing.load(); }
    /** Whether an asynchronous request came after that one. */
    bool IsNewerRequested(std::uint64_t number) const;
    /** Whether the calling thread is a preset loader's worker. */
    static bool IsLoaderThread();

    /** The worker's body. */
    void Execute();
    /** The worker's body has returned (after a stop). */
    bool HasEnded() const { return mEnded.load(); }

    /** The observer told of every step (null: none). Any thread; it must
        outlive the loader or be taken away first, and a call it was given
        just before may still be ending when it is. */
    void SetObserver(IPresetLoadObserver* observer) { mObserver.store(observer); }
    /** How often the step happened since the loader started. */
    std::int64_t GetStepCount(IPresetLoadObserver::Step step) const;

private:
    static constexpr std::uint32_t kNoSlot = 0xffffffffu;

    /** Work queued by QueueApplication. */
    struct Application
    {
        JuceCorvaneLib::PresetData preset;
        std::function<void()> work;
    };

    /** A restore was asked after the request: it lands nothing. */
    bool IsOvertaken(const JuceCorvaneLib::PresetLoadRequest& request) const;
    /** A synchronous request must wait its turn in the queue. */
    bool MustQueue() const;
    /** Queues a request for the worker, dropping the waiting ones it supersedes. */
    void QueueRequest(const JuceCorvaneLib::PresetLoadRequest& request);
    /** Tells the dropped requests' dones, posted to the message thread. */
    void TellSuperseded(std::vector<JuceCorvaneLib::PresetLoadDone>& dones);
    /** Tells a served request's done on the message thread, once the
        application was announced. */
    void TellDone(const JuceCorvaneLib::PresetLoadDone& done, JuceCorvaneLib::PresetLoadOutcome outcome);
    /** Prepares and applies one request on the calling thread, then tells its done. */
    void Serve(const JuceCorvaneLib::PresetLoadRequest& request);
    /** Worker: silences and holds the slot, runs the work on the message
        thread, gives the slot back. */
    void ServeApplication(std::uint32_t slot, Application& application);
    /** Worker: the engine swaps of a load of the preset into the slot, or
        the slot's fade to silence; true when engines were swapped. */
    bool SilenceSlots(const JuceCorvaneLib::PresetData& preset, std::uint32_t slot, std::uint32_t bank);
    bool TakeNext(JuceCorvaneLib::PresetLoadRequest& request, std::uint64_t& number,
                  std::shared_ptr<Application>& application);
    using WaitingTest = std::function<bool(const JuceCorvaneLib::PresetLoadRequest&, bool)>;
    /** Under the ring's mutex: drops the waiting entries the test picks
        (request, whether it is an application), keeping the others in
        order, and hands their dones to told; how many it dropped. */
    std::size_t DropWaiting(const WaitingTest& dropped, std::vector<JuceCorvaneLib::PresetLoadDone>& told);
    /** Under the ring's mutex: drops the waiting entries superseded picks,
        then appends; the new entry's number and how many were dropped. */
    std::pair<std::uint64_t, std::size_t> Enqueue(const JuceCorvaneLib::PresetLoadRequest& request,
                                                  std::shared_ptr<Application> application,
                                                  const WaitingTest& superseded,
                                                  std::vector<JuceCorvaneLib::PresetLoadDone>& told);
    /** Tells of an entry queued and of those it dropped. */
    void NoteQueued(std::uint64_t number, std::uint32_t slot, std::size_t dropped);
    /** Tells the observer of a step, then counts it. */
    void NoteStep(IPresetLoadObserver::Step step, std::uint64_t number, std::uint32_t slot);

    IPresetLoadTarget& mTarget;
    IBaseController* mController;
    mutable std::mutex mRingMutex;
    std::array<JuceCorvaneLib::PresetLoadRequest, kRingSize> mRing;
    std::array<std::uint64_t, kRingSize> mNumbers{};
    /** The ring's applications, null for requests. */
    std::array<std::shared_ptr<Application>, kRingSize> mApplications{};
    /** The slot of the application the message thread runs, kNoSlot while none. */
    std::atomic<std::uint32_t> mPreparedSlot{kNoSlot};
    std::uint64_t mLastNumber = 0;
    std::atomic<std::uint64_t> mServing{0};
    std::size_t mRingHead = 0;
    std::size_t mRingCount = 0;
    /** A request is being prepared or applied, or taken from the ring. */
    std::atomic<bool> mBusy{false};
    std::atomic<bool> mEnded{false};
    /** The request being served had its values put in force. */
    std::atomic<bool> mValuesApplied{false};
    std::atomic<IPresetLoadObserver*> mObserver{nullptr};
    std::array<std::atomic<std::int64_t>, IPresetLoadObserver::kStepCount> mStepCounts{};
};

} // namespace Corvane::WrapperLib

#pragma once

#include "jucecorvanelib/src/Preset/PresetLoader.h"
#include "jucecorvanelib/src/Preset/WorkerThread.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace Corvane::WrapperLib
{

class IBaseController;
class PresetManager;

/** The plug-in's preset loader: asynchronous requests wait in a ring of 11
    and are served in order by the "PresetLoader" worker thread, a newer
    request superseding those still waiting for its slot (a whole preset
    those of every slot), so that fast browsing ends on the last preset
    asked for; synchronous
    ones wait until the worker is idle and load on the calling thread. Each
    load is recorded for undo around it and, when applied, goes through the
    slot transitions of the controller. */
class AsyncPresetLoader : public JuceCorvaneLib::PresetLoader, public JuceCorvaneLib::WorkerThread<AsyncPresetLoader>
{
public:
    static constexpr std::size_t kRingSize = 11;

    /** controller may be null (no slot transitions, no undo recording). */
    AsyncPresetLoader(PresetManager* presetManager, IBaseController* controller);
    ~AsyncPresetLoader() override;

    /** Queues an asynchronous request, dropping the waiting ones it
        supersedes, or serves a synchronous one. */
    void Load(const JuceCorvaneLib::PresetLoadRequest& request) override;
    /** The timed application: 2 when a newer whole-preset request waits,
        else the slot transitions around LoadPreset (0 applied, 1 failed). */
    std::int32_t LoadStep(JuceCorvaneLib::PresetData& preset,
                          const JuceCorvaneLib::PresetLoadRequest& request) override;
    /** The slot transitions around LoadPreset; filterFlag selects the
        host-state parameters. 0 applied, 1 failed. */
    std::int32_t ApplyStep(JuceCorvaneLib::PresetData& preset, const JuceCorvaneLib::PresetLoadRequest& request,
                           bool filterFlag);
    /** Stops the worker after the pass it runs. */
    void Stop() override;
    bool IsLoading() const override { return mBusy.load(); }

    /** Drops the requests waiting in the ring; the one being served finishes. */
    void CancelQueued();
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

private:
    /** Prepares and applies one request on the calling thread. */
    void Serve(const JuceCorvaneLib::PresetLoadRequest& request);
    bool TakeNext(JuceCorvaneLib::PresetLoadRequest& request, std::uint64_t& number);

    PresetManager* mManager;
    IBaseController* mController;
    mutable std::mutex mRingMutex;
    std::array<JuceCorvaneLib::PresetLoadRequest, kRingSize> mRing;
    std::array<std::uint64_t, kRingSize> mNumbers{};
    std::uint64_t mLastNumber = 0;
    std::atomic<std::uint64_t> mServing{0};
    std::size_t mRingHead = 0;
    std::size_t mRingCount = 0;
    /** A request is being prepared or applied, or taken from the ring. */
    std::atomic<bool> mBusy{false};
    std::atomic<bool> mEnded{false};
};

} // namespace Corvane::WrapperLib

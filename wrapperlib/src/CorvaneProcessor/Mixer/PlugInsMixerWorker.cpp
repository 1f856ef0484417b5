// Activation of the slot mixer and the part worker: part 2 renders on a
// thread of its own while the audio thread busy-waits for it.

#include "wrapperlib/src/CorvaneProcessor/Mixer/PlugInsMixer.h"
#include "wrapperlib/src/CorvaneProcessor/PluginsManager/PlugInsManager.h"

#include "basictools/thread/SetThreadName.h"

#include <pthread.h>
#include <sched.h>

#include <immintrin.h>

namespace Corvane::WrapperLib
{

namespace
{
// Starts and stops the thread that renders run 2 and passes blocks to it. WakeWorker clears
// mWorkerDone and signals, the worker renders and sets it back to 1, and WaitForWorker spins until
// it sees that. Between the two calls the run belongs to the worker, so its data must be complete
// before the wake.
constexpr std::size_t kWorkerRun = 2;

/** Real-time scheduling when the system grants it; normal scheduling otherwise. */
void RaiseWorkerPriority()
{
    const int low = sched_get_priority_min(SCHED_FIFO);
    const int high = sched_get_priority_max(SCHED_FIFO);
    if (low < 0 || high < 0)
        return;
    sched_param parameter{};
    // Takes the middle of the allowed range: limits of 1 and 99 give 50.
    parameter.sched_priority = low + (high - low) / 2;
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &parameter);
}

void ReleaseIfAudioClaim(std::atomic<std::int32_t>& lock)
{
    std::int32_t expected = 1;
    lock.compare_exchange_strong(expected, 0);
}
} // namespace

// Acts only on a change of state, so a repeated call with the same value starts or stops nothing.
void PlugInsMixer::SetActive(bool active)
{
    if (mPlugInsManager == nullptr)
    {
        mActive = active;
        return;
    }
    if (!active && mActive)
    {
        SlotRun& run0 = *mRuns[0];
        if (run0.mActive)
        {
            ReleaseIfAudioClaim(mPlugInsManager->mSlotLocks[0]);
            run0.mActive = false;
        }
        run0.mProcessData.mFrameCount = 0;
        CloseCallbackMeasure(PerfLogger::Timer::Now());
    }

    std::atomic<bool>& stop = mStopWorker[kWorkerRun - 1];
    std::thread& worker = mWorkers[kWorkerRun - 1];
    SlotRun& run = *mRuns[kWorkerRun];
    if (active && !mActive && SlotCount() > 1 && !worker.joinable())
    {
        stop.store(false);
        // Has to be reset before the thread exists. Done later, it could erase the worker's first
        // 1, and the loop below would spin forever.
        run.mWorkerDone.store(0);
        run.ClearSignals();
        worker = std::thread(&PlugInsMixer::SlotThreadMain, std::ref(*this), kWorkerRun);
        // Until the worker waits for its first block.
        while (run.mWorkerDone.load(std::memory_order_acquire) != 1)
            _mm_pause();
    }
    else if (!active && mActive)
    {
        if (worker.joinable())
        {
            // The flag goes up before the wake, because the worker tests it right after waking.
            // The other way round it could go back to waiting and the join would hang.
            stop.store(true);
            WakeWorker(kWorkerRun);
            worker.join();
            worker = std::thread();
        }
        // Claims are freed only after the join, when the worker can no longer be inside an engine.
        for (std::size_t i = 0; i < PlugInsManager::kSlotCount; ++i)
        {
            ReleaseIfAudioClaim(mPlugInsManager->mSlotLocks[i]);
            ReleaseIfAudioClaim(mPlugInsManager->mPreviousSlotLocks[i]);
        }
        for (auto& each : mRuns)
            each->mActive = false;
    }
    mActive = active;
}

void PlugInsMixer::SlotThreadMain(PlugInsMixer& mixer, std::size_t runIndex)
{
    SetThreadName("PartWorker");
    RaiseWorkerPriority();
    SlotRun& run = *mixer.mRuns[runIndex];
    std::atomic<bool>& stop = mixer.mStopWorker[runIndex - 1];
    run.mWorkerDone.store(1, std::memory_order_release);
    while (!stop.load(std::memory_order_acquire))
    {
        run.WaitForWork();
        if (stop.load(std::memory_order_acquire))
            break;
        if (run.mActive)
        {
            const std::int64_t micros = mixer.RenderRun(run, true); // the worker's load counts in the CPU load
            const ProcessDataWithBuffers& pd = run.mProcessData;
            // Load is render time over block duration: 1000 microseconds for 480 frames at 48000
            // Hz give 0.1.
            run.mWorkerLoad = pd.mFrameCount > 0 ? static_cast<float>(static_cast<double>(micros) *
                                                                      pd.mBasicTime.mSampleRate /
                                                                      (pd.mFrameCount * 1000000.0))
                                                 : 0.0f;
        }
        // Set even when the run was inactive, or the audio thread would wait forever. The release
        // order publishes the audio and the load with it.
        run.mWorkerDone.store(1, std::memory_order_release);
    }
    run.mWorkerDone.store(1, std::memory_order_release);
}

// Clearing must come before the signal; a fast worker's 1 would otherwise be overwritten.
void PlugInsMixer::WakeWorker(std::size_t runIndex)
{
    SlotRun& run = *mRuns[runIndex];
    run.mWorkerDone.store(0, std::memory_order_release);
    run.Signal();
}

// Returns the time spent waiting in whole microseconds.
std::int64_t PlugInsMixer::WaitForWorker(std::size_t runIndex)
{
    SlotRun& run = *mRuns[runIndex];
    mTimer->Start(kMeasureAudioWait);
    while (run.mWorkerDone.load(std::memory_order_acquire) != 1)
        _mm_pause();
    const std::int64_t elapsed = mTimer->GetElapsedNs(kMeasureAudioWait);
    if (elapsed != 0)
        mTimer->AddMeasure(kMeasureAudioWait, elapsed);
    return elapsed / 1000;
}

} // namespace Corvane::WrapperLib

#pragma once

#include "basictools/thread/CWakeSemaphore.h"
#include "wrapperlib/src/CorvaneProcessor/Handlers/ProcessDataWithBuffers.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace Corvane::WrapperLib
{

class AudioThreadLog;
class PlugInHandler;

/** What the slot mixer knows about one engine it drives in the current
    block: which slot and entry, the claimed handler, the run's engine
    process data with its channel pointers, its cost, and for a part run the
    hand-off to the part worker.

    Hand-off: the audio thread clears `mWorkerDone` and posts `mWakeUp`; the
    worker renders and sets `mWorkerDone` back to 1. A semaphore instead of a
    mutex and condition variable keeps both threads free of locks. */
struct SlotRun
{
    explicit SlotRun(AudioThreadLog* log);
    ~SlotRun();

    SlotRun(const SlotRun&) = delete;
    SlotRun& operator=(const SlotRun&) = delete;

    /** Wakes the worker waiting in WaitForWork. */
    void Signal() noexcept;
    /** Worker: waits until signalled (interrupted waits repeat). */
    void WaitForWork() noexcept;
    /** Forgets signals no worker took (before a new worker starts). */
    void ClearSignals() noexcept;

    std::uint32_t mSlot = 0;
    bool mUsesPreviousEngine = false;
    /** 1: the worker is idle or has finished; 0: work requested. */
    std::atomic<std::int32_t> mWorkerDone{0};
    bool mActive = false;
    /** Made by the mixer's MakeRuns for the runs the content needs. */
    ProcessDataWithBuffers mProcessData;
    PlugInHandler* mHandler = nullptr;
    /** Last render cost per engine sample. */
    std::int64_t mNsPerSample = 0;
    /** Load of the last block the worker rendered, as a fraction of real time. */
    float mWorkerLoad = 0.0f;

    /** The channel pointers the process data points at. */
    std::array<float*, 2> mOutputs{};
    std::array<float*, 4> mInputs{};
    std::array<float*, 2> mAuxInputs{};
    /** Slot 0's inputs as it renders them: a part block no run wrote in
        the block is the shared silence instead. */
    std::array<float*, 4> mHeardInputs{};

private:
    CWakeSemaphore mWakeUp;
};

} // namespace Corvane::WrapperLib

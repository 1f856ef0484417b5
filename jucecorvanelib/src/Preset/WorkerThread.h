#pragma once

#include "basictools/thread/SetThreadName.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace Corvane::JuceCorvaneLib
{

/** A named background thread that sleeps until it is woken, for workers
    such as the engine disposal thread and the asynchronous preset loader.

    Derived (the class that derives from WorkerThread<Derived>) provides
    `void Execute()`, the thread's body, built on WaitForWake. It calls Start
    from its constructor once its own members exist, and Stop from its
    destructor, before its members go: a thread still joinable when
    WorkerThread itself is destroyed ends the process. */
template <typename Derived>
class WorkerThread
{
public:
    virtual ~WorkerThread() = default;

    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    /** Sets the stop and wake flags under the worker mutex, signals and
        joins. Does nothing when no thread runs. Never from the worker itself. */
    void Stop()
    {
        if (!mThread.joinable())
            return;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mStop = true;
            mWake = true;
        }
        mCondition.notify_all();
        mThread.join();
    }

    bool IsRunning() const { return mThread.joinable(); }

    /** Asks the worker to end after the pass it runs, without waiting: a
        caller that the pass needs can serve it, then Stop. */
    void RequestStop()
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mStop = true;
            mWake = true;
        }
        mCondition.notify_all();
    }

protected:
    WorkerThread() = default;

    /** Starts the thread: it takes the name, then runs Derived::Execute.
        Throws std::system_error when the system cannot start a thread. */
    void Start(const std::string& name)
    {
        mStop = false;
        mWake = false;
        mThread = std::thread([this, name] {
            SetThreadName(name);
            static_cast<Derived*>(this)->Execute();
        });
    }

    /** Sets the wake flag and signals; the signal is given after the worker
        mutex is released, so the woken thread does not block on it. */
    void Wake()
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mWake = true;
        }
        mCondition.notify_one();
    }

    /** Worker side: sleeps until woken, clears the wake flag and returns
        whether Stop asked the thread to end. A wake-up that came before the
        call is not lost. */
    bool WaitForWake()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mCondition.wait(lock, [this] { return mWake.load(); });
        mWake = false;
        return mStop.load();
    }

    std::thread mThread;
    std::atomic<bool> mStop{false};
    std::mutex mMutex;
    std::condition_variable mCondition;
    std::atomic<bool> mWake{false};
};

} // namespace Corvane::JuceCorvaneLib

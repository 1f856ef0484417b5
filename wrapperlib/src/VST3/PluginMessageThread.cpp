#include "wrapperlib/src/VST3/PluginMessageThread.h"

#include "basictools/log/CLog.h"
#include "basictools/thread/SetThreadName.h"
#include "wrapperlib/src/VST3/PluginEntryPoints.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

namespace juce
{
// The dispatch step of the library's Linux event loop; its plug-in wrappers
// run their own message threads on it the same way.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace Corvane::WrapperLib
{

namespace
{
std::mutex gMutex;
/** Signals the end of a ScopedLock: the thread is only stopped between them. */
std::condition_variable gLockUsersGone;
std::int32_t gLockUsers = 0;
std::thread gThread;
std::atomic<bool> gStop{false};
std::atomic<bool> gRunning{false};
std::int32_t gInstances = 0;
std::int32_t gHostRunLoops = 0;
std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gLibraryUse;

void Run(std::promise<void>* started)
{
    SetThreadName(PluginMessageThread::kThreadName);
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    started->set_value();
    while (!gStop.load())
    {
        try
        {
            // Polls as the library's own plug-in message threads do: a
            // blocking wait would hold the run loop's lock for seconds,
            // keeping other threads from registering their descriptors.
            if (!juce::dispatchNextMessageOnSystemQueue(true))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        catch (const std::exception& e)
        {
            CLOG("message", CLog::kError, "message thread: ", e.what());
        }
        catch (...)
        {
            CLOG("message", CLog::kError, "message thread: unknown exception");
        }
    }
}

/** Under gMutex. */
void StartLocked()
{
    if (gThread.joinable())
        return;
    // Counted as a user of the library, so that no other user's shutdown
    // (a process data manager going) deletes the message manager under the
    // running loop.
    gLibraryUse = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    gStop.store(false);
    std::promise<void> started;
    std::future<void> ready = started.get_future();
    gThread = std::thread(Run, &started);
    ready.wait();
    gRunning.store(true);
}

/** Under gMutex (the lock): joins the thread once no ScopedLock needs it;
    the calling thread becomes the message thread. */
void StopLocked(std::unique_lock<std::mutex>& lock)
{
    if (!gThread.joinable())
        return;
    gLockUsersGone.wait(lock, [] { return gLockUsers == 0; });
    gRunning.store(false);
    gStop.store(true);
    gThread.join();
    gThread = std::thread();
    if (auto* manager = juce::MessageManager::getInstanceWithoutCreating())
        manager->setCurrentThreadAsMessageThread();
    gLibraryUse.reset();
}

bool ShouldRunLocked()
{
    return gInstances > 0 && gHostRunLoops == 0 && GetModuleLoadCount() > 0;
}
} // namespace

void PluginMessageThread::Acquire()
{
    std::unique_lock<std::mutex> lock(gMutex);
    ++gInstances;
    if (ShouldRunLocked())
        StartLocked();
}

void PluginMessageThread::Release()
{
    std::unique_lock<std::mutex> lock(gMutex);
    if (gInstances > 0)
        --gInstances;
    if (!ShouldRunLocked())
        StopLocked(lock);
}

void PluginMessageThread::Shutdown()
{
    std::unique_lock<std::mutex> lock(gMutex);
    StopLocked(lock);
}

void PluginMessageThread::BeginHostRunLoop()
{
    std::unique_lock<std::mutex> lock(gMutex);
    ++gHostRunLoops;
    StopLocked(lock);
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
}

void PluginMessageThread::EndHostRunLoop()
{
    std::unique_lock<std::mutex> lock(gMutex);
    if (gHostRunLoops > 0)
        --gHostRunLoops;
    if (ShouldRunLocked())
        StartLocked();
}

bool PluginMessageThread::IsRunning()
{
    return gRunning.load();
}

bool PluginMessageThread::IsOnMessageThread()
{
    const juce::MessageManager* manager = juce::MessageManager::getInstanceWithoutCreating();
    return manager == nullptr || manager->currentThreadHasLockedMessageManager();
}

std::int32_t PluginMessageThread::GetInstanceCount()
{
    std::lock_guard<std::mutex> lock(gMutex);
    return gInstances;
}

PluginMessageThread::ScopedLock::ScopedLock()
{
    {
        std::lock_guard<std::mutex> lock(gMutex);
        const juce::MessageManager* manager = juce::MessageManager::getInstanceWithoutCreating();
        if (!gRunning.load() || manager == nullptr || manager->currentThreadHasLockedMessageManager())
            return;
        ++gLockUsers; // keeps the thread running until this lock ends
    }
    mLock = new juce::MessageManagerLock();
}

PluginMessageThread::ScopedLock::~ScopedLock()
{
    if (mLock == nullptr)
        return;
    delete static_cast<juce::MessageManagerLock*>(mLock);
    std::lock_guard<std::mutex> lock(gMutex);
    if (--gLockUsers == 0)
        gLockUsersGone.notify_all();
}

} // namespace Corvane::WrapperLib

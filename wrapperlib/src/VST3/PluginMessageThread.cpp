#include "wrapperlib/src/VST3/PluginMessageThread.h"

#include "basictools/log/CLog.h"
#include "basictools/thread/SetThreadName.h"
#include "jucecorvanelib/src/DeclarativeUI/OpenGLExit.h"
#include "jucecorvanelib/src/graphics/OwnDisplayErrors.h"
#include "jucecorvanelib/src/graphics/QueuedWindowEvents.h"
#include "wrapperlib/src/VST3/PluginEntryPoints.h"

#include <juce_events/juce_events.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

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
/** Wakes the thread's wait: to stop, or when the watched descriptors change. */
int gWakeFd = -1;
/** Set by the exit: the thread's last work is to end the editors' OpenGL
    threads, which would run on into the statics the exit takes away. */
std::atomic<bool> gEndOpenGLAtStop{false};

void Wake()
{
    const std::uint64_t one = 1;
    if (gWakeFd >= 0)
        [[maybe_unused]] const auto written = ::write(gWakeFd, &one, sizeof one);
}

/** The process ends: the thread ends, the library's use stays to the
    process. */
void EndForExit(bool endOpenGLThreads)
{
    if (!gThread.joinable())
        return;
    if (gThread.get_id() == std::this_thread::get_id())
    {
        gThread.detach();
        return;
    }
    if (endOpenGLThreads)
        gEndOpenGLAtStop.store(true);
    gRunning.store(false);
    gStop.store(true);
    Wake();
    gThread.join();
}

/** A host that exits with instances still alive: the thread ends before
    its object goes, as a running thread's object aborts the process. */
struct StopAtExit
{
    StopAtExit() = default;
    StopAtExit(const StopAtExit&) = delete;
    StopAtExit& operator=(const StopAtExit&) = delete;
    ~StopAtExit() { EndForExit(false); }
} gStopAtExit;

/** Tells the wait that the library's descriptors changed. */
class DescriptorWatch : private juce::LinuxEventLoopInternal::Listener
{
public:
    DescriptorWatch() { juce::LinuxEventLoopInternal::registerLinuxEventLoopListener(*this); }
    ~DescriptorWatch() override { juce::LinuxEventLoopInternal::deregisterLinuxEventLoopListener(*this); }
    DescriptorWatch(const DescriptorWatch&) = delete;
    DescriptorWatch& operator=(const DescriptorWatch&) = delete;

private:
    void fdCallbacksChanged() override { Wake(); }
};

/** Sleeps until one of the library's descriptors (its message queue, the X
    connection) or the wake descriptor has something to read. The run
    loop's own wait would hold its lock meanwhile, keeping other threads
    from registering their descriptors: this one holds none. */
void WaitForWork()
{
    std::vector<pollfd> watched;
    watched.push_back({gWakeFd, POLLIN, 0});
    for (const int fd : juce::LinuxEventLoopInternal::getRegisteredFds())
        watched.push_back({fd, POLLIN, 0});
    // The timeout only guards against a change of descriptors nobody announced.
    constexpr int kTimeoutMs = 100;
    if (::poll(watched.data(), static_cast<nfds_t>(watched.size()), kTimeoutMs) > 0 &&
        (watched[0].revents & POLLIN) != 0)
    {
        std::uint64_t count = 0;
        [[maybe_unused]] const auto read = ::read(gWakeFd, &count, sizeof count);
    }
}

void Run(std::promise<void>* started)
{
    SetThreadName(PluginMessageThread::kThreadName);
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    const DescriptorWatch watch;
    started->set_value();
    while (!gStop.load())
    {
        try
        {
            // Input a round trip already read off the X connection would
            // not wake the wait.
            if (!juce::dispatchNextMessageOnSystemQueue(true) && !JuceCorvaneLib::DispatchQueuedWindowEvents() && !gStop.load())
                WaitForWork();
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
    // After the last message, so that none attaches a context afterwards.
    if (gEndOpenGLAtStop.load())
    {
        try
        {
            JuceCorvaneLib::DeclarativeUI::OpenGLExit::DetachAll();
        }
        catch (...)
        {
            CLOG("message", CLog::kError, "message thread: the editors' OpenGL threads did not end");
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
    gWakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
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
    Wake();
    gThread.join();
    gThread = std::thread();
    ::close(gWakeFd);
    gWakeFd = -1;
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
    // From the first instance to the last: a request of the editors about a
    // window the host has just destroyed must not end the host.
    if (gInstances == 0)
        JuceCorvaneLib::InstallOwnDisplayErrorHandler();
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
    if (gInstances == 0)
        JuceCorvaneLib::RemoveOwnDisplayErrorHandler();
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

void PluginMessageThread::StopFirstAtExit()
{
    // Run before the statics made so far go (the exit runs its handlers in
    // the reverse order of their registration); also at the module's
    // unload, when the thread has ended already.
    // Registered once an editor shows: only then may OpenGL threads run.
    if (std::atexit([] { EndForExit(true); }) != 0)
        CLOG("message", CLog::kWarning, "The message thread's end at the exit could not be registered");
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

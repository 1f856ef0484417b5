/*
 * Runs one archive writer at a time on a background thread and posts its result to the message
 * thread. A single static Runner holds the thread and a busy flag, both guarded by its mutex.
 * Start refuses while busy is set, and the worker clears the flag before it posts the answer, so
 * the done callback can itself start the next archive.
 */
#include "jucecorvanelib/src/UserPresets/PlaylistArchiveWorker.h"

#include "basictools/log/CLog.h"
#include "basictools/thread/SetThreadName.h"

#include <juce_events/juce_events.h>

#include <mutex>
#include <thread>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// A std::thread destroyed while still joinable ends the process, so the thread must be joined or
// moved out before this goes.
struct Runner
{
    std::mutex mutex;
    std::thread thread;
    bool busy = false;

    // A library unloaded while an archive is written waits for it.
    ~Runner()
    {
        if (thread.joinable())
            thread.join();
    }
};

Runner& TheRunner()
{
    static Runner runner;
    return runner;
}

// Turns exceptions into false, since one that left the thread's function would terminate the
// process.
bool WriteLogged(const PlaylistArchiveJob& job, const PlaylistArchiveWorker::Writer& writer)
{
    try
    {
        return writer(job);
    }
    catch (const std::exception& e)
    {
        CLOG("playlists", CLog::kError, "[PlaylistArchiveWorker] ", job.archive, " : ", e.what());
    }
    catch (...)
    {
        CLOG("playlists", CLog::kError, "[PlaylistArchiveWorker] ", job.archive, " : unknown exception");
    }
    return false;
}
} // namespace

bool PlaylistArchiveWorker::Start(PlaylistArchiveJob job, Writer writer, Done done)
{
    Runner& runner = TheRunner();
    std::lock_guard<std::mutex> lock(runner.mutex);
    if (runner.busy)
    {
        CLOG("playlists", CLog::kWarning, "[PlaylistArchiveWorker] an archive is being written, refused: ", job.archive);
        return false;
    }
    // The last archive's thread has ended its work (busy is off): joining is short.
    if (runner.thread.joinable())
        runner.thread.join();
    runner.busy = true;
    // Copied because job is moved into the lambda, and the catch block below still needs the path
    // for its log line.
    const std::string archive = job.archive;
    try
    {
        runner.thread = std::thread(
            [&runner, job = std::move(job), writer = std::move(writer), done = std::move(done)]() mutable {
                SetThreadName(kThreadName);
                const bool written = WriteLogged(job, writer);
                {
                    std::lock_guard<std::mutex> ended(runner.mutex);
                    runner.busy = false;
                }
                // Without a message manager (the library shut down) the answer is dropped.
                juce::MessageManager::callAsync([done = std::move(done), written] { done(written); });
            });
    }
    catch (const std::system_error& e)
    {
        // No thread exists to clear the flag, so it is reset here; otherwise every later Start
        // would be refused.
        runner.busy = false;
        CLOG("playlists", CLog::kError, "[PlaylistArchiveWorker] no thread for ", archive, " : ", e.what());
        return false;
    }
    return true;
}

bool PlaylistArchiveWorker::IsBusy()
{
    Runner& runner = TheRunner();
    std::lock_guard<std::mutex> lock(runner.mutex);
    return runner.busy;
}

// The thread is moved out under the lock but joined after it is released: the worker needs the
// same mutex to clear busy, so joining while holding it would deadlock.
void PlaylistArchiveWorker::WaitUntilIdle()
{
    Runner& runner = TheRunner();
    std::thread ending;
    {
        std::lock_guard<std::mutex> lock(runner.mutex);
        ending = std::move(runner.thread);
    }
    if (ending.joinable())
        ending.join();
}

} // namespace Corvane::JuceCorvaneLib

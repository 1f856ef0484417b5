#include "jucecorvanelib/src/PresetBrowser/PopulationTasks.h"

#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/PresetBrowser/DatabaseLog.h"

#include <algorithm>
#include <list>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace Corvane::JuceCorvaneLib
{

namespace
{
struct Task
{
    std::thread thread;
    std::atomic<bool>* stop = nullptr;
    std::shared_ptr<std::atomic<bool>> ended = std::make_shared<std::atomic<bool>>(false);
};

void JoinAll(std::list<Task>& tasks)
{
    for (Task& task : tasks)
    {
        if (task.thread.joinable())
            task.thread.join();
    }
}

// Trivially destructible: still readable while and after the statics go.
bool gRegistryGone = false;

struct Registry
{
    std::mutex mutex;
    std::list<Task> tasks;

    // The module's statics go at its unload: nothing of a population may
    // run on after them. (Nothing is logged: the log may be gone.)
    ~Registry()
    {
        std::list<Task> left = StopEvery();
        JoinAll(left);
        gRegistryGone = true; // a controller that goes later has nothing to forget
    }

    /** Sets every stop flag and takes every task. */
    std::list<Task> StopEvery()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        for (Task& task : tasks)
        {
            if (task.stop != nullptr)
                *task.stop = true;
            task.stop = nullptr;
        }
        std::list<Task> taken;
        taken.swap(tasks);
        return taken;
    }

    /** Takes the tasks whose work has ended (joining them is short). */
    std::list<Task> TakeEnded()
    {
        std::list<Task> ended;
        for (auto it = tasks.begin(); it != tasks.end();)
        {
            const auto next = std::next(it);
            if (it->ended->load())
                ended.splice(ended.end(), tasks, it);
            it = next;
        }
        return ended;
    }
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}
} // namespace

std::future<void> PopulationTasks::Start(std::function<void()> work, std::atomic<bool>* stop)
{
    if (gRegistryGone)
        return {}; // the module is going: no population starts
    Registry& registry = TheRegistry();
    std::list<Task> ended;
    std::future<void> future;
    {
        const std::lock_guard<std::mutex> lock(registry.mutex);
        ended = registry.TakeEnded();
        std::packaged_task<void()> task(std::move(work));
        future = task.get_future();
        Task entry;
        entry.stop = stop;
        try
        {
            entry.thread = std::thread([task = std::move(task), done = entry.ended]() mutable {
                task();
                *done = true;
            });
            registry.tasks.push_back(std::move(entry));
        }
        catch (const std::system_error& e)
        {
            // The future then holds a broken promise: the owner logs it as the task's failure.
            CLOG(kDatabaseLog, CLog::kError, "No thread for the database population: ", e.what());
        }
    }
    JoinAll(ended);
    return future;
}

void PopulationTasks::Forget(const std::atomic<bool>* stop)
{
    if (gRegistryGone)
        return;
    Registry& registry = TheRegistry();
    const std::lock_guard<std::mutex> lock(registry.mutex);
    for (Task& task : registry.tasks)
    {
        if (task.stop == stop)
            task.stop = nullptr;
    }
}

void PopulationTasks::StopAll()
{
    if (gRegistryGone)
        return;
    std::list<Task> tasks = TheRegistry().StopEvery();
    if (!tasks.empty())
        CLOG(kDatabaseLog, CLog::kNotice, "Waiting for ", tasks.size(), " population threads before the unload");
    JoinAll(tasks);
}

std::size_t PopulationTasks::CountThreads()
{
    if (gRegistryGone)
        return 0;
    Registry& registry = TheRegistry();
    const std::lock_guard<std::mutex> lock(registry.mutex);
    return registry.tasks.size();
}

} // namespace Corvane::JuceCorvaneLib

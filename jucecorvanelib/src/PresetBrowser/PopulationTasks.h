#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <future>

namespace Corvane::JuceCorvaneLib
{

/** The threads the database populations of every browser in the module
    run on. A host may unload the module while an instance it abandoned
    (a scanner's) still fills the database: its code must not run on in
    unmapped memory. StopAll, run as the module goes (its exit entry, or the
    destruction of its statics at the unload), asks every population still
    running to stop and joins every thread. */
class PopulationTasks
{
public:
    /** Runs the work on a thread of its own; the future holds its outcome
        (an exception it threw). stop, when set, is the work's stop flag:
        StopAll sets it until Forget. */
    static std::future<void> Start(std::function<void()> work, std::atomic<bool>* stop);
    /** The flag's owner goes (it has waited for its work): StopAll leaves
        it alone. */
    static void Forget(const std::atomic<bool>* stop);
    /** Sets every remembered stop flag and joins every thread. Never from
        a population thread. */
    static void StopAll();
    /** Threads not joined yet. */
    static std::size_t CountThreads();
};

} // namespace Corvane::JuceCorvaneLib

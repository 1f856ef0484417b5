/*
 * Keeps a process-wide breach count and the text of the latest breach. The count is atomic and the
 * text has its own mutex, so a reader gets the two separately.
 */
#include "basictools/thread/ThreadRuleBreaches.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

namespace Corvane
{

namespace
{
std::atomic<std::int64_t> gCount{0};
std::mutex gLastMutex;
std::string gLast;
} // namespace

std::string ThreadRuleBreaches::DescribeCurrentThread()
{
    char name[32] = {};
    if (pthread_getname_np(pthread_self(), name, sizeof name) != 0)
        name[0] = '\0';
    return std::string("'") + name + "' (T" + std::to_string(static_cast<long>(::syscall(SYS_gettid))) + ")";
}

void ThreadRuleBreaches::Record(const char* where)
{
    // Built before the lock is taken, so other threads wait only for a string move.
    std::string last = std::string(where != nullptr ? where : "?") + " on thread " + DescribeCurrentThread();
    {
        const std::lock_guard<std::mutex> lock(gLastMutex);
        gLast = std::move(last);
    }
    // Counted after the text is stored, so a thread that sees the new count finds this text or a
    // later one.
    gCount.fetch_add(1);
}

std::int64_t ThreadRuleBreaches::GetCount()
{
    return gCount.load();
}

std::string ThreadRuleBreaches::GetLast()
{
    const std::lock_guard<std::mutex> lock(gLastMutex);
    return gLast;
}

} // namespace Corvane

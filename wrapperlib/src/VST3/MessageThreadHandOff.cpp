/*
 * Passes work from worker threads to the message thread through a mutex-guarded queue of pointers
 * to records on the workers' stacks. Run queues a record, posts a wake-up and sleeps until the
 * record is finished or given up. RunWaiting, called from a posted run or directly, takes the
 * oldest record, runs it unlocked and signals the worker.
 */
#include "wrapperlib/src/VST3/MessageThreadHandOff.h"

#include "basictools/log/CLog.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <utility>

namespace Corvane::WrapperLib
{

namespace
{
/** How often a waiting worker looks whether it should give up. */
constexpr auto kStopLook = std::chrono::milliseconds(5);
} // namespace

MessageThreadHandOff::MessageThreadHandOff() : mAlive(std::make_shared<MessageThreadHandOff*>(this)) {}

MessageThreadHandOff::~MessageThreadHandOff()
{
    mAlive.reset();
}

bool MessageThreadHandOff::Run(const std::function<void()>& work, const std::function<bool()>& stopRequested)
{
    if (PluginMessageThread::IsOnMessageThread())
    {
        // Queueing here would block the very thread that has to serve the queue.
        work();
        return true;
    }
    Waiting waiting;
    waiting.mWork = &work;
    std::unique_lock<std::mutex> lock(mMutex);
    mQueue.push_back(&waiting);
    lock.unlock();
    PostRuns(1);
    lock.lock();
    while (!waiting.mFinished)
    {
        // A record no longer queued has been taken by the message thread, which still uses this
        // stack frame, so giving up is possible only while it is found here.
        const auto queued = std::find(mQueue.begin(), mQueue.end(), &waiting);
        if (queued != mQueue.end() && stopRequested && stopRequested())
        {
            mQueue.erase(queued);
            return false;
        }
        // The runs declined while held are posted again once it ends.
        if (mDeclined && !HoldsFirst())
        {
            mDeclined = false;
            // One run per queued piece: with three waiting, three are posted, and a run that finds
            // the queue empty does nothing.
            const auto runs = static_cast<int>(mQueue.size());
            lock.unlock();
            PostRuns(runs);
            lock.lock();
            continue;
        }
        // The timeout matters because neither a stop request nor the end of a hold signals the
        // condition.
        mDone.wait_for(lock, kStopLook);
    }
    if (waiting.mFailure != nullptr)
        std::rethrow_exception(waiting.mFailure);
    return true;
}

bool MessageThreadHandOff::RunWaiting()
{
    std::unique_lock<std::mutex> lock(mMutex);
    if (mQueue.empty())
        return false;
    if (HoldsFirst())
    {
        mDeclined = true;
        return false;
    }
    Waiting* waiting = mQueue.front();
    mQueue.pop_front();
    // The work runs without the mutex, so other workers can queue meanwhile.
    lock.unlock();
    std::exception_ptr failure;
    try
    {
        (*waiting->mWork)();
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    lock.lock();
    // Both fields are set under the mutex; once it is released the worker may return and its
    // record vanish.
    waiting->mFailure = failure;
    waiting->mFinished = true;
    lock.unlock();
    mDone.notify_all();
    return true;
}

void MessageThreadHandOff::SetHold(std::function<bool()> held, std::chrono::milliseconds longest, Clock clock)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mHold = std::move(held);
    mLongestHold = longest;
    mClock = std::move(clock);
}

bool MessageThreadHandOff::HoldsFirst()
{
    if (mQueue.empty() || !mHold || !mHold())
        return false;
    Waiting& first = *mQueue.front();
    const auto now = mClock();
    if (!first.mHeldSince)
    {
        first.mHeldSince = now;
        mHeldCount.fetch_add(1);
    }
    // The start time is kept when a hold ends and returns: with a limit of 100 ms, a piece first
    // held at 0 is let through at 100.
    return now - *first.mHeldSince < mLongestHold;
}

std::int64_t MessageThreadHandOff::GetHeldCount() const
{
    return mHeldCount.load();
}

void MessageThreadHandOff::PostRuns(int count)
{
    // Posted runs hold only a weak reference, so one arriving after destruction does nothing.
    const std::weak_ptr<MessageThreadHandOff*> alive = mAlive;
    for (int run = 0; run < count; ++run)
        if (!juce::MessageManager::callAsync([alive] {
                if (const auto self = alive.lock())
                    (*self)->RunWaiting();
            }))
            CLOG("preset", CLog::kError, "Could not post work to the message thread: it runs in the thread's waits");
}

} // namespace Corvane::WrapperLib

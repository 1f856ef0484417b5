#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace Corvane::WrapperLib
{

/** Work a worker hands to the message thread and waits for: a preset
    load's application reaches the parameter listeners, the editor's
    widgets among them, so it runs where they live. The work is posted to
    the message thread, and the message thread's own waits for the worker
    run it too (RunWaiting), so neither ever waits for the other. Workers
    that hand off at once queue: each piece runs once, in the order handed
    off. While the hold says so (a host's save is open), nothing handed off
    runs: the waiting workers post it again once the hold ends. */
class MessageThreadHandOff
{
public:
    MessageThreadHandOff();
    ~MessageThreadHandOff();
    MessageThreadHandOff(const MessageThreadHandOff&) = delete;
    MessageThreadHandOff& operator=(const MessageThreadHandOff&) = delete;

    /** Runs the work on the message thread, at once when the calling
        thread may do message-thread work, and returns once it ran (an
        exception it threw is thrown here). False when given up before it
        started, because stopRequested said so. */
    bool Run(const std::function<void()>& work, const std::function<bool()>& stopRequested);

    /** Message thread: runs the first work waiting, if any; whether one
        ran. None runs while held. */
    bool RunWaiting();

    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    /** Whether work waits (any thread, quick, taking no lock of the
        hand-off's callers); set before any worker hands off. A piece waits
        at most `longest` in all, however often the hold comes back, as the
        clock measures it. */
    void SetHold(std::function<bool()> held, std::chrono::milliseconds longest,
                 Clock clock = [] { return std::chrono::steady_clock::now(); });
    /** How many pieces waited for the hold at least once. */
    std::int64_t GetHeldCount() const;

private:
    /** Posts that many runs of the first work waiting to the message thread. */
    void PostRuns(int count);
    /** Whether the first piece waiting waits for the hold; under the mutex. */
    bool HoldsFirst();

    /** One handed-off piece; lives on its worker's stack until it ran or was given up. */
    struct Waiting
    {
        const std::function<void()>* mWork = nullptr;
        bool mFinished = false;
        /** When the hold first kept it waiting. */
        std::optional<std::chrono::steady_clock::time_point> mHeldSince;
        std::exception_ptr mFailure;
    };

    std::mutex mMutex;
    std::condition_variable mDone;
    /** Work not yet taken by the message thread, oldest first. */
    std::deque<Waiting*> mQueue;
    std::function<bool()> mHold;
    std::chrono::milliseconds mLongestHold{0};
    Clock mClock;
    /** The message thread declined a run while held: one run per piece
        waiting is posted again after. */
    bool mDeclined = false;
    std::atomic<std::int64_t> mHeldCount{0};
    /** Posted runs check it is still alive. */
    std::shared_ptr<MessageThreadHandOff*> mAlive;
};

} // namespace Corvane::WrapperLib

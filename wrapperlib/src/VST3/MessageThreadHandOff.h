#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

namespace Corvane::WrapperLib
{

/** Work a worker hands to the message thread and waits for: a preset
    load's application reaches the parameter listeners, the editor's
    widgets among them, so it runs where they live. The work is posted to
    the message thread, and the message thread's own waits for the worker
    run it too (RunWaiting), so neither ever waits for the other. Workers
    that hand off at once queue: each piece runs once, in the order handed
    off. */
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

    /** Message thread: runs the first work waiting, if any; whether one ran. */
    bool RunWaiting();

private:
    /** One handed-off piece; lives on its worker's stack until it ran or was given up. */
    struct Waiting
    {
        const std::function<void()>* mWork = nullptr;
        bool mFinished = false;
        std::exception_ptr mFailure;
    };

    std::mutex mMutex;
    std::condition_variable mDone;
    /** Work not yet taken by the message thread, oldest first. */
    std::deque<Waiting*> mQueue;
    /** Posted runs check it is still alive. */
    std::shared_ptr<MessageThreadHandOff*> mAlive;
};

} // namespace Corvane::WrapperLib

#pragma once

#include <condition_variable>
#include <cstdint>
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
    run it too (RunWaiting), so neither ever waits for the other. One piece
    of work at a time; the workers that use it are serialised already. */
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

    /** Message thread: runs the work waiting, if any; whether one ran. */
    bool RunWaiting();

private:
    std::mutex mMutex;
    std::condition_variable mDone;
    /** The waiting work; the worker keeps it alive until it ran. */
    const std::function<void()>* mWaiting = nullptr;
    std::uint64_t mHandedOff = 0;
    std::uint64_t mFinished = 0;
    std::exception_ptr mFailure;
    /** Posted runs check it is still alive. */
    std::shared_ptr<MessageThreadHandOff*> mAlive;
};

} // namespace Corvane::WrapperLib

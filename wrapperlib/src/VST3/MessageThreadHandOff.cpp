#include "wrapperlib/src/VST3/MessageThreadHandOff.h"

#include "basictools/log/CLog.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"

#include <juce_events/juce_events.h>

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
        work();
        return true;
    }
    std::unique_lock<std::mutex> lock(mMutex);
    mWaiting = &work;
    mFailure = nullptr;
    const std::uint64_t ticket = ++mHandedOff;
    lock.unlock();
    const std::weak_ptr<MessageThreadHandOff*> alive = mAlive;
    if (!juce::MessageManager::callAsync([alive] {
            if (const auto self = alive.lock())
                (*self)->RunWaiting();
        }))
        CLOG("preset", CLog::kError, "Could not post work to the message thread: it runs in the thread's waits");
    lock.lock();
    while (mFinished < ticket)
    {
        if (mWaiting == &work && stopRequested && stopRequested())
        {
            mWaiting = nullptr;
            return false;
        }
        mDone.wait_for(lock, kStopLook);
    }
    if (mFailure != nullptr)
        std::rethrow_exception(std::exchange(mFailure, nullptr));
    return true;
}

bool MessageThreadHandOff::RunWaiting()
{
    std::unique_lock<std::mutex> lock(mMutex);
    const std::function<void()>* work = std::exchange(mWaiting, nullptr);
    if (work == nullptr)
        return false;
    const std::uint64_t ticket = mHandedOff;
    lock.unlock();
    std::exception_ptr failure;
    try
    {
        (*work)();
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    lock.lock();
    mFailure = failure;
    mFinished = ticket;
    lock.unlock();
    mDone.notify_all();
    return true;
}

} // namespace Corvane::WrapperLib

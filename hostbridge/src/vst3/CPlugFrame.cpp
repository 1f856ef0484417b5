#include "hostbridge/src/vst3/CPlugFrame.h"

#include "basictools/log/CLog.h"
#include "platform/aax/AAX_IViewContainer.h"

#include <poll.h>

#include <algorithm>

namespace Corvane::HostBridge
{

using namespace Steinberg;

CPlugFrame::CPlugFrame(AAX_IViewContainer* viewContainer, Clock clock)
    : mViewContainer(viewContainer), mClock(clock ? std::move(clock) : Clock(&std::chrono::steady_clock::now))
{
}

CPlugFrame::~CPlugFrame()
{
    for (const EventHandlerEntry& entry : mEventHandlers)
        entry.handler->release();
    for (const TimerEntry& entry : mTimers)
        entry.handler->release();
}

tresult PLUGIN_API CPlugFrame::queryInterface(const TUID iid, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, IPlugFrame::iid))
    {
        addRef();
        *obj = static_cast<IPlugFrame*>(this);
        return kResultOk;
    }
    if (FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid))
    {
        addRef();
        *obj = static_cast<Linux::IRunLoop*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API CPlugFrame::addRef()
{
    return static_cast<uint32>(mRefCount.fetch_add(1) + 1);
}

uint32 PLUGIN_API CPlugFrame::release()
{
    const std::int32_t count = mRefCount.fetch_sub(1) - 1;
    if (count == 0)
        delete this;
    return static_cast<uint32>(count);
}

tresult PLUGIN_API CPlugFrame::resizeView(IPlugView*, ViewRect* newSize)
{
    if (newSize == nullptr)
        return kInvalidArgument;
    CLOG("gui", CLog::kInfo, "Plugin ask to resize width=", newSize->getWidth(), " height=", newSize->getHeight());
    if (mViewContainer != nullptr)
    {
        AAX_Point size;
        size.vert = static_cast<float>(newSize->bottom - newSize->top);
        size.horz = static_cast<float>(newSize->right - newSize->left);
        mViewContainer->SetViewSize(size);
    }
    return kResultOk;
}

tresult PLUGIN_API CPlugFrame::registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    if (handler == nullptr || fd < 0)
        return kInvalidArgument;
    handler->addRef();
    mEventHandlers.push_back(EventHandlerEntry{handler, fd});
    return kResultTrue;
}

tresult PLUGIN_API CPlugFrame::unregisterEventHandler(Linux::IEventHandler* handler)
{
    bool found = false;
    for (auto it = mEventHandlers.begin(); it != mEventHandlers.end();)
    {
        if (it->handler != handler)
        {
            ++it;
            continue;
        }
        it->handler->release();
        it = mEventHandlers.erase(it);
        found = true;
    }
    return found ? kResultTrue : kInvalidArgument;
}

tresult PLUGIN_API CPlugFrame::registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
    if (handler == nullptr || milliseconds == 0)
        return kInvalidArgument;
    handler->addRef();
    const std::chrono::milliseconds interval(static_cast<std::int64_t>(milliseconds));
    mTimers.push_back(TimerEntry{handler, interval, mClock() + interval});
    return kResultTrue;
}

tresult PLUGIN_API CPlugFrame::unregisterTimer(Linux::ITimerHandler* handler)
{
    bool found = false;
    for (auto it = mTimers.begin(); it != mTimers.end();)
    {
        if (it->handler != handler)
        {
            ++it;
            continue;
        }
        it->handler->release();
        it = mTimers.erase(it);
        found = true;
    }
    return found ? kResultTrue : kInvalidArgument;
}

bool CPlugFrame::IsRegistered(const EventHandlerEntry& entry) const
{
    return std::any_of(mEventHandlers.begin(), mEventHandlers.end(), [&entry](const EventHandlerEntry& e) {
        return e.handler == entry.handler && e.fd == entry.fd;
    });
}

bool CPlugFrame::IsRegistered(const Linux::ITimerHandler* handler) const
{
    return std::any_of(mTimers.begin(), mTimers.end(),
                       [handler](const TimerEntry& e) { return e.handler == handler; });
}

void CPlugFrame::ServiceRunLoop()
{
    // Callbacks may register or unregister handlers (or release the frame's
    // last outside reference), so they run from copies and only while still
    // registered.
    addRef();
    if (!mEventHandlers.empty())
    {
        const std::vector<EventHandlerEntry> entries = mEventHandlers;
        std::vector<pollfd> fds;
        fds.reserve(entries.size());
        for (const EventHandlerEntry& entry : entries)
            fds.push_back(pollfd{entry.fd, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), 0) > 0)
        {
            for (std::size_t i = 0; i < entries.size(); ++i)
                if ((fds[i].revents & (POLLIN | POLLERR | POLLHUP)) != 0 && IsRegistered(entries[i]))
                    entries[i].handler->onFDIsSet(entries[i].fd);
        }
    }
    if (!mTimers.empty())
    {
        const auto now = mClock();
        std::vector<Linux::ITimerHandler*> due;
        for (TimerEntry& entry : mTimers)
            if (now >= entry.due)
            {
                entry.due = now + entry.interval;
                due.push_back(entry.handler);
            }
        for (Linux::ITimerHandler* handler : due)
            if (IsRegistered(handler))
                handler->onTimer();
    }
    release();
}

} // namespace Corvane::HostBridge

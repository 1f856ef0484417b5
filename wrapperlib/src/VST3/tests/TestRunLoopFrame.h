/*
 * Plays the host's side of a plug-in window on Linux, so a test can drive a view's events by hand.
 * The view finds the run loop by asking the frame through queryInterface, then registers its
 * descriptors and timers, which are kept in plain lists. Nothing runs by itself: callbacks happen
 * only inside Turn, on the thread that calls it. The lists are public and unlocked, so tests can
 * inspect them but must stay on one thread.
 */
#pragma once

#include <pluginterfaces/gui/iplugview.h>

#include <poll.h>

#include <algorithm>
#include <vector>

namespace Corvane::WrapperLib::Test
{

/** A host window's frame with the host's run loop: handlers by file
    descriptor and timers, run when the test turns the loop. */
class TestFrame : public Steinberg::IPlugFrame, public Steinberg::Linux::IRunLoop
{
public:
    Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView*, Steinberg::ViewRect* size) override
    {
        // Only records the wish; the view is not told of a new size. size is read without a check
        // and must not be null.
        resizes.push_back(*size);
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API registerEventHandler(Steinberg::Linux::IEventHandler* handler,
                                                       Steinberg::Linux::FileDescriptor fd) override
    {
        handlers.emplace_back(handler, fd);
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override
    {
        // Drops every entry of the handler, as one handler may have registered several
        // descriptors.
        handlers.erase(std::remove_if(handlers.begin(), handlers.end(),
                                      [handler](const auto& entry) { return entry.first == handler; }),
                       handlers.end());
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API registerTimer(Steinberg::Linux::ITimerHandler* handler,
                                                Steinberg::Linux::TimerInterval milliseconds) override
    {
        timers.push_back(handler);
        // Kept for the test to look at; Turn ignores it and fires each timer once per turn,
        // however short or long its interval.
        lastTimerInterval = milliseconds;
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override
    {
        timers.erase(std::remove(timers.begin(), timers.end(), handler), timers.end());
        return Steinberg::kResultOk;
    }
    /** One turn: waits up to 10 ms for a registered descriptor, runs the
        handlers of the ready ones, then every timer. */
    void Turn()
    {
        std::vector<pollfd> fds;
        for (const auto& entry : handlers)
            fds.push_back(pollfd{entry.second, POLLIN, 0});
        // Without descriptors there is no wait at all. A timeout (0) or an error (-1) skips the
        // handlers, and the timers still run.
        if (!fds.empty() && ::poll(fds.data(), fds.size(), 10) > 0)
            for (std::size_t i = 0; i < fds.size() && i < handlers.size(); ++i)
                if ((fds[i].revents & POLLIN) != 0)
                    handlers[i].first->onFDIsSet(fds[i].fd);
        // Iterates over a copy, because onTimer may register or unregister timers, which would
        // invalidate iterators into the live list.
        for (Steinberg::Linux::ITimerHandler* timer : std::vector<Steinberg::Linux::ITimerHandler*>(timers))
            timer->onTimer();
    }

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** object) override
    {
        // The two bases lie at different addresses inside the object, so the pointer must be cast
        // to the requested interface before it becomes a void*.
        if (Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::Linux::IRunLoop::iid))
        {
            *object = static_cast<Steinberg::Linux::IRunLoop*>(this);
            return Steinberg::kResultOk;
        }
        // FUnknown is reachable through both bases; answering it through IPlugFrame settles which
        // one.
        if (Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::IPlugFrame::iid) ||
            Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::FUnknown::iid))
        {
            *object = static_cast<Steinberg::IPlugFrame*>(this);
            return Steinberg::kResultOk;
        }
        *object = nullptr;
        return Steinberg::kNoInterface;
    }
    // The frame is not counted: it belongs to the test, release never deletes it, and it must
    // outlive whoever holds a pointer to it.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    std::vector<std::pair<Steinberg::Linux::IEventHandler*, int>> handlers;
    std::vector<Steinberg::Linux::ITimerHandler*> timers;
    Steinberg::Linux::TimerInterval lastTimerInterval = 0;
    std::vector<Steinberg::ViewRect> resizes;
};

} // namespace Corvane::WrapperLib::Test

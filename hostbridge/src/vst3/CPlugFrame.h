#pragma once

#include <pluginterfaces/gui/iplugview.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

class AAX_IViewContainer;

namespace Corvane::HostBridge
{

/** The plug-in editor's frame inside the AAX view container: resize
    requests of the view size the container, and (Linux) the host run loop
    through which the editor's toolkit gets its file descriptors watched and
    its timers called. The run loop is serviced by ServiceRunLoop from the
    GUI timer; everything runs on the GUI thread.

    Reference counted, created with a count of 1; destroys itself when the
    count reaches 0. */
class CPlugFrame : public Steinberg::IPlugFrame, public Steinberg::Linux::IRunLoop
{
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    /** The container is not owned. The clock decides when timers are due. */
    CPlugFrame(AAX_IViewContainer* viewContainer, Clock clock);

    CPlugFrame(const CPlugFrame&) = delete;
    CPlugFrame& operator=(const CPlugFrame&) = delete;

    //--- FUnknown: answers FUnknown, IPlugFrame and IRunLoop
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

    //--- IPlugFrame
    /** Sizes the container to the new rectangle; the view is not called back. */
    Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;

    //--- Linux::IRunLoop
    Steinberg::tresult PLUGIN_API registerEventHandler(Steinberg::Linux::IEventHandler* handler,
                                                       Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer(Steinberg::Linux::ITimerHandler* handler,
                                                Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override;

    /** Calls the handlers of descriptors that are ready now (no waiting) and
        the timers that are due. */
    void ServiceRunLoop();
    /** The container is going away: later resize requests are ignored. */
    void ForgetViewContainer() { mViewContainer = nullptr; }

    std::size_t GetEventHandlerCount() const { return mEventHandlers.size(); }
    std::size_t GetTimerCount() const { return mTimers.size(); }

protected:
    virtual ~CPlugFrame();

private:
    struct EventHandlerEntry
    {
        Steinberg::Linux::IEventHandler* handler;
        Steinberg::Linux::FileDescriptor fd;
    };
    struct TimerEntry
    {
        Steinberg::Linux::ITimerHandler* handler;
        std::chrono::milliseconds interval;
        std::chrono::steady_clock::time_point due;
    };

    bool IsRegistered(const EventHandlerEntry& entry) const;
    bool IsRegistered(const Steinberg::Linux::ITimerHandler* handler) const;

    std::atomic<std::int32_t> mRefCount{1};
    AAX_IViewContainer* mViewContainer;
    Clock mClock;
    /** Registered handlers hold one reference each. */
    std::vector<EventHandlerEntry> mEventHandlers;
    std::vector<TimerEntry> mTimers;
};

} // namespace Corvane::HostBridge

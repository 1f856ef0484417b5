#pragma once

#include <juce_events/juce_events.h>

namespace Corvane::WrapperLib
{

class BaseController;

/** The controller's door to the message thread: runs posted controller
    messages there and drives the controller's deferred duties with five
    timers. Deleting it stops the timers; messages still queued for it are
    dropped by the GUI library. Message thread only, except posting. */
class BaseControllerMessageListener : public juce::MessageListener, public juce::MultiTimer
{
public:
    enum TimerId : int
    {
        kEngineDisposalTimer = 0,
        kHardwareLongPressTimer = 1,
        kKeyboardFocusTimer = 2,
        kPartTabLongPressTimer = 3,
        kPreviewCleanupTimer = 4,
        kOwedRestartTimer = 5,
        kTimerCount = 6
    };

    /** controller may be null: the listener then ignores everything. */
    explicit BaseControllerMessageListener(BaseController* controller) : mController(controller) {}
    /** The GUI library deletes the timers with the listener. */
    ~BaseControllerMessageListener() override = default;

    BaseControllerMessageListener(const BaseControllerMessageListener&) = delete;
    BaseControllerMessageListener& operator=(const BaseControllerMessageListener&) = delete;

    /** Runs the effect of a PostMessageToMessageQueue; ignores other messages
        and unknown kinds. */
    void handleMessage(const juce::Message& message) override { Run(mController, message); }
    /** What handleMessage does, for a message run at once on the message
        thread. */
    static void Run(BaseController* controller, const juce::Message& message);
    /** Runs the timer's duty; a duty that is done stops its timer. */
    void timerCallback(int timerId) override;
    /** A terminated instance has no duty left to run. */
    void StopAllTimers()
    {
        for (int timerId = 0; timerId < kTimerCount; ++timerId)
            stopTimer(timerId);
    }

private:
    BaseController* mController;
};

} // namespace Corvane::WrapperLib

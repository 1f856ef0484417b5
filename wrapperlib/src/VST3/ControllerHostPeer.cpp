/*
 * Carries out what the host conversation asks of the controller: restart requests to the host,
 * work for the message thread, a rest timer and the host's values. Values go on to the
 * controller's value entry.
 */
#include "wrapperlib/src/VST3/ControllerHostPeer.h"

#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <utility>

namespace Corvane::WrapperLib
{

bool ControllerHostPeer::IsOnMessageThread() const
{
    return PluginMessageThread::IsOnMessageThread();
}

bool ControllerHostPeer::TellHost(std::int32_t flags)
{
    // False tells the caller that there was no handler to ask. True says only that the call was
    // made: the host's own result is not passed on.
    if (mController.componentHandler == nullptr)
        return false;
    mController.componentHandler->restartComponent(flags);
    return true;
}

void ControllerHostPeer::Post(std::function<void()> work)
{
    // The lambda holds only a weak pointer to the alive token, so work still queued when the
    // controller goes is dropped instead of running on a dead object.
    juce::MessageManager::callAsync(
        [alive = std::weak_ptr<BaseController*>(mController.mAlive), work = std::move(work)] {
            if (const auto self = alive.lock(); self != nullptr && *self != nullptr)
                work();
        });
}

bool ControllerHostPeer::StartRestTimer(int milliseconds)
{
    mController.StartControllerTimer(BaseControllerMessageListener::kOwedRestartTimer, milliseconds);
    // The start gives no result here, so the answer comes from asking whether the timer now runs.
    return mController.IsControllerTimerRunning(BaseControllerMessageListener::kOwedRestartTimer);
}

std::chrono::steady_clock::time_point ControllerHostPeer::Now() const
{
    return std::chrono::steady_clock::now();
}

bool ControllerHostPeer::IsLoadHoldingHostValues()
{
    return mController.mValueEntry.IsLoadHoldingHostValues();
}

std::vector<bool> ControllerHostPeer::KeepOfPass(const std::vector<HostValueInbox::Entry>& entries)
{
    return HardwareSteps::CoalesceFilterPresses(entries,
                                                mController.GetReservedVstParamIdByName("Select TasteraMk2 Filter"));
}

void ControllerHostPeer::ApplyHostValue(std::uint32_t id, double value, bool holdable)
{
    mController.mValueEntry.SetParamNormalizedSteps(id, value, holdable);
}

} // namespace Corvane::WrapperLib

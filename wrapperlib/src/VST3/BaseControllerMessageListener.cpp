/*
 * Turns posted controller messages and timer ticks into calls on the controller. Run unpacks a
 * message and picks the call by its kind; it serves both queued messages and those
 * BaseController::RunOrPost runs at once on the message thread. timerCallback does the same for
 * timer ids, and the duty's return value decides whether its timer goes on. Both log what a call
 * throws instead of letting it through to the message loop.
 */
#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"

#include "basictools/log/CLog.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/PostMessageToMessageQueue.h"

#include <exception>

namespace Corvane::WrapperLib
{

void BaseControllerMessageListener::Run(BaseController* controller, const juce::Message& message)
{
    const auto* posted = dynamic_cast<const PostMessageToMessageQueue*>(&message);
    if (controller == nullptr || posted == nullptr)
        return;
    // The message loop is a boundary: nothing may escape into it.
    try
    {
        // The meaning of the two integers depends on the kind. The first is an origin for
        // parameter writes but a slot for the mapping kinds; the cast restores unsigned ids that
        // were posted as signed.
        const auto origin = static_cast<std::uint32_t>(posted->mFirst);
        const auto id = static_cast<std::uint32_t>(posted->mSecond);
        switch (posted->mKind)
        {
        case eSetParamValue:
            controller->SetParamValue(origin, id, posted->mValue);
            break;
        case eSetParamValueFromAnyThread:
            controller->SetParamValueFromAnyThread(origin, id, posted->mValue);
            break;
        case eApplyHostState:
            controller->ApplyHostState();
            break;
        case eRefreshFlaggedSlots:
            // The integers go in reversed order here: the second one, which PostControllerMessage
            // sets to -1, comes first.
            controller->RefreshFlaggedSlots(posted->mSecond, static_cast<std::uint32_t>(posted->mFirst), nullptr);
            break;
        case eShowUnsupportedSampleRate:
            controller->ShowUnsupportedSampleRate();
            break;
        case eLoadMonoStereoDefaultPreset:
            controller->LoadMonoStereoDefaultPreset(posted->mValue);
            break;
        case eSwapMappingSlot:
            controller->GetParamMappingManager().SwapSlot(origin);
            break;
        case eClearMappingSlot:
            // A message carries its flag as a number, so anything above 0.5 counts as true.
            controller->GetParamMappingManager().ClearSlot(origin, posted->mValue.GetFloat() > 0.5f);
            break;
        case eReloadMappings:
            controller->ReloadMappingsAfterLoad(origin);
            break;
        case eApplyHostValues:
            controller->ApplyPendingHostValues();
            break;
        case eCloseUnsupportedSampleRate:
            controller->CloseUnsupportedSampleRate();
            break;
        default:
            break;
        }
    }
    catch (const std::exception& e)
    {
        CLOG("message", CLog::kError, "controller message ", posted->mKind, " failed: ", e.what());
    }
    catch (...)
    {
        CLOG("message", CLog::kError, "controller message ", posted->mKind, " failed");
    }
}

void BaseControllerMessageListener::timerCallback(int timerId)
{
    if (mController == nullptr)
        return;
    try
    {
        bool keepRunning = true;
        switch (timerId)
        {
        case kEngineDisposalTimer:
            keepRunning = mController->DisposePendingEngines();
            break;
        case kHardwareLongPressTimer:
            keepRunning = mController->HandleHardwareLongPress(true);
            break;
        case kKeyboardFocusTimer:
            keepRunning = mController->TakeKeyboardFocus();
            break;
        case kPartTabLongPressTimer:
            keepRunning = mController->HandlePartTabLongPress();
            break;
        case kPreviewCleanupTimer:
            keepRunning = mController->CleanUpPreview();
            break;
        case kOwedRestartTimer:
            keepRunning = mController->TellOwedRestartOnceRested();
            break;
        default:
            // An id without a duty stops its timer instead of ticking for nothing.
            keepRunning = false;
            break;
        }
        // Duties return true while they have work left. CleanUpPreview, for instance, returns
        // false once there is no preview player, which ends its timer.
        if (!keepRunning)
            stopTimer(timerId);
    }
    catch (const std::exception& e)
    {
        // A duty that throws is not tried again; left running, its timer could fail and log on
        // every tick.
        stopTimer(timerId);
        CLOG("message", CLog::kError, "timer ", timerId, " failed: ", e.what());
    }
    catch (...)
    {
        stopTimer(timerId);
        CLOG("message", CLog::kError, "timer ", timerId, " failed");
    }
}

} // namespace Corvane::WrapperLib

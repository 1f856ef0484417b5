// BaseController: work moved to the message thread, the preset manager's
// notifications and the duties of the message listener's timers.

#include "wrapperlib/src/VST3/BaseController.h"

#include "basictools/log/CLog.h"
#include "wrapperlib/src/CorvaneProcessor/Preview/PresetPreviewPlayer.h"
#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/src/VST3/PostMessageToMessageQueue.h"

#include <juce_events/juce_events.h>

#include <array>

namespace Corvane::WrapperLib
{

bool BaseController::PostToMessageThread(std::int32_t kind, std::int32_t first, std::int32_t second,
                                         const ParamValue& value)
{
    // The lock covers both the null check and the post, so a listener replaced or removed under
    // the same mutex cannot vanish between them.
    std::lock_guard<std::mutex> lock(mMessageListenerMutex);
    if (mMessageListener == nullptr)
    {
        CLOG("message", CLog::kError, "no message listener to post controller message ", kind, " to");
        return false;
    }
    // The GUI library takes ownership of the message, so it is not deleted here.
    mMessageListener->postMessage(new PostMessageToMessageQueue(kind, first, second, value));
    return true;
}

// On the message thread the effect is complete when this returns, and the result is true even if
// the run failed, since Run logs errors and keeps them. From other threads, true only means that
// the message was queued.
bool BaseController::RunOrPost(std::int32_t kind, std::int32_t first, std::int32_t second, const ParamValue& value)
{
    if (!PluginMessageThread::IsOnMessageThread())
        return PostToMessageThread(kind, first, second, value);
    const PostMessageToMessageQueue message(kind, first, second, value);
    BaseControllerMessageListener::Run(this, message);
    return true;
}

bool BaseController::PostControllerMessage(std::int32_t kind, std::int32_t argument, float value)
{
    // The slots are flagged before the message goes out, because RunOrPost may handle it at once
    // and the handler must find the flags set.
    if (kind == eRefreshFlaggedSlots)
        for (std::uint32_t slot = 0; slot < kSlotCount; ++slot)
            mLiveSet.GetSlot(slot).mRefreshNeeded = true;
    return RunOrPost(kind, argument, -1, ParamValue(value));
}

void BaseController::LoadMonoStereoDefaultPreset(const ParamValue& value)
{
    const float v = value.IsFloat() ? value.GetFloat() : -1.0f;
    // 1 and 0.5 are exact in binary, so comparing with == is reliable. 0 is accepted for host
    // category 10 alone, and the -1 that stands in for a non-float matches nothing.
    const bool valid = value.IsFloat() && (v == 1.0f || v == 0.5f || (mHostCategory == 10 && v == 0.0f));
    if (!valid)
    {
        CLOG("preset", CLog::kWarning,
             "Unknown value sent to message eLoadMonoStereoDefaultPreset in BaseController, will not load a default "
             "preset.");
        return;
    }
    // A state received from the host wins: a default loaded now would overwrite it.
    if (mHostStateReceived)
        return;

    // Names are tried from the most specific to "Factory", and the first that InitDefaultPreset
    // accepts ends the search. 0.5 tries "MonoToStereo", then "Stereo", then "Factory".
    static const std::array<const char*, 2> kMono = {"Mono", "Factory"};
    static const std::array<const char*, 3> kMonoToStereo = {"MonoToStereo", "Stereo", "Factory"};
    static const std::array<const char*, 2> kStereo = {"Stereo", "Factory"};
    const auto lookUp = [this](const auto& names) {
        for (const char* name : names)
            if (InitDefaultPreset(name))
                return;
    };
    if (v == 1.0f)
        lookUp(kMono);
    else if (v == 0.5f)
        lookUp(kMonoToStereo);
    else
        lookUp(kStereo);

    // Goes on with the record as the last lookup left it, found or not.
    CLOG("state", CLog::kInfo, "[loadMonoStereoDefault] Bank:", mDefaultPreset.id.pack,
         " Preset:", mDefaultPreset.id.name);
    ApplyVariation(v);
    setStateFromPresetData(mDefaultPreset, false);
}

void BaseController::RefreshHardwareDisplay()
{
    if (mOutputHWManager == nullptr)
        return;
    // Without a preset manager the flag counts as false, and the display is still notified with
    // it.
    const bool update = mPresetManager != nullptr && mPresetManager->GetDisplayUpdateState();
    mOutputHWManager->SetDisplayUpdateFlag(update);
    mOutputHWManager->NotifySysExBrowser();
    mOutputHWManager->UpdateControllerModeOutput(update);
}

void BaseController::OnCurrentPresetEdited(const JuceCorvaneLib::PresetDataId&, std::int32_t, std::int32_t)
{
    // Only the first edit gets through: it raises the flag, and later edits stop here until the
    // flag is lowered again, as RefreshHardwareDisplay does when the preset manager reports no
    // update.
    if (mOutputHWManager == nullptr || mOutputHWManager->GetDisplayUpdateFlag())
        return;
    mOutputHWManager->SetDisplayUpdateFlag(true);
    mOutputHWManager->NotifySysExBrowser();
    mOutputHWManager->UpdateControllerModeOutput(true);
}

bool BaseController::CleanUpPreview()
{
    // The result is handed to the listener's timer, so false, also given without a player, stops
    // it.
    return mPreviewPlayer != nullptr && mPreviewPlayer->OnPreviewTimer();
}

void BaseController::PlayPreview(bool play)
{
    if (mPreviewPlayer != nullptr)
        mPreviewPlayer->OpenUrl(play);
}

void BaseController::RefreshKeyColours(std::int32_t)
{
    // kNoParamId matches no single parameter and asks for the full refresh; the argument plays no
    // part.
    UpdateKeyColours(kNoParamId);
}

} // namespace Corvane::WrapperLib

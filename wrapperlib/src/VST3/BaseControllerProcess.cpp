// The controller's audio-thread face: process handed to the audio entry,
// what the entry asks of the engines (a block through the mixer, parameters
// alone, the engines' resets), and the host's activation calls.

#include "wrapperlib/src/CorvaneProcessor/Handlers/PlugInHandler.h"
#include "wrapperlib/src/CorvaneProcessor/Mixer/PlugInsMixer.h"
#include "wrapperlib/src/CorvaneProcessor/PluginsManager/PlugInsManager.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/ProcessDataManager.h"
#include "wrapperlib/src/CorvaneProcessor/Preview/PresetPreviewPlayer.h"
#include "wrapperlib/src/VST3/BaseController.h"

#include <algorithm>

namespace Corvane::WrapperLib
{

namespace
{
/** A reset engine holds no note: no note-off comes for those it held. */
void ForgetHeldNotes(ProcessDataManager* data, std::size_t slot)
{
    if (data != nullptr)
        data->ForgetHeldNotes(static_cast<std::uint32_t>(slot));
}
} // namespace

Steinberg::tresult PLUGIN_API BaseController::process(Steinberg::Vst::ProcessData& data)
{
    // The entry catches and logs what rendering throws.
    return mProcessEntry.Process(data);
}

bool BaseController::MixBlock(Steinberg::Vst::ProcessData& data)
{
    // A load's values going to the engines silence the block; a restore
    // settling on the controller alone sends them nothing: they play on
    // until the loader's fade.
    if (mState.IsLoading() && !IsRestoreSettlingOnController())
        return false;
    PartState& parts = mTransitions.Parts();
    parts.mHostType = mHostType;
    parts.mParallelParts = mTransitions.ParallelParts() ? 1 : 0;
    parts.mPartOption = mPlugInsManager->mWaitForAsyncLoad.load() ? 1 : 0;
    const auto kind = static_cast<std::int32_t>(mPlugInsManager->mTransitionKind.load());
    if (kind == 0)
        parts.mMode = PartState::kModeNone;
    else
        mTransitions.BeginBlock(*mPlugInsManager, mMixerDataManager, kind);
    mTransitions.PrepareFades(*mPlugInsManager);
    const bool rendered = mMixer->Process(data, parts);
    mTransitions.AdvanceFades(*mPlugInsManager, static_cast<std::uint32_t>(data.numSamples));
    if (mPreviewPlayer != nullptr && data.numOutputs > 0 && data.outputs != nullptr)
        mPreviewPlayer->Render(data.outputs[0].channelBuffers32, data.outputs[0].numChannels, data.numSamples);
    return rendered;
}

void BaseController::DeliverParametersOnly(Steinberg::Vst::IParameterChanges* changes)
{
    if (mPlugInsManager == nullptr)
        return;
    const std::size_t slots = mPlugInsManager->mActiveSlots.size();
    for (std::size_t i = 0; i < slots && i < PlugInsManager::kSlotCount; ++i)
    {
        if (mPlugInsManager->mSlotWaiting[i].load() != 0)
            continue;
        std::int32_t expected = 0;
        if (!mPlugInsManager->mSlotLocks[i].compare_exchange_strong(expected, 1))
            continue;
        if (i < mPlugInsManager->mActiveSlots.size())
        {
            PlugInHandler* handler = mPlugInsManager->mActiveSlots[i].mHandler.get();
            if (handler != nullptr && handler->IsInitialized())
                mMixer->ProcessParametersOnly(changes, static_cast<std::uint32_t>(i), *handler);
        }
        mPlugInsManager->mSlotLocks[i].store(0);
    }
}

void BaseController::ResetSlotEngines()
{
    if (mPlugInsManager == nullptr)
        return;
    PlugInsManager& manager = *mPlugInsManager;
    // Processing is off, as for the host's set-up: the engines are taken in
    // turn with a load's binding on another thread.
    const auto engines = manager.LockEngines();
    for (std::size_t i = 0; i < manager.mActiveSlots.size() && i < kSlotCount; ++i)
        if (manager.mActiveSlots[i].HoldsEngine())
        {
            manager.mActiveSlots[i].mHandler->ResetEngine();
            ForgetHeldNotes(mMixerDataManager, i);
        }
}

bool BaseController::ResetSlotEnginesForOfflineRun()
{
    if (mPlugInsManager == nullptr || mState.IsLoading())
        return false;
    PlugInsManager& manager = *mPlugInsManager;
    // Offline the host waits for every block, so the render thread may take
    // the time a reset takes; a slot a load holds is left to the next block.
    const std::size_t slots = std::min<std::size_t>(manager.mActiveSlots.size(), kSlotCount);
    std::size_t claimed = 0;
    for (; claimed < slots; ++claimed)
    {
        std::int32_t expected = 0;
        if (manager.mSlotWaiting[claimed].load() != 0 ||
            !manager.mSlotLocks[claimed].compare_exchange_strong(expected, 1))
            break;
    }
    const bool all = claimed == slots;
    if (all)
        for (std::size_t i = 0; i < slots; ++i)
            if (manager.mActiveSlots[i].HoldsEngine())
            {
                manager.mActiveSlots[i].mHandler->ResetEngine();
                ForgetHeldNotes(mMixerDataManager, i);
            }
    for (std::size_t i = 0; i < claimed; ++i)
        manager.mSlotLocks[i].store(0);
    return all;
}

Steinberg::tresult PLUGIN_API BaseController::setActive(Steinberg::TBool state)
{
    // The processing flag, and the engines' reset when the host activates again.
    mProcessEntry.SetActive(state != 0);
    if (mMixer != nullptr)
    {
        mMixer->SetActive(state != 0);
        if (state == 0 && mPlugInsManager != nullptr)
            mTransitions.Deactivate(*mPlugInsManager);
    }
    if (state != 0 && IsHostedByHostBridge() && mPanicParamId != kNoParamId)
    {
        SetParamValue(2, mPanicParamId, ParamValue(1.0f));
        SetParamValue(2, mPanicParamId, ParamValue(0.0f));
    }
    // A host that read its list before it gave its handler or the state
    // reads the values again before the first block.
    if (state != 0)
        mValueEntry.AnnounceOnFirstActivation();
    return Steinberg::kResultOk;
}

Steinberg::tresult PLUGIN_API BaseController::setProcessing(Steinberg::TBool state)
{
    mProcessEntry.SetProcessing(state != 0);
    return Steinberg::kResultOk;
}

bool BaseController::TakeNoteActivity()
{
    return mProcessEntry.TakeNoteActivity();
}

bool BaseController::IsAudioRunning() const
{
    return mProcessEntry.IsProcessingActive() || mTransitions.IsHeld();
}

} // namespace Corvane::WrapperLib

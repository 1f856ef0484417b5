// The controller's audio-thread face: process with its render and idle
// roads, the silence rules and the output clipper, and the host's activation
// calls.

#include "wrapperlib/src/CorvaneProcessor/Handlers/PlugInHandler.h"
#include "wrapperlib/src/CorvaneProcessor/Mixer/PlugInsMixer.h"
#include "wrapperlib/src/CorvaneProcessor/PluginsManager/PlugInsManager.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/ProcessDataManager.h"
#include "wrapperlib/src/CorvaneProcessor/Preview/PresetPreviewPlayer.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/OutputSoftClipper.h"

#include "basictools/log/CLog.h"

#include <juce_core/juce_core.h>
#include <pluginterfaces/vst/ivstevents.h>

#include <algorithm>
#include <cstring>
#include <exception>

namespace Corvane::WrapperLib
{

namespace
{
constexpr const char* kSourceName = "wrapperlib/src/VST3/BaseController";

/** Puts the host's first-input channel array back on every path out. */
class InputArrayRestorer
{
public:
    InputArrayRestorer(Steinberg::Vst::AudioBusBuffers* bus, Steinberg::Vst::Sample32** original)
        : mBus(bus), mOriginal(original)
    {
    }
    ~InputArrayRestorer()
    {
        if (mBus != nullptr)
            mBus->channelBuffers32 = mOriginal;
    }
    InputArrayRestorer(const InputArrayRestorer&) = delete;
    InputArrayRestorer& operator=(const InputArrayRestorer&) = delete;

private:
    Steinberg::Vst::AudioBusBuffers* mBus;
    Steinberg::Vst::Sample32** mOriginal;
};

/** The assertion facility throws when so configured; the host never sees it. */
void ReportProcessFailure(const char* message) noexcept
{
    try
    {
        CLog::GetInstance().AssertFailed("false", kSourceName, __LINE__, "internal", message);
    }
    catch (...)
    {
    }
}

bool HasNoteEvent(Steinberg::Vst::IEventList* events)
{
    if (events == nullptr)
        return false;
    const Steinberg::int32 count = events->getEventCount();
    for (Steinberg::int32 i = 0; i < count; ++i)
    {
        Steinberg::Vst::Event event{};
        if (events->getEvent(i, event) != Steinberg::kResultOk)
            continue;
        // A note out of the channel or pitch range plays nothing.
        if ((event.type == Steinberg::Vst::Event::kNoteOnEvent || event.type == Steinberg::Vst::Event::kNoteOffEvent) &&
            ProcessDataManager::IsInMidiRange(event))
            return true;
    }
    return false;
}
} // namespace

Steinberg::tresult PLUGIN_API BaseController::process(Steinberg::Vst::ProcessData& data)
{
    mProcessingActive.exchange(true);

    // In-place hosts: the engines must see the input as the host gave it.
    Steinberg::Vst::AudioBusBuffers* replacedBus = nullptr;
    Steinberg::Vst::Sample32** hostInputs = nullptr;
    if (data.numInputs > 0 && data.inputs != nullptr && data.inputs[0].numChannels <= 2 && data.numOutputs > 0 &&
        data.outputs != nullptr && data.inputs[0].channelBuffers32 != nullptr &&
        data.outputs[0].channelBuffers32 != nullptr)
    {
        Steinberg::Vst::AudioBusBuffers& input = data.inputs[0];
        const Steinberg::int32 channels = std::min(input.numChannels, data.outputs[0].numChannels);
        bool copied = false;
        for (Steinberg::int32 c = 0; c < channels; ++c)
        {
            float* in = input.channelBuffers32[c];
            if (in != nullptr && in == data.outputs[0].channelBuffers32[c] && data.numSamples > 0 &&
                static_cast<std::size_t>(data.numSamples) <= mScratchChannels[c].size())
            {
                std::memcpy(mScratchChannels[c].data(), in, static_cast<std::size_t>(data.numSamples) * sizeof(float));
                mInputPointerCopy[c] = mScratchChannels[c].data();
                copied = true;
            }
            else
            {
                mInputPointerCopy[c] = in;
            }
        }
        if (copied)
        {
            replacedBus = &input;
            hostInputs = input.channelBuffers32;
            input.channelBuffers32 = mInputPointerCopy.data();
        }
    }
    Steinberg::tresult result = Steinberg::kResultOk;
    {
        const InputArrayRestorer restorer(replacedBus, hostInputs);
        try
        {
            if (data.numSamples > 0 && data.numOutputs > 0)
            {
                RenderWithCarriedEvents(data);
            }
            else
            {
                // Hosts send a stop's note-offs in calls without frames.
                mCarriedEvents.Keep(data.inputEvents);
                if (data.inputParameterChanges != nullptr && mMixer != nullptr)
                    DeliverParametersOnly(data.inputParameterChanges);
            }
        }
        catch (const std::exception& e)
        {
            ReportProcessFailure(e.what());
            result = Steinberg::kResultFalse;
        }
        catch (...)
        {
            ReportProcessFailure("Unknown error in BaseController process");
            result = Steinberg::kResultFalse;
        }
        mInRender = false;
        if (result == Steinberg::kResultOk && HasNoteEvent(data.inputEvents))
            mNoteActivity.store(1);
        if (data.outputs != nullptr)
            for (Steinberg::int32 b = 0; b < data.numOutputs; ++b)
                OutputSoftClipper::ClipChannels(data.outputs[b].channelBuffers32, data.outputs[b].numChannels,
                                                data.numSamples);
    }
    mInputPointerCopy = {};
    return result;
}

void BaseController::RenderWithCarriedEvents(Steinberg::Vst::ProcessData& data)
{
    if (mCarriedEvents.IsEmpty())
    {
        RenderHostBlock(data);
        return;
    }
    Steinberg::Vst::IEventList* hostEvents = data.inputEvents;
    mCarriedEvents.Attach(hostEvents);
    data.inputEvents = &mCarriedEvents;
    // The host's list is back and the kept events gone on every path out.
    const juce::ScopeGuard restore{[&] {
        data.inputEvents = hostEvents;
        mCarriedEvents.Clear();
    }};
    RenderHostBlock(data);
}

void BaseController::RenderHostBlock(Steinberg::Vst::ProcessData& data)
{
    // An offline run (an export) after realtime blocks starts the engines'
    // sound again, as the host's reset does: what ran free before it, for
    // however long, leaves nothing in the run.
    if (data.processMode != Steinberg::Vst::kOffline)
        mRealtimeSinceReset.store(true, std::memory_order_relaxed);
    else if (mRealtimeSinceReset.load(std::memory_order_relaxed) && ResetSlotEnginesForOfflineRun())
        mRealtimeSinceReset.store(false, std::memory_order_relaxed);
    constexpr auto kSlice = static_cast<Steinberg::int32>(PlugInsMixer::kMaxBlockSize);
    if (data.numSamples <= kSlice)
    {
        RenderBlock(data);
        return;
    }
    // Offline renders come in blocks of 8192 frames and more.
    for (Steinberg::int32 start = 0; start < data.numSamples; start += kSlice)
        RenderBlock(mBlockSlicer.Slice(data, start, std::min(kSlice, data.numSamples - start)));
}

void BaseController::RenderBlock(Steinberg::Vst::ProcessData& data)
{
    if (mMixer == nullptr || mPlugInsManager == nullptr)
        return;
    mInRender = true;
    bool rendered = false;
    // A load's values going to the engines silence the block; a restore
    // settling on the controller alone sends them nothing: they play on
    // until the loader's fade.
    if (!mPresetLoading.load() || IsRestoreSettlingOnController())
    {
        mPartState.mHostType = mHostType;
        mPartState.mParallelParts = mParallelParts.load() ? 1 : 0;
        mPartState.mPartOption = mPlugInsManager->mWaitForAsyncLoad.load() ? 1 : 0;
        const auto kind = static_cast<std::int32_t>(mPlugInsManager->mTransitionKind.load());
        if (kind == 0)
            mPartState.mMode = PartState::kModeNone;
        else
            BeginBlockTransitions(kind);
        PrepareMixFades();
        rendered = mMixer->Process(data, mPartState);
        AdvanceFades(static_cast<std::uint32_t>(data.numSamples));
        const bool loading = mPartState.mLoading[0] != 0 || mPartState.mLoading[1] != 0 || mPartState.mLoading[2] != 0;
        mSlotsLoading.store(loading);
        if (mPreviewPlayer != nullptr && data.numOutputs > 0 && data.outputs != nullptr)
            mPreviewPlayer->Render(data.outputs[0].channelBuffers32, data.outputs[0].numChannels, data.numSamples);
    }
    if (!rendered || !mInitialised || !mSampleRateSupported)
    {
        // The instrument is silent whatever its input.
        for (Steinberg::int32 b = 0; b < data.numOutputs; ++b)
        {
            Steinberg::Vst::AudioBusBuffers& bus = data.outputs[b];
            if (bus.channelBuffers32 == nullptr)
                continue;
            for (Steinberg::int32 c = 0; c < bus.numChannels; ++c)
                if (bus.channelBuffers32[c] != nullptr)
                    std::memset(bus.channelBuffers32[c], 0, static_cast<std::size_t>(data.numSamples) * sizeof(float));
        }
    }
    mInRender = false;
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
            manager.mActiveSlots[i].mHandler->ResetEngine();
}

bool BaseController::ResetSlotEnginesForOfflineRun()
{
    if (mPlugInsManager == nullptr || mPresetLoading.load())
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
                manager.mActiveSlots[i].mHandler->ResetEngine();
    for (std::size_t i = 0; i < claimed; ++i)
        manager.mSlotLocks[i].store(0);
    return all;
}

Steinberg::tresult PLUGIN_API BaseController::setActive(Steinberg::TBool state)
{
    if (state == 0)
        mProcessingActive.store(false);
    // Deactivated and activated again is the host's reset (between two
    // exports, say): the engines start their sound again, so the same notes
    // give the same samples whatever played or ran free before. The first
    // activation finds them as they were made.
    if (state == 0)
        mResetOnActivation.store(mActivated.load());
    else if (mResetOnActivation.exchange(false))
    {
        ResetSlotEngines();
        mRealtimeSinceReset.store(false);
    }
    if (state != 0)
        mActivated.store(true);
    if (mMixer != nullptr)
    {
        mMixer->SetActive(state != 0);
        if (state == 0 && mPlugInsManager != nullptr)
            for (std::size_t i = 0; i < mPlugInsManager->mActiveSlots.size() && i < kSlotCount; ++i)
            {
                mPartState.mKind[i] = 0;
                mPartState.mFade[i] = 0;
                mSlotTransitions[i].mFadeState.exchange(0);
                mSlotTransitions[i].mSwapState.exchange(3);
            }
    }
    if (state != 0 && IsHostedByHostBridge() && mPanicParamId != kNoParamId)
    {
        SetParamValue(2, mPanicParamId, ParamValue(1.0f));
        SetParamValue(2, mPanicParamId, ParamValue(0.0f));
    }
    // A host that read its list before it gave its handler or the state
    // reads the values again before the first block.
    if (state != 0 && !mActivationAnnounced.exchange(true))
        AnnounceValuesOffDefaults();
    return Steinberg::kResultOk;
}

Steinberg::tresult PLUGIN_API BaseController::setProcessing(Steinberg::TBool state)
{
    if (state == 0)
        mProcessingActive.store(false);
    return Steinberg::kResultOk;
}

bool BaseController::TakeNoteActivity()
{
    return mNoteActivity.exchange(0) != 0;
}

} // namespace Corvane::WrapperLib

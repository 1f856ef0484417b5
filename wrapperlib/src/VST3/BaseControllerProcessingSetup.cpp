// The controller's processing set-up: the buses, the plug-ins manager with
// its engines, the supported sample rates, the host's processing set-up and
// the controller services the plug-ins manager calls back.

#include "wrapperlib/src/CorvaneProcessor/Mixer/PlugInsMixer.h"
#include "wrapperlib/src/CorvaneProcessor/PluginsManager/PlugInsManager.h"
#include "wrapperlib/src/CorvaneProcessor/Preview/PresetPreviewPlayer.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/IAudioMappingManager.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/ProcessDataManager.h"
#include "wrapperlib/src/Params/ReservedParamNames.h"
#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/Params/ParameterDescriptors.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/HostDetection.h"
#include "wrapperlib/src/VST3/ControllerProcessDataManager.h"
#include "wrapperlib/src/VST3/PlugInsEngineHost.h"
#include "wrapperlib/src/VST3/PostMessageToMessageQueue.h"
#include "wrapperlib/src/actions/EngineCache.h"

#include "basictools/log/CLog.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/vstspeaker.h>

#include <chrono>
#include <cstring>
#include <stdexcept>

namespace Corvane::WrapperLib
{

namespace
{
// Builds the controller's processing side in two stages. InitProcessing creates the buses, the
// plug-ins manager, the data manager, the mixer and the engine host, and takes the supported rate
// range from slot 0's engine. setupProcessing then holds the host's rate against that range and
// prepares the mixer, streams, preview and entry objects for it, so it depends on limits that
// InitProcessing has stored. The other methods mostly serve lookups of parameter ids, values and
// bytes, and MakeSlotParamContext gathers a slot's parameters for such lookups.
constexpr const char* kInit = "init";
constexpr std::int32_t kMaxBlockOverride = 4095;
/** The instrument type of the plug-in itself, which slot 0's limiter serves. */
constexpr std::int32_t kProductInstrumentType = 2;

/** A bus name as the SDK's 256-character wide text, truncated at 255. */
std::u16string BusName(const char* name)
{
    // Widens one byte at a time, which suits plain ASCII names; a multi-byte UTF-8 character would
    // not survive it.
    std::u16string text;
    for (const char* c = name; *c != '\0' && text.size() < 255; ++c)
        text.push_back(static_cast<char16_t>(*c));
    return text;
}

void AddAudioBus(Steinberg::Vst::BusList& list, const char* name, Steinberg::Vst::BusType type,
                 Steinberg::Vst::SpeakerArrangement arrangement)
{
    // The local string keeps the characters alive for the constructor call. A new SDK object
    // starts with one reference, and owned() takes that one over instead of adding a second, so
    // the list ends up as the sole owner.
    const std::u16string text = BusName(name);
    list.emplace_back(Steinberg::owned(new Steinberg::Vst::AudioBus(
        reinterpret_cast<const Steinberg::Vst::TChar*>(text.c_str()), type,
        Steinberg::Vst::BusInfo::kDefaultActive, arrangement)));
}

void AddEventBus(Steinberg::Vst::BusList& list, const char* name, Steinberg::int32 channels)
{
    const std::u16string text = BusName(name);
    list.emplace_back(Steinberg::owned(new Steinberg::Vst::EventBus(
        reinterpret_cast<const Steinberg::Vst::TChar*>(text.c_str()), Steinberg::Vst::kMain,
        Steinberg::Vst::BusInfo::kDefaultActive, channels)));
}

/** Non-zero with exactly two speakers. */
bool IsStereoArrangement(Steinberg::Vst::SpeakerArrangement arrangement)
{
    // The SDK counts speakers as set bits in the mask, so any two speakers pass, not just left and
    // right.
    return arrangement != 0 && Steinberg::Vst::SpeakerArr::getChannelCount(arrangement) == 2;
}
} // namespace

//--- Initialisation -------------------------------------------------------------

std::unique_ptr<IProcessDataManager> BaseController::CreateProcessDataManager()
{
    return std::make_unique<ControllerProcessDataManager>(*this);
}

// The position in kWellKnownParamNames is the index GetWellKnownParamId expects, so the table's
// order matters. The result is empty for an unknown name as well as for a part that lacks the
// parameter.
std::optional<std::uint32_t> BaseController::GetWellKnownParamIdByName(std::string_view name, std::size_t part) const
{
    for (std::size_t i = 0; i < kWellKnownParamNames.size(); ++i)
        if (kWellKnownParamNames[i] == name)
            return GetWellKnownParamId(i, part);
    return std::nullopt;
}

// May run again: buses and earlier objects are dropped before new ones are made. A failed Init or
// factory load is logged and turns the result false, but the remaining steps still run, so they
// cannot assume that engines exist.
bool BaseController::InitProcessing()
{
    using namespace Steinberg::Vst;
    removeAllBusses();
    AddAudioBus(audioOutputs, "Stereo Out", kMain, SpeakerArr::kStereo);
    AddEventBus(eventInputs, "Midi In", 16);

    // The engines go before the objects that reach them.
    mEngineHost.reset();
    // The mixer was built on raw pointers to the data manager and the plug-ins manager, so it goes
    // before both.
    mMixer.reset();
    // Only borrows the object that mProcessDataManager owns, hence cleared before its owner lets
    // go.
    mMixerDataManager = nullptr;
    mProcessDataManager.reset();
    mPlugInsManager.reset();
    mPlugInsManager = std::make_unique<PlugInsManager>();
    // A load waiting for the audio thread's block to end pauses as the
    // controller's other waits for it do.
    mPlugInsManager->SetLockPause([this] { WaitPause(); });
    mProcessDataManager = CreateProcessDataManager();
    // Null if CreateProcessDataManager returns some other kind of IProcessDataManager. No mixer is
    // made then, which is why later uses of both pointers are tested.
    mMixerDataManager = dynamic_cast<ProcessDataManager*>(mProcessDataManager.get());
    if (mMixerDataManager != nullptr)
    {
        mMixer = std::make_unique<PlugInsMixer>(mPlugInsManager.get(), mMixerDataManager);
        mMixer->SetPerformanceManager(mPerformanceManager.get());
    }
    BindSlotPolyLimiter(0, kProductInstrumentType, false);

    bool result = true;
    if (!mPlugInsManager->Init(this, mPerformanceManager.get()))
    {
        result = false;
        CLOG(kInit, CLog::kError, "mPlugInsManager->Init(this) failed: ", CLog::Location{__FILE__, __LINE__, ""},
             " [ ", "Corvane::WrapperLib::BaseController::InitProcessing", " ] ");
    }
    const auto start = std::chrono::steady_clock::now();
    if (!mPlugInsManager->LoadPlugInsFactories())
    {
        result = false;
        CLOG(kInit, CLog::kError, "mPlugInsManager->LoadPlugInsFactories() failed: ",
             CLog::Location{__FILE__, __LINE__, ""}, " [ ", "Corvane::WrapperLib::BaseController::InitProcessing",
             " ] ");
    }
    else if (mPerformanceManager != nullptr)
    {
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
        // The integer division drops the fraction before the cast: 12,700,000 ns is reported as 12
        // ms.
        mPerformanceManager->SetNamedValue("Audio Engine Creation", "ms", static_cast<float>(elapsed / 1000000));
    }

    // The settings are applied even if loading the factories failed; the cache itself is only
    // initialised once they are loaded.
    if (const EngineCache* cache = mLiveSet.GetSlot(0).mEngineCache.get())
    {
        // The manager takes the transition kind and the wait flag with the limits.
        mPlugInsManager->ApplyEngineCacheSettings(cache->GetSettings());
        if (mPlugInsManager->AreFactoriesLoaded())
            mPlugInsManager->InitEngineCache();
    }

    if (mMixerDataManager != nullptr)
        mMixerDataManager->SetUp(this, mPlugInsManager.get());
    if (mMixer != nullptr)
    {
        // The runs the content's slots and engine swaps need, for its engine.
        mMixer->MakeRuns(PlugInsMixer::LayoutOf(*mPlugInsManager));
        // A missing CPU parameter ends the set-up with an exception. That happens before slot 0 is
        // locked below, so no lock is left held, and mEngineHost is still empty.
        const auto cpu = GetParamIdFromName(mLiveSet.GetSlot(0).mInstrumentId, 0, "CPU");
        if (!cpu)
            throw std::out_of_range("ParamInterface for reserved internal CPU not found");
        mMixer->SetLoadParameterId(static_cast<std::int32_t>(*cpu));
    }

    // Slot 0 stays locked while its handler's info is read. The release is a plain call further
    // down, so any new way out between the two has to unlock as well.
    mPlugInsManager->LockSlot(true, 0);
    mPreviewPlayer.reset();
    if (SupportsPresetPreview())
        mPreviewPlayer = std::make_unique<PresetPreviewPlayer>();
    const PlugInHandler* main =
        mPlugInsManager->mActiveSlots.empty() ? nullptr : mPlugInsManager->mActiveSlots[0].mHandler.get();
    // Without a handler in slot 0 there is just the stereo output and the MIDI input, and the rate
    // limits keep their earlier values.
    if (main != nullptr)
    {
        const Processor::Info_V6& info = main->GetInfo();
        if (mMixerDataManager != nullptr)
            mMixerDataManager->SetUpFeedbackStreams(0, info.mFeedbackChannelNumber, 0.0f);
        mLowestSampleRate = info.mSampleRateMin;
        mHighestSampleRate = info.mSampleRateMax;
        SendValuePair(static_cast<std::int32_t>(mLowestSampleRate), static_cast<std::int32_t>(mHighestSampleRate));
        if (info.mInputChannelNumber != 0)
            AddAudioBus(audioInputs, "Stereo In", kMain, SpeakerArr::kStereo);
        if (info.mAuxInputChannelNumber != 0)
        {
            // A standalone host with no main input but an auxiliary one gets "Sidechain" as its
            // main input. With a main input present it stays auxiliary there, while under the
            // "VST2 Wrapper" host name it is main either way.
            const bool mainType =
                mHostName == "VST2 Wrapper" || (IsStandaloneHost() && info.mInputChannelNumber == 0);
            AddAudioBus(audioInputs, "Sidechain", mainType ? kMain : kAux,
                        IsHostedByHostBridge() ? SpeakerArr::kMono : SpeakerArr::kStereo);
        }
        if (info.mMidiOutputFlag)
            AddEventBus(eventOutputs, "Midi Out", 0);
    }
    mPlugInsManager->LockSlot(false, 0);

    // Made last, when the manager it refers to is complete. The callback captures this, so the
    // engine host must not outlive the controller.
    mEngineHost = std::make_unique<PlugInsEngineHost>(*mPlugInsManager, [this] { return RebindSlotEngines(0, {}); });
    return result;
}

//--- Host calls -------------------------------------------------------------------

Steinberg::tresult PLUGIN_API BaseController::setBusArrangements(Steinberg::Vst::SpeakerArrangement* inputs,
                                                                 Steinberg::int32 numIns,
                                                                 Steinberg::Vst::SpeakerArrangement* outputs,
                                                                 Steinberg::int32 numOuts)
{
    // Only the first bus of each direction is examined: two inputs, stereo then mono, are
    // accepted. A count of zero passes without touching the array, and nothing is stored, so
    // agreeing changes no bus.
    if (numIns != 0 && (inputs == nullptr || !IsStereoArrangement(inputs[0])))
        return Steinberg::kResultFalse;
    if (numOuts != 0 && (outputs == nullptr || !IsStereoArrangement(outputs[0])))
        return Steinberg::kResultFalse;
    return Steinberg::kResultTrue;
}

Steinberg::uint32 PLUGIN_API BaseController::getLatencySamples()
{
    // A host asks from any thread, its audio thread's too: the manager keeps
    // the answer as the engines' last change left it.
    return mPlugInsManager == nullptr ? 0 : mPlugInsManager->GetActiveLatency();
}

// A refused sample size leaves processSetup as it was and returns kResultFalse, yet everything
// below is still prepared from the argument. An unsupported rate does not affect the result; it is
// reported by message and clamped.
Steinberg::tresult PLUGIN_API BaseController::setupProcessing(Steinberg::Vst::ProcessSetup& setup)
{
    CLOG(kInit, CLog::kNotice, CLOG_HERE);
    Steinberg::tresult result = Steinberg::kResultOk;
    if (canProcessSampleSize(setup.symbolicSampleSize) != Steinberg::kResultTrue)
    {
        CLOG_LOCATED(kInit, CLog::kError, "AudioEffect::setupProcessing failed ");
        result = Steinberg::kResultFalse;
    }
    else
    {
        processSetup = setup;
    }

    auto rate = static_cast<float>(setup.sampleRate);
    if (rate >= mLowestSampleRate && rate <= mHighestSampleRate)
    {
        mSampleRateSupported = true;
        // Hosts set up processing from their audio threads too: the popup
        // closes on the message thread, after a show posted before.
        RunOrPost(eCloseUnsupportedSampleRate, 0, 0, ParamValue(0.0f));
    }
    else
    {
        // Told once per wrong rate: a user who closed the popup and then
        // picks another wrong rate would otherwise hear nothing.
        const bool told = !mSampleRateSupported && rate == mToldSampleRate;
        // Cleared only after told has read the old state. With a range of 44100 to 96000, a first
        // 192000 posts the message, a repeated 192000 stays silent, and 192000 after a valid 48000
        // posts again.
        mSampleRateSupported = false;
        if (!told)
        {
            mToldSampleRate = rate;
            PostControllerMessage(4, 3, 0.0f);
        }
    }
    // From here on rate is the clamped one: with an upper limit of 96000, a host running at 192000
    // gets a mixer and streams set up for 96000.
    rate = std::min(std::max(rate, mLowestSampleRate), mHighestSampleRate);

    // Stays empty for other hosts and for sizes outside 1 to 4095: a standalone block of 512 is
    // passed on as 512, one of 8192 gives no override.
    std::optional<std::uint32_t> blockOverride;
    if (IsStandaloneHost() && setup.maxSamplesPerBlock >= 1 && setup.maxSamplesPerBlock <= kMaxBlockOverride)
        blockOverride = static_cast<std::uint32_t>(setup.maxSamplesPerBlock);
    SetUpMixer(rate, blockOverride);
    SetUpStreams(rate);

    // A negative size becomes 0 before the conversion, since -1 would otherwise turn into a huge
    // unsigned value.
    const auto blockSize = static_cast<std::size_t>(std::max<Steinberg::int32>(setup.maxSamplesPerBlock, 0));
    // The preview is resampled to the rate the host really runs at.
    if (mPreviewPlayer != nullptr)
        mPreviewPlayer->Prepare(static_cast<int>(blockSize), setup.sampleRate);
    mProcessEntry.Prepare(blockSize,
                          static_cast<std::size_t>(std::max<std::int32_t>(mLiveSet.GetVstParameters().Count(), 0)));
    // The audio thread's mapping work is sized here, never in a block.
    PrepareAudioMappingManager();
    // At 48000 the two steps are 1/240 and 1/96000, and at 96000 half of that, so a ramp advanced
    // once per sample keeps its length in seconds.
    mTransitions.Parts().mFastStep = 200.0f / rate;
    mTransitions.Parts().mSlowStep = 0.5f / rate;
    mValueEntry.AnnounceOnFirstSetup();
    return result;
}

//--- What the plug-ins manager asks of the controller ----------------------------

std::optional<float> BaseController::FindParamFloatValue(std::uint32_t id, const SlotParamContext& context)
{
    // The context already stands for one slot, so the id is reduced to its form within the
    // instrument. A missing parameter and one that holds no float both give an empty result.
    const BaseParameter* param = context.FindParameter(GetIdInInstrument(id));
    if (param == nullptr || !param->GetValue().IsFloat())
        return std::nullopt;
    return param->GetValue().GetFloat();
}

bool BaseController::GetParamDataBytes(std::uint32_t id, std::size_t& size, const void*& bytes)
{
    const auto data = GetParamData(id);
    if (!data)
        return false;
    // Hands on the pointer without copying the bytes. On failure both outputs keep what the caller
    // had in them.
    bytes = data->first;
    size = data->second;
    return true;
}

std::optional<std::uint32_t> BaseController::GetReservedOptionalId(std::size_t index, std::uint32_t slot)
{
    return GetWellKnownParamId(index, slot);
}

float BaseController::GetParamNormalizedValue(std::uint32_t id)
{
    return GetParamFloatValue(id);
}

bool BaseController::GetParamValueBytes(std::uint32_t id, std::size_t& size, const void*& bytes)
{
    const BaseParameter* param = GetParam(id);
    if (param == nullptr)
        return false;
    param->GetValue().GetData(bytes, size);
    return true;
}

bool BaseController::IsSlotEditorVisible(std::uint32_t slot) const
{
    // The range test comes first and guards the array access; a slot past the end counts as not
    // visible.
    return slot < kSlotCount && mEditorOpen[slot].load() != 0;
}

// Collects plain pointers and owns none of the parameters, so a context stops describing its slot
// once the slot's parameters are rebuilt or exchanged. Slot 0 keeps its VST parameters in the
// set's shared container, the other slots in their own records.
SlotParamContext BaseController::MakeSlotParamContext(std::uint32_t slot)
{
    SlotParamContext context;
    InstrumentSlot& record = mLiveSet.GetSlot(slot);
    context.mSlotIndex = slot;
    context.mInstrumentId = record.mInstrumentId;
    context.mInstrument = FindInstrumentParamDesc(record.mInstrumentId);
    for (InternalParam& param : record.mInternalParameters)
        context.mInternalParameters.push_back(&param);
    if (slot == 0)
    {
        const VstParamContainer& container = mLiveSet.GetVstParameters();
        const std::uint32_t count = GetVstParamCount(record.mInstrumentId);
        // Every index gets an entry, whatever Find returns, so that position i in the context
        // remains parameter i.
        for (std::uint32_t i = 0; i < count; ++i)
            context.mVstParameters.push_back(container.Find(i));
    }
    else
    {
        for (const auto& param : record.mVstParameters)
            context.mVstParameters.push_back(param.get());
    }
    return context;
}

} // namespace Corvane::WrapperLib

// Binding plug-in parameters to the engine parameters of a slot's engine:
// every descriptor names its engine parameter by text; the binding records
// the engine ids in the descriptor and pushes the current values, framed by
// the loading marker and an all-sounds-off pulse, then primes the engine.

#include "wrapperlib/src/CorvaneProcessor/PluginsManager/PlugInsManager.h"

#include "wrapperlib/src/CorvaneProcessor/Handlers/PrePlugInHandler.h"
#include "wrapperlib/src/CorvaneProcessor/PluginsManager/IPlugInsManagerController.h"
#include "wrapperlib/src/CorvaneProcessor/PluginsManager/SlotParamContext.h"
#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/Params/ParameterDescriptors.h"
#include "wrapperlib/src/Params/ReservedParamNames.h"

#include "basictools/log/CLog.h"

#include <algorithm>
#include <exception>
#include <string_view>
#include <utility>

namespace Corvane::WrapperLib
{

namespace
{
constexpr const char* kParameters = "parameters";
constexpr std::string_view kPresetLoadingName = "PresetLoading";
constexpr std::string_view kAllSoundsOffName = "VST3_CtrlAllSoundsOff";
// Marks a descriptor without an engine id. Read as a signed 32-bit value it is −1, which is why
// PulseAllSoundsOff can test for it with "< 0".
constexpr std::uint32_t kUnboundEngineId = 0xffffffffu;
// Sizes of the two reserved ranges that OnEngineParamNotFound tolerates: the last 63 internal
// descriptors, and 94 VST descriptors counted from the instrument's mFirstReservedVst.
constexpr std::int64_t kReservedInternalCount = 63;
constexpr std::int64_t kReservedVstCount = 94;
constexpr float kPrimingTempo = 120.0f;

/** The position of "PresetLoading" among the well-known names. */
std::size_t PresetLoadingIndex()
{
    // Searched once, on the first call. If the name were not in the list, the index would equal
    // the list's size, one past its last entry.
    static const std::size_t index = static_cast<std::size_t>(
        std::find(kWellKnownParamNames.begin(), kWellKnownParamNames.end(), kPresetLoadingName) -
        kWellKnownParamNames.begin());
    return index;
}

// An absent callback and one with a null function are both skipped, so callers need no check of
// their own.
void Call(const std::optional<PlugInsManager::BindingCallback>& callback)
{
    if (callback && callback->mFunction != nullptr)
        callback->mFunction(callback->mUserData);
}

/** A descriptor of the send lists whose value the bulk push may send: still
    transmitted and bound, and not ignored on load (flags may have changed
    since the lists were made). */
bool IsSendable(const ParamDescriptor& descriptor)
{
    // kAudioSamplePath overrides kIgnoreOnLoad here: a descriptor with both flags is still pushed.
    // SendBoundValue makes no such exception, so such a value reaches the engine through the bulk
    // push and not through the per-parameter binding.
    const bool ignoredOnLoad =
        descriptor.HasFlag(ParamFlags::kIgnoreOnLoad) && !descriptor.HasFlag(ParamFlags::kAudioSamplePath);
    return !ignoredOnLoad && descriptor.mTransmission != Transmission::kNotTransmitted &&
           descriptor.mEngineParamId.Load() != kUnboundEngineId;
}
} // namespace

bool PlugInsManager::BindSlotParameters(ProcessorSlot& slot, bool sendMode, const SlotParamContext& context,
                                        const std::optional<BindingCallback>& callback)
{
    // Held to the end of the call, so no other holder of the engine lock can change or set up the
    // engine between the raised loading marker and the priming call. The caller may already hold
    // it, as the mutex is recursive.
    const auto engines = LockEngines();
    // An empty slot has nothing to bind and counts as success, even when the context has no
    // instrument.
    if (!slot.HoldsEngine())
        return true;
    if (context.mInstrument == nullptr)
    {
        CLOG(kParameters, CLog::kError, "[XML] Binding between vst3 and engine parameters FAILED for slot ",
             context.mSlotIndex, ": no instrument");
        return false;
    }
    PlugInHandler& handler = *slot.mHandler;
    InstrumentParamDesc& instrument = *context.mInstrument;

    // Looked up once and kept, so that the same ids raise the marker here and lower it after the
    // bulk push. Without a marker the binding runs the same way, only unframed.
    const std::optional<ParamDescriptor> marker = PresetLoadingMarker(handler, context);
    if (marker)
        handler.SetParameterByDescriptor(*marker, 1.0f);

    bool result = PulseAllSoundsOff(handler, instrument);
    // The call stands left of && on purpose: with the operands swapped, a failed pulse would skip
    // the binding of every parameter.
    result = BindAllParameters(slot, context) && result;

    // The lists depend on the processor, so binding another engine of the same processor keeps the
    // existing ones.
    if (context.mSlotIndex < mEngineListenerLists.size() &&
        mEngineListenerLists[context.mSlotIndex].mProcessorId != slot.mProcessorId)
        RebuildEngineListenerLists(context, slot.mProcessorId, handler);

    // Runs even when some parameters failed to bind; IsSendable drops the list entries that still
    // have no engine id.
    SendAllParamsToEngine(context, handler, sendMode, callback);
    if (marker)
        handler.SetParameterByDescriptor(*marker, 0.0f);
    handler.ResetBuffers();

    if (result)
        CLOG(kParameters, CLog::kNotice, "[XML] Binding between vst3 and engine parameters OK");
    else
        CLOG(kParameters, CLog::kError, "[XML] Binding between vst3 and engine parameters FAILED for slot ",
             context.mSlotIndex);

    // CreateProcessorInSlot leaves a handler in the slot when its engine fails to initialise. Such
    // a handler gets this far but must not be asked to process.
    if (handler.IsInitialized())
        PrimeEngine(handler);
    return result;
}

std::optional<ParamDescriptor> PlugInsManager::PresetLoadingMarker(PlugInHandler& handler,
                                                                   const SlotParamContext& context) const
{
    // Context arrays of per-slot ids end at kSlotCount, so a larger index yields no marker. The
    // instrument is dereferenced below without a check; BindSlotParameters has already rejected a
    // null one.
    if (mController == nullptr || context.mSlotIndex >= kSlotCount)
        return std::nullopt;
    const std::optional<std::uint32_t> id =
        mController->GetReservedOptionalId(PresetLoadingIndex(), context.mSlotIndex);
    if (!id)
        return std::nullopt;
    const ParamDescriptor& descriptor = context.mInstrument->GetDescriptor(GetIdInInstrument(*id));
    const std::optional<std::uint32_t> engineId = handler.FindParameterId(descriptor.mProcessorParamName);
    const std::optional<std::uint32_t> preId = handler.FindPreProcessorParameterId(descriptor.mProcessorParamName);
    if (!engineId && !preId)
        return std::nullopt;

    // A private copy: the shared descriptor keeps "PresetLoading" untransmitted.
    ParamDescriptor marker = descriptor;
    // Picks the route from what was found. Engine id 12 and pre-processor id 5 give (12, 5,
    // kToPreAndProcessor); only 12 gives (12, none, kToProcessor); only 5 gives (5, none,
    // kToPreProcessor). In the last case the pre-processor id sits in mEngineParamId, the same
    // layout that InitBindingParamId records.
    if (engineId)
    {
        marker.mEngineParamId = *engineId;
        marker.mPreProcessorParamId = preId;
        marker.mTransmission = preId ? Transmission::kToPreAndProcessor : Transmission::kToProcessor;
    }
    else
    {
        marker.mEngineParamId = *preId;
        marker.mPreProcessorParamId = std::nullopt;
        marker.mTransmission = Transmission::kToPreProcessor;
    }
    return marker;
}

bool PlugInsManager::PulseAllSoundsOff(PlugInHandler& handler, InstrumentParamDesc& instrument) const
{
    // The parameter is optional: an instrument or an engine without it skips the pulse and still
    // reports success.
    const std::optional<std::uint32_t> id = instrument.GetParamIdFromName(std::string(kAllSoundsOffName));
    if (!id)
        return true;
    const ParamDescriptor& descriptor = instrument.GetDescriptor(*id);
    const std::optional<std::uint32_t> engineId = handler.FindParameterId(descriptor.mProcessorParamName);
    if (!engineId)
        return true;
    bool result = true;
    // The pulse comes before BindAllParameters, so the descriptor may have no ids yet and is bound
    // here first. An absent pre-processor id also leads here, so for an engine without one the
    // binding is written again at each pulse.
    if (static_cast<std::int32_t>(descriptor.mEngineParamId.Load()) < 0 || !descriptor.mPreProcessorParamId.Load())
        result = instrument.SetDescriptorPlugInsBinding(
            *id, handler.FindPreProcessorParameterId(descriptor.mProcessorParamName), *engineId);
    // Set to 1 and straight back to 0, so the parameter is left released. The descriptor is a
    // reference into the instrument, not a copy as the loading marker is.
    handler.SetParameterByDescriptor(descriptor, 1.0f);
    handler.SetParameterByDescriptor(descriptor, 0.0f);
    return result;
}

bool PlugInsManager::BindAllParameters(ProcessorSlot& slot, const SlotParamContext& context)
{
    if (!slot.mNeedsBinding)
        return true;
    // Cleared before the work, so the descriptors are walked once per engine even if some fail;
    // the failure shows only in this call's result. Later calls return true at once until the flag
    // is set again.
    slot.mNeedsBinding = false;
    if (context.mInstrument == nullptr)
        return false;
    InstrumentParamDesc& instrument = *context.mInstrument;
    // Ids are laid out in one stride per slot: index 5 in slot 2 becomes 2 * kSlotParamIdStride +
    // 5. Internal parameters carry kInternalParamBit on top, which keeps them apart from VST
    // parameters with the same index.
    const std::uint32_t slotBase = context.mSlotIndex * kSlotParamIdStride;

    bool result = true;
    for (std::size_t k = 0; k < instrument.mInternalParamDescriptors.size(); ++k)
    {
        const auto index = static_cast<std::uint32_t>(k);
        // The binding stands left of && so that one failed descriptor does not stop the rest from
        // being bound.
        result = InitBindingParamId(slot, (slotBase + index) | kInternalParamBit, context.mSlotIndex,
                                    index | kInternalParamBit, instrument.mInternalParamDescriptors[k], instrument,
                                    context) &&
                 result;
    }
    for (std::size_t k = 0; k < instrument.mVstParamDescriptors.size(); ++k)
    {
        const auto index = static_cast<std::uint32_t>(k);
        result = InitBindingParamId(slot, slotBase + index, context.mSlotIndex, index,
                                    instrument.mVstParamDescriptors[k], instrument, context) &&
                 result;
    }
    return result;
}

bool PlugInsManager::InitBindingParamId(ProcessorSlot& slot, std::uint32_t pluginId, std::uint32_t slotIndex,
                                        std::uint32_t idInInstrument, const ParamDescriptor& descriptor,
                                        InstrumentParamDesc& instrument, const SlotParamContext& context)
{
    // The arrays may have a single entry: with one processor only slot index 0 passes, though
    // kSlotCount is 3.
    if (slotIndex >= mActiveSlots.size())
    {
        CLOG(kParameters, CLog::kError, "InitBindingParamId: slot id out of range: ", slotIndex);
        return false;
    }
    if (!slot.HoldsEngine() || descriptor.mProcessorId != slot.mProcessorId)
        return true; // another engine's parameter
    if (descriptor.mTransmission == Transmission::kNotTransmitted)
        return true;
    const std::string& name = descriptor.mProcessorParamName;
    // Logged as an error but counted as success, so a descriptor without an engine name does not
    // make the whole slot's binding fail.
    if (name.empty())
    {
        CLOG(kParameters, CLog::kError, "the parameter ", descriptor.mName,
             " did not provide processor_paramname informations and can't be connected");
        return true;
    }
    if (name == kPresetLoadingName)
    {
        // Sent only as the binding's own loading marker.
        instrument.SetShouldBeSentToEngine(idInInstrument);
        return true;
    }

    PlugInHandler& handler = *slot.mHandler;
    // firstId is the id the descriptor will keep in mEngineParamId: the engine's, or the
    // pre-processor's for kToPreProcessor. secondId is set only for kToPreAndProcessor and is then
    // the pre-processor's id.
    std::uint32_t firstId = kUnboundEngineId;
    std::optional<std::uint32_t> secondId;
    if (descriptor.mTransmission == Transmission::kToPreProcessor)
    {
        if (mPreProcessorHandler == nullptr)
        {
            CLOG("internal", CLog::kError, "could not set bindinginfo of the descriptor ", descriptor.mName);
            return false;
        }
        // Searched in the shared pre-processor handler, not in the slot's own handler.
        const std::optional<std::uint32_t> preId = mPreProcessorHandler->FindPreProcessorParameterId(name);
        if (!preId)
            return OnEngineParamNotFound(instrument, idInInstrument, descriptor, *mPreProcessorHandler);
        firstId = *preId;
    }
    else
    {
        const std::optional<std::uint32_t> engineId = handler.FindParameterId(name);
        if (!engineId)
            return OnEngineParamNotFound(instrument, idInInstrument, descriptor, handler);
        firstId = *engineId;
        // Without a shared pre-processor handler, a kToPreAndProcessor descriptor is bound to the
        // engine alone and secondId stays absent.
        if (descriptor.mTransmission == Transmission::kToPreAndProcessor && mPreProcessorHandler != nullptr)
        {
            const std::optional<std::uint32_t> preId = mPreProcessorHandler->FindPreProcessorParameterId(name);
            if (!preId)
                return OnEngineParamNotFound(instrument, idInInstrument, descriptor, *mPreProcessorHandler);
            secondId = *preId;
            mPreProcessorHandler->BindSharedParameter(*secondId, firstId);
        }
    }

    // Mind the argument order: the pre-processor id goes first and the engine id second, the
    // reverse of firstId and secondId.
    if (!instrument.SetDescriptorPlugInsBinding(idInInstrument, secondId, firstId))
    {
        CLOG("internal", CLog::kError, "could not set bindinginfo of the descriptor ", descriptor.mName);
        return false;
    }
    // Takes the pre-processor id where there is a separate one. For kToPreProcessor there is no
    // secondId, and firstId already is the pre-processor's id.
    if (descriptor.mSendToPreproDuringTransition)
        handler.AddPreProcessorForwardedParameter(secondId.value_or(firstId));
    // A shared parameter is registered under both of its ids, so a change addressed to either one
    // counts as a trigger.
    if (descriptor.mTriggerTransition)
    {
        handler.AddTransitionTriggerParameter(firstId);
        if (secondId)
            handler.AddTransitionTriggerParameter(*secondId);
    }
    // Comes last because the handler is given the descriptor itself, which must hold its new ids
    // by then.
    return SendBoundValue(slot, pluginId, descriptor, firstId, secondId, context);
}

bool PlugInsManager::SendBoundValue(ProcessorSlot& slot, std::uint32_t pluginId, const ParamDescriptor& descriptor,
                                    std::uint32_t firstId, std::optional<std::uint32_t> secondId,
                                    const SlotParamContext& context) const
{
    // The parameter stays bound but keeps the engine's own value for now; not sending counts as
    // success.
    if (descriptor.HasFlag(ParamFlags::kIgnoreOnLoad))
        return true;
    PlugInHandler& handler = *slot.mHandler;

    if (descriptor.mDefaultValue.IsData())
    {
        const void* bytes = nullptr;
        std::size_t size = 0;
        bool known = true;
        // With a controller the bytes are the parameter's current ones; the descriptor's default
        // is used only when there is no controller.
        if (mController != nullptr)
            known = mController->GetParamDataBytes(pluginId, size, bytes);
        else
            descriptor.mDefaultValue.GetData(bytes, size);
        const auto send = [&](std::uint32_t engineId) {
            // SetDataParameter takes the length by pointer, so each send gets a fresh copy; a
            // change made by the first call cannot reach the second.
            auto length = static_cast<std::uint32_t>(size);
            if (known && handler.SetDataParameter(engineId, bytes, &length))
                return true;
            CLOG(kParameters, CLog::kError, "set parameter data failed for param ", descriptor.mName, " param id ",
                 pluginId);
            return false;
        };
        if (descriptor.mTransmission != Transmission::kToPreProcessor && !send(firstId))
            return false;
        return !secondId || send(*secondId);
    }

    // The default serves only without a controller. A controller that finds no value replaces it
    // with an absent one, which ends in the warning below and a false result.
    std::optional<float> value = descriptor.mDefaultValue.GetFloat();
    if (mController != nullptr)
        value = mController->FindParamFloatValue(pluginId, context);
    Processor::ParameterPacket packet;
    // The packet is built by the handler the id belongs to, since the same number may mean another
    // parameter elsewhere. Sending still goes through the slot's handler, and only the packet's
    // value is used.
    const PlugInHandler& packetHandler =
        descriptor.mTransmission == Transmission::kToPreProcessor && mPreProcessorHandler != nullptr
            ? *mPreProcessorHandler
            : handler;
    if (value && packetHandler.CreateParameterPacket(descriptor, *value, packet) &&
        handler.SetParameterByDescriptor(descriptor, packet.mValue))
        return true;
    CLOG(kParameters, CLog::kWarning, "set parameter failed for param ", descriptor.mName, " param id ", pluginId);
    return false;
}

bool PlugInsManager::OnEngineParamNotFound(InstrumentParamDesc& instrument, std::uint32_t idInInstrument,
                                           const ParamDescriptor& descriptor, const PlugInHandler& searched)
{
    // These are the ids already recorded in the descriptor, not results of the search that just
    // failed.
    const std::optional<std::uint32_t> secondId = descriptor.mPreProcessorParamId.Load();
    const std::uint32_t firstId = descriptor.mEngineParamId.Load();
    // Checked before the reserved ranges, so a shared parameter lacking either id fails the
    // binding even if it lies in one of them.
    if (descriptor.mTransmission == Transmission::kToPreAndProcessor && (!secondId || firstId == kUnboundEngineId))
    {
        CLOG(kParameters, CLog::kError, "param `", descriptor.mProcessorParamName, "` with flag `",
             "SharedByPreAndProcessor", "` not found in the engine `", searched.GetName(),
             "`. PreProcessorParamId is: `", secondId ? std::to_string(*secondId) : std::string("nullop"),
             "`. ProcessorParamId is: `", static_cast<std::int32_t>(firstId), "`");
        return false;
    }

    const auto index = static_cast<std::int64_t>(InternalParamIds::GetParamIndex(idInInstrument));
    bool reserved = false;
    if (InternalParamIds::IsInternalParam(idInInstrument))
    {
        const auto count = static_cast<std::int64_t>(instrument.mInternalParamDescriptors.size());
        // Signed 64-bit arithmetic lets the bound go below zero. With 100 internal descriptors,
        // indices 37 to 99 are reserved; with 40 the bound is −23 and all of them are.
        reserved = index >= count - kReservedInternalCount;
    }
    else
    {
        // Pinned ids put parameters added later past the reserved ones.
        const auto first = static_cast<std::int64_t>(instrument.mFirstReservedVst);
        // With mFirstReservedVst at 200, indices 200 to 293 are reserved. The kNoParamId test
        // keeps an unset start from being taken as a real index. MIDI CC helper parameters are
        // tolerated wherever they lie.
        reserved = (instrument.mFirstReservedVst != kNoParamId && index >= first && index < first + kReservedVstCount) ||
                   InstrumentParamDesc::IsMidiCCHelperParam(instrument.mFirstMIDIHelper, idInInstrument);
    }
    if (reserved)
    {
        // Takes the parameter out of transmission, so later bindings return early and IsSendable
        // keeps it out of bulk pushes.
        instrument.SetShouldBeSentToEngine(idInInstrument);
        return true;
    }
    CLOG(kParameters, CLog::kError, "param `", descriptor.mProcessorParamName, "` not found in the engine `",
         searched.GetName(), "`. Meaning VST not recognized");
    return false;
}

float PlugInsManager::EngineScaledValue(const PlugInHandler& handler, const ParamDescriptor& descriptor,
                                        float value) const
{
    if (!descriptor.mIsList)
        return value;
    // For kToPreProcessor, mEngineParamId holds a pre-processor id, so the item count must be
    // asked of the pre-processor; the engine might know that number as another parameter.
    const std::uint32_t engineId = descriptor.mEngineParamId.Load();
    const std::int32_t valueCount = descriptor.mTransmission == Transmission::kToPreProcessor
                                        ? handler.GetPreProcessorValueNb(engineId)
                                        : handler.GetValueNb(engineId);
    // Starts as the unscaled value, which is what the caller gets if the scaling leaves it
    // untouched.
    float result = value;
    PlugInHandler::ScaleParamValueToIProcessor(descriptor, value, valueCount, result); // logs a failure
    return result;
}

void PlugInsManager::SendAllParamsToEngine(const SlotParamContext& context, PlugInHandler& handler, bool sendMode,
                                           const std::optional<BindingCallback>& callback)
{
    // The callback runs three times: before the values are gathered, between gathering and
    // pushing, and after the push. The path without an instrument makes the same three calls, so a
    // callback that counts its phases stays in step.
    Call(callback);
    if (context.mInstrument == nullptr)
    {
        Call(callback);
        Call(callback);
        return;
    }
    InstrumentParamDesc& instrument = *context.mInstrument;
    const auto& lists = sendMode ? instrument.mPresetParams : instrument.mStateParams;
    // Read once, so a change of the transition kind during the gathering cannot split one push
    // between two rules.
    const bool keepUnchanged = mTransitionKind.load() != 0;

    // Values are gathered and scaled first and pushed afterwards in one run. The entries point at
    // the instrument's descriptors, which must stay in place until the push is done.
    std::vector<std::pair<const ParamDescriptor*, float>> floats;
    const auto collectFloats = [&](const std::vector<ParamRef>& refs, std::uint32_t listBit) {
        for (const ParamRef& ref : refs)
        {
            const ParamDescriptor& descriptor = *ref.mDescriptor;
            const BaseParameter* parameter = context.FindParameter(ref.mId | listBit);
            if (parameter == nullptr || !parameter->GetValue().IsFloat() || !IsSendable(descriptor))
                continue;
            // An optimised parameter with no pending change is left out when the transition kind
            // is 0. With any other kind, say 2, it is sent all the same.
            if (descriptor.HasFlag(ParamFlags::kOptimizeLoad) && !parameter->IsChangePending() && !keepUnchanged)
                continue;
            floats.emplace_back(&descriptor, EngineScaledValue(handler, descriptor, parameter->GetValue().GetFloat()));
        }
    };
    collectFloats(lists[InstrumentParamDesc::kInternalFloatKind], kInternalParamBit);
    collectFloats(lists[InstrumentParamDesc::kVstKind], 0);

    // mBytes is borrowed from the parameter, so its value must not change before the push. mSize
    // is not const because SetDataParameter takes its address.
    struct DataValue
    {
        std::uint32_t mSize;
        const void* mBytes;
        std::uint32_t mEngineId;
    };
    std::vector<DataValue> data;
    for (const ParamRef& ref : lists[InstrumentParamDesc::kInternalDataKind])
    {
        const BaseParameter* parameter = context.FindParameter(ref.mId | kInternalParamBit);
        // Unlike the floats, data values are sent whether or not a change is pending;
        // kOptimizeLoad is not consulted.
        if (parameter == nullptr || !IsSendable(*ref.mDescriptor))
            continue;
        const void* bytes = nullptr;
        std::size_t size = 0;
        parameter->GetValue().GetData(bytes, size);
        data.push_back(DataValue{static_cast<std::uint32_t>(size), bytes, ref.mDescriptor->mEngineParamId.Load()});
    }

    if (mController != nullptr)
    {
        // Limiter values skip the IsSendable and pending-change tests; only an untransmitted
        // descriptor holds them back. Being appended last, they are also sent last, so they win
        // over a list value of the same parameter.
        if (const auto limiter = mController->GetSlotPolyLimiterValues(context.mSlotIndex))
        {
            for (const auto& pair : *limiter)
            {
                if (!pair)
                    continue;
                const ParamDescriptor& descriptor = instrument.GetDescriptor(GetIdInInstrument(pair->first));
                if (descriptor.mTransmission == Transmission::kNotTransmitted)
                    continue;
                floats.emplace_back(&descriptor, EngineScaledValue(handler, descriptor, pair->second));
            }
        }
    }

    Call(callback);
    // Data goes before floats, so the engine already has its data blocks when the single values
    // arrive.
    for (DataValue& value : data)
        handler.SetDataParameter(value.mEngineId, value.mBytes, &value.mSize);
    for (const auto& [descriptor, value] : floats)
        handler.SetParameterByDescriptor(*descriptor, value);
    Call(callback);
}

void PlugInsManager::ResizeChannelBuffers(std::vector<std::vector<float>>& group, std::vector<float*>& pointers,
                                          std::uint32_t count, std::uint32_t frames)
{
    group.resize(count);
    // Resizing may move the channels' storage, so all pointers are collected anew; those from an
    // earlier call must not be used. Only added samples are set to 0: growing a channel from 64 to
    // 128 frames clears samples 64 to 127 and keeps the first 64.
    pointers.clear();
    for (std::vector<float>& channel : group)
    {
        channel.resize(frames, 0.0f);
        pointers.push_back(channel.data());
    }
}

void PlugInsManager::PrimeEngine(PlugInHandler& handler)
{
    Processor::IProcessor* processor = handler.GetProcessor();
    if (processor == nullptr)
        return;
    // Nothing thrown by the engine leaves this method. A failed priming is only logged and does
    // not alter the result of BindSlotParameters.
    try
    {
        const Processor::Info_V6& info = handler.GetInfo();
        // The values index mChannelBuffers and mChannelPointers, so their order must match those
        // arrays: input, output, feedback. The buffers are members reused for every engine, which
        // relies on the engine lock held by BindSlotParameters.
        enum Group : std::size_t
        {
            kInputs,
            kOutputs,
            kFeedback
        };
        ResizeChannelBuffers(mChannelBuffers[kInputs], mChannelPointers[kInputs], info.mInputChannelNumber,
                             info.mBlockSize);
        ResizeChannelBuffers(mChannelBuffers[kOutputs], mChannelPointers[kOutputs], info.mOutputChannelNumber,
                             info.mBlockSize);
        ResizeChannelBuffers(mChannelBuffers[kFeedback], mChannelPointers[kFeedback], info.mFeedbackChannelNumber,
                             info.mBlockSize);
        // A group without channels is passed as a null pointer, together with a count of 0.
        const auto pointers = [this](Group group) {
            return mChannelPointers[group].empty() ? nullptr : mChannelPointers[group].data();
        };

        Processor::ProcessData data;
        data.mBasicTime = Processor::TimeInfo{1, mSampleRate, kPrimingTempo, false};
        data.mExtendedTime = Processor::TimeInfo{0, 0.0f, 0.0f, false};
        data.mInputs = pointers(kInputs);
        data.mInputCount = info.mInputChannelNumber;
        data.mOutputs = pointers(kOutputs);
        data.mOutputCount = info.mOutputChannelNumber;
        data.mFeedback = pointers(kFeedback);
        data.mFeedbackCount = info.mFeedbackChannelNumber;
        // Must not exceed the length the channels were given above; both come from the engine's
        // own block size, not from the host's.
        data.mFrameCount = info.mBlockSize;
        processor->Process(&data); // the engine may well refuse it
    }
    catch (const std::exception& e)
    {
        CLOG("process", CLog::kError, "priming call of ", handler.GetName(), " failed: ", e.what());
    }
    catch (...)
    {
        CLOG("process", CLog::kError, "priming call of ", handler.GetName(), " failed");
    }
}

} // namespace Corvane::WrapperLib

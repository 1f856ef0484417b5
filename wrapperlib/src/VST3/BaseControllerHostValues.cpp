// BaseController: host values and the MIDI controller traffic the host
// delivers through the helper parameters, and the hardware encoder helpers.

#include "wrapperlib/src/VST3/BaseController.h"

#include "basictools/log/CLog.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/Params/ParameterNotifier.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/src/VST3/PostMessageToMessageQueue.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>

namespace Corvane::WrapperLib
{

namespace
{
using Steinberg::kResultFalse;
using Steinberg::kResultOk;

constexpr float kRelativeCentre = 0.503937f; // 64/127
constexpr std::size_t kReservedBrowsePreset = 5;
constexpr std::size_t kReservedBrowseFilter = 7;
constexpr std::size_t kReservedProgramChange = 3;
constexpr std::size_t kReservedMidiAssignSelection = 3;
constexpr std::uint32_t kProgramChangeFlag = 0x8000;
/** A host keeps values as floats: what it hands back of the instrument's own
    value differs by no more than this. */
constexpr double kEchoTolerance = 1e-6;

/** value × 127 rounded half away from zero. */
std::int32_t ToMidiByte(double value)
{
    return static_cast<std::int32_t>(std::lround(value * 127.0));
}

} // namespace

//--- getParamNormalized / setParamNormalized -------------------------------------

Steinberg::Vst::ParamValue PLUGIN_API BaseController::getParamNormalized(Steinberg::Vst::ParamID tag)
{
    try
    {
        if (tag == kNoParamId || InternalParamIds::IsInternalParam(tag))
            return 0.0;
        if (const std::optional<double> waiting = mHost.Values().Find(tag))
            return *waiting;
        // A restore that waits for the audio thread's fade answers its values.
        if (const std::optional<double> restored = mState.FindPendingValue(tag))
            return *restored;
        const auto lock = mLiveSet.ReadLock();
        const BaseParameter* param = FindParam(tag, GetLiveSlotData(tag));
        return param != nullptr ? static_cast<double>(param->CopyValue().GetFloat()) : 0.0;
    }
    catch (const std::exception& e)
    {
        CLOG("parameters", CLog::kError, "getParamNormalized(", tag, ") failed: ", e.what());
        return 0.0;
    }
}

Steinberg::tresult PLUGIN_API BaseController::setParamNormalized(Steinberg::Vst::ParamID tag,
                                                                 Steinberg::Vst::ParamValue value)
{
    try
    {
        // A plain value store never waits for the message thread: hosts set
        // values from their automation and worker threads at high rates.
        if (!PluginMessageThread::IsOnMessageThread())
            return QueueHostValue(tag, value);
        const auto call =
            mHost.EnterValueCall([&] { return std::abs(value - getParamNormalized(tag)) > kEchoTolerance; });
        // The values the host's other threads set came first.
        ApplyPendingHostValues();
        return SetParamNormalizedSteps(tag, value);
    }
    catch (const std::exception& e)
    {
        CLOG("parameters", CLog::kError, "setParamNormalized(", tag, ") failed: ", e.what());
    }
    catch (...)
    {
        CLOG("parameters", CLog::kError, "setParamNormalized(", tag, ") failed");
    }
    return kResultFalse;
}

bool BaseController::IsLoadHoldingHostValues()
{
    return mState.IsLoading() || mState.IsRestorePending() ||
           (mPresetManager != nullptr && mPresetManager->IsLoadUnderWay());
}

std::vector<std::uint32_t> BaseController::PresetNavigationParamIds()
{
    std::vector<std::uint32_t> ids;
    for (const char* name : {"Previous Preset", "Next Preset", "Select Preset Timeout", "Validate Preset",
                             "Select TasteraMk2 Filter"})
        if (const auto id = GetReservedVstParamIdByName(name))
            ids.push_back(*id);
    for (const std::uint32_t id : DeclaredHostParamIds())
        if ((GetLiveDescriptor(id).mVstFlags & kProgramChangeFlag) != 0)
            ids.push_back(id);
    return ids;
}

void BaseController::OnPresetLoadsEnded()
{
    mUndo.ResumeAfterLoads();
    // No load is left for an edit to outlive.
    mState.ForgetEdits();
    // The worker's pass may have held values, or a read-back the host was
    // owed, past the load's own end.
    if (!mHost.Values().IsEmpty() || mHost.AreValuesStale())
        PostToMessageThread(eApplyHostValues, 0, 0, ParamValue(0.0f));
}

void BaseController::SetPresetLoading(bool loading)
{
    mState.SetLoading(loading);
    if (loading)
    {
        mHost.NoteLoadBegan();
        return;
    }
    if (mHost.TakeValuesStale())
        mHost.AskReadBack();
    // Values held meanwhile go in after the load, unless another follows.
    if (!mHost.Values().IsEmpty())
        PostToMessageThread(eApplyHostValues, 0, 0, ParamValue(0.0f));
}

Steinberg::tresult PLUGIN_API BaseController::setComponentHandler(Steinberg::Vst::IComponentHandler* handler)
{
    // The message thread reports through the handler: a host that takes it
    // away gets no report after this returns.
    const PluginMessageThread::ScopedLock lock;
    const Steinberg::tresult result = SingleComponentEffect::setComponentHandler(handler);
    if (result == kResultOk && handler != nullptr)
        AnnounceValuesOffDefaults();
    return result;
}

bool BaseController::HasValuesOffDefaults()
{
    const Steinberg::int32 count = getParameterCount();
    for (Steinberg::int32 index = 0; index < count; ++index)
    {
        Steinberg::Vst::ParameterInfo info{};
        // The MIDI helpers list no default a host could show.
        if (getParameterInfo(index, info) != kResultOk || info.defaultNormalizedValue < 0.0 ||
            info.defaultNormalizedValue > 1.0)
            continue;
        if (std::abs(getParamNormalized(info.id) - info.defaultNormalizedValue) > 1e-7)
            return true;
    }
    return false;
}

void BaseController::AnnounceValuesOffDefaults()
{
    if (!mInitialised || componentHandler == nullptr)
        return;
    try
    {
        // Hosts list the parameters at different moments: some before they
        // hand over the handler, some after it, then read only what a
        // restart tells them to read again.
        if (!HasValuesOffDefaults())
            return;
        if (PluginMessageThread::IsOnMessageThread())
            RestartHostComponent(Steinberg::Vst::kParamValuesChanged);
        else
            mHost.AskReadBack();
    }
    catch (const std::exception& e)
    {
        CLOG("parameters", CLog::kError, "Telling the host the values failed: ", e.what());
    }
}

std::vector<std::uint32_t> BaseController::DeclaredHostParamIds()
{
    std::vector<std::uint32_t> ids;
    const VstParamContainer& container = mLiveSet.GetVstParameters();
    const std::int32_t count = container.Count();
    ids.reserve(static_cast<std::size_t>(std::max<std::int32_t>(count, 0)));
    for (std::int32_t index = 0; index < count; ++index)
        if (const VstParam* param = container.GetByIndex(index))
            ids.push_back(param->GetId());
    return ids;
}

Steinberg::tresult BaseController::QueueHostValue(std::uint32_t id, double value)
{
    if (!mHost.Values().IsDeclared(id))
    {
        mHost.NoteUndeclared(id);
        return kResultFalse;
    }
    if (value < 0.0)
        return value == -1.0 ? kResultOk : kResultFalse;
    if (!(value <= 1.0)) // above 1, or not a number
        return kResultFalse;
    mHost.CountValue();
    const HostValueInbox::PutResult stored = mHost.Values().Put(id, value);
    if (stored == HostValueInbox::PutResult::kUnknown)
        return kResultFalse;
    if (stored == HostValueInbox::PutResult::kQueuedFirst && !PostToMessageThread(eApplyHostValues, 0, 0, ParamValue(0.0f)))
    {
        // No listener to take them: applied as the message thread.
        const PluginMessageThread::ScopedLock lock;
        ApplyPendingHostValues();
    }
    return kResultOk;
}

void BaseController::ApplyPendingHostValues()
{
    mHost.ApplyPending();
}

std::uint64_t BaseController::HostValuesAskedSoFar() const
{
    return mHost.AskedSoFar();
}

void BaseController::ApplyHostValuesAskedBefore(std::uint64_t order)
{
    mHost.ApplyArrivedBy(order);
}

Steinberg::tresult BaseController::SetParamNormalizedSteps(std::uint32_t id, double value, bool holdable)
{
    bool declared = false;
    {
        const auto lock = mLiveSet.ReadLock();
        declared = mLiveSet.GetVstParameters().Find(id) != nullptr;
    }
    if (!declared)
    {
        mHost.NoteUndeclared(id);
        return kResultFalse;
    }
    CLOG("parameters", CLog::kInfo, "Controller::setParamNormalized(cc:", id, ") ", value);
    if (value < 0.0)
        return value == -1.0 ? kResultOk : kResultFalse;
    if (!(value <= 1.0)) // above 1, or not a number
        return kResultFalse;
    if (holdable && mHost.IsHeld(id))
    {
        // The host set it after the load or restore it asked for: applied
        // after it, in order; the host reads it back meanwhile.
        CLOG("parameters", CLog::kInfo, "Preset is loading : the host value waits for its end.");
        if (mHost.Values().Put(id, value) != HostValueInbox::PutResult::kUnknown)
        {
            // The hold may have ended since it was looked at, its end's turn
            // taken without this value.
            if (!IsLoadHoldingHostValues())
                PostToMessageThread(eApplyHostValues, 0, 0, ParamValue(0.0f));
            return kResultOk;
        }
        // No room kept for it: refused, and the host reads the values again.
        mHost.MarkValuesStale();
        return kResultFalse;
    }

    // What the value moves (mapped targets included) reaches a shown
    // editor's widgets once per frame.
    struct CoalescingScope
    {
        ParameterNotifier& notifier;
        explicit CoalescingScope(ParameterNotifier& n) : notifier(n) { notifier.BeginGuiCoalescing(); }
        ~CoalescingScope() { notifier.EndGuiCoalescing(); }
        CoalescingScope(const CoalescingScope&) = delete;
        CoalescingScope& operator=(const CoalescingScope&) = delete;
    } coalescing{*mParameterNotifier};
    const std::uint32_t first = GetFirstMIDICCHelperVstIndex(mLiveSet.GetSlot(0).mInstrumentId);
    if (first == kNoParamId || !InstrumentParamDesc::IsMidiCCHelperParam(first, id))
        return HandleHostValue(id, value, first);
    return HandleMidiHelperValue(id, value, first);
}

void BaseController::SetMidiHelperValue(std::uint32_t id, double value)
{
    const auto lock = mLiveSet.ReadLock();
    if (auto* helper = dynamic_cast<VstParam*>(FindParam(id, GetLiveSlotData(id))))
    {
        helper->setNormalized(value);
        helper->SetValue(ParamValue(static_cast<float>(value)), 1, 0);
    }
}

Steinberg::tresult BaseController::HandleMidiHelperValue(std::uint32_t id, double value, std::uint32_t first)
{
    // Without a preset database there is no browser: the value still drives its parameter.
    if (IPresetBrowserController* browser = Browser())
        browser->EmitControllerActivity();
    SetMidiHelperValue(id, value);
    const auto channel = static_cast<std::int32_t>((id - first) / kMidiCcHelperControllersPerChannel);
    const auto controller = static_cast<std::int32_t>((id - first) % kMidiCcHelperControllersPerChannel);
    CLOG("midi", CLog::kDebug, "setParamNormalized: midi cc ", controller, " chan ", channel, " val ", value);

    bool fromRpn = false;
    switch (controller)
    {
    case 98:
    case 99:
    case 100:
    case 101:
    case 6:
    case 38: {
        fromRpn = true;
        const auto byte = static_cast<std::uint8_t>(ToMidiByte(value));
        const MidiRPNMessage message = mMidiRpn.Feed(channel, controller, byte);
        if (message.mValid)
        {
            std::uint32_t target = kNoParamId;
            float targetValue = 0.0f;
            if (HandleRpnNrpn(target, targetValue, message) && target != kNoParamId)
            {
                SetParamValue(ParamOrigin::kRpn, target, targetValue);
                return kResultOk;
            }
            return kResultFalse;
        }
        break;
    }
    case 0:
    case 32: {
        const bool playlist = controller == 0;
        CLOG("midi", CLog::kNotice,
             playlist ? "Midi message catch to select a playlist " : "Midi message catch to select a song ",
             controller, " chan ", channel, " val ", value);
        if (mMidiChannelFilter != 0 && channel != mMidiChannelFilter - 1)
            return kResultOk;
        const std::int32_t number = ToMidiByte(value);
        if (IPresetBrowserController* browser = Browser())
        {
            mPresetManager->RecordStatisticsEvent("Preset", playlist ? "CC MSB" : "CC LSB", false);
            if (playlist)
                browser->SelectPlaylist(number);
            else
                browser->SelectSong(number);
        }
        return kResultOk;
    }
    default:
        break;
    }

    LearnMidiController(controller, channel);
    IMidiConfigManager& midiConfig = GetMidiConfigManager();
    if (IsMidiLearnActive())
        return kResultOk;
    const MidiAssignment assignment = midiConfig.GetParamAssignment(controller, channel);
    if (!assignment.mFound)
    {
        if (!fromRpn)
            CLOG("midi", CLog::kInfo, " Param midi ", id, " not assigned");
        return kResultOk;
    }

    const std::uint32_t target = assignment.mTargetId;
    if (GetReservedVstParamId(kReservedBrowsePreset, 0) == target ||
        GetReservedVstParamId(kReservedBrowseFilter, 0) == target)
        SetMidiHelperValue(id, 0.5);
    const float range = assignment.mMax - assignment.mMin;
    float scaled = assignment.mMin + range * static_cast<float>(value);
    if (assignment.mTakeoverMode == 3)
    {
        float taken = scaled;
        midiConfig.ApplyTakeover(kMidiHostRoad, controller, channel, 3, scaled, taken);
        scaled = taken;
    }
    const ParamValue& targetValue = GetParamInterface(target).GetValue();
    if (!targetValue.IsFloat())
        return kResultFalse;
    const float current = targetValue.GetFloat();

    float result = scaled;
    bool apply = true;
    if (assignment.mRelative)
    {
        result = std::clamp((static_cast<float>(value) - kRelativeCentre) * range + current, assignment.mMin,
                            assignment.mMax);
    }
    else if (assignment.mTakeoverMode != 3)
    {
        result = current;
        apply = midiConfig.ApplyTakeover(kMidiHostRoad, controller, channel, assignment.mTakeoverMode, scaled, result);
        if (assignment.mTakeoverMode != 0 || scaled != current)
            SetParamValue(ParamOrigin::kTakeoverPosition, target, scaled);
    }
    if (apply && !(assignment.mApplyOnlyWhenChanged && result == current))
        SetParamValue(ParamOrigin::kMidiController, target, result);

    if (mOutputMidiManager != nullptr &&
        (mOutputMidiManager->GetControllerFlags(mOutputMidiManager->GetCurrentControllerName()) & 0x1) != 0)
        HideEditorTooltips();
    if (mOutputHWManager != nullptr)
        mOutputHWManager->OnControllerValueApplied(target, result, controller, assignment.mTakeoverMode == 4, apply);
    return kResultOk;
}

Steinberg::tresult BaseController::HandleHostValue(std::uint32_t id, double value, std::uint32_t first)
{
    const auto floatValue = static_cast<float>(value);
    if (HandleProgramChange(id, floatValue, mMidiChannelFilter))
    {
        // The parameter keeps no value: the host reads it back, at the end
        // of the load the change started, or now when it started none.
        mHost.MarkValuesStale();
        if (!IsLoadHoldingHostValues() && mHost.TakeValuesStale())
            mHost.AskReadBack();
        return kResultOk;
    }

    if (first != kNoParamId)
    {
        // A host value takes the parameter back from the controllers driving it.
        for (const auto& [controller, channel] : GetMidiConfigManager().GetControllersAssignedToParam(id, false))
        {
            CLOG("midi", CLog::kInfo, "Corvane::WrapperLib::BaseController::setParamNormalized[", __LINE__,
                 "] Unassigned param id ", id, " cc ", controller, " chan ", channel);
            SetParamValue(ParamOrigin::kHost,
                          first + static_cast<std::uint32_t>(channel) * kMidiCcHelperControllersPerChannel +
                              static_cast<std::uint32_t>(controller),
                          -1.0f);
        }
    }

    bool known = false;
    {
        const auto lock = mLiveSet.ReadLock();
        if (floatValue == GetParamFloatValue(id))
        {
            CLOG("parameters", CLog::kInfo, " setParamNormalized ", id, "] IGNORED (equal value) ", value);
            return kResultOk;
        }
        if (IsParamEdited(id))
        {
            CLOG("parameters", CLog::kInfo, " setParamNormalized ", id, "] IGNORED (param under edition) ", value);
            return kResultOk;
        }
        if (VstParam* hostParam = mLiveSet.GetVstParameters().Find(id))
        {
            hostParam->setNormalized(value);
            known = true;
        }
    }
    if (known)
        SetParamValue(ParamOrigin::kHost, id, floatValue);
    return kResultOk;
}

//--- MIDI helpers --------------------------------------------------------------

bool BaseController::HandleProgramChange(std::uint32_t id, float value, std::int32_t channelFilter)
{
    if ((GetLiveDescriptor(id).mVstFlags & kProgramChangeFlag) == 0)
        return false;
    const auto firstChannel = GetReservedVstParamId(kReservedProgramChange, 0);
    if (!firstChannel)
        return false;
    const auto channel = static_cast<std::int32_t>(static_cast<std::int64_t>(id) - *firstChannel);
    CLOG("midi", CLog::kNotice, "Program Change message catch to select a preset chan ", channel, " val ", value);
    const std::int32_t number = ToMidiByte(value);
    if (channelFilter != 0 && channelFilter != channel + 1)
        return false;
    IPresetBrowserController* browser = Browser();
    if (browser == nullptr)
        return true;
    mPresetManager->RecordStatisticsEvent("Preset", "CC Program Change", false);
    browser->SelectPreset(number);
    return true;
}

bool BaseController::HandleRpnNrpn(std::uint32_t& id, float& value, const MidiRPNMessage& message)
{
    IMidiConfigManager& midiConfig = GetMidiConfigManager();
    if (midiConfig.GetCurrentConfigurationName().empty())
        return false;
    const auto target = midiConfig.GetParamForRpn(message.mNumber, message.mNrpn, message.mChannel);
    if (!target)
        return false;
    const ParamDescriptor& d = GetLiveDescriptor(*target);
    const int format = mOutputMidiManager != nullptr ? mOutputMidiManager->GetHighResValueMode() : -1;
    float normalized = 0.0f;
    if (format == 1)
    {
        normalized = std::min(static_cast<float>(message.mValue) * 6.103888e-05f, 1.0f);
    }
    else if (format == 0)
    {
        if (message.mValue > 0x3FFF)
            return false;
        const float raw = static_cast<float>(message.mValue) / 8192.0f;
        const float signedValue = message.mValue < 0x2000 ? raw : raw - 2.0f;
        normalized = d.mMapping.PlainToNormalized(signedValue / d.mRpnScaleFactor);
        if (normalized < d.mMapping.GetMin() || normalized > d.mMapping.GetMax())
            return false;
    }
    else
    {
        return false;
    }
    CLOG("midi", CLog::kNotice, "midi ", message.mNrpn ? "NRPN " : "RPN ", message.mNumber, " val ", normalized);
    id = *target;
    value = normalized;
    return true;
}

void BaseController::LearnMidiController(std::int32_t controller, std::int32_t channel)
{
    const std::uint32_t selected = GetParamIdSelectedForMidiAssignment();
    IMidiConfigManager& midiConfig = GetMidiConfigManager();
    if (selected == kNoParamId || !IsMidiLearnActive() || !IsMidiControllerAssignable(controller, channel))
        return;
    const auto assigned = midiConfig.GetControllersAssignedToParam(selected, false);
    if (assigned.size() == 1 && assigned.front() == std::make_pair(controller, channel))
        return;
    const std::int32_t previous = midiConfig.GetParamForController(controller, channel);
    // Through the publishing path: the widgets of both parameters show the change.
    constexpr std::int32_t kCurrentConfiguration = 0;
    if (previous != -1 && static_cast<std::uint32_t>(previous) != selected)
        SetMIDICCAssigned(static_cast<std::uint32_t>(previous), -1, -1, kCurrentConfiguration, false);
    SetMIDICCAssigned(selected, controller, channel, kCurrentConfiguration, false);
}

std::uint32_t BaseController::GetParamIdSelectedForMidiAssignment()
{
    if (!HasReservedInternalParam(kReservedMidiAssignSelection, 0))
        return kNoParamId;
    const ParamValue& value = GetReservedInternalParamInterface(kReservedMidiAssignSelection, 0).GetValue();
    if (!value.IsFloat())
    {
        if (value.GetSize() != 4)
            CLOG("midi", CLog::kDebug,
                 "MIDICCAssignmentParamChanged - current id selected has a size which is different of 4");
        return kNoParamId;
    }
    const float selected = value.GetFloat();
    return selected == -1.0f ? kNoParamId : static_cast<std::uint32_t>(selected);
}

//--- The hardware controller -------------------------------------------------------

std::string BaseController::GetCurrentHardwareControllerName() const
{
    return mOutputMidiManager != nullptr ? mOutputMidiManager->GetCurrentControllerName() : std::string();
}

} // namespace Corvane::WrapperLib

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
            return mValueEntry.QueueHostValue(tag, value);
        const auto call =
            mHost.EnterValueCall([&] { return std::abs(value - getParamNormalized(tag)) > kEchoTolerance; });
        // The values the host's other threads set came first.
        ApplyPendingHostValues();
        return mValueEntry.SetParamNormalizedSteps(tag, value);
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
        mValueEntry.AnnounceValuesOffDefaults();
    return result;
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

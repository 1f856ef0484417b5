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

bool IsAbsoluteKnobController(const std::string& name)
{
    return name == "Generic MIDI Controller" || name == "Generic 9 Knobs" || name == "Generic 9 Knobs + 9 Faders";
}

// Process-wide per-control memories of the encoder helpers.
std::mutex gControlMemoryMutex;
std::map<std::uint32_t, float> gLastKnobValues;
std::map<std::uint32_t, bool> gToggleStates;
} // namespace

//--- getParamNormalized / setParamNormalized -------------------------------------

Steinberg::Vst::ParamValue PLUGIN_API BaseController::getParamNormalized(Steinberg::Vst::ParamID tag)
{
    try
    {
        if (tag == kNoParamId || InternalParamIds::IsInternalParam(tag))
            return 0.0;
        if (const std::optional<double> waiting = mHostValues.Find(tag))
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
        mHostValueSerial.fetch_add(1, std::memory_order_relaxed);
        const juce::ScopedValueSetter<int> call(mHostValueCalls, mHostValueCalls + 1);
        // The first values after a read-back that differ from the
        // instrument's may be ones the host held while it read (it took
        // them as they were): it reads once more after this run, unless that
        // read-back was such a second one, and before it reads a state. An
        // echo of the instrument's own value (the host hands back what the
        // editor set) tells nothing: a read-back for it would report every
        // parameter to the host's listeners in the middle of a gesture.
        if (mHostReadBack && std::abs(value - getParamNormalized(tag)) > kEchoTolerance)
        {
            mHostReadBack = false;
            mHostMayHoldStaleValues = true;
            if (!mHostReadBackFollowedUp)
                OweHostRestart(Steinberg::Vst::kParamValuesChanged, true);
        }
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
    return mPresetLoading.load() || mState.IsRestorePending() ||
           (mPresetManager != nullptr && mPresetManager->IsLoadUnderWay());
}

bool BaseController::IsHostValueHeld(std::uint32_t id)
{
    // A burst of browse presses ends on the last one asked for.
    return !mHostValues.IsUrgent(id) && IsLoadHoldingHostValues();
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
    ResumeUndoAfterLoads();
    // No load is left for an edit to outlive.
    mState.ForgetEdits();
    // The worker's pass may have held values, or a read-back the host was
    // owed, past the load's own end.
    if (!mHostValues.IsEmpty() || mHostValuesStale.load())
        PostToMessageThread(eApplyHostValues, 0, 0, ParamValue(0.0f));
}

void BaseController::SetPresetLoading(bool loading)
{
    mPresetLoading.store(loading);
    if (loading)
    {
        mLoadSincePass.store(true);
        return;
    }
    if (mHostValuesStale.exchange(false))
        AnnounceHostValues();
    // Values held meanwhile go in after the load, unless another follows.
    if (!mHostValues.IsEmpty())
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
            AnnounceHostValues();
    }
    catch (const std::exception& e)
    {
        CLOG("parameters", CLog::kError, "Telling the host the values failed: ", e.what());
    }
}

void BaseController::AnnounceHostValues()
{
    CLOG("parameters", CLog::kInfo, "The preset load changed or refused values: the host reads them again");
    if (PluginMessageThread::IsOnMessageThread())
    {
        RestartHostComponent(Steinberg::Vst::kParamValuesChanged);
        return;
    }
    juce::MessageManager::callAsync([alive = std::weak_ptr<BaseController*>(mUndoAlive)] {
        if (const auto self = alive.lock(); self != nullptr && *self != nullptr)
            (*self)->RestartHostComponent(Steinberg::Vst::kParamValuesChanged);
    });
}

void BaseController::TellHostOwedValues()
{
    if (!PluginMessageThread::IsOnMessageThread() || mHostValueCalls > 0 || mHostStateCalls > 0)
        return;
    Steinberg::int32 flags = std::exchange(mRestartOwed, 0);
    // Only a read-back after another (or the one before a state of values
    // the host may hold stale) is followed up no further.
    bool followsUp = flags == 0 || std::exchange(mRestartOwedFollowsUp, false);
    if (mHostValuesStale.exchange(false))
    {
        flags |= Steinberg::Vst::kParamValuesChanged;
        followsUp = false;
    }
    if (std::exchange(mHostMayHoldStaleValues, false))
        flags |= Steinberg::Vst::kParamValuesChanged;
    if (flags == 0)
        return;
    mIssuingFollowUp = followsUp;
    RestartHostComponent(flags);
    mIssuingFollowUp = false;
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

void BaseController::NoteUndeclaredHostId(std::uint32_t id)
{
    // Bounded: a host sending ids without end costs a table of fixed size.
    constexpr std::size_t kMostLogged = 65536;
    {
        const std::lock_guard<std::mutex> lock(mUndeclaredIdsMutex);
        if (mUndeclaredIds.size() > kMostLogged || !mUndeclaredIds.insert(id).second)
            return;
        if (mUndeclaredIds.size() > kMostLogged)
        {
            CLOG("parameters", CLog::kInfo, "setParamNormalized: further unknown ids are refused without a word");
            return;
        }
    }
    CLOG("parameters", CLog::kInfo, "setParamNormalized(", id, ") refused: the instrument has no such parameter");
}

Steinberg::tresult BaseController::QueueHostValue(std::uint32_t id, double value)
{
    if (!mHostValues.IsDeclared(id))
    {
        NoteUndeclaredHostId(id);
        return kResultFalse;
    }
    if (value < 0.0)
        return value == -1.0 ? kResultOk : kResultFalse;
    if (!(value <= 1.0)) // above 1, or not a number
        return kResultFalse;
    mHostValueSerial.fetch_add(1, std::memory_order_relaxed);
    const HostValueInbox::PutResult stored = mHostValues.Put(id, value);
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
    if (!PluginMessageThread::IsOnMessageThread())
        return;
    // Values queued during the pass below posted their own turn: taking them
    // here, inside a host's echo of an edit, would nest without end.
    if (mApplyingHostValues)
        return;
    // While a load or restore is under way the values wait (its end posts
    // them again), untaken, so that the host threads' post stays armed off;
    // only the preset navigation goes on at once: the target moves and the
    // loader keeps the last one.
    std::vector<std::uint64_t> orders;
    if (IsLoadHoldingHostValues())
    {
        const auto navigation = mHostValues.TakeUrgent(true, &orders);
        if (!navigation.empty())
            ApplyHostValueEntries(navigation, orders, false);
        return;
    }
    // A read-back owed since a hold ended without telling the host.
    if (mHostValuesStale.exchange(false))
        mRestartAfterPass |= Steinberg::Vst::kParamValuesChanged;
    // Values that waited for a load go in after its end had the host read
    // every value: what they move besides themselves (a macro's
    // destinations) the host reads again after them. Taken even when
    // empty: that also rearms the host threads' post.
    const bool afterLoad = mLoadSincePass.exchange(false);
    const auto entries = mHostValues.TakeAll(true, &orders);
    ApplyHostValueEntries(entries, orders, afterLoad);
}

std::uint64_t BaseController::HostValuesAskedSoFar() const
{
    // A load a host's value starts follows that value, not those that came
    // while the pass ran.
    // The pass's own order is the message thread's: asked first, so that no
    // other thread reads it.
    if (PluginMessageThread::IsOnMessageThread() && mHostEntryOrder != 0)
        return mHostEntryOrder;
    return mHostValues.ArrivalCount();
}

void BaseController::ApplyHostValuesAskedBefore(std::uint64_t order)
{
    // Inside a pass the values before the load's went in already, in order.
    if (order == 0 || !PluginMessageThread::IsOnMessageThread() || mApplyingHostValues)
        return;
    std::vector<std::uint64_t> orders;
    const auto entries = mHostValues.TakeArrivedBy(order, true, &orders);
    if (entries.empty())
        return;
    // The load holds host values back; these came before it and go in first.
    mApplyingHostValues = true;
    const juce::ScopeGuard passEnd{[this, &entries] {
        mApplyingHostValues = false;
        mHostEntryOrder = 0;
        mHostValues.MarkInForce(entries);
    }};
    for (std::size_t index = 0; index < entries.size(); ++index)
    {
        mHostEntryOrder = orders[index];
        SetParamNormalizedSteps(entries[index].first, entries[index].second, false);
    }
}

std::vector<bool> BaseController::CoalesceFilterPresses(const std::vector<HostValueInbox::Entry>& entries)
{
    const auto filters = GetReservedVstParamIdByName("Select TasteraMk2 Filter");
    if (!filters)
        return std::vector<bool>(entries.size(), true);
    const auto isPress = [](double value) { return FilterButtonStep(value) % 2 == 1; };
    std::optional<std::size_t> lastPress;
    std::optional<std::size_t> last;
    for (std::size_t index = 0; index < entries.size(); ++index)
        if (entries[index].first == *filters)
        {
            last = index;
            if (isPress(entries[index].second))
                lastPress = index;
        }
    std::vector<bool> kept(entries.size());
    for (std::size_t index = 0; index < entries.size(); ++index)
        kept[index] = entries[index].first != *filters || index == last || index == lastPress;
    return kept;
}

void BaseController::ApplyHostValueEntries(const std::vector<HostValueInbox::Entry>& entries,
                                           const std::vector<std::uint64_t>& orders, bool afterLoad)
{
    mApplyingHostValues = true;
    struct PassEnd
    {
        bool& flag;
        std::uint64_t& order;
        ~PassEnd()
        {
            flag = false;
            order = 0;
        }
    } passEnd{mApplyingHostValues, mHostEntryOrder};
    {
        // A value may start a load (a program change): those after it wait
        // again, in their places before what the host set since.
        std::vector<HostValueInbox::Entry> applied;
        std::vector<HostValueInbox::Entry> held;
        std::vector<std::uint64_t> heldOrders;
        applied.reserve(entries.size());
        // Host threads reading meanwhile get the values, not those they replace.
        const juce::ScopeGuard inForce{[&] {
            mHostValues.MarkInForce(applied);
            mHostValues.GiveBack(held, heldOrders);
        }};
        // A load applied at once within the pass has the host read the values
        // after the pass, or it would read those still to come as they were.
        mHostPass.Begin(entries);
        const juce::ScopeGuard passEnded{[this] { mHostPass.End(); }};
        const std::vector<bool> kept = CoalesceFilterPresses(entries);
        for (std::size_t index = 0; index < entries.size(); ++index)
        {
            const auto& [id, value] = entries[index];
            const std::uint64_t order = index < orders.size() ? orders[index] : 0;
            if (IsHostValueHeld(id) && mHostValues.IsDeclared(id))
            {
                held.push_back(entries[index]);
                heldOrders.push_back(order);
                continue;
            }
            applied.push_back(entries[index]);
            if (!kept[index])
                continue;
            mHostEntryOrder = order;
            SetParamNormalizedSteps(id, value);
        }
        // The host read every value at the load's end, those it set since
        // as it set them: what they moved besides themselves (a macro's
        // destinations) it reads again. Its own values alone never have it
        // read: a host with edits still on their way would take them back.
        if (afterLoad && mHostPass.MovedOthers())
            mRestartAfterPass |= Steinberg::Vst::kParamValuesChanged;
    }
    mApplyingHostValues = false;
    // Only once the values are in force: a host reads them in its restart,
    // and a program change keeps none.
    if (const Steinberg::int32 flags = std::exchange(mRestartAfterPass, 0); flags != 0)
        RestartHostComponent(flags);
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
        NoteUndeclaredHostId(id);
        return kResultFalse;
    }
    CLOG("parameters", CLog::kInfo, "Controller::setParamNormalized(cc:", id, ") ", value);
    if (value < 0.0)
        return value == -1.0 ? kResultOk : kResultFalse;
    if (!(value <= 1.0)) // above 1, or not a number
        return kResultFalse;
    if (holdable && IsHostValueHeld(id))
    {
        // The host set it after the load or restore it asked for: applied
        // after it, in order; the host reads it back meanwhile.
        CLOG("parameters", CLog::kInfo, "Preset is loading : the host value waits for its end.");
        if (mHostValues.Put(id, value) != HostValueInbox::PutResult::kUnknown)
        {
            // The hold may have ended since it was looked at, its end's turn
            // taken without this value.
            if (!IsLoadHoldingHostValues())
                PostToMessageThread(eApplyHostValues, 0, 0, ParamValue(0.0f));
            return kResultOk;
        }
        // No room kept for it: refused, and the host reads the values again.
        mHostValuesStale.store(true);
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
        mHostValuesStale.store(true);
        if (!IsLoadHoldingHostValues() && mHostValuesStale.exchange(false))
            AnnounceHostValues();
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

//--- Hardware encoder helpers ------------------------------------------------------

std::string BaseController::GetCurrentHardwareControllerName() const
{
    return mOutputMidiManager != nullptr ? mOutputMidiManager->GetCurrentControllerName() : std::string();
}

std::int32_t BaseController::DecodeEncoderValue(std::uint32_t controlId, float value)
{
    if (IsAbsoluteKnobController(GetCurrentHardwareControllerName()))
    {
        std::lock_guard<std::mutex> lock(gControlMemoryMutex);
        const auto [last, first] = gLastKnobValues.emplace(controlId, value);
        if (first)
            return 0;
        const float previous = last->second;
        last->second = value;
        if (value != previous)
            return value > previous ? 1 : -1;
        return value > 0.5f ? 1 : -1;
    }
    if (value == kRelativeCentre || value == 0.0f)
        return 0;
    // The relative encoder's parameter goes back to its centre for the next turn.
    SetParamValue(ParamOrigin::kSystem, controlId, kRelativeCentre);
    return AccelerateEncoderStep(ToMidiByte(value) - 64);
}

std::int32_t BaseController::AccelerateEncoderStep(std::int32_t step)
{
    step = std::clamp(step, -1, 1);
    if (GetCurrentHardwareControllerName() != "Pocketa mkII")
        return step;
    if (step != 0 && step != mEncoderDirection)
    {
        mEncoderAccumulator = 0.0f;
        mEncoderDirection = step;
    }
    mEncoderAccumulator += static_cast<float>(step) * 0.2f;
    // Five steps of 0.2 make one: allow for the float sum falling just short.
    if (std::fabs(mEncoderAccumulator) < 1.0f - 1e-5f)
        return 0;
    const auto result = static_cast<std::int32_t>(std::lround(mEncoderAccumulator));
    mEncoderAccumulator = 0.0f;
    return result;
}

void BaseController::ApplyRelativeStep(std::uint32_t id, const RelativeStep& step)
{
    if (id == kNoParamId)
        return;
    float delta = (static_cast<float>(step.mSteps) + step.mFraction) * 0.007874016f;
    const std::size_t items = GetLiveDescriptor(id).GetItemCount();
    if (items > 0)
    {
        const float itemWidth = 1.0f / static_cast<float>(items);
        delta = std::max(std::fabs(delta), itemWidth) * (step.mSteps > 0 ? 1.0f : -1.0f);
    }
    SetParamValue(ParamOrigin::kSystem, id, std::clamp(GetParamFloatValue(id) + delta, 0.0f, 1.0f));
}

std::int32_t BaseController::FilterButtonStep(double value)
{
    return std::clamp(static_cast<std::int32_t>(std::floor(128.0f * static_cast<float>(value))), 0, 127);
}

float BaseController::ToggleOnPress(std::uint32_t controlId, float value)
{
    if (GetCurrentHardwareControllerName() != "Quillet" || mHostType != 10)
        return value;
    std::lock_guard<std::mutex> lock(gControlMemoryMutex);
    bool& on = gToggleStates[controlId];
    on = !on;
    return on ? 1.0f : 0.0f;
}

} // namespace Corvane::WrapperLib

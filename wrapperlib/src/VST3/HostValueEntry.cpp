// The host's values on their way in (setParamNormalized's steps, the queue
// of other threads' values, the MIDI helpers' road) and the announcement of
// values off the host's defaults.

#include "wrapperlib/src/VST3/HostValueEntry.h"

#include "basictools/log/CLog.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/Params/ParameterNotifier.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/src/VST3/PostMessageToMessageQueue.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace Corvane::WrapperLib
{

namespace
{
using Steinberg::kResultFalse;
using Steinberg::kResultOk;

// Rest position of a relative controller: byte 64 leaves the target where it is, lower bytes move
// it down and higher ones up.
constexpr float kRelativeCentre = 0.503937f; // 64/127
constexpr std::size_t kReservedBrowsePreset = 5;
constexpr std::size_t kReservedBrowseFilter = 7;
constexpr std::uint32_t kProgramChangeFlag = 0x8000;

/** value × 127 rounded half away from zero. */
std::int32_t ToMidiByte(double value)
{
    // Rounding, not truncation, so that a quotient such as 64/127 that lands just under 64 when
    // multiplied back still gives 64. 0 to 1 maps to 0 to 127, and 0.5 (63.5) becomes 64.
    return static_cast<std::int32_t>(std::lround(value * 127.0));
}

} // namespace

bool HostValueEntry::IsLoadHoldingHostValues()
{
    // One of the three is enough. Without a preset manager only the state's own load and restore
    // count.
    return mController.mState.IsLoading() || mController.mState.IsRestorePending() ||
           (mController.mPresetManager != nullptr && mController.mPresetManager->IsLoadUnderWay());
}

std::vector<std::uint32_t> HostValueEntry::PresetNavigationParamIds()
{
    // Names the controller does not know are skipped. An id found both by name and by its program
    // change flag is listed twice, as nothing here removes duplicates.
    std::vector<std::uint32_t> ids;
    for (const char* name : {"Previous Preset", "Next Preset", "Select Preset Timeout", "Validate Preset",
                             "Select TasteraMk2 Filter"})
        if (const auto id = mController.GetReservedVstParamIdByName(name))
            ids.push_back(*id);
    for (const std::uint32_t id : DeclaredHostParamIds())
        if ((mController.GetLiveDescriptor(id).mVstFlags & kProgramChangeFlag) != 0)
            ids.push_back(id);
    return ids;
}

bool HostValueEntry::HasValuesOffDefaults()
{
    const Steinberg::int32 count = mController.getParameterCount();
    for (Steinberg::int32 index = 0; index < count; ++index)
    {
        Steinberg::Vst::ParameterInfo info{};
        // The MIDI helpers list no default a host could show.
        if (mController.getParameterInfo(index, info) != kResultOk || info.defaultNormalizedValue < 0.0 ||
            info.defaultNormalizedValue > 1.0)
            continue;
        // A default that went through float differs from its double by at most about 3e-8 between
        // 0 and 1 (0.1 becomes 0.1000000015), so the tolerance keeps such rounding from counting
        // as a change.
        if (std::abs(mController.getParamNormalized(info.id) - info.defaultNormalizedValue) > 1e-7)
            return true;
    }
    return false;
}

void HostValueEntry::AnnounceValuesOffDefaults()
{
    if (!mController.mInitialised || mController.componentHandler == nullptr)
        return;
    try
    {
        // Hosts list the parameters at different moments: some before they
        // hand over the handler, some after it, then read only what a
        // restart tells them to read again.
        if (!HasValuesOffDefaults())
            return;
        // The restart call is made on the message thread alone; from another thread the host
        // conversation is asked to bring it about.
        if (PluginMessageThread::IsOnMessageThread())
            mController.RestartHostComponent(Steinberg::Vst::kParamValuesChanged);
        else
            mController.mHost.AskReadBack();
    }
    catch (const std::exception& e)
    {
        // The exception ends here, so a failed announcement does not stop the activation or set-up
        // that asked for it.
        CLOG("parameters", CLog::kError, "Telling the host the values failed: ", e.what());
    }
}

void HostValueEntry::AnnounceOnFirstActivation()
{
    // The exchange lets a single caller through even when two arrive together. It spends this flag
    // whether or not a value was off its default; the first set-up has a flag of its own.
    if (!mActivationAnnounced.exchange(true))
        AnnounceValuesOffDefaults();
}

void HostValueEntry::AnnounceOnFirstSetup()
{
    if (!mSetupAnnounced.exchange(true))
        AnnounceValuesOffDefaults();
}

std::vector<std::uint32_t> HostValueEntry::DeclaredHostParamIds()
{
    std::vector<std::uint32_t> ids;
    const VstParamContainer& container = mController.mLiveSet.GetVstParameters();
    const std::int32_t count = container.Count();
    ids.reserve(static_cast<std::size_t>(std::max<std::int32_t>(count, 0)));
    for (std::int32_t index = 0; index < count; ++index)
        if (const VstParam* param = container.GetByIndex(index))
            ids.push_back(param->GetId());
    return ids;
}

// Works without the live set's read lock: the inbox's own table tells whether the id is declared.
// The value is stored first and the turn posted second, so that the turn finds it.
Steinberg::tresult HostValueEntry::QueueHostValue(std::uint32_t id, double value)
{
    if (!mController.mHost.Values().IsDeclared(id))
    {
        mController.mHost.NoteUndeclared(id);
        return kResultFalse;
    }
    // Exactly -1 is acknowledged and changes nothing, while another negative such as -0.5 is
    // refused. Not-a-number passes this test, as its comparisons are false, and is caught by the
    // negated one that follows.
    if (value < 0.0)
        return value == -1.0 ? kResultOk : kResultFalse;
    if (!(value <= 1.0)) // above 1, or not a number
        return kResultFalse;
    mController.mHost.CountValue();
    const HostValueInbox::PutResult stored = mController.mHost.Values().Put(id, value);
    if (stored == HostValueInbox::PutResult::kUnknown)
        return kResultFalse;
    // Only a Put that finds no turn pending posts one: of 100 values stored before the turn runs,
    // the first posts and the rest are taken along with it. Urgent values have a pending flag of
    // their own and may post once more.
    if (stored == HostValueInbox::PutResult::kQueuedFirst &&
        !mController.PostToMessageThread(eApplyHostValues, 0, 0, ParamValue(0.0f)))
    {
        // No listener to take them: applied as the message thread.
        const PluginMessageThread::ScopedLock lock;
        mController.ApplyPendingHostValues();
    }
    return kResultOk;
}

Steinberg::tresult HostValueEntry::SetParamNormalizedSteps(std::uint32_t id, double value, bool holdable)
{
    bool declared = false;
    {
        // The lock covers the lookup alone. The handlers called further down take it again for
        // themselves where they need it.
        const auto lock = mController.mLiveSet.ReadLock();
        declared = mController.mLiveSet.GetVstParameters().Find(id) != nullptr;
    }
    if (!declared)
    {
        mController.mHost.NoteUndeclared(id);
        return kResultFalse;
    }
    CLOG("parameters", CLog::kInfo, "Controller::setParamNormalized(cc:", id, ") ", value);
    if (value < 0.0)
        return value == -1.0 ? kResultOk : kResultFalse;
    if (!(value <= 1.0)) // above 1, or not a number
        return kResultFalse;
    if (holdable && mController.mHost.IsHeld(id))
    {
        // The host set it after the load or restore it asked for: applied
        // after it, in order; the host reads it back meanwhile.
        CLOG("parameters", CLog::kInfo, "Preset is loading : the host value waits for its end.");
        // Put must come before the second look at the hold. With the order reversed, the load
        // could end between the two and leave the value stored with no turn to fetch it; this way
        // the worst case is a turn that finds nothing.
        if (mController.mHost.Values().Put(id, value) != HostValueInbox::PutResult::kUnknown)
        {
            // The hold may have ended since it was looked at, its end's turn
            // taken without this value.
            if (!IsLoadHoldingHostValues())
                mController.PostToMessageThread(eApplyHostValues, 0, 0, ParamValue(0.0f));
            return kResultOk;
        }
        // No room kept for it: refused, and the host reads the values again.
        mController.mHost.MarkValuesStale();
        return kResultFalse;
    }

    // What the value moves (mapped targets included) reaches a shown
    // editor's widgets once per frame.
    struct CoalescingScope
    {
        ParameterNotifier& notifier;
        // Tied to the scope so that Begin and End stay paired on each return and when a handler
        // throws. Copying is deleted because a copy would end the coalescing a second time.
        explicit CoalescingScope(ParameterNotifier& n) : notifier(n) { notifier.BeginGuiCoalescing(); }
        ~CoalescingScope() { notifier.EndGuiCoalescing(); }
        CoalescingScope(const CoalescingScope&) = delete;
        CoalescingScope& operator=(const CoalescingScope&) = delete;
    } coalescing{*mController.mParameterNotifier};
    // Without helper parameters this is kNoParamId and the id takes the plain road. It is handed
    // on because both handlers compute with it.
    const std::uint32_t first = GetFirstMIDICCHelperVstIndex(mController.mLiveSet.GetSlot(0).mInstrumentId);
    if (first == kNoParamId || !InstrumentParamDesc::IsMidiCCHelperParam(first, id))
        return HandleHostValue(id, value, first);
    return HandleMidiHelperValue(id, value, first);
}

void HostValueEntry::SetMidiHelperValue(std::uint32_t id, double value)
{
    // Held across the lookup and both writes, since helper points into the live set. An id that is
    // not a VstParam fails the cast and is passed over.
    const auto lock = mController.mLiveSet.ReadLock();
    if (auto* helper = dynamic_cast<VstParam*>(FindParam(id, mController.GetLiveSlotData(id))))
    {
        helper->setNormalized(value);
        helper->SetValue(ParamValue(static_cast<float>(value)), 1, 0);
    }
}

// Stores the helper's own value, then splits the id into channel and controller and tries three
// roads in turn: parameter number messages, playlist or song selection, and finally learning and
// the assignment. The first two return once they have dealt with the value, so only what they
// leave over can reach an assigned parameter.
Steinberg::tresult HostValueEntry::HandleMidiHelperValue(std::uint32_t id, double value, std::uint32_t first)
{
    // Without a preset database there is no browser: the value still drives its parameter.
    if (IPresetBrowserController* browser = mController.Browser())
        browser->EmitControllerActivity();
    SetMidiHelperValue(id, value);
    // Helpers lie channel after channel, both parts counted from 0. With N controllers per
    // channel, first + 2 × N + 7 gives channel 2 and controller 7.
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
        // In MIDI, 98 and 99 carry an NRPN number, 100 and 101 an RPN number, 6 and 38 the data
        // entry. A byte that completes no message leaves the switch and goes on like any other
        // controller, so that controller 6, for one, can still be learned or assigned.
        fromRpn = true;
        // The bytes of a parameter number or value sent before a restore
        // went with the session it replaced: a message starts afresh.
        if (mController.IsOvertakenByRestore(mRpnPlace))
            mController.mMidiRpn = MidiRPN();
        // Renewed with each byte, so that the check above compares a restore with the latest byte,
        // not with the first of the message.
        mRpnPlace = mController.AskStatePlace();
        const auto byte = static_cast<std::uint8_t>(ToMidiByte(value));
        const MidiRPNMessage message = mController.mMidiRpn.Feed(channel, controller, byte);
        if (message.mValid)
        {
            std::uint32_t target = kNoParamId;
            float targetValue = 0.0f;
            // A complete message ends here either way: its target is set, or kResultFalse tells
            // that it has none. It does not go on to the assignments.
            if (mController.HandleRpnNrpn(target, targetValue, message) && target != kNoParamId)
            {
                mController.SetParamValue(ParamOrigin::kRpn, target, targetValue);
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
        // The filter counts channels from 1 and uses 0 for all of them, while channel counts from
        // 0: filter 3 lets channel 2 through. Other channels are acknowledged and ignored.
        if (mController.mMidiChannelFilter != 0 && channel != mController.mMidiChannelFilter - 1)
            return kResultOk;
        const std::int32_t number = ToMidiByte(value);
        if (IPresetBrowserController* browser = mController.Browser())
        {
            mController.mPresetManager->RecordStatisticsEvent("Preset", playlist ? "CC MSB" : "CC LSB", false);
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

    // Learning sees each controller that gets this far. While it is active the value stops after
    // it, so the movement that teaches an assignment does not also move a parameter.
    mController.LearnMidiController(controller, channel);
    IMidiConfigManager& midiConfig = mController.GetMidiConfigManager();
    if (mController.IsMidiLearnActive())
        return kResultOk;
    const MidiAssignment assignment = midiConfig.GetParamAssignment(controller, channel);
    if (!assignment.mFound)
    {
        // Bytes of a parameter number message are left out of the log, since having no assignment
        // is normal for them.
        if (!fromRpn)
            CLOG("midi", CLog::kInfo, " Param midi ", id, " not assigned");
        return kResultOk;
    }

    const std::uint32_t target = assignment.mTargetId;
    // For the two browse targets only the helper's stored value goes back to the middle; the value
    // that arrived is still used below.
    if (mController.GetReservedVstParamId(kReservedBrowsePreset, 0) == target ||
        mController.GetReservedVstParamId(kReservedBrowseFilter, 0) == target)
        SetMidiHelperValue(id, 0.5);
    const float range = assignment.mMax - assignment.mMin;
    // Maps 0 to 1 onto the assignment's range: with mMin 0.2 and mMax 0.6, a value of 0.5 gives
    // 0.4.
    float scaled = assignment.mMin + range * static_cast<float>(value);
    // Mode 3 may replace the scaled value itself, so it runs before the target is read. The
    // absolute branch further down leaves it out, or the takeover would be applied twice.
    if (assignment.mTakeoverMode == 3)
    {
        float taken = scaled;
        midiConfig.ApplyTakeover(kMidiHostRoad, controller, channel, 3, scaled, taken);
        scaled = taken;
    }
    const ParamValue& targetValue = mController.GetParamInterface(target).GetValue();
    if (!targetValue.IsFloat())
        return kResultFalse;
    const float current = targetValue.GetFloat();

    float result = scaled;
    bool apply = true;
    if (assignment.mRelative)
    {
        // Byte 65 with a range of 1 and the target at 0.5: (0.511811 - 0.503937) × 1 + 0.5 =
        // 0.507874. The clamp holds repeated steps at the assignment's ends.
        result = std::clamp((static_cast<float>(value) - kRelativeCentre) * range + current, assignment.mMin,
                            assignment.mMax);
    }
    else if (assignment.mTakeoverMode != 3)
    {
        // Starts from the current value, so that a takeover that refuses and writes nothing leaves
        // the target's own value in result.
        result = current;
        apply = midiConfig.ApplyTakeover(kMidiHostRoad, controller, channel, assignment.mTakeoverMode, scaled, result);
        // The controller's position is passed on even when the takeover holds the value back. In
        // mode 0 that happens only if the position differs from the target.
        if (assignment.mTakeoverMode != 0 || scaled != current)
            mController.SetParamValue(ParamOrigin::kTakeoverPosition, target, scaled);
    }
    if (apply && !(assignment.mApplyOnlyWhenChanged && result == current))
        mController.SetParamValue(ParamOrigin::kMidiController, target, result);

    if (IOutputMidiManager* output = mController.mOutputMidiManager.get();
        output != nullptr && (output->GetControllerFlags(output->GetCurrentControllerName()) & 0x1) != 0)
        mController.HideEditorTooltips();
    // Called even when nothing was applied; the last argument tells the two cases apart.
    if (IOutputHWManager* hardware = mController.mOutputHWManager.get())
        hardware->OnControllerValueApplied(target, result, controller, assignment.mTakeoverMode == 4, apply);
    return kResultOk;
}

// Tries a program change first, as such a parameter keeps no value to compare or store. Otherwise
// it releases the controllers assigned to the id, and only then looks whether the value is new: an
// equal value still takes the parameter back from them. Ignored values return kResultOk too.
Steinberg::tresult HostValueEntry::HandleHostValue(std::uint32_t id, double value, std::uint32_t first)
{
    const auto floatValue = static_cast<float>(value);
    if (mController.HandleProgramChange(id, floatValue, mController.mMidiChannelFilter))
    {
        // The parameter keeps no value: the host reads it back, at the end
        // of the load the change started, or now when it started none.
        mController.mHost.MarkValuesStale();
        if (!IsLoadHoldingHostValues() && mController.mHost.TakeValuesStale())
            mController.mHost.AskReadBack();
        return kResultOk;
    }

    if (first != kNoParamId)
    {
        // A host value takes the parameter back from the controllers driving it.
        IMidiConfigManager& midiConfig = mController.GetMidiConfigManager();
        for (const auto& [controller, channel] : midiConfig.GetControllersAssignedToParam(id, false))
        {
            CLOG("midi", CLog::kInfo, "Corvane::WrapperLib::BaseController::setParamNormalized[", __LINE__,
                 "] Unassigned param id ", id, " cc ", controller, " chan ", channel);
            // The sum is the inverse of the division and remainder in HandleMidiHelperValue, and
            // needs a real first helper, hence the test around the loop.
            mController.SetParamValue(ParamOrigin::kHost,
                          first + static_cast<std::uint32_t>(channel) * kMidiCcHelperControllersPerChannel +
                              static_cast<std::uint32_t>(controller),
                          -1.0f);
        }
    }

    bool known = false;
    {
        const auto lock = mController.mLiveSet.ReadLock();
        // Compared as float, the precision the parameter is read in: a host that sends 0.1 again
        // as 0.1000000015 changes nothing.
        if (floatValue == mController.GetParamFloatValue(id))
        {
            CLOG("parameters", CLog::kInfo, " setParamNormalized ", id, "] IGNORED (equal value) ", value);
            return kResultOk;
        }
        // An edit in progress wins: the host's value is acknowledged and dropped, not kept for
        // later.
        if (mController.IsParamEdited(id))
        {
            CLOG("parameters", CLog::kInfo, " setParamNormalized ", id, "] IGNORED (param under edition) ", value);
            return kResultOk;
        }
        if (VstParam* hostParam = mController.mLiveSet.GetVstParameters().Find(id))
        {
            hostParam->setNormalized(value);
            known = true;
        }
    }
    // Applied after the read lock taken above is released, so that what the change sets off does
    // not run under it; known carries the lookup's result out of that scope.
    if (known)
        mController.SetParamValue(ParamOrigin::kHost, id, floatValue);
    return kResultOk;
}

} // namespace Corvane::WrapperLib

// BaseController: every change of a parameter inside the plug-in, the host's
// edit gestures, the bulk refresh of a slot and the direct send of values to
// the processor.

#include "wrapperlib/src/VST3/BaseController.h"

#include "basictools/log/CLog.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/Params/ReservedParamNames.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/src/VST3/PostMessageToMessageQueue.h"
#include "wrapperlib/src/actions/PolyLimiter.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <iterator>

namespace Corvane::WrapperLib
{

namespace
{
constexpr const char* kCategory = "parameters";

// Behaviour flag bits read here.
constexpr std::uint32_t kMarksPresetModified = 0x1 | 0x2 | 0x4;
constexpr std::uint32_t kNeverMarksModified = 0x8;
// This bit is also one of the three in kMarksPresetModified, so a parameter mirrored in the
// preferences marks the preset as modified too, unless 0x8 is set with it.
constexpr std::uint32_t kMirroredInPreferences = 0x4;
constexpr std::uint32_t kSkippedByRefresh = 0x10;
constexpr std::uint32_t kTransmitted = 0x80;
// Lifts the size limit in performEdit. The check that the new value and the default are of the
// same kind, float or not, still applies.
constexpr std::uint32_t kAnySize = 0x200;
constexpr std::uint32_t kRefreshOnlyWhenPending = 0x800;

constexpr std::uint8_t kAnnounceAlways = 1;
constexpr std::uint8_t kAnnounceNever = 0;
constexpr std::uint32_t kHostProgramChangeFlag = 0x8000;
constexpr std::uint32_t kHostCanAutomate = 0x1;
// Last id that BeginEdit and EndEdit pass on to the host; kSlotParamIdStride itself is the first
// one they refuse.
constexpr std::uint32_t kLastSlot0VstId = kSlotParamIdStride - 1;
constexpr std::size_t kWellKnownPresetLoading = 4;
constexpr std::size_t kReservedMidiChannel = 5;
constexpr std::uint32_t kKeyboardNoteCount = 128;

// True for a mappable parameter with exactly one mapping and no mapped slot. SendToHostOrProcessor
// does not report such a parameter to the host, and GetAutomationTargetId moves its gesture to the
// linked parameter, so both must use this same test. With two mappings the parameter is reported
// under its own id.
bool IsSingleMappedParam(const ParamDescriptor& d)
{
    return (d.mMappingRoles & MappingRoles::kMappable) != 0 && d.mNbMapping == 1 && d.mMappedSlot == -1;
}

bool IsPartSlot(std::uint32_t id)
{
    const std::uint32_t slot = GetSlotFromParamId(id);
    return id != kNoParamId && (slot == 1 || slot == 2);
}

/** Closes the automation mark of a host edit on every way out. */
class AutomationMarkScope
{
public:
    AutomationMarkScope(std::uint32_t origin, std::uint32_t id, std::uint32_t& automated)
        : mOrigin(origin), mId(id), mAutomated(automated)
    {
    }
    // Runs on each return after the scope was built, and on an exception. The mark goes only if it
    // still names this edit. If the host edits 12 and the mappings then set 40 with the host's
    // origin, the inner scope compares 40 with 12 and leaves the mark; the outer scope clears it.
    ~AutomationMarkScope()
    {
        if (mOrigin == ParamOrigin::kHost && mId == mAutomated)
        {
            CLOG(kCategory, CLog::kInfo, "Reset mParamIdAutomation to -1");
            mAutomated = kNoParamId;
        }
    }
    // A copy would clear the mark at its own destruction, while the edit that owns it may still be
    // running.
    AutomationMarkScope(const AutomationMarkScope&) = delete;
    AutomationMarkScope& operator=(const AutomationMarkScope&) = delete;

private:
    std::uint32_t mOrigin;
    std::uint32_t mId;
    // Refers to the controller's own member, so the destructor compares with the mark as it is
    // then, not as it was when the scope was built.
    std::uint32_t& mAutomated;
};
} // namespace

// Looks the id up in the instrument now loaded in its slot, so the same id can get another
// descriptor after an instrument change. An id outside the slots gets the default descriptor,
// which spares callers a null check.
const ParamDescriptor& BaseController::GetLiveDescriptor(std::uint32_t id) const
{
    const std::uint32_t slot = GetSlotFromParamId(id);
    if (slot >= kSlotCount)
        return mDescProxy.GetDefaultDescriptor();
    return mDescProxy.GetDescriptorInInstrument(mLiveSet.GetSlot(slot).mInstrumentId, GetIdInInstrument(id));
}

// The 0x8 bit is a veto: flags 0x2 mark the preset, flags 0xA (0x2 and 0x8) do not.
bool BaseController::EditMarksPresetModified(const ParamDescriptor& descriptor)
{
    return (descriptor.mFlags & kMarksPresetModified) != 0 && (descriptor.mFlags & kNeverMarksModified) == 0;
}

// Off the message thread the edit is only posted, and the result tells whether posting worked, not
// whether the value was accepted. On the message thread the edit is complete on return, with its
// mappings and sends. Those can come back into this method, so performEdit must cope with nested
// calls.
bool BaseController::SetParamValue(std::uint32_t origin, std::uint32_t id, const ParamValue& value)
{
    if (!PluginMessageThread::IsOnMessageThread())
        return PostToMessageThread(eSetParamValue, static_cast<std::int32_t>(origin), static_cast<std::int32_t>(id),
                                   value);
    std::uint32_t slot = 0;
    if (!mDescProxy.GetSlotIdFromParamId(id, slot))
        return false;
    return performEdit(origin, id, value, FindParam(id, GetLiveSlotData(id)), slot);
}

// Unlike SetParamValue, this drops a value of the wrong kind or one the parameter already holds
// before performEdit starts, so neither leaves an undo entry or a notification. For a posted call
// the comparison is made later, on the message thread, against the value held at that moment.
bool BaseController::SetParamValueFromAnyThread(std::uint32_t origin, std::uint32_t id, const ParamValue& value)
{
    if (!PluginMessageThread::IsOnMessageThread())
        return PostToMessageThread(eSetParamValueFromAnyThread, static_cast<std::int32_t>(origin),
                                   static_cast<std::int32_t>(id), value);
    std::uint32_t slot = 0;
    if (!mDescProxy.GetSlotIdFromParamId(id, slot))
        return false;
    BaseParameter* param = FindParam(id, GetLiveSlotData(id));
    if (param == nullptr || param->GetValue().IsFloat() != value.IsFloat())
        return false;
    // Counts as success: the parameter already has what was asked for.
    if (param->GetValue() == value)
        return true;
    return performEdit(origin, id, value, param, slot);
}

// Applies one edit in a fixed order: undo record, value check, automation mark, preset mark,
// storing with notification, mapping fan-out, then sending. The steps before SetValue compare the
// new value with param->GetValue() and need the old one there. A false result means a refused
// value or missing parameter, but also the normal end of a takeover position.
bool BaseController::performEdit(std::uint32_t origin, std::uint32_t id, const ParamValue& value,
                                 BaseParameter* param, std::uint32_t slot)
{
    if (param == nullptr)
        return false;
    // Opened before the value is checked, so an exit added between here and the endEdit at the
    // bottom has to close the gesture for a one-shot edit.
    if (origin == ParamOrigin::kOneShot)
        beginEdit(id);
    // The old value is still in the parameter here; after SetValue both arguments would be the
    // same. Refreshes, silent changes and preset loads are kept out of the undo history.
    if (origin != ParamOrigin::kSilent && origin != ParamOrigin::kRefresh && origin != ParamOrigin::kPresetLoading)
        mUndo.RecordEdit(origin, id, param->GetValue(), value);

    const ParamDescriptor& d = GetLiveDescriptor(id);
    const ParamValue& defaultValue = d.mDefaultValue;
    const bool rightKind = value.IsFloat() == defaultValue.IsFloat();
    // A shorter value passes, a longer one does not: with a default of 16 bytes, 16 are accepted
    // and 17 refused, unless the descriptor allows any size.
    if (!rightKind || (!d.HasFlag(kAnySize) && value.GetSize() > defaultValue.GetSize()))
    {
        if (!rightKind)
            CLOG(kCategory, CLog::kError, "Invalid parameter type", param->GetName());
        else
            CLOG(kCategory, CLog::kError, "parameter value size set (", value.GetSize(),
                 ") is bigger than the param data descriptor size (", defaultValue.GetSize(), ")", param->GetName());
        // A one-shot edit already opened its gesture with the host: close it.
        if (origin == ParamOrigin::kOneShot)
            endEdit(id);
        return false;
    }

    // In this host category a flagged program change is handed over whole. The method returns
    // before SetValue, so nothing below, neither the preset mark nor the mappings nor the send,
    // runs for it.
    if (mHostCategory == 7 && origin == ParamOrigin::kProgramChange && (d.mVstFlags & kHostProgramChangeFlag) != 0)
    {
        HandleProgramChange(id, value.IsFloat() ? value.GetFloat() : 0.0f, mMidiChannelFilter);
        return true;
    }

    // Only the outermost host edit sets the mark. Edits it causes find it taken and leave it, and
    // SendToHostOrProcessor then uses it to tell them from the automated parameter.
    if (origin == ParamOrigin::kHost && !InternalParamIds::IsInternalParam(id) && mParamIdAutomated == kNoParamId)
    {
        CLOG(kCategory, CLog::kInfo, "Set mParamIdAutomation to ", id);
        mParamIdAutomated = id;
    }
    // Has to be a named local: an unnamed object would be destroyed at the end of this statement
    // and clear the mark before the edit is sent.
    const AutomationMarkScope automationMark(origin, id, mParamIdAutomated);

    // The current preset is modified by this edit.
    const bool quietOrigin =
        origin == ParamOrigin::kSilent || origin == ParamOrigin::kRefresh || origin == ParamOrigin::kPresetLoading ||
        origin == ParamOrigin::kProgramChange; // the descriptor gives origin-3 edits no right to mark
    if (mPresetManager != nullptr && !quietOrigin && EditMarksPresetModified(d))
    {
        bool anySlotLoading = false;
        for (std::uint32_t s = 0; s < kSlotCount; ++s)
            anySlotLoading = anySlotLoading || mLiveSet.GetSlot(s).mInPresetLoad;
        // Any one of these states is enough to treat the edit as part of a load, so values written
        // by a preset do not mark that preset as modified.
        const bool loading = mPresetManager->IsPresetLoading() || anySlotLoading || mEditSuppressed ||
                             mMappingManager->IsLoading();
        // Setting the value already held does not count as a modification, except from the host,
        // whose edits count even when nothing changes. This must stay ahead of SetValue, or each
        // edit would look unchanged.
        if (!loading && !(value == param->GetValue() && origin != ParamOrigin::kHost))
            mPresetManager->OnParameterEdited(id, slot, 0);
    }

    // A user's edit while a load is on its way outlives that load's values.
    if (value.IsFloat() && IsUsersEdit(origin) && !mState.IsReapplyingEdits() && !mState.IsSettingState() &&
        mPresetManager != nullptr && mPresetManager->IsLoadUnderWay() && !mPresetManager->IsPresetLoading())
        mState.NoteEdit(id, value.GetFloat());

    // Within a pass of the host's values: what else it moves the host lists.
    if (mHost.IsPassActive() && origin != ParamOrigin::kTakeoverPosition && !(value == param->GetValue()) &&
        mLiveSet.GetVstParameters().Find(id) != nullptr)
        mHost.NotePassChange(id);
    // A takeover position is told to the listeners through Notify instead of being set through
    // SetValue. It then leaves with false before FanOutMapping and SendToHostOrProcessor, so
    // neither gets it.
    if (origin == ParamOrigin::kTakeoverPosition)
        param->Notify(value, origin);
    else
        param->SetValue(value, origin,
                        origin == ParamOrigin::kSilent || origin == ParamOrigin::kRefresh ? kAnnounceNever : kAnnounceAlways);
    // A program change a host's block carried lands after the host read the
    // answers (a restore in between): it reads them again, once per run of
    // such reports, after the load it started.
    if (origin == ParamOrigin::kProgramChange && (d.mVstFlags & kHostProgramChangeFlag) != 0)
    {
        // The stale mark is set for each such report, but the host is owed a notification only if
        // no load is holding its values.
        mHost.MarkValuesStale();
        if (!mValueEntry.IsLoadHoldingHostValues())
            mHost.Owe(Steinberg::Vst::kParamValuesChanged, false);
    }

    // While a slot transfer is selected for slot 1 or 2, a float edit goes to HandleSlotTransfer
    // instead of the dependent changes; other kinds of value are left out of both.
    if (!mMappingManager->IsSuspended())
    {
        const bool transfer = mMappingManager->IsSlotTransferSelected(1) || mMappingManager->IsSlotTransferSelected(2);
        if (transfer)
        {
            if (value.IsFloat())
                HandleSlotTransfer(origin, id, value.GetFloat());
        }
        else if (value.IsFloat())
        {
            for (const auto& [otherId, otherValue] : CollectDependentChanges(id, value.GetFloat()))
                SetParamValue(origin, otherId, otherValue);
        }
    }

    // Checked after the new value was stored, so the pulse follows the change of channel.
    if (origin >= ParamOrigin::kFirstEditor && GetReservedInternalParamId(kReservedMidiChannel, 0) == id)
        PulseAllSoundsOff();

    if (d.mMappingRoles != 0 && origin != ParamOrigin::kSilent && origin != ParamOrigin::kRefresh &&
        origin != ParamOrigin::kPresetLoading && origin != ParamOrigin::kNoFanOut)
    {
        if (origin == ParamOrigin::kTakeoverPosition)
            return false;
        FanOutMapping(origin, id, value, d, slot);
    }
    if (origin == ParamOrigin::kTakeoverPosition)
        return false;

    // Comes after the fan-out: a linked parameter set there through SetParamValue has already been
    // through its own performEdit, sending included, before this one is sent.
    SendToHostOrProcessor(origin, id, value, d, slot);
    if (origin == ParamOrigin::kOneShot)
        endEdit(id);
    return true;
}

// Selects the edits that performEdit notes during a load and ApplyEditsAskedAfter restores. Host
// automation, program changes and preset values are not among them, so the load may overwrite
// those.
bool BaseController::IsUsersEdit(std::uint32_t origin)
{
    return origin == ParamOrigin::kMidiController || origin == ParamOrigin::kOneShot ||
           origin >= ParamOrigin::kFirstEditor;
}

// Puts back noted edits that the load has overwritten. If the user set 0.7 while the load was
// under way and the preset then wrote 0.3, 0.7 is set again; if the parameter still holds 0.7, it
// is skipped.
void BaseController::ApplyEditsAskedAfter(std::uint64_t place)
{
    if (!mState.HasEdits())
        return;
    const std::vector<StateOwner::Edit> edits = mState.TakeEditsAfter(place);
    if (edits.empty())
        return;
    CLOG(kCategory, CLog::kInfo, edits.size(), " edits made after the load was asked stay in force");
    // Told to every listener, the widget that made the edit too: it shows
    // the preset's value now.
    const auto reapplying = mState.MarkReapplyingEdits();
    // The marker above must live through this loop: it keeps performEdit from noting the restored
    // values as new edits. The system origin also makes them direct values in
    // SendToHostOrProcessor.
    for (const StateOwner::Edit& edit : edits)
    {
        // An application that left the edit in place needs nothing again.
        const BaseParameter* param = FindParam(edit.mId, GetLiveSlotData(edit.mId));
        if (param != nullptr && !(param->CopyValue() == ParamValue(edit.mValue)))
            SetParamValue(ParamOrigin::kSystem, edit.mId, ParamValue(edit.mValue));
    }
}

// Raises the all-sounds-off parameter to 1 and drops it to 0, so that the next pulse is a change
// again, then switches off notes 0 to 127 one by one. If the instrument in slot 0 lacks that
// parameter, the notes are not switched off either.
void BaseController::PulseAllSoundsOff()
{
    const auto allSoundsOff = GetParamIdFromName(mLiveSet.GetSlot(0).mInstrumentId, 0, "VST3_CtrlAllSoundsOff");
    if (!allSoundsOff)
        return;
    SetParamValue(ParamOrigin::kSystem, *allSoundsOff, 1.0f);
    SetParamValue(ParamOrigin::kSystem, *allSoundsOff, 0.0f);
    for (std::uint32_t note = 0; note < kKeyboardNoteCount; ++note)
        SetReservedParamWithEdit(note, false, false);
}

// The roles are bits, so one parameter can pass through several of these branches in one edit.
// Links are looked up among the part mappings for slots 1 and 2, and among the others for any
// other slot.
void BaseController::FanOutMapping(std::uint32_t origin, std::uint32_t id, const ParamValue& value,
                                   const ParamDescriptor& d, std::uint32_t slot)
{
    using namespace MappingRoles;
    IParamMappingManager& mapping = *mMappingManager;
    const bool partMappings = slot == 1 || slot == 2;
    if ((d.mMappingRoles & kMappable) != 0)
        mapping.OnSourceChanged(origin, id, value, d.mNbMapping == 1);
    if ((d.mMappingRoles & (kIsMappingAmountParam | kIsMappingAmountEnvParam | kIsMappingMinValueParam |
                            kIsMappingMaxValueParam)) != 0)
        mapping.OnDestinationChanged(origin, id);
    if ((d.mMappingRoles & kIsMappingBaseValueParam) != 0)
        if (const auto linked = mapping.FindLinkedParam(d.mMappableParam, d.mMappingIndex, partMappings))
            mapping.ApplyToLinkedParam(origin, *linked, value);
    // A total value is passed on as a full edit with the same origin, so the linked parameter gets
    // its own checks, undo record and send. A base value goes through the mapping manager instead.
    if ((d.mMappingRoles & kIsMappingTotalValueParam) != 0)
        if (const auto linked = mapping.FindLinkedParam(d.mMappableParam, d.mMappingIndex, partMappings))
            SetParamValue(origin, *linked, value);
    if ((d.mMappingRoles & kIsMacroNameParam) != 0)
        mapping.OnPageParamChanged(id);
}

// The helper table is laid out by name, then by channel: group 2, channel 3 is entry 2 *
// kMidiHelperGroupSize + 3. Both names must stay in kMidiCcHelperParamNames, since for an unknown
// one groupOf returns the array's length, a group past the last.
bool BaseController::IsPitchBendOrModWheelHelper(std::uint32_t id) const
{
    const auto groupOf = [](std::string_view name) {
        const auto found = std::find(kMidiCcHelperParamNames.begin(), kMidiCcHelperParamNames.end(), name);
        return static_cast<std::size_t>(std::distance(kMidiCcHelperParamNames.begin(), found));
    };
    const ReservedParamIds& tables = mLiveSet.GetReservedIds();
    for (const std::size_t group : {groupOf("VST3_PitchBend"), groupOf("VST3_CtrlModWheel")})
        for (std::size_t channel = 0; channel < ReservedParamIds::kMidiHelperGroupSize; ++channel)
            if (tables.GetMidiHelperParamId(group * ReservedParamIds::kMidiHelperGroupSize + channel) == id)
                return true;
    return false;
}

void BaseController::SendToHostOrProcessor(std::uint32_t origin, std::uint32_t id, const ParamValue& value,
                                           const ParamDescriptor& d, std::uint32_t slot)
{
    if (AreEngineSendsHeld())
        return; // the restore's application sends it once the slots are silent
    const bool fruityLoops = mHostCategory == 3;
    // A part's macro is never sent (its destinations carry the change) and no
    // host block recomputes a part's mappings: the manager's own write of a
    // part's mapped destination is what its engine hears.
    const bool partMappedTotal = origin == ParamOrigin::kPresetLoading && slot != 0 &&
                                 d.mTransmission != Transmission::kNotTransmitted &&
                                 !mMappingManager->CollectMappingsForSource(id).empty();
    // Says whether the origin alone asks for sending. Host edits normally do not, as the host
    // already has the value; the exception is a pitch bend or mod wheel helper it cannot automate,
    // in the category tested above.
    const bool direct = origin == ParamOrigin::kSystem || origin > ParamOrigin::kPresetLoading || partMappedTotal ||
                        (fruityLoops && origin == ParamOrigin::kMidiController) ||
                        (fruityLoops && origin == ParamOrigin::kHost && (d.mVstFlags & kHostCanAutomate) == 0 &&
                         IsPitchBendOrModWheelHelper(id));
    const bool active = IsProcessingActive();
    // A stopped host runs no block that would pick a direct value up later, so
    // one bound for the processor goes now: the process data manager applies
    // it to the engine at once (a voice limiter's forced count included).
    const bool forProcessor = InternalParamIds::IsInternalParam(id) || slot != 0;
    const bool directWhileStopped =
        direct && !active && forProcessor && mEngineHost != nullptr && mProcessDataManager != nullptr;
    // Three ways lead to a send: a direct value while processing runs, a direct value for the
    // processor while it is stopped, or the transmitted flag, which needs neither.
    const bool send = (direct && active) || directWhileStopped || (d.mFlags & kTransmitted) != 0;
    // A program change that is not sent still gets past this point, for the refresh of a mirrored
    // parameter just below; the second test of send then stops it.
    if (!send && origin != ParamOrigin::kProgramChange)
        return;
    if ((d.mFlags & kMirroredInPreferences) != 0 && active)
        RefreshSlotParam(slot, id);
    if (!send)
        return;

    if (forProcessor)
    {
        if (origin >= ParamOrigin::kFirstEditor && slot != 0 && !mMappingManager->CollectMappingsForSource(id).empty())
            return; // a macro source of a part: its destinations carry the change
        // Without an active handler the slot has nothing to take the value. A missing engine host
        // is let through, and SendParamToProcessor logs it as an error.
        if (mEngineHost != nullptr && !mEngineHost->HasActiveHandler(slot))
            return;
        // The limiter replaces only the copy that is sent. If the edit stores 0.8 and the limiter
        // binds this id to 0.5, the processor gets 0.5 while the parameter keeps 0.8.
        ParamValue sent = value;
        if (const PolyLimiter* limiter = GetSlotPolyLimiter(slot))
            for (const auto& forced : limiter->GetBoundValues())
                if (forced && forced->first == id)
                    sent = ParamValue(forced->second);
        SendParamToProcessor(id, sent);
        return;
    }

    const std::string& name = d.mName;
    // While this host automates one parameter, changes of others bypass it. With 12 automated and
    // 40 moved by a mapping, 40 goes straight to the processor and the host gets no edit for it.
    if (mHostCategory == 7 && mParamIdAutomated != kNoParamId && mParamIdAutomated != id)
    {
        CLOG(kCategory, CLog::kWarning, "dont performEdit ", id, " (", name, ") during parameter ", mParamIdAutomated,
             " automation. Send directly to the processor.");
        SendParamToProcessor(id, value);
        return;
    }
    if (IsSingleMappedParam(d))
        return;
    // Set just for the duration of the host call, so that code the host calls back into can tell
    // which id is being sent. It has to be cleared whatever the host answers.
    mParamIdSent = id;
    CLOG(kCategory, CLog::kNotice, "[performEdit] ", id, " ", name);
    const float normalized = value.IsFloat() ? value.GetFloat() : 0.0f;
    // The SDK's own two-argument method, which reports to the host's component handler, not the
    // five-argument one above. The host takes a float, so a value of another kind is reported as
    // 0.
    const Steinberg::tresult answer = EditController::performEdit(id, normalized);
    mParamIdSent = kNoParamId;
    if (answer != Steinberg::kResultOk && !mEditSuppressed)
        CLOG("message", CLog::kWarning, "could not send vst param perform edit : id ", id, " name ", name, " value ",
             normalized);
}

// The pointer from GetData refers to the value's bytes, so the value must live until the push
// returns. Failures are only logged; the caller is not told.
void BaseController::SendParamToProcessor(std::uint32_t id, const ParamValue& value)
{
    if (AreEngineSendsHeld())
        return;
    const void* bytes = nullptr;
    std::size_t size = 0;
    value.GetData(bytes, size);
    const std::string& name = GetLiveDescriptor(id).mName;
    if (mEngineHost == nullptr || mProcessDataManager == nullptr)
    {
        CLOG(kCategory, CLog::kError, "Processor: could not process internal paramdata (id:", id, ", name:", name,
             ") PluginManager or ProcessDataMgr not initialized");
        return;
    }
    if (!mProcessDataManager->PushParamDataToProcessorFromUIThread(id, bytes, size))
        CLOG(kCategory, CLog::kError, "Processor: could not process internal paramdata (id:", id, ", name:", name,
             ")");
}

//--- Gestures ------------------------------------------------------------------

void BaseController::BeginParamEdit(std::uint32_t origin, std::uint32_t id)
{
    // The host's gesture opens on the parameter that is automated in its place, while the undo
    // history uses the id that was edited. For a mapped parameter the two can differ.
    BeginEdit(GetAutomationTargetId(GetLiveDescriptor(id), id));
    if (mUndo.IsRecordable(origin, id))
        mUndo.History().BeginGesture(id);
}

void BaseController::EndParamEdit(std::uint32_t /*origin*/, std::uint32_t id)
{
    EndEdit(GetAutomationTargetId(GetLiveDescriptor(id), id));
    // Whatever the history's state now, a gesture it opened must close.
    mUndo.History().EndGesture(id);
}

// Finds the id the host should see as touched. A single mapped parameter gives its linked one, and
// a mapping's envelope amount, minimum or maximum gives the parameter it belongs to. If such a
// role has no link, the result can be kNoParamId, so callers must not assume a real id.
std::uint32_t BaseController::GetAutomationTargetId(const ParamDescriptor& d, std::uint32_t id)
{
    using namespace MappingRoles;
    std::uint32_t linked = kNoParamId;
    std::uint32_t target = id;
    if (IsSingleMappedParam(d))
        linked = mMappingManager->GetSingleMappedParam(id).value_or(kNoParamId);
    if ((d.mMappingRoles & (kIsMappingAmountEnvParam | kIsMappingMinValueParam | kIsMappingMaxValueParam)) != 0)
    {
        if (const auto found = mMappingManager->FindLinkedParam(d.mMappableParam, d.mMappingIndex, IsPartSlot(id)))
            linked = *found;
        target = linked;
    }
    // For a part's parameter the last suitable destination wins: with 30 and then 45 in the list,
    // 45 is returned. Entries with a second id are passed over.
    if (IsPartSlot(target))
        for (const MappedDestination& entry : mMappingManager->CollectMappingsForSource(target))
            if (entry.mDestination != kNoParamId && entry.mSecondId == kNoParamId)
                linked = entry.mDestination;
    return linked != kNoParamId ? linked : target;
}

bool BaseController::IsParamEdited(std::uint32_t id) const
{
    return std::find(mParamIdsEdited.begin(), mParamIdsEdited.end(), id) != mParamIdsEdited.end();
}

// Gestures are not counted: a second begin for an open id returns false, and one end closes it. A
// begin for another id is logged as an error but still opened, so several can be open at once.
bool BaseController::BeginEdit(std::uint32_t id)
{
    if (InternalParamIds::IsInternalParam(id) || id > kLastSlot0VstId || IsParamEdited(id))
        return false;
    if (!mParamIdsEdited.empty())
        CLOG(kCategory, CLog::kError, "[BeginEdit] Currently editing param ", mParamIdsEdited.back(),
             " while receiving another param ", id);
    mParamIdsEdited.push_back(id);
    CLOG(kCategory, CLog::kNotice, "[BeginEdit] ", id);
    // The names differ only in case: this is the SDK's call to the host, while BeginEdit adds the
    // id checks and the list of open gestures.
    beginEdit(id);
    return true;
}

// An end for a parameter whose gesture is not open still reaches the host,
// and leaves the open ones open: each of them gets its own end.
bool BaseController::EndEdit(std::uint32_t id)
{
    // With no gesture open the end is dropped. With 5 and 9 open, an end for 7 is logged and sent
    // to the host, and 5 and 9 stay in the list.
    if (InternalParamIds::IsInternalParam(id) || id > kLastSlot0VstId || mParamIdsEdited.empty())
        return false;
    const auto open = std::find(mParamIdsEdited.begin(), mParamIdsEdited.end(), id);
    if (open == mParamIdsEdited.end())
        CLOG(kCategory, CLog::kError, "[EndEdit] Trying to end parameter ", id, " while the edited parameter is ",
             mParamIdsEdited.back());
    else
        mParamIdsEdited.erase(open);
    CLOG(kCategory, CLog::kNotice, "[EndEdit] ", id);
    endEdit(id);
    return true;
}

//--- Refresh -------------------------------------------------------------------

void BaseController::RefreshSlotParams(std::uint32_t slot, std::uint32_t type)
{
    // Slot 0 stands for all slots here, as it does in RefreshFlaggedSlots, so this call cannot
    // refresh slot 0 alone.
    for (std::uint32_t s = 0; s < kSlotCount; ++s)
        if (slot == 0 || s == slot)
            mLiveSet.GetSlot(s).mRefreshNeeded = true;
    RefreshFlaggedSlots(static_cast<std::int32_t>(slot), type, nullptr);
}

void BaseController::RefreshFlaggedSlots(std::int32_t slot, std::uint32_t type, const std::function<void()>& callback)
{
    for (std::uint32_t s = 0; s < kSlotCount; ++s)
    {
        const bool all = slot <= 0;
        const InstrumentSlot& record = mLiveSet.GetSlot(s);
        // When all slots are asked for, those without an instrument are skipped and keep their
        // flag. A slot asked for by number is refreshed whatever its instrument id.
        if ((!all && static_cast<std::uint32_t>(slot) != s) || !record.mRefreshNeeded ||
            (all && record.mInstrumentId == 0))
            continue;
        RefreshSlot(s, type, callback);
        if (type == ParamOrigin::kRefresh)
        {
            RefreshSlotActivity(s);
            if (mPresetManager != nullptr)
                mPresetManager->ClearSlotPresetLoading(s);
        }
    }
}

// Tells the listeners the values a slot already holds, without changing them: internal parameters
// first, then the callback, then the VST parameters. For slots 1 and 2, outside a state load, the
// preset-loading parameter is 1 for the whole pass.
void BaseController::RefreshSlot(std::uint32_t slot, std::uint32_t type, const std::function<void()>& callback)
{
    const auto marker = (slot == 1 || slot == 2) && !mState.IsLoading()
                            ? GetWellKnownParamId(kWellKnownPresetLoading, slot)
                            : std::nullopt;
    if (marker)
    {
        CLOG("gui", CLog::kNotice, "[Controller] set param PresetLoading to 1");
        SetParamValue(ParamOrigin::kPresetLoading, *marker, 1.0f);
    }
    InstrumentSlot& record = mLiveSet.GetSlot(slot);
    // Cleared before the listeners are told, so a refresh that one of them asks for during this
    // pass is not lost.
    record.mRefreshNeeded = false;
    // Without descriptors nobody is notified and the callback does not run, but the preset-loading
    // parameter still goes back to 0 at the end.
    const InstrumentParamDesc* descriptors = FindInstrumentParamDesc(record.mInstrumentId);
    if (descriptors != nullptr)
    {
        const bool loadingWhileActive = IsProcessingActive() && mState.IsLoading();
        for (std::size_t i = 0; i < record.mInternalParameters.size(); ++i)
        {
            const ParamDescriptor& d = descriptors->mInternalParamDescriptors.at(i);
            InternalParam& param = record.mInternalParameters[i];
            // A full refresh is narrower than the other types: it needs flag 0x2, or flag 0x1
            // during a state load with processing active. A parameter with 0x1 alone is therefore
            // skipped by a full refresh at other times.
            const bool wanted = !d.HasFlag(kSkippedByRefresh) &&
                                (param.IsChangePending() || !d.HasFlag(kRefreshOnlyWhenPending)) &&
                                (type != ParamOrigin::kRefresh || d.HasFlag(0x2) || (loadingWhileActive && d.HasFlag(0x1)));
            if (wanted)
                param.Notify(param.GetValue(), type);
        }
        if (callback)
            callback();
        // Slot 0 takes its VST parameters from the live set's common list, the other slots from
        // their own record. The loop stops at the shorter of parameters and descriptors.
        const std::size_t vstCount = slot == 0 ? static_cast<std::size_t>(mLiveSet.GetVstParameters().Count())
                                               : record.mVstParameters.size();
        for (std::size_t j = 0; j < vstCount && j < descriptors->mVstParamDescriptors.size(); ++j)
        {
            const ParamDescriptor& d = descriptors->mVstParamDescriptors[j];
            BaseParameter* param =
                slot == 0 ? mLiveSet.GetVstParameters().GetByIndex(static_cast<std::int32_t>(j))
                          : record.mVstParameters[j].get();
            if (param == nullptr || d.HasFlag(kSkippedByRefresh))
                continue;
            const bool pendingRule = !d.HasFlag(kRefreshOnlyWhenPending) || param->IsChangePending();
            // The pending rule holds for full and silent refreshes only. A parameter flagged 0x800
            // with no change pending is skipped by both, but is told for any other type.
            const bool wanted = type == ParamOrigin::kRefresh ? d.HasFlag(0x2) && pendingRule
                                : type == ParamOrigin::kSilent ? pendingRule
                                                        : true;
            if (wanted)
                param->Notify(param->GetValue(), type);
        }
    }
    if (marker)
    {
        CLOG("gui", CLog::kNotice, "[Controller] set param PresetLoading to 0");
        SetParamValue(ParamOrigin::kPresetLoading, *marker, 0.0f);
    }
}

std::vector<std::pair<std::uint32_t, ParamValue>> BaseController::CollectDependentChanges(std::uint32_t, float)
{
    return {};
}

} // namespace Corvane::WrapperLib

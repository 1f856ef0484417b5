// BaseController: the host's MIDI mapping, MIDI learn and the edits of MIDI
// assignments, which mark the configuration modified before the MIDI
// configuration manager applies them and publish every change to the GUI.

#include "wrapperlib/src/VST3/BaseController.h"

#include "basictools/log/CLog.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"

#include <algorithm>
#include <cstring>

namespace Corvane::WrapperLib
{

namespace
{
using Steinberg::kResultFalse;
using Steinberg::kResultOk;

constexpr std::int32_t kChannels = 16;
constexpr std::int32_t kLastController = 129;
// VST3 numbers channel pressure and pitch bend right after the 128 MIDI controllers, so both pass
// through the same lookups as a CC.
constexpr std::int32_t kChannelPressure = 128;
constexpr std::int32_t kPitchBend = 129;
/** The MPE table keeps the slide under this number, whatever the slide controller. */
constexpr std::int32_t kMpeSlideKey = 74;
constexpr std::int32_t kUpperZoneGlobalChannel = 15;
constexpr std::int32_t kSelectorCurrent = 0;

/** What a click in assign mode may join to the edited macro: a control of
    the instrument the host automates, with at most one mapping of its own
    (so never a macro, which has several: a macro moving a macro would
    loop), and no MIDI helper (never automated). */
bool IsMapAssignable(std::uint32_t id, const ParamDescriptor& d)
{
    // A single one of these flags is enough to rule a parameter out.
    constexpr std::uint32_t kNotAControl = VstFlags::kIsHidden | VstFlags::kReadOnly | VstFlags::kProgramChange |
                                           VstFlags::kBypass;
    return !InternalParamIds::IsInternalParam(id) && d.mNbMapping <= 1 &&
           (d.mVstFlags & VstFlags::kCanAutomate) != 0 && (d.mVstFlags & kNotAControl) == 0;
}

/** The record "ParamIdMidiAssignmentChanged" carries to the GUI. */
struct AssignmentChangeRecord
{
    // The defaults describe "no assignment": no parameter, controller or channel, and the full
    // range. SetMIDICCAssigned relies on them when it clears, and OnMidiAssignmentsReloaded sends
    // them as they are.
    std::int32_t mParam = -1;
    std::int32_t mController = -1;
    std::int32_t mChannel = -1;
    float mStart = 0.0f;
    float mEnd = 1.0f;
    std::uint8_t mModeFlag = 0;
    std::uint8_t mSelector = 0;
    // The padding is spelled out because the record is handed over as raw bytes: five 4-byte
    // fields, two single bytes and these two make 24, with no byte left unset.
    std::uint8_t mPadding[2] = {0, 0};
};
static_assert(sizeof(AssignmentChangeRecord) == 24, "assignment change record layout");

/** Instruments whose single-instrument presets may leave parameters out of the host's mapping. */
bool IsPresetPlayerInstrument(std::int32_t instrument)
{
    return instrument == 1 || instrument == 50 || instrument == 60;
}
} // namespace

//--- IMidiMapping ----------------------------------------------------------------

Steinberg::tresult PLUGIN_API BaseController::getMidiControllerAssignment(Steinberg::int32 busIndex,
                                                                          Steinberg::int16 channel,
                                                                          Steinberg::Vst::CtrlNumber controller,
                                                                          Steinberg::Vst::ParamID& id)
{
    // The host calls this through a VST3 interface, which no exception may cross; a failure is
    // logged and answered as "not mapped".
    try
    {
        std::int32_t instrument = 0;
        std::uint32_t helper = kNoParamId;
        // A table entry answers at once; a helper may still be kept from the host.
        if (FindMappedParam(busIndex, channel, controller, instrument, helper))
        {
            id = helper;
            return kResultOk;
        }
        // FindMappedParam has returned false, so the id alone tells the cases apart: kNoParamId
        // means there is nothing to map, any other value is a helper parameter.
        if (helper == kNoParamId)
            return kResultFalse;
        CLOG("midi", CLog::kDebug, CLOG_HERE, "get midi assignment : cc ", controller, ", chan ", channel, ", tag ",
             helper, "\n");
        // A preset-player product's single preset keeps some assigned
        // parameters away from the host's own controller mapping.
        if (mPresetManager != nullptr && IsPresetPlayerInstrument(instrument) &&
            mPresetManager->GetCurrentPresetId().mode == JuceCorvaneLib::PresetDataId::kModeSingle)
        {
            const MidiAssignment assignment = GetMidiConfigManager().GetParamAssignment(controller, channel);
            // The exclusion applies only to assignments to slot 0 and is suspended during MIDI
            // learn, so a controller being learnt is not withheld from the host.
            if (assignment.mFound && GetSlotFromParamId(assignment.mTargetId) == 0 && !IsMidiLearnActive())
            {
                // The override flag beats the exclusion: a parameter with both flags stays in the
                // host's mapping.
                const ParamDescriptor& d = GetLiveDescriptor(assignment.mTargetId);
                if (d.HasFlag(ParamFlags::kExcludedFromHostMidiMapping) &&
                    !d.HasFlag(ParamFlags::kHostMidiMappingOverride))
                    return kResultFalse;
            }
        }
        id = helper;
        return kResultOk;
    }
    catch (const std::exception& e)
    {
        CLOG("midi", CLog::kError, "getMidiControllerAssignment failed: ", e.what());
    }
    return kResultFalse;
}

// Answers in three ways. True means that id comes from the MPE or channel table; false with an id
// means a helper parameter, which the caller may still withhold; false with kNoParamId means no
// mapping. The instrument is filled in for every outcome, since it is read before the first
// return.
bool BaseController::FindMappedParam(std::int32_t busIndex, std::int32_t channel, std::int32_t controller,
                                     std::int32_t& instrument, std::uint32_t& id) const
{
    id = kNoParamId;
    const auto lock = mLiveSet.ReadLock();
    instrument = mLiveSet.GetSlot(0).mInstrumentId;
    // The filter counts channels from 1 and 0 lets all through: a filter of 3 accepts channel 2
    // only. MPE ignores it, since its notes are spread over many channels.
    if (!mMpe.mEnabled && mMidiChannelFilter != 0 && mMidiChannelFilter != channel + 1)
        return false;
    if (channel < 0 || channel >= kChannels || controller < 0)
        return false;

    if (busIndex == 0)
    {
        if (mMpe.mEnabled)
        {
            // The zone includes its global channel. With 5 note channels it covers channels 10 to
            // 15 when the global channel is 15, and 0 to 5 when it is 0.
            const bool inZone = mMpe.mGlobalChannel == kUpperZoneGlobalChannel
                                    ? channel >= kUpperZoneGlobalChannel - mMpe.mNoteChannels
                                    : channel <= mMpe.mNoteChannels;
            if (!inZone)
                return false;
            if (controller == mMpe.mSlideController || controller == kChannelPressure || controller == kPitchBend)
            {
                // The table files the global channel under -1, and the note channels under their
                // own numbers.
                const std::int32_t mpeChannel = channel == mMpe.mGlobalChannel ? -1 : channel;
                // If the slide is set to controller 1, an incoming CC 1 is looked up under 74. A
                // CC 74 is then no slide and goes on to the ordinary lookup below.
                const std::int32_t key = controller == mMpe.mSlideController ? kMpeSlideKey : controller;
                if (GetMidiControllerParam(instrument, mpeChannel, key, id) == kResultOk)
                    return true;
                // Clears whatever the failed lookup may have written; the caller would take a
                // leftover id for a helper.
                id = kNoParamId;
            }
        }
        if (const auto fixed = GetMidiChannelParam(instrument, controller, channel))
        {
            id = *fixed;
            return true;
        }
    }

    // Tested only after the channel table, so an entry there can still answer a higher number. The
    // helpers end at pitch bend.
    if (controller > kLastController)
        return false;
    const std::uint32_t firstHelper = GetFirstMIDICCHelperVstIndex(instrument);
    // Helpers lie in one block, channel after channel: controller 7 on channel 2 is the first id
    // plus two channels' worth of controllers plus 7.
    if (firstHelper != kNoParamId)
        id = firstHelper + static_cast<std::uint32_t>(channel) * kMidiCcHelperControllersPerChannel +
             static_cast<std::uint32_t>(controller);
    // False even when a helper was found, so that the caller goes through its exclusion check
    // first.
    return false;
}

//--- Configuration edits ---------------------------------------------------------

void BaseController::DeleteConfiguration(const std::string& name)
{
    // The learn selection is dropped while the configuration still exists, because this call runs
    // the listeners at once.
    SelectParamForMidiLearn(kNoParamId, false);
    GetMidiConfigManager().DeleteConfiguration(name);
}

void BaseController::SetAssignmentModeFlag(std::int32_t controller, std::int32_t channel, std::int32_t selector,
                                           std::uint8_t flag)
{
    IMidiConfigManager& configuration = GetMidiConfigManager();
    configuration.SetCurrentConfigModified(selector);
    configuration.SetAssignmentModeFlag(controller, channel, selector, flag);
}

void BaseController::SetAssignmentRange(std::int32_t controller, std::int32_t channel, std::int32_t selector,
                                        float start, float end)
{
    IMidiConfigManager& configuration = GetMidiConfigManager();
    configuration.SetCurrentConfigModified(selector);
    configuration.SetAssignmentRange(controller, channel, selector, start, end);
}

void BaseController::SetAssignmentOption(std::int32_t controller, std::int32_t channel, std::int32_t selector,
                                         std::uint8_t option)
{
    IMidiConfigManager& configuration = GetMidiConfigManager();
    configuration.SetCurrentConfigModified(selector);
    configuration.SetAssignmentOption(controller, channel, selector, option);
}

// Assigns a controller to param, or clears param's assignment when controller is -1. If the
// configuration manager refuses, the result is false and neither the GUI nor the host is told.
bool BaseController::SetMIDICCAssigned(std::uint32_t param, std::int32_t controller, std::int32_t channel,
                                       std::int32_t selector, bool notifyHost)
{
    IMidiConfigManager& configuration = GetMidiConfigManager();
    // Marked first: a failed attempt still leaves a user copy to save.
    configuration.SetCurrentConfigModified(selector);
    if (!configuration.SetMIDICCAssigned(param, controller, channel, selector))
        return false;

    AssignmentChangeRecord record;
    record.mParam = static_cast<std::int32_t>(param);
    record.mSelector = static_cast<std::uint8_t>(selector);
    // For a real controller the record is read back from the configuration, so the GUI gets what
    // was stored rather than what was asked for. When clearing, it keeps the defaults and names
    // only the parameter and the selector.
    if (controller != -1)
    {
        record.mParam = configuration.GetAssignedParam(controller, channel, selector);
        record.mController = controller;
        record.mChannel = channel;
        const auto [start, end] = configuration.GetAssignmentRange(controller, channel, selector);
        record.mStart = start;
        record.mEnd = end;
        // Narrowed to 0 or 1: a mode flag other than 1 reaches the GUI as 0.
        record.mModeFlag = configuration.GetAssignmentModeFlag(controller, channel, selector) == 1 ? 1 : 0;
    }
    if (const auto changed = GetReservedInternalParamIdByName("ParamIdMidiAssignmentChanged"))
    {
        ParamValue value;
        value.SetData(&record, sizeof(record));
        SetParamValue(ParamOrigin::kSystem, *changed, value);
    }
    // A category-1 host reading the VST3 plug-in directly would rebuild its
    // whole mapping for every learnt controller.
    if (notifyHost && !(mHostCategory == 1 && IsRegularVST3Host()))
        RestartHostComponent(Steinberg::Vst::kMidiCCAssignmentChanged);
    return true;
}

void BaseController::OnMidiAssignmentsReloaded()
{
    // A copy: a listener may leave while it is told.
    const auto listeners = mMidiAssignmentListeners;
    for (IMidiAssignmentListener* listener : listeners)
        listener->OnMidiAssignmentsReloaded();
    // A state restored after the editor was built (a load applied by the
    // preset loader's worker) leaves every widget's controller to be read
    // again: no parameter and no controller says so.
    if (const auto changed = GetReservedInternalParamIdByName("ParamIdMidiAssignmentChanged"))
    {
        // Left at its defaults on purpose: -1 for parameter, controller and channel points at no
        // single assignment.
        const AssignmentChangeRecord record;
        ParamValue value;
        value.SetData(&record, sizeof(record));
        SetParamValue(ParamOrigin::kSystem, *changed, value);
    }
    RefreshHardwareAssignmentView(-1);
}

std::int32_t BaseController::GetParamAssignedToController(std::int32_t controller, std::int32_t channel,
                                                          std::int32_t selector)
{
    return GetMidiConfigManager().GetAssignedParam(controller, channel, selector);
}

//--- Learn ---------------------------------------------------------------------------

void BaseController::SetMidiLearnMode(bool on)
{
    if (const auto id = GetReservedInternalParamIdByName("MIDI Assign"))
        SetParamValue(ParamOrigin::kSystem, *id, on ? 1.0f : 0.0f);
}

void BaseController::SelectParamForMidiLearn(std::uint32_t id, bool flag)
{
    // The selection travels as a float, with -1 for "none", which no unsigned id can equal. The
    // listeners below get the id itself, so for them "none" is kNoParamId.
    if (const auto selection = GetReservedInternalParamIdByName("CurrentParamIdSelectedForMidiCCAssignment"))
        SetParamValue(ParamOrigin::kSystem, *selection, id == kNoParamId ? -1.0f : static_cast<float>(id));
    // Copied for the same reason as in OnMidiAssignmentsReloaded: a listener that unregisters
    // during the call would otherwise invalidate the loop.
    const auto listeners = mMidiAssignmentListeners;
    for (IMidiAssignmentListener* listener : listeners)
        listener->OnParamSelectedForMidiLearn(id, flag);
}

void BaseController::ClearMidiLearnSelection()
{
    SelectParamForMidiLearn(kNoParamId, false);
}

std::uint32_t BaseController::GetMidiLearnParamId() const
{
    // Without such a parameter this gives kNoParamId.
    return GetReservedInternalParamIdByName("MIDI Assign").value_or(kNoParamId);
}

std::uint32_t BaseController::GetAssignmentChangedParamId() const
{
    return GetReservedInternalParamIdByName("ParamIdMidiAssignmentChanged").value_or(kNoParamId);
}

std::string BaseController::GetParamName(std::uint32_t id) const
{
    return GetLiveDescriptor(id).mName;
}

// Handles a touched control in three stages: the learn switch itself, then macro assign mode, then
// MIDI learn. The second stage does not end the call, so one touch can both join a control to a
// macro and select it for MIDI learn.
void BaseController::SetLastSelectedParameterId(std::uint32_t id, bool remove, bool changeLearnMode)
{
    // Touching the learn switch while learn is on only drops the selection and refreshes the
    // hardware display; the mode itself is not changed here.
    if (id == GetMidiLearnParamId() && IsMidiLearnActive())
    {
        ClearMidiLearnSelection();
        if (mOutputHWManager != nullptr)
            mOutputHWManager->RefreshLearnDisplay();
        return;
    }

    const ParamDescriptor& d = GetLiveDescriptor(id);
    if (mMappingManager->IsAssignModeOn())
    {
        // The switch of the assign mode is itself a parameter and arrives here too; returning
        // keeps it from becoming a target of the macro being edited.
        if (GetWellKnownParamIdByName("MapAssignModeOn", 0) == id)
            return;
        if (IsMapAssignable(id, d))
            mMappingManager->AssignToCurrentTarget(id);
    }

    if (!d.HasFlag(ParamFlags::kMidiAssignable))
        return;
    // Reached only by an internal parameter that carries the assignable flag, hence the error
    // entry instead of a silent return.
    if (InternalParamIds::IsInternalParam(id))
    {
        CLOG("midi", CLog::kError,
             "SetLastSelectedParameterId::Framework does not allow to perform MIDI assignment on a internal parameter ",
             d.mName);
        return;
    }
    // The wanted mode is the opposite of remove: on for selecting, off for removing. It is written
    // only when it differs, which spares a needless parameter change.
    if (changeLearnMode && IsMidiLearnActive() != !remove)
        SetMidiLearnMode(!remove);
    if (!IsMidiLearnActive())
        return;
    // Removing takes effect at once, with -1 for controller and channel meaning "clear", and the
    // host is notified. Selecting only marks the parameter; no controller is assigned to it here.
    if (remove)
        SetMIDICCAssigned(id, -1, -1, kSelectorCurrent, true);
    else
        SelectParamForMidiLearn(id, false);
}

bool BaseController::IsAssignmentTableSize(std::int32_t channels, std::int32_t controllers) const
{
    // 130 controllers are the numbers 0 to 129, so channel pressure and pitch bend have their
    // places in the table.
    return channels == 16 && controllers == 130;
}

} // namespace Corvane::WrapperLib

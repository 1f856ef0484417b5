// BaseController: the two parts layered over the main instrument: a
// parameter's transfer to a part while the part's hardware button is held,
// the part settings the hardware steps (transposition, octave, MIDI channel,
// key range) and the keyboard notes the computer keyboard plays.

#include "wrapperlib/src/VST3/BaseController.h"

#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/Params/ReservedParamNames.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"

#include <iterator>

namespace Corvane::WrapperLib
{

namespace
{
// About 0.787. The off check in SetReservedParamWithEdit compares with exactly 0.0, so this value
// must stay above zero for a sounding note to be told from a silent one.
constexpr float kNoteOnValue = 100.0f / 127.0f;
// Accepted notes run from 0 to 127; a larger one would reach past the keyboard parameters, since
// the id is computed by adding the note to the first id.
constexpr std::uint32_t kPartsKeyboardNotes = 128;
// OnPartsParamChanged refreshes the part display only for the settings listed here, so a new
// setting shown there needs its suffix added.
constexpr const char* kPartSettings[] = {"LowNote", "HighNote", "MidiChannel", "Transpose", "TransposeOctave"};

// Part 2 with "Transpose" gives "Slot2_Transpose". The key range names in StepPartKeyRange are
// written out in the same pattern and must change together with this one.
std::string PartSettingName(std::uint32_t part, std::string_view setting)
{
    return "Slot" + std::to_string(part) + "_" + std::string(setting);
}

// Slot 0 is the main instrument and has no part settings, so it is refused along with numbers
// above 2.
bool IsPart(std::uint32_t part)
{
    return part == 1 || part == 2;
}
} // namespace

void BaseController::ShowHardwareText(const std::string& text)
{
    if (mOutputHWManager != nullptr)
        mOutputHWManager->ShowText(text, true);
}

void BaseController::OnPartsParamChanged(std::uint32_t id)
{
    if (mOutputHWManager == nullptr)
        return;
    // Both parts' settings are looked up by name and compared with the id. A name that finds no
    // parameter gives an empty result, which never equals an id. The return after the first match
    // keeps it to one refresh per change.
    for (const std::uint32_t part : {1u, 2u})
        for (const char* setting : kPartSettings)
            if (GetWellKnownParamIdByName(PartSettingName(part, setting), 0) == id)
            {
                mOutputHWManager->RefreshPartDisplay();
                return;
            }
}

//--- Transfer to a part ------------------------------------------------------------

void BaseController::HandleSlotTransfer(std::uint32_t /*origin*/, std::uint32_t id, float value)
{
    const IParamMappingManager& mapping = *mMappingManager;
    // An edit counts as a transfer only while a part's button is down and the main slot's button
    // is not; holding the main button too suppresses it.
    if (!mapping.IsSlotButtonHeld(0) && (mapping.IsSlotButtonHeld(1) || mapping.IsSlotButtonHeld(2)))
        ToggleSlotTransferOnEdit(id, value);
}

// The edited value is ignored: touching the parameter during the hold is what flips its transfer
// switch.
void BaseController::ToggleSlotTransferOnEdit(std::uint32_t id, float /*value*/)
{
    IParamMappingManager& mapping = *mMappingManager;
    const ParamDescriptor& d = GetLiveDescriptor(id);
    const std::int32_t mainInstrument = mLiveSet.GetSlot(0).mInstrumentId;
    // With both buttons held both parts toggle (each keeps its own list of
    // toggled ids); the text shows the first part's state.
    std::optional<float> shownState;
    for (const std::uint32_t part : {1u, 2u})
    {
        if (!mapping.IsSlotButtonHeld(part))
            continue;
        // The switch is a parameter of the main instrument, found by prefix, part number and the
        // edited parameter's name: for a parameter named "Cutoff" and part 2 the name ends in
        // "2_Cutoff".
        const auto transfer = GetParamIdFromName(
            mainInstrument, 0, std::string(kSlotTransferParamName) + std::to_string(part) + "_" + d.mName);
        // A turned control sends many values. Without the list of toggled ids each of them would
        // flip the switch back again, and the final state would depend on how many arrived.
        if (!transfer || mapping.WasToggledDuringHold(part, id))
            continue;
        mapping.AddToggledDuringHold(part, id);
        mapping.SetUsedDuringHold();
        // The switch holds 0 or 1, so 1 minus the value inverts it: 0 becomes 1 and 1 becomes 0.
        // The exact comparison with 1.0 for the text relies on this.
        const float toggled = 1.0f - GetParamFloatValue(*transfer);
        SetParamValue(ParamOrigin::kSystem, *transfer, toggled);
        if (!shownState)
            shownState = toggled;
    }
    // Nothing was toggled, because the parameter has no transfer switch or was already handled in
    // this hold, so the text on the display stays.
    if (!shownState)
        return;

    const std::string state = *shownState == 1.0f ? "On" : "Off";
    std::string status;
    if (mapping.IsSlotButtonHeld(1) && mapping.IsSlotButtonHeld(2))
        status = "Part 1 & 2 : " + state;
    else
        status = (mapping.IsSlotButtonHeld(1) ? "Part 1 " : "Part 2 ") + state;
    ShowHardwareText(d.mDisplayName + ":\n" + status);
    PostAnnouncement(d.mDisplayName + status);
}

//--- Part settings -----------------------------------------------------------------

void BaseController::ShiftPartTransposition(std::uint32_t part, std::int32_t delta, bool transpose)
{
    // Marked before the checks, so the hold counts as used even when no setting can be stepped.
    mMappingManager->SetUsedDuringHold();
    if (!IsPart(part))
        return;
    const auto id = GetWellKnownParamIdByName(PartSettingName(part, transpose ? "Transpose" : "TransposeOctave"), 0);
    if (!id)
        return;
    // The step comes before the value is read back, so the display and the announcement name the
    // entry reached, not the one left.
    mHardwareSteps.ApplyRelativeStep(*id, {delta, 0.0f});
    const auto& names = GetLiveDescriptor(*id).GetItemList().mItems;
    // Without item names there is nothing to index or show, but the step above has already been
    // applied.
    if (names.empty())
        return;
    const std::string& name = names[mHardwareSteps.ListIndexOf(*id, GetParamFloatValue(*id))];
    if (mOutputHWManager != nullptr)
        mOutputHWManager->ShowPartTransposition(part, name, transpose, delta);
    PostAnnouncement(std::string(transpose ? "Transpose" : "Octave") + " Part " + std::to_string(part) + " " + name);
}

void BaseController::StepPartMidiChannel(std::uint32_t part, std::int32_t delta)
{
    if (!IsPart(part))
        return;
    mMappingManager->SetUsedDuringHold();
    const auto id = GetWellKnownParamIdByName(PartSettingName(part, "MidiChannel"), 0);
    if (!id)
        return;
    const std::size_t stepped = mHardwareSteps.StepListIndex(*id, delta);
    const auto& names = GetLiveDescriptor(*id).GetItemList().mItems;
    // An index without a name is shown as its number: with an empty list, index 3 appears as "3".
    if (mOutputHWManager != nullptr)
        mOutputHWManager->ShowPartMidiChannel(part, stepped < names.size() ? names[stepped] : std::to_string(stepped));
}

void BaseController::StepPartKeyRange(std::int32_t delta)
{
    // The display manager knows which range limit is selected, so without it there is nothing to
    // step.
    if (mOutputHWManager == nullptr)
        return;
    mMappingManager->SetUsedDuringHold();
    // The order must match the index from GetSelectedRangeLimit: 0 and 1 are part 1's low and high
    // note, 2 and 3 are part 2's.
    static constexpr const char* kLimits[] = {"Slot1_LowNote", "Slot1_HighNote", "Slot2_LowNote", "Slot2_HighNote"};
    const std::int32_t limit = mOutputHWManager->GetSelectedRangeLimit();
    // The size is cast to signed so that a negative selection is compared as negative and not as a
    // huge unsigned number.
    if (limit < 0 || limit >= static_cast<std::int32_t>(std::size(kLimits)))
        return;
    const auto id = GetWellKnownParamIdByName(kLimits[limit], 0);
    if (!id)
        return;
    mHardwareSteps.StepListIndex(*id, delta);
    mOutputHWManager->RefreshRangeDisplay();
}

//--- Keyboard notes ------------------------------------------------------------------

void BaseController::SetReservedParamWithEdit(std::uint32_t note, bool on, bool force)
{
    const auto first = GetWellKnownParamIdByName("KeyboardNote1", 0);
    if (!first || note >= kPartsKeyboardNotes)
        return;
    // This needs the keyboard note parameters to have consecutive ids: note 60 is the first id
    // plus 60.
    const std::uint32_t id = *first + note;
    const BaseParameter* param = GetParam(id);
    if (param == nullptr)
        return;
    // A note that is already off is switched off again only when forced.
    if (param->GetValue().IsFloat() && param->GetValue().GetFloat() == 0.0f && !on && !force)
        return;
    // Begin and end enclose the single value, so each note on or off is a complete edit of its
    // own.
    BeginParamEdit(ParamOrigin::kSystem, id);
    SetParamValue(ParamOrigin::kSystem, id, on ? kNoteOnValue : 0.0f);
    EndParamEdit(ParamOrigin::kSystem, id);
}

} // namespace Corvane::WrapperLib

// OutputHWManager: the two parts of a multi preset on the keyboards: the
// part lights, adding, replacing and removing part 2, the split point and
// key ranges, octave, transpose and MIDI channel, the screen buttons and
// the hardware slot selection.

#include "wrapperlib/src/Midi/OutputHWManager.h"

#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "wrapperlib/src/Midi/Controllers/MidiControllerBrowser.h"
#include "wrapperlib/src/Midi/IOutputHWOwner.h"
#include "wrapperlib/src/Midi/MidiNoteNames.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>

namespace Corvane::WrapperLib
{

using JuceCorvaneLib::PresetData;
using JuceCorvaneLib::PresetDataId;

namespace
{
constexpr std::int32_t kPartLEDStates = 7;
constexpr const char* kPartLEDParam = "HardwarePartLEDControl";
constexpr const char* kControlledTabParam = "MapControllerTab";
// Three tabs share the value range; a tab's value starts its third.
constexpr float kControlledTabWidth = 0.33333334f;
constexpr const char* kRangeParams[] = {"Slot1_LowNote", "Slot1_HighNote", "Slot2_LowNote", "Slot2_HighNote"};
constexpr const char* kRangeTitles[] = {"Part 1 Start: ", "Part 1 Stop: ", "Part 2 Start: ", "Part 2 Stop: "};

bool IsFullMultiPreset(const PresetData& preset)
{
    return preset.id.mode == PresetDataId::kModeMulti && preset.id.IsTwoPart();
}

std::string Byte(std::int32_t value)
{
    return std::string(1, static_cast<char>(value));
}

/** Bit 7 set means no note. */
std::string SplitNoteName(std::uint8_t note)
{
    return (note & 0x80) != 0 ? std::string() : GetMidiNoteName(note);
}

std::int32_t TruncScaled(float value, float scale)
{
    return static_cast<std::int32_t>(std::trunc(static_cast<double>(value) * static_cast<double>(scale)));
}
} // namespace

//--- The essential keyboard's state machine --------------------------------------

bool OutputHWManager::MoveEssentialBrowserTo(std::int32_t state)
{
    return mTSE3Browser->EnterState(state);
}

bool OutputHWManager::IsEssentialBrowserPartEditing() const
{
    return mTSE3Browser->IsPartEditing();
}

bool OutputHWManager::IsEssentialBrowserControllingPart() const
{
    return mTSE3Browser->GetStateId() == TSE3Browser::kControllingPart;
}

bool OutputHWManager::IsEssentialBrowserEditingParts() const
{
    return mTSE3Browser->GetStateId() == TSE3Browser::kEditingParts;
}

void OutputHWManager::HandEssentialBrowserScreenButton(std::int32_t index, bool pressed)
{
    // A button that needs the browser controller before it exists is reported, not thrown.
    try
    {
        mTSE3Browser->OnButton(index, pressed);
    }
    catch (const std::exception& error)
    {
        CLOG_LOCATED("controllers", CLog::kError, error.what());
    }
}

bool OutputHWManager::IsEssentialBrowserBrowsingFilters() const
{
    return mTSE3Browser->GetStateId() == TSE3Browser::kBrowsingFilters;
}

std::int32_t OutputHWManager::GetEssentialButtonLed(std::int32_t index) const
{
    return index >= 0 && index < 4 ? mTSE3Browser->GetButtonLed(static_cast<std::size_t>(index)) : 0;
}

//--- Reading the parts -----------------------------------------------------------

std::int32_t OutputHWManager::ControlledPart() const
{
    JuceCorvaneLib::IPresetManager* presets = mOwner.GetPresetManager();
    if (presets == nullptr)
        return 0;
    return std::clamp(TruncScaled(presets->GetControlledPartValue(), 3.0f), 0, 2);
}

std::optional<std::int32_t> OutputHWManager::ReadNote(const char* name) const
{
    const auto id = mOwner.FindReservedParam(name);
    if (!id)
        return std::nullopt;
    return std::clamp(TruncScaled(mOwner.GetNormalizedValue(*id), 128.0f), 0, 127);
}

std::string OutputHWManager::EssentialButtonsPayload() const
{
    return EncodeButtonLabels(mTSE3Browser->GetButtons());
}

//--- The part light ----------------------------------------------------------------

void OutputHWManager::UpdatePartLEDState()
{
    if (!IsTSE3Controller())
        return;
    const auto id = mOwner.FindReservedParam(kPartLEDParam);
    if (!id)
        return;
    const ParamDescriptor* descriptor = mOwner.FindDescriptor(*id);
    if (descriptor == nullptr || descriptor->GetItemCount() != static_cast<std::size_t>(kPartLEDStates))
    {
        CLOG_LOCATED("midi", CLog::kError,
                     "OutputHWManager Part button LED States don't match with parameter values items nb for ",
                     kPartLEDParam);
        return;
    }
    std::int32_t state = 0;
    if (IsEssentialBrowserPartEditing())
    {
        const std::int32_t browsed = mOwner.GetBrowsedPart();
        state = browsed == 1 ? 5 : (browsed == 2 ? 6 : 4);
    }
    else if (JuceCorvaneLib::IPresetManager* presets = mOwner.GetPresetManager())
    {
        const PresetData loaded = presets->GetCurrentPreset();
        if (loaded.id.mode == PresetDataId::kModeMulti && IsFullMultiPreset(loaded))
            state = ControlledPart() + 1;
    }
    mPartLEDState = state;
    mOwner.WriteFloatParam(*id, static_cast<float>(state) * (1.0f / static_cast<float>(kPartLEDStates)));
}

void OutputHWManager::OnControlledPartChanged()
{
    const std::int32_t part = ControlledPart();
    if (mSysexBrowser != nullptr)
        mSysexBrowser->OnControlledSlotChanged(part);
    if (!IsTSE3Controller())
        return;
    UpdatePartLEDState();
    JuceCorvaneLib::IPresetManager* presets = mOwner.GetPresetManager();
    if (presets != nullptr)
        mPresetModified = presets->IsModified();
    const bool fullMulti = presets != nullptr && IsFullMultiPreset(presets->GetCurrentPreset());
    if (part != 0 && mOwner.GetBrowsedPart() == 0 && fullMulti)
    {
        MoveEssentialBrowserTo(TSE3Browser::kControllingPart);
        ShowPreset(mShownPreset, false, false);
        SetHardwareDisplay(Byte(23) + EncodeFields({{1, "Controlling P" + std::to_string(part)},
                                                    {2, "Long press to edit"}}),
                           true);
        return;
    }
    ShowPreset(mShownPreset, false, false);
}

//--- Adding, replacing and removing a part ------------------------------------------

bool OutputHWManager::ShowAddOrReplacePart(std::int32_t part)
{
    if (mSysexBrowser != nullptr && part <= 2)
        mSysexBrowser->mHotswappedSlotChanged(part);
    if (part == 0)
    {
        ShowCurrentPreset(true);
        return mOwner.GetPresetManager() != nullptr;
    }
    const std::int32_t browsed = mOwner.GetBrowsedPart();
    bool replacing = false;
    if (browsed == 1 || browsed == 2)
        if (JuceCorvaneLib::IPresetManager* presets = mOwner.GetPresetManager())
        {
            const PresetData loaded = presets->GetCurrentPreset();
            const auto index = static_cast<std::size_t>(browsed);
            replacing = loaded.children.size() >= index && loaded.children[index - 1].instrumentType != 0;
        }
    mPartTitle = (replacing ? "Replacing Part " : "Adding Part ") + std::to_string(browsed);

    if (mSysexBrowser != nullptr)
    {
        mSysexBrowser->mSetTextForAddOrReplaceSlot(mPartTitle);
        mSysexBrowser->UpdateAddPartText();
        mSysexBrowser->mSecondNotification();
        return true;
    }
    if (IsTSE3Controller())
        return MoveEssentialBrowserTo(TSE3Browser::kAddingOrReplacingPart);
    return false;
}

void OutputHWManager::ShowRemovePart2Prompt()
{
    if (!IsTSE3Controller())
        return;
    SetTSE3Screens(Byte(26) + EncodeFields({{1, "Remove Part 2 ?"}, {3, Byte(10)}}), "", EssentialButtonsPayload());
}

void OutputHWManager::RemoveSlotOnCurrentPreset(std::int32_t part)
{
    if (part != 1 && part != 2)
    {
        CLOG_LOCATED("controllers", CLog::kError, "OutputHWManager - Trying to remove a slot that does not exists : ",
                     part);
        return;
    }
    JuceCorvaneLib::IPresetBrowserController* browser = mOwner.GetBrowserController();
    if (browser == nullptr)
    {
        CLOG_LOCATED("controllers", CLog::kError, "The preset Browser Controller hasn't been created yet");
        return;
    }
    // An empty path empties the part.
    browser->LoadPresetFromPath(false, part, "", 3, false);
}

//--- Split point and key ranges -----------------------------------------------------

void OutputHWManager::ShowSplitPoint(std::uint8_t note, bool enabled)
{
    if (mSysexBrowser != nullptr)
    {
        DispatchToBrowser(SplitPointEvent{note, enabled});
        return;
    }
    if (IsTSE3Controller())
    {
        ShowTSE3SplitPoint(note, enabled);
        return;
    }
    SetHardwareDisplay("Split Point:\n" + (enabled ? SplitNoteName(note) : std::string("Off")), true);
}

void OutputHWManager::ShowTSE3SplitPoint(std::uint8_t note, bool enabled)
{
    const std::string text = "Split Point : " + (enabled ? SplitNoteName(note) : std::string("Off"));
    SetHardwareDisplay(Byte(23) + EncodeFields({{1, text}, {2, ""}, {3, Byte(0)}}), true);
}

void OutputHWManager::ShowSplitPointPrompt()
{
    if (!IsTSE3Controller())
        return;
    SetHardwareDisplay(Byte(18) + EncodeFields({{1, "Split point setting"},
                                                {2, "Press a key to set split\nOr release button to edit"}}),
                       true);
}

void OutputHWManager::ShowTSE3PartRangeScreen(std::int32_t marker, bool editing)
{
    if (!IsTSE3Controller())
        return;
    mRangeMarker = marker;
    mRangeMarkerEditing = editing;
    // Entering the parts state draws this screen with the values just stored.
    if (MoveEssentialBrowserTo(TSE3Browser::kEditingParts))
        return;
    std::array<std::int32_t, 4> notes{};
    bool complete = true;
    for (std::size_t i = 0; i < notes.size(); ++i)
    {
        const auto note = ReadNote(kRangeParams[i]);
        complete = complete && note.has_value();
        notes[i] = note.value_or(0);
    }
    const std::string buttons = EssentialButtonsPayload();
    if (complete)
    {
        const auto [low1, high1, low2, high2] = notes;
        std::string title;
        if (editing)
        {
            if (marker >= 0 && marker < 4)
                title = kRangeTitles[marker] + GetMidiNoteName(notes[static_cast<std::size_t>(marker)]);
        }
        else if (high1 == low2 - 1)
            title = "Split Point: " + GetMidiNoteName(high1);
        else if (low1 == high2 + 1)
            title = "Split Point: " + GetMidiNoteName(low1);
        else
            title = "Multi Part";
        const std::string screen = Byte(29) + EncodeFields({{1, Byte(low1)},
                                                            {2, Byte(high1)},
                                                            {3, Byte(low2)},
                                                            {4, Byte(high2)},
                                                            {5, Byte(marker)},
                                                            {6, Byte(editing ? 1 : 0)}});
        SetTSE3Screens(screen, EncodeHeaderText(0, title), buttons);
    }
    else
        SetTSE3Screens("", "", buttons);
    UpdatePartLEDState();
}

void OutputHWManager::RefreshPartSplitScreen()
{
    ShowTSE3PartRangeScreen(mRangeMarker, mRangeMarkerEditing);
}

//--- Octave, MIDI channel and transpose -----------------------------------------------

void OutputHWManager::ShowPartOctave(std::int32_t part)
{
    if (!IsTSE3Controller())
        return;
    std::int32_t octave = 0;
    if (part == 1 || part == 2)
        if (const auto id = mOwner.FindReservedParam(part == 1 ? "Slot1_TransposeOctave" : "Slot2_TransposeOctave"))
            octave = TruncScaled(mOwner.GetNormalizedValue(*id), 8.0f) - 4;
    SetTSE3Screens(Byte(30) + EncodeFields({{1, "Octave"}, {2, std::to_string(octave)}}),
                   EncodeHeaderText(0, "Editing part " + std::to_string(part)), EssentialButtonsPayload());
}

void OutputHWManager::ShowPartMidiChannel(std::int32_t part)
{
    if (!IsTSE3Controller())
        return;
    std::int32_t index = 0;
    const ParamDescriptor* descriptor = nullptr;
    if (part == 1 || part == 2)
        if (const auto id = mOwner.FindReservedParam(part == 1 ? "Slot1_MidiChannel" : "Slot2_MidiChannel"))
        {
            index = TruncScaled(mOwner.GetNormalizedValue(*id), 16.0f);
            descriptor = mOwner.FindDescriptor(*id);
        }
    const std::size_t items = descriptor != nullptr ? descriptor->GetItemCount() : 0;
    const bool named = items > 0 && index >= 0 && static_cast<std::size_t>(index) < items;
    ShowTSE3PartValue(part, named ? descriptor->GetItemList().mItems[static_cast<std::size_t>(index)]
                                  : std::to_string(index));
}

void OutputHWManager::ShowTSE3PartValue(std::int32_t part, const std::string& text)
{
    SetTSE3Screens(Byte(30) + EncodeFields({{1, "Midi Ch."}, {2, text}}),
                   EncodeHeaderText(0, "Editing part " + std::to_string(part)), EssentialButtonsPayload());
}

void OutputHWManager::ShowPartTranspose(std::int32_t part, const std::string& valueText, bool transpose,
                                        std::int32_t value)
{
    if (mSysexBrowser != nullptr)
    {
        DispatchToBrowser(PartTransposeEvent{part, valueText, transpose, value});
        UpdateTransposeLEDColors();
        return;
    }
    SetHardwareDisplay("Part " + std::to_string(part) + (transpose ? " Transp" : " Oct") + ":\n" + valueText, true);
}

void OutputHWManager::UpdateTransposeLEDColors()
{
    if (!IsTS3Controller())
        return;
    const auto shortcuts = mOwner.FindReservedParam("ControlPartShortcuts");
    if (!shortcuts || mOwner.GetNormalizedValue(*shortcuts) <= 0.5f)
        return;
    const bool second = mKeyboardPart != 0;
    const std::string octave = second ? "Slot2_TransposeOctave" : "Slot1_TransposeOctave";
    const std::string transpose = second ? "Slot2_Transpose" : "Slot1_Transpose";
    SetTransposeLEDColor(octave, "HWOctaveMinusLEDColor");
    SetTransposeLEDColor(octave, "HWOctavePlusLEDColor");
    SetTransposeLEDColor(transpose, "HWTransposeMinusLEDColor");
    SetTransposeLEDColor(transpose, "HWTransposePlusLEDColor");
}

void OutputHWManager::SetTransposeLEDColor(const std::string& valueParam, const std::string& ledParam)
{
    const auto led = mOwner.FindReservedParam(ledParam);
    if (!led)
        return;
    const ParamDescriptor* descriptor = mOwner.FindDescriptor(*led);
    const std::size_t items = descriptor != nullptr ? descriptor->GetItemCount() : 0;
    // A light without value items has no colour to show.
    if (items == 0)
        return;
    const bool up = ledParam.find("Plus") != std::string::npos;
    const std::int32_t colour = (mKeyboardPart != 0 ? 1 : 0) + (IsTransposeBeyondZero(valueParam, up) ? 2 : 0);
    mOwner.WriteFloatParam(*led, static_cast<float>(colour) / static_cast<float>(items));
}

bool OutputHWManager::IsTransposeBeyondZero(const std::string& valueParam, bool up) const
{
    const auto id = mOwner.FindReservedParam(valueParam);
    if (!id)
        return false;
    const ParamDescriptor* descriptor = mOwner.FindDescriptor(*id);
    const std::size_t count = descriptor != nullptr ? descriptor->GetItemCount() : 0;
    if (count == 0)
        return false;
    const auto& items = descriptor->GetItemList().mItems;
    const auto zero = std::find(items.begin(), items.end(), "0");
    if (zero == items.end())
        return false;
    const auto n = static_cast<std::int32_t>(count);
    const std::int32_t index = std::clamp(TruncScaled(mOwner.GetNormalizedValue(*id), static_cast<float>(n)), 0, n - 1);
    const auto z = static_cast<std::int32_t>(zero - items.begin());
    return up ? index > z : index < z;
}

//--- Screen buttons -----------------------------------------------------------------

void OutputHWManager::OnScreenButton(std::int32_t index, bool pressed)
{
    if (mSysexBrowser != nullptr && DispatchToBrowser(ScreenButtonEvent{index, pressed}))
        return;
    if (!IsTSE3Controller())
        return;
    HandEssentialBrowserScreenButton(index, pressed);
    // Buttons 4 to 7 have no light.
    if (index < 0 || index > 3)
        return;
    const std::int32_t state = GetEssentialButtonLed(index);
    SetHardwareScreenButtonLEDState(index, pressed && state != 0 ? 2 : state);
}

void OutputHWManager::RefreshTSE3LEDs()
{
    if (!IsTSE3Controller())
        return;
    UpdatePartLEDState();
    for (std::int32_t i = 0; i < 4; ++i)
        SetHardwareScreenButtonLEDState(i, GetEssentialButtonLed(i));
}

void OutputHWManager::RefreshPartDisplay()
{
    // A part setting changed: only the screens and lights that show one follow.
    UpdateTransposeLEDColors();
    if (!IsTSE3Controller())
        return;
    if (IsEssentialBrowserEditingParts())
    {
        RefreshPartSplitScreen();
        return;
    }
    // The octave or channel editor redraws only when what it shows changed.
    mSkipUnchangedScreens = true;
    try
    {
        mTSE3Browser->OnPartSettingChanged();
    }
    catch (...)
    {
        mSkipUnchangedScreens = false;
        throw;
    }
    mSkipUnchangedScreens = false;
}

//--- Hardware slot selection ----------------------------------------------------------

void OutputHWManager::SelectHardwareSlot(std::int32_t slot)
{
    if (mOwner.IsReadyForHardwareEdits())
        mOwner.SendHardwareSlotSelection(slot, slot);
}

void OutputHWManager::SetHotswappedSlot(std::int32_t slot)
{
    if (slot == 0)
        ReleaseHardwareSlotSelection();
    else
        SelectHardwareSlot(slot);
}

void OutputHWManager::SetControlledSlot(std::int32_t slot)
{
    // An instrument without parts declares no tab to drive.
    const auto tab = mOwner.FindReservedParam(kControlledTabParam);
    if (!tab || slot < 0 || slot > 2)
        return;
    mOwner.WriteFloatParam(*tab, static_cast<float>(slot) * kControlledTabWidth);
}

void OutputHWManager::ReleaseHardwareSlotSelection()
{
    mOwner.SendHardwareSlotSelection(0, 0);
    UpdatePartLEDState();
}

} // namespace Corvane::WrapperLib

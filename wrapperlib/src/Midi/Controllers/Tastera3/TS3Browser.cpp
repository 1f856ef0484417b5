#include "wrapperlib/src/Midi/Controllers/Tastera3/TS3Browser.h"

#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetDataId.h"
#include "wrapperlib/src/Midi/Controllers/Tastera3/TS3Format.h"
#include "wrapperlib/src/Midi/Controllers/Tastera3/TS3SysexButton.h"
#include "wrapperlib/src/Midi/IOutputHWManager.h"
#include "wrapperlib/src/Midi/IOutputHWOwner.h"
#include "wrapperlib/src/Midi/OutputHWManager.h"

#include <iomanip>
#include <sstream>
#include <stdexcept>

namespace Corvane::WrapperLib
{

namespace
{
std::string LowerHex(std::uint32_t colour)
{
    std::ostringstream text;
    text << std::hex << colour;
    return text.str();
}
} // namespace

TS3Browser::TS3Browser(std::string title, IOutputHWManager* hardwareManager, IOutputHWOwner* owner)
    : MidiControllerBrowser(std::move(title), hardwareManager, owner)
{
    RegisterSlot<void(int)>("SetKeyboardSettingsSlot", [this](int part) {
        if (IsCurrentPresetTwoPart())
            mKeyboardSettingsColour = part != 0 ? kPart2Colour : kPart1Colour;
        else
            mKeyboardSettingsColour = kDefaultColour;
        UpdateGlobalColor();
    });
    RegisterSlot<void(int)>("SetEditPresetControl", [this](int control) {
        mEditPresetColour = control == 0 ? kPart1Colour : control == 1 ? kPart2Colour : kDefaultColour;
        UpdateGlobalColor();
    });
    RegisterSlot<void(int)>("SetCurrentFilterCategory", [this](int category) {
        if (category >= 0 && category < 6)
            mFilterCategory = category;
        else
            CLOG("controllers ", CLog::kError,
                 "[TS3Browser] Trying to set a filter category that does not exists. ", category);
    });
    RegisterSlot<void(int)>("SplitShortcutPressed", [this](int value) {
        if (GetOwner() != nullptr)
            GetOwner()->SetSplitShortcut(value > 0);
    });
    RegisterSlot<void(int, int)>("PartShortcutPressed", [this](int part, int pressed) {
        auto* bridge = dynamic_cast<OutputHWManager*>(GetHardwareManager());
        if (bridge == nullptr || !bridge->IsTS3Controller())
            return;
        if (const auto shortcuts = bridge->GetOwner().FindReservedParam("ControlPartShortcuts"))
            bridge->GetOwner().WriteFloatParam(*shortcuts, pressed >= 1 ? 1.0f : 0.0f);
        bridge->SetKeyboardPartSelection(pressed > 0 ? 1 : 0);
        if (part == 0 || part == 1)
            bridge->SetKeyboardPart(part);
        bridge->UpdateTransposeLEDColors();
    });
    RegisterSlot<void()>("EnterEditPresetState", [this] { SetState(5, false); });
    RegisterSlot<void()>("EnterKeyboardSettingsState", [this] { SetState(4, false); });
}

bool TS3Browser::IsCurrentPresetTwoPart() const
{
    JuceCorvaneLib::IPresetManager* presets = GetOwner() != nullptr ? GetOwner()->GetPresetManager() : nullptr;
    return presets != nullptr && presets->GetCurrentPresetId().IsTwoPart();
}

void TS3Browser::RequirePresetBrowser() const
{
    if (GetOwner() == nullptr || !GetOwner()->HasPresetBrowser())
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
}

void TS3Browser::SetState(int state, bool undoing)
{
    if (state < 0 || state >= kStateCount)
    {
        CLOG("controllers ", CLog::kError, "[TS3Browser] Trying to set a state that does not exists. ", state);
        return;
    }
    CLOG("controllers", CLog::kDebug, "Set state ", state);
    if (state == mState)
        return;
    const int old = mState;
    mState = state;
    ApplyStateChange(old, state, undoing);
}

juce::Colour TS3Browser::GetStateColour(int part) const
{
    return juce::Colour(part == 1 ? kPart1Colour : part == 2 ? kPart2Colour : kDefaultColour);
}

void TS3Browser::SetHotswappedSlot(int slot)
{
    if (auto* bridge = dynamic_cast<OutputHWManager*>(GetHardwareManager()))
        bridge->SelectHardwareSlot(slot);
    else
        MidiControllerBrowser::SetHotswappedSlot(slot);
    if (slot > 0)
        SetState(2, false);
}

bool TS3Browser::AcceptsPresetChange() const
{
    return mPendingState == kNoState || mPendingState == 0;
}

void TS3Browser::ResendAll(bool force)
{
    if (!force && mPendingState == kNoState)
        return;
    for (int index = 0; index < TS3SysexButton::kButtonCount; ++index)
        SendMessage(TS3SysexButton::ClearMessage(index));
}

void TS3Browser::ClearHotswappedSlot()
{
    if (auto* bridge = dynamic_cast<OutputHWManager*>(GetHardwareManager()))
        bridge->ReleaseHardwareSlotSelection();
    else if (GetHardwareManager() != nullptr)
        GetHardwareManager()->SetHotswappedSlot(0);
}

void TS3Browser::UpdateGlobalColor()
{
    std::uint32_t colour = mSlotColour;
    if (mState == 1)
        colour = kDefaultColour;
    else if (mState == 4)
        colour = mKeyboardSettingsColour;
    else if (mState == 5)
        colour = mEditPresetColour;
    if (colour == mLastSentColour)
        return;
    mLastSentColour = colour;
    CLOG("controllers", CLog::kDebug, "Set global color: ", LowerHex(colour));
    TS3Format::TS3Message message(0);
    message.AddField(0, TS3Format::TS3Colour{colour});
    SendMessage(TS3Format::TS3MessageLayout(message));
}

void TS3Browser::OnControlledSlotChanged(int slot)
{
    IOutputHWManager* manager = GetHardwareManager();
    const bool twoPart = IsCurrentPresetTwoPart();
    // The bridge browses while it shows another preset than the loaded one.
    const auto* bridge = dynamic_cast<const OutputHWManager*>(manager);
    const bool selectionLoaded =
        bridge != nullptr ? !bridge->IsBrowsing() : manager == nullptr || !manager->IsHighlightedNotLoaded();
    int announced = slot;
    if (selectionLoaded)
    {
        mSlotColour = kLoadedColour;
        announced = 0;
    }
    else if (!twoPart || slot == 0)
        mSlotColour = kDefaultColour;
    else if (slot == 1 || slot == 2)
        mSlotColour = slot == 1 ? kPart1Colour : kPart2Colour;
    else
        CLOG("controllers ", CLog::kError, "[TS3Browser] Slot does not exist ", slot);
    UpdateGlobalColor();
    mControlledSlotChanged(announced);
    const std::uint32_t announcedColour =
        !twoPart || slot == 0 ? kDefaultColour : slot == 1 ? kPart1Colour : kPart2Colour;
    mControlledSlotColorChanged(LowerHex(announcedColour));
}

void TS3Browser::OnPresetChanged(const JuceCorvaneLib::PresetDataId& /*preset*/)
{
    mKeyboardSettingsColour = IsCurrentPresetTwoPart() ? kPart1Colour : kDefaultColour;
    UpdateGlobalColor();
}

bool TS3Browser::HandleEvent(const ControllerEvent& event)
{
    if (mState == 3)
    {
        if (const auto* click = std::get_if<EncoderClickEvent>(&event))
        {
            if (!click->mPressed)
            {
                if (IOutputHWManager* manager = GetHardwareManager())
                    manager->RemoveSlotOnCurrentPreset(2);
                SetState(0, false);
            }
            return true;
        }
        if (std::holds_alternative<EncoderTurnEvent>(event))
            return true;
    }
    return MidiControllerBrowser::HandleEvent(event);
}

void TS3Browser::OnLeaveState(int oldState, int newState, bool undoing)
{
    mPendingState = newState;
    IOutputHWManager* manager = GetHardwareManager();
    if (oldState == 1 || oldState == 4 || oldState == 5 || (oldState == 2 && newState == 3))
        RequirePresetBrowser();
    if (manager != nullptr)
    {
        switch (oldState)
        {
        case 1:
            manager->SetBrowsingActive(false);
            if (newState == 0 && !undoing && GetOwner() != nullptr)
                GetOwner()->EnsureListPresetCurrent();
            break;
        case 2:
            // Kept while the user filters presets for that slot.
            if (newState != 1)
                ClearHotswappedSlot();
            break;
        case 3:
            if (undoing)
                ClearHotswappedSlot();
            break;
        default:
            break;
        }
    }
    UpdateGlobalColor();
}

void TS3Browser::OnEnterState(int newState)
{
    if (IOutputHWManager* manager = GetHardwareManager())
    {
        if (newState == 0)
            manager->Refresh(true);
        else if (newState == 1)
        {
            // The filter screen restores its remembered item while this is set.
            manager->SetFilterRestoreFlag(true);
            manager->SetBrowsingActive(true);
            manager->SetFilterCategory(mFilterCategory);
        }
    }
    mPendingState = kNoState;
    UpdateGlobalColor();
}

} // namespace Corvane::WrapperLib

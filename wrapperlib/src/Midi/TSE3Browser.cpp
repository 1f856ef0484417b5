// TSE3Browser: the essential keyboard's browsing states, what each control
// does in each of them and the label, icon and light of every button.

#include "wrapperlib/src/Midi/TSE3Browser.h"

#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "wrapperlib/src/Midi/IOutputHWOwner.h"
#include "wrapperlib/src/Midi/OutputHWManager.h"

#include <algorithm>
#include <stdexcept>

namespace Corvane::WrapperLib
{

namespace
{

using State = TSE3Browser::State;
constexpr std::int32_t kOff = TSE3Browser::kLedOff;
constexpr std::int32_t kOn = TSE3Browser::kLedOn;
constexpr std::int32_t kSelected = TSE3Browser::kLedSelected;

// For actions that cannot go on without the controller. Some callers ignore the result and only
// want the throw before they touch the bridge.
JuceCorvaneLib::IPresetBrowserController& RequireBrowser(const TSE3Browser& browser)
{
    JuceCorvaneLib::IPresetBrowserController* controller = browser.GetBridge().GetOwner().GetBrowserController();
    if (controller == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    return *controller;
}

bool IsPlaylistActive(const TSE3Browser& browser)
{
    const JuceCorvaneLib::IPresetBrowserController* controller =
        browser.GetBridge().GetOwner().GetBrowserController();
    // A controller not created yet reads as no playlist instead of throwing, so buttons can be
    // drawn before it exists.
    return controller != nullptr && controller->IsPlaylistMode();
}

/** The part the controls drive in a two-part preset (1 or 2); 0 otherwise. */
std::int32_t FocusedPartOfTwoPartPreset(const TSE3Browser& browser)
{
    JuceCorvaneLib::IPresetManager* presets = browser.GetBridge().GetOwner().GetPresetManager();
    if (presets == nullptr)
        return 0;
    const JuceCorvaneLib::PresetDataId loaded = presets->GetCurrentPresetId();
    // Both part slots must hold an instrument, so a multi with an empty part 2 yields 0 even when
    // its type is 1 or 60.
    const bool twoPart = loaded.mode == JuceCorvaneLib::PresetDataId::kModeMulti &&
                         (loaded.instrumentType == 1 || loaded.instrumentType == 60) &&
                         loaded.GetPartInstrument(1) != 0 && loaded.GetPartInstrument(2) != 0;
    if (!twoPart)
        return 0;
    // Splits 0 to 1 into thirds by truncation: 0.2 gives 0, 0.5 gives 1 (from 1.5) and 0.8 gives 2
    // (from 2.4). A full 1.0 gives 3, which the clamp brings back to 2.
    return std::clamp(static_cast<std::int32_t>(presets->GetControlledPartValue() * 3.0f), 0, 2);
}

/** Types, liked (or the controlled part), previous, next. */
void ApplyBrowsingSet(TSE3Browser& browser, bool refresh)
{
    const bool playlist = IsPlaylistActive(browser);
    if (playlist)
        browser.SetButton(0, refresh, "", 0, 0, kOff);
    else
        browser.SetButton(0, refresh, "Types", 0, 0, kOn);

    // Button 1 shows the first case that applies: the focused part, blank for a playlist, then the
    // liked or not-liked icon. A focused part therefore shows even in playlist mode.
    const std::int32_t part = FocusedPartOfTwoPartPreset(browser);
    if (part == 1 || part == 2)
        browser.SetButton(1, refresh, "P" + std::to_string(part), 42, 0, kOn);
    else if (playlist)
        browser.SetButton(1, refresh, "", 0, 0, kOff);
    else if (browser.GetBridge().GetShownPreset().id.liked)
        browser.SetButton(1, refresh, "", 28, 0, kSelected);
    else
        browser.SetButton(1, refresh, "", 29, 0, kOn);

    // These two look the same in all cases of the set. Passing false sends their LED on a refresh
    // too.
    browser.SetButton(2, false, "", 58, 0, kOn);
    browser.SetButton(3, false, "", 57, 0, kOn);
}

/** The browsing states share their buttons and the previous and next presets. */
class BrowsingSetState : public State
{
public:
    using State::State;
    // An update sends the LEDs whether or not they differ, as a state change needs. A refresh
    // passes true, so buttons 0 and 1 reach the hardware only when their LED differs.
    void UpdateButtons() override { ApplyBrowsingSet(mBrowser, false); }
    void RefreshButtons() override { ApplyBrowsingSet(mBrowser, true); }

protected:
    /** Buttons 2 and 3 move the highlighted preset; true when consumed. */
    bool StepPreset(std::int32_t index)
    {
        if (index != 2 && index != 3)
            return false;
        mBrowser.GetBridge().MoveHighlightedPreset(index == 2 ? -1 : 1, true);
        return true;
    }
};

class BrowsingPresetsState : public BrowsingSetState
{
public:
    using BrowsingSetState::BrowsingSetState;
    std::int32_t GetStateId() const override { return TSE3Browser::kBrowsingPresets; }
    // Coming back from kAddingOrReplacingPart does not ask for the list preset; coming from any
    // other state does.
    void OnEnter(State* previous) override
    {
        if (previous == nullptr || previous->GetStateId() != TSE3Browser::kAddingOrReplacingPart)
            mBrowser.GetBridge().ShowListPreset();
    }
    // Only presses act. A release returns false here and in the other states, so it counts as not
    // consumed.
    bool OnButton(std::int32_t index, bool pressed) override
    {
        if (!pressed)
            return false;
        switch (index)
        {
        case 0:
            mBrowser.EnterBrowsingFilters();
            return true;
        case 1:
            RequireBrowser(mBrowser);
            mBrowser.GetBridge().GetOwner().LikeHighlightedPreset();
            mBrowser.GetBridge().OnEssentialPresetLiked();
            return true;
        default:
            return StepPreset(index);
        }
    }
};

// Differs from BrowsingPresetsState in button 1, which leads to adding or replacing a part instead
// of liking the preset.
class ControllingPartState : public BrowsingSetState
{
public:
    using BrowsingSetState::BrowsingSetState;
    std::int32_t GetStateId() const override { return TSE3Browser::kControllingPart; }
    bool OnButton(std::int32_t index, bool pressed) override
    {
        if (!pressed)
            return false;
        switch (index)
        {
        case 0:
            mBrowser.EnterBrowsingFilters();
            return true;
        case 1:
            mBrowser.EnterAddingOrReplacingPart();
            return true;
        default:
            return StepPreset(index);
        }
    }
};

// Browses presets while a slot of the loaded preset is marked for swapping; OnEnter sets that mark
// and OnExit clears it.
class AddingOrReplacingPartState : public BrowsingSetState
{
public:
    using BrowsingSetState::BrowsingSetState;
    std::int32_t GetStateId() const override { return TSE3Browser::kAddingOrReplacingPart; }
    bool IsPartEditing() const override { return true; }
    void OnEnter(State* /*previous*/) override
    {
        OutputHWManager& bridge = mBrowser.GetBridge();
        // The focused part is 1 or 2 for a two-part preset. Otherwise it can be 0, the same value
        // OnExit uses to clear the slot.
        bridge.SetHotswappedSlot(FocusedPartOfTwoPartPreset(mBrowser));
        bridge.ShowCurrentPreset(false);
    }
    void OnExit(State* next) override
    {
        // The mark survives a move to the filters, so the slot is still set while they are
        // browsed. All other exits reset it to 0.
        if (next == nullptr || next->GetStateId() != TSE3Browser::kBrowsingFilters)
            mBrowser.GetBridge().SetHotswappedSlot(0);
    }
    bool OnButton(std::int32_t index, bool pressed) override
    {
        if (!pressed)
            return false;
        switch (index)
        {
        case 0:
            mBrowser.EnterBrowsingFilters();
            return true;
        case 1:
            mBrowser.EnterBrowsingPresets();
            return true;
        default:
            return StepPreset(index);
        }
    }
};

// Entry and exit bracket the bridge's browsing mode. mValidated decides what the exit does: false
// leaves filter browsing through the owner, true skips that step.
class BrowsingFiltersState : public State
{
public:
    using State::State;
    std::int32_t GetStateId() const override { return TSE3Browser::kBrowsingFilters; }
    void OnEnter(State* /*previous*/) override { mBrowser.GetBridge().SetBrowsingActive(true); }
    void OnExit(State* /*next*/) override
    {
        OutputHWManager& bridge = mBrowser.GetBridge();
        // A confirmed filter keeps the browser where it led.
        if (!mValidated)
        {
            RequireBrowser(mBrowser);
            bridge.GetOwner().LeaveFilterBrowsing();
        }
        bridge.EndEssentialFilterBrowsing();
    }
    bool OnValidate(bool pressed) override
    {
        // Press and release are both passed on, unlike the buttons, which act on the press alone.
        mBrowser.GetBridge().SetFilterBrowsingActive(pressed);
        return true;
    }
    bool OnBrowse(std::int32_t steps, float value) override
    {
        RequireBrowser(mBrowser);
        mBrowser.GetBridge().BrowseFilter(steps, value, true);
        return true;
    }
    bool OnButton(std::int32_t index, bool pressed) override
    {
        if (!pressed)
            return false;
        OutputHWManager& bridge = mBrowser.GetBridge();
        switch (index)
        {
        case 0:
            // Set ahead of the two calls, so OnExit sees a confirmed filter even if they change
            // the state.
            mValidated = true;
            // A click of the filter validation: press, then release.
            bridge.SetFilterBrowsingActive(true);
            bridge.SetFilterBrowsingActive(false);
            return true;
        case 1:
            // An earlier confirmation may have left this true with the state still current. Once
            // reset, it makes OnExit leave filter browsing.
            mValidated = false;
            mBrowser.EnterBrowsingPresets();
            return true;
        case 2:
        case 3:
            RequireBrowser(mBrowser);
            // A button counts as one encoder step, -1 or +1, with a value of 0.0f.
            bridge.BrowseFilter(index == 2 ? -1 : 1, 0.0f, true);
            return true;
        default:
            return false;
        }
    }
    void UpdateButtons() override
    {
        const std::uint16_t icons[] = {2, 61, 59, 60};
        for (std::int32_t i = 0; i < 4; ++i)
            mBrowser.SetButton(i, false, "", icons[i], 0, kOn);
    }

private:
    bool mValidated = false;
};

// The encoder has two roles here, switched by its push: select one of four range limits, or step
// the key range.
class EditingPartsState : public State
{
public:
    using State::State;
    std::int32_t GetStateId() const override { return TSE3Browser::kEditingParts; }
    bool IsPartEditing() const override { return true; }
    void OnEnter(State* /*previous*/) override { mBrowser.GetBridge().RefreshPartSplitScreen(); }
    bool OnValidate(bool pressed) override
    {
        OutputHWManager& bridge = mBrowser.GetBridge();
        // A press keeps the selected limit and flips marker editing; the release is consumed
        // without effect.
        if (pressed)
            bridge.ShowTSE3PartRangeScreen(bridge.GetSelectedRangeLimit(), !bridge.IsRangeMarkerEditing());
        return true;
    }
    // While a marker is edited, steps change the key range; otherwise they select a limit from 0
    // to 3. Adding 4 between the two modulos keeps negative turns in range: limit 0 with -1 step
    // gives (-1 + 4) % 4 = 3, and limit 3 with 6 steps gives 9 % 4 = 1.
    bool OnBrowse(std::int32_t steps, float /*value*/) override
    {
        OutputHWManager& bridge = mBrowser.GetBridge();
        if (bridge.IsRangeMarkerEditing())
        {
            bridge.GetOwner().StepPartKeyRange(steps);
            bridge.RefreshPartSplitScreen();
            return true;
        }
        // Four limits in a ring, however far the encoder turned.
        const std::int32_t entry = ((bridge.GetSelectedRangeLimit() + steps) % 4 + 4) % 4;
        bridge.ShowTSE3PartRangeScreen(entry, false);
        return true;
    }
    bool OnButton(std::int32_t index, bool pressed) override
    {
        if (!pressed)
            return false;
        switch (index)
        {
        case 0:
            mBrowser.EnterBrowsingPresets();
            return true;
        case 1:
        case 2:
            // For these two buttons the index is the part number itself.
            mBrowser.EnterEditingPart(index);
            return true;
        case 3:
            mBrowser.EnterRemovePart2();
            return true;
        default:
            return false;
        }
    }
    void UpdateButtons() override
    {
        const char* labels[] = {"", "P1", "P2", "P2"};
        const std::uint16_t icons[] = {2, 39, 39, 10};
        for (std::int32_t i = 0; i < 4; ++i)
            mBrowser.SetButton(i, false, labels[i], icons[i], 0, kOn);
    }
};

// One class serves both parts. mPart sets the state id, so going from part 1 to part 2 counts as a
// change in Enter. mEdited picks what the encoder steps and starts as the octave on every entry,
// since each entry builds a new object.
class EditingPartState : public State
{
public:
    static constexpr std::int32_t kOctave = 0;
    static constexpr std::int32_t kChannel = 1;

    EditingPartState(TSE3Browser& browser, std::int32_t part) : State(browser), mPart(part) {}
    std::int32_t GetStateId() const override
    {
        return mPart == 1 ? TSE3Browser::kEditingPart1 : TSE3Browser::kEditingPart2;
    }
    bool IsPartEditing() const override { return true; }
    void OnEnter(State* /*previous*/) override { ShowEditor(); }
    void OnExit(State* /*next*/) override { RequireBrowser(mBrowser); }
    bool OnBrowse(std::int32_t steps, float /*value*/) override
    {
        IOutputHWOwner& owner = mBrowser.GetBridge().GetOwner();
        if (mEdited == kOctave)
        {
            owner.StepPartOctave(mPart, steps);
            ShowEditor();
        }
        else
            owner.StepPartMidiChannel(mPart, steps);
        return true;
    }
    bool OnButton(std::int32_t index, bool pressed) override
    {
        if (!pressed)
            return false;
        switch (index)
        {
        case 0:
            mBrowser.EnterEditingParts();
            return true;
        case 1:
            mBrowser.GetBridge().SetHotswappedSlot(mPart);
            mBrowser.EnterAddingOrReplacingPart();
            return true;
        case 2:
        case 3:
        {
            const std::int32_t edited = index == 2 ? kOctave : kChannel;
            // Pressing the button already selected changes nothing but is still consumed.
            if (mEdited != edited)
            {
                mEdited = edited;
                ShowEditor();
                RefreshButtons();
            }
            return true;
        }
        default:
            return false;
        }
    }
    void UpdateButtons() override
    {
        mBrowser.SetButton(0, false, "", 2, 0, kOn);
        mBrowser.SetButton(1, false, "P" + std::to_string(mPart), 42, 0, kOn);
        SetValueButtons(false);
    }
    // Buttons 0 and 1 stay the same for the life of the state, so only the value pair is
    // refreshed, and its LEDs are sent only where they differ.
    void RefreshButtons() override { SetValueButtons(true); }
    // The editor shows the value as it is now.
    void OnPartSettingChanged() override { ShowEditor(); }

private:
    void ShowEditor()
    {
        if (mEdited == kOctave)
            mBrowser.GetBridge().ShowPartOctave(mPart);
        else
            mBrowser.GetBridge().ShowPartMidiChannel(mPart);
    }
    // The selection serves as both the button's value and its LED. Choosing the channel turns Oct
    // to kOn and Chan to kSelected, so both LEDs differ and are sent even with onlyIfChanged.
    void SetValueButtons(bool onlyIfChanged)
    {
        const std::int32_t octave = mEdited == kOctave ? kSelected : kOn;
        const std::int32_t channel = mEdited == kChannel ? kSelected : kOn;
        mBrowser.SetButton(2, onlyIfChanged, "Oct", 0, octave, octave);
        mBrowser.SetButton(3, onlyIfChanged, "Chan", 0, channel, channel);
    }

    std::int32_t mPart;
    std::int32_t mEdited = kOctave;
};

class RemovePart2State : public State
{
public:
    using State::State;
    std::int32_t GetStateId() const override { return TSE3Browser::kRemovePart2; }
    void OnEnter(State* /*previous*/) override { mBrowser.GetBridge().ShowRemovePart2Prompt(); }
    // The prompt takes no encoder.
    bool OnValidate(bool /*pressed*/) override { return true; }
    bool OnBrowse(std::int32_t /*steps*/, float /*value*/) override { return true; }
    bool OnButton(std::int32_t index, bool pressed) override
    {
        if (!pressed)
            return false;
        if (index == 0)
        {
            mBrowser.EnterEditingParts();
            return true;
        }
        if (index == 1)
        {
            // Slot 2 is removed before the switch, so entering the browsing state and drawing its
            // buttons come after the removal.
            mBrowser.GetBridge().RemoveSlotOnCurrentPreset(2);
            mBrowser.EnterBrowsingPresets();
            return true;
        }
        return false;
    }
    void UpdateButtons() override
    {
        mBrowser.SetButton(0, false, "No", 0, 0, kOn);
        mBrowser.SetButton(1, false, "Yes", 0, 0, kOn);
        // OnButton has no action for these two; writing them clears what the state before had put
        // there.
        mBrowser.SetButton(2, false, "", 0, 0, kOff);
        mBrowser.SetButton(3, false, "", 0, 0, kOff);
    }
};

} // namespace

//--- The machine -------------------------------------------------------------------

TSE3Browser::TSE3Browser(OutputHWManager& bridge) : mBridge(bridge)
{
    // With mStarted still false this skips OnEnter and fills the button table without sending any
    // LED to the bridge.
    SwitchState(std::make_unique<BrowsingPresetsState>(*this));
}

TSE3Browser::~TSE3Browser() = default;

// Entering the state that is already current is refused and the new object dropped, so OnEnter
// does not run again and the current state's fields keep their values.
bool TSE3Browser::Enter(std::unique_ptr<State> state)
{
    if (mStarted && mCurrent->GetStateId() == state->GetStateId())
        return false;
    SwitchState(std::move(state));
    return true;
}

// The order is exit, enter, draw. Only one state back is kept, so a handler may cause one change
// while it runs; a second would destroy the object whose method is still on the stack.
void TSE3Browser::SwitchState(std::unique_ptr<State> state)
{
    // The state left stays alive until the next change: its own handler
    // may be the caller.
    if (mStarted)
        mPrevious = std::move(mCurrent);
    // mCurrent is already the new state when OnExit runs, so a callback that asks the machine gets
    // the state being entered.
    mCurrent = std::move(state);
    if (mStarted)
    {
        mPrevious->OnExit(mCurrent.get());
        mCurrent->OnEnter(mPrevious.get());
    }
    // Drawn after OnEnter, because labels and icons can depend on what it changed.
    mCurrent->UpdateButtons();
    mStarted = true;
}

bool TSE3Browser::EnterBrowsingPresets()
{
    return Enter(std::make_unique<BrowsingPresetsState>(*this));
}

bool TSE3Browser::EnterBrowsingFilters()
{
    return Enter(std::make_unique<BrowsingFiltersState>(*this));
}

bool TSE3Browser::EnterControllingPart()
{
    return Enter(std::make_unique<ControllingPartState>(*this));
}

bool TSE3Browser::EnterAddingOrReplacingPart()
{
    return Enter(std::make_unique<AddingOrReplacingPartState>(*this));
}

bool TSE3Browser::EnterEditingParts()
{
    return Enter(std::make_unique<EditingPartsState>(*this));
}

bool TSE3Browser::EnterEditingPart(std::int32_t part)
{
    // Any value other than 2 means part 1.
    return Enter(std::make_unique<EditingPartState>(*this, part == 2 ? 2 : 1));
}

bool TSE3Browser::EnterRemovePart2()
{
    return Enter(std::make_unique<RemovePart2State>(*this));
}

// False covers two cases: an unknown id, and the id of the state already current.
bool TSE3Browser::EnterState(std::int32_t id)
{
    switch (id)
    {
    case kBrowsingPresets:
        return EnterBrowsingPresets();
    case kBrowsingFilters:
        return EnterBrowsingFilters();
    case kControllingPart:
        return EnterControllingPart();
    case kAddingOrReplacingPart:
        return EnterAddingOrReplacingPart();
    case kEditingParts:
        return EnterEditingParts();
    case kEditingPart1:
        return EnterEditingPart(1);
    case kEditingPart2:
        return EnterEditingPart(2);
    case kRemovePart2:
        return EnterRemovePart2();
    default:
        return false;
    }
}

void TSE3Browser::SetButton(std::int32_t index, bool onlyIfChanged, const std::string& label, std::uint16_t icon,
                            std::int32_t value, std::int32_t led)
{
    if (index < 0 || index >= static_cast<std::int32_t>(kButtonCount))
        return;
    // Rejected before the table is touched, so the button keeps its former label, icon and LED.
    if (led >= 4)
    {
        CLOG("midi", CLog::kError, "LED state ", led, " does not exist.");
        return;
    }
    const auto i = static_cast<std::size_t>(index);
    mButtons[i].mLabel = label;
    // Icon and value are cut to eight bits, so a number above 255 would keep only its low byte.
    mButtons[i].mFirst = static_cast<std::uint8_t>(icon);
    mButtons[i].mSecond = static_cast<std::uint8_t>(value);
    // Compared with the LED stored so far, which is why mLed is assigned last. Label and icon are
    // stored in any case, but the bridge is called only once the first state is in place, and with
    // onlyIfChanged only for a different LED.
    if (mStarted && (!onlyIfChanged || mButtons[i].mLed != led))
        mBridge.SetHardwareScreenButtonLEDState(index, led);
    mButtons[i].mLed = led;
}

} // namespace Corvane::WrapperLib

/*
 * Ties a keyboard's screen tree to a hardware manager and an owner, both plain pointers that may
 * be null. Commands from the UI come in through named slots and go on to one of the two; preset
 * facts leave through signals when UpdateFromPreset runs. Display messages climb the tree to
 * SendMessage, pass through mMessage and end in WriteDisplayMessage, which fits them to the
 * owner's parameter. For a state change the subclass stores the new state and calls
 * ApplyStateChange, which keeps the history that UndoState walks back.
 */
#include "wrapperlib/src/Midi/Controllers/MidiControllerBrowser.h"

#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetDataId.h"
#include "wrapperlib/src/Midi/IOutputHWManager.h"
#include "wrapperlib/src/Midi/IOutputHWOwner.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace Corvane::WrapperLib
{

MidiControllerBrowser::MidiControllerBrowser(std::string title, IOutputHWManager* hardwareManager,
                                             IOutputHWOwner* owner)
    : SysexComponent(std::move(title)), mHardwareManager(hardwareManager), mOwner(owner)
{
    std::ostringstream address;
    address << static_cast<const void*>(this);
    CLOG("controllers", CLog::kInfo, "[OutputHWManager] inBrowser ", address.str());
    // SysexScreen asks the manager for its browser and throws when there is none, so this
    // registration has to come before the screens are constructed.
    if (mHardwareManager != nullptr)
        mHardwareManager->RegisterSysexBrowser(this);

    RegisterSignal("StateChanged", &mStateChanged);
    RegisterSignal("LikeChanged", &mLikeChanged);
    RegisterSignal("ShowSlotControls", &mShowSlotControls);
    RegisterSignal("ControlledSlotChanged", &mControlledSlotChanged);
    RegisterSignal("ControlledSlotColorChanged", &mControlledSlotColorChanged);
    RegisterSignal("HotswappedSlotChanged", &mHotswappedSlotChanged);
    RegisterSignal("LoadedPresetName", &mLoadedPresetName);
    RegisterSignal("IsCurrentPresetHighlighted", &mIsCurrentPresetHighlighted);
    RegisterSignal("PresetMultiChanged", &mPresetMultiChanged);
    RegisterSignal("LikedModeChanged", &mLikedModeChanged);
    RegisterSignal("RefreshFilters", &mRefreshFilters);
    RegisterSignal("SetTextForAddOrReplaceSlot", &mSetTextForAddOrReplaceSlot);
    RegisterSignal("SetTextAddPartButton", &mSetTextAddPartButton);

    // Turns a manager call into a slot body that does nothing without a manager. The inner lambda
    // holds its own copy of call because the slot outlives this constructor's locals.
    auto hardware = [this](auto call) {
        return [this, call](auto... arguments) {
            if (mHardwareManager != nullptr)
                call(*mHardwareManager, arguments...);
        };
    };
    RegisterSlot<void()>("UndoState", [this] { UndoState(); });
    RegisterSlot<void(int)>("ChangeState", [this](int state) { SetState(state, false); });
    RegisterSlot<void()>("SelectNextPreset",
                         hardware([](IOutputHWManager& manager) { manager.MoveHighlightedPreset(1, true); }));
    RegisterSlot<void()>("SelectPreviousPreset",
                         hardware([](IOutputHWManager& manager) { manager.MoveHighlightedPreset(-1, true); }));
    // The position in this array is the category number, so OpenBanksFilter sends 2. Reordering
    // the names changes what the slots open.
    const char* const filters[] = {"OpenTypesFilter", "OpenGenresFilter", "OpenBanksFilter", "OpenInstrumentsFilter"};
    for (int category = 0; category < 4; ++category)
        RegisterSlot<void()>(filters[category], hardware([category](IOutputHWManager& manager) {
                                 manager.SetFilterCategory(category);
                             }));
    RegisterSlot<void(int)>("SetLikedFilter", [this](int value) {
        RequirePresetBrowser();
        mOwner->SetLikedFilter(value);
    });
    // A preset that is highlighted but not loaded is liked through its own call; otherwise the
    // loaded preset's like is flipped. Without a manager, liked reads as false and the loaded
    // preset becomes liked.
    RegisterSlot<void()>("LikeHighlightedPreset", [this] {
        if (mHardwareManager != nullptr && mHardwareManager->IsHighlightedNotLoaded())
        {
            if (mOwner != nullptr)
                mOwner->LikeHighlightedPreset();
            return;
        }
        RequirePresetBrowser();
        const bool liked = mHardwareManager != nullptr && mHardwareManager->GetShownPresetLiked();
        mOwner->SetLoadedPresetLiked(!liked);
    });
    RegisterSlot<void(int)>("SetControlledSlot", [this](int slot) {
        if (mHardwareManager != nullptr)
            mHardwareManager->SetControlledSlot(slot);
        // The subclass hook runs even when there is no manager.
        OnControlledSlotChanged(slot);
    });
    RegisterSlot<void(int)>("SetHotswappedSlot", [this](int slot) { SetHotswappedSlot(slot); });
    RegisterSlot<void(int)>("RemoveInstrumentFromSlot", [this](int slot) { RemoveInstrumentFromSlot(slot); });
    RegisterSlot<void()>("ValidateHighlightedPreset",
                         hardware([](IOutputHWManager& manager) { manager.ValidateHighlightedPreset(0); }));

    mMessage.connect([this](const DisplayMessage& message) { WriteDisplayMessage(message); });
}

MidiControllerBrowser::~MidiControllerBrowser()
{
    if (mHardwareManager != nullptr)
        mHardwareManager->UnregisterSysexBrowser(this);
}

bool MidiControllerBrowser::HandleEvent(const ControllerEvent& event)
{
    // DispatchEvent asks a parent before its children, so a soft connect taken here reaches the
    // screens as a resend and a redraw, not as an event.
    if (!std::holds_alternative<SoftConnectEvent>(event))
        return false;
    ResendAll(true);
    Display(true);
    return true;
}

void MidiControllerBrowser::SendMessage(const DisplayMessage& message)
{
    mMessage(message);
}

void MidiControllerBrowser::WriteDisplayMessage(const DisplayMessage& message)
{
    // The parameter is looked up anew for each message; a message that comes while it can't be
    // found is dropped without a log entry.
    std::uint32_t id = 0;
    std::size_t dataSize = 0;
    if (mOwner == nullptr || !mOwner->FindReservedDataParam(kDisplayParamName, id, dataSize))
        return;
    if (message.mBytes.size() <= dataSize)
    {
        mOwner->WriteDataParam(id, message.mBytes);
        return;
    }
    // Cut between fields only: a field cut short would run into the next message.
    const Bytes cut = message.CutToWholeFields(dataSize);
    if (cut.empty())
    {
        CLOG("controllers", CLog::kError, "Display message of ", message.mBytes.size(), " bytes dropped: no cut fits in ",
             dataSize);
        return;
    }
    CLOG("controllers", CLog::kWarning, "Display message of ", message.mBytes.size(), " bytes cut to ", cut.size());
    mOwner->WriteDataParam(id, cut);
}

void MidiControllerBrowser::RequirePresetBrowser() const
{
    // This doubles as the null check for its callers, which dereference mOwner right after it
    // returns.
    if (mOwner == nullptr || !mOwner->HasPresetBrowser())
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
}

void MidiControllerBrowser::SetHotswappedSlot(int slot)
{
    if (mHardwareManager != nullptr)
        mHardwareManager->SetHotswappedSlot(slot);
}

void MidiControllerBrowser::RemoveInstrumentFromSlot(int slot)
{
    if (mHardwareManager != nullptr)
        mHardwareManager->RemoveSlotOnCurrentPreset(slot);
}

void MidiControllerBrowser::ApplyStateChange(int oldState, int newState, bool undoing)
{
    if (oldState == newState)
        return;
    // Going from state 0 to 2 to 5 leaves the history at [0, 2]. An undo pops the 2 and comes back
    // here with undoing set, so nothing is pushed and [0] remains. Entering 0 without undo empties
    // the list.
    if (newState == 0 && !undoing)
        mStateHistory.clear();
    else if (!undoing)
        mStateHistory.push_back(oldState);
    // While this flag is set UpdateFromPreset skips its Display, so a preset update made inside
    // the two hooks doesn't redraw the tree. It is cleared before mStateChanged, whose listeners
    // can draw again.
    mChangingState = true;
    OnLeaveState(oldState, newState, undoing);
    OnEnterState(newState);
    mChangingState = false;
    mStateChanged(newState);
}

// Returns false in one case: a state other than 0 with an empty history.
bool MidiControllerBrowser::UndoState()
{
    if (GetState() != 0)
    {
        if (mStateHistory.empty())
            return false;
        const auto previous = static_cast<int>(mStateHistory.back());
        // Popped before SetState, so the hooks it leads to already see the shortened history.
        mStateHistory.pop_back();
        mUndoing = true;
        SetState(previous, true);
        mUndoing = false;
        return true;
    }
    if (mHardwareManager != nullptr)
    {
        if (mHardwareManager->IsHighlightedNotLoaded())
            mHardwareManager->ShowLoadedPreset();
        else
            mHardwareManager->SendSoftConnect(false);
    }
    return true;
}

// Needs an owner with a preset browser, because UpdateAddPartText throws without one. The preset
// passed in may be merely highlighted, so the loaded name is taken from the preset manager and not
// from the argument.
void MidiControllerBrowser::UpdateFromPreset(const JuceCorvaneLib::PresetDataId& preset)
{
    const bool highlightedNotLoaded = mHardwareManager != nullptr && mHardwareManager->IsHighlightedNotLoaded();
    mPresetUpdated();
    mLikeChanged(preset.liked ? 1 : 0);
    mIsCurrentPresetHighlighted(highlightedNotLoaded ? 1 : 0);
    JuceCorvaneLib::IPresetManager* presets = mOwner != nullptr ? mOwner->GetPresetManager() : nullptr;
    mLoadedPresetName(presets != nullptr ? presets->GetCurrentPresetId().name : std::string());
    const bool twoParts = preset.IsTwoPart();
    mPresetMultiChanged(twoParts ? 1 : 0);
    UpdateAddPartText();
    const float selection = presets != nullptr ? presets->GetControlledPartValue() : 0.0f;
    // Splits the range 0 to 1 into three slots: 0.5 gives 1.5 and so slot 1, while 1.0 gives 3 and
    // is clamped to slot 2.
    const double scaled = std::trunc(static_cast<double>(selection) * 3.0);
    OnControlledSlotChanged(static_cast<int>(std::clamp(scaled, 0.0, 2.0)));
    OnPresetChanged(preset);
    // A highlighted preset that isn't loaded gets no slot controls, even with two parts.
    mShowSlotControls(twoParts && !highlightedNotLoaded ? 1 : 0);
    if (!mChangingState)
        Display(true);
}

void MidiControllerBrowser::UpdateAddPartText()
{
    RequirePresetBrowser();
    if (!mOwner->PresetBrowserSupportsMultiPart())
        return;
    JuceCorvaneLib::IPresetManager* presets = mOwner->GetPresetManager();
    bool secondPart = false;
    if (presets != nullptr)
    {
        const auto current = presets->GetCurrentPresetId();
        // Both tests must hold for "PART 2"; without a preset manager the text stays "ADD P2".
        secondPart = current.instrumentType == 60 && current.GetPartInstrument(2) != 0;
    }
    mSetTextAddPartButton(secondPart ? "PART 2" : "ADD P2");
}

} // namespace Corvane::WrapperLib

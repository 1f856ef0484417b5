// The hardware command handler: the command table's rows in their fixed
// order, the preset and filter browsing of the encoder and validate buttons
// with the one-second press timer they share, the liked toggle of a long
// press, the part tab button and the hardware's controller tab.

#include "wrapperlib/src/VST3/HardwareCommands.h"

#include "basictools/log/CLog.h"
#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/Params/ReservedParamNames.h"
#include "wrapperlib/src/Remote/RemoteController.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Corvane::WrapperLib
{

namespace
{
using JuceCorvaneLib::BrowseMovement;
using JuceCorvaneLib::HardwareButton;
using JuceCorvaneLib::IPresetBrowserController;
using JuceCorvaneLib::PresetDataId;

constexpr std::uint32_t kKeyboardNotes = 128;
constexpr std::uint32_t kDisplayButtons = 8;
// The middle step of a 0 to 127 range as a float: 64 / 127 is about 0.504. Rest is recognised by
// exact comparison, so a value written back to mean "at rest" has to be this very constant, not a
// rounded 0.5.
constexpr float kEncoderRest = 64.0f / 127.0f;
constexpr std::uint8_t kAnnounceAlways = 1;
constexpr int kPartTabTimer = BaseControllerMessageListener::kPartTabLongPressTimer;
constexpr int kPreviewTimer = BaseControllerMessageListener::kPreviewCleanupTimer;
constexpr int kPartTabTimerMs = 1000;
constexpr int kPreviewTimerMs = 50;
constexpr int kPortUnlockDelayMs = 50;
constexpr const char* kEssentialKeyboard = "Tastera Essential mk3";
constexpr const char* kTabNames[] = {"Live", "Part 1", "Part 2"};
constexpr HardwareButton kTabButtons[] = {HardwareButton::kLiveTab, HardwareButton::kPart1Tab,
                                          HardwareButton::kPart2Tab};
constexpr int kPressTimer = BaseControllerMessageListener::kHardwareLongPressTimer;
constexpr int kPressTimerMs = 1000;
constexpr const char* kBrowsingPrefix = "Browsing presets, ";
/** The filter node kind of a preset: the liked mark can be toggled there. */
constexpr std::int32_t kPresetNodeKind = 5;
constexpr std::int32_t kTabCount = 3;
// A tab's value on the tab parameter is its number times this width: tab 0 gives 0, tab 1 about
// 0.333 and tab 2 about 0.667.
constexpr float kTabWidth = 0.33333334f;
constexpr const char* kUsageCategory = "HW";
constexpr std::int64_t kUsageNumber = 1;
constexpr std::int32_t kLinkLocked = 2;

// Bits of a controller definition's flag word.
namespace DefinitionFlags
{
// Each constant is a single bit, so one word carries several settings: 0x00A has both this bit and
// kLockInCategory set. The word comes from the output MIDI manager's GetControllerFlags.
constexpr std::uint32_t kCanSelectFilteringMode = 0x002;
constexpr std::uint32_t kFixBrowsingParams = 0x004;
constexpr std::uint32_t kLockInCategory = 0x008;
constexpr std::uint32_t kAddBackButtonInCategory = 0x010;
constexpr std::uint32_t kSelectFirstPresetOnCategoryChange = 0x020;
constexpr std::uint32_t kDontDisplayLikeAnimation = 0x040;
constexpr std::uint32_t kIncludeAllTypeSubtype = 0x080;
constexpr std::uint32_t kIncludeAllTypeSubtypeOnlyOnController = 0x100;
constexpr std::uint32_t kSingleInstanceLink = 0x200;
} // namespace DefinitionFlags

/** Positions of the parameters the handler names in the reserved tables,
    found once by name. */
struct HandlerNames
{
    // Reserved internal parameters
    std::size_t mMidiAssign = Internal("MIDI Assign");
    std::size_t mMidiController = Internal("MIDI Controller");
    std::size_t mMidiChannel = Internal("MIDI Channel");
    std::size_t mGlobalInputChannel = Internal("GlobalInputMidiChannel");
    std::size_t mEnableAccessibility = Internal("EnableAccessibility");
    std::size_t mMidiControllerName = Internal("MidiControllerName");
    std::size_t mFilterDisplay = Internal("Hardware TasteraMk2 Filter Display");
    std::size_t mTakeOverMode = Internal("MIDITakeOverMode");
    std::size_t mReceiveSoftConnect = Internal("HardwareReceiveSoftConnect");
    // Reserved host-visible parameters
    std::size_t mSelectPresetTimeout = Vst("Select Preset Timeout");
    std::size_t mBrowsePreset = Vst("Browse Preset");
    std::size_t mValidatePreset = Vst("Validate Preset");
    std::size_t mBrowseFilter = Vst("Browse Filter");
    std::size_t mValidateFilter = Vst("Validate Filter");
    std::size_t mSelectMultiFilter = Vst("Select Multi Filter");
    std::size_t mTasteraFilter = Vst("Select TasteraMk2 Filter");
    std::size_t mPreviousPreset = Vst("Previous Preset");
    std::size_t mNextPreset = Vst("Next Preset");
    std::size_t mShift = Vst("HW Controller Shift");
    std::size_t mOctMinus = Vst("Oct Minus");
    std::size_t mOctPlus = Vst("Oct Plus");
    std::size_t mClearFilters = Vst("Clear Filters");
    std::size_t mActiveFilterPreset = Vst("Active Filter Preset");
    std::size_t mActiveFilterCategory = Vst("Active Filter Category");
    std::size_t mBrowseBack = Vst("Browse Back");
    std::size_t mDisplayControl = Vst("HardwareDisplayControl1");
    std::size_t mSaveControl = Vst("HardwareSaveControl");
    std::size_t mUndoControl = Vst("HardwareUndoControl");
    std::size_t mRedoControl = Vst("HardwareRedoControl");
    std::size_t mBackControl = Vst("HardwareBackControl");
    std::size_t mSendValues = Vst("SendValuesToMIDIController");
    // Well-known parameters
    std::size_t mKeyboardNote = WellKnown("KeyboardNote1");
    std::size_t mControllerLock = WellKnown("MIDI Controller Lock");
    std::size_t mGuiSize = WellKnown("GUI Size");
    std::size_t mAntiAliasing = WellKnown("Anti-aliasing");
    std::size_t mFrameLimiter = WellKnown("FrameLimiter");
    std::size_t mTransposePlus = WellKnown("TransposePlus");
    std::size_t mTransposeMinus = WellKnown("TransposeMinus");
    std::size_t mTabSelect = WellKnown("ControllerTabSelect1");
    std::size_t mMapControllerTab = WellKnown("MapControllerTab");
    std::size_t mMultiCore = WellKnown("MultiCore");
    std::size_t mLatencyUpdated = WellKnown("LatencyUpdated");
    std::size_t mUrlPlay = WellKnown("UrlAudioStreamerPlay");
    std::size_t mMidiEvent = WellKnown("MidiEvent");

    // Each helper searches its own name table, so an index has meaning only together with the
    // getter for that table: Internal with GetReservedInternalParamId, Vst with
    // GetReservedVstParamId, WellKnown with GetWellKnownParamId. An index used with another getter
    // would silently address an unrelated parameter.
    static std::size_t Internal(std::string_view name) { return FindNameIndex(kReservedInternalParamNames, name); }
    static std::size_t Vst(std::string_view name) { return FindNameIndex(kReservedVstParamNames, name); }
    static std::size_t WellKnown(std::string_view name) { return FindNameIndex(kWellKnownParamNames, name); }
};

const HandlerNames& Names()
{
    // The name searches run when the first call constructs this object; later calls just return
    // it. This matters because the handler asks for the names on each parameter change it looks
    // at.
    static const HandlerNames names;
    return names;
}

bool InRun(std::optional<std::uint32_t> first, std::uint32_t length, std::uint32_t id)
{
    // The id is compared with the first one before subtracting, since the unsigned difference
    // would wrap for a smaller id. With first 100 and length 3, id 102 gives 2 and is inside, 103
    // gives 3 and is outside, and 99 stops at the comparison. A run that does not exist contains
    // nothing.
    return first && id >= *first && id - *first < length;
}

bool IsTwoPartPreset(const JuceCorvaneLib::IPresetManager* presets)
{
    return presets != nullptr && presets->IsCurrentPresetTwoPart();
}

bool IsEssentialKeyboard(const IOutputMidiManager* output)
{
    // An exact comparison of the whole name; without an output manager the answer is no.
    return output != nullptr && output->GetCurrentControllerName() == kEssentialKeyboard;
}

/** The encoder's rest position and zero move nothing. */
bool IsEncoderAtRest(float value)
{
    return value == kEncoderRest || value == 0.0f;
}
} // namespace

//--- Entry -------------------------------------------------------------------------

void HardwareCommands::OnParamChanged(std::uint32_t id, const ParamValue& value, std::uint32_t origin)
{
    // This origin is dropped ahead of everything else, so it reaches neither a command row nor the
    // key colours.
    if (origin == ParamOrigin::kTakeoverPosition)
        return;
    const HandlerNames& names = Names();
    // A value that is not a float reads as 0, which the rows below take as a release or as "off".
    const float v = value.IsFloat() ? value.GetFloat() : 0.0f;

    // MIDI learn: while it is on only the controller choice gets through.
    if (mController.GetReservedInternalParamId(names.mMidiAssign, 0) == id)
    {
        // This test has to stand before the learn gate below: behind it, the change that switches
        // MIDI learn off would be filtered out and learn would stay on.
        mController.mMidiLearnActive.exchange(v >= 0.5f);
        mController.UpdateKeyColours(id);
        return;
    }
    if (mController.IsMidiLearnActive() && mController.GetReservedInternalParamId(names.mMidiController, 0) != id)
        return;

    if (const auto firstNote = mController.GetWellKnownParamId(names.mKeyboardNote, 0);
        InRun(firstNote, kKeyboardNotes, id))
    {
        // The notes are consecutive ids, so the offset is the note number: with the first at 500,
        // id 560 is note 60. The key is sent for changes of whatever origin gets this far.
        const std::uint32_t note = id - *firstNote;
        mController.SendNksKey(static_cast<std::uint8_t>(note), v > 0.0f);
        if (origin == ParamOrigin::kProgramChange)
        {
            // Held notes and the remote controller follow this one origin. A note changed from
            // elsewhere goes to SendNksKey above but is not counted as held here.
            mHeldNotes.set(note, v > 0.0f);
            if (mController.mRemoteController != nullptr)
                mController.mRemoteController->SetNoteOn(note, v > 0.0f);
        }
        return;
    }

    // One encoder and one button serve presets, and filters while shift is held.
    std::uint32_t command = id;
    // For controllers with this flag the id is swapped according to shift. With shift held, Browse
    // Preset runs as Browse Filter and Validate Preset as Validate Filter; without it, the two
    // filter ids run as their preset counterparts. If the counterpart does not exist, the id stays
    // as it came.
    if ((GetCurrentControllerFlags() & DefinitionFlags::kFixBrowsingParams) != 0)
    {
        const auto browseFilter = mController.GetReservedVstParamId(names.mBrowseFilter, 0);
        const auto browsePreset = mController.GetReservedVstParamId(names.mBrowsePreset, 0);
        const auto validateFilter = mController.GetReservedVstParamId(names.mValidateFilter, 0);
        const auto validatePreset = mController.GetReservedVstParamId(names.mValidatePreset, 0);
        const bool browsing = browseFilter == id || browsePreset == id || validateFilter == id || validatePreset == id;
        // The browser is fetched just for these four ids, and without the database check, as
        // nothing but the shift state is wanted from it. With no browser the command keeps its own
        // id.
        if (IPresetBrowserController* browser = browsing ? BrowserReady(false) : nullptr)
        {
            const bool shift = browser->IsHardwareButtonHeld(HardwareButton::kShift);
            if (shift && browsePreset == id && browseFilter)
                command = *browseFilter;
            else if (shift && validatePreset == id && validateFilter)
                command = *validateFilter;
            else if (!shift && browseFilter == id && browsePreset)
                command = *browsePreset;
            else if (!shift && validateFilter == id && validatePreset)
                command = *validatePreset;
        }
    }

    // A part setting changed by automation or the editor: the keyboard's part screens follow.
    mController.OnPartsParamChanged(id);
    // The setting rows are tried when no command row claimed the id, and the key colours are
    // updated when neither did. A row that claims its id but is blocked or finds nothing to do
    // also returns true, so it ends the handling here.
    if (RunCommandRow(command, v, origin) || RunSettingRow(command, v, origin))
        return;
    mController.UpdateKeyColours(command);
}

//--- Rows 1 to 35 ------------------------------------------------------------------

bool HardwareCommands::RunCommandRow(std::uint32_t id, float v, std::uint32_t origin)
{
    // The first matching branch takes the id. True means "this id belongs to a row", not
    // "something was done": branches return it for a closed gate, a resting encoder or an absent
    // browser too. The final else is the one place that answers false.
    const HandlerNames& n = Names();
    const auto internal = [this, id](std::size_t index) {
        // The getters return an optional, and an empty one equals no id. A product without one of
        // these parameters therefore simply has no such row, and no separate check is needed.
        return mController.GetReservedInternalParamId(index, 0) == id;
    };
    const auto vst = [this, id](std::size_t index) { return mController.GetReservedVstParamId(index, 0) == id; };
    const auto known = [this, id](std::size_t index) { return mController.GetWellKnownParamId(index, 0) == id; };
    // A lambda rather than a value, so that IsHardwareCommandBlocked is asked by the rows that are
    // subject to it. Other rows test the origin themselves.
    const auto gateOpen = [this, origin] { return !mController.IsHardwareCommandBlocked(origin); };
    const bool fromController = origin == ParamOrigin::kMidiController;
    const bool fromShell = origin == ParamOrigin::kSystem;
    IOutputHWManager* hardware = mController.mOutputHWManager.get();
    // True implies that the pointer is not null. The preset browsing and validating rows rely on
    // that: they test this flag and then use the hardware object without another null check.
    const bool boundHardware = hardware != nullptr && hardware->IsBoundToOwner();

    if (internal(n.mMidiChannel))
    {
        const auto index = static_cast<std::int32_t>(mController.mHardwareSteps.ListIndexOf(id, v));
        // The host is asked to restart when the choice differs from the stored one, so choosing
        // the same channel again costs nothing. The new index is stored before the restart call,
        // so code that runs inside that call already sees it.
        if (index != mController.mMidiChannelFilter)
        {
            mController.mMidiChannelFilter = index;
            mController.RestartHostComponent(Steinberg::Vst::kMidiCCAssignmentChanged);
        }
    }
    else if (internal(n.mGlobalInputChannel))
    {
        mController.SendByteCode14(static_cast<std::uint8_t>(mController.mHardwareSteps.ListIndexOf(id, v)));
    }
    else if (known(n.mControllerLock))
    {
        // SetControllerLinkState writes this same parameter with the system origin to report the
        // outcome of a lock. Ignoring that origin here keeps the report from starting another lock
        // or unlock.
        if (fromShell || mController.mOutputMidiManager == nullptr)
            return true;
        if (v > 0.5f)
        {
            // The controller is selected before its port is locked, and the hardware is told last,
            // when the outcome of the lock has already been reported. The soft connect is sent
            // whether or not the lock succeeded.
            mController.SelectMidiControllerByName(mController.mOutputMidiManager->GetCurrentControllerName());
            LockControllerPort(true);
            if (hardware != nullptr)
            {
                hardware->SendSoftConnect(true);
                hardware->RefreshBrowserDisplay(true);
            }
        }
        else
        {
            mController.RunAfterDelay(kPortUnlockDelayMs, [this] { LockControllerPort(false); });
        }
    }
    else if (internal(n.mMidiController))
    {
        SelectControllerFromParam(id, v, origin);
    }
    else if (internal(n.mEnableAccessibility))
    {
        if (!fromShell)
            mController.SaveAccessibilityState(v > 0.5f);
    }
    else if (known(n.mGuiSize))
    {
        const auto& names = mController.GetLiveDescriptor(id).GetItemList().mItems;
        // The list is tested for emptiness first because the decoded position is used as an index
        // into it.
        if (fromShell && !names.empty())
            mController.ApplyGuiSize(names[mController.mHardwareSteps.ListIndexOf(id, v)]);
    }
    else if (known(n.mAntiAliasing))
    {
        if (fromShell)
            mController.ApplyAntiAliasing(v >= 0.5f);
    }
    else if (known(n.mFrameLimiter))
    {
        // The list position itself is the limit that is applied, raised to at least 1: position 0
        // and position 1 both apply 1, position 3 applies 3.
        if (fromShell)
            mController.ApplyFrameLimit(
                std::max<std::int32_t>(static_cast<std::int32_t>(mController.mHardwareSteps.ListIndexOf(id, v)), 1));
    }
    else if (vst(n.mSelectPresetTimeout))
    {
        IPresetBrowserController* browser = gateOpen() ? BrowserReady() : nullptr;
        if (browser == nullptr || IsEncoderAtRest(v))
            return true;
        // Turns the value into one step of direction, however fast the encoder moved: 65 / 127
        // gives 65 - 64 = 1, 60 / 127 gives -4 and is clamped to -1, and 1.0 gives 63 and is
        // clamped to 1. The value 0 would come out as -1, so the rest test above has to take it
        // first.
        const auto step = std::clamp(static_cast<std::int32_t>(std::lround(127.0f * v)) - 64, -1, 1);
        browser->LoadRelativePreset(step);
        // Puts the parameter back to rest, so that the next tick in the same direction differs
        // from the stored value. Should this write arrive here again, IsEncoderAtRest stops it
        // before another preset is loaded.
        mController.SetParamValue(ParamOrigin::kSystem, id, kEncoderRest);
    }
    else if (vst(n.mBrowsePreset))
    {
        if (!gateOpen())
            return true;
        const BrowseMovement movement{mController.mHardwareSteps.DecodeEncoderValue(id, v), 0.0f};
        if (movement.IsNone() || !boundHardware)
            return true;
        // The turn is offered in order, and the first taker ends the row: the hardware's browser
        // screen, then the Essential keyboard's own browsing on a TSE3 controller. BrowsePreset
        // moves the browser's selection when neither took it.
        if (hardware->OfferBrowserScreenEvent({2, 0, false, movement}) ||
            (hardware->IsTSE3Controller() && hardware->BrowseOnEssentialKeyboard(movement)))
            return true;
        BrowsePreset(movement);
    }
    else if (vst(n.mValidatePreset))
    {
        if (!gateOpen())
            return true;
        const bool pressed = mController.mHardwareSteps.ToggleOnPress(id, v) >= 0.5f;
        // The same order of offers as for the turn. Press and release are both offered, so a
        // screen that takes the press can take the matching release as well.
        if (!boundHardware || hardware->OfferBrowserScreenEvent({3, 0, pressed, {}}) ||
            (hardware->IsTSE3Controller() && hardware->ValidateOnEssentialKeyboard(pressed)))
            return true;
        hardware->OnPresetBrowsingActive(pressed);
        // True starts the long press timer; false, the release, is what loads the browsed preset.
        // A press by itself loads nothing.
        SetPresetBrowsingActive(pressed);
    }
    else if (vst(n.mBrowseFilter))
    {
        if (gateOpen())
            BrowseFilter({mController.mHardwareSteps.DecodeEncoderValue(id, v), 0.0f}, true);
    }
    else if (vst(n.mValidateFilter))
    {
        // As with presets, the press starts the timer and the release validates the filter.
        if (gateOpen())
            SetFilterBrowsingActive(mController.mHardwareSteps.ToggleOnPress(id, v) >= 0.5f);
    }
    else if (vst(n.mSelectMultiFilter))
    {
        IPresetBrowserController* browser = gateOpen() ? BrowserReady() : nullptr;
        const bool pressed = v >= 0.5f;
        // The browser is told of both press and release. If it refuses a press, the parameter is
        // set back to 0 so that it does not stay on; a refused release needs no write, as it is
        // already below 0.5.
        if (browser != nullptr && !browser->AcceptMultiFilter(pressed) && pressed)
            mController.SetParamValue(ParamOrigin::kSystem, id, 0.0f);
    }
    else if (vst(n.mTasteraFilter))
    {
        IPresetBrowserController* browser = gateOpen() ? BrowserReady() : nullptr;
        const std::int32_t step = HardwareSteps::FilterButtonStep(v);
        if (browser == nullptr || step % 2 == 0) // even steps are releases
            return true;
        // Odd steps are presses and number the buttons from 1: step 1 is button 1, step 3 is
        // button 2 and step 5 is button 3.
        const std::int32_t button = step / 2 + 1;
        browser->ShowCurrent(true);
        RecordHardwareEvent("Snapshot", button);
        const auto display = mController.GetReservedInternalParamId(n.mFilterDisplay, 0);
        const HardwareSteps& steps = mController.mHardwareSteps;
        // Which set of filters the buttons stand for is read from the display parameter at the
        // moment of the press; without that parameter the first set, 0, is used.
        const auto shown =
            display ? static_cast<std::int32_t>(steps.ListIndexOf(*display, mController.GetParamFloatValue(*display)))
                    : 0;
        browser->SelectTypeFilterByNumber(shown, button);
    }
    else if (vst(n.mPreviousPreset) || vst(n.mNextPreset))
    {
        if (gateOpen())
            StepPreviousOrNext(id, v, vst(n.mNextPreset));
    }
    else if (vst(n.mShift))
    {
        IPresetBrowserController* browser = gateOpen() ? BrowserReady() : nullptr;
        if (browser == nullptr)
            return true;
        CLOG("midi", CLog::kDebug, "[MidiController] SHIFT ", v);
        browser->SetHardwareButtonHeld(HardwareButton::kShift, v != 0.0f);
        // Shift can change what the browse controls act on, so its release refreshes the view and
        // the hardware display. The held state has to be updated first, as the refresh follows it.
        if (v == 0.0f && browser->HasResultsView())
        {
            browser->RefreshViewAfterShift();
            if (hardware != nullptr)
                hardware->RefreshBrowserDisplay(true);
        }
    }
    else if (vst(n.mOctMinus) || vst(n.mOctPlus) || known(n.mTransposePlus) || known(n.mTransposeMinus))
    {
        if (!fromController || v <= 0.0f)
            return true;
        const bool octave = vst(n.mOctMinus) || vst(n.mOctPlus);
        const bool up = vst(n.mOctPlus) || known(n.mTransposePlus);
        RecordHardwareEvent(octave ? (up ? "Oct Plus" : "Oct Minus") : (up ? "Transpose Plus" : "Transpose Minus"));
        // Four buttons share this row: Oct Plus gives (1, false), Oct Minus (-1, false), Transpose
        // Plus (1, true) and Transpose Minus (-1, true). Releases have returned above, so one push
        // makes one step.
        StepParts(up ? 1 : -1, !octave);
    }
    else if (const auto firstTab = mController.GetWellKnownParamId(n.mTabSelect, 0); InRun(firstTab, 3, id))
    {
        IPresetBrowserController* browser = fromController ? BrowserReady() : nullptr;
        if (browser == nullptr)
            return true;
        // Indexes kTabNames and kTabButtons, so the run length of 3 tested above has to match the
        // size of both arrays. The press is announced and recorded; the held state is set on press
        // and release alike.
        const std::uint32_t tab = id - *firstTab;
        if (v > 0.0f)
        {
            mController.PostAnnouncement(std::string("Select ") + kTabNames[tab]);
            RecordHardwareEvent("Pressed", kTabNames[tab]);
        }
        browser->SetHardwareButtonHeld(kTabButtons[tab], v > 0.0f);
    }
    else if (known(n.mMapControllerTab))
    {
        if (fromController)
            HandlePartTabButton(v);
    }
    else if (vst(n.mClearFilters))
    {
        IPresetBrowserController* browser = fromController ? BrowserReady() : nullptr;
        if (browser != nullptr && v >= 0.5f)
        {
            RecordHardwareEvent("Clear Filter");
            browser->ClearFilters(true);
        }
    }
    else if (vst(n.mActiveFilterPreset))
    {
        IPresetBrowserController* browser = gateOpen() ? BrowserReady() : nullptr;
        if (browser == nullptr)
            return true;
        mActiveFilterPreset = v >= 0.5f;
        if (!mActiveFilterPreset)
            return true;
        RecordHardwareEvent("Active Filter Preset");
        const JuceCorvaneLib::PresetDataId preset = browser->ShowCurrent(true);
        // An identity whose instrumentType is 0 is not sent to the hardware, nor is anything while
        // the browser shows a playlist.
        if (hardware != nullptr && preset.instrumentType != 0 && !browser->IsPlaylistMode())
            hardware->OnPresetChanged(preset);
    }
    else if (vst(n.mActiveFilterCategory))
    {
        IPresetBrowserController* browser = gateOpen() ? BrowserReady() : nullptr;
        if (browser == nullptr)
            return true;
        mActiveFilterCategory = v >= 0.5f;
        if (!mActiveFilterCategory)
            return true;
        RecordHardwareEvent("Active Filter Category");
        browser->EnterCategoryBrowsing();
        const auto display = mController.GetReservedInternalParamId(n.mFilterDisplay, 0);
        const auto count = display ? mController.GetLiveDescriptor(*display).GetItemCount() : 0;
        // The preset manager needs no null check here, because BrowserReady returns a browser only
        // when there is a manager.
        mController.mPresetManager->SetHardwareFilterDisplayParam(0, static_cast<std::int32_t>(count));
    }
    else if (vst(n.mBrowseBack))
    {
        IPresetBrowserController* browser = gateOpen() ? BrowserReady() : nullptr;
        if (browser != nullptr && v >= 0.5f)
            browser->BackOneLevel();
    }
    else if (const auto firstButton = mController.GetReservedVstParamId(n.mDisplayControl, 0);
             InRun(firstButton, kDisplayButtons, id))
    {
        IPresetBrowserController* browser = fromController ? BrowserReady() : nullptr;
        if (browser != nullptr && hardware != nullptr)
            hardware->OnDisplayButton(static_cast<std::int32_t>(id - *firstButton), v > 0.5f);
    }
    else if (vst(n.mSaveControl))
    {
        // A press counts only while the current preset is modified, so for an unmodified one the
        // save light is told false even with the button down. The light follows changes of all
        // origins; the save popup is requested for the controller's own press.
        const bool pressed = mController.mPresetManager != nullptr &&
                             mController.mPresetManager->IsCurrentPresetModifiedCheck() && v > 0.5f;
        if (hardware != nullptr)
            hardware->UpdateSaveLight(pressed);
        if (fromController && pressed)
            if (IPresetBrowserController* browser = BrowserReady(false))
                browser->RequestSavePopup();
    }
    else if (vst(n.mUndoControl) || vst(n.mRedoControl))
    {
        const bool undo = vst(n.mUndoControl);
        const bool pressed = v > 0.5f;
        if (hardware != nullptr)
            hardware->UpdateUndoLight(undo, pressed);
        // The editor's undo and redo buttons press these controls too.
        const bool fromEditor = origin >= ParamOrigin::kFirstListener;
        // The step is taken on the release, so a press and release pair undoes or redoes once. The
        // light above follows both halves. Changes from origins other than the controller and the
        // listeners affect the light but not the history.
        if ((fromController || fromEditor) && !pressed)
        {
            if (undo)
                mController.mUndo.History().Undo();
            else
                mController.mUndo.History().Redo();
        }
    }
    else if (vst(n.mBackControl))
    {
        if (fromController && hardware != nullptr)
            hardware->OnBackButton(v > 0.5f);
    }
    else if (vst(n.mSendValues))
    {
        if (!fromController || v < 0.5f)
            return true;
        // The browser itself is not used; the call is made for the database check it carries out,
        // before the values are sent.
        BrowserReady();
        if (mController.mOutputMidiManager != nullptr)
            mController.mOutputMidiManager->SendCurrentValues();
    }
    else if (internal(n.mTakeOverMode))
    {
        const std::size_t index = mController.mHardwareSteps.ListIndexOf(id, v);
        // Positions 0 to 2 are passed on as takeover modes; a position beyond them is ignored,
        // though the row still claims the id.
        if (index < 3)
            mController.GetMidiConfigManager().SetGlobalTakeoverMode(static_cast<std::int32_t>(index));
    }
    else
    {
        return false;
    }
    return true;
}

//--- Rows 36 to 41 -----------------------------------------------------------------

bool HardwareCommands::RunSettingRow(std::uint32_t id, float v, std::uint32_t origin)
{
    const HandlerNames& n = Names();
    const auto known = [this, id](std::size_t index) { return mController.GetWellKnownParamId(index, 0) == id; };

    // This call both applies the change and tells whether the id was an MPE setting. It is
    // therefore made for each id that no command row claimed, and must not be repeated as a mere
    // test.
    if (mController.UpdateMPESettings(id))
    {
        mController.RestartHostComponent(Steinberg::Vst::kMidiCCAssignmentChanged);
        return true;
    }
    if (known(n.mMultiCore))
    {
        mController.mTransitions.SetParallelParts(v > 0.5f);
        return true;
    }
    if (known(n.mLatencyUpdated))
    {
        const bool updated = mController.GetParamFloatValue(id) > 0.5f;
        // Acts on the rising edge: with stored values 0, 1, 1, 0, 1 the host is asked at the
        // second and the fifth. The parameter has to fall back to 0.5 or below before another
        // latency change can be reported.
        if (updated && !mLatencyUpdated)
            mController.RestartHostComponent(Steinberg::Vst::kLatencyChanged);
        mLatencyUpdated = updated;
        return true;
    }
    // Without preview support the id is not claimed here; it falls through the remaining rows, and
    // OnParamChanged then treats it as a key colour change.
    if (known(n.mUrlPlay) && mController.SupportsPresetPreview())
    {
        const bool play = mController.GetParamFloatValue(id) > 0.5f;
        // The timer is started before the preview, and just for a start; a stop reaches
        // PlayPreview alone and leaves the timer to its own handler.
        if (play)
            mController.StartControllerTimer(kPreviewTimer, kPreviewTimerMs);
        mController.PlayPreview(play);
        return true;
    }
    if (mController.GetReservedInternalParamId(n.mReceiveSoftConnect, 0) == id &&
        origin == ParamOrigin::kMidiController)
    {
        if (mController.mOutputHWManager != nullptr && v < 0.5f)
        {
            // The port is locked again before the hardware hears of the connection, provided that
            // it is open and its lock state is 1. A value of 0.5 or more is claimed without
            // effect.
            if (mController.mOutputMidiManager != nullptr && mController.mOutputMidiManager->HasOpenOutputPort() &&
                mController.mOutputMidiManager->GetOutputPortLockState() == 1)
                LockControllerPort(true);
            mController.mOutputHWManager->OnSoftConnect();
        }
        return true;
    }
    if (known(n.mMidiEvent))
    {
        // Raised with every played note: a missing browser is no error here.
        const JuceCorvaneLib::IPresetManager* presets = mController.mPresetManager.get();
        if (IPresetBrowserController* browser = presets != nullptr ? presets->FindPresetBrowserController() : nullptr)
            browser->RefreshMidiActivity();
        return true;
    }
    return false;
}

//--- Controller selection ----------------------------------------------------------

void HardwareCommands::SelectControllerFromParam(std::uint32_t id, float v, std::uint32_t origin)
{
    const auto& items = mController.GetLiveDescriptor(id).GetItemList().mItems;
    // The name is copied, so it stays valid whatever the calls below do to the item list. An empty
    // list gives an empty name, and the selection still runs through with it.
    const std::string name = items.empty() ? std::string() : items[mController.mHardwareSteps.ListIndexOf(id, v)];
    IMidiConfigManager& configuration = mController.GetMidiConfigManager();
    configuration.SetControllerName(name);

    // Stays 0 without an output manager, so the browsing flags further down are then all passed to
    // the browser as false.
    std::uint32_t flags = 0;
    if (mController.mOutputMidiManager != nullptr)
    {
        flags = mController.mOutputMidiManager->GetControllerFlags(name);
        // MakeControllerCurrent stands first in the condition because it has to run in every case.
        // The single instance link is the fallback when it fails, for controllers that have the
        // flag, and is left out for host types 7 and 11.
        if (!mController.mOutputMidiManager->MakeControllerCurrent(name) &&
            (flags & DefinitionFlags::kSingleInstanceLink) != 0 && mController.mHostType != 7 &&
            mController.mHostType != 11)
            mController.RunSingleInstanceLink(name);
    }

    if (const auto nameId = mController.GetReservedInternalParamId(Names().mMidiControllerName, 0))
    {
        // Padded with zeros or cut to the parameter's size.
        std::string bytes = name;
        // The length is taken from the parameter's default value, so the stored data keeps one
        // size whatever the length of the name.
        bytes.resize(mController.GetLiveDescriptor(*nameId).mDefaultValue.GetSize(), '\0');
        ParamValue data;
        data.SetData(bytes.data(), bytes.size());
        mController.SetParamValue(origin, *nameId, data);
    }

    if (origin == ParamOrigin::kHost)
    {
        // When the host sets the controller, for instance with restored values, a default
        // configuration replaces the current one only if that is an unmodified factory one; a
        // user's configuration or unsaved edits are kept. The input ports are announced for other
        // origins alone.
        if (configuration.IsCurrentConfigFactory() && !configuration.IsCurrentConfigModified())
            configuration.SelectDefaultConfigForController(name);
    }
    else if (mController.mOutputMidiManager != nullptr)
    {
        // Prefers the port in use, then the first port the controller's definition lists, and
        // gives "" when there is neither.
        const auto portName = [this, &name](bool primary) {
            std::string port = primary ? mController.mOutputMidiManager->GetCurrentPrimaryPortName()
                                       : mController.mOutputMidiManager->GetCurrentSecondaryPortName();
            if (port.empty())
            {
                const auto listed = mController.mOutputMidiManager->GetDefinitionPortNames(name, primary);
                if (!listed.empty())
                    port = listed.front();
            }
            return port;
        };
        const std::string primary = portName(true);
        const std::string secondary = portName(false);
        if (!primary.empty())
            mController.SendInputPortName(primary);
        // A controller that uses one port for both roles gets its name sent once.
        if (!secondary.empty() && secondary != primary)
            mController.SendInputPortName(secondary);
    }

    // The browser shows the choice when there is one; the choice stands without it.
    IPresetBrowserController* browser =
        mController.mPresetManager != nullptr ? mController.mPresetManager->FindPresetBrowserController() : nullptr;
    if (browser == nullptr)
        return;
    using namespace DefinitionFlags;
    const auto has = [flags](std::uint32_t bit) { return (flags & bit) != 0; };
    JuceCorvaneLib::ControllerBrowsingFlags browsing;
    // kFixBrowsingParams is not among the copied flags: it concerns this handler, and
    // OnParamChanged reads it from the current controller's flags. kIncludeAllTypeSubtype travels
    // in the separate type and subtype call below.
    browsing.mCanSelectFilteringMode = has(kCanSelectFilteringMode);
    browsing.mLockInCategory = has(kLockInCategory);
    browsing.mAddBackButtonInCategory = has(kAddBackButtonInCategory);
    browsing.mSelectFirstPresetOnCategoryChange = has(kSelectFirstPresetOnCategoryChange);
    browsing.mDontDisplayLikeAnimation = has(kDontDisplayLikeAnimation);
    browsing.mIncludeAllTypeSubtypeOnlyOnController = has(kIncludeAllTypeSubtypeOnlyOnController);
    browsing.mSingleInstanceLink = has(kSingleInstanceLink);
    browser->SetControllerBrowsingFlags(browsing);
    browser->SetTypeSubtypeSetting(has(kIncludeAllTypeSubtype), has(kIncludeAllTypeSubtypeOnlyOnController));
    // The mode is written as the opposite of shift: 0 while it is held, 1 otherwise. The preset
    // manager exists here, since the browser was obtained from it.
    if (browsing.mCanSelectFilteringMode)
        mController.mPresetManager->SetHardwareFilterModeParam(
            browser->IsHardwareButtonHeld(HardwareButton::kShift) ? 0.0f : 1.0f);
    browser->SetMidiControllerName(name);
}

//--- Previous and next, parts and the part button ----------------------------------

void HardwareCommands::StepPreviousOrNext(std::uint32_t id, float v, bool next)
{
    IPresetBrowserController* browser = BrowserReady();
    if (browser == nullptr)
        return;
    // The held state is set before the release returns, so it is cleared again when the button
    // goes up. Just an exact 0 is a release; other values step.
    browser->SetHardwareButtonHeld(next ? HardwareButton::kNext : HardwareButton::kPrevious, v > 0.0f);
    if (v == 0.0f)
        return;
    RecordHardwareEvent(next ? "Next" : "Previous");
    const bool filteringMode = (GetCurrentControllerFlags() & DefinitionFlags::kCanSelectFilteringMode) != 0;
    if (filteringMode && browser->IsHardwareButtonHeld(HardwareButton::kShift) && id != kNoParamId)
    {
        // The button goes back up without an edit: stored, mirrored to the
        // host side and told to the listeners.
        if (BaseParameter* param = mController.GetParam(id))
            param->SetValue(ParamValue(0.0f), ParamOrigin::kSystem, kAnnounceAlways);
    }
    if (next)
        browser->NextPreset(!filteringMode);
    else
        browser->PreviousPreset(!filteringMode);
    // Comes after the step, so that the hardware is sent the preset the step arrived at.
    PushCurrentPresetToHardware();
}

void HardwareCommands::StepParts(std::int32_t direction, bool semitone)
{
    const IOutputHWManager* hardware = mController.mOutputHWManager.get();
    for (const std::uint32_t part : {1u, 2u})
    {
        // The hardware numbers the controlled part from 0, so part 1 here is its 0 and part 2 its
        // 1. The parts are tested independently: with both slot buttons held, both are shifted by
        // the one push.
        const bool controlled = hardware != nullptr && hardware->IsTS3Controller() && hardware->IsPartControlOn() &&
                                hardware->GetControlledPart() == static_cast<std::int32_t>(part) - 1;
        if (mController.mMappingManager->IsSlotButtonHeld(part) || controlled)
            mController.ShiftPartTransposition(part, direction, semitone);
    }
}

void HardwareCommands::HandlePartTabButton(float v)
{
    if (v > 0.5f)
    {
        // The place is noted before the timer starts, because HandlePartTabLongPress compares it
        // with later restores when the timer fires. What the press means is decided afterwards: by
        // the timer if it fires first, else by the release.
        mPartTabPlace = mController.AskStatePlace();
        mController.StartControllerTimer(kPartTabTimer, kPartTabTimerMs);
        return;
    }
    // Pressed before a restore: the press went with the session it was made in.
    if (IsOvertaken(mPartTabPlace))
    {
        mController.StopControllerTimer(kPartTabTimer);
        mPartTabLongPress = false;
        mPartTabPlace = 0;
        return;
    }
    mPartTabPlace = 0;
    const bool twoPart = IsTwoPartPreset(mController.mPresetManager.get());
    // The long press has done its work already, so the release does not step to the next tab
    // again. It takes a two-part preset back to tab 0 and clears the flag for the next press.
    if (mPartTabLongPress)
    {
        if (twoPart && mController.mOutputHWManager != nullptr)
        {
            mController.mOutputHWManager->SelectTab(0);
            mController.mOutputHWManager->RefreshPartDisplay();
        }
        mPartTabLongPress = false;
    }
    else if (IsEssentialKeyboard(mController.mOutputMidiManager.get()) && !twoPart)
    {
        if (mController.mOutputHWManager != nullptr)
        {
            const JuceCorvaneLib::IPresetManager* presets = mController.mPresetManager.get();
            const PresetDataId current = presets != nullptr ? presets->GetCurrentPresetId() : PresetDataId();
            // "No Part" needs both parts to be without an instrument; one occupied part shows
            // "Single part". Without a preset manager the default identity is examined instead.
            const bool noPart = current.GetPartInstrument(1) == 0 && current.GetPartInstrument(2) == 0;
            mController.mOutputHWManager->ShowTwoLines(noPart ? "No Part" : "Single part", "Long press to edit");
        }
    }
    else
    {
        SelectNextControllerTab();
    }
    mController.StopControllerTimer(kPartTabTimer);
}

bool HardwareCommands::HandlePartTabLongPress()
{
    // The flag makes a second call during the same hold do nothing, and a press from before a
    // restore is ignored. The flag set below is what the release looks at.
    if (mPartTabLongPress || IsOvertaken(mPartTabPlace))
        return false;
    mPartTabLongPress = true;
    if (IsEssentialKeyboard(mController.mOutputMidiManager.get()) && IsTwoPartPreset(mController.mPresetManager.get()))
    {
        if (mController.mOutputHWManager != nullptr)
            mController.mOutputHWManager->EnterPartEditing();
    }
    else
    {
        SelectNextControllerTab();
    }
    return false;
}

//--- Browsing ---------------------------------------------------------------------

void HardwareCommands::BrowseFilter(const BrowseMovement& movement, bool flag)
{
    // Tested before the browser is fetched, so a resting encoder does not cause a database check.
    if (movement.IsNone())
        return;
    IPresetBrowserController* browser = BrowserReady();
    if (browser == nullptr)
        return;
    RecordHardwareEvent("Browse Filter");
    const JuceCorvaneLib::BrowseDisplayRecord record = browser->BrowseFilter(movement, flag);
    browser->RefreshViewPosition();
    if (mController.mOutputHWManager != nullptr)
        mController.mOutputHWManager->ShowBrowseRecord(record);
}

void HardwareCommands::SetFilterBrowsingActive(bool active)
{
    IPresetBrowserController* browser = BrowserReady();
    if (browser == nullptr)
        return;
    if (active)
    {
        // The filter and preset buttons share this place and the press timer, so the long press
        // handler works the same for both. The place has to be stored before the timer can fire.
        mPressPlace = mController.AskStatePlace();
        mController.StartControllerTimer(kPressTimer, kPressTimerMs);
        return;
    }
    mController.StopControllerTimer(kPressTimer);
    // The long press of the filter button has acted; it must not cost the
    // next short preset validation its load.
    mHardwareBrowseLongPress = false;
    // A hold from before a restore validates nothing in the restored session.
    const bool overtaken = IsOvertaken(mPressPlace);
    // Cleared only after the comparison above, which needs the place stored by the press. Unlike a
    // preset release, a release after a long press still validates the filter.
    mPressPlace = 0;
    if (overtaken)
        return;
    RecordHardwareEvent("Validate Filter");
    const JuceCorvaneLib::BrowseDisplayRecord record = browser->ValidateFilter();
    browser->AnnounceFilter(record);
    if (mController.mOutputHWManager != nullptr)
        mController.mOutputHWManager->ShowBrowseRecord(record);
}

void HardwareCommands::BrowsePreset(const BrowseMovement& movement)
{
    IPresetBrowserController* browser = BrowserReady();
    if (browser == nullptr || movement.IsNone())
        return;
    RecordHardwareEvent("Browse Preset");
    const PresetDataId preset = browser->GetRelativePreset(movement);
    if (browser->IsPlaylistMode())
    {
        // In a playlist the entry is selected without looking at its identity and without an
        // announcement.
        browser->SelectBrowsedPreset(preset);
    }
    else if (preset.instrumentType != 0 && !preset.name.empty())
    {
        browser->SelectBrowsedPreset(preset);
        // The first step of a browse names what is browsed, the next ones
        // only the preset.
        std::string text;
        // Starting with a preset named "Pad", the first step announces "Browsing presets, Pad" and
        // a following step to "Bass" announces "Bass". An announcement with another prefix in
        // between brings the introduction back.
        if (browser->GetLastAnnouncementPrefix() != kBrowsingPrefix)
        {
            browser->SetLastAnnouncementPrefix(kBrowsingPrefix);
            text = kBrowsingPrefix;
        }
        mController.PostAnnouncement(text + preset.name);
    }
    browser->RefreshViewPosition();
}

void HardwareCommands::SetPresetBrowsingActive(bool active)
{
    IPresetBrowserController* browser = BrowserReady();
    if (browser == nullptr)
        return;
    browser->SetHardwareBrowsing(active);
    if (active)
    {
        mPressPlace = mController.AskStatePlace();
        mController.StartControllerTimer(kPressTimer, kPressTimerMs);
        return;
    }
    mController.StopControllerTimer(kPressTimer);
    // A hold from before a restore loads nothing over the restored state.
    const bool overtaken = IsOvertaken(mPressPlace);
    mPressPlace = 0;
    // The release has three outcomes: after a long press it clears the flag and loads nothing,
    // after a restore it loads nothing, and otherwise it loads the browsed preset.
    if (mHardwareBrowseLongPress)
    {
        mHardwareBrowseLongPress = false;
    }
    else if (!overtaken)
    {
        RecordHardwareEvent("Validate Preset");
        // The identity is fetched before loading, so the announcement names what was browsed even
        // if the load moves the browser's position.
        const PresetDataId preset = browser->GetRelativePreset({});
        browser->LoadBrowsed();
        mController.PostAnnouncement("Load " + preset.name);
    }
    // Runs after each of the three outcomes, so a playlist has its browsed entry selected again
    // whether or not something was loaded.
    if (browser->IsPlaylistMode())
        browser->SelectBrowsedPreset(browser->GetRelativePreset({}));
}

bool HardwareCommands::IsBlockedByDefault(std::uint32_t origin) const
{
    // An open toolbar popup blocks commands of all origins. Otherwise the host, the controller and
    // the first editor get through, while the system origin, which this handler uses for its own
    // write-backs, does not.
    if (mController.mPresetManager != nullptr &&
        mController.mPresetManager->GetPresetBrowserController().IsToolbarPopupShowing())
        return true;
    return origin != ParamOrigin::kHost && origin != ParamOrigin::kMidiController &&
           origin != ParamOrigin::kFirstEditor;
}

//--- Long press ---------------------------------------------------------------------

void HardwareCommands::DropPressesOvertakenByRestore()
{
    // The stored places are deliberately not cleared in this method: the button may still be down,
    // and its release has to find the press overtaken so that it acts on nothing in the restored
    // session.
    if (IsOvertaken(mPressPlace))
    {
        mController.StopControllerTimer(kPressTimer);
        mHardwareBrowseLongPress = false;
    }
    if (IsOvertaken(mPartTabPlace))
    {
        mController.StopControllerTimer(kPartTabTimer);
        mPartTabLongPress = false;
    }
    if (mController.mOutputHWManager != nullptr)
        mController.mOutputHWManager->DropBrowseLoadOvertakenByRestore();
}

std::int32_t HardwareCommands::CountWaitingPresses()
{
    // Gives 0 to 3: a hold on the shared press timer, one on the part button and a load waiting in
    // the hardware manager. A long press that has toggled the liked mark stopped its timer and is
    // no longer counted.
    std::int32_t waiting = 0;
    waiting += mController.IsControllerTimerRunning(kPressTimer) ? 1 : 0;
    waiting += mController.IsControllerTimerRunning(kPartTabTimer) ? 1 : 0;
    if (mController.mOutputHWManager != nullptr && mController.mOutputHWManager->IsBrowseLoadWaiting())
        ++waiting;
    return waiting;
}

bool HardwareCommands::IsOvertaken(const std::atomic<std::uint64_t>& place) const
{
    return mController.IsOvertakenByRestore(place.load());
}

// Called with fromTimer false, it skips the restore check and toggles at once, leaving the press
// timer and the long press flag alone.
bool HardwareCommands::HandleHardwareLongPress(bool fromTimer)
{
    // A press from before a restore likes nothing of the restored session.
    if (fromTimer && IsOvertaken(mPressPlace))
        return false;
    // Without anything to like the timer keeps running until the release.
    return !ToggleCurrentPresetLiked(fromTimer);
}

bool HardwareCommands::ToggleCurrentPresetLiked(bool longPress)
{
    if (mController.mPresetManager == nullptr)
        return false;
    IPresetBrowserController& browser = mController.mPresetManager->GetPresetBrowserController();
    // While filters are browsed, the selection may be a category or another node that cannot be
    // liked; then nothing changes, and false tells the caller so.
    if (browser.IsFilterBrowsing() && browser.GetCurrentFilterNodeKind() != kPresetNodeKind)
        return false;
    const bool liked = browser.ToggleLiked();
    PresetDataId preset = browser.GetRelativePreset({});
    const bool shown =
        mController.mOutputHWManager != nullptr && mController.mOutputHWManager->ShowLikedState(liked, preset);
    // If the hardware manager did not take over showing the new mark, the browser's entry is
    // updated here. The mark is written into the copy first, since the identity was fetched
    // separately from the toggle's result.
    if (!shown)
    {
        preset.liked = liked;
        browser.UpdatePresetEntry(preset);
    }
    // The timer is stopped so that one hold toggles once, and the flag keeps the coming release
    // from also loading the preset.
    if (longPress)
    {
        mController.StopControllerTimer(kPressTimer);
        mHardwareBrowseLongPress = true;
    }
    return true;
}

//--- Controller tab -------------------------------------------------------------------

void HardwareCommands::SelectNextControllerTab()
{
    const auto tabParam = mController.GetWellKnownParamIdByName("MapControllerTab", 0);
    if (!tabParam || mController.mPresetManager == nullptr)
        return;
    const std::int32_t current = mController.mMappingManager->GetCurrentMappingSlot();
    const std::vector<PresetDataId> parts = mController.mPresetManager->GetCurrentPartIdentities();
    std::int32_t next = 1;
    // The empty test protects front(). When the first identity has instrumentType 0, tab 0 is left
    // out and the next tab stays 1; otherwise the tabs go round, 0, 1, 2 and back to 0.
    if (parts.empty() || parts.front().instrumentType != 0)
    {
        next = (current + 1) % kTabCount;
        if (mController.mOutputHWManager != nullptr && mController.mOutputHWManager->IsTSE3Controller() &&
            !mController.mOutputHWManager->IsEssentialBrowserAddingOrReplacingPart())
            mController.mOutputHWManager->SetEssentialBrowserTab(next);
    }
    if (mController.mPresetManager->IsCurrentPresetTwoPart())
    {
        IPresetBrowserController& browser = mController.mPresetManager->GetPresetBrowserController();
        // A result other than 0 refuses the change, and neither the browser's tab nor the
        // parameter is then touched.
        if (browser.CheckTabChange(next) != 0)
            return;
        browser.SwitchTab(next);
        // Written with the system origin. The row for this parameter claims such a change but acts
        // on the controller's presses alone, so the write does not step on to another tab.
        mController.SetParamValue(ParamOrigin::kSystem, *tabParam, static_cast<float>(next) * kTabWidth);
        return;
    }
    mController.mMappingManager->ProcessHwSelectSlotEvent(current, next);
}

//--- Browser, usage events, controller ---------------------------------------------

IPresetBrowserController* HardwareCommands::BrowserReady(bool checkDatabase)
{
    // A missing preset manager is the one case that gives null. Callers that pass false need the
    // browser's state or display and do without the database check.
    if (mController.mPresetManager == nullptr)
        return nullptr;
    IPresetBrowserController& browser = mController.mPresetManager->GetPresetBrowserController();
    if (checkDatabase)
        browser.CheckDatabasePopulated();
    return &browser;
}

void HardwareCommands::RecordHardwareEvent(const std::string& event, const std::optional<nlohmann::json>& content)
{
    if (mController.mPresetManager != nullptr)
        mController.mPresetManager->RecordUsageEvent(kUsageCategory, event, content, kUsageNumber);
}

std::uint32_t HardwareCommands::GetCurrentControllerFlags() const
{
    const IOutputMidiManager* output = mController.mOutputMidiManager.get();
    // No output manager means no flags, so the features that depend on them are off.
    return output != nullptr ? output->GetControllerFlags(output->GetCurrentControllerName()) : 0;
}

void HardwareCommands::PushCurrentPresetToHardware()
{
    IPresetBrowserController* browser = BrowserReady(false);
    if (browser == nullptr)
        return;
    const JuceCorvaneLib::PresetDataId info = browser->GetCurrentPresetInfo();
    // Without a named current preset, both the browser's display and the hardware keep what they
    // show.
    if (info.name.empty())
        return;
    browser->DisplayPresetInfo(info);
    if (mController.mOutputHWManager != nullptr)
        mController.mOutputHWManager->OnPresetChanged(info);
}

void HardwareCommands::SetControllerLinkState(std::int32_t state)
{
    if (mController.mPresetManager != nullptr)
        if (IPresetBrowserController* browser = mController.mPresetManager->FindPresetBrowserController())
            browser->SetControllerLinkState(state);
    // The parameter mirrors the link state: 1 for locked, 0 for other states. The system origin
    // marks it as a report, which the lock row ignores.
    if (const auto lock = mController.GetWellKnownParamIdByName("MIDI Controller Lock", 0))
        mController.SetParamValue(ParamOrigin::kSystem, *lock, state == kLinkLocked ? 1.0f : 0.0f);
}

void HardwareCommands::LockControllerPort(bool lock)
{
    if (mController.mOutputMidiManager == nullptr)
        return;
    // Unlocking releases an open port and stops there; the browser's link state and the lock
    // parameter are not written.
    if (!lock)
    {
        if (mController.mOutputMidiManager->HasOpenOutputPort())
            mController.mOutputMidiManager->UnlockOutputPort();
        return;
    }
    // The lock is attempted only on an open port. If there is none or the attempt fails, state 0
    // is reported, which also sets the lock parameter back to 0 after a request that turned it on.
    const bool locked =
        mController.mOutputMidiManager->HasOpenOutputPort() && mController.mOutputMidiManager->LockOutputPort();
    SetControllerLinkState(locked ? kLinkLocked : 0);
}

} // namespace Corvane::WrapperLib

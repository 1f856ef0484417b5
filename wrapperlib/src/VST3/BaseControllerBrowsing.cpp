// BaseController: preset and filter browsing from a hardware controller's
// encoder and validate buttons, the one-second press timer they share, the
// gate on hardware commands, the liked toggle of a long press and the
// hardware's controller tab.

#include "wrapperlib/src/VST3/BaseController.h"

#include "basictools/log/CLog.h"
#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"

namespace Corvane::WrapperLib
{

namespace
{
using JuceCorvaneLib::BrowseMovement;
using JuceCorvaneLib::PresetDataId;

// Filter and preset buttons use the same timer id, so a release or a cancel of one also stops a
// press begun with the other.
constexpr int kPressTimer = BaseControllerMessageListener::kHardwareLongPressTimer;
constexpr int kPressTimerMs = 1000;
// Also serves as a marker: BrowsePreset compares it with the browser's last prefix to tell whether
// a browse is already under way.
constexpr const char* kBrowsingPrefix = "Browsing presets, ";
/** The filter node kind of a preset: the liked mark can be toggled there. */
constexpr std::int32_t kPresetNodeKind = 5;
constexpr std::int32_t kTabCount = 3;
// Tab n is written to the parameter as n times this width: tab 0 gives 0, tab 1 about 0.333 and
// tab 2 about 0.667.
constexpr float kTabWidth = 0.33333334f;
} // namespace

//--- Browsing ---------------------------------------------------------------------

void BaseController::BrowseFilter(const BrowseMovement& movement, bool flag)
{
    if (movement.IsNone())
        return;
    IPresetBrowserController* browser = BrowserReady();
    if (browser == nullptr)
        return;
    RecordHardwareEvent("Browse Filter");
    const JuceCorvaneLib::BrowseDisplayRecord record = browser->BrowseFilter(movement, flag);
    browser->RefreshViewPosition();
    if (mOutputHWManager != nullptr)
        mOutputHWManager->ShowBrowseRecord(record);
}

// True only starts the press timer. False stops it and validates the filter, even after a long
// press, unlike a preset, whose load a long press suppresses.
void BaseController::SetFilterBrowsingActive(bool active)
{
    IPresetBrowserController* browser = BrowserReady();
    if (browser == nullptr)
        return;
    if (active)
    {
        StartControllerTimer(kPressTimer, kPressTimerMs);
        return;
    }
    StopControllerTimer(kPressTimer);
    // The long press of the filter button has acted; it must not cost the
    // next short preset validation its load.
    mHardwareBrowseLongPress = false;
    RecordHardwareEvent("Validate Filter");
    const JuceCorvaneLib::BrowseDisplayRecord record = browser->ValidateFilter();
    browser->AnnounceFilter(record);
    if (mOutputHWManager != nullptr)
        mOutputHWManager->ShowBrowseRecord(record);
}

void BaseController::BrowsePreset(const BrowseMovement& movement)
{
    IPresetBrowserController* browser = BrowserReady();
    if (browser == nullptr || movement.IsNone())
        return;
    RecordHardwareEvent("Browse Preset");
    const PresetDataId preset = browser->GetRelativePreset(movement);
    // In playlist mode the entry is selected as it comes, without an announcement. Otherwise a
    // zero instrument type or an empty name means there is no preset to select, and only the view
    // position is refreshed.
    if (browser->IsPlaylistMode())
    {
        browser->SelectBrowsedPreset(preset);
    }
    else if (preset.instrumentType != 0 && !preset.name.empty())
    {
        browser->SelectBrowsedPreset(preset);
        // The first step of a browse names what is browsed, the next ones
        // only the preset.
        std::string text;
        // If the first step lands on "Warm Pad", "Browsing presets, Warm Pad" is announced; a next
        // step to "Soft Keys" announces just "Soft Keys", as long as the stored prefix has not
        // been changed in between.
        if (browser->GetLastAnnouncementPrefix() != kBrowsingPrefix)
        {
            browser->SetLastAnnouncementPrefix(kBrowsingPrefix);
            text = kBrowsingPrefix;
        }
        PostAnnouncement(text + preset.name);
    }
    browser->RefreshViewPosition();
}

void BaseController::SetPresetBrowsingActive(bool active)
{
    IPresetBrowserController* browser = BrowserReady();
    if (browser == nullptr)
        return;
    browser->SetHardwareBrowsing(active);
    if (active)
    {
        StartControllerTimer(kPressTimer, kPressTimerMs);
        return;
    }
    StopControllerTimer(kPressTimer);
    // ToggleCurrentPresetLiked sets this flag when the timer has run out. A press of 1.2 seconds
    // therefore toggles the liked mark and loads nothing on release, while one of 0.4 seconds
    // loads the preset. The flag is used up here so that the next short press loads again.
    if (mHardwareBrowseLongPress)
    {
        mHardwareBrowseLongPress = false;
    }
    else
    {
        RecordHardwareEvent("Validate Preset");
        // Read before the load, so that the announcement names the preset that was browsed,
        // whatever the load does to the browser's position.
        const PresetDataId preset = browser->GetRelativePreset({});
        browser->LoadBrowsed();
        PostAnnouncement("Load " + preset.name);
    }
    if (browser->IsPlaylistMode())
        browser->SelectBrowsedPreset(browser->GetRelativePreset({}));
}

bool BaseController::IsHardwareCommandBlocked(std::uint32_t origin, std::int32_t, std::int32_t)
{
    if (mPresetManager != nullptr && mPresetManager->GetPresetBrowserController().IsToolbarPopupShowing())
        return true;
    // Only these three origins may run a command. The controller's own writes use kSystem, so
    // setting a parameter from here is not taken for a button press.
    return origin != ParamOrigin::kHost && origin != ParamOrigin::kMidiController &&
           origin != ParamOrigin::kFirstEditor;
}

//--- Long press ---------------------------------------------------------------------

void BaseController::CancelHardwareLongPress()
{
    // The flag goes together with the timer: left set, it would make the next release skip its
    // load.
    StopControllerTimer(kPressTimer);
    mHardwareBrowseLongPress = false;
}

bool BaseController::HandleHardwareLongPress(bool fromTimer)
{
    // Without anything to like the timer keeps running until the release.
    return !ToggleCurrentPresetLiked(fromTimer);
}

// Returns whether a mark was toggled, which HandleHardwareLongPress inverts. It does nothing
// without a preset manager, or while filters are browsed and the current node is not a preset.
bool BaseController::ToggleCurrentPresetLiked(bool longPress)
{
    if (mPresetManager == nullptr)
        return false;
    IPresetBrowserController& browser = mPresetManager->GetPresetBrowserController();
    if (browser.IsFilterBrowsing() && browser.GetCurrentFilterNodeKind() != kPresetNodeKind)
        return false;
    const bool liked = browser.ToggleLiked();
    PresetDataId preset = browser.GetRelativePreset({});
    // When there is no hardware manager, or it does not show the state, the browser's entry is
    // updated here instead, with the new mark written into the copy first.
    const bool shown = mOutputHWManager != nullptr && mOutputHWManager->ShowLikedState(liked, preset);
    if (!shown)
    {
        preset.liked = liked;
        browser.UpdatePresetEntry(preset);
    }
    // A timer left running would toggle the mark back a second later. The flag tells the release
    // in SetPresetBrowsingActive that the press has already acted.
    if (longPress)
    {
        StopControllerTimer(kPressTimer);
        mHardwareBrowseLongPress = true;
    }
    return true;
}

//--- Controller tab -------------------------------------------------------------------

void BaseController::SelectNextControllerTab()
{
    const auto tabParam = GetWellKnownParamIdByName("MapControllerTab", 0);
    if (!tabParam || mPresetManager == nullptr)
        return;
    const std::int32_t current = mMappingManager->GetCurrentMappingSlot();
    const std::vector<PresetDataId> parts = mPresetManager->GetCurrentPartIdentities();
    std::int32_t next = 1;
    // The tabs cycle 0, 1, 2, 0 when the part list is empty or its first part has an instrument
    // type. A first part of type 0 leaves the choice at tab 1.
    if (parts.empty() || parts.front().instrumentType != 0)
    {
        next = (current + 1) % kTabCount;
        if (mOutputHWManager != nullptr && mOutputHWManager->IsTSE3Controller() &&
            !mOutputHWManager->IsEssentialBrowserAddingOrReplacingPart())
            mOutputHWManager->SetEssentialBrowserTab(next);
    }
    // A two-part preset switches the browser's tab and writes the parameter, unless the browser
    // refuses the change with a nonzero result. Other presets leave the change to the mapping
    // manager.
    if (mPresetManager->IsCurrentPresetTwoPart())
    {
        IPresetBrowserController& browser = mPresetManager->GetPresetBrowserController();
        if (browser.CheckTabChange(next) != 0)
            return;
        browser.SwitchTab(next);
        SetParamValue(ParamOrigin::kSystem, *tabParam, static_cast<float>(next) * kTabWidth);
        return;
    }
    mMappingManager->ProcessHwSelectSlotEvent(current, next);
}

} // namespace Corvane::WrapperLib

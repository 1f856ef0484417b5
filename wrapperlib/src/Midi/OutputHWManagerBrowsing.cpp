// OutputHWManager: browsing presets and filters from the keyboards, and the
// browsing steps it hands on to the plug-in shell and the screen tree.

#include "wrapperlib/src/Midi/OutputHWManager.h"

#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/IBrowserPlaylistController.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"
#include "wrapperlib/src/Midi/Controllers/MidiControllerBrowser.h"
#include "wrapperlib/src/Midi/IOutputHWOwner.h"

#include <stdexcept>

namespace Corvane::WrapperLib
{

using JuceCorvaneLib::BrowseDisplayRecord;
using JuceCorvaneLib::IPresetBrowserController;
using JuceCorvaneLib::PresetData;

namespace
{
constexpr int kLoadPeriod = 300;
} // namespace

IPresetBrowserController& OutputHWManager::Browser() const
{
    IPresetBrowserController* browser = mOwner.GetBrowserController();
    if (browser == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    return *browser;
}

//--- Presets of the list ---------------------------------------------------------

void OutputHWManager::ShowListPreset()
{
    ShowPreset(PresetData(Browser().GetRelativePreset({})), false, false);
}

void OutputHWManager::BrowseRelativePreset(std::int32_t step, bool load)
{
    ShowPreset(PresetData(Browser().GetRelativePreset({step, 0.0f})), false, false);
    // Only the preset the encoder rests on is loaded.
    if (load)
    {
        mBrowseLoadPlace = mOwner.AskStatePlace();
        StartTimerFor(kLoadTimer, kLoadPeriod);
    }
}

void OutputHWManager::DropBrowseLoadOvertakenByRestore()
{
    if (mOwner.IsOvertakenByRestore(mBrowseLoadPlace.load()))
        StopTimerFor(kLoadTimer);
}

void OutputHWManager::ShowLoadedPreset()
{
    // The next browse step starts from the loaded preset, not the one left highlighted.
    if (IPresetBrowserController* browser = mOwner.GetBrowserController())
        if (JuceCorvaneLib::PresetBrowserModel* model = browser->GetModel())
            model->selectedIndex = -1;
    ShowCurrentPreset(true);
}

void OutputHWManager::ValidateHighlightedPreset(std::int32_t /*mode*/)
{
    StopTimerFor(kLoadTimer);
    Browser().LoadBrowsed();
}

namespace
{
/** A preset browsed, or the loaded preset in the list: the list has a current
    preset, and a resync keeps it rather than jump to the list's first. */
bool HasListPresetCurrent(IPresetBrowserController& browser)
{
    const JuceCorvaneLib::PresetBrowserModel* model = browser.GetModel();
    return model != nullptr &&
           (model->selectedIndex >= 0 || model->FindPresetIndex(model->currentPreset, model->currentIndex) >= 0);
}
} // namespace

void OutputHWManager::ResyncBrowsingDisplay()
{
    if (mOwner.HasControllerDeviceName())
    {
        IPresetBrowserController& browser = Browser();
        if (browser.IsPlaylistMode())
        {
            if (JuceCorvaneLib::IBrowserPlaylistController* playlist = browser.GetPlaylistController())
                playlist->EnsureHighlightOnPreset();
        }
        else if (!HasListPresetCurrent(browser))
            mOwner.EnsureListPresetCurrent();
        if (!CanSelectFilteringMode())
            ShowListPreset();
    }
    if (IsTSE3Controller())
        EnterEssentialState(mTSE3Browser->GetStateId() == TSE3Browser::kBrowsingFilters && mOwner.GetBrowsedPart() > 0
                                ? TSE3Browser::kAddingOrReplacingPart
                                : TSE3Browser::kBrowsingPresets);
}

namespace
{
bool IsSamePreset(const JuceCorvaneLib::PresetDataId& a, const JuceCorvaneLib::PresetDataId& b)
{
    return a.name == b.name && a.pack == b.pack && a.instrumentType == b.instrumentType;
}
} // namespace

void OutputHWManager::NoteShownPresetLiked(const JuceCorvaneLib::PresetDataId& preset, bool liked)
{
    if (!IsSamePreset(preset, mShownPreset.id))
        return;
    mShownPreset.id.liked = liked;
    // Only the lights now; the icon goes out with the next screens.
    if (IsTSE3Controller())
        mTSE3Browser->RefreshButtons();
}

void OutputHWManager::OnEssentialPresetLiked()
{
    JuceCorvaneLib::IPresetManager* presets = mOwner.GetPresetManager();
    if (presets == nullptr)
        return;
    const JuceCorvaneLib::PresetDataId& loaded = presets->GetCurrentPresetId();
    if (!IsSamePreset(loaded, mShownPreset.id) || mShownPreset.id.liked == loaded.liked)
        return;
    NoteShownPresetLiked(loaded, loaded.liked);
    // The screen stays; the buttons payload carries the new icon.
    ResendTSE3Buttons();
}

void OutputHWManager::SetActivePlaylist(const std::string& playlist)
{
    // The keyboard's playlist list opens its choice in the browser, as the
    // editor's playlist menu does, and shows the playlist's current preset.
    JuceCorvaneLib::IBrowserPlaylistController* playlists = Browser().GetPlaylistController();
    if (playlists == nullptr)
    {
        CLOG_LOCATED("controllers", CLog::kWarning, "Cannot open playlist ", playlist, ": no playlist controller");
        return;
    }
    playlists->OpenPlaylistByName(playlist);
    ShowListPreset();
}

bool OutputHWManager::IsHardwareBrowsingEnabled()
{
    Browser();
    return mOwner.IsHardwareBrowsingEnabled();
}

//--- Filter browsing -------------------------------------------------------------

bool OutputHWManager::BrowseBack()
{
    const bool essential = IsTSE3Controller();
    if (!essential && !IsTS3Controller())
        return false;
    // The third-generation keyboard steps up one level of its filter screen;
    // at a category's own list it declines, and its state history leaves
    // the filter page with the filters chosen.
    if (!essential)
        return Browser().StepUpFilterLevel();
    if (mTSE3Browser->GetStateId() != TSE3Browser::kBrowsingFilters)
        return false;
    IPresetBrowserController& browser = Browser();
    if (!browser.IsFilterBrowsing())
    {
        browser.BackOneLevel();
        return true;
    }
    EnterEssentialState(mOwner.GetBrowsedPart() > 0 ? TSE3Browser::kAddingOrReplacingPart
                                                    : TSE3Browser::kBrowsingPresets);
    return false;
}

void OutputHWManager::SetBrowsingActive(bool active)
{
    if (active == mFilterBrowsing)
        return;
    mFilterBrowsing = active;
    const bool essential = IsTSE3Controller();
    const bool third = IsTS3Controller();
    if (active)
    {
        if (essential || third)
        {
            if (Browser().IsPlaylistMode())
                return;
            if (mOwner.HasPresetBrowserView() && !mOwner.IsAllSoundsSelected())
            {
                mOwner.ShowPresetBrowserView();
                if (essential || !mOwner.IsBrowserViewThirdToggleOn())
                    mOwner.SignalBrowserHomePage();
            }
            if (essential)
                EnterEssentialState(TSE3Browser::kBrowsingFilters);
        }
        // The third-generation keyboard's filter screen shows its own item.
        if (!third)
        {
            Browser();
            ShowFilterItem(mOwner.GetCurrentFilterItem());
        }
        return;
    }
    if (!essential && !third)
        return;
    Browser();
    const bool partBrowsed = mOwner.GetBrowsedPart() > 0;
    // Only the essential keyboard runs the state machine and its lights; its
    // filter state leaves the browser's filters itself when it ends.
    if (essential && mTSE3Browser->GetStateId() == TSE3Browser::kBrowsingFilters)
        EnterEssentialState(partBrowsed ? TSE3Browser::kAddingOrReplacingPart : TSE3Browser::kBrowsingPresets);
    else
    {
        mOwner.LeaveFilterBrowsing();
        if (essential)
            EnterEssentialState(partBrowsed ? TSE3Browser::kAddingOrReplacingPart : TSE3Browser::kBrowsingPresets);
    }
    if (mSysexBrowser != nullptr)
    {
        if (partBrowsed)
            mSysexBrowser->mSecondNotification();
        else
            mSysexBrowser->mPresetUpdated();
    }
}

BrowseDisplayRecord OutputHWManager::GetRememberedFilterItem(std::int32_t category) const
{
    if (category < 0 || category >= static_cast<std::int32_t>(mRememberedFilterItems.size()))
        return {};
    return mRememberedFilterItems[static_cast<std::size_t>(category)];
}

void OutputHWManager::SetRememberedFilterItem(std::int32_t category, const BrowseDisplayRecord& item)
{
    if (category < 0 || category >= static_cast<std::int32_t>(mRememberedFilterItems.size()))
        return;
    mRememberedFilterItems[static_cast<std::size_t>(category)] = item;
}

//--- Handed on ---------------------------------------------------------------------

void OutputHWManager::ValidatePreset(bool pressed)
{
    mOwner.ValidatePreset(pressed);
}

void OutputHWManager::BrowseFilter(std::int32_t steps, float fraction, bool flag)
{
    mOwner.BrowseFilter({steps, fraction}, flag);
}

void OutputHWManager::SetFilterBrowsingActive(bool active)
{
    mOwner.SetFilterBrowsingActive(active);
}

void OutputHWManager::SetLikedMode(bool on)
{
    if (mSysexBrowser != nullptr)
        mSysexBrowser->mLikedModeChanged(on ? 1 : 0);
}

void OutputHWManager::RefreshFilters()
{
    if (mSysexBrowser != nullptr)
        mSysexBrowser->mRefreshFilters();
}

//--- The essential keyboard's state ------------------------------------------------

void OutputHWManager::EnterEssentialState(std::int32_t state)
{
    mTSE3Browser->EnterState(state);
}

bool OutputHWManager::BrowseOnEssentialKeyboard(const JuceCorvaneLib::BrowseMovement& movement)
{
    return mTSE3Browser->OnBrowse(movement.mSteps, movement.mFraction);
}

bool OutputHWManager::ValidateOnEssentialKeyboard(bool pressed)
{
    return mTSE3Browser->OnValidate(pressed);
}

bool OutputHWManager::IsEssentialBrowserAddingOrReplacingPart() const
{
    return mTSE3Browser->GetStateId() == TSE3Browser::kAddingOrReplacingPart;
}

void OutputHWManager::SetEssentialBrowserTab(std::int32_t tab)
{
    if (tab == 0)
        mTSE3Browser->EnterBrowsingPresets();
    else
        mTSE3Browser->EnterControllingPart();
}

void OutputHWManager::EnterPartEditing()
{
    mTSE3Browser->EnterEditingParts();
}

void OutputHWManager::SelectTab(std::int32_t tab)
{
    // Tab 0 leaves part editing for the presets.
    if (tab == 0)
        mTSE3Browser->EnterBrowsingPresets();
}

} // namespace Corvane::WrapperLib

// How the toolbar reacts: clicks on its buttons, its keys, the preset
// manager's messages and load results, the shown name, the preset menu and
// the developer tool windows.

#include "jucecorvanelib/src/PresetBrowser/BrowserToolbarPreset.h"

#include "jucecorvanelib/src/DeclarativeUI/BaseView.h"
#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/DeclarativeUI/ViewComp.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowser.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserResultList.h"
#include "jucecorvanelib/src/PresetBrowser/PresetSavePopup.h"
#include "jucecorvanelib/src/Tutorials/Editor/OpenTutorialEditor.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/panels/ZTopLevelComponent.h"

#include "basictools/log/CLog.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Rounds up, so a text of 80.2 pixels counts as 81 and a name is never taken to fit when its last
// fraction of a pixel would not.
int TextWidth(const juce::Font& font, const juce::String& text)
{
    return static_cast<int>(std::ceil(font.getStringWidthFloat(text)));
}
} // namespace

//--- The shown preset ----------------------------------------------------------------

PresetDataId BrowserToolbarPreset::GetShownPresetIdentity() const
{
    // Without a manager the identity is a default-constructed one, so callers can read its fields
    // without a check of their own.
    if (mPresetManager == nullptr)
        return {};
    // Part indices count from 1, and 0 stands for the whole preset. With mPartIndex 2 and three
    // parts this reads parts[1]; with only one part the index is out of range and the whole
    // preset's identity is used instead.
    if (mPartIndex > 0)
    {
        const std::vector<PresetDataId> parts = mPresetManager->GetCurrentPartIdentities();
        if (static_cast<std::size_t>(mPartIndex) <= parts.size())
            return parts[static_cast<std::size_t>(mPartIndex - 1)];
    }
    return mPresetManager->GetCurrentPresetId();
}

bool BrowserToolbarPreset::IsShownPresetPlaylistPreset() const
{
    return GetShownPresetIdentity().GetPlaylistPreset() != 0;
}

std::string BrowserToolbarPreset::FitPresetName(DeclarativeUI::SmartComponent& widget,
                                                const PresetDataId& identity) const
{
    const juce::Font font = widget.GetCurrentDrawable().GetTextDrawable().GetFont();
    // The suffix is kept apart from the name so that shortening cuts only the name and an edited
    // preset still shows its mark behind the dots.
    const juce::String suffix = juce::String::fromUTF8(
        (mPresetManager != nullptr ? mPresetManager->GetModifiedSuffix() : std::string()).c_str());
    const juce::String name = juce::String::fromUTF8(identity.name.c_str());
    const int available = widget.getWidth();
    if (TextWidth(font, name) <= available)
        return (name + suffix).toStdString();
    // Cut between code points, never inside one.
    const int length = name.length();
    // A name of one character or none has nothing to replace by dots. Returning here also keeps
    // the start index of the loop below, length - 2, from being negative.
    if (length <= 1)
        return name.toStdString();
    juce::String candidate;
    // Tries the longest cut first and drops one more character each round. A name of ten
    // characters starts with eight plus the dots and may go down to none; if even the dots with
    // the suffix are too wide, that last candidate is returned all the same.
    for (int k = length - 2; k >= 0; --k)
    {
        candidate = name.substring(0, k) + "..." + suffix;
        if (TextWidth(font, candidate) <= available)
            break;
    }
    return candidate.toStdString();
}

void BrowserToolbarPreset::EmitPresetName()
{
    // Sends the full name with its suffix, not the text shortened for the button, so listeners can
    // fit it to their own width. Multis go out on a signal of their own, and one call fires just
    // one of the two.
    const PresetDataId shown = GetShownPresetIdentity();
    const std::string text = shown.name + (mPresetManager != nullptr ? mPresetManager->GetModifiedSuffix() : "");
    if (shown.IsMulti())
        mChangeCurrentPresetMultiName(text);
    else
        mChangeCurrentPresetName(text);
}

void BrowserToolbarPreset::ShowLikedState(bool liked)
{
    // The result list's rows follow the like through the controller's own update.
    if (mLikeButton != nullptr)
        mLikeButton->SetToggleState(liked);
}

void BrowserToolbarPreset::UpdateLikedState()
{
    // Reads the flag of the whole preset even when this toolbar shows a single part, unlike the
    // name, which follows GetShownPresetIdentity.
    if (mPresetManager != nullptr)
        ShowLikedState(mPresetManager->GetCurrentPresetId().liked);
}

//--- The preset manager's messages ---------------------------------------------------

void BrowserToolbarPreset::OnCurrentPresetChanged()
{
    // While a newer step waits (its load delayed here, or asked for and not
    // yet applied), the name and the list keep that selection: the next
    // step goes on from it, so fast browsing ends where the user steered.
    // A step a host's restore came after waits no longer.
    DropStepOvertakenByRestore();
    // Computed after the overtaken step is dropped, because dropping it can change the answer. It
    // holds back only the name and the list below; the load signals, the buttons and the
    // background are updated in either case.
    const bool newerStep = isTimerRunning(kLoadTimer) ||
                           (mPresetManager != nullptr && mPresetManager->IsNewerLoadRequested());
    const PresetDataId shown = GetShownPresetIdentity();
    const std::string suffix = mPresetManager != nullptr ? mPresetManager->GetModifiedSuffix() : std::string();
    // The suppress flag is used up only when a name is really shown. If a newer step is waiting,
    // the flag stays set for the message that finally updates the button.
    if (mPresetButton != nullptr && !newerStep)
    {
        ShowName(shown.name + suffix, !mSuppressNextAnnouncement);
        mSuppressNextAnnouncement = false;
    }
    // Only the toolbar of the whole preset moves the browser's list; a part's toolbar would
    // otherwise pull the selection to a preset that is merely one part of the current one.
    PresetBrowser* page = mPartIndex == 0 ? FindPageBrowser() : nullptr;
    if (page != nullptr && !newerStep)
    {
        page->SyncResultListToCurrentPreset();
        page->EmitNewPresetToDisplay("", 0);
    }
    // The stop signal comes before the load signals, so listeners leave the loading state before
    // they hear which kind of preset arrived. mLoadAnyPreset follows for both kinds and suits
    // listeners that do not care about the difference.
    mStopLoadPreset();
    if (shown.IsMulti())
        mLoadPresetMulti();
    else
        mLoadPreset();
    mLoadAnyPreset();
    EmitPresetName();
    mIsPlaylistPreset(IsShownPresetPlaylistPreset() ? 1 : 0);
    for (Button* button : {mNextButton, mPreviousButton})
        if (button != nullptr)
            button->setEnabled(true);
    setEnabled(true);
    // The picture belongs to the whole preset, so this takes the manager's current identity and
    // not the shown part's.
    if (mPresetManager != nullptr)
        UpdateBackgroundImage(mPresetManager->GetCurrentPresetId());
    AfterPresetChanged();
}

void BrowserToolbarPreset::OnPresetLoadEnded()
{
    mPresetLoadedAllDone();
}

void BrowserToolbarPreset::OnCurrentPresetEdited(const PresetDataId& identity, std::int32_t part,
                                                 std::int32_t subIndex)
{
    // While a load is pending the edit message is dropped entirely, signal included, so the name
    // on show is not overwritten with that of a preset about to be replaced.
    if (mPresetManager == nullptr || mPresetManager->GetLoader().IsLoadPending())
        return;
    if (mPresetButton != nullptr)
    {
        // Part 0 with sub-index -1 means the message is about the preset as a whole, and its
        // identity is used as given. With part 2, say, the identity passed in may not be the one
        // on show, so it is looked up again.
        const PresetDataId shown = part != 0 || subIndex != -1 ? GetShownPresetIdentity() : identity;
        const std::string text = FitPresetName(*mPresetButton, shown);
        // Edits can arrive in quick succession, for instance while a control is dragged. Comparing
        // the fitted text first means ShowName runs only when the visible text differs, typically
        // when the suffix first appears.
        if (text != mPresetButton->GetText())
            ShowName(text, true);
    }
    EmitPresetName();
}

void BrowserToolbarPreset::ShowLoadResult(std::int32_t result)
{
    // Result 0 is the start of a load, not an error. It is handled before the popup checks, so the
    // buttons are released and the signal goes out even when the toolbar is not on screen or has
    // no popup.
    if (result == 0)
    {
        for (Button* button : {mNextButton, mPreviousButton})
            if (button != nullptr)
                button->SetToggleState(false);
        mStartLoadPreset();
        return;
    }
    if (!IsShownInEditor() || mMessagePopup == nullptr)
        return;
    std::string message;
    if (result == 1)
        message = "The preset can't be found.";
    else if (result == 2)
    {
        // The text for result 2 is set elsewhere in the class; when it is empty the mismatch is
        // passed over without a popup.
        message = mVersionMismatchMessage;
        if (message.empty())
            return;
    }
    mMessagePopup->SetKind(IMessagePopup::kError);
    // The qualified call picks the base class's ShowMessage and bypasses an override in the
    // popup's own class.
    mMessagePopup->IMessagePopup::ShowMessage(message);
    mMessagePopup->SetButton(0, "Ok", [] { return true; });
    mMessagePopup->Show();
}

//--- Clicks and keys -----------------------------------------------------------------

void BrowserToolbarPreset::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    // The button members are null when the GUI lacks them. A null component would compare equal to
    // such a member, and the branch would then call through the null pointer.
    if (component == nullptr)
        return;
    if (component == mSettingsButton)
    {
        // The click has already switched the toggle state. Only the click that turns the button on
        // opens the menu; the one that turns it off does nothing here.
        if (mSettingsButton->GetToggleState())
            ShowSettingsMenu();
    }
    else if (component == mNextButton)
        LoadNextPreset();
    else if (component == mPreviousButton)
        LoadPreviousPreset();
    else if (component == mPresetButton)
        ShowPresetMenu();
    else if (component == mLikeButton && FindPageBrowser() != nullptr)
        GetBrowser().SetCurrentPresetFavorite(mLikeButton->GetToggleState());
}

// Returning true consumes the key. The arrows, Ctrl+L and Ctrl with a digit from 1 to 9 are
// consumed even when the button or list they act on is absent; everything else goes to the base
// class.
bool BrowserToolbarPreset::keyPressed(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::downKey)
    {
        LoadNextPreset();
        return true;
    }
    if (code == juce::KeyPress::upKey)
    {
        LoadPreviousPreset();
        return true;
    }
    const juce::ModifierKeys mods = key.getModifiers();
    // Ctrl together with Alt does not count, so characters typed with such a combination on some
    // keyboard layouts are not mistaken for shortcuts.
    const bool ctrlOnly = mods.isCtrlDown() && !mods.isAltDown();
    if (ctrlOnly && (code == 'L' || code == 'l'))
    {
        if (mLikeButton != nullptr)
        {
            // Builds a press at the centre of the button, at x 12 for a width of 24. Press and
            // position are equal, so it reads as a click and not as a drag. Going through the
            // button's own mouse handling lets the shortcut act as a click does.
            DeclarativeUI::MouseState state;
            state.component = mLikeButton;
            state.x = state.downX = mLikeButton->getWidth() / 2.0f;
            state.y = state.downY = mLikeButton->getHeight() / 2.0f;
            const juce::MouseEvent event = DeclarativeUI::MakeMouseEvent(state);
            // The pointer may be elsewhere: the button takes the press as its own.
            mLikeButton->SetSimulatedHover(true);
            mLikeButton->mouseDown(event);
            mLikeButton->mouseUp(event);
            // The simulated hover must end after the release; left on, the button would go on
            // behaving as if the pointer were over it.
            mLikeButton->SetSimulatedHover(false);
        }
        return true;
    }
    if (ctrlOnly && code >= '1' && code <= '9')
    {
        // The digit is handed to the result list as it is, and the list decides what it means. Its
        // answer is ignored, so the key does not travel further.
        if (PresetBrowser* page = FindPageBrowser())
            if (PresetBrowserResultList* list = page->GetResultList())
                list->keyPressed(key);
        return true;
    }
    return SmartComponent::keyPressed(key);
}

void BrowserToolbarPreset::GrabFocus()
{
    // Walks from the library button up through its parents and stops below this toolbar. The
    // button is tried even if it does not ask for focus, its parents only if they do. The loop
    // ends at the first one that really got the focus, since a grab can fail, for example on a
    // hidden component.
    for (juce::Component* target = mLibraryButton; target != nullptr && target != this;
         target = target->getParentComponent())
    {
        if (target->getWantsKeyboardFocus() || target == mLibraryButton)
        {
            target->grabKeyboardFocus();
            if (target->hasKeyboardFocus(false))
                return;
        }
    }
}

bool BrowserToolbarPreset::IsPopupShowing() const
{
    if (mSavePopup != nullptr && mSavePopup->isVisible())
        return true;
    // The panel behind the save popup is checked on its own, because it can be visible when the
    // popup itself is not.
    if (mSavePopup != nullptr && mSavePopup->GetTransparentPanel().isVisible())
        return true;
    return mPopupContainer != nullptr && mPopupContainer->isVisible();
}

//--- The preset menu -----------------------------------------------------------------

void BrowserToolbarPreset::ShowPresetMenu()
{
    if (mPresetButton == nullptr)
        return;
    // A popup container, where the GUI has one, replaces the menu; the toggle state and the menu's
    // selection are then left alone.
    if (mPopupContainer != nullptr)
    {
        mPopupContainer->Show();
        return;
    }
    PresetBrowserController& browser = GetBrowser();
    PresetBrowserModel& model = browser.Model();
    mPresetMenu.SetAnchor(mPresetButton, mPresetButton->getWidth());
    mPresetMenu.SetSelectedIdentity(model.currentPreset);
    mPresetButton->SetToggleState(true);
    mPresetMenu.SetModeFlag(browser.HasActiveFilters() || model.browseMode == 1 || model.browseMode == 2);
    // The menu answers later, when the toolbar may already be deleted. The safe pointer turns null
    // in that case and the callback returns without touching anything.
    juce::Component::SafePointer<BrowserToolbarPreset> self(this);
    mPresetMenu.ShowPopupMenu(1, true, [self](int item) {
        if (self == nullptr)
            return;
        if (self->mPresetButton != nullptr)
            self->mPresetButton->SetToggleState(false);
        // A dismissed menu answers 0. The button is released for that answer too, which is why the
        // toggle state is reset before this test.
        if (item > 0)
            self->ApplyPresetMenuChoice(item);
    });
}

void BrowserToolbarPreset::ApplyPresetMenuChoice(int item)
{
    PresetBrowserController& browser = GetBrowser();
    PresetBrowserModel& model = browser.Model();
    const PresetDataId chosen = mPresetMenu.GetSelectedIdentity();
    const std::string path = model.GetPresetFilePath(chosen, true);

    // Compares file paths and not identities, so the chosen preset matches its list entry even if
    // other identity fields differ. An empty path never matches, and browse mode 0 counts as not
    // in the results.
    const bool inResults =
        model.browseMode != 0 && std::any_of(model.results.begin(), model.results.end(), [&](const PresetListEntry& e) {
            return !path.empty() && model.GetPresetFilePath(e.id, true) == path;
        });
    if (!inResults)
    {
        browser.ClearAllFilters(true);
        mPresetSelectedInToolbar();
        // Entries past this count lie in the type sections. With five entries before them, item 6
        // is the first one that also sets a type filter, so the list then shows the chosen preset
        // among its own kind.
        if (item > mPresetMenu.GetEntriesBeforeTypeSections())
        {
            const std::string type = chosen.GetType();
            browser.GetTypesController().SetSelectedItems({type}, false);
            if (mPresetMenu.ShowsSubtypesFor(type))
                browser.GetSubtypesController().SetSelectedItems({chosen.GetSubtype()}, false);
            // Type and subtype are both selected before this, so one rebuild and one refresh cover
            // them. The filters must be rebuilt first, as the refresh works from them.
            browser.RebuildActiveFilters();
            browser.RefreshPresetList(true, true);
        }
    }
    if (path.empty())
        model.ClearCurrentPreset();
    else if (chosen.instrumentType != 0)
    {
        model.currentPreset = chosen;
        model.currentPresetPath = path;
        // The choice came from the menu and not from a list row, so row numbers left over from an
        // earlier selection must not stay with it.
        model.currentIndex = -1;
        model.selectedIndex = -1;
    }
    SelectAndScheduleLoad();
}

void BrowserToolbarPreset::HidePresetMenu()
{
    if (mPopupContainer != nullptr)
        mPopupContainer->Hide();
}

//--- Tool windows --------------------------------------------------------------------

BrowserToolbarPreset::ToolWindowFactory& BrowserToolbarPreset::SoundDesignerFactory()
{
    // A local static is built on first use, so a factory can be set even during the start-up
    // initialisation of another source file.
    static ToolWindowFactory factory;
    return factory;
}

void BrowserToolbarPreset::SetSoundDesignerWindowFactory(ToolWindowFactory factory)
{
    SoundDesignerFactory() = std::move(factory);
}

std::unique_ptr<ToolWindow> BrowserToolbarPreset::CreateSoundDesignerWindow(float width, float height)
{
    if (!SoundDesignerFactory())
    {
        CLOG("gui", CLog::kInfo, "no sound-designer window in this build");
        return nullptr;
    }
    return SoundDesignerFactory()(mPresetManager, static_cast<int>(width), static_cast<int>(height));
}

void BrowserToolbarPreset::OpenSoundDesignerWindow()
{
    const juce::Displays::Display* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    if (display == nullptr)
        return;
    const int w = display->totalArea.getWidth();
    const int h = display->totalArea.getHeight();
    std::unique_ptr<ToolWindow> window = CreateSoundDesignerWindow(static_cast<float>(w), static_cast<float>(h));
    // The new window is created before the old one goes away. If the factory gives none, this
    // still closes a window that was open.
    mSoundDesignerWindow = std::move(window);
    if (mSoundDesignerWindow == nullptr)
        return;
    mSoundDesignerWindow->Initialise();
    juce::Component::SafePointer<BrowserToolbarPreset> self(this);
    mSoundDesignerWindow->onClose = [self] {
        if (self != nullptr)
            self->mSoundDesignerWindow.reset();
    };
    // Centres the window at 3/8 of the width and 7/8 of the height. On 1920 by 1080 that gives x
    // 600, y 68, width 720 and height 945, with the divisions rounding down.
    mSoundDesignerWindow->setBounds(w / 2 - 3 * w / 16, h / 2 - 7 * h / 16, 3 * w / 8, 7 * h / 8);
    mSoundDesignerWindow->setVisible(true);
}

void BrowserToolbarPreset::OpenTutorialEditor()
{
    if (mUIBuilder == nullptr || mUIBuilder->tutorialAction == nullptr)
    {
        CLOG("gui", CLog::kInfo, "no tutorials to edit in this GUI");
        return;
    }
    TutoEditor::OpenTutorialEditor(*mUIBuilder, mPresetManager);
}

//--- Rebuilding the GUI --------------------------------------------------------------

void BrowserToolbarPreset::ReloadGuiAfterModeChange()
{
    // The cast gives null for a base view of another class as well as for a missing one, so both
    // end in the notice below.
    auto* base = mUIBuilder != nullptr ? dynamic_cast<DeclarativeUI::BaseView*>(mUIBuilder->GetBaseView()) : nullptr;
    if (base == nullptr)
    {
        CLOG("gui", CLog::kNotice, "no editor view to rebuild after a mode change");
        return;
    }
    // The XML files are copied and the views told before the rebuild is scheduled, so it finds the
    // new files and listeners can still act on the old views.
    base->CopyXMLFiles();
    if (DeclarativeUI::ViewComp* root = base->GetViewComp())
        root->GuiWillRebuild()();
    // Deferred: the rebuild deletes this toolbar, whose menu callback is still running.
    base->ScheduleRebuild(200);
}

} // namespace Corvane::JuceCorvaneLib

// Saving from the toolbar: in place or through the save popup, the save
// entries of the toolbar's menus and the opening preset.

#include "jucecorvanelib/src/PresetBrowser/BrowserToolbarPreset.h"

#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/Preset/PresetFolders.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/PresetSavePopup.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/Button.h"

#include "basictools/log/CLog.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

namespace
{
/** The product's own instrument type, whose variations name the opening preset. */
constexpr std::uint32_t kProductInstrument = 2;
} // namespace

void BrowserToolbarPreset::SavePreset(SaveRequest& request)
{
    // Read before PrepareSave, which is handed the request itself. The popup gets the part that
    // was asked for, while mPendingSavePart takes the value found afterwards.
    const std::int32_t askedPart = request.partIndex;
    PresetBrowserController& browser = GetBrowser();
    PresetDataId identity;
    browser.PrepareSave(identity, request);
    // PopupSaveOk has no part argument and reads this member. For a save through the popup it is
    // called only once the user confirms, so the value has to outlast this method.
    mPendingSavePart = request.partIndex;
    if (request.saveAs)
    {
        if (mSavePopup != nullptr)
        {
            mSavePopup->ShowForPreset(identity, this, askedPart);
            mSavePopup->Show();
        }
        return;
    }
    // Only the save in place is stamped here; the identity given to the popup keeps the time
    // PrepareSave left in it.
    identity.timestamp = mClock();
    PopupSaveOk(identity, false);
}

bool BrowserToolbarPreset::PopupSaveOk(const PresetDataId& identity, bool fromPopup)
{
    // A negative part becomes 0. Cast directly, -1 would turn into 4294967295 and ask for a part
    // that does not exist.
    const bool saved =
        GetBrowser().SavePresetPart(identity, static_cast<std::uint32_t>(std::max(mPendingSavePart, 0)));
    // Fetched right after the save and before mSaveDone, whose listeners might use the manager
    // again and change the reported problem. A problem can accompany a successful save too.
    const std::string problem = mPresetManager != nullptr ? mPresetManager->GetLastSaveProblem() : std::string();
    if (saved)
    {
        mSaveDone();
        // The file is there but the browser will not show it: the user knows why.
        if (!problem.empty())
            ShowInfoPopup("Preset saved, not listed", problem);
        return true;
    }
    CLOG_LOCATED("preset", CLog::kError, "could not save preset ... ", identity.ToString());
    // The popup that asked shows the reason itself and stays open.
    if (!fromPopup)
        ShowInfoPopup("Cannot save the preset", problem.empty() ? std::string("The preset could not be saved.")
                                                                : problem);
    return false;
}

void BrowserToolbarPreset::PopupClosed()
{
    // Releases the step buttons, as ShowLoadResult does at the start of a load.
    for (Button* button : {mNextButton, mPreviousButton})
        if (button != nullptr)
            button->SetToggleState(false);
}

void BrowserToolbarPreset::AddSaveItems(juce::PopupMenu& menu)
{
    PresetBrowserController& browser = GetBrowser();
    // The mode, the label and the enabled states are read when the menu is built and do not change
    // while it is open.
    const bool soundDesign = mPresetManager != nullptr && mPresetManager->IsSoundDesignMode();
    juce::Component::SafePointer<BrowserToolbarPreset> self(this);
    menu.addItem(soundDesign ? "Save (SD)" : "Save Preset", browser.CanSaveCurrentPreset(), false, [self] {
        if (self != nullptr)
            self->EmitSave();
    });
    menu.addItem("Save Preset As...", browser.CanSavePresetAs(), false, [self] {
        if (self == nullptr)
            return;
        // SavePreset takes its request by non-const reference, so it needs a named local. The
        // request asks for the popup and for part 0.
        SaveRequest request{true, 0};
        self->SavePreset(request);
    });
}

void BrowserToolbarPreset::AddOpeningPresetItem(juce::PopupMenu& menu)
{
    // The entry is left out entirely, not greyed out, in the standalone program and in the one
    // host type that has no opening preset.
    if (mIsStandalone || mHostType == kHostWithoutOpeningPreset)
        return;
    juce::Component::SafePointer<BrowserToolbarPreset> self(this);
    menu.addItem("Save as Opening Preset", GetBrowser().CanSavePresetAs(), false, [self] {
        if (self != nullptr)
            self->ConfirmOpeningPreset();
    });
}

void BrowserToolbarPreset::ConfirmOpeningPreset()
{
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->SetKind(IMessagePopup::kSave);
    mMessagePopup->SetTitleText("Default Preset");
    mMessagePopup->IMessagePopup::ShowMessage("Are you sure you want to change the opening preset?");
    juce::Component::SafePointer<BrowserToolbarPreset> self(this);
    // The result of the write becomes the button's answer, so a failed write answers false, as
    // does a toolbar that is gone by then. Cancel answers true without writing.
    mMessagePopup->SetButton(0, "Overwrite", [self] { return self != nullptr && self->SaveAsOpeningPreset(); });
    mMessagePopup->SetButton(1, "Cancel", [] { return true; });
    mMessagePopup->Show();
}

bool BrowserToolbarPreset::SaveAsOpeningPreset()
{
    if (mPresetManager == nullptr)
        return false;
    PresetData record;
    mPresetManager->GetCurrentPresetData(record);
    const std::vector<std::string> variations = GetInstrumentVariationNames(kProductInstrument);
    std::string variation;
    // The sign is tested before the cast, since a negative index would become a huge unsigned
    // number. With four names, index 3 picks the last one, while -1 or 4 leaves the variation
    // empty.
    if (record.id.variationIndex >= 0 && static_cast<std::size_t>(record.id.variationIndex) < variations.size())
        variation = variations[static_cast<std::size_t>(record.id.variationIndex)];
    const std::string path = GetDefaultPresetPath(variation);
    // An empty path means there is no place for the opening preset; the write is then skipped and
    // the caller gets false.
    return !path.empty() && PresetData::WritePresetFile(path, record);
}

} // namespace Corvane::JuceCorvaneLib

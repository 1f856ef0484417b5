// The browser page's result list coupling: rows from the model's results,
// the selection, the header's orderings and their preferences, the loaded
// preset's row and the missing-files message.

#include "jucecorvanelib/src/PresetBrowser/PresetBrowser.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserResultList.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserResultListHeader.h"
#include "jucecorvanelib/src/PresetBrowser/SmartSearchBarPresetBrowser.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/Button.h"

#include <algorithm>
#include <set>

namespace Corvane::JuceCorvaneLib
{
namespace
{
constexpr const char* kColumn2Preference = "Pref_presetbrowserresultlist_column2_type";
constexpr const char* kFavouritesPreference = "Pref_presetbrowserresultlist_favorites";
constexpr const char* kFeaturedPreference = "Pref_presetbrowserresultlist_featured";

/** The model's sort code of a third-column type: designer, pack, instrument. */
std::int32_t Column2SortCode(int type)
{
    switch (type)
    {
    case 0: return 3;
    case 1: return 5;
    case 2: return 4;
    default: return 0;
    }
}

bool IsColumn2Code(std::int32_t code)
{
    return code == 3 || code == 4 || code == 5;
}

bool IsNameCode(std::int32_t code)
{
    return code == 1 || code == 6;
}

void MovePrimaryToSecondary(PresetBrowserModel& model)
{
    model.secondarySort = model.primarySort;
    model.secondarySortDescending = model.primarySortDescending;
}
} // namespace

//--- Rows ----------------------------------------------------------------------------

int PresetBrowser::GetColumn2Type() const
{
    const PresetBrowserResultListHeader* header = GetHeader();
    if (header == nullptr || header->GetColumns().size() < 3)
        return 0;
    return header->GetColumns()[2].titleIndex;
}

void PresetBrowser::BuildResultRows(std::vector<SBrowserRow>& rows)
{
    const int type = GetColumn2Type();
    if (type < 0 || type > 2)
        return;
    const PresetBrowserModel& model = Model();
    rows.reserve(model.results.size());
    for (const PresetListEntry& entry : model.results)
    {
        SBrowserRow row;
        row.text0 = entry.id.name;
        row.text1 = model.GetTypeLabel(entry);
        row.text2 = type == 0   ? entry.id.soundDesigner
                    : type == 1 ? entry.id.pack
                                : mController->GetPresetInstrumentName(entry.id);
        row.partsFlag = entry.id.IsTwoPart();
        row.liked = entry.id.liked;
        row.featured = entry.featured;
        rows.push_back(std::move(row));
    }
}

void PresetBrowser::ShowResults()
{
    PresetBrowserResultList* list = GetResultList();
    if (list == nullptr)
        return;
    std::vector<SBrowserRow>& rows = list->GetRows();
    rows.clear();
    BuildResultRows(rows);
    list->OnRowsChanged();
    // Typing in one of the page's fields keeps its keystrokes.
    const juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
    const bool typing = dynamic_cast<const juce::TextEditor*>(focused) != nullptr && isParentOf(focused);
    if (isShowing() && !typing)
        list->ShowAndFocus();
}

int PresetBrowser::GetSelectedResultCount() const
{
    const PresetBrowserResultList* list = GetResultList();
    return list == nullptr ? 0 : static_cast<int>(list->GetSelection().size());
}

void PresetBrowser::ScrollResultsToTop()
{
    if (PresetBrowserResultList* list = GetResultList())
        list->ScrollToRow(0);
}

void PresetBrowser::UpdateResultCount(int selected, int total)
{
    if (PresetBrowserResultListHeader* header = GetHeader())
        header->UpdateResultCount(selected, total);
}

//--- Selection -----------------------------------------------------------------------

void PresetBrowser::SelectResult(int row, bool scroll)
{
    PresetBrowserResultList* list = GetResultList();
    if (list == nullptr)
        return;
    list->SetSelection(row < 0 ? std::vector<int>{} : std::vector<int>{row}, scroll);
    UpdateResultCount(static_cast<int>(list->GetSelection().size()), static_cast<int>(Model().results.size()));
}

void PresetBrowser::SyncSelection()
{
    PresetBrowserModel& model = Model();
    if (PresetBrowserResultList* list = GetResultList())
        model.selectedIndexes.assign(list->GetSelection().begin(), list->GetSelection().end());
    UpdateResultCount(static_cast<int>(model.selectedIndexes.size()), static_cast<int>(model.results.size()));
    mNewPresetToDisplay("", 0);
    mUpdateGuard = true;
    mResultListSelectionChanged();
    mUpdateGuard = false;
}

void PresetBrowser::OnResultSelectionChanged()
{
    if (mPresetManager != nullptr)
        mPresetManager->OnBrowserSelectionChanged();
    SyncSelection();
}

void PresetBrowser::OnSelectionChanged(const std::vector<int>&)
{
    OnResultSelectionChanged();
}

bool PresetBrowser::AfterSelectionChanged()
{
    if (mPresetManager != nullptr)
        mPresetManager->OnBrowserSelectionChanged();
    return true;
}

void PresetBrowser::OnRowClicked(int row, int kind)
{
    // The first click of a double click has loaded already.
    if (kind == 0)
        return;
    mController->LoadResultAtIndex(row);
    if (mPresetManager != nullptr)
        mPresetManager->RecordUsageEvent("Preset", "Clicked", Model().currentPreset.ToJson(), 1);
    if (auto* bar = dynamic_cast<SmartSearchBarPresetBrowser*>(mSearchBar.getComponent()))
        bar->OnPresetChosen();
}

void PresetBrowser::OnRowsLiked(const std::unordered_map<int, SBrowserRow>& rows)
{
    PresetBrowserModel& model = Model();
    std::vector<std::string> keys;
    bool liked = false;
    // Rows in order, so the last valid change is the last row.
    std::vector<int> indexes;
    for (const auto& change : rows)
        indexes.push_back(change.first);
    std::sort(indexes.begin(), indexes.end());
    for (int index : indexes)
    {
        if (index < 0 || index >= static_cast<int>(model.results.size()))
            continue;
        const std::string key = std::to_string(model.results[static_cast<std::size_t>(index)].keyId);
        keys.push_back(key);
        liked = rows.at(index).liked;
        mController->SetFavorite(key, liked, index == model.currentIndex, index, false);
    }
    if (keys.empty())
        return;
    model.SetPresetsFavorite(keys, liked);
    if (model.favouritesFirst || model.browseMode == 1)
        Refresh();
}

//--- Header --------------------------------------------------------------------------

void PresetBrowser::StorePreference(const std::string& key, float value)
{
    if (mPresetManager != nullptr)
        mPresetManager->SetPreferenceValue(key, value, true, 0);
}

void PresetBrowser::OnColumnTitleChanged(int column, int type, bool refresh)
{
    if (column != 2)
        return;
    PresetBrowserModel& model = Model();
    const std::int32_t code = Column2SortCode(type);
    if (IsColumn2Code(model.primarySort))
        model.primarySort = code;
    else if (IsColumn2Code(model.secondarySort))
        model.secondarySort = code;
    StorePreference(kColumn2Preference, static_cast<float>(type));
    mController->RefreshPresetList(refresh, true);
}

void PresetBrowser::OnSortChanged(int column, int column2Type, bool ascending)
{
    PresetBrowserModel& model = Model();
    const std::int32_t code = column == 0 ? 1 : column == 1 ? 2 : Column2SortCode(column2Type);
    if ((column == 0) != IsNameCode(model.primarySort))
        MovePrimaryToSecondary(model);
    model.primarySort = code;
    model.primarySortDescending = !ascending;
    if (PresetBrowserResultListHeader* header = GetHeader())
    {
        if (model.featuredOrder && header->GetFeaturedButton() != nullptr)
        {
            header->GetFeaturedButton()->SetToggleState(false);
            header->NotifyFeaturedToggled(false, false);
        }
        if (mController->shuffleResults)
        {
            if (header->GetRandomButton() != nullptr)
                header->GetRandomButton()->SetToggleState(false);
            mController->shuffleResults = false;
        }
    }
    model.favouritesFirst = false;
    Refresh();
}

void PresetBrowser::OnFavoritesToggled(bool on, bool refresh)
{
    Model().favouritesFirst = on;
    mController->RefreshPresetList(refresh, true);
    if (on)
        ScrollResultsToTop();
    StorePreference(kFavouritesPreference, on ? 1.0f : 0.0f);
}

void PresetBrowser::OnFeaturedToggled(bool on, bool refresh)
{
    PresetBrowserModel& model = Model();
    if (on)
    {
        if (!IsNameCode(model.primarySort))
        {
            MovePrimaryToSecondary(model);
            model.primarySort = 1;
            model.primarySortDescending = false;
        }
        model.featuredOrder = true;
        if (PresetBrowserResultListHeader* header = GetHeader())
            header->ResetSortAndColumn(-1);
        mController->RefreshPresetList(refresh, true);
        ScrollResultsToTop();
    }
    else
    {
        model.featuredOrder = false;
        mController->RefreshPresetList(refresh, true);
    }
    StorePreference(kFeaturedPreference, on ? 1.0f : 0.0f);
}

void PresetBrowser::SetSecondColumnType(int index)
{
    PresetBrowserResultListHeader* header = GetHeader();
    if (header == nullptr || header->GetColumns().size() < 3)
        return;
    const int choice = index >= 0 && index < static_cast<int>(header->GetColumns()[2].titles.size()) ? index : 0;
    header->SetColumnChoice(2, choice);
    header->NotifyColumnTitleChanged(2, choice, false);
}

void PresetBrowser::SetFavouritesToggle(bool on)
{
    PresetBrowserResultListHeader* header = GetHeader();
    if (header == nullptr || header->GetFavoritesButton() == nullptr)
        return;
    header->GetFavoritesButton()->SetToggleState(on);
    header->NotifyFavoritesToggled(on, false);
}

void PresetBrowser::SetFeaturedToggle(bool on)
{
    PresetBrowserResultListHeader* header = GetHeader();
    if (header == nullptr || header->GetFeaturedButton() == nullptr)
        return;
    header->GetFeaturedButton()->SetToggleState(on);
    header->NotifyFeaturedToggled(on, false);
}

void PresetBrowser::ResetResultListHeader()
{
    if (PresetBrowserResultListHeader* header = GetHeader())
        header->ResetSortAndColumn(-1);
}

//--- The loaded preset ---------------------------------------------------------------

void PresetBrowser::SyncResultListToCurrentPreset()
{
    PresetBrowserModel& model = Model();
    const PresetDataId identity = mController->GetCurrentPresetId();
    const std::string expected = mController->GetExpectedPresetPath(identity);
    int row = -1;
    if (!identity.hidden)
    {
        const auto& results = model.results;
        if (model.currentIndex >= 0 && model.currentIndex < static_cast<int>(results.size()) &&
            results[static_cast<std::size_t>(model.currentIndex)].filePath == expected)
        {
            row = model.currentIndex;
        }
        else
        {
            const std::set<std::string>& packs = mController->GetPacksController().GetSelected();
            if (packs.empty() || packs.count(identity.pack) != 0)
            {
                const auto found = std::find_if(results.begin(), results.end(),
                                                [&](const PresetListEntry& e) { return e.filePath == expected; });
                row = found == results.end() ? -1 : static_cast<int>(found - results.begin());
            }
        }
    }
    UpdateResultCount(0, static_cast<int>(model.results.size()));
    SelectResult(row, true);
    if (row == -1)
        return;
    if (expected.empty())
    {
        model.ClearCurrentPreset();
    }
    else if (identity.instrumentType != 0)
    {
        model.currentPreset = identity;
        model.currentPresetPath = expected;
        model.currentIndex = row;
        model.selectedIndex = -1;
    }
}

void PresetBrowser::ShowMissingFilesMessage()
{
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->SetKind(IMessagePopup::kError);
    mMessagePopup->IMessagePopup::ShowMessage(
        "Some files are missing\nSoftware can be used but you might miss some content.");
    // No resources address is known here: Reinstall only closes.
    mMessagePopup->SetButton(1, "Reinstall", [] { return true; });
    mMessagePopup->SetButton(0, "Ok", [] { return true; });
    mMessagePopup->Show();
}

} // namespace Corvane::JuceCorvaneLib

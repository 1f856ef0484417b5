/*
 * Holds the tag rows, the selection and the edit flag, and carries out the edits of the tag files
 * behind them. An edit opens a TagFile, changes it and saves it; exceptions on the way are logged
 * and turned into a failure result or, for moved presets, only logged. Where the listing itself
 * changes, the rows are read again from the controller and the view is rebuilt by a posted call.
 * Methods taking a row index accept any value and treat one out of range as a missing tag.
 */
#include "jucecorvanelib/src/UserPresets/TagsListModel.h"

#include "jucecorvanelib/src/Json/TagFile.h"
#include "jucecorvanelib/src/Preset/ItemNames.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/UserPresets/TagsListComponent.h"

#include "basictools/log/CLog.h"

#include <juce_events/juce_events.h>

#include <exception>
#include <memory>
#include <utility>

namespace Corvane::JuceCorvaneLib
{
namespace
{
// Has to equal kTagBrowseMode in TagsListComponent.cpp, which sets the mode that is tested here.
constexpr std::int32_t kTagsListBrowseMode = 2;
}

TagsListModel::~TagsListModel()
{
    // Posted calls hold only a weak reference: they find nothing now.
    *mAlive = nullptr;
}

void TagsListModel::Reload()
{
    // Emptied first, so that without a controller the list ends up empty and not stale. Pointers
    // into rows are invalid after this call.
    rows.clear();
    if (mController != nullptr)
        rows = mController->Model().GetTagRows(editMode);
}

void TagsListModel::Reload(PresetBrowserModel& model)
{
    // Reads from the model passed in, and so works without a controller.
    rows = model.GetTagRows(editMode);
}

// Compares the tag's name, not the display name the user sees; the first match wins.
std::optional<int> TagsListModel::FindTagIndex(const std::string& name) const
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].name == name)
            return static_cast<int>(i);
    return std::nullopt;
}

// The liked entry has no row and stands for itself. An empty result means either no selection or a
// selected tag missing from the rows; RebuildItems tells the two apart by looking at selected.
std::string TagsListModel::GetSelectedDisplayName() const
{
    if (selected == kLiked)
        return kLiked;
    if (const std::optional<int> index = FindTagIndex(selected))
        return rows[static_cast<std::size_t>(*index)].displayName;
    return {};
}

const TagRow* TagsListModel::RowAt(int row) const
{
    return row >= 0 && row < static_cast<int>(rows.size()) ? &rows[static_cast<std::size_t>(row)] : nullptr;
}

void TagsListModel::PostToView(std::function<void(TagsListComponent&)> call)
{
    // The weak pointer covers a model destroyed before the message arrives, and the view is looked
    // up only on delivery. A call posted while one list was open may thus run on its successor, or
    // be dropped if there is none.
    std::weak_ptr<TagsListModel*> alive = mAlive;
    juce::MessageManager::callAsync([alive, call = std::move(call)] {
        const std::shared_ptr<TagsListModel*> model = alive.lock();
        if (model == nullptr || *model == nullptr || (*model)->view == nullptr)
            return;
        call(*(*model)->view);
    });
}

void TagsListModel::RefreshViewLater()
{
    PostToView([](TagsListComponent& list) { list.RebuildItems(true); });
}

void TagsListModel::HighlightTag(const std::string& displayName)
{
    if (view == nullptr)
        return;
    // Stays empty for an empty name or one without a row, and passing that on removes the current
    // highlight.
    std::optional<int> index;
    if (!displayName.empty() && mController != nullptr)
        index = FindTagIndex(mController->Model().GetTagNameFromDisplayName(displayName));
    view->SetControllerHighlight(index);
}

// Returns the result of the save, or true when the edit has been put off. In that second case
// becameShown is not written, so callers have to initialize it.
bool TagsListModel::EditPresets(const std::string& tagName, const std::vector<std::string>& paths, bool add,
                                bool* becameShown)
{
    if (mController == nullptr)
        return false;
    // Under another program's lock the tag changes once it lets go (the
    // lists are shown again then).
    auto saved = std::make_shared<bool>(false);
    // Both results are shared, and the lambda copies its arguments, because a postponed edit runs
    // after this method has returned and its locals are gone.
    auto shown = std::make_shared<bool>(false);
    const std::weak_ptr<TagsListModel*> alive = mAlive;
    if (!mController->RunLibraryEdit("the tag " + tagName, [alive, tagName, paths, add, saved, shown] {
            if (const auto self = alive.lock())
                *saved = (*self)->EditPresetsNow(tagName, paths, add, shown.get());
        }))
        return true;
    if (becameShown != nullptr)
        *becameShown = *shown;
    return *saved;
}

// Applies all paths to one opened tag and saves once at the end, so an exception on any path
// leaves the earlier ones unsaved as well.
bool TagsListModel::EditPresetsNow(const std::string& tagName, const std::vector<std::string>& paths, bool add,
                                   bool* becameShown)
{
    try
    {
        TagFile tag(tagName, *mController);
        const bool wasShown = tag.data.show_in_menu;
        for (const std::string& path : paths)
        {
            if (add)
                tag.AddPreset(path);
            else
                tag.RemovePreset(path);
        }
        const bool saved = tag.Save(true);
        if (!saved)
            CLOG("preset", CLog::kError, "The tag ", tagName, " could not be saved");
        // Set only for a change from hidden to shown during this edit, as the flag is compared
        // with its value before the first path. A tag that was visible already gives false.
        if (becameShown != nullptr)
            *becameShown = !wasShown && tag.data.show_in_menu;
        return saved;
    }
    catch (const std::exception& e)
    {
        CLOG("preset", CLog::kError, "The tag ", tagName, " cannot be edited: ", e.what());
        return false;
    }
}

void TagsListModel::RefreshInTagMode()
{
    // In other modes the result list does not show a tag, so an edited tag gives no reason to read
    // it again.
    if (mController != nullptr && mController->GetBrowserMode() == kTagsListBrowseMode)
        mController->RefreshPresetList();
}

void TagsListModel::RelistAndRebuild()
{
    // The rows come first, since the posted rebuild makes its items from them.
    Reload();
    RefreshViewLater();
    if (mController != nullptr)
        mController->UpdateFavoritesCategory();
}

bool TagsListModel::AddPresetsToTag(const std::vector<std::string>& paths, int row)
{
    const TagRow* tag = RowAt(row);
    if (tag == nullptr)
        return false;
    bool becameShown = false;
    const bool saved = EditPresets(tag->name, paths, true, &becameShown);
    // A tag that was hidden has no row outside edit mode, so the list must be read again. This
    // refills rows, and tag must not be used afterwards.
    if (becameShown)
        RelistAndRebuild();
    RefreshInTagMode();
    return saved;
}

bool TagsListModel::RemovePresetsFromTag(const std::vector<std::string>& paths, int row)
{
    const TagRow* tag = RowAt(row);
    if (tag == nullptr)
        return false;
    // No interest in a visibility change here, hence the null pointer that EditPresets accepts.
    const bool saved = EditPresets(tag->name, paths, false, nullptr);
    RefreshInTagMode();
    return saved;
}

void TagsListModel::ReplacePresetPathInTag(const std::string& oldPath, const std::string& newPath, int row)
{
    if (const TagRow* tag = RowAt(row))
        ReplacePresetPath(tag->name, oldPath, newPath);
}

void TagsListModel::ReplacePresetPath(const std::string& tagName, const std::string& oldPath,
                                      const std::string& newPath)
{
    ReplacePresetPaths(tagName, {{oldPath, newPath}});
}

void TagsListModel::ReplacePresetPaths(const std::string& tagName,
                                       const std::vector<std::pair<std::string, std::string>>& moves)
{
    if (mController == nullptr || moves.empty())
        return;
    // Named in the log by the first preset moved, with how many went along.
    const std::string newPath =
        moves.front().second + (moves.size() > 1 ? " and " + std::to_string(moves.size() - 1) + " more" : "");
    try
    {
        // Opened and saved once for the whole batch instead of once per preset. Failures go to the
        // log alone, as callers get no result.
        TagFile tag(tagName, *mController);
        for (const auto& [from, to] : moves)
            tag.ReplacePresetPath(from, to);
        if (!tag.Save(true))
            CLOG("preset", CLog::kError, "The tag ", tagName, " could not follow the preset moved to ", newPath);
    }
    catch (const std::exception& e)
    {
        CLOG("preset", CLog::kError, "The tag ", tagName, " cannot follow the preset moved to ", newPath, ": ",
             e.what());
    }
}

bool TagsListModel::ToggleShownInMenu(int row)
{
    const TagRow* found = RowAt(row);
    if (found == nullptr || mController == nullptr)
        return false;
    // A copy, so the name and the old flag stay usable even if rows is refilled during the calls
    // below.
    const TagRow tagRow = *found;
    try
    {
        TagFile tag(tagRow.name, *mController);
        const bool shown = !tagRow.showInMenu;
        tag.data.show_in_menu = shown;
        mController->Model().SetTagShownInMenu(tag.key, shown);
        if (!SerializeJsonFile(tag.path, tag.data))
            return false;
        // The rows are updated in place, without a reload. OnItemClicked then reads the new flag
        // from here to refresh its item.
        for (TagRow& each : rows)
            if (each.name == tagRow.name)
                each.showInMenu = shown;
        return true;
    }
    catch (const std::exception& e)
    {
        CLOG("preset", CLog::kError, "The tag ", tagRow.name, " cannot be shown or hidden: ", e.what());
        return false;
    }
}

// Fills error each time it returns false. The checks run from existence through duplicates to the
// spelling of the name, and the file is opened only when all have passed.
bool TagsListModel::RenameTag(int row, const std::string& oldDisplayName, const std::string& newDisplayName,
                              std::string& error)
{
    // Must come before the duplicate check, which would find the tag itself under its unchanged
    // name and refuse.
    if (newDisplayName == oldDisplayName)
        return true;
    const TagRow* tagRow = RowAt(row);
    if (mController == nullptr || tagRow == nullptr)
    {
        error = "This tag does not exist";
        return false;
    }
    PresetBrowserModel& model = mController->Model();
    if (model.GetTagNameFromDisplayName(oldDisplayName).empty())
    {
        error = "This tag does not exist";
        return false;
    }
    if (!model.GetTagNameFromDisplayName(newDisplayName).empty())
    {
        error = "This tag already exists";
        return false;
    }
    // Zero means the name is acceptable; other codes are turned into a message.
    if (const int code = ValidateItemName(newDisplayName); code != 0)
    {
        error = GetItemNameErrorMessage("Tag", code);
        return false;
    }
    try
    {
        TagFile tag(tagRow->name, *mController);
        tag.SetDisplayName(newDisplayName);
        if (!SerializeJsonFile(tag.path, tag.data))
        {
            error = "The tag could not be saved";
            return false;
        }
    }
    catch (const std::exception& e)
    {
        CLOG("preset", CLog::kError, "The tag ", tagRow->name, " cannot be renamed: ", e.what());
        error = e.what();
        return false;
    }
    // Refills rows, so tagRow is invalid from here on.
    RelistAndRebuild();
    return true;
}

} // namespace Corvane::JuceCorvaneLib

#pragma once

#include "jucecorvanelib/src/PresetBrowser/IBrowserTagList.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class PresetBrowserController;
class TagsListComponent;

/** The browser's tag list state, kept for the browser controller's
    lifetime: the tag rows of the database, the selected tag ("Liked" for
    the liked presets) and the edit mode, with the tag edits the list and
    the browser ask for. The list view binds itself while it exists; work
    posted for it runs only while the model and a view are there.
    Message thread. */
class TagsListModel : public IBrowserTagList
{
public:
    static constexpr const char* kLiked = "Liked";

    TagsListModel() = default;
    ~TagsListModel() override;
    TagsListModel(const TagsListModel&) = delete;
    TagsListModel& operator=(const TagsListModel&) = delete;

    /** The browser whose database and tag files the model edits. */
    void Bind(PresetBrowserController& controller) { mController = &controller; }
    PresetBrowserController* GetController() const { return mController; }

    /** The rows from Tags_V2: every tag in edit mode, else the shown ones. */
    void Reload();
    std::optional<int> FindTagIndex(const std::string& name) const;
    std::string GetSelectedDisplayName() const;

    /** Tags the preset files; a hidden tag that gets its first preset is
        shown and the rows relisted. False when the tag could not be saved
        (nothing changed): the caller tells the user. */
    bool AddPresetsToTag(const std::vector<std::string>& paths, int row);
    bool RemovePresetsFromTag(const std::vector<std::string>& paths, int row);
    void ReplacePresetPathInTag(const std::string& oldPath, const std::string& newPath, int row);
    bool RenameTag(int row, const std::string& oldDisplayName, const std::string& newDisplayName, std::string& error);
    /** Flips the row's show-in-menu flag in its file and in Tags_V2; false
        when the tag could not be saved. */
    bool ToggleShownInMenu(int row);

    /** Runs the call on the message thread later, with the view bound then;
        nothing when the model or the view is gone by then. */
    void PostToView(std::function<void(TagsListComponent&)> call);

    // The browser controller's view of the list.
    void Reload(PresetBrowserModel& model) override;
    void RefreshViewLater() override;
    std::string GetCurrentTagName() const override { return selected; }
    void SetCurrentTagName(const std::string& name) override { selected = name; }
    bool ChangePresetsOfTag(const std::string& tagName, const std::vector<std::string>& paths, bool add) override
    {
        return EditPresets(tagName, paths, add, nullptr);
    }
    void ReplacePresetPath(const std::string& tagName, const std::string& oldPath,
                           const std::string& newPath) override;
    void ReplacePresetPaths(const std::string& tagName,
                            const std::vector<std::pair<std::string, std::string>>& moves) override;
    void HighlightTag(const std::string& displayName) override;

    bool editMode = false;
    TagsListComponent* view = nullptr;
    std::vector<TagRow> rows;
    std::string selected;

private:
    const TagRow* RowAt(int row) const;
    /** Adds or removes the presets in the named tag's file and rows; false
        (logged) when it could not be changed or saved. becameShown, when
        given, tells whether its record went from hidden to shown. */
    bool EditPresets(const std::string& tagName, const std::vector<std::string>& paths, bool add,
                     bool* becameShown);
    bool EditPresetsNow(const std::string& tagName, const std::vector<std::string>& paths, bool add,
                        bool* becameShown);
    void RefreshInTagMode();
    void RelistAndRebuild();

    PresetBrowserController* mController = nullptr;
    std::shared_ptr<TagsListModel*> mAlive = std::make_shared<TagsListModel*>(this);
};

} // namespace Corvane::JuceCorvaneLib

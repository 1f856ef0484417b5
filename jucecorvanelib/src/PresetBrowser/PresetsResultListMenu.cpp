// The preset result list's context menu and what it and the tag keys do:
// tags toggled on the selected presets, deletion after confirmation,
// playlists and banks.

#include "jucecorvanelib/src/PresetBrowser/PresetsResultList.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/MakeTagColourIcon.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/dialogs/TextInputPopup.h"
#include "jucecorvanelib/src/widgets/inputs/MenuRunner.h"

#include "basictools/log/CLog.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <map>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Menu ids fall into separate ranges: 1 for the disabled title, 2 plus the tag's index for tags,
// 10000 for deletion and 10001 upward for the other actions. The 9998th tag would get id 9999, the
// last one below kDeleteId. Id 0 stays unused because JUCE reports it when a menu is dismissed.
constexpr int kTagsTitleId = 1;
constexpr int kFirstTagId = 2;
constexpr int kDeleteId = 10000;
constexpr int kFirstActionId = 10001;
constexpr const char* kProductInstrumentKey = "2";

// Submenus are searched too, but their headings do not count: only an enabled entry with an id of
// its own does.
bool HasEnabledItem(const juce::PopupMenu& menu)
{
    for (juce::PopupMenu::MenuItemIterator it(menu, true); it.next();)
    {
        const juce::PopupMenu::Item& item = it.getItem();
        if (item.isEnabled && !item.isSeparator && item.subMenu == nullptr && item.itemID != 0)
            return true;
    }
    return false;
}

// Joins the file names without their folders, for the log: "/a/x" and "/b/y" give "x, y". An empty
// list gives an empty string.
std::string FileNames(const std::vector<std::string>& paths)
{
    std::string names;
    for (const std::string& path : paths)
        names += (names.empty() ? "" : ", ") + std::filesystem::path(path).filename().string();
    return names;
}
} // namespace

// The number is a zero-based index into the same GetTags(false) list that fills the context menu,
// so both follow one order. A number outside the list does nothing.
void PresetsResultList::ToggleTagByNumber(int number, const TagsAndPaths& tagsAndPaths)
{
    PresetBrowserModel* model = Model();
    if (model == nullptr)
        return;
    const std::vector<TagRow> tags = model->GetTags(false);
    if (number >= 0 && number < static_cast<int>(tags.size()))
        ToggleTagForPresets(tags[static_cast<std::size_t>(number)].name, tagsAndPaths);
}

void PresetsResultList::ToggleTagForPresets(const std::string& tag, const TagsAndPaths& tagsAndPaths)
{
    const std::vector<std::string>& paths = tagsAndPaths.second;
    if (paths.empty())
        return;
    // One decision covers all the paths. If the gathered tag set lacks the tag, it is added to
    // each preset, otherwise it is removed from each; presets are not flipped one by one.
    const bool add = tagsAndPaths.first.count(tag) == 0;
    const bool changed =
        add ? mController->GetTags().AddPresetsToTag(paths, tag) : mController->GetTags().RemovePresetsFromTag(paths, tag);
    CLOG("gui", CLog::kDebug, FileNames(paths), add ? " added to" : " removed from", " tag ", tag);
    if (changed)
        return;
    // Tags are handled by name but shown by display name. The name itself is the fallback when
    // there is no model or the tag is no longer listed.
    std::string shown = tag;
    if (PresetBrowserModel* model = Model())
        for (const TagRow& row : model->GetTags(false))
            if (row.name == tag)
                shown = row.displayName;
    ShowInfoPopup(TagsController::kFailureTitle, TagsController::DescribeFailure(shown, add));
}

void PresetsResultList::ShowContextMenu(const juce::MouseEvent& e)
{
    const int n = GetNbRows();
    // Must come before the clamp below, whose bounds would be reversed with no rows, which
    // std::clamp does not allow.
    if (n <= 0)
        return;
    // A click under the last row counts as the last row: with 5 rows, row 7 becomes 4.
    const int clicked = std::clamp(GetRowAtY(e.y), 0, n - 1);
    std::vector<int> rows = GetSelection().size() <= 1 ? std::vector<int>{clicked} : GetSelection();
    // A right click on a named row outside the selection moves the selection there first, as a
    // plain click would, and the rows are read again. A click inside a multiple selection keeps
    // it, so the menu acts on all of it.
    if (!mRows[static_cast<std::size_t>(clicked)].text0.empty() && !IsSelected(clicked))
    {
        SelectOnly(clicked);
        ResultList::RowClicked(kRightClick, clicked, e.x, e.mods);
        rows = GetSelection();
    }
    const TagsAndPaths tagsAndPaths = GetPresetsTagsAndPaths(rows);
    if (tagsAndPaths.second.empty())
        return;

    juce::PopupMenu menu;
    std::map<int, std::function<void()>> actions;
    std::vector<TagRow> tags;
    PresetBrowserController* browser = mController->browser;
    PresetBrowserModel* model = Model();

    // A single factory preset that is not a playlist entry withholds deletion from the whole
    // selection, unless sound design mode is on. Three user presets and one such factory preset
    // get no delete item.
    bool deletable = true;
    const bool soundDesign = browser != nullptr && browser->GetPresetManager() != nullptr &&
                             browser->GetPresetManager()->IsSoundDesignMode();
    for (int row : rows)
    {
        const PresetDataId id = GetPresetIdentity(row);
        if (id.factory && id.GetPlaylistPreset() <= 0 && !soundDesign)
            deletable = false;
    }
    if (deletable)
    {
        menu.addItem(kDeleteId, "Delete Preset");
        menu.addSeparator();
    }

    menu.addItem(kTagsTitleId, "Tags...", false);
    if (model != nullptr)
        tags = model->GetTags(false);
    for (std::size_t i = 0; i < tags.size(); ++i)
    {
        juce::PopupMenu::Item item(juce::String(juce::CharPointer_UTF8(tags[i].displayName.c_str())));
        item.itemID = kFirstTagId + static_cast<int>(i);
        const bool ticked = tagsAndPaths.first.count(tags[i].name) > 0;
        item.isTicked = ticked;
        // The colour icon is optional: if drawing it throws, the error is logged and the tag is
        // still added, without an image.
        try
        {
            auto icon = std::make_unique<juce::DrawableImage>();
            icon->setImage(MakeTagColourIcon(tags[i].colour, ticked));
            item.image = std::move(icon);
        }
        catch (const std::exception& error)
        {
            CLOG("gui", CLog::kError, "[PresetsResultList] tag ", tags[i].name, ": ", error.what());
        }
        menu.addItem(std::move(item));
    }

    int nextId = kFirstActionId;
    // One counter serves the playlist and bank submenus, so an id is unique across the whole menu
    // and finds its action in the map. Disabled items use up an id as well.
    const auto addAction = [&](juce::PopupMenu& target, const std::string& text, bool enabled,
                               std::function<void()> action) {
        target.addItem(nextId, juce::String(juce::CharPointer_UTF8(text.c_str())), enabled);
        actions[nextId++] = std::move(action);
    };

    // Becomes null when the list is deleted, so the callbacks test it before touching the list.
    juce::Component::SafePointer<PresetsResultList> self(this);
    if (mPlaylistsMenuEnabled)
    {
        juce::PopupMenu playlists;
        const std::vector<std::string> names =
            model != nullptr ? model->GetPlaylistNames(kProductInstrumentKey) : std::vector<std::string>{};
        const std::vector<std::string> paths = tagsAndPaths.second;
        for (const std::string& name : names)
            addAction(playlists, name, true, [browser, paths, name] {
                if (browser != nullptr && browser->GetPlaylistController() != nullptr)
                    browser->GetPlaylistController()->AddPresetFilesToPlaylist(paths, name);
            });
        if (!names.empty())
            playlists.addSeparator();
        addAction(playlists, "+ New Playlist", true, [self] {
            if (self != nullptr)
                self->mCreateNewPlaylist();
        });
        menu.addSubMenu("Add To Playlist", playlists);
    }

    if (browser != nullptr)
    {
        const BankMenu banks = browser->GetBankMenu(tagsAndPaths.second, GetMessagePopup(), GetTextInputPopup());
        if (!banks.submenus.empty())
            menu.addSeparator();
        for (const auto& [title, items] : banks.submenus)
        {
            juce::PopupMenu sub;
            for (const BankMenuItem& bankItem : items)
                addAction(sub, bankItem.text, bankItem.enabled, bankItem.action);
            // A bank submenu without a selectable entry is left out. Its actions stay in the map,
            // but no item can return their ids.
            if (HasEnabledItem(sub))
                menu.addSubMenu(title, sub);
        }
    }

    const std::vector<std::string> paths = tagsAndPaths.second;
    // Registered even when the delete item was withheld; without that item the id cannot come back
    // from the menu.
    actions[kDeleteId] = [self, paths, rows] {
        if (self != nullptr)
            self->ConfirmDeletePresets(paths, rows);
    };
    // Everything is captured by value, as this method's locals may be gone when the choice
    // arrives. The copied tag list also makes an id mean the tag that was shown, even if the
    // model's tags have changed since.
    MenuRunner::Show(menu, *this, [self, tags, tagsAndPaths, actions](int id) {
        if (self == nullptr || id <= 0)
            return;
        if (id >= kFirstTagId && id < kFirstTagId + static_cast<int>(tags.size()))
        {
            self->ToggleTagForPresets(tags[static_cast<std::size_t>(id - kFirstTagId)].name, tagsAndPaths);
            return;
        }
        // The second test skips items with an empty action, since calling an empty std::function
        // throws.
        const auto found = actions.find(id);
        if (found != actions.end() && found->second)
            found->second();
    });
}

// The paths only supply the count in the question; the rows decide what is deleted. They are
// copied into the button's callback, which runs after this method has returned.
void PresetsResultList::ConfirmDeletePresets(const std::vector<std::string>& paths, const std::vector<int>& rows)
{
    MessagePopup* popup = GetMessagePopup();
    // Without a popup nobody can confirm, so nothing is deleted.
    if (popup == nullptr)
    {
        CLOG("gui", CLog::kError, "[PresetsResultList] no message popup to confirm the deletion");
        return;
    }
    const std::size_t n = paths.size();
    const std::string s = n > 1 ? "s" : "";
    popup->SetKind(IMessagePopup::kDelete);
    popup->SetTitleText("Delete Preset" + s);
    popup->IMessagePopup::ShowMessage("Are you sure you want to delete " + std::to_string(n) + " preset" + s + "?");
    PresetBrowserController* browser = mController->browser;
    popup->SetButton(0, "Ok", [browser, rows] {
        if (browser != nullptr)
        {
            // What was confirmed goes, whatever the browser had selected.
            browser->Model().selectedIndexes.assign(rows.begin(), rows.end());
            browser->DeleteSelectedPresets();
        }
        return true;
    });
    popup->SetButton(1, "Cancel", [] { return true; });
    popup->Show();
}

} // namespace Corvane::JuceCorvaneLib

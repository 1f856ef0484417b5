// The category tree keyboard controllers browse (instruments, types, liked
// sounds and tags, playlists, characteristics, banks, artists), the texts
// they show, their previous/next and command buttons, and the quick type
// choice.

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/PresetBrowser/INavigationComponent.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"

#include <juce_events/juce_events.h>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The two command values serve both ways: the browse methods send them to the hardware, and
// HandleHardwareCommand compares incoming commands with them.
constexpr std::int32_t kNextPresetCommand = 65576;
constexpr std::int32_t kPreviousPresetCommand = 65574;

using NodePath = std::vector<std::pair<std::int32_t, std::string>>;

// Describes a node by the kind and name of each step from below the root down to it, so that it
// can be found in a rebuilt tree. Walking goes upwards, hence the insertion at the front. Both the
// root and a null node give an empty path.
NodePath PathOf(const NavigationNode* node, const NavigationNode& root)
{
    NodePath path;
    for (; node != nullptr && node != &root; node = node->parent)
        path.insert(path.begin(), {node->kind, node->name});
    return path;
}

// Follows a path from PathOf level by level. Kind and name must both match, and the first fitting
// sibling wins. An empty path gives the root; a step that no longer exists gives null.
NavigationNode* FindPath(NavigationNode& root, const NodePath& path)
{
    NavigationNode* node = &root;
    for (const auto& [kind, name] : path)
    {
        NavigationNode* next = nullptr;
        for (const auto& child : node->children)
            if (child->kind == kind && child->name == name)
            {
                next = child.get();
                break;
            }
        if (next == nullptr)
            return nullptr;
        node = next;
    }
    return node;
}
} // namespace

// The result is null while no browser view is attached, so the tree can be built without one.
INavigationComponent* PresetBrowserController::NavigationComponent(std::int32_t kind) const
{
    return browserComponent != nullptr ? browserComponent->GetNavigationComponent(kind) : nullptr;
}

// Wraps each rebuild of the tree or of one category. If the browsed node no longer exists
// afterwards, for example because its tag was deleted, the current node becomes null and
// GetCurrentNavigationEntry returns an empty entry.
template <typename Rebuild>
void PresetBrowserController::RebuildKeepingCurrentNode(Rebuild&& rebuild)
{
    // The current node may be destroyed: find it again by its path.
    const bool hadNode = currentNavigationNode != nullptr;
    const bool atRoot = currentNavigationNode == &navigationRoot;
    // The path must be taken before the rebuild and holds copies of the names, since the nodes may
    // be gone afterwards. During the rebuild currentNavigationNode may dangle and must not be
    // read.
    const NodePath path = PathOf(currentNavigationNode, navigationRoot);
    rebuild();
    // A null node and the root share the empty path, so this flag keeps "no node" from turning
    // into "at the root".
    if (hadNode)
        currentNavigationNode = atRoot ? &navigationRoot : FindPath(navigationRoot, path);
}

// Builds all categories anew in the order in which they are browsed. Types, characteristics, banks
// and artists appear only while their filter column is shown.
void PresetBrowserController::BuildNavigationTree()
{
    RebuildKeepingCurrentNode([this] {
        navigationRoot.ClearChildren();
        // Just a starting capacity. The children are held through pointers, so a growing list does
        // not move the nodes that others point to.
        navigationRoot.children.reserve(5);
        // The keyboards' Instruments category, whether or not the editor's
        // browser shows the instruments' column.
        navigationRoot
            .AddChild("Instruments", NavigationNode::kInstruments, &variationsController,
                      NavigationComponent(NavigationNode::kInstruments))
            ->AddItemsChild(NavigationNode::kItemList, 0, nullptr, nullptr);
        // The subtypes have their own filter controller but are given the component of the Types
        // category.
        if (typesController.shown)
        {
            INavigationComponent* component = NavigationComponent(NavigationNode::kTypes);
            navigationRoot.AddChild("Types", NavigationNode::kTypes, &typesController, component)
                ->AddItemsChild(NavigationNode::kSubtypes, 0, &subtypesController, component)
                ->AddItemsChild(NavigationNode::kItemList, 2, nullptr, nullptr);
        }
        // These two are separate methods because they are also rebuilt alone when tags or
        // playlists change. Called at this point, they put their categories between Types and
        // Characteristics.
        RebuildFavoritesCategory();
        RebuildPlaylistsCategory();
        if (characteristicsController.shown)
            navigationRoot
                .AddChild("Characteristics", NavigationNode::kCharacteristics, &characteristicsController,
                          NavigationComponent(NavigationNode::kCharacteristics))
                ->AddItemsChild(NavigationNode::kItemList, 2, nullptr, nullptr);
        if (packsController.shown)
            navigationRoot
                .AddChild("Sound Banks", NavigationNode::kSoundBanks, &packsController,
                          NavigationComponent(NavigationNode::kSoundBanks))
                ->AddItemsChild(NavigationNode::kItemList, 0, nullptr, nullptr);
        if (artistsController.shown)
            navigationRoot
                .AddChild("Artists", NavigationNode::kArtists, &artistsController,
                          NavigationComponent(NavigationNode::kArtists))
                ->AddItemsChild(NavigationNode::kItemList, 2, nullptr, nullptr);
    });
}

void PresetBrowserController::UpdateFavoritesCategory()
{
    RebuildKeepingCurrentNode([this] { RebuildFavoritesCategory(); });
}

void PresetBrowserController::UpdatePlaylistsCategory()
{
    RebuildKeepingCurrentNode([this] { RebuildPlaylistsCategory(); });
}

void PresetBrowserController::RefillPlaylistCategory()
{
    if (playlistController != nullptr && playlistController->GetPlaylistCount() != 0)
        UpdatePlaylistsCategory();
}

// This and the other hardware calls below are dropped while there is no presetManager.
void PresetBrowserController::RefreshHardwareBrowser()
{
    if (presetManager != nullptr)
        presetManager->RefreshHardwareBrowser();
}

void PresetBrowserController::RebuildFavoritesCategory()
{
    // The category node is reused if it exists and only its children are replaced, so a rebuild of
    // this category alone does not add a second one.
    NavigationNode* favourites = navigationRoot.FindOrAddChild("My Favorites", NavigationNode::kFavorites);
    favourites->ClearChildren();
    favourites->children.reserve(8);
    favourites->AddChild("Liked Sounds", NavigationNode::kLikedSounds, nullptr,
                         NavigationComponent(NavigationNode::kLikedSounds));
    for (const TagRow& tag : model.GetTags(true))
        favourites->AddChild(tag.displayName, NavigationNode::kUserTag, nullptr, nullptr);
}

void PresetBrowserController::RebuildPlaylistsCategory()
{
    // Without a playlist controller or any playlist, no category is added, so the keyboard does
    // not offer an empty one.
    if (playlistController == nullptr || playlistController->GetPlaylistCount() == 0)
        return;
    NavigationNode* playlists = navigationRoot.FindOrAddChild("My Playlists", NavigationNode::kPlaylists);
    playlists->ClearChildren();
    for (std::size_t i = 0; i < playlistController->GetPlaylistCount(); ++i)
        playlists->AddChild(playlistController->GetPlaylistName(i), NavigationNode::kPlaylist, nullptr, nullptr);
}

// The nodes got their component pointers from the browser view when the tree was built. The tree
// and the current node are kept.
void PresetBrowserController::ForgetNavigationComponents()
{
    navigationRoot.ForgetComponents();
}

// Chooses the text for the keyboard's display, first match first: the playlist highlight, nothing
// without a current node, "Back", a preset of the result list, or the item selected in the node.
NavigationEntry PresetBrowserController::GetCurrentNavigationEntry()
{
    NavigationEntry entry;
    if (IsPlaylistActive())
    {
        // Despite being a getter, this moves the highlight when there is none, so that the label
        // has an entry to describe.
        if (playlistController->GetHighlightIndex() < 0)
            playlistController->HighlightNextPreset();
        entry.text = playlistController->GetHighlightedPresetLabel(false);
        entry.categoryName = playlistController->GetHighlightedSongName();
        return entry;
    }
    NavigationNode* node = currentNavigationNode;
    if (node == nullptr)
        return entry;
    entry.categoryName = node->name;
    // With the genres category open, the characteristics node is shown under the genre label,
    // unless that label is empty.
    if (genresCategoryOpened && node->kind == NavigationNode::kCharacteristics && !genreCategoryLabel.empty())
        entry.categoryName = genreCategoryLabel;
    if (node->isBack)
    {
        entry.text = "Back";
        return entry;
    }
    // A node without children shows presets only if flag 1, mCanSelectFilteringMode, is set;
    // otherwise it is handled as an ordinary node below.
    if (node->children.empty() && capabilityFlags[1])
    {
        // A selected index of -1 means no row is selected, and the current preset's row is used.
        // The range test below covers an empty list and an index beyond its end; the entry then
        // has only the category name.
        const std::int32_t index = model.selectedIndex != -1 ? model.selectedIndex : model.currentIndex;
        if (index >= 0 && static_cast<std::size_t>(index) < model.results.size())
        {
            const PresetListEntry& row = model.results[static_cast<std::size_t>(index)];
            entry.text = row.id.name;
            if (presetManager != nullptr && row.id.liked)
                entry.extraText = presetManager->GetHardwareLikedMarker().value_or(std::string());
            // Tells a preset merely scrolled to from the loaded one: with currentIndex 4 and
            // selectedIndex 7, row 7 is named and this is false.
            entry.isCurrentPreset = index == model.currentIndex;
        }
        return entry;
    }
    entry.text = GetNavigationItemName(*node, node->selectedIndex);
    return entry;
}

// Nodes with hasItems take their names from the filter controller, others from their child nodes.
// A missing controller or child gives an empty text.
std::string PresetBrowserController::GetNavigationItemName(const NavigationNode& node, std::int32_t index) const
{
    if (node.hasItems)
        return node.filterController != nullptr ? node.filterController->GetItemAt(index) : std::string();
    const NavigationNode* child = node.ChildAt(index);
    return child != nullptr ? child->name : std::string();
}

// Returns true only if the playlist has used the command. Outside playlist mode the command is
// passed on to the hardware and false is returned, as it is for unknown commands in playlist mode.
bool PresetBrowserController::HandleHardwareCommand(const std::int32_t& command)
{
    if (!IsPlaylistActive())
    {
        if (presetManager != nullptr)
            presetManager->SendHardwareCommand(command);
        return false;
    }
    if (command == kNextPresetCommand)
    {
        playlistController->LoadNextPreset();
        return true;
    }
    if (command != kPreviousPresetCommand)
        return false;
    StepPlaylistBack();
    return true;
}

// Needs a playlist controller; the callers here have checked IsPlaylistActive first. At the first
// entry, or with no current one, it does nothing.
void PresetBrowserController::StepPlaylistBack()
{
    const std::int32_t index = playlistController->GetCurrentEntryIndex();
    if (index <= 0)
        return;
    // Song rows are headings, not presets. With entry 5 current and row 4 a heading, the heading
    // is made current first, so that LoadPreviousPreset starts from row 4 and not from row 5.
    if (playlistController->IsSongRow(index - 1))
    {
        playlistController->SetCurrentEntry(index - 1);
        playlistController->LoadPreviousPreset();
    }
    else
        SelectPlaylistEntry(index - 1);
}

void PresetBrowserController::HighlightCurrentPlaylistEntry()
{
    const std::int32_t index = playlistController->GetCurrentEntryIndex();
    // The range test leaves the highlight alone when no entry is current or the list has become
    // shorter.
    if (index >= 0 && static_cast<std::size_t>(index) < playlistController->GetEntryCount())
        playlistController->SetHighlightIndex(index);
}

// Outside playlist mode the hardware is told first, then either the preset or the category
// selection moves back by one. With stepPresets, presets are stepped even while categories are
// being browsed.
void PresetBrowserController::BrowsePrevious(bool stepPresets)
{
    if (!IsPlaylistActive())
    {
        if (presetManager != nullptr)
            presetManager->SendHardwareCommand(kPreviousPresetCommand);
        if (!browsingCategories || stepPresets)
            LoadRelativePreset(-1);
        else
            BrowseNavigationRelative(-1);
        return;
    }
    // Jumping between songs needs at least two of them; with fewer, the button steps through the
    // entries instead.
    if (stepPresets || !browsingCategories || playlistController->GetSongCount() < 2)
        StepPlaylistBack();
    else
        playlistController->MoveToSong(false);
    // Done after the move, so that the highlight follows the new current entry.
    HighlightCurrentPlaylistEntry();
}

void PresetBrowserController::BrowseNext(bool stepPresets)
{
    if (IsPlaylistActive())
    {
        if (stepPresets || !browsingCategories || playlistController->GetSongCount() < 2)
            playlistController->LoadNextPreset();
        else
            playlistController->MoveToSong(true);
        HighlightCurrentPlaylistEntry();
        return;
    }
    if (presetManager != nullptr)
        presetManager->SendHardwareCommand(kNextPresetCommand);
    if (!browsingCategories || stepPresets)
        LoadRelativePreset(1);
    else
        BrowseNavigationRelative(1);
}

// Clears the filters, applies one quick type and loads a preset from the new list. Without a
// browser view the resets and signals to it are skipped, but the filtering is the same. The result
// is true in all cases.
bool PresetBrowserController::SelectDefaultType(std::int32_t current, std::int32_t type)
{
    // Choosing the current type again switches it off: current 3 and type 3 give 0, which leaves
    // the filters cleared. Current 3 and type 4 give 4.
    const std::int32_t requested = type == current ? 0 : type;
    if (browserComponent != nullptr)
    {
        browserComponent->ClearSearchBarText();
        activeFilters->Clear();
        browserComponent->ResetResultListHeader();
        browserComponent->EmitSignal("ResetFilters");
    }
    if (IsPlaylistActive())
    {
        playlistController->LeavePlaylistMode();
        if (browserComponent != nullptr)
        {
            browserComponent->EmitSignal("OpenGuiPageLibrary");
            browserComponent->EmitSignal("OpenGuiPageExplore");
        }
    }
    // Must come before the new selection, which it would otherwise erase.
    ClearAllFilters(false);
    static const char* const kTypeNames[] = {"Zerod", "Electric Zerod", "Organ", "Pad", "Bass", "Lead", "Sequence",
                                             "Keys"};
    // Types count from 1, the table from 0, so type 4 selects "Pad". Type 9 is set on the
    // variations filter instead, and a value outside 1 to 9 selects nothing.
    if (requested >= 1 && requested <= 8)
        typesController.SetSelectedItems({kTypeNames[requested - 1]}, false);
    else if (requested == 9)
        variationsController.SetSelectedItems({"Multi"}, false);
    // The list has to be refreshed before the load below, which works on the filtered results.
    RefreshPresetList(true, true);
    RebuildActiveFilters();
    if (presetManager != nullptr)
        presetManager->SetDefaultType(static_cast<float>(requested));
    // Offset 0 loads without stepping, where the browse buttons pass 1 or -1.
    LoadRelativePreset(0);
    return true;
}

void PresetBrowserController::RefreshHardwarePreset(bool full)
{
    if (presetManager != nullptr)
        presetManager->RefreshHardwarePreset(full);
}

void PresetBrowserController::SetHardwareBrowseCategory(std::uint32_t category)
{
    if (presetManager != nullptr)
        presetManager->SetHardwareBrowseCategory(category);
}

void PresetBrowserController::UpdateHardwareLeds()
{
    if (presetManager != nullptr)
        presetManager->UpdateHardwareLeds();
}

void PresetBrowserController::UpdateHardwarePlaylistState()
{
    if (presetManager != nullptr)
        presetManager->UpdateHardwarePlaylistState();
}

void PresetBrowserController::SendPresetToHardware(const PresetData& preset)
{
    if (presetManager != nullptr)
        presetManager->SendPresetToHardware(preset);
}

void PresetBrowserController::SendNavigationEntryToHardware(const NavigationEntry& entry)
{
    if (presetManager != nullptr)
        presetManager->SendNavigationEntryToHardware(entry.text, entry.categoryName, entry.extraText,
                                                     entry.isCurrentPreset);
}

// Without a browser view to show the message, the notice goes to the log.
void PresetBrowserController::ShowMissingContentNotice()
{
    if (browserComponent != nullptr)
    {
        browserComponent->ShowMissingFilesMessage();
        return;
    }
    CLOG("preset", CLog::kWarning,
         "Some files are missing\nSoftware can be used but you might miss some content. [Reinstall]");
}

void PresetBrowserController::SetMidiControllerName(const std::string& name)
{
    if (browserComponent != nullptr)
    {
        browserComponent->EmitSignal("ChangeMidiController", name);
        // Depends on flag 7, mSingleInstanceLink, so SetControllerBrowsingFlags has to run before
        // this for the button to match the controller.
        browserComponent->EmitSignal("ShowLinkMidiControllerBtn", capabilityFlags[7] ? 1 : 0);
    }
    // Kept even without a view, which then gets no signal.
    midiControllerName = name;
}

void PresetBrowserController::SetMidiFocusState(std::int32_t state)
{
    if (browserComponent != nullptr)
        browserComponent->EmitSignal("ChangeMidiFocusBtnState", state);
    midiFocusState = state;
}

void PresetBrowserController::SetControllerBrowsingFlags(const ControllerBrowsingFlags& flags)
{
    // Other methods read these by position: 1 in GetCurrentNavigationEntry, 7 in
    // SetMidiControllerName. Position 0 is a fixed false that keeps the flags counting from 1, so
    // reordering the list would change what those methods test.
    capabilityFlags = {false,
                       flags.mCanSelectFilteringMode,
                       flags.mLockInCategory,
                       flags.mAddBackButtonInCategory,
                       flags.mSelectFirstPresetOnCategoryChange,
                       flags.mDontDisplayLikeAnimation,
                       flags.mIncludeAllTypeSubtypeOnlyOnController,
                       flags.mSingleInstanceLink};
}

} // namespace Corvane::JuceCorvaneLib

// Keyboard-controller browsing: relative preset steps with fractional
// encoder turns, loading the browsed preset, and moving, entering and
// applying entries of the category tree.

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/INavigationComponent.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"

#include "basictools/log/CLog.h"

#include <juce_events/juce_events.h>

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// How far the summed encoder fractions must go, in either direction, before AccumulateFraction
// makes them a whole step.
constexpr float kWholeStep = 0.55f;

void ShowHovered(INavigationComponent* component, bool hovered)
{
    if (component != nullptr)
        component->SetHovered(hovered);
}
} // namespace

void ClickNavigationComponent(NavigationNode* node)
{
    // An entry that is already on is not clicked again, so reaching it a second time neither
    // repeats its action nor switches it off.
    if (node == nullptr || node->component == nullptr || node->component->IsToggledOn())
        return;
    node->component->Click();
}

// Carries partial encoder turns over in browsingScroll. Two turns of 0.3 sum to 0.6, which passes
// 0.55, so one step is added and -0.4 remains. One call adds or removes at most one step beyond
// the whole steps it was given.
std::int32_t PresetBrowserController::AccumulateFraction(const RelativeStep& step)
{
    std::int32_t steps = step.steps;
    browsingScroll += step.fraction;
    if (browsingScroll >= kWholeStep)
    {
        browsingScroll -= 1.0f;
        ++steps;
    }
    else if (browsingScroll <= -kWholeStep)
    {
        browsingScroll += 1.0f;
        --steps;
    }
    return steps;
}

// Looks for the position in the order browsed row, current preset, loaded preset. The result is
// never negative, and it is 0 for an empty list too, so callers have to check the size of the list
// before they index it.
std::int32_t PresetBrowserController::BrowsedIndex() const
{
    if (model.selectedIndex >= 0)
        return model.selectedIndex;
    const std::int32_t current = model.FindPresetIndex(model.currentPreset, model.currentIndex);
    if (current >= 0 || presetManager == nullptr)
        return std::max(0, current);
    // The list may be newer than the preset the instrument started on or a
    // host restored: the position follows the preset that is loaded.
    return std::max(0, model.FindPresetIndex(presetManager->GetCurrentPresetId(), -1));
}

PresetDataId PresetBrowserController::GetRelativePreset(const RelativeStep& step)
{
    if (IsPlaylistActive())
    {
        // In a playlist the direction alone counts: three steps still move the highlight by one
        // preset, and the fraction is not used. A call without whole steps only makes sure that
        // the highlight is on a preset.
        if (step.steps >= 1)
            playlistController->HighlightNextPreset();
        else if (step.steps < 0)
            playlistController->HighlightPreviousPreset();
        else
            playlistController->EnsureHighlightOnPreset();
        Announce(playlistController->GetHighlightedPresetLabel(false));
        return GetBrowsedPreset();
    }
    const std::int32_t steps = AccumulateFraction(step);
    const std::int32_t current = BrowsedIndex();
    const auto count = static_cast<std::int32_t>(model.results.size());
    if (count == 0)
        return {};
    std::int32_t index = current;
    PresetDataId identity;
    // Tries further multiples of the step until an entry with an instrument type is found, at most
    // once per list entry. If none is found, the last one tried stays selected and its id is
    // returned. With zero steps each try lands on the same row.
    for (std::int32_t i = 1; i <= count; ++i)
    {
        // Wraps at both ends. With 5 presets, one step from row 4 gives 5 + 1 + 4 = 10 and so row
        // 0. Seven steps back from row 0 give -2, and the second modulo turns that into row 3. The
        // 64-bit type keeps i times steps from overflowing.
        const std::int64_t raw = static_cast<std::int64_t>(count) + static_cast<std::int64_t>(i) * steps + current;
        index = static_cast<std::int32_t>(((raw % count) + count) % count);
        // Moves the browsed row only. Nothing is loaded until LoadBrowsedPreset commits this
        // index.
        model.selectedIndex = index;
        identity = model.results[static_cast<std::size_t>(index)].id;
        if (identity.instrumentType != 0)
            break;
    }
    if (browserComponent != nullptr)
    {
        if (browserComponent->IsHomePageShown())
        {
            browserComponent->EmitSignal("OpenGuiPageLibrary");
            browserComponent->SetHomePageFlag(browserComponent->IsHomePageShown());
            browserComponent->EmitSignal("OpenGuiPageExplore");
        }
        if (browserComponent->HasResultList())
            browserComponent->SelectResult(index, ScrollOnResultSelection());
        // The value 1 stands for browsing presets. StartCategoryBrowsing sends 0 when the keyboard
        // turns to the categories.
        if (presetManager != nullptr)
            presetManager->SetHardwareFilterModeParam(1.0f);
        if (toolbar != nullptr)
            toolbar->HidePopup();
    }
    return identity;
}

PresetDataId PresetBrowserController::GetBrowsedPreset() const
{
    if (IsPlaylistActive())
    {
        const std::int32_t index = playlistController->GetHighlightIndex();
        if (index > 0 && static_cast<std::size_t>(index) < playlistController->GetEntryCount())
            return playlistController->GetEntryIdentity(index);
        return {};
    }
    const std::int32_t index = BrowsedIndex();
    // BrowsedIndex returns 0 even for an empty list, so it is the size test that catches that
    // case.
    if (index < 0 || static_cast<std::size_t>(index) >= model.results.size())
        return {};
    return model.results[static_cast<std::size_t>(index)].id;
}

void PresetBrowserController::LoadRelativePreset(std::int32_t steps)
{
    // A button press is a whole step, so a partial encoder turn left from before must not add to
    // it or take from it.
    browsingScroll = 0.0f;
    // A press before the library's first list steps once the list is there.
    if (!IsPlaylistActive() && model.results.empty() && IsLibraryFilling())
    {
        // Presses made while the library fills are summed: two forward and one back leave a single
        // step for later.
        pendingRelativeSteps += steps;
        return;
    }
    // The selection comes first, since the load takes whatever row is browsed at that moment.
    GetRelativePreset(RelativeStep{steps, 0.0f});
    LoadBrowsedPreset();
}

void PresetBrowserController::LoadBrowsedPreset()
{
    if (IsPlaylistActive())
    {
        playlistController->LoadHighlightedEntry();
        return;
    }
    LoadSelectedResult();
}

void PresetBrowserController::LoadSelectedResult()
{
    try
    {
        const std::int32_t index = model.CommitSelectedIndex();
        // -1 means that there is no row to load. The instrument page is still opened in that case,
        // unless the load came with hardwareSelectionPending set.
        if (index != -1)
            LoadResultAtIndex(index);
        if (browserComponent != nullptr && !hardwareSelectionPending)
            browserComponent->EmitSignal("OpenGuiPageInstrument");
    }
    catch (const std::exception& e)
    {
        // The exception stops here so that it does not reach the caller. The loading state is
        // reset because a load that was broken off would otherwise leave the manager marked as
        // still loading.
        CLOG("preset", CLog::kError, "Error during preset loading ! ", e.what());
        if (presetManager != nullptr)
            presetManager->SetPresetLoading(false);
    }
    catch (...)
    {
        CLOG("preset", CLog::kError, "Error during preset loading !");
        if (presetManager != nullptr)
            presetManager->SetPresetLoading(false);
    }
}

NavigationEntry PresetBrowserController::PlaylistNavigationEntry() const
{
    NavigationEntry entry;
    entry.text = playlistController->GetHighlightedPresetLabel(true);
    entry.categoryName = playlistController->GetHighlightedSongName();
    return entry;
}

NavigationEntry PresetBrowserController::BrowseCategoryRelative(const RelativeStep& step, bool singleStep)
{
    // Runs before the playlist test, so partial turns add up in a playlist as well.
    const std::int32_t steps = AccumulateFraction(step);
    if (IsPlaylistActive())
    {
        // A playlist with a single song has no other song to go to, and a node without children is
        // already at preset level. In both cases the encoder steps through presets instead of
        // songs.
        const bool stepPresets = playlistController->GetSongCount() == 1 ||
                                 (currentNavigationNode != nullptr && currentNavigationNode->children.empty());
        if (steps > 0)
            stepPresets ? playlistController->HighlightNextPreset() : playlistController->HighlightNextSong();
        else if (steps < 0)
            stepPresets ? playlistController->HighlightPreviousPreset() : playlistController->HighlightPreviousSong();
        Announce(playlistController->GetHighlightedSongName());
        return PlaylistNavigationEntry();
    }
    // Called for zero steps as well: with no current node it enters the type list, so the first
    // small turn already gives the display an entry. The node can change here, which is why the
    // entry is read afterwards.
    MoveNavigationIndex(steps, 1, singleStep);
    if (steps != 0)
        OnNavigationChanged(1);
    NavigationEntry entry = GetCurrentNavigationEntry();
    Announce(entry.text);
    return entry;
}

NavigationEntry PresetBrowserController::ValidateNavigationEntry(bool click)
{
    if (IsPlaylistActive())
    {
        playlistController->LoadHighlightedEntry();
        return PlaylistNavigationEntry();
    }
    // Entering may move to another node, so both the entry and the test below use the node
    // reached, not the one the call began with.
    EnterNavigationEntry(1, click);
    NavigationEntry entry = GetCurrentNavigationEntry();
    // Entries directly below the node named Root are whole categories, so entering one does not
    // load a preset yet. Further down, the first preset of the new list is loaded if the keyboard
    // has this capability.
    if (capabilityFlags[4] && currentNavigationNode != nullptr && currentNavigationNode->parent != nullptr &&
        currentNavigationNode->parent->name != "Root")
        LoadFirstPreset();
    return entry;
}

PresetDataId PresetBrowserController::LeaveCategoryBrowsing(bool updateView)
{
    browsingCategories = false;
    browsingScroll = 0.0f;
    if (currentNavigationNode != nullptr)
    {
        // The index is cleared and the highlight updated while the node is still current, because
        // UpdateNavigationHighlight does nothing without a node. In the opposite order the hover
        // would stay on screen.
        currentNavigationNode->selectedIndex = -1;
        UpdateNavigationHighlight();
        currentNavigationNode = nullptr;
    }
    // A zero step selects and shows the browsed preset again without moving on, and returns its id
    // for the keyboard.
    const PresetDataId identity = GetRelativePreset(RelativeStep{});
    if (presetManager != nullptr)
    {
        presetManager->SetHardwareFilterModeParam(1.0f);
        if (!IsPlaylistActive())
            SendPresetToHardware(PresetData(identity));
    }
    if (browserComponent != nullptr && updateView)
    {
        browserComponent->EndFilterBrowsing();
        if (!browserComponent->IsButtonShownAndOn("Browser Sound Banks Button") &&
            !browserComponent->IsButtonShownAndOn("Liked Sounds Button"))
        {
            browserComponent->SetHomePageFlag(browserComponent->IsHomePageShown());
            browserComponent->EmitSignal("OpenGuiPageExplore");
        }
    }
    return identity;
}

void PresetBrowserController::StartCategoryBrowsing()
{
    browsingScroll = 0.0f;
    // With a playlist active, the first call keeps the playlist and only places the highlight on a
    // preset. A second call, with browsingCategories already set, takes the other branch and
    // leaves playlist mode.
    if (IsPlaylistActive() && !browsingCategories)
    {
        browsingCategories = true;
        if (playlistController->GetHighlightIndex() < 0)
            playlistController->HighlightNextPreset();
    }
    else
    {
        if (playlistController != nullptr)
            playlistController->SetHighlightIndex(-1);
        if (IsPlaylistActive())
            playlistController->LeavePlaylistMode();
    }
    browsingCategories = true;
    // Goes back to the root and clears the filters, so category browsing starts from the whole
    // library.
    NavigateBack(true);
    const NavigationEntry entry = GetCurrentNavigationEntry();
    Announce("Browsing " + entry.categoryName + ", " + entry.text);
    SendNavigationEntryToHardware(entry);
    if (presetManager != nullptr)
        presetManager->SetHardwareFilterModeParam(0.0f);
}

void PresetBrowserController::ReturnToNavigationRoot()
{
    NavigateBack(true);
    SendNavigationEntryToHardware(GetCurrentNavigationEntry());
}

bool PresetBrowserController::StepUpFilterLevel()
{
    NavigationNode* node = currentNavigationNode;
    // A category's own list is the top: the root above it is no level the
    // keyboard shows.
    if (node == nullptr || node->parent == nullptr || node->parent == &navigationRoot)
        return false;
    browsingScroll = 0.0f;
    // The highlight of this list is removed before the step up. Afterwards the update would work
    // on the parent and no longer reach it.
    node->selectedIndex = -1;
    UpdateNavigationHighlight();
    // The parent's selection is still the entry that was entered.
    currentNavigationNode = node->parent;
    UpdateNavigationHighlight();
    const NavigationEntry entry = GetCurrentNavigationEntry();
    Announce("Browsing " + entry.categoryName + ", " + entry.text);
    SendNavigationEntryToHardware(entry);
    return true;
}

void PresetBrowserController::SetCurrentFilterCategory(std::int32_t kind)
{
    browsingCategories = false;
    // Passing false keeps the filters on the first pass. NavigateBack may still clear them if it
    // has to go up past a list with one entry or none.
    NavigateBack(false);
    for (const auto& child : navigationRoot.children)
    {
        if (child->kind != kind)
            continue;
        // The first child of this kind is taken. If there is none, the error below is logged and
        // the position stays where NavigateBack left it.
        currentNavigationNode = child.get();
        currentNavigationNode->selectedIndex = 0;
        UpdateNavigationHighlight();
        ClickNavigationComponent(currentNavigationNode);
        const NavigationEntry entry = GetCurrentNavigationEntry();
        Announce("Browsing " + entry.categoryName + ", " + entry.text);
        SendNavigationEntryToHardware(entry);
        return;
    }
    CLOG("controllers", CLog::kError, __FILE__, ":", __LINE__, " [", "SetCurrentFilterCategory", "] ",
         ": Subvisitable not found - ", kind);
}

std::size_t PresetBrowserController::CountNavigationEntries(const NavigationNode& node) const
{
    // A node with items has a single child that stands for whichever item is entered, so its
    // entries are counted in the filter controller and not in children.
    if (node.hasItems)
        return node.filterController != nullptr ? node.filterController->GetActiveIndexes().size() : 0;
    return node.children.size();
}

// Goes up one level in each pass until it reaches a list worth stopping at, or the root. It calls
// EnterNavigationEntry with reason 3, which makes that method stop after one level and not enter
// lists on its own.
void PresetBrowserController::NavigateBack(bool resetFilters)
{
    for (int guard = 0; guard < 64; ++guard)
    {
        if (resetFilters)
        {
            // The mode is reset before ClearAllFilters, whose refresh builds the query from it.
            // Otherwise the list would still be limited to liked or tagged sounds.
            model.browseMode = 0;
            SelectPresetByPath(model.currentPresetPath);
            ClearAllFilters(true);
        }
        browsingScroll = 0.0f;
        if (currentNavigationNode != nullptr)
        {
            currentNavigationNode = currentNavigationNode->parent;
            ClickNavigationComponent(currentNavigationNode);
        }
        UpdateNavigationHighlight();
        if (currentNavigationNode == nullptr || currentNavigationNode == &navigationRoot)
            break;
        // Below a filtered list, such as the sub-types of a type, the step up has lost the upper
        // selection. Going up one more and entering again applies that filter anew and returns to
        // the same level.
        if (currentNavigationNode->parent != nullptr && currentNavigationNode->parent->filterController != nullptr)
        {
            currentNavigationNode = currentNavigationNode->parent;
            EnterNavigationEntry(3, true);
        }
        else
            OnNavigationChanged(3);
        // A list with a mode that has no more than one entry offers no choice, so the loop goes on
        // upwards. From then on the filters are cleared at each level.
        if (currentNavigationNode == nullptr || currentNavigationNode->mode == 0 ||
            CountNavigationEntries(*currentNavigationNode) > 1)
            return;
        resetFilters = true;
    }
    currentNavigationNode = &navigationRoot;
    // The update with -1 takes the hover off the root's entries. The index is then set to 0
    // without another update, so that the first category is chosen but not highlighted.
    navigationRoot.selectedIndex = -1;
    UpdateNavigationHighlight();
    navigationRoot.selectedIndex = 0;
    const std::optional<bool> thirdGeneration =
        presetManager != nullptr ? presetManager->IsThirdGenerationKeyboard() : std::optional<bool>();
    // The first category is entered at once without a manager or for a keyboard known not to be of
    // the third generation. While the generation is unknown, the position stays at the root.
    if (presetManager == nullptr || (thirdGeneration.has_value() && !*thirdGeneration))
        EnterNavigationEntry(3, true);
}

void PresetBrowserController::BrowseNavigationRelative(std::int32_t steps)
{
    NavigationNode* node = currentNavigationNode;
    if (node == nullptr || node->parent == nullptr)
        return;
    node->selectedIndex = -1;
    UpdateNavigationHighlight();
    NavigationNode* parent = node->parent;
    currentNavigationNode = parent;
    // The grandparent's filter has to be set again, as a sibling list depends on it.
    // SelectNavigationItem works on the current node, so that node is swapped for the call and put
    // back.
    if (parent->parent != nullptr && parent->parent->filterController != nullptr)
    {
        currentNavigationNode = parent->parent;
        SelectNavigationItem();
        currentNavigationNode = parent;
    }
    MoveNavigationIndex(steps, 0, true);
    // Leaves this node for its parent, moves there and enters the result, so the step leads to the
    // neighbouring list at the same depth.
    EnterNavigationEntry(2, true);
}

void PresetBrowserController::MoveNavigationIndex(std::int32_t steps, std::int32_t reason, bool singleStep)
{
    NavigationNode* node = currentNavigationNode;
    if (node == nullptr)
    {
        currentNavigationNode = &navigationRoot;
        // Without a current node, browsing starts at the types if the root has such an entry. The
        // steps are not used in this case.
        for (std::size_t i = 0; i < navigationRoot.children.size(); ++i)
            if (navigationRoot.children[i]->kind == NavigationNode::kTypes)
            {
                navigationRoot.selectedIndex = static_cast<std::int32_t>(i);
                EnterNavigationEntry(reason, true);
                return;
            }
        NavigateBack(true);
        return;
    }
    if (node->children.empty())
    {
        // A node without children has no entries to move through, so the steps go to the presets
        // if the keyboard can browse them. Otherwise the position goes up, and up once more when
        // that ends on the sub-types.
        if (capabilityFlags[1])
            GetRelativePreset(RelativeStep{steps, 0.0f});
        else
        {
            NavigateBack(true);
            if (currentNavigationNode != nullptr && currentNavigationNode->kind == NavigationNode::kSubtypes)
                NavigateBack(true);
        }
        return;
    }
    const auto count = static_cast<std::int32_t>(node->children.size());
    const std::int32_t old = node->selectedIndex;
    std::int32_t index = 0;
    if (node->hasItems)
        index = node->filterController != nullptr ? node->filterController->NextIndex(old, steps, singleStep) : old;
    else if (node->filterController != nullptr && node->filterController->wrapNavigation)
        index = ((count + old + steps) % count + count) % count;
    else
        index = std::clamp(old + steps, 0, count - 1);
    // A step back that does not move, or that starts without a selection, means going past the top
    // of the list. The capability flags decide whether that shows a back entry, does nothing or
    // leaves the list.
    if (steps < 0 && (index == old || old == -1))
    {
        if (capabilityFlags[3] && node->kind == NavigationNode::kSubtypes)
        {
            // Puts the position on the back entry above the first sub-type. EnterNavigationEntry
            // then goes back instead of applying a filter, and any ordinary move clears the mark
            // again.
            node->isBack = true;
            node->selectedIndex = -1;
            return;
        }
        if (capabilityFlags[6] && node->kind == NavigationNode::kSubtypes)
            return;
        if (!capabilityFlags[1])
        {
            if (node->kind == NavigationNode::kTypes)
                currentNavigationNode = nullptr;
            else
                NavigateBack(true);
            return;
        }
    }
    node->isBack = false;
    node->selectedIndex = index;
    ClickNavigationComponent(node);
    UpdateNavigationHighlight();
}

void PresetBrowserController::EnterNavigationEntry(std::int32_t reason, bool click)
{
    NavigationNode* node = currentNavigationNode;
    if (node == nullptr)
        return;
    if (node->isBack)
    {
        node->isBack = false;
        NavigateBack(true);
        return;
    }
    browsingScroll = 0.0f;
    std::int32_t i = node->selectedIndex;
    // The name is read before the entry is applied, because applying it filters anew and can
    // change the list that the index refers to.
    const std::string item = GetNavigationItemName(*node, i);
    ApplyNavigationEntry(click);
    // Applying an entry can click components or change the browse mode, so the current node is
    // read again and may be gone.
    node = currentNavigationNode;
    if (node == nullptr)
        return;
    // Such a keyboard does not go down into a plain item list: the filter is applied, and the
    // position stays on the list above. For a sub-type, its type, whose name the node carries, is
    // selected as well.
    if (capabilityFlags[2] && !node->children.empty())
    {
        const NavigationNode* entryNode =
            node->hasItems ? node->children.front().get()
                           : node->ChildAt(std::clamp(i, 0, static_cast<std::int32_t>(node->children.size()) - 1));
        if (entryNode != nullptr && entryNode->kind == NavigationNode::kItemList)
        {
            if (node->kind == NavigationNode::kSubtypes)
                typesController.SetSelectedItems({node->name}, false);
            if (!capabilityFlags[1])
            {
                browsingCategories = false;
                if (browserComponent != nullptr)
                    browserComponent->EndFilterBrowsing();
            }
            return;
        }
    }
    if (node->children.empty())
        return;
    const std::size_t entries = CountNavigationEntries(*node);
    // Covers the -1 of a list without a selection and an index left over from a longer list.
    // Entering then goes to the first child.
    if (i < 0 || static_cast<std::size_t>(i) >= entries)
        i = 0;
    NavigationNode* next = nullptr;
    if (node->hasItems)
    {
        // The one child serves all items and takes the name of the item entered. Entering Bass in
        // the type list names the child Bass, and a sub-type list later uses that name to select
        // its type.
        next = node->children.front().get();
        next->name = item;
    }
    else
        next = node->ChildAt(std::min(i, static_cast<std::int32_t>(node->children.size()) - 1));
    if (next == nullptr)
        return;
    currentNavigationNode = next;
    if (next->children.empty())
    {
        // The third-generation keyboard's filter screen stays on the list the
        // item was chosen in: the encoder goes on browsing that list, and
        // Back steps up from it.
        const std::optional<bool> thirdGeneration =
            presetManager != nullptr ? presetManager->IsThirdGenerationKeyboard() : std::optional<bool>();
        // An unknown generation counts as not third here, so the keyboard leaves filter mode
        // below.
        const bool staysOnList = thirdGeneration.value_or(false);
        if (staysOnList)
        {
            currentNavigationNode = node;
            // A sub-type keeps its type chosen too, so that the list stays
            // that type's and the entry the one chosen.
            if (node->kind == NavigationNode::kSubtypes)
                typesController.SetSelectedItems({node->name}, true);
            // Looked up by name, since the filter just applied may have moved the item to another
            // position.
            if (node->hasItems && node->filterController != nullptr)
                node->selectedIndex = node->filterController->IndexOfItem(item);
            UpdateNavigationHighlight();
        }
        // A zero step selects a preset in the filtered list and shows it, without loading it.
        GetRelativePreset(RelativeStep{});
        if (browserComponent != nullptr)
            browserComponent->EndFilterBrowsing();
        if (presetManager != nullptr && !staysOnList)
            presetManager->SetHardwareFilterMode(false);
    }
    else
    {
        // Starting from -1 and going one forward asks the controller for its first usable entry,
        // which need not be index 0. A node without this flag keeps the entry it had.
        if (next->resetOnEnter)
            next->selectedIndex = next->hasItems && next->filterController != nullptr
                                      ? next->filterController->NextIndex(-1, 1, true)
                                      : 0;
        UpdateNavigationHighlight();
        // Reason 3 comes from NavigateBack. Stopping here keeps the automatic entering below from
        // going straight back into the list that was just left.
        if (reason == 3)
        {
            OnNavigationChanged(3);
            if (next->kind == NavigationNode::kPlaylist && playlistController != nullptr)
                playlistController->OpenPlaylistByName(item);
            return;
        }
        // A list without a real choice is entered straight away: mode 1 needs exactly one active
        // entry and applies its filter, while mode 2 also accepts none and passes click as false.
        // Each nested call starts one level further down.
        if (next->hasItems && next->mode != 0 && next->filterController != nullptr)
        {
            const std::size_t active = next->filterController->GetActiveIndexes().size();
            if (active == 1 && next->mode == 1)
                EnterNavigationEntry(1, true);
            else if (active <= 1 && next->mode == 2)
                EnterNavigationEntry(1, false);
        }
    }
    // Reason 0 moves without a notice, as when BrowseNavigationRelative passes it to
    // MoveNavigationIndex. The node reported is the one finally reached, after any automatic
    // entering.
    if (reason != 0)
        OnNavigationChanged(reason);
    if (currentNavigationNode != nullptr && currentNavigationNode->kind == NavigationNode::kPlaylist &&
        playlistController != nullptr)
        playlistController->OpenPlaylistByName(item);
}

void PresetBrowserController::ApplyNavigationEntry(bool click)
{
    NavigationNode* node = currentNavigationNode;
    if (node == nullptr)
        return;
    if (node->children.empty())
    {
        if (capabilityFlags[1])
            LoadBrowsedPreset();
        return;
    }
    if (node == &navigationRoot && browserComponent != nullptr &&
        !browserComponent->IsButtonShownAndOn("All Sounds Button"))
    {
        browserComponent->EmitSignal("OpenGuiPageLibrary");
        browserComponent->SetHomePageFlag(browserComponent->IsHomePageShown());
        browserComponent->EmitSignal("OpenGuiPageExplore");
    }
    // Looked up before the selection below, which can change the node's index. The clamp turns an
    // index of -1 into the first child.
    NavigationNode* entryNode =
        node->hasItems
            ? node->children.front().get()
            : node->ChildAt(std::clamp(node->selectedIndex, 0, static_cast<std::int32_t>(node->children.size()) - 1));
    // Without click the filter of this node stays as it is, and only the component or mode of the
    // entry is applied.
    if (click)
        SelectNavigationItem();
    if (entryNode == nullptr)
        return;
    // A component does its own switching when clicked. Liked sounds and tags without a component
    // change the browse mode directly.
    if (entryNode->component != nullptr)
        ClickNavigationComponent(entryNode);
    else if (entryNode->kind == NavigationNode::kLikedSounds)
        SetBrowseMode(1, true);
    else if (entryNode->kind == NavigationNode::kUserTag)
    {
        // The tag name is set before the mode, because the preset query binds the current tag name
        // as soon as tag mode filters.
        tagList->SetCurrentTagName(model.GetTagNameFromDisplayName(entryNode->name));
        tagList->RefreshViewLater();
        SetBrowseMode(2, true);
    }
}

void PresetBrowserController::SelectNavigationItem()
{
    NavigationNode* node = currentNavigationNode;
    if (node == nullptr || node->filterController == nullptr)
        return;
    const std::string item = GetNavigationItemName(*node, node->selectedIndex);
    // All on a list that offers it is not a name to filter by, so the selections stay untouched.
    // For any other item the remaining filters are cleared first, which is why callers have to set
    // a parent's filter again.
    if (!(node->filterController->HasAllItem() && item == "All"))
    {
        ClearAllFilters(false);
        node->filterController->SetSelectedItems({item}, true);
    }
    RebuildActiveFilters();
}

void PresetBrowserController::UpdateNavigationHighlight()
{
    NavigationNode* node = currentNavigationNode;
    if (node == nullptr)
        return;
    // The tag and playlist highlights are cleared first and set again further down only if this
    // node calls for it, so none remains from the node before.
    tagList->HighlightTag("");
    if (playlistController != nullptr)
        playlistController->SetHighlightIndex(-1);
    if (node->filterController != nullptr)
        node->filterController->SetHoveredIndex(node->selectedIndex, browsingScroll);
    // The items of such a list are drawn by the filter controller, which has the index already.
    // The single child's component is hovered only at the first position.
    if (node->hasItems)
    {
        if (!node->children.empty())
            ShowHovered(node->children.front()->component, node->selectedIndex == 0);
    }
    else
    {
        for (std::size_t i = 0; i < node->children.size(); ++i)
        {
            NavigationNode& child = *node->children[i];
            const bool at = static_cast<std::int32_t>(i) == node->selectedIndex;
            ShowHovered(child.component, at);
            // A tag without a component of its own is highlighted through the tag list, by its
            // name.
            if (at && child.kind == NavigationNode::kUserTag && child.component == nullptr)
                tagList->HighlightTag(child.name);
        }
    }
    // -1 is let through to remove the highlight. The test for it comes first because the
    // conversion to size_t would turn it into a huge number.
    if (node->kind == NavigationNode::kPlaylists && playlistController != nullptr &&
        (node->selectedIndex == -1 ||
         static_cast<std::size_t>(node->selectedIndex) < playlistController->GetPlaylistCount()))
        playlistController->SetHighlightIndex(node->selectedIndex);
}

//--- The keyboard controllers' interface ------------------------------------------

BrowseDisplayRecord PresetBrowserController::ToDisplayRecord(const NavigationEntry& entry)
{
    // The flag for the current preset travels as 1 or 0, since the record carries a number in its
    // place.
    return {entry.categoryName, entry.text, entry.extraText, entry.isCurrentPreset ? 1 : 0};
}

BrowseDisplayRecord PresetBrowserController::BrowseFilter(const BrowseMovement& movement, bool singleStep)
{
    return ToDisplayRecord(BrowseCategoryRelative({movement.mSteps, movement.mFraction}, singleStep));
}

BrowseDisplayRecord PresetBrowserController::ValidateFilter()
{
    return ToDisplayRecord(ValidateNavigationEntry(true));
}

void PresetBrowserController::AnnounceFilter(const BrowseDisplayRecord& record)
{
    // Turns a record from the keyboard back into an entry. Any number other than zero counts as
    // true.
    AnnounceBrowsing({record.mValue, record.mTitle, record.mDetail, record.mNumber != 0});
}

PresetDataId PresetBrowserController::GetRelativePreset(const BrowseMovement& movement)
{
    return GetRelativePreset(RelativeStep{movement.mSteps, movement.mFraction});
}

void PresetBrowserController::SetHardwareBrowsing(bool active)
{
    hardwareBrowsing = active;
}

bool PresetBrowserController::IsFilterBrowsing() const
{
    return browsingCategories;
}

std::optional<std::int32_t> PresetBrowserController::GetCurrentFilterNodeKind() const
{
    // There is no node after LeaveCategoryBrowsing, for example, so the caller gets an empty value
    // rather than some default kind.
    if (currentNavigationNode == nullptr)
        return std::nullopt;
    return currentNavigationNode->kind;
}

} // namespace Corvane::JuceCorvaneLib

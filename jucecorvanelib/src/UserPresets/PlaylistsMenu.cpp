/*
 * Shows the controller's playlists as a column of button rows and turns clicks, drags and drops on
 * them into controller calls. Row i stands for entry i of the controller's playlist list, so the
 * rows have to be rebuilt when that list changes. The controller owns the list and the current
 * playlist; the menu keeps passing state such as the highlight, the row under a drag and the row
 * opened by hovering. IsItemActive ranks these to decide which row is marked. Two signals ask the
 * surrounding view to show the playlist editor or all sounds.
 */
#include "jucecorvanelib/src/UserPresets/PlaylistsMenu.h"

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetDragSource.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/UserPresets/IPlaylistController.h"
#include "jucecorvanelib/src/UserPresets/PlaylistController.h"
#include "jucecorvanelib/src/UserPresets/PlaylistDetailComponent.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{
// Works without a controller too: the menu then has its signals and slots but no rows. With one,
// the menu makes itself known before the refresh, so the controller can already reach it while it
// refreshes.
PlaylistsMenu::PlaylistsMenu(const std::string& name, IPresetManager* presetManager, IPlaylistController* controller)
    : UserPresetsViewBase(name), mController(controller), mPresetManager(presetManager),
      mWriteArchive(&PlaylistController::WriteArchive)
{
    mDrawSeparators = false;
    RegisterSignalsAndSlots();
    if (mController == nullptr)
        return;
    mController->SetPlaylistsMenu(this);
    if (!mController->currentPlaylist.empty())
    {
        mOpenPlaylistsView();
        // This flag lives in the controller, so InitAfterAllGUILoaded finds it later and fires the
        // signal again when the whole GUI exists.
        mController->menuSynchronised = true;
    }
    mController->RefreshPlaylists();
}

// Unregisters only if the controller still points to this menu. If a newer menu has registered in
// the meantime, clearing the pointer would cut that one off.
PlaylistsMenu::~PlaylistsMenu()
{
    stopTimer();
    if (mController != nullptr && mController->playlistsMenu == this)
        mController->SetPlaylistsMenu(nullptr);
    mOpenPlaylistsView.disconnect_all_slots();
    mOpenAllSoundsView.disconnect_all_slots();
}

std::unique_ptr<PlaylistsMenu> PlaylistsMenu::Create(XmlNode& node, const std::string& name,
                                                     DeclarativeUI::UIBuilder& builder)
{
    IPresetManager* manager = builder.GetPresetManager();
    // A missing manager and a browser controller of another type both end as null here, and so in
    // the exception below. A missing playlist controller does not throw; the menu is then created
    // with a null one.
    auto* browser = manager == nullptr ? nullptr
                                       : dynamic_cast<PresetBrowserController*>(manager->FindPresetBrowserController());
    if (browser == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    auto menu = std::make_unique<PlaylistsMenu>(name, manager,
                                                dynamic_cast<IPlaylistController*>(browser->GetPlaylistController()));
    menu->ReadAttributes(node, builder);
    // Without icon attributes no icon font is looked up.
    if (XMLUtils::HasAttributeWithPrefix("icon-", &node, builder.GetContext().GetStyledNode(&node)))
    {
        menu->mIcon = Button::GetIconAttribute(node, builder);
        menu->mHasIcon = true;
    }
    return menu;
}

void PlaylistsMenu::RegisterSignalsAndSlots()
{
    RegisterSignal("OpenPlaylistsView", &mOpenPlaylistsView);
    RegisterSignal("OpenAllSoundsView", &mOpenAllSoundsView);
    // Clearing the flag stops IsItemActive from marking the current playlist, although
    // currentPlaylist itself keeps its value. The posted Rebuild(false) keeps the rows and only
    // refreshes their layout and state.
    RegisterSlot<void()>("ExitPlaylists", [this] {
        if (mController == nullptr)
            return;
        mController->menuSynchronised = false;
        if (mController->playlistsMenu == nullptr)
            return;
        // The controller outlives the menus: the posted call asks it for the
        // menu it has then.
        IPlaylistController* controller = mController;
        // Becomes null if the menu is deleted before the posted call runs, which then does
        // nothing.
        juce::Component::SafePointer<PlaylistsMenu> self(this);
        juce::MessageManager::callAsync([self, controller] {
            if (self != nullptr && controller->playlistsMenu != nullptr)
                controller->playlistsMenu->Rebuild(false);
        });
    });
    RegisterSlot<void()>("RenameCurrentPlaylist", [this] {
        if (mController != nullptr)
            ShowRenameDialog(mController->currentPlaylist);
    });
    RegisterSlot<void()>("DeleteCurrentPlaylist", [this] {
        if (mController != nullptr)
            ConfirmDelete(mController->currentPlaylist);
    });
    RegisterSlot<void()>("ExportCurrentPlaylist", [this] {
        if (mController != nullptr)
            ExportPlaylist(mController->currentPlaylist);
    });
    RegisterSlot<void()>("DragEnded", [this] {
        HideDraggingLine();
        mDragHover.reset();
        mOpenedByHover.reset();
        UpdateItemsState();
    });
}

void PlaylistsMenu::InitAfterAllGUILoaded()
{
    UserPresetsViewBase::InitAfterAllGUILoaded();
    setVisible(true);
    if (mController == nullptr)
        return;
    // The rows must exist before the controller is asked to highlight one of them, and
    // Rebuild(true) also resets the highlight, so it cannot come later.
    Rebuild(true);
    if (mController->menuSynchronised)
    {
        mOpenPlaylistsView();
        mController->HighlightIndex(mController->highlightIndex, false);
    }
}

PlaylistDetailComponent* PlaylistsMenu::GetPlaylistItem(int index) const
{
    return dynamic_cast<PlaylistDetailComponent*>(GetItem(index));
}

// With true, the rows are made anew in the order of the controller's list, which keeps row and
// list indexes equal. With false, the existing rows are only laid out again, so a changed list
// would not show.
void PlaylistsMenu::Rebuild(bool rebuild)
{
    if (rebuild)
    {
        ClearItems();
        // The old highlight counted rows that are now gone.
        mHighlightedIndex = -1;
        if (mController != nullptr)
            for (const PlaylistSummary& playlist : mController->playlists)
            {
                auto row = std::make_unique<PlaylistDetailComponent>(
                    getName().toStdString() + "_Item_" + std::to_string(GetItemCount()), playlist.name, playlist.idx);
                if (mHasIcon)
                    row->SetIconAttributes(mIcon);
                AddItem(std::move(row));
            }
    }
    UpdateChildrenBounds();
}

// An index of 0 or more overrides both the drag hover and the current playlist in IsItemActive; a
// negative one gives the choice back to them.
void PlaylistsMenu::SetHighlightedIndex(int index)
{
    if (index == mHighlightedIndex)
        return;
    mHighlightedIndex = index;
    UpdateItemsState();
}

// Stacks the visible rows from the top and fits the menu's height to them. With an item height of
// 30, a spacing of 4 and a scale of 1.5, a row is 45 high and a gap 6, so three rows start at 0,
// 51 and 102 and the menu becomes 147 high.
void PlaylistsMenu::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    const float scale = GetScale();
    const int h = static_cast<int>(static_cast<float>(mItemHeight) * scale);
    // Counted beforehand so that the second loop can tell the last visible row, which gets no gap
    // after it.
    int visible = 0;
    for (const auto& row : mItems)
        visible += row->isVisible() ? 1 : 0;
    int y = 0;
    for (const auto& row : mItems)
    {
        if (!row->isVisible())
            continue;
        row->GetTextDrawable().SetFont(GetTextDrawable().GetFont());
        row->setBounds(0, y, getWidth(), h);
        row->repaint();
        y += h;
        if (--visible > 0)
            y += static_cast<int>(scale * mItemSpacing);
    }
    // With no playlists the menu keeps one row's height.
    const int height = std::max(y, h);
    if (height > 0 && height != getHeight())
        setSize(getWidth(), height);
    UpdateItemsState();
    repaint();
}

// The first state that applies decides alone: with row 2 highlighted and a drag over row 0, only
// row 2 is active. The current playlist comes last and is matched by name, so its mark follows it
// when the order changes.
bool PlaylistsMenu::IsItemActive(int index) const
{
    if (mHighlightedIndex >= 0)
        return index == mHighlightedIndex;
    if (mDragHover)
        return index == *mDragHover;
    // The index is checked against the list and not the rows, because GetPlaylist reads the list.
    if (mController != nullptr && mController->menuSynchronised && !mController->currentPlaylist.empty() &&
        index >= 0 && index < static_cast<int>(mController->playlists.size()))
        return mController->GetPlaylist(index).name == mController->currentPlaylist;
    return false;
}

void PlaylistsMenu::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e)
{
    if (dynamic_cast<Button*>(component) == nullptr)
        return;
    mHighlightedIndex = -1;
    if (e.mods.isRightButtonDown())
    {
        OnItemRightClicked(component);
        component->mouseExit(e);
    }
    else if (!e.mouseWasDraggedSinceMouseDown())
        OnItemClicked(IndexOf(component));
    UpdateItemsState();
    if (mController != nullptr)
        mController->OnMenuClicked();
}

// Also called by the hover timer, so a row opens the same way from a click and from a held drag.
// An index outside the list changes no playlist and only renews the layout.
void PlaylistsMenu::OnItemClicked(int index)
{
    if (mController != nullptr && index >= 0 && index < static_cast<int>(mController->playlists.size()))
    {
        // A copy, so the name stays valid whatever SetCurrentPlaylist does to the list.
        const std::string name = mController->GetPlaylist(index).name;
        if (!name.empty())
            mController->SetCurrentPlaylist(name);
    }
    UpdateChildrenBounds();
}

void PlaylistsMenu::DeletePlaylist(const std::string& name)
{
    if (mController == nullptr)
        return;
    // Read before the deletion, which may change the current playlist. Deleting "Live" while
    // "Live" is open leads to all sounds; deleting another playlist leaves the view as it is.
    const std::string current = mController->currentPlaylist;
    mController->DeletePlaylist(name);
    if (name == current)
        mOpenAllSoundsView();
}

// Starts a reorder drag once the mouse is more than kDragThreshold away from the press: 6 pixels
// do nothing, 7 start it.
void PlaylistsMenu::onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e)
{
    auto* row = dynamic_cast<Button*>(component);
    if (row == nullptr || std::lround(e.getDistanceFromDragStart()) <= kDragThreshold)
        return;
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor(this);
    // Drag events keep coming while the mouse moves, so a running drag must not be started again.
    if (container == nullptr || container->isDragAndDropActive())
        return;
    const int index = IndexOf(row);
    mSelection = {index};
    // Remembers the row being moved; itemDropped passes it to MovePlaylist as the source.
    mCurrentIndex = index;
    UpdateItemsState();
    // At least one pixel each way, as an image cannot have an empty side.
    juce::Image image(juce::Image::ARGB, std::max(1, row->getWidth()), std::max(1, row->getHeight()), true);
    {
        juce::Graphics g(image);
        row->paintEntireComponent(g, false);
    }
    image.multiplyAllAlphas(0.7f);
    const juce::Point<int> at = e.getEventRelativeTo(row).getPosition();
    // The container reads the offset and does not keep it.
    const juce::Point<int> offset(-at.x, -row->getHeight() - at.y);
    container->startDragging(juce::var(kReorderDrag), this, juce::ScaledImage(image), false, &offset);
}

// Gives the row after which a dragged row would land: -1 means before the first one, -2 no place
// at all. With rows 45 high at 0 and 51, y = 10 gives -1, y = 30 gives 0, and y = 80 gives 1.
int PlaylistsMenu::GetDropIndex(juce::Point<int> position) const
{
    if (mItems.empty())
        return -2;
    int previousBottom = -1;
    int last = -2;
    int lastBottom = 0;
    for (std::size_t i = 0; i < mItems.size(); ++i)
    {
        const Button& row = *mItems[i];
        if (!row.isVisible())
            continue;
        const int index = static_cast<int>(i);
        // A row's area begins at the bottom of the visible row above, so the gap between them
        // belongs to the lower row. In the example, y = 48 lies in the gap and gives 0.
        const int top = previousBottom < 0 ? row.getY() : previousBottom;
        if (position.x >= row.getX() && position.x < row.getRight() && position.y >= top &&
            position.y < row.getBottom())
            return position.y < row.getY() + row.getHeight() / 2 ? index - 1 : index;
        previousBottom = row.getBottom();
        last = index;
        lastBottom = row.getBottom();
    }
    // Anywhere below the last visible row means after it, whatever the x position.
    if (last >= 0 && (position.y >= getHeight() || position.y >= lastBottom))
        return last;
    return -2;
}

// Accepts the menu's own reorder drag, and others only if their source carries at least one
// preset.
bool PlaylistsMenu::isInterestedInDragSource(const SourceDetails& details)
{
    if (details.sourceComponent.get() == this)
        return true;
    IPresetDragSource* source = IPresetDragSource::Of(details);
    return source != nullptr && source->CountDraggedPresets() > 0;
}

void PlaylistsMenu::itemDragEnter(const SourceDetails&)
{
    mDragHover.reset();
    UpdateItemsState();
}

// A reorder drag only moves the insertion line. A preset drag records the row under the mouse,
// which is later the drop target, and starts the timer that opens it.
void PlaylistsMenu::itemDragMove(const SourceDetails& details)
{
    if (details.sourceComponent.get() == this)
    {
        const int index = GetDropIndex(details.localPosition);
        const Button* row = GetItem(index);
        // When there is no row to draw the line under, it goes to the top edge.
        PlaceDraggingLine(row == nullptr ? 0 : row->getBottom());
        return;
    }
    for (std::size_t i = 0; i < mItems.size(); ++i)
    {
        if (dynamic_cast<PlaylistDetailComponent*>(mItems[i].get()) == nullptr ||
            !mItems[i]->getBounds().contains(details.localPosition))
            continue;
        const int index = static_cast<int>(i);
        // Moving within the hovered row must not reach startTimer, which would begin the wait anew
        // with every movement.
        if (mOpenedByHover == index || mDragHover == index)
            return;
        mDragHover = index;
        UpdateItemsState();
        mDragSource = IPresetDragSource::Of(details);
        startTimer(kHoverOpenMs);
        IPresetDragSource::SetCursorOf(details, juce::MouseCursor::CopyingCursor);
        return;
    }
    // Over a gap or empty space there is no target, so neither the timer nor a drop may act on the
    // row left behind.
    stopTimer();
    mDragHover.reset();
    UpdateItemsState();
}

void PlaylistsMenu::timerCallback()
{
    // Timers repeat until stopped, and one opening per hover is enough.
    stopTimer();
    if (!mDragHover || mDragSource == nullptr)
        return;
    mOpenedByHover = mDragHover;
    OnItemClicked(*mDragHover);
}

void PlaylistsMenu::EndPresetDrag()
{
    mDragSource = nullptr;
    mDragHover.reset();
    UpdateItemsState();
}

void PlaylistsMenu::itemDragExit(const SourceDetails& details)
{
    stopTimer();
    IPresetDragSource::SetCursorOf(details, juce::MouseCursor::NormalCursor);
    HideDraggingLine();
    mOpenedByHover.reset();
    EndPresetDrag();
}

// For a reorder, the drop position decides; for presets, the row recorded by itemDragMove does.
void PlaylistsMenu::itemDropped(const SourceDetails& details)
{
    stopTimer();
    IPresetDragSource::SetCursorOf(details, juce::MouseCursor::NormalCursor);
    mOpenedByHover.reset();
    if (details.sourceComponent.get() == this)
    {
        HideDraggingLine();
        // The drop index is passed on as it is, so MovePlaylist can receive -1 or -2.
        if (mController != nullptr)
            mController->MovePlaylist(mCurrentIndex, GetDropIndex(details.localPosition));
        return;
    }
    IPresetDragSource* source = IPresetDragSource::Of(details);
    // Requires the same source that itemDragMove recorded, so a drop without a hovered row adds
    // nothing.
    if (mDragHover && mDragSource != nullptr && source == mDragSource && mController != nullptr)
        DropOnRow(details, *source);
    EndPresetDrag();
}

// Expects a hovered row and a controller, both checked by itemDropped. The drag's description
// tells copied editor entries from presets of the result list; other descriptions are ignored.
void PlaylistsMenu::DropOnRow(const SourceDetails& details, IPresetDragSource& source)
{
    PlaylistDetailComponent* row = GetPlaylistItem(*mDragHover);
    if (row == nullptr)
        return;
    const std::string name = mController->GetPlaylist(*mDragHover).name;
    if (details.description.toString() == kEditorDrag)
    {
        std::vector<PlaylistSongInfo> songs;
        mController->ReadSongs(name, songs);
        // A playlist without songs first gets one, so that the pasted entries have a song to go
        // into.
        if (songs.empty())
        {
            std::string error;
            if (!mController->AddSong(name, mController->NextFreeSongName(name), error, false))
                ShowInfoPopup("Error", error);
        }
        if (auto* concrete = dynamic_cast<PlaylistController*>(mController))
            concrete->PasteCopiedElements(-2, name);
        if (name == mController->currentPlaylist)
            mController->OnPlaylistSaved(name);
        return;
    }
    if (details.description.toString() != kResultListDrag)
        return;
    IPlaylistController::BrowserPresetList presets;
    for (IPresetDragSource::DraggedPreset& preset : source.TakeDraggedPresets())
    {
        if (mPresetManager != nullptr)
            mPresetManager->AddUsageEvent("Preset", "DropInPlaylist", preset.id.ToJson());
        // Only the PresetData part of the dragged preset is kept, so its path is passed beside it.
        presets.emplace_back(static_cast<const PresetData&>(preset), preset.path);
    }
    mController->InsertBrowserPresets(presets, row->GetPlaylistName(), -1);
}

} // namespace Corvane::JuceCorvaneLib

// The playlist editor's rows dragged out and the drops on it.

#include "jucecorvanelib/src/UserPresets/PlaylistComponent.h"

#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/UserPresets/PlaylistController.h"
#include "jucecorvanelib/src/UserPresets/SongDetailComponent.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/scrolling/ZoomableComponent.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{
namespace
{
constexpr int kPresetReadingFlags = 3;
constexpr float kDragImageOpacity = 0.7f;
} // namespace

// Counts the entries that CopySelection left in copiedEntries when the drag began, not the rows in
// mSelection, so the figure does not follow later changes of the selection. A drag of songs, or no
// controller, counts as 0.
int PlaylistComponent::GetNbDraggedPresets()
{
    return mSelectionKind == kPresets && mController != nullptr ? static_cast<int>(mController->copiedEntries.size())
                                                                 : 0;
}

// mSelection is an ordered set, so the first dragged preset is the one highest in the list,
// whichever row the mouse took hold of. Row 0 is refused because it holds a song; the answer is
// then an empty string, as it is when nothing is dragged.
std::string PlaylistComponent::GetFirstDraggedPresetPath()
{
    if (GetNbDraggedPresets() == 0 || mSelection.empty())
        return {};
    const int first = *mSelection.begin();
    return first > 0 && IsPresetRow(first) ? mController->entries[static_cast<std::size_t>(first)].preset.filePath
                                           : std::string();
}

// Reads the preset files from disk when called, in row order. An unreadable file is logged and
// skipped, so the result can be shorter than GetNbDraggedPresets says.
std::vector<IPresetDragSource::DraggedPreset> PlaylistComponent::GetDraggedPresets()
{
    std::vector<DraggedPreset> presets;
    if (mSelectionKind != kPresets || mController == nullptr)
        return presets;
    for (int row : mSelection)
    {
        if (row <= 0 || !IsPresetRow(row))
            continue;
        DraggedPreset preset;
        preset.path = mController->entries[static_cast<std::size_t>(row)].preset.filePath;
        if (!PresetData::ReadPresetFile(preset.path, preset, kPresetReadingFlags))
        {
            CLOG("playlists", CLog::kError, "Preset " + preset.path + " could not be read");
            continue;
        }
        presets.push_back(std::move(preset));
    }
    return presets;
}

// Runs again on each mouse move of a held button, so it has to find out whether a drag should
// start now. Once startDragging has run, isDragAndDropActive turns the later calls away, and the
// selection and the copied entries stay as they were at the start.
void PlaylistComponent::onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e)
{
    const int index = IndexOf(component);
    if (index < 0 || std::lround(e.getDistanceFromDragStart()) <= kDragThreshold || mController == nullptr)
        return;
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor(this);
    if (container == nullptr || container->isDragAndDropActive())
        return;
    // Dragging a selected row takes the whole selection along. Any other row replaces the
    // selection, unless command is held and the row is of the same kind, since a selection must
    // not mix songs and presets. With presets 2 and 3 selected, dragging preset 5 gives {5}, or
    // {2, 3, 5} with command.
    if (mSelection.count(index) == 0)
    {
        if (!e.mods.isCommandDown() || KindOf(index) != mSelectionKind)
            mSelection.clear();
        mSelection.insert(index);
    }
    mCurrentIndex = index;
    mSelectionKind = KindOf(index);
    UpdateItemsState();
    // With usePrepared set, itemDragMove and itemDropped would take this drag for one from
    // outside, so it is cleared before the drag starts.
    prepared.clear();
    usePrepared = false;
    // The copy has to be made here: DropOwnRows moves or pastes the copied presets, not the rows
    // selected when the mouse is released.
    if (PlaylistController* controller = Concrete())
    {
        std::set<std::int32_t> rows(mSelection.begin(), mSelection.end());
        controller->CopySelection(rows);
    }
    // The list may show another playlist by the time of the drop. DropOwnRows compares the two
    // names to choose between moving and pasting.
    mDragSourcePlaylist = mController->currentPlaylist;
    Button* dragged = GetItem(index);
    // The drag image stacks the selected rows: two rows 24 high, 300 and 280 wide, make an image
    // of 300 by 48. Starting the width at 1 and raising the height to at least 1 avoids an empty
    // image.
    int height = 0;
    int width = 1;
    for (int row : mSelection)
        if (Button* item = GetItem(row))
        {
            height += item->getHeight();
            width = std::max(width, item->getWidth());
        }
    juce::Image image(juce::Image::ARGB, width, std::max(1, height), true);
    int y = 0;
    int draggedTop = 0;
    {
        juce::Graphics g(image);
        for (int row : mSelection)
        {
            Button* item = GetItem(row);
            if (item == nullptr)
                continue;
            // Remembers where the grabbed row lies in the stack, which the offset below needs.
            if (item == dragged)
                draggedTop = y;
            // setOrigin adds to the current origin, so without restoring the state on each pass
            // the rows would drift further down than y.
            juce::Graphics::ScopedSaveState state(g);
            g.setOrigin(0, y);
            item->paintEntireComponent(g, false);
            y += item->getHeight();
        }
    }
    image.multiplyAllAlphas(kDragImageOpacity);
    const juce::Point<int> at = e.getEventRelativeTo(dragged).getPosition();
    // Places the image so that the grabbed row stays under the mouse at the point where it was
    // taken. With that row 24 down the stack and grabbed at (10, 5), the offset is (-10, -29).
    const juce::Point<int> offset(-at.x, -draggedTop - at.y);
    // The description lets isInterestedInDragSource of another playlist list recognise such a drag
    // and refuse it. The false keeps other JUCE windows from taking the drop.
    container->startDragging(juce::var(kDragDescription), this, juce::ScaledImage(image), false, &offset);
    mItemDraggedRestricted();
}

// Answers with the row after which something would be inserted, not simply the row hit: the upper
// half of a row gives the row before it, the lower half the row itself. For row 3 at 60 to 80, y
// 65 gives 2 and y 75 gives 3. -2 means no place at all, while -1, possible only with adjust,
// means before the first row.
int PlaylistComponent::GetItemIndexAt(juce::Point<int> position, bool adjust) const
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
        // A gap between two rows belongs to the lower one. With row 0 at 0 to 20 and row 1 at 24
        // to 44, y 22 hits row 1 above its middle and gives 0. Hidden rows are passed over and
        // leave no gap.
        const int top = previousBottom < 0 ? row.getY() : previousBottom;
        if (position.x >= row.getX() && position.x < row.getRight() && position.y >= top &&
            position.y < row.getBottom())
        {
            int result = position.y < row.getY() + row.getHeight() / 2 && index > 0 ? index - 1 : index;
            // The upper half of row 0 gives 0 above, so songs need this step to be droppable
            // before the first one: with row 0 at the top and 20 high, y 5 turns 0 into -1.
            if (adjust && mSelectionKind == kSongs && position.y < row.getHeight() / 2)
                --result;
            return result;
        }
        previousBottom = row.getBottom();
        last = index;
        lastBottom = row.getBottom();
    }
    // Below the last visible row the answer is that row, so a drop there appends. The x position
    // is not looked at here, unlike beside the rows, where the answer is -2.
    if (last >= 0 && (position.y >= getHeight() || position.y >= lastBottom))
        return last;
    return -2;
}

// Presets may land after any row, but a song dropped among another song's presets would split
// them, so songs snap to a song boundary. Take songs at rows 0 and 3, presets between, rows 20
// high: y 55 is nearer to row 3's top at 60 and gives 2; y 25 is nearer to row 0's top and gives
// -1.
int PlaylistComponent::GetDropIndex(juce::Point<int> position, bool songsDragged) const
{
    const int result = GetItemIndexAt(position, true);
    if (result == -2 || !songsDragged || result == GetItemCount() - 1 || mController == nullptr)
        return result;
    // Songs go between songs: the boundary nearer to the drop.
    int songRow = std::max(result, 0);
    while (songRow > 0 && !IsSongRow(songRow))
        --songRow;
    int nextSong = songRow + 1;
    while (nextSong < GetItemCount() && !IsSongRow(nextSong))
        ++nextSong;
    const Button* song = GetItem(songRow);
    const Button* next = GetItem(nextSong);
    if (song == nullptr)
        return result;
    // After the last song there is no next song row, so the bottom of the list is the second
    // boundary. nextSong then equals the item count, and the result is the last row.
    const int nextTop = next != nullptr ? next->getY() : GetItem(GetItemCount() - 1)->getBottom();
    const bool nearer = std::abs(position.y - song->getY()) <= std::abs(position.y - nextTop);
    return nearer ? songRow - 1 : nextSong - 1;
}

bool PlaylistComponent::isInterestedInDragSource(const SourceDetails& details)
{
    if (details.sourceComponent.get() == this)
        return true;
    return IPresetDragSource::Of(details) != nullptr && details.description.toString() != kDragDescription;
}

void PlaylistComponent::itemDragMove(const SourceDetails& details)
{
    mDragOver = true;
    // A drag that began here still counts as foreign while usePrepared is set. itemDropped makes
    // the same test, so the line shown and the drop made agree; change both together.
    const bool own = details.sourceComponent.get() == this && !usePrepared;
    const int index = GetDropIndex(details.localPosition, own && mSelectionKind == kSongs);
    if (own)
    {
        // The line goes under the row after which the drop inserts. -2 hides it, and an index for
        // which GetItem has no row puts it at the very top.
        if (index == -2)
            HideDraggingLine();
        else if (const Button* row = GetItem(index))
            PlaceDraggingLine(row->getBottom());
        else
            PlaceDraggingLine(0);
    }
    else
    {
        int under = -1;
        for (int i = 0; i < GetItemCount(); ++i)
            if (GetItem(i)->isVisible() && GetItem(i)->getBounds().contains(details.localPosition))
                under = i;
        // Walks up from the row under the mouse to the song it belongs to: over preset 4 below
        // song 3, the target is 3.
        while (under > 0 && !IsSongRow(under))
            --under;
        const int target = IsSongRow(under) ? under : -1;
        // Mouse moves come in quick succession, so the rows are refreshed only when the target
        // song changes.
        if (target != mDragTargetSongRow)
        {
            mDragTargetSongRow = target;
            UpdateItemsState();
        }
        if (index < 0)
            HideDraggingLine();
        else if (const Button* next = GetItem(index + 1))
            PlaceDraggingLine(next->getY());
        else if (const Button* lastRow = GetItem(GetItemCount() - 1))
            PlaceDraggingLine(lastRow->getBottom());
    }
    if (mZoomable != nullptr)
        mZoomable->UpdateDragAutoScroll(details.localPosition.y);
}

// Shared by leaving and dropping. The target row is reset before UpdateItemsState, so that the
// refresh no longer works with the old target.
void PlaylistComponent::EndDrag(const SourceDetails&)
{
    mDragTargetSongRow = -1;
    UpdateItemsState();
    HideDraggingLine();
    mDragOver = false;
    repaint();
}

void PlaylistComponent::itemDragExit(const SourceDetails& details)
{
    EndDrag(details);
}

void PlaylistComponent::itemDropped(const SourceDetails& details)
{
    mDropInProgress = true;
    mItemDropped();
    const bool own = details.sourceComponent.get() == this && !usePrepared;
    if (own)
    {
        // The place is worked out again from the drop position rather than taken from the line. -1
        // is a valid place, before the first row; only -2 makes the drop do nothing.
        const int index = GetDropIndex(details.localPosition, mSelectionKind == kSongs);
        if (index >= -1)
            DropOwnRows(index);
    }
    else if (IPresetDragSource* source = IPresetDragSource::Of(details))
        DropExternalPresets(details, *source);
    EndDrag(details);
    IPresetDragSource::SetCursorOf(details, juce::MouseCursor::NormalCursor);
    mDropInProgress = false;
}

// Presets are moved within their own playlist, but pasted if the list has switched to another
// since the drag began. Songs go through their song records, since an entry row and a song's idx
// count differently.
void PlaylistComponent::DropOwnRows(int index)
{
    if (mController == nullptr)
        return;
    const std::string playlist = mController->currentPlaylist;
    if (mSelectionKind == kPresets)
    {
        PlaylistController* controller = Concrete();
        if (mDragSourcePlaylist != playlist)
        {
            if (controller != nullptr)
                controller->PasteCopiedElements(index, "");
        }
        else
        {
            std::vector<PlaylistPresetInfo> moved;
            for (const PlaylistEntry& entry : mController->copiedEntries)
                if (!entry.isSong)
                    moved.push_back(entry.preset);
            mController->MovePresets(playlist, mController->entries, moved, index);
        }
    }
    else if (mSelectionKind == kSongs)
    {
        const PlaylistSongInfo target = mController->GetSongOfEntry(index);
        std::set<std::int32_t> rows(mSelection.begin(), mSelection.end());
        const std::vector<PlaylistSongInfo> moved = mController->GetSelectedSongs(rows);
        // Index -1 lies before every song, so -1 is passed on instead of the idx looked up for it.
        mController->MoveSongs(playlist, mController->songs, moved, index < 0 ? -1 : target.idx);
    }
    mController->RefreshCurrentPlaylist();
}

void PlaylistComponent::DropExternalPresets(const SourceDetails& details, IPresetDragSource& source)
{
    if (mController == nullptr)
        return;
    const int index = GetDropIndex(details.localPosition, false);
    // Tested before TakeDraggedPresets, so a drop that misses the rows takes nothing from the
    // source.
    if (index < -1)
        return;
    IPlaylistController::BrowserPresetList presets;
    for (DraggedPreset& preset : source.TakeDraggedPresets())
        presets.emplace_back(static_cast<const PresetData&>(preset), preset.path);
    if (presets.empty())
        return;
    const std::string playlist = mController->currentPlaylist;
    // Works in two steps: the presets are added with position -1, then MoveLastEntries brings as
    // many entries from the end to the drop place. Three presets dropped after row 4 lead to a
    // move of 3 entries to 4. The order matters, since the second step finds them only by their
    // being last.
    mController->InsertBrowserPresets(presets, playlist, -1);
    mController->MoveLastEntries(playlist, static_cast<std::int32_t>(presets.size()), index);
}

} // namespace Corvane::JuceCorvaneLib

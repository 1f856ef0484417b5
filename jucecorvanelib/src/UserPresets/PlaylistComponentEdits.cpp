// The playlist editor's menus, name popups, copy, paste and delete.

#include "jucecorvanelib/src/UserPresets/PlaylistComponent.h"

#include "jucecorvanelib/src/DeclarativeUI/IBrowserPopups.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/dialogs/TextInputPopup.h"
#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/UserPresets/PlaylistController.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/inputs/MenuRunner.h"

namespace Corvane::JuceCorvaneLib
{
namespace
{
constexpr std::size_t kMaxNameLength = 32;
// Applies to each name typed through ShowNamePopup, for playlists, songs and presets alike.
// Slashes, backslashes and colons are not in the set, nor are accented letters.
constexpr const char* kNameCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'";
} // namespace

// A command on a row inside the selection acts on the whole selection; on a row outside it, on
// that row alone. With {2, 3} selected, current row 3 gives {2, 3} and current row 5 gives {5}. A
// current index of -1 outside the selection gives an empty set.
std::set<int> PlaylistComponent::ActedRows() const
{
    if (mSelection.count(mCurrentIndex) != 0)
        return mSelection;
    return mCurrentIndex >= 0 ? std::set<int>{mCurrentIndex} : std::set<int>{};
}

void PlaylistComponent::ShowItemContextMenu(int index)
{
    Button* row = GetItem(index);
    if (row == nullptr || mController == nullptr)
        return;
    const bool copied = !mController->copiedEntries.empty();
    // Asks GetDropIndex about a point just inside the bottom left corner of the row, as if
    // something were dropped there. For presets this gives the row itself, so the paste lands
    // after it; for songs it snaps to a song boundary. With nothing copied, -2 keeps Paste
    // disabled.
    const int paste = copied ? GetDropIndex({row->getX() + 1, row->getBottom() - 1}, mSelectionKind == kSongs) : -2;
    const bool selection = !mSelection.empty();
    juce::PopupMenu menu;
    menu.addItem(kRenameItem, "Rename", mCurrentIndex >= 0);
    if (mSelectionKind == kPresets)
        menu.addItem(kCopyItem, "Copy", selection);
    menu.addItem(kPasteItem, "Paste", copied && paste >= -1);
    menu.addItem(kDeleteItem, "Delete", selection);
    if (mSelectionKind == kPresets)
        menu.addItem(kDuplicateItem, "Duplicate", selection);
    // The answer comes through a callback that may run after this component is gone, so the
    // pointer is tested there before use.
    juce::Component::SafePointer<PlaylistComponent> self(this);
    const bool song = KindOf(index) == kSongs;
    MenuRunner::Show(menu, *row, [self, index, song, paste](int result) {
        if (self == nullptr)
            return;
        switch (result)
        {
        case kCopyItem: self->CopySelected(); break;
        case kRenameItem:
            if (song)
                self->ShowRenameSongPopup(index);
            else
                self->ShowRenamePresetPopup(index);
            break;
        case kPasteItem: self->PasteAt(paste); break;
        case kDeleteItem: self->ConfirmDeleteEntries(); break;
        // Duplicate is posted, as PasteAt does for itself, so that the list is not rebuilt from
        // within the menu's callback.
        case kDuplicateItem: self->PostToSelf([](PlaylistComponent& view) { view.Duplicate(); }); break;
        // A result that matches no item changes no entries and only refreshes the rows' state.
        default: self->UpdateItemsState();
        }
    });
}

// Only Save As is carried out here, through ShowSaveAsPopup. Renaming, exporting and deleting a
// playlist are handed to the owner's callbacks.
void PlaylistComponent::ShowPlaylistMenu()
{
    if (mController == nullptr)
        return;
    const std::string term = mController->GetPlaylistTerm(false);
    juce::PopupMenu menu;
    menu.addItem(kRenamePlaylistItem, "Rename " + term);
    menu.addItem(kSaveAsItem, "Save " + term + " As");
    menu.addItem(kExportItem, "Export " + term);
    menu.addItem(kDeletePlaylistItem, "Delete " + term);
    juce::Component::SafePointer<PlaylistComponent> self(this);
    MenuRunner::Show(menu, *this, [self](int result) {
        if (self == nullptr)
            return;
        switch (result)
        {
        case kRenamePlaylistItem: self->mRenamePlaylist(); break;
        case kSaveAsItem: self->ShowSaveAsPopup(); break;
        case kExportItem: self->mExportPlaylist(); break;
        case kDeletePlaylistItem: self->mDeletePlaylist(); break;
        default: break;
        }
    });
}

// The name popups for songs, presets and Save As all pass through here. onOk does the edit and
// returns false with a text in error if it fails; the text is then shown in an info popup. Nothing
// is shown if there is no popup or no controller.
void PlaylistComponent::ShowNamePopup(const std::string& title, const std::string& initial,
                                      std::function<bool(PlaylistComponent&, const std::string&, std::string&)> onOk)
{
    TextInputPopup* popup = GetTextInputPopup();
    if (popup == nullptr || mController == nullptr)
        return;
    ITextInputPopup& dialog = *popup;
    dialog.SetTitle(title);
    dialog.SetIconText("");
    dialog.SetText(initial);
    dialog.SetInputRestrictions(kMaxNameLength, kNameCharacters);
    // An empty handler is set so that cancelling runs nothing left over from another use of the
    // popup.
    dialog.SetCancelHandler({});
    juce::Component::SafePointer<PlaylistComponent> self(this);
    dialog.SetConfirmHandler([self, onOk = std::move(onOk)](const std::string& entered) {
        // The controller is tested again when the user confirms, as it may have gone since the
        // popup opened. The onOk functions rely on this and use view.mController without a test of
        // their own.
        if (self == nullptr || self->mController == nullptr)
            return true;
        std::string error;
        if (!onOk(*self, entered, error))
            self->ShowInfoPopup("Error", error);
        return true;
    });
    dialog.Show();
}

void PlaylistComponent::ShowSaveAsPopup()
{
    if (mController == nullptr)
        return;
    // The name is kept from when the popup opens, so the copy is made of that playlist even if
    // another becomes current before the user confirms.
    const std::string playlist = mController->currentPlaylist;
    ShowNamePopup("Save " + mController->GetPlaylistTerm(false) + " As", playlist,
                  [playlist](PlaylistComponent& view, const std::string& entered, std::string& error) {
                      return view.mController->DuplicatePlaylist(playlist, entered, error);
                  });
}

// A song needs a playlist to go into, so nothing opens without a current one. The popup starts
// with a free song name, which can be confirmed as it is.
void PlaylistComponent::ShowNewSongPopup()
{
    if (mController == nullptr || mController->currentPlaylist.empty())
        return;
    const std::string playlist = mController->currentPlaylist;
    ShowNamePopup("New " + mController->GetSongTerm(false), mController->NextFreeSongName(),
                  [playlist](PlaylistComponent& view, const std::string& entered, std::string& error) {
                      return view.mController->AddSong(playlist, entered, error, true);
                  });
}

void PlaylistComponent::ShowRenameSongPopup(int index)
{
    if (!IsSongRow(index))
        return;
    const std::string playlist = mController->currentPlaylist;
    // The song is kept by name, not by row: rows can shift while the popup is open, and the row
    // number would then point at another entry.
    const std::string song = mController->entries[static_cast<std::size_t>(index)].song.name;
    ShowNamePopup("Rename " + mController->GetSongTerm(false), song,
                  [playlist, song](PlaylistComponent& view, const std::string& entered, std::string& error) {
                      return view.mController->RenameSong(playlist, song, entered, error);
                  });
}

void PlaylistComponent::ShowRenamePresetPopup(int index)
{
    if (!IsPresetRow(index))
        return;
    const std::string playlist = mController->currentPlaylist;
    // A copy, not a reference, because entries may be reloaded before the user confirms. The uuid
    // tells this entry apart from others with the same preset name.
    const PlaylistPresetInfo preset = mController->entries[static_cast<std::size_t>(index)].preset;
    ShowNamePopup("Rename " + mController->GetPresetTerm(false), preset.presetName,
                  [playlist, preset](PlaylistComponent& view, const std::string& entered, std::string& error) {
                      IPlaylistController& controller = *view.mController;
                      if (!controller.RenamePresetEntry(playlist, preset.presetName, preset.uuid, entered, error))
                          return false;
                      // Looked up after the rename, since the current entry may have changed while
                      // the popup was open. The owner is told of the new name only if the renamed
                      // preset is the current one.
                      const int current = controller.currentIndex;
                      if (view.IsPresetRow(current) &&
                          controller.entries[static_cast<std::size_t>(current)].preset.uuid == preset.uuid)
                          view.mRenamePresetDone(entered);
                      return true;
                  });
}

void PlaylistComponent::ConfirmDeleteEntries()
{
    MessagePopup* popup = GetMessagePopup();
    if (popup == nullptr || mController == nullptr)
        return;
    // Follows the same rule as ActedRows, reduced to a number: with {2, 3, 4} selected, current
    // row 3 gives 3 and current row 7 gives 1. DeleteEntries turns it back into rows, the
    // selection for more than 1 and otherwise the current row, so the two must stay in step.
    const int count = mSelection.count(mCurrentIndex) != 0 ? static_cast<int>(mSelection.size()) : 1;
    const bool plural = count > 1;
    const std::string term =
        mSelectionKind == kPresets ? mController->GetPresetTerm(plural) : mController->GetSongTerm(plural);
    popup->SetKind(IMessagePopup::kDelete);
    // Naming the base class calls its own ShowMessage directly, without virtual dispatch to an
    // override in MessagePopup.
    popup->IMessagePopup::ShowMessage("Are you sure you want to delete " + std::to_string(count) + " " + term +
                                      " ?\n");
    juce::Component::SafePointer<PlaylistComponent> self(this);
    popup->SetButton(0, "Ok", [self, count] {
        if (self != nullptr)
            self->DeleteEntries(count);
        return true;
    });
    popup->SetButton(1, "Cancel", [] { return true; });
    popup->Show();
}

// Returns the first match, or -1. An empty uuid is refused at once, as it would match any preset
// entry that has none.
int PlaylistComponent::FindPresetRow(const std::string& uuid) const
{
    if (mController == nullptr || uuid.empty())
        return -1;
    const auto& entries = mController->entries;
    // Entry 0 is always a song row.
    for (std::size_t i = 1; i < entries.size(); ++i)
        if (!entries[i].isSong && entries[i].preset.uuid == uuid)
            return static_cast<int>(i);
    return -1;
}

// Acts on the preset named by uuidToSelect, which LoadEntry sets, rather than on the selected
// rows. That preset need not be in the playlist shown, so its row is searched for first.
void PlaylistComponent::ConfirmDeleteLoadedPreset()
{
    if (mController == nullptr || mController->uuidToSelect.empty())
        return;
    const std::string uuid = mController->uuidToSelect;
    const int row = FindPresetRow(uuid);
    if (row < 0)
    {
        // Loaded from another playlist: no row here was chosen for it.
        ShowInfoPopup("Delete " + mController->GetPresetTerm(false),
                      "The loaded " + mController->GetPresetTerm(false) + " is not in " +
                          mController->currentPlaylist + ": nothing is deleted.");
        return;
    }
    MessagePopup* popup = GetMessagePopup();
    if (popup == nullptr)
        return;
    // The selection is moved to the row in question, so that the list shows what the popup asks
    // about. This comes after the popup test, so that without a popup the user's selection is left
    // alone.
    mSelection = {row};
    mSelectionKind = kPresets;
    mCurrentIndex = row;
    UpdateItemsState();
    popup->SetKind(IMessagePopup::kDelete);
    popup->IMessagePopup::ShowMessage("Are you sure you want to delete 1 " + mController->GetPresetTerm(false) +
                                      " ?\n" + mController->entries[static_cast<std::size_t>(row)].preset.presetName);
    juce::Component::SafePointer<PlaylistComponent> self(this);
    // The entry is found again by its uuid when the user answers: rows may
    // have moved, and the selection may have changed, meanwhile.
    popup->SetButton(0, "Ok", [self, uuid] {
        if (self == nullptr || self->mController == nullptr)
            return true;
        const int current = self->FindPresetRow(uuid);
        if (current >= 0)
        {
            // If the preset was at row 5 when asked about and two rows above it have gone since,
            // it is found at row 3 and {3} is removed. If it is no longer in the list, nothing is
            // deleted.
            self->mController->RemoveEntries({current});
            self->mController->RefreshCurrentPlaylist();
        }
        return true;
    });
    popup->SetButton(1, "Cancel", [] { return true; });
    popup->Show();
}

void PlaylistComponent::DeleteEntries(int count)
{
    if (mController == nullptr)
        return;
    std::set<int> rows = count > 1 ? mSelection : std::set<int>{mCurrentIndex};
    std::set<std::int32_t> valid;
    // Rows outside the entries are dropped, such as a current index of -1, or row 6 when six
    // entries are left. If none remains, the controller is not called.
    for (int row : rows)
        if (row >= 0 && row < static_cast<int>(mController->entries.size()))
            valid.insert(row);
    if (valid.empty())
        return;
    if (mSelectionKind == kPresets)
        mController->RemoveEntries(valid);
    else
    {
        std::vector<std::string> names;
        // Songs are removed by name, so the selected rows are first turned into songs.
        for (const PlaylistSongInfo& song : mController->GetSelectedSongs(valid))
            names.push_back(song.name);
        mController->RemoveSongs(mController->currentPlaylist, names);
        // Comes after RemoveSongs, since an entry that those songs used can count as unused only
        // once they are gone.
        if (mController->browserController != nullptr)
            mController->browserController->RemoveUnusedDatabaseEntries(true);
    }
    mController->RefreshCurrentPlaylist();
}

// Goes through ActedRows, so Copy on a row outside the selection copies that row and leaves the
// selection as it is.
void PlaylistComponent::CopySelected()
{
    if (PlaylistController* controller = Concrete())
    {
        std::set<std::int32_t> rows;
        for (int row : ActedRows())
            rows.insert(row);
        controller->CopySelection(rows);
    }
}

// -1 is accepted and means before the first row; -2, the answer for no place, is not. The
// controller is looked up when the posted call runs, not now, and the list is refreshed only if
// something was pasted.
void PlaylistComponent::PasteAt(int index)
{
    if (index < -1)
        return;
    PostToSelf([index](PlaylistComponent& view) {
        PlaylistController* controller = view.Concrete();
        if (controller != nullptr && controller->PasteCopiedElements(index, ""))
            controller->RefreshCurrentPlaylist();
    });
}

void PlaylistComponent::Duplicate()
{
    PlaylistController* controller = Concrete();
    if (controller == nullptr || mSelection.empty())
        return;
    CopySelected();
    // Pastes after the lowest selected row: with {2, 5} selected, the copies go in after row 5
    // rather than between the originals.
    if (controller->PasteCopiedElements(*mSelection.rbegin(), ""))
        controller->RefreshCurrentPlaylist();
}

} // namespace Corvane::JuceCorvaneLib

// The playlists menu's context menu and its dialogs: rename, duplicate,
// delete and the export through the save dialog.

#include "jucecorvanelib/src/UserPresets/PlaylistsMenu.h"

#include "jucecorvanelib/src/DeclarativeUI/IBrowserPopups.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/dialogs/TextInputPopup.h"
#include "jucecorvanelib/src/UserPresets/IPlaylistController.h"
#include "jucecorvanelib/src/UserPresets/PlaylistController.h"
#include "jucecorvanelib/src/UserPresets/PlaylistDetailComponent.h"
#include "jucecorvanelib/src/widgets/inputs/FileNavigator.h"
#include "jucecorvanelib/src/widgets/inputs/MenuRunner.h"

namespace Corvane::JuceCorvaneLib
{
namespace
{
constexpr std::size_t kMaxPlaylistNameLength = 32;
// Slash, backslash, colon, asterisk and double quote are left out. ExportPlaylist proposes the
// playlist's name as a file name, so characters added here also reach the save dialog.
constexpr const char* kPlaylistNameCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'";
// U+E9FE of the icon font: the pencil.
constexpr const char* kEditGlyph = "\xEE\xA7\xBE";
// Starts at 1 because a popup menu reports 0 when it is closed without a choice.
enum MenuItem : int
{
    kRename = 1,
    kDuplicate = 2,
    kDelete = 3,
    kExport = 4
};
} // namespace

// The menu runs asynchronously, so its callback holds the playlist's name and not the row, which a
// rebuild may delete while the menu is open.
void PlaylistsMenu::OnItemRightClicked(DeclarativeUI::SmartComponent* row)
{
    auto* item = dynamic_cast<PlaylistDetailComponent*>(row);
    if (item == nullptr)
        return;
    juce::PopupMenu menu;
    menu.addItem(kRename, "Rename");
    menu.addItem(kDuplicate, "Duplicate");
    menu.addItem(kDelete, "Delete");
    if (CanExport())
        menu.addItem(kExport, "Export");
    juce::Component::SafePointer<PlaylistsMenu> self(this);
    const std::string playlist = item->GetPlaylistName();
    MenuRunner::Show(menu, *item, [self, playlist](int result) {
        if (self == nullptr)
            return;
        switch (result)
        {
        case kRename: self->ShowRenameDialog(playlist); break;
        case kDuplicate: self->ShowDuplicateDialog(playlist); break;
        case kDelete: self->ConfirmDelete(playlist); break;
        case kExport: self->ExportPlaylist(playlist); break;
        // Reached when the menu was dismissed; the rows' look is brought up to date.
        default: self->UpdateItemsState();
        }
    });
}

// Shared by renaming and duplicating: the dialog opens with the present name filled in, and onOk
// gets the menu and the entered text. The menu is passed as an argument because it may be gone by
// the time of the confirmation, in which case onOk is not called.
void PlaylistsMenu::ShowNameDialog(const std::string& title, const std::string& playlist,
                                   std::function<void(PlaylistsMenu&, const std::string&)> onOk)
{
    TextInputPopup* popup = GetTextInputPopup();
    if (popup == nullptr || mController == nullptr)
        return;
    ITextInputPopup& dialog = *popup;
    dialog.SetTitle(title + " " + mController->GetPlaylistTerm(false));
    dialog.SetIconText(kEditGlyph);
    dialog.SetText(playlist);
    dialog.SetInputRestrictions(kMaxPlaylistNameLength, kPlaylistNameCharacters);
    dialog.SetCancelHandler({});
    juce::Component::SafePointer<PlaylistsMenu> self(this);
    // The result is true whether or not onOk succeeded; the callers report a refusal in an info
    // popup of their own.
    dialog.SetConfirmHandler([self, onOk = std::move(onOk)](const std::string& entered) {
        if (self != nullptr)
            onOk(*self, entered);
        return true;
    });
    dialog.Show();
}

void PlaylistsMenu::ShowRenameDialog(const std::string& playlist)
{
    // Keeps the name from when the dialog opened, so selecting another playlist meanwhile does not
    // change which one is renamed.
    ShowNameDialog("Rename", playlist, [playlist](PlaylistsMenu& menu, const std::string& entered) {
        menu.RenamePlaylist(playlist, entered);
    });
}

// The controller decides whether the new name is acceptable and supplies the text of the error
// popup.
void PlaylistsMenu::RenamePlaylist(const std::string& oldName, const std::string& newName)
{
    std::string error;
    if (mController != nullptr && !mController->RenamePlaylist(oldName, newName, error))
        ShowInfoPopup("Error", error);
}

void PlaylistsMenu::ShowDuplicateDialog(const std::string& playlist)
{
    ShowNameDialog("Duplicate", playlist, [playlist](PlaylistsMenu& menu, const std::string& entered) {
        std::string error;
        if (menu.mController != nullptr && !menu.mController->DuplicatePlaylist(playlist, entered, error))
            menu.ShowInfoPopup("Error", error);
    });
}

// Deletes nothing itself: the Ok button calls DeletePlaylist, which also leaves the editor view if
// the open playlist was deleted.
void PlaylistsMenu::ConfirmDelete(const std::string& playlist)
{
    MessagePopup* popup = GetMessagePopup();
    if (popup == nullptr)
        return;
    popup->SetKind(IMessagePopup::kDelete);
    // The qualified call runs the IMessagePopup version itself, without virtual dispatch.
    popup->IMessagePopup::ShowMessage("Are you sure you want to delete " + playlist + " ?");
    juce::Component::SafePointer<PlaylistsMenu> self(this);
    popup->SetButton(0, "Ok", [self, playlist] {
        if (self != nullptr)
            self->DeletePlaylist(playlist);
        return true;
    });
    popup->SetButton(1, "Cancel", [] { return true; });
    popup->Show();
}

// Shows the wait popup, lets the user choose a file, has the controller prepare a job and gives
// that to the archive worker. The popup stays up through all of it, so each way out after this
// point has to hide it or replace its message.
void PlaylistsMenu::ExportPlaylist(const std::string& playlist)
{
    MessagePopup* popup = GetMessagePopup();
    auto* controller = dynamic_cast<PlaylistController*>(mController);
    if (popup == nullptr || controller == nullptr)
        return;
    const std::string term = controller->GetPlaylistTerm(false);
    // Asked before the file dialog, so the user does not choose a file for an export that cannot
    // start.
    if (PlaylistArchiveWorker::IsBusy())
    {
        ShowExportBusy();
        return;
    }
    popup->SetKind(IMessagePopup::kInfo);
    popup->SetTitleText("Export " + term);
    popup->IMessagePopup::ShowMessage("Exporting, please wait . . .");
    // The wait cannot be ended by a click: the handler returns false and the button is hidden.
    popup->SetButton(0, "Please wait", [] { return false; }, false);
    if (ButtonBase* wait = popup->GetButtonSlot(0).button)
        wait->setVisible(false);
    popup->Show();
    FileNavigator::Request request;
    request.mode = FileNavigator::Mode::kSave;
    request.title = "Export " + term + " " + playlist;
    // A playlist called "Live Set" is proposed as "Live Set" in the documents folder.
    request.initialLocation = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory)
                                  .getChildFile(juce::String::fromUTF8(playlist.c_str()));
    request.patterns = "*" + controller->GetArchiveExtension();
    juce::Component::SafePointer<PlaylistsMenu> self(this);
    // Returns before a file is chosen, hence the weak pointer to the menu and the chooser kept in
    // a member.
    FileNavigator::ShowChooser(
        request,
        [self, playlist](const juce::Array<juce::File>& chosen) {
            if (self == nullptr)
                return;
            MessagePopup* shown = self->GetMessagePopup();
            auto* owner = dynamic_cast<PlaylistController*>(self->mController);
            if (shown == nullptr)
                return;
            // An empty selection means the user cancelled, which is no error: the wait popup just
            // closes.
            if (chosen.isEmpty() || owner == nullptr)
            {
                shown->Hide();
                return;
            }
            const std::string path = chosen.getFirst().getFullPathName().toStdString();
            // The job is prepared here, before the worker starts; an empty result counts as a
            // failed export.
            std::optional<PlaylistArchiveJob> job = owner->PrepareExport(playlist, path, playlist);
            if (!job.has_value())
                self->ShowExportFailure();
            else if (!self->StartArchive(std::move(*job)))
            {
                // Another export started while the file was being chosen.
                if (PlaylistArchiveWorker::IsBusy())
                    self->ShowExportBusy();
                else
                    self->ShowExportFailure();
            }
        },
        mExportDialog);
}

// False means the worker did not take the job, and the callback cannot be relied on to end the
// wait, so the caller must change the popup.
bool PlaylistsMenu::StartArchive(PlaylistArchiveJob job)
{
    // The popup waits on the screen while the archive is written elsewhere.
    juce::Component::SafePointer<PlaylistsMenu> self(this);
    return PlaylistArchiveWorker::Start(std::move(job), mWriteArchive, [self](bool written) {
        // If the menu was deleted during the writing, the outcome is not reported.
        if (self == nullptr)
            return;
        if (!written)
        {
            self->ShowExportFailure();
            return;
        }
        if (MessagePopup* shown = self->GetMessagePopup())
            shown->Hide();
    });
}

// Serves both the early check and the one after the file dialog. In the second case it takes over
// the popup that still shows the wait message.
void PlaylistsMenu::ShowExportBusy()
{
    MessagePopup* shown = GetMessagePopup();
    if (shown == nullptr)
        return;
    shown->SetKind(IMessagePopup::kInfo);
    if (mController != nullptr)
        shown->SetTitleText("Export " + mController->GetPlaylistTerm(false));
    shown->IMessagePopup::ShowMessage("Busy: another export is being written. Please try again when it is done.");
    shown->SetButton(0, "Ok", [] { return true; });
    shown->Show();
}

void PlaylistsMenu::ShowExportFailure()
{
    MessagePopup* shown = GetMessagePopup();
    if (shown == nullptr)
        return;
    shown->SetKind(IMessagePopup::kError);
    shown->IMessagePopup::ShowMessage("An error occurred while exporting the bank.");
    // Replaces the wait button's handler, which returned false.
    shown->SetButton(0, "Ok", [] { return true; });
    shown->Show();
}

} // namespace Corvane::JuceCorvaneLib

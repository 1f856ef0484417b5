// The tag list's slots, edit mode, context menu and rename dialog, and the
// drops of presets on its rows.

#include "jucecorvanelib/src/UserPresets/TagsListComponent.h"

#include "jucecorvanelib/src/DeclarativeUI/IBrowserPopups.h"
#include "jucecorvanelib/src/dialogs/TextInputPopup.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetDragSource.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/TagsController.h"
#include "jucecorvanelib/src/UserPresets/TagDetailComponent.h"
#include "jucecorvanelib/src/UserPresets/TagsListModel.h"
#include "jucecorvanelib/src/widgets/inputs/MenuRunner.h"

namespace Corvane::JuceCorvaneLib
{
namespace
{
// The dialog applies these limits while typing; RenameTag still validates the name it is given.
constexpr std::size_t kMaxNameLength = 32;
constexpr const char* kNameCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'";
// U+E9FE of the icon font: the pencil.
constexpr const char* kRenameGlyph = "\xEE\xA7\xBE";
// Must not be 0, which JUCE menus return when dismissed without a choice.
constexpr int kRenameItem = 1;

} // namespace

void TagsListComponent::RegisterSignalsAndSlots()
{
    RegisterSignal("SelectTag", &mSelectTag);
    RegisterSignal("OpenTagsView", &mOpenTagsView);
    RegisterSignal("OpenFavoritesView", &mOpenFavoritesView);
    RegisterSignal("OpenAllSoundsView", &mOpenAllSoundsView);
    RegisterSignal("SetEditButtonText", &mSetEditButtonText);
    RegisterSignal("HideEditButton", &mHideEditButton);
    RegisterSlot<void()>("ExitTagsMode", [this] {
        // With the selection empty, the posted rebuild raises no signal and merely lays the rows
        // out without a filled dot.
        mModel->selected.clear();
        mModel->PostToView([](TagsListComponent& list) { list.RebuildItems(false); });
    });
    RegisterSlot<void()>("ToggleEditMode", [this] { ToggleEditMode(); });
    // The answer is a signal, raised only outside edit mode, so the button stays available for
    // leaving that mode.
    RegisterSlot<void()>("ShouldHideEditButton", [this] {
        if (!mModel->editMode)
            mHideEditButton();
    });
}

// The flag is flipped first because Reload passes it on when it asks for the rows. The items are
// remade later by the posted rebuild; until then they still show the previous set.
void TagsListComponent::ToggleEditMode()
{
    mModel->editMode = !mModel->editMode;
    mSetEditButtonText(mModel->editMode ? "Done" : "Edit");
    mModel->Reload();
    mModel->RefreshViewLater();
    if (PresetBrowserController* controller = mModel->GetController())
        controller->UpdateFavoritesCategory();
}

void TagsListComponent::OnItemRightClicked(DeclarativeUI::SmartComponent* row)
{
    // The cast also turns away components that are not tag rows.
    auto* item = dynamic_cast<TagDetailComponent*>(row);
    if (mModel->editMode || item == nullptr)
        return;
    juce::PopupMenu menu;
    menu.addItem(kRenameItem, "Rename");
    // The menu answers through a callback, and by then the list may be closed or a rebuild may
    // have replaced the row. Both are therefore held as pointers that become null on deletion.
    juce::Component::SafePointer<TagsListComponent> self(this);
    juce::Component::SafePointer<TagDetailComponent> target(item);
    MenuRunner::Show(menu, *item, [self, target](int result) {
        if (self == nullptr)
            return;
        // A dismissed menu, or one whose row is gone, still refreshes the row states.
        if (result == kRenameItem && target != nullptr)
            self->ShowRenameDialog(*target);
        else
            self->UpdateItemsState();
    });
}

void TagsListComponent::ShowRenameDialog(TagDetailComponent& item)
{
    TextInputPopup* popup = GetTextInputPopup();
    if (popup == nullptr)
        return;
    ITextInputPopup& dialog = *popup;
    dialog.SetTitle("Rename Tag");
    dialog.SetIconText(kRenameGlyph);
    dialog.SetText(item.tag.displayName);
    dialog.SetInputRestrictions(kMaxNameLength, kNameCharacters);
    dialog.SetCancelHandler({});
    juce::Component::SafePointer<TagsListComponent> self(this);
    // The handler keeps copies of both names, since the row can be deleted while the dialog is
    // open.
    const std::string name = item.tag.name;
    const std::string displayName = item.tag.displayName;
    dialog.SetConfirmHandler([self, name, displayName](const std::string& entered) {
        if (self == nullptr)
            return true;
        std::string error;
        // The index is looked up again on confirmation, as the rows may have been reloaded
        // meanwhile. A tag that has vanished becomes -1, which RenameTag answers with an error if
        // the name was changed.
        const std::optional<int> row = self->mModel->FindTagIndex(name);
        // An unchanged name also counts as success, so it is announced like a new one.
        if (self->mModel->RenameTag(row.value_or(-1), displayName, entered, error))
            self->mSelectTag(entered);
        else
            self->ShowInfoPopup("Error", error);
        // Returned after a failure too; the error reaches the user through the info popup instead.
        return true;
    });
    dialog.Show();
}

bool TagsListComponent::isInterestedInDragSource(const SourceDetails& details)
{
    return IPresetDragSource::Of(details) != nullptr;
}

void TagsListComponent::SetDragHover(std::optional<int> index)
{
    mDragHover = index;
    UpdateItemsState();
}

void TagsListComponent::itemDragEnter(const SourceDetails&)
{
    // Forgetting the last hover makes the first move over a row count as a change, so the source
    // and the cursor are set again.
    mDragHover.reset();
}

// Finds the row under the pointer and acts only when it differs from the last one, which spares a
// state update for each mouse move within a row. The drag source is remembered here for the check
// in itemDropped.
void TagsListComponent::itemDragMove(const SourceDetails& details)
{
    for (std::size_t i = 0; i < mItems.size(); ++i)
    {
        if (dynamic_cast<TagDetailComponent*>(mItems[i].get()) == nullptr ||
            !mItems[i]->getBounds().contains(details.localPosition))
            continue;
        const int index = static_cast<int>(i);
        if (mDragHover == index)
            return;
        SetDragHover(index);
        mDragSource = IPresetDragSource::Of(details);
        IPresetDragSource::SetCursorOf(details, juce::MouseCursor::CopyingCursor);
        return;
    }
    // The pointer is over no row, for instance in the spacing between two.
    SetDragHover(std::nullopt);
}

void TagsListComponent::itemDragExit(const SourceDetails& details)
{
    IPresetDragSource::SetCursorOf(details, juce::MouseCursor::NormalCursor);
    SetDragHover(std::nullopt);
}

void TagsListComponent::itemDropped(const SourceDetails& details)
{
    IPresetDragSource::SetCursorOf(details, juce::MouseCursor::NormalCursor);
    IPresetDragSource* source = IPresetDragSource::Of(details);
    // Presets are taken only if a row is hovered, it still exists, and the source is the one seen
    // when that row was entered.
    if (mDragHover && mDragSource != nullptr && source == mDragSource && GetTagItem(*mDragHover) != nullptr)
    {
        std::vector<std::string> paths;
        for (const IPresetDragSource::DraggedPreset& preset : source->TakeDraggedPresets())
            paths.push_back(preset.path);
        // The items can be ahead of or behind the model's rows while a rebuild is pending, so the
        // index is checked against the model as well.
        const TagRow* row = mModel->rows.size() > static_cast<std::size_t>(*mDragHover)
                                ? &mModel->rows[static_cast<std::size_t>(*mDragHover)]
                                : nullptr;
        // Copied before the presets are added: AddPresetsToTag may reload the rows, which would
        // leave the row pointer dangling when the failure is described.
        const std::string shown = row != nullptr ? row->displayName : std::string();
        // A drag that yields no presets is not reported as a failure.
        if (!paths.empty() && !mModel->AddPresetsToTag(paths, *mDragHover))
            ShowInfoPopup(TagsController::kFailureTitle, TagsController::DescribeFailure(shown, true));
    }
    // Cleared whatever the outcome, so that no later drop is matched against this source.
    mDragSource = nullptr;
    SetDragHover(std::nullopt);
}

} // namespace Corvane::JuceCorvaneLib

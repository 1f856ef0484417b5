/*
 * Shows the controller's playlist entries as rows and turns clicks and keys into selection,
 * loading and edits. The controller owns the data: its notifications make RebuildItems recreate
 * the rows, one per entry in the same order, so a row index is also an entry index. Selection
 * lives in the view, as a set of rows, an anchor row and the kind of row selected, while the
 * toggle state of a row marks the controller's current entry. Popups from double clicks and the
 * duplicate key are posted, to run after the input callback has returned.
 */
#include "jucecorvanelib/src/UserPresets/PlaylistComponent.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/UserPresets/PlaylistController.h"
#include "jucecorvanelib/src/UserPresets/PresetsDetailComponent.h"
#include "jucecorvanelib/src/UserPresets/SongDetailComponent.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/scrolling/ZoomableComponent.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Corvane::JuceCorvaneLib
{

PlaylistComponent::PlaylistComponent(const std::string& name, IPlaylistController* controller)
    : UserPresetsViewBase(name), mController(controller)
{
    RegisterSignalsAndSlots();
    if (mController != nullptr)
        mController->AddView(this);
}

// The view leaves the controller first, so no notification reaches it while it is being taken
// apart. The loop covers the signals without arguments; mRenamePresetDone has another type and is
// disconnected apart.
PlaylistComponent::~PlaylistComponent()
{
    if (mController != nullptr)
        mController->RemoveView(this);
    for (auto* signal : {&mItemDropped, &mItemDraggedRestricted, &mRenamePlaylist, &mExportPlaylist, &mDeletePlaylist})
        signal->disconnect_all_slots();
    mRenamePresetDone.disconnect_all_slots();
}

std::unique_ptr<PlaylistComponent> PlaylistComponent::Create(XmlNode& node, const std::string& name,
                                                             DeclarativeUI::UIBuilder& builder)
{
    IPresetManager* manager = builder.GetPresetManager();
    auto* browser = manager == nullptr ? nullptr
                                       : dynamic_cast<PresetBrowserController*>(manager->FindPresetBrowserController());
    if (browser == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    auto view =
        std::make_unique<PlaylistComponent>(name, dynamic_cast<IPlaylistController*>(browser->GetPlaylistController()));
    view->ReadAttributes(node, builder);
    // RebuildItems hands this colour to each preset row it creates.
    view->mEntryTextColour = view->mTextGreyColour;
    return view;
}

void PlaylistComponent::RegisterSignalsAndSlots()
{
    RegisterSignal("ItemDropped", &mItemDropped);
    RegisterSignal("ItemDraggedRestricted", &mItemDraggedRestricted);
    RegisterSignal("RenamePresetDone", &mRenamePresetDone);
    RegisterSignal("RenamePlaylist", &mRenamePlaylist);
    RegisterSignal("ExportPlaylist", &mExportPlaylist);
    RegisterSignal("DeletePlaylist", &mDeletePlaylist);
    RegisterSlot<void()>("DeleteSelectedPresets", [this] { ConfirmDeleteLoadedPreset(); });
    RegisterSlot<void()>("CreateNewSong", [this] { ShowNewSongPopup(); });
    RegisterSlot<void()>("PlaylistMenuClicked", [this] { ShowPlaylistMenu(); });
}

void PlaylistComponent::InitAfterAllGUILoaded()
{
    // Read before the base call, so the lookups below do not depend on what the base leaves in
    // mBuilder.
    DeclarativeUI::UIBuilder* builder = mBuilder;
    UserPresetsViewBase::InitAfterAllGUILoaded();
    setVisible(true);
    if (builder == nullptr)
        return;
    // Companion components are found by name: a view called "Main" looks for "Main Zoomable",
    // "Main Current Playlist Name" and "Main Current Playlist Info". The rows are built last
    // because RebuildItems writes to both labels.
    const std::string name = getName().toStdString();
    mZoomable = builder->GetContext().GetRequiredComponentAs<ZoomableComponent>(name + " Zoomable",
                                                                               "playlistcomponent", "");
    mNameLabel = builder->FindComponent(name + " Current Playlist Name");
    mInfoLabel = builder->FindComponent(name + " Current Playlist Info");
    if (mController != nullptr)
        RebuildItems();
}

// Asks the controller's entries, not the row widgets; an index out of range, or no controller,
// gives false here and in IsPresetRow, so the two are not opposites.
bool PlaylistComponent::IsSongRow(int index) const
{
    return mController != nullptr && index >= 0 && index < static_cast<int>(mController->entries.size()) &&
           mController->entries[static_cast<std::size_t>(index)].isSong;
}

bool PlaylistComponent::IsPresetRow(int index) const
{
    return mController != nullptr && index >= 0 && index < static_cast<int>(mController->entries.size()) &&
           !mController->entries[static_cast<std::size_t>(index)].isSong;
}

// Judges by the type of the row widget. An index without a row gives kNothing, so callers may pass
// the result of IndexOf unchecked.
int PlaylistComponent::KindOf(int index) const
{
    if (dynamic_cast<SongDetailComponent*>(GetItem(index)) != nullptr)
        return kSongs;
    return dynamic_cast<PresetsDetailComponent*>(GetItem(index)) != nullptr ? kPresets : kNothing;
}

PlaylistController* PlaylistComponent::Concrete() const
{
    return dynamic_cast<PlaylistController*>(mController);
}

// A null label, or one that is not a SmartComponent, is skipped, so a layout may leave the labels
// out.
static void ShowText(juce::Component* label, const std::string& text)
{
    if (auto* smart = dynamic_cast<DeclarativeUI::SmartComponent*>(label))
    {
        smart->SetText(text);
        smart->repaint();
    }
}

// Without a controller the view is just emptied. The current entry and the states are applied
// after the loop because they act on rows that must already exist.
void PlaylistComponent::RebuildItems()
{
    ClearItems();
    if (mController == nullptr)
        return;
    ShowText(mNameLabel, mController->currentPlaylist);
    ShowText(mInfoLabel, mController->GetCurrentPlaylistInfo());
    const std::string prefix = getName().toStdString() + "_Item_";
    for (const PlaylistEntry& entry : mController->entries)
    {
        // The count before the row is added serves as its index, so the rows of "Main" are
        // "Main_Item_0", "Main_Item_1" and so on.
        const std::string name = prefix + std::to_string(GetItemCount());
        if (entry.isSong)
            AddItem(std::make_unique<SongDetailComponent>(name, entry.song));
        else
            AddItem(std::make_unique<PresetsDetailComponent>(name, entry.preset, mEntryTextColour));
    }
    OnCurrentEntryChanged(mController->currentIndex);
    UpdateItemsState();
    UpdateChildrenBounds();
}

// Stacks the visible rows from the top and fits the component's height to them. With a scale of
// 1.5 and an item height of 20, rows are 30 high and start at 0, 30 and 60; a hidden row takes no
// space. Song rows use a font 1.3 times as large, so 10 becomes 13, but have the same row height.
void PlaylistComponent::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    const float scale = GetScale();
    const int h = static_cast<int>(scale * static_cast<float>(mItemHeight));
    const juce::Font font = GetTextDrawable().GetFont();
    const float margin = GetTextDrawable().GetDrawingBounds().getX();
    int y = 0;
    for (const auto& row : mItems)
    {
        if (!row->isVisible())
            continue;
        TextDrawable& text = row->GetTextDrawable();
        const bool song = dynamic_cast<SongDetailComponent*>(row.get()) != nullptr;
        text.SetFont(font);
        text.SetFontSize(song ? font.getHeight() * kSongFontFactor : font.getHeight());
        row->setBounds(0, y, getWidth(), h);
        const juce::Rectangle<float> area = text.GetDrawingBounds();
        if (area.getX() != margin)
            text.SetBounds(area.withX(margin));
        row->repaint();
        y += h;
    }
    // The height never falls below the reference component's, or 10 without one: three rows of 30
    // beside a reference of 200 give 200. setSize is called only on a change, so a settled layout
    // is not resized again.
    const int reference = mMinimumHeightComponent != nullptr ? mMinimumHeightComponent->getHeight() : 10;
    const int height = std::max(y, reference);
    if (height != getHeight())
        setSize(getWidth(), height);
    repaint();
}

bool PlaylistComponent::IsItemActive(int index) const
{
    return mSelection.count(index) != 0 || index == mDragTargetSongRow;
}

// An index that matches no row, such as -1, turns every toggle off. The selection is left alone.
void PlaylistComponent::OnCurrentEntryChanged(std::int32_t index)
{
    for (int i = 0; i < GetItemCount(); ++i)
        GetItem(i)->SetToggleState(i == index);
    repaint();
}

// Rows out of range are dropped: with five rows, {2, 9} keeps only 2. The kind comes from the
// first kept row, so callers must not mix songs and presets; the anchor is stored as given.
void PlaylistComponent::Select(const std::set<int>& rows, int anchor)
{
    mSelection.clear();
    for (int row : rows)
        if (row >= 0 && row < GetItemCount())
            mSelection.insert(row);
    mCurrentIndex = anchor;
    mSelectionKind = mSelection.empty() ? kNothing : KindOf(*mSelection.begin());
    UpdateItemsState();
}

// The controller's highlight replaces the whole selection with one row; an index out of range
// clears it.
void PlaylistComponent::OnHighlightChanged(std::int32_t index)
{
    mSelection.clear();
    if (index >= 0 && index < GetItemCount())
    {
        mSelection.insert(index);
        mCurrentIndex = index;
        mSelectionKind = KindOf(index);
    }
    else
    {
        mCurrentIndex = index;
        mSelectionKind = kNothing;
    }
    UpdateItemsState();
}

// Compares the drag description, so only a drag of playlist rows counts, not presets dragged in
// from elsewhere. The const_cast is there because JUCE's lookup takes a non-const component.
bool PlaylistComponent::IsDraggingRows() const
{
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor(const_cast<PlaylistComponent*>(this));
    return container != nullptr && container->isDragAndDropActive() &&
           container->getCurrentDragDescription().toString() == kDragDescription;
}

// Updates the selection first, then opens the menu or loads the preset, so the menu sees the new
// selection. Clicks are ignored while rows are being dragged.
void PlaylistComponent::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e)
{
    const int index = IndexOf(component);
    if (index < 0 || IsDraggingRows())
        return;
    const int kind = KindOf(index);
    const bool right = e.mods.isRightButtonDown();
    const bool ctrl = e.mods.isCommandDown();
    const bool shift = e.mods.isShiftDown();
    // Selects from the anchor to the clicked row, in either direction, skipping rows of the other
    // kind. With songs at 0 and 3, presets at 1, 2 and 4 and the anchor on 1, a shift click on 4
    // selects 1, 2 and 4. Holding ctrl as well keeps what was selected before.
    if (shift && mCurrentIndex >= 0)
    {
        if (!ctrl)
            mSelection.clear();
        const int from = std::min(mCurrentIndex, index);
        const int to = std::max(mCurrentIndex, index);
        for (int i = from; i <= to; ++i)
            if (KindOf(i) == mSelectionKind)
                mSelection.insert(i);
        mSelectionKind = kind;
        mCurrentIndex = index;
    }
    else if (ctrl)
    {
        // Ctrl toggles a row, but a right click on a selected row keeps it, so the menu does not
        // open on a row just deselected. Adding a row of the other kind first clears the set,
        // which keeps songs and presets apart.
        if (mSelection.count(index) == 0 || right)
        {
            if (kind != mSelectionKind)
                mSelection.clear();
            mSelection.insert(index);
            mCurrentIndex = index;
            mSelectionKind = kind;
        }
        else
        {
            mSelection.erase(index);
            // With no anchor, the next shift click cannot extend a range and is handled as an
            // ordinary click.
            mCurrentIndex = -1;
        }
    }
    else if (!right)
    {
        if (!(mSelection.size() == 1 && mSelection.count(index) != 0))
            mSelection = {index};
        mCurrentIndex = index;
        mSelectionKind = kind;
    }
    else if (mSelection.empty())
    {
        // A plain right click selects its row only when nothing is selected; an existing selection
        // stays as it was for the menu.
        mSelection = {index};
        mCurrentIndex = index;
        mSelectionKind = kind;
    }
    if (mSelection.empty())
        mSelectionKind = kNothing;
    UpdateItemsState();
    // Only a plain left click on a preset row that was not a drag loads the entry; ctrl and shift
    // clicks change the selection without changing the sound.
    if (right)
        ShowItemContextMenu(index);
    else if (!ctrl && !shift && kind == kPresets && !e.mouseWasDraggedSinceMouseDown() && mController != nullptr)
        mController->LoadEntry(index, false);
}

void PlaylistComponent::onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* component,
                                                      const juce::MouseEvent&)
{
    const int index = IndexOf(component);
    if (index < 0)
        return;
    // The kind is settled at the time of the click and captured with the index, since the popup
    // opens only after this callback has returned.
    const bool song = KindOf(index) == kSongs;
    PostToSelf([index, song](PlaylistComponent& view) {
        if (song)
            view.ShowRenameSongPopup(index);
        else
            view.ShowRenamePresetPopup(index);
    });
}

void PlaylistComponent::onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    if (KindOf(IndexOf(component)) == kSongs)
        EmitBase(kNewTooltipMessage, std::string(kSongTooltip));
}

void PlaylistComponent::onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    if (KindOf(IndexOf(component)) == kSongs)
        EmitBase(kNewTooltipMessage, std::string());
}

// Runs the work in a later message-loop turn and drops it if the view has been deleted by then.
void PlaylistComponent::PostToSelf(std::function<void(PlaylistComponent&)> work)
{
    juce::Component::SafePointer<PlaylistComponent> self(this);
    juce::MessageManager::callAsync([self, work = std::move(work)] {
        if (self != nullptr)
            work(*self);
    });
}

// Returns true when the key is used up and false to let JUCE offer it to other components. The
// arrows follow the controller's current entry and need no selection; the keys after them do.
bool PlaylistComponent::keyPressed(const juce::KeyPress& key)
{
    if (mController == nullptr)
        return false;
    const int code = key.getKeyCode();
    const bool ctrl = key.getModifiers().isCommandDown();
    if (code == juce::KeyPress::downKey && mController->currentIndex >= 0)
    {
        mController->LoadNextPreset();
        return true;
    }
    if (code == juce::KeyPress::upKey && mController->currentIndex >= 0)
    {
        const int current = mController->currentIndex;
        // On the first row the key is still consumed, though there is nothing above to load.
        if (current <= 0)
            return true;
        // A song row cannot be loaded as a preset, so the current index is first moved onto it and
        // LoadPreviousPreset goes on from there. With the current entry at 4 and a song at 3, the
        // index becomes 3 before the call.
        if (IsSongRow(current - 1))
        {
            mController->currentIndex = current - 1;
            mController->LoadPreviousPreset();
        }
        else
            mController->LoadEntry(current - 1, false);
        return true;
    }
    if (mSelection.empty())
        return false;
    if (code == juce::KeyPress::deleteKey && !key.getModifiers().isAnyModifierKeyDown())
    {
        ConfirmDeleteEntries();
        return true;
    }
    if (!ctrl)
        return false;
    const auto letter = juce::CharacterFunctions::toUpperCase(static_cast<juce::juce_wchar>(code));
    if (letter == 'C')
    {
        CopySelected();
        return true;
    }
    if (letter == 'D')
    {
        PostToSelf([](PlaylistComponent& view) { view.Duplicate(); });
        return true;
    }
    if (letter == 'V')
    {
        // Pastes after the last selected row: with rows 2 and 5 selected, the copies follow row 5.
        PasteAt(*mSelection.rbegin());
        return true;
    }
    return false;
}

// Scrolls only if the row is not wholly visible, and then centres it: a row at 500 with height 30
// has its centre at 515, so a view 200 high moves to 415. Nothing scrolls while a drop is in
// progress.
void PlaylistComponent::ShowItem(int index)
{
    Button* row = GetItem(index);
    if (mDropInProgress || row == nullptr || mZoomable == nullptr)
        return;
    CorvaneViewport& viewport = mZoomable->GetViewport();
    const juce::Rectangle<int> visible = viewport.getViewArea();
    const juce::Rectangle<int> bounds = row->getBounds();
    if (visible.contains(bounds))
        return;
    viewport.setViewPosition(visible.getX(), bounds.getCentreY() - visible.getHeight() / 2);
}

} // namespace Corvane::JuceCorvaneLib

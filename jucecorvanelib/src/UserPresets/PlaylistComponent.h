#pragma once

#include "jucecorvanelib/src/PresetBrowser/IPresetDragSource.h"
#include "jucecorvanelib/src/UserPresets/IPlaylistController.h"
#include "jucecorvanelib/src/UserPresets/UserPresetsViewBase.h"

#include <boost/signals2.hpp>

#include <memory>
#include <set>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class PlaylistController;
class ZoomableComponent;

/** The editor of the current playlist ("playlistcomponent"): a song row and
    under it a row per preset entry, selected by clicks (never songs and
    presets together), loaded by a click or the arrow keys, renamed,
    deleted, copied, pasted and duplicated by menus and keys, reordered by
    dragging rows, and filled by presets dropped from other drag sources.
    Every change goes through the playlist controller, whose rebuild the
    view then shows.
    Sources: PlaylistComponent.cpp (rows, layout, selection, keys),
    PlaylistComponentEdits.cpp (menus, popups, copy, paste, delete),
    PlaylistComponentDrag.cpp (dragging rows out, drops). Message thread. */
class PlaylistComponent : public UserPresetsViewBase,
                          public IPlaylistController::IView,
                          public IPresetDragSource
{
public:
    static constexpr const char* kDragDescription = "DRAG_PRESETS_FROM_PLAYLISTS";
    static constexpr int kDragThreshold = 6;
    static constexpr float kSongFontFactor = 1.3f;
    static constexpr const char* kSongTooltip = "Drag & Drop presets from the presets list";

    enum Kind : int
    {
        kNothing = 0,
        kPresets = 1,
        kSongs = 2
    };
    enum ContextItem : int
    {
        kCopyItem = 1,
        kRenameItem = 2,
        kPasteItem = 3,
        kDeleteItem = 4,
        kDuplicateItem = 5
    };
    enum PlaylistItem : int
    {
        kRenamePlaylistItem = 1,
        kSaveAsItem = 2,
        kExportItem = 3,
        kDeletePlaylistItem = 4
    };

    PlaylistComponent(const std::string& name, IPlaylistController* controller);
    ~PlaylistComponent() override;

    /** Throws std::runtime_error "The preset Browser Controller hasn't been
        created yet" without a browser controller. */
    static std::unique_ptr<PlaylistComponent> Create(XmlNode& node, const std::string& name,
                                                     DeclarativeUI::UIBuilder& builder);

    void InitAfterAllGUILoaded() override;
    void UpdateChildrenBounds() override;
    bool keyPressed(const juce::KeyPress& key) override;
    /** Selected rows and the row under an external drag. */
    bool IsItemActive(int index) const override;

    // The controller's view.
    void OnEntriesChanged() override { RebuildItems(); }
    void OnCurrentEntryChanged(std::int32_t index) override;
    void OnShowEntry(std::int32_t index) override { ShowItem(index); }
    void OnHighlightChanged(std::int32_t index) override;

    // What a drag of rows carries.
    std::string GetFirstDraggedPresetPath() override;
    std::vector<DraggedPreset> GetDraggedPresets() override;
    int GetNbDraggedPresets() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;

    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragMove(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;

    void RebuildItems();
    void ShowItem(int index);
    void ShowItemContextMenu(int index);
    void ShowPlaylistMenu();
    void ShowSaveAsPopup();
    void ShowNewSongPopup();
    void ShowRenameSongPopup(int index);
    void ShowRenamePresetPopup(int index);
    void ConfirmDeleteEntries();
    void DeleteEntries(int count);
    /** "Delete Preset" of the loaded preset: its entry in the open playlist,
        named in the confirmation, is the only one that can go; when the
        playlist does not hold it, nothing in it is removed. */
    void ConfirmDeleteLoadedPreset();
    void CopySelected();
    /** Inserts the copied entries after the row (-1: at the top). */
    void PasteAt(int index);
    void Duplicate();
    /** -2 without rows; the row a drop at the position goes after. */
    int GetItemIndexAt(juce::Point<int> position, bool adjust) const;
    int GetDropIndex(juce::Point<int> position, bool songsDragged) const;
    void DropOwnRows(int index);
    void DropExternalPresets(const SourceDetails& details, IPresetDragSource& source);

    IPlaylistController* GetController() const { return mController; }
    int GetSelectionKind() const { return mSelectionKind; }
    int GetAnchor() const { return mCurrentIndex; }
    int GetDragTargetSongRow() const { return mDragTargetSongRow; }
    /** Replaces the selection (tests and the controller's highlight). */
    void Select(const std::set<int>& rows, int anchor);
    ZoomableComponent* GetZoomable() const { return mZoomable; }

private:
    void RegisterSignalsAndSlots();
    bool IsSongRow(int index) const;
    bool IsPresetRow(int index) const;
    /** The row of the preset entry with that uuid; -1 when there is none. */
    int FindPresetRow(const std::string& uuid) const;
    int KindOf(int index) const;
    PlaylistController* Concrete() const;
    /** The set the actions use: the selection when the anchor is in it,
        else the anchor alone. */
    std::set<int> ActedRows() const;
    void ShowNamePopup(const std::string& title, const std::string& initial,
                       std::function<bool(PlaylistComponent&, const std::string&, std::string&)> onOk);
    bool IsDraggingRows() const;
    void EndDrag(const SourceDetails& details);
    void PostToSelf(std::function<void(PlaylistComponent&)> work);

    IPlaylistController* mController;
    int mSelectionKind = kNothing;
    int mDragTargetSongRow = -1;
    bool mDragOver = false;
    bool mDropInProgress = false;
    std::string mDragSourcePlaylist;
    ZoomableComponent* mZoomable = nullptr;
    juce::Component* mNameLabel = nullptr;
    juce::Component* mInfoLabel = nullptr;
    juce::Colour mEntryTextColour{0};

    boost::signals2::signal<void()> mItemDropped;
    boost::signals2::signal<void()> mItemDraggedRestricted;
    boost::signals2::signal<void(const std::string&)> mRenamePresetDone;
    boost::signals2::signal<void()> mRenamePlaylist;
    boost::signals2::signal<void()> mExportPlaylist;
    boost::signals2::signal<void()> mDeletePlaylist;
};

} // namespace Corvane::JuceCorvaneLib

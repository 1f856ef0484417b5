#pragma once

#include "jucecorvanelib/src/UserPresets/IPlaylistsMenu.h"
#include "jucecorvanelib/src/UserPresets/PlaylistArchiveWorker.h"
#include "jucecorvanelib/src/UserPresets/UserPresetsViewBase.h"
#include "jucecorvanelib/src/widgets/IconAttributes.h"

#include <boost/signals2.hpp>

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace Corvane::JuceCorvaneLib
{

class IPlaylistController;
class IPresetDragSource;
class IPresetManager;
class PlaylistDetailComponent;

/** The instrument's playlists in the preset browser ("playlistsmenu"): a
    click opens one in the playlist editor, a context menu renames,
    duplicates, deletes or exports it, rows are dragged to reorder, and
    presets (or copied editor entries) dropped on a row are added to it; a
    drag held 400 ms over a row opens that playlist.
    Sources: PlaylistsMenu.cpp (rows, layout, clicks, reordering, drops),
    PlaylistsMenuDialogs.cpp (context menu, dialogs, export). Message thread. */
class PlaylistsMenu : public IPlaylistsMenu, public UserPresetsViewBase, public juce::Timer
{
public:
    static constexpr int kHoverOpenMs = 400;
    static constexpr int kDragThreshold = 6;
    static constexpr const char* kReorderDrag = "DRAG_PLAYLISTS_IN_MENU";
    static constexpr const char* kEditorDrag = "DRAG_PRESETS_FROM_PLAYLISTS";
    static constexpr const char* kResultListDrag = "ROW_PRESET_DRAG";

    PlaylistsMenu(const std::string& name, IPresetManager* presetManager, IPlaylistController* controller);
    ~PlaylistsMenu() override;

    /** Throws std::runtime_error "The preset Browser Controller hasn't been
        created yet" without a browser controller. */
    static std::unique_ptr<PlaylistsMenu> Create(XmlNode& node, const std::string& name,
                                                 DeclarativeUI::UIBuilder& builder);

    // The playlist controller's view of the menu.
    void Rebuild(bool rebuild) override;
    void ShowCurrent() override { mOpenPlaylistsView(); }
    void SetHighlightedIndex(int index) override;

    virtual bool CanExport() const { return true; }
    virtual void DeletePlaylist(const std::string& name);
    virtual void RenamePlaylist(const std::string& oldName, const std::string& newName);
    void ShowRenameDialog(const std::string& playlist);
    void ShowDuplicateDialog(const std::string& playlist);
    void ConfirmDelete(const std::string& playlist);
    /** The archive is written on the archive worker; the wait popup stays
        until it is, then closes or shows the failure. */
    void ExportPlaylist(const std::string& playlist);
    /** What writes an export's archive on the worker (tests hold it at a gate). */
    void SetArchiveWriter(PlaylistArchiveWorker::Writer writer) { mWriteArchive = std::move(writer); }
    /** -2 with no rows; a row's upper half gives the row before it. */
    int GetDropIndex(juce::Point<int> position) const;

    void InitAfterAllGUILoaded() override;
    void UpdateChildrenBounds() override;
    bool IsItemActive(int index) const override;
    void OnItemClicked(int index) override;
    void OnItemRightClicked(DeclarativeUI::SmartComponent* row) override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;

    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragMove(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;
    void timerCallback() override;

    IPlaylistController* GetController() const { return mController; }
    PlaylistDetailComponent* GetPlaylistItem(int index) const;
    std::optional<int> GetDragHover() const { return mDragHover; }
    int GetHighlightedIndex() const { return mHighlightedIndex; }

private:
    void RegisterSignalsAndSlots();
    void ShowNameDialog(const std::string& title, const std::string& playlist,
                        std::function<void(PlaylistsMenu&, const std::string&)> onOk);
    void DropOnRow(const SourceDetails& details, IPresetDragSource& source);
    void EndPresetDrag();
    bool StartArchive(PlaylistArchiveJob job);
    void ShowExportFailure();
    /** Another export is being written: one at a time, and this one did not start. */
    void ShowExportBusy();

    IPlaylistController* mController;
    IconAttributes mIcon;
    bool mHasIcon = false;
    std::optional<int> mDragHover;
    std::optional<int> mOpenedByHover;
    IPresetManager* mPresetManager;
    int mHighlightedIndex = -1;
    IPresetDragSource* mDragSource = nullptr;
    std::unique_ptr<juce::FileChooser> mExportDialog;
    PlaylistArchiveWorker::Writer mWriteArchive;

    boost::signals2::signal<void()> mOpenPlaylistsView;
    boost::signals2::signal<void()> mOpenAllSoundsView;
};

} // namespace Corvane::JuceCorvaneLib

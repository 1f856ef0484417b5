#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/UserPresets/IPlaylistController.h"
#include "jucecorvanelib/src/UserPresets/PlaylistLiveItem.h"
#include "jucecorvanelib/src/UserPresets/PlaylistLiveItemAttributes.h"

#include <boost/signals2.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class IPresetManager;
class PlaylistLiveComponent;
class ZoomableComponent;

/** The stage view of the current playlist ("liveplaylistpanel"): a column
    of song buttons beside the "Live Playlist Component" column of the shown
    song's presets, a menu button that switches playlists, and stepping by
    slots, arrow keys and clicks. It follows the playlist controller's
    current and highlighted entries and never edits a playlist. Message
    thread. */
class PlaylistLivePanel : public DeclarativeUI::SmartComponent,
                          public DeclarativeUI::ISmartComponentListener,
                          public IPlaylistController::IView,
                          public PlaylistLiveItemAttributes
{
public:
    static constexpr const char* kViewportName = "Playlist Live Viewport";
    static constexpr const char* kLiveComponentName = "Live Playlist Component";
    static constexpr const char* kMenuButtonName = "Stage Choose Playlist Menu Button";
    /** The playlists menu's one line while there is no playlist (disabled). */
    static constexpr const char* kNoPlaylistText = "No playlist";
    static constexpr int kNoPlaylistItem = 1;

    /** Throws std::runtime_error without a preset browser controller. */
    PlaylistLivePanel(const std::string& name, IPresetManager* presetManager);
    ~PlaylistLivePanel() override;

    static std::unique_ptr<PlaylistLivePanel> Create(XmlNode& node, const std::string& name,
                                                     DeclarativeUI::UIBuilder& builder);

    bool keyPressed(const juce::KeyPress& key) override;
    void InitAfterAllGUILoaded() override;
    void UpdateChildrenBounds() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    // The controller's view: rebuild, current entry, scroll, highlight.
    void OnEntriesChanged() override { Refresh(); }
    void OnCurrentEntryChanged(std::int32_t index) override { OnCurrentIndexChanged(index); }
    void OnShowEntry(std::int32_t index) override { ScrollToEntry(index); }
    void OnHighlightChanged(std::int32_t index) override { HighlightEntry(index); }

    void Refresh();
    void OnCurrentIndexChanged(int entry);
    void ScrollToEntry(int entry);
    void HighlightEntry(int entry);
    void ScrollToItems(int song, int preset);
    void SelectSong(int song, bool load);
    /** The previous-preset step of the slot and the Up key. */
    void PreviousPreset();
    /** (song, position in song) of a preset row; (-1, -1) otherwise. */
    std::pair<int, int> GetEntryPosition(int entry) const;

    IPlaylistController* GetController() const { return mController; }
    PlaylistLiveComponent* GetLiveComponent() const { return mLiveComponent; }
    int GetCurrentSong() const { return mCurrentSong; }
    bool IsHighlightPending() const { return mPendingHighlight; }
    int GetSongButtonCount() const { return static_cast<int>(mSongButtons.size()); }
    PlaylistLiveItem* GetSongButton(int index) const;

private:
    void StopListeningToButtons();
    void ScrollInto(ZoomableComponent* viewport, juce::Component& button);
    std::string SongName(int song) const;

    IPresetManager* mPresetManager;
    IPlaylistController* mController = nullptr;
    ZoomableComponent* mViewport = nullptr;
    PlaylistLiveComponent* mLiveComponent = nullptr;
    DeclarativeUI::SmartComponent* mMenuButton = nullptr;
    DeclarativeUI::UIBuilder* mBuilder = nullptr;
    int mCurrentSong = 0;
    bool mPendingHighlight = false;
    bool mRefreshing = false;
    bool mJoined = false;
    std::vector<std::unique_ptr<PlaylistLiveItem>> mSongButtons;

    boost::signals2::signal<void(const std::string&)> mSongNameChanged;
    boost::signals2::signal<void(const std::string&)> mPresetNameChanged;
    boost::signals2::signal<void(const std::string&)> mPresetCommentsChanged;
    boost::signals2::signal<void(const std::string&)> mSongPresetNameChanged;
};

} // namespace Corvane::JuceCorvaneLib

#pragma once

#include "jucecorvanelib/src/PresetBrowser/IPresetDragSource.h"
#include "jucecorvanelib/src/PresetBrowser/PresetListEntry.h"
#include "jucecorvanelib/src/PresetBrowser/PresetsResultListController.h"
#include "jucecorvanelib/src/PresetBrowser/SBrowserRow.h"
#include "jucecorvanelib/src/Preset/PresetDataId.h"
#include "jucecorvanelib/src/dialogs/PopupsHelper.h"
#include "jucecorvanelib/src/widgets/scrolling/ISRows.h"
#include "jucecorvanelib/src/widgets/scrolling/ResultList.h"

#include <boost/signals2.hpp>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The browser's list of presets: rows with up to three text columns, like,
    featured and recommendation icons, tag and like shortcuts, a context
    menu (delete, tags, playlists, banks) and preset drags. The browser view
    fills the rows and persists likes; the list never queries rows itself.

    Files: PresetsResultList.cpp (construction, rows, drawing, mouse and
    keys), PresetsResultListMenu.cpp (context menu, tags, deletion),
    PresetsResultListDrag.cpp (the drag source). Message thread only. */
class PresetsResultList : public ResultList, public SRows<SBrowserRow>, public IPresetDragSource, public PopupsHelper
{
public:
    class IListener : public ResultList::IListener
    {
    public:
        virtual void OnRowsLiked(const std::unordered_map<int, SBrowserRow>& rows) = 0;
    };

    enum ColumnMode
    {
        kNameOnly = 0,
        kTwoColumns = 1,
        kThreeColumns = 2
    };
    using TagsAndPaths = std::pair<std::set<std::string>, std::vector<std::string>>;
    /** One icon as drawn: its glyph (UTF-8), square and colour. */
    using IconRecorder = std::function<void(const std::string&, juce::Rectangle<int>, juce::Colour)>;

    static constexpr const char* kFeaturedGlyph = "\xee\xa4\x80";  // U+E900
    static constexpr const char* kLikedGlyph = "\xee\xaa\xad";     // U+EAAD
    static constexpr const char* kUnlikedGlyph = "\xee\xaa\xac";   // U+EAAC
    static constexpr const char* kRecommendGlyph = "\xee\xa8\x8d"; // U+EA0D
    static constexpr const char* kIconFontFile = "Corvane.ttf";
    static constexpr const char* kDragDescription = "ROW_PRESET_DRAG";
    static constexpr int kDefaultFeaturedOffset = 40;

    PresetsResultList(const std::string& name, std::unique_ptr<PresetsResultListController> controller,
                      const ResultListAttributes& attributes, int columnMode, const std::string& text);
    ~PresetsResultList() override;

    //--- ResultList and component overrides
    void mouseUp(const juce::MouseEvent& e) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void focusGained(FocusChangeType cause) override;
    void InitAfterAllGUILoaded() override;
    void Draw(juce::Graphics& g) override;
    void RowClicked(int kind, int row, int x, juce::ModifierKeys mods) override;
    bool IsRowClickable(int) const override { return true; }
    void UpdateAccessibleTitle(const std::string& prefix, bool force) override;
    int GetColumnTextWidth(int column) const override;
    void AdjustRowColours(juce::Colour& primary, juce::Colour& secondary, int row) override;
    void StartRowDrag(juce::DragAndDropContainer& container, const juce::Image& image,
                      juce::Point<int> offset) override;
    virtual std::string GetDragDescription() const { return kDragDescription; }

    //--- Rows
    void OnRowsChanged() override;
    std::vector<SBrowserRow>& GetRows() { return mRows; }
    const std::vector<SBrowserRow>& GetRows() const { return mRows; }
    /** The loaded preset's row, -1 for none; the browser's list answers it. */
    virtual int GetCurrentPresetRow() { return -1; }

    //--- Presets behind the rows
    TagsAndPaths GetPresetsTagsAndPaths(const std::vector<int>& rows);
    PresetDataId GetPresetIdentity(int row) const;
    void SetRowsLiked(const std::vector<int>& rows, bool liked);
    void ToggleTagByNumber(int number, const TagsAndPaths& tagsAndPaths);
    void ToggleTagForPresets(const std::string& tag, const TagsAndPaths& tagsAndPaths);
    void ShowContextMenu(const juce::MouseEvent& e);
    /** rows: the list rows behind the paths, the ones deleted on Ok. */
    void ConfirmDeletePresets(const std::vector<std::string>& paths, const std::vector<int>& rows);
    void OpenRecommendationForSelection();
    void NotifyPresetCount();

    //--- Drag source
    std::string GetFirstDraggedPresetPath() override;
    std::vector<DraggedPreset> GetDraggedPresets() override;
    int GetNbDraggedPresets() override { return static_cast<int>(GetDraggedRows().size()); }

    //--- Geometry shared with the header
    /** Centre of the like icons. */
    int GetLikeIconCentre() const;
    /** Left edge of the featured icons' squares. */
    int GetFeaturedIconX() const;
    bool IsOnLikeIcon(int x) const;

    //--- Settings (the widget class sets them after construction)
    void SetPlaylistsMenuEnabled(bool on) { mPlaylistsMenuEnabled = on; }
    bool IsPlaylistsMenuEnabled() const { return mPlaylistsMenuEnabled; }
    void SetRecommendationEnabled(bool on) { mRecommendationEnabled = on; }
    void SetFeaturedIconOffset(int offset) { mFeaturedIconOffset = offset; }
    int GetFeaturedIconOffset() const { return mFeaturedIconOffset; }
    void SetFavoriteX(int x) { mFavoriteX = x; }
    int GetFavoriteX() const { return mFavoriteX; }
    int GetColumnMode() const { return mColumnMode; }
    PresetsResultListController& GetController() { return *mController; }
    void SetIconRecorder(IconRecorder recorder) { mIconRecorder = std::move(recorder); }
    /** The builder whose popups the list takes once the whole GUI is built. */
    void SetPopupsSource(DeclarativeUI::UIBuilder* builder) { mPopupsSource = builder; }

protected:
    PresetBrowserModel* Model() const { return mController->GetModel(); }

private:
    int PaddingPixels() const;
    void DrawIcon(juce::Graphics& g, const juce::Font& font, const char* glyph, juce::Rectangle<int> square,
                  juce::Colour colour);
    /** The preset list entry behind the row; null out of range. */
    const PresetListEntry* EntryOf(int row) const;

    std::unique_ptr<PresetsResultListController> mController;
    int mColumnMode = kThreeColumns;
    bool mPlaylistsMenuEnabled = true;
    bool mRecommendationEnabled = false;
    int mFeaturedIconOffset = kDefaultFeaturedOffset;
    int mFavoriteX = -1;
    bool mLikeClickInProgress = false;
    juce::Font mIconFont;
    IconRecorder mIconRecorder;
    DeclarativeUI::UIBuilder* mPopupsSource = nullptr;
    int mPaintCurrentRow = -1;

    boost::signals2::signal<void()> mStartDraggingPreset;
    boost::signals2::signal<void()> mStartDraggingPresetRestricted;
    boost::signals2::signal<void(int)> mStartDraggingPresetList;
    boost::signals2::signal<void()> mPresetDropped;
    boost::signals2::signal<void()> mOpenRecommendation;
    boost::signals2::signal<void()> mEscapePressed;
    boost::signals2::signal<void()> mCreateNewPlaylist;
    boost::signals2::signal<void(const std::string&)> mNbPresetsChanged;
};

} // namespace Corvane::JuceCorvaneLib

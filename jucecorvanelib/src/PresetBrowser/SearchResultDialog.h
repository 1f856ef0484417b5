#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/PresetBrowser/SearchFilters.h"

#include "basictools/xml/XmlDocument.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class PresetBrowserController;
class SearchResultComponent;
class SmartSearchBarPresetBrowser;
namespace DeclarativeUI
{
class UIBuilder;
}

/** The "search-result-dialog" element: the drop-down under the browser's
    search bar listing, one zone per category, the types, subtypes, styles
    and banks whose names contain the typed text. Its rows own the result
    items; the dialog only points at them. Message thread only. */
class SearchResultDialog : public DeclarativeUI::SmartComponent
{
public:
    static constexpr int kItemSpacing = 10;
    static constexpr int kItemExtraWidth = 30;
    static constexpr int kWidthPerCharacter = 16;
    static constexpr int kCornerSize = 10;
    static constexpr int kItemHeight = 45;
    static constexpr float kItemFontSize = 28.0f;
    static constexpr int kItemMaxHeight = 45;

    explicit SearchResultDialog(const std::string& name, PresetBrowserController* browser);

    /** Throws std::runtime_error without a browser controller. */
    static std::unique_ptr<SearchResultDialog> Create(XmlNode& node, const std::string& name,
                                                      DeclarativeUI::UIBuilder& builder);

    void SetAttributes(const XmlNode* node, const XmlNode* styleNode, DeclarativeUI::SShared* context) override;
    /** Throws std::runtime_error when a result row or a zone is missing. */
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    void UpdateChildrenBounds() override;
    bool keyPressed(const juce::KeyPress& key) override;
    void focusLost(FocusChangeType cause) override;

    void Search(const std::string& text, int x, int y, int width);
    void Hide();
    void SelectNext();
    void SelectPrevious();
    void SelectNextZone();
    void SelectPreviousZone();
    void UpdateItemColours();
    /** The row holding the selected item; none without a selection. */
    std::optional<int> ZoneOfSelection() const;
    void DropSelection() { mHasSelection = false; }

    void SetSearchBar(SmartSearchBarPresetBrowser* bar) { mSearchBar = bar; }
    bool IsShown() const { return mShown; }
    bool HasSelection() const { return mHasSelection; }
    std::int64_t GetSelectedIndex() const { return mSelectedIndex; }
    const std::vector<SearchResultComponent*>& GetResults() const { return mResults; }
    int GetShownZoneCount() const { return mShownZoneCount; }
    DeclarativeUI::SmartComponent* GetRow(SearchFilters::FiltersCategories category) const
    {
        return mRows[static_cast<std::size_t>(category)];
    }
    DeclarativeUI::SmartComponent* GetZone(SearchFilters::FiltersCategories category) const
    {
        return mZones[static_cast<std::size_t>(category)];
    }
    juce::Colour GetActiveItemTextColour() const { return mActiveTextColour; }
    juce::Colour GetItemTextColour() const { return mTextColour; }

private:
    /** The rows' item counts in row order. */
    std::vector<std::size_t> ItemsPerRow() const;
    void Select(std::int64_t index);
    void PlaceItem(std::unique_ptr<SearchResultComponent> item, int placed);

    bool mShown = false;
    PresetBrowserController* mBrowser;
    SmartSearchBarPresetBrowser* mSearchBar = nullptr;
    std::array<DeclarativeUI::SmartComponent*, SearchFilters::kCategoryCount> mRows{};
    std::array<DeclarativeUI::SmartComponent*, SearchFilters::kCategoryCount> mZones{};
    std::vector<SearchResultComponent*> mResults;
    std::int64_t mSelectedIndex = 0;
    bool mHasSelection = false;
    int mShownZoneCount = 0;
    int mZoneHeight = 0;
    juce::Colour mBackgroundColour;
    juce::Colour mTextColour;
    juce::Colour mActiveTextColour;
    int mResultWidth = 0;
};

} // namespace Corvane::JuceCorvaneLib

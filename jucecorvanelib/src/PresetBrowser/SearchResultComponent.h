#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/PresetBrowser/SearchFilters.h"

#include <functional>
#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class PresetBrowserController;
class SmartSearchBarPresetBrowser;

/** One name of the search result drop-down: a click or Return on it makes
    it an active filter of the browser. Owned by its result row. */
class SearchResultComponent : public DeclarativeUI::SmartComponent
{
public:
    struct Colours
    {
        juce::Colour background;
        juce::Colour text;
    };
    using FilterAction = std::function<void(const std::string&, PresetBrowserController*)>;

    /** Throws std::runtime_error for a category outside the known ones. */
    SearchResultComponent(SearchFilters::FiltersCategories category, const std::string& name, int index,
                          Colours colours, PresetBrowserController* browser, SmartSearchBarPresetBrowser* bar);

    void mouseDown(const juce::MouseEvent& e) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    /** Switches the name on in the browser's filter of the category. */
    void ApplyFilter() const;
    SearchFilters::FiltersCategories GetCategory() const { return mCategory; }
    const std::string& GetFilterName() const { return mFilterName; }
    int GetIndex() const { return mIndex; }
    void SetIndex(int index) { mIndex = index; }

private:
    SearchFilters::FiltersCategories mCategory;
    std::string mFilterName;
    FilterAction mAction;
    PresetBrowserController* mBrowser;
    int mIndex;
    SmartSearchBarPresetBrowser* mSearchBar;
};

} // namespace Corvane::JuceCorvaneLib

/*
 * Builds one clickable search hit: a centred label that keeps its category, name and position. A
 * click does not apply the filter; it hands the position to the search bar's SelectResult.
 * ApplyFilter is the separate step that runs the stored action on the browser given at
 * construction.
 */
#include "jucecorvanelib/src/PresetBrowser/SearchResultComponent.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponentAH.h"
#include "jucecorvanelib/src/PresetBrowser/SmartSearchBarPresetBrowser.h"

namespace Corvane::JuceCorvaneLib
{

SearchResultComponent::SearchResultComponent(SearchFilters::FiltersCategories category, const std::string& name,
                                             int index, Colours colours, PresetBrowserController* browser,
                                             SmartSearchBarPresetBrowser* bar)
    : SmartComponent(SearchFilters::GetDisplayName(category) + " " + name + " Filter Result"), mCategory(category),
      mFilterName(name), mAction([category](const std::string& filter, PresetBrowserController* target) {
          // Captures the category alone; ApplyFilter supplies the name and the browser on each
          // call.
          SearchFilters::ApplyFilter(category, filter, target);
      }),
      mBrowser(browser), mIndex(index), mSearchBar(bar)
{
    GetTextDrawable().SetJustification(juce::Justification::centred);
    SetTextColour(colours.text);
    SetBackgroundColour(colours.background);
    SetText(name);
}

void SearchResultComponent::mouseDown(const juce::MouseEvent&)
{
    // The index must match the item's place in the dialog's results, so SearchResultDialog
    // renumbers items as it places them.
    if (mSearchBar != nullptr)
        mSearchBar->SelectResult(mIndex);
}

std::unique_ptr<juce::AccessibilityHandler> SearchResultComponent::createAccessibilityHandler()
{
    return std::make_unique<DeclarativeUI::SmartComponentAH>(*this, juce::AccessibilityRole::button);
}

void SearchResultComponent::ApplyFilter() const
{
    mAction(mFilterName, mBrowser);
}

} // namespace Corvane::JuceCorvaneLib

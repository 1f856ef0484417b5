/*
 * Fills and drives a drop-down of search hits with one row and one zone per filter category. Rows
 * and zones are looked up after the children load, and a missing one throws. Search discards the
 * old hits, builds new ones, moves those that fit into their rows and sizes the dialog to the rows
 * in use. mResults lists the placed hits in one flat order and the selection is an index into it;
 * zone moves convert between that index and the rows by adding up item counts. Arrow keys move the
 * selection, and apart from Tab the remaining keys go to the search bar.
 */
#include "jucecorvanelib/src/PresetBrowser/SearchResultDialog.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/IActiveFilterList.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/SearchResultComponent.h"
#include "jucecorvanelib/src/PresetBrowser/SmartSearchBarPresetBrowser.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"

#include <climits>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{
namespace
{
// Alpha is zero in JUCE's ARGB order, so this paints nothing; it serves the rows and the selected
// item.
const juce::Colour kNoColour(0x00FFFFFFu);

// A missing manager, a missing controller and a controller of another type all end in the same
// exception, so the returned pointer is never null. The controller must therefore exist before the
// dialog is created.
PresetBrowserController* RequireBrowser(DeclarativeUI::UIBuilder& builder)
{
    IPresetManager* manager = builder.GetPresetManager();
    auto* browser =
        manager == nullptr ? nullptr : dynamic_cast<PresetBrowserController*>(manager->FindPresetBrowserController());
    if (browser == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    return browser;
}
} // namespace

SearchResultDialog::SearchResultDialog(const std::string& name, PresetBrowserController* browser)
    : SmartComponent(name), mBrowser(browser)
{
}

std::unique_ptr<SearchResultDialog> SearchResultDialog::Create(XmlNode&, const std::string& name,
                                                               DeclarativeUI::UIBuilder& builder)
{
    return std::make_unique<SearchResultDialog>(name, RequireBrowser(builder));
}

void SearchResultDialog::SetAttributes(const XmlNode* node, const XmlNode* styleNode, DeclarativeUI::SShared* context)
{
    // Each member passes its present value as the fallback, so an attribute that is absent leaves
    // the earlier setting in place.
    if (node == nullptr || context == nullptr)
        return;
    mBackgroundColour = ZColour::GetColourAttributeOr("item-bg-color", node, styleNode, mBackgroundColour, *context);
    mTextColour = ZColour::GetColourAttributeOr("item-text-color", node, styleNode, mTextColour, *context);
    mActiveTextColour =
        ZColour::GetColourAttributeOr("item-text-color-active", node, styleNode, mActiveTextColour, *context);
    // Zero means no fixed width: Search then takes the width its caller passes.
    mResultWidth = XMLUtils::GetAttribute<int>("search-result-width", node, styleNode, mResultWidth,
                                               context->GetDoubleConstants(), INT_MAX);
}

void SearchResultDialog::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    for (int i = 0; i < SearchFilters::kCategoryCount; ++i)
    {
        const auto category = static_cast<SearchFilters::FiltersCategories>(i);
        mRows[static_cast<std::size_t>(i)] = FindChildRecursive(SearchFilters::GetResultRowName(category), true);
        // Throwing here lets the later code index mRows and mZones without a check for each
        // category once loading has succeeded.
        if (mRows[static_cast<std::size_t>(i)] == nullptr)
            throw std::runtime_error("SearchResultDialog not all mandatory Results component have been found.");
        // Rows and zones refuse the keyboard focus so that it rests on the result items, which ask
        // for it in Search.
        mRows[static_cast<std::size_t>(i)]->setWantsKeyboardFocus(false);
        mRows[static_cast<std::size_t>(i)]->SetBackgroundColour(kNoColour);
    }
    for (int i = 0; i < SearchFilters::kCategoryCount; ++i)
    {
        const auto category = static_cast<SearchFilters::FiltersCategories>(i);
        mZones[static_cast<std::size_t>(i)] = FindChildRecursive(SearchFilters::GetZoneName(category), true);
        if (mZones[static_cast<std::size_t>(i)] == nullptr)
            throw std::runtime_error("SearchResultDialog not all mandatory Zones component have been found.");
        mZones[static_cast<std::size_t>(i)]->setWantsKeyboardFocus(false);
    }
    SetTextColour(GetTextDrawable().GetInheritedTextColour());
    SetBackgroundColour(GetBackground().GetInheritedColour());
    setAlwaysOnTop(true);
    setVisible(false);
}

void SearchResultDialog::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    for (int i = 0; i < SearchFilters::kCategoryCount; ++i)
        if (mZones[static_cast<std::size_t>(i)] == nullptr)
            throw std::runtime_error("SearchResultDialog: given filter category (" + std::to_string(i) +
                                     ") does not match any result category");
}

void SearchResultDialog::UpdateChildrenBounds()
{
    // A new layout closes the drop-down.
    Hide();
    SmartComponent::UpdateChildrenBounds();
}

void SearchResultDialog::Hide()
{
    // Reads the selection to restore that item's text colour, so callers that also drop the
    // selection must do so after Hide. The flag itself stays set here.
    if (mHasSelection && mSelectedIndex >= 0 && mSelectedIndex < static_cast<std::int64_t>(mResults.size()))
        mResults[static_cast<std::size_t>(mSelectedIndex)]->SetTextColour(GetTextDrawable().GetInheritedTextColour());
    setVisible(false);
    mShown = false;
}

void SearchResultDialog::Search(const std::string& text, int x, int y, int width)
{
    // The rows own the items, so deleting their children leaves the pointers in mResults dangling;
    // the list is cleared straight after, before anything can read it. Dropping the selection also
    // keeps Hide from indexing the emptied list.
    for (DeclarativeUI::SmartComponent* row : mRows)
        if (row != nullptr)
            row->DeleteAllNamedChildren();
    mResults.clear();
    mHasSelection = false;
    if (mRows[0] == nullptr || mBrowser == nullptr)
        return;

    mZoneHeight = mZones[0]->getHeight();
    const float scale = GetScale();
    // A fixed width is given unscaled: 300 at a scale of 1.5 becomes 450. The caller's width is
    // used as it is. The height is kept for now and set once the rows in use are known.
    const int dialogWidth = mResultWidth != 0 ? static_cast<int>(scale * static_cast<float>(mResultWidth)) : width;
    setBounds(x, y, dialogWidth, getHeight());

    const SearchResultComponent::Colours colours{GetBackground().GetInheritedColour(),
                                                 GetTextDrawable().GetInheritedTextColour()};
    // Hits are first collected unplaced, in the order of SearchedCategories. ZoneOfSelection and
    // the zone moves add up counts in row order, so the searched categories must follow the row
    // order for their indices to point at the right item.
    std::vector<std::unique_ptr<SearchResultComponent>> made;
    for (SearchFilters::FiltersCategories category : SearchFilters::SearchedCategories())
        for (const std::string& name : SearchFilters::SearchNames(*mBrowser, category, text))
            made.push_back(std::make_unique<SearchResultComponent>(category, name, static_cast<int>(made.size()),
                                                                   colours, mBrowser, mSearchBar));
    int placed = 0;
    for (std::unique_ptr<SearchResultComponent>& item : made)
    {
        DeclarativeUI::SmartComponent* row = mRows[static_cast<std::size_t>(item->GetCategory())];
        // Width estimated from the name's bytes; an item that does not fit
        // is dropped rather than wrapped, so a zone stays one row high.
        const int w = kWidthPerCharacter * static_cast<int>(item->GetFilterName().size()) + kItemExtraWidth;
        // The first item of a row starts at 0 and so fits any row with a width. For later ones the
        // expected right edge is compared: "Bass" has 4 bytes, so w is 94; after an item ending at
        // 94, at scale 1, the edge is 94 + 94 + 10 = 198, which needs a row of at least 199.
        int right = 0;
        if (row->GetNamedChildCount() > 0)
        {
            const DeclarativeUI::SmartComponent* last = row->GetNamedChildAt(row->GetNamedChildCount() - 1);
            right = last->getRight() + static_cast<int>(scale * static_cast<float>(w + kItemSpacing));
        }
        // A skipped item stays in the temporary vector and is destroyed with it. The loop goes on,
        // so a shorter name later in the same category can still be placed.
        if (right >= row->getWidth())
            continue;
        DeclarativeUI::SmartComponent::FlexItem& flex = item->GetFlexItem();
        flex.alignSelf = 3;
        flex.marginRight = kItemSpacing;
        flex.maxHeight = kItemMaxHeight;
        flex.minWidth = w;
        item->setBounds(0, 0, w, kItemHeight);
        item->setVisible(true);
        // The size as a scaled length, the typeface alone from the row's font.
        item->GetTextDrawable().SetFontSize(scale * kItemFontSize);
        item->SetFont(row->GetTextDrawable().GetFont(), false);
        item->SetRoundedCorners(15);
        item->SetRoundedCornersSize(scale * static_cast<float>(kCornerSize));
        // Replaces the provisional number from construction: dropped items leave no gap, and the
        // index equals the item's position in mResults.
        item->SetIndex(placed++);
        item->setWantsKeyboardFocus(true);
        item->SetAccessibilityTexts("Filter by " + SearchFilters::GetAccessibilityWord(item->GetCategory()) + " : " +
                                        item->GetFilterName() + ". Press Enter to add this filter",
                                    "", "", false);
        // The raw pointer is taken before release, since the row becomes the owner and mResults
        // only observes.
        SearchResultComponent* raw = item.get();
        row->addChildComponent(raw);
        row->AddNamedChild(item.release());
        mResults.push_back(raw);
        // Laid out after every item because the next one's fit test reads the right edge of the
        // last child.
        row->UpdateChildrenBounds();
    }
    if (mResults.empty())
    {
        Hide();
        return;
    }
    mShownZoneCount = 0;
    for (std::size_t i = 0; i < mRows.size(); ++i)
    {
        const bool holds = mRows[i]->GetNamedChildCount() > 0;
        mZones[i]->setVisible(holds);
        mShownZoneCount += holds ? 1 : 0;
    }
    // Rows without hits are hidden and take no height: with a zone height of 50 and hits in two
    // categories the dialog is 100 high.
    setSize(getWidth(), mZoneHeight * mShownZoneCount);
    UpdateItemColours();
    // Showing comes after the sizing, as a layout pass of this dialog calls Hide and would close
    // it again.
    setVisible(true);
    mShown = true;
    repaint();
}

void SearchResultDialog::UpdateItemColours()
{
    IActiveFilterList* active = mBrowser != nullptr ? &mBrowser->GetActiveFilters() : nullptr;
    for (std::size_t i = 0; i < mResults.size(); ++i)
    {
        SearchResultComponent* item = mResults[i];
        // The selected item is marked by a transparent background and keeps its text colour. Other
        // items count as on when either the active filter list or the category's own filter holds
        // the name; without a browser none does.
        if (mHasSelection && static_cast<std::int64_t>(i) == mSelectedIndex)
        {
            item->SetBackgroundColour(kNoColour);
        }
        else
        {
            item->SetBackgroundColour(mBackgroundColour);
            const bool on =
                (active != nullptr && active->Contains(SearchFilters::GetDisplayName(item->GetCategory()),
                                                       item->GetFilterName())) ||
                (mBrowser != nullptr &&
                 SearchFilters::FilterOf(*mBrowser, item->GetCategory()).GetSelected().count(item->GetFilterName()));
            item->SetTextColour(on ? mActiveTextColour : mTextColour);
        }
        item->repaint();
    }
}

std::vector<std::size_t> SearchResultDialog::ItemsPerRow() const
{
    std::vector<std::size_t> counts;
    // A missing row counts as 0 rather than being left out, so positions in the vector remain row
    // numbers.
    for (const DeclarativeUI::SmartComponent* row : mRows)
        counts.push_back(row != nullptr ? row->GetNamedChildCount() : 0);
    return counts;
}

std::optional<int> SearchResultDialog::ZoneOfSelection() const
{
    if (!mHasSelection)
        return std::nullopt;
    std::int64_t first = 0;
    const std::vector<std::size_t> counts = ItemsPerRow();
    for (std::size_t row = 0; row < counts.size(); ++row)
    {
        const auto count = static_cast<std::int64_t>(counts[row]);
        // Each row owns a half-open range of indices. With counts starting 2, 0, 3 the first row
        // has 0 to 1, the second none and the third 2 to 4, so index 4 gives row 2.
        if (mSelectedIndex >= first && mSelectedIndex < first + count)
            return static_cast<int>(row);
        first += count;
    }
    return std::nullopt;
}

void SearchResultDialog::Select(std::int64_t index)
{
    // The selection is stored before the focus moves, so focus callbacks see the new state. An
    // index outside the results is stored too but focuses nothing, and JUCE expects a component to
    // be showing when it grabs the focus.
    mSelectedIndex = index;
    mHasSelection = true;
    if (index >= 0 && index < static_cast<std::int64_t>(mResults.size()) &&
        mResults[static_cast<std::size_t>(index)]->isShowing())
        mResults[static_cast<std::size_t>(index)]->grabKeyboardFocus();
    UpdateItemColours();
}

void SearchResultDialog::SelectNext()
{
    if (!mHasSelection || mResults.empty())
        return;
    std::int64_t index = mSelectedIndex;
    const auto last = static_cast<std::int64_t>(mResults.size()) - 1;
    // Steps at least once, then skips items whose right edge lies beyond the dialog, stopping at
    // the last one at the latest. With 3 results and index 2 the step gives 3, which the clamp
    // turns back into 2, so there is no wrap-around.
    do
        ++index;
    while (index < last && mResults[static_cast<std::size_t>(index)]->getRight() > getWidth());
    Select(std::min(index, last));
}

void SearchResultDialog::SelectPrevious()
{
    if (!mHasSelection || mResults.empty())
        return;
    std::int64_t index = mSelectedIndex;
    // Mirrors SelectNext: from index 0 the step gives -1, the loop ends before any access and the
    // clamp restores 0.
    do
        --index;
    while (index > 0 && mResults[static_cast<std::size_t>(index)]->getRight() > getWidth());
    Select(std::max<std::int64_t>(index, 0));
}

void SearchResultDialog::SelectNextZone()
{
    if (mResults.empty())
        return;
    if (!mHasSelection)
    {
        Select(0);
        return;
    }
    const std::vector<std::size_t> counts = ItemsPerRow();
    const int zone = ZoneOfSelection().value_or(0);
    // The first item of the next row holding items; none after the last one.
    std::int64_t first = 0;
    for (int row = 0; row < static_cast<int>(counts.size()); ++row)
    {
        // With counts starting 2, 0, 3 and the selection in row 0, the sum reaches 2 by row 2 and
        // Select(2) takes that row's first item; the empty row 1 is passed over.
        if (row > zone && counts[static_cast<std::size_t>(row)] > 0)
        {
            Select(first);
            return;
        }
        first += static_cast<std::int64_t>(counts[static_cast<std::size_t>(row)]);
    }
}

void SearchResultDialog::SelectPreviousZone()
{
    const auto focusBar = [this] {
        if (mSearchBar != nullptr && mSearchBar->isShowing())
            mSearchBar->grabKeyboardFocus();
    };
    if (!mHasSelection)
    {
        focusBar();
        return;
    }
    const std::vector<std::size_t> counts = ItemsPerRow();
    const int zone = ZoneOfSelection().value_or(0);
    std::int64_t first = 0;
    std::optional<std::int64_t> previous;
    // Keeps the start of the last row with items above the current one. With counts starting 2, 0,
    // 3 and index 4 selected, row 0 sets it to 0, row 1 changes nothing and item 0 is selected.
    for (int row = 0; row < zone; ++row)
    {
        if (counts[static_cast<std::size_t>(row)] > 0)
            previous = first;
        first += static_cast<std::int64_t>(counts[static_cast<std::size_t>(row)]);
    }
    // No items lie above, so moving up leaves the results and returns to the search bar.
    if (!previous)
    {
        mHasSelection = false;
        UpdateItemColours();
        focusBar();
        return;
    }
    Select(*previous);
}

bool SearchResultDialog::keyPressed(const juce::KeyPress& key)
{
    // Mouse buttons are part of JUCE's modifier flags, so they are removed first; a held button
    // does not stop an arrow from counting as plain.
    const bool plain = key.getModifiers().withoutMouseButtons() == juce::ModifierKeys();
    if (key.getKeyCode() == juce::KeyPress::tabKey && plain)
        return SmartComponent::keyPressed(key);
    if (plain && mShown)
    {
        if (key.getKeyCode() == juce::KeyPress::downKey)
        {
            SelectNextZone();
            return true;
        }
        if (key.getKeyCode() == juce::KeyPress::upKey)
        {
            SelectPreviousZone();
            return true;
        }
        if (key.getKeyCode() == juce::KeyPress::rightKey)
        {
            SelectNext();
            return true;
        }
        if (key.getKeyCode() == juce::KeyPress::leftKey)
        {
            SelectPrevious();
            return true;
        }
    }
    // JUCE offers unconsumed keys to the parents of the focused component, so keys typed on a
    // result item can arrive here and still reach the search bar.
    return mSearchBar != nullptr && mSearchBar->keyPressed(key);
}

void SearchResultDialog::focusLost(FocusChangeType cause)
{
    juce::Component* now = juce::Component::getCurrentlyFocusedComponent();
    // Focus moving to a child, such as a result item, keeps the dialog open; focus going nowhere
    // counts as leaving.
    if (now != this && (now == nullptr || !isParentOf(now)))
    {
        Hide();
        mHasSelection = false;
        UpdateItemColours();
    }
    SmartComponent::focusLost(cause);
}

} // namespace Corvane::JuceCorvaneLib

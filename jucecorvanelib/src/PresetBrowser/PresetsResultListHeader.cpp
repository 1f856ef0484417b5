/*
 * Runs the heading row over the preset list: column titles and sorting, the favorites and featured
 * filter buttons, and the result count text. The buttons are looked up by name once the children
 * are loaded, and the header listens to them until it is destroyed. A click becomes a filter
 * notification, a sort by another heading, or is left to the base class. The buttons are placed
 * from the first column's geometry, so they are positioned again after the base class updates the
 * children's bounds.
 */
#include "jucecorvanelib/src/PresetBrowser/PresetsResultListHeader.h"

#include "jucecorvanelib/src/widgets/Button.h"

#include "basictools/exception/CException.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr int kCentredLeft = 33;
constexpr int kCentredRight = 34;
constexpr const char* kSource = "Corvane::JuceCorvaneLib::PresetsResultListHeader::UpdateAfterChildrenLoading";

ResultListColumn HeaderColumn(std::vector<std::string> titles, float width, float margin, int justification)
{
    ResultListColumn column;
    column.SetTitles(std::move(titles));
    column.widthFraction = width;
    column.marginFraction = margin;
    column.justification = justification;
    return column;
}
} // namespace

PresetsResultListHeader::PresetsResultListHeader(const std::string& name, const ResultListAttributes& attributes)
    : ResultListHeader(name, attributes)
{
    RegisterSignal("NumSelectedText", &mNumSelectedText);
    RegisterSignal("NumSelectedShowResultsText", &mNumSelectedShowResultsText);
    SetColumns(false);
}

PresetsResultListHeader::~PresetsResultListHeader()
{
    LeaveButtons();
    mNumSelectedText.disconnect_all_slots();
    mNumSelectedShowResultsText.disconnect_all_slots();
}

void PresetsResultListHeader::LeaveButtons()
{
    // Either pointer can still be null if the header is destroyed before its children were loaded
    // or when one was not found.
    for (Button* button : {mFavoritesButton, mFeaturedButton})
        if (button != nullptr)
            button->RemoveListener(this);
}

// Remembers the layout because ResetSortAndColumn treats the third heading differently in each.
// That heading has two titles, and titleIndex tells which one is shown.
void PresetsResultListHeader::SetColumns(bool twoColumns)
{
    mTwoColumns = twoColumns;
    if (twoColumns)
        ResultListHeader::SetColumns({HeaderColumn({"NAME"}, 0.61f, 0.07f, kCentredLeft),
                                      HeaderColumn({"TYPE"}, 0.42f, 0.08f, kCentredRight)});
    else
        ResultListHeader::SetColumns({HeaderColumn({"NAME"}, 0.36f, 0.067f, kCentredLeft),
                                      HeaderColumn({"TYPE"}, 0.3f, 0.021f, kCentredLeft),
                                      HeaderColumn({"DESIGNER", "BANK"}, 0.3f, 0.046f, kCentredLeft)});
}

void PresetsResultListHeader::UpdateAfterChildrenLoading()
{
    ResultListHeader::UpdateAfterChildrenLoading();
    const std::string name = getName().toStdString();
    // The names derive from the header's own: a header called "List" looks for "List Favorites
    // Button". The random button may be absent, while the two filter buttons are required.
    mFavoritesButton = dynamic_cast<Button*>(FindChildRecursive(name + " Favorites Button", true));
    mFeaturedButton = dynamic_cast<Button*>(FindChildRecursive(name + " Featured Button", true));
    mRandomButton = dynamic_cast<Button*>(FindChildRecursive(name + " Random", true));
    if (mFavoritesButton == nullptr)
        throw CException("PRL component is missing : PRL Header Favorites Button", kSource, __LINE__);
    if (mFeaturedButton == nullptr)
        throw CException("PRL component is missing : PRL Header Featured Button", kSource, __LINE__);
    // Registered after both checks, so a missing button throws before either one has this header
    // as listener.
    mFavoritesButton->AddListener(this);
    mFeaturedButton->AddListener(this);
    PlaceFilterButtons();
}

void PresetsResultListHeader::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                                      const juce::MouseEvent& e)
{
    // The null test keeps a null component from matching a button pointer that is still null.
    if (component != nullptr && component == mFavoritesButton)
        NotifyFavoritesToggled(mFavoritesButton->GetToggleState(), true);
    else if (component != nullptr && component == mFeaturedButton)
        NotifyFeaturedToggled(mFeaturedButton->GetToggleState(), true);
    else if (!SortByOtherHeading(component))
        ResultListHeader::onSmartComponentClicked(component, e);
}

// Handles a click on a heading that is not the active one and returns true. A click on the active
// heading returns false and so reaches the base class. The newly active column sorts in the
// direction it already had.
bool PresetsResultListHeader::SortByOtherHeading(DeclarativeUI::SmartComponent* component)
{
    std::vector<ResultListColumn>& columns = Columns();
    for (std::size_t i = 0; i < columns.size(); ++i)
    {
        ResultListColumn& column = columns[i];
        if (component == nullptr || component != column.headerComponent || i == GetActiveColumn())
            continue;
        // The third heading keeps the title chosen in its menu: the list and
        // the stored choice go on showing it.
        SetActiveColumn(i);
        ShowDirection(column);
        // Listeners learn the title before the sort that uses it.
        NotifyColumnTitleChanged(static_cast<int>(i), column.titleIndex, true);
        NotifySort(static_cast<int>(i), column.titleIndex, column.direction);
        repaint();
        return true;
    }
    return false;
}

void PresetsResultListHeader::NotifyFavoritesToggled(bool on, bool refresh)
{
    for (ResultListHeader::IListener* listener : GetListeners())
        if (auto* presets = dynamic_cast<IListener*>(listener))
            presets->OnFavoritesToggled(on, refresh);
}

void PresetsResultListHeader::NotifyFeaturedToggled(bool on, bool refresh)
{
    for (ResultListHeader::IListener* listener : GetListeners())
        if (auto* presets = dynamic_cast<IListener*>(listener))
            presets->OnFeaturedToggled(on, refresh);
}

void PresetsResultListHeader::UpdateResultCount(int /*selected*/, int results)
{
    // One result gives "1 preset" and twelve give "12 presets"; the second signal then carries
    // "Show results (12)".
    mCountText = std::to_string(results) + " preset" + (results > 1 ? "s" : "");
    mNumSelectedText(mCountText);
    mNumSelectedShowResultsText("Show results (" + std::to_string(results) + ")");
    repaint();
}

void PresetsResultListHeader::SetColumnChoice(std::size_t column, int choice)
{
    std::vector<ResultListColumn>& columns = Columns();
    if (column >= columns.size() || columns[column].titles.empty())
        return;
    ResultListColumn& target = columns[column];
    // An unknown choice falls back to the first title: with DESIGNER and BANK, 1 shows BANK and 5
    // shows DESIGNER.
    const bool known = choice >= 0 && choice < static_cast<int>(target.titles.size());
    target.titleIndex = known ? choice : 0;
    target.title = target.titles[static_cast<std::size_t>(target.titleIndex)];
    repaint();
}

void PresetsResultListHeader::ResetSortAndColumn(int choice)
{
    std::vector<ResultListColumn>& columns = Columns();
    // The first two columns return to their first title and a direction of true. The third is left
    // out because its title depends on choice and its direction is kept.
    for (std::size_t i = 0; i < columns.size() && i < 2; ++i)
    {
        ResultListColumn& column = columns[i];
        column.direction = true;
        if (!column.titles.empty())
        {
            column.titleIndex = 0;
            column.title = column.titles.front();
        }
        if (column.sortButton != nullptr)
            column.sortButton->SetToggleState(false);
    }
    const bool three = !mTwoColumns && columns.size() > 2;
    // A choice of -1 leaves the third heading as it is and sends no title notification.
    if (choice != -1)
    {
        if (three && choice >= 0 && choice < static_cast<int>(columns[2].titles.size()))
        {
            columns[2].titleIndex = choice;
            columns[2].title = columns[2].titles[static_cast<std::size_t>(choice)];
        }
        NotifyColumnTitleChanged(2, choice, false);
    }
    if (three && columns[2].sortButton != nullptr)
        columns[2].sortButton->SetToggleState(false);
    // Runs after the directions are reset, so that what is shown matches them.
    for (ResultListColumn& column : columns)
        ShowDirection(column);
    // Sets the same index again: the reset keeps the active column instead of going back to the
    // first.
    SetActiveColumn(GetActiveColumn());
    repaint();
}

void PresetsResultListHeader::UpdateChildrenBounds()
{
    // The base class goes first because the placement below relies on the columns' pixel
    // positions.
    ResultListHeader::UpdateChildrenBounds();
    PlaceFilterButtons();
}

void PresetsResultListHeader::PlaceFilterButtons()
{
    const std::vector<ResultListColumn>& columns = GetColumns();
    if (columns.empty())
        return;
    const ResultListColumn& c0 = columns.front();
    const int pad = c0.x;
    if (mFeaturedButton != nullptr)
    {
        const juce::Rectangle<int> b = mFeaturedButton->getBounds();
        // Centres the button on the column's right edge minus the scaled offset. With pad 10,
        // width 300, button width 20, scale 1 and offset 40 the left edge is 260 and the centre
        // 270, which is where the list centres its featured icons for equal geometry and offset.
        mFeaturedButton->setTopLeftPosition(
            pad + c0.width - b.getWidth() / 2 - static_cast<int>(GetScale() * static_cast<float>(mFeaturedIconOffset)),
            b.getY());
    }
    if (mFavoritesButton != nullptr)
    {
        const juce::Rectangle<int> b = mFavoritesButton->getBounds();
        // Centred midway between the column's edge and its text, like the list's like icons: x =
        // 10, textX = 50 and a 20 pixel button give a left edge of 20 and a centre of 30.
        mFavoritesButton->setTopLeftPosition((c0.textX - c0.x) / 2 + pad - b.getWidth() / 2, b.getY());
    }
}

} // namespace Corvane::JuceCorvaneLib

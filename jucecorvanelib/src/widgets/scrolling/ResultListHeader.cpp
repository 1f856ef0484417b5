/*
 * Paints the header row over a result list and turns clicks on its buttons and labels into sort
 * and title notifications. The columns have to be set before UpdateAfterChildrenLoading, which
 * ties them to child components by name and makes the first one active; Draw paints nothing until
 * that has run. A click updates the column state, meaning direction, current title and active
 * column, and is reported to the listeners through NotifySort and NotifyColumnTitleChanged.
 * UpdateChildrenBounds computes the column positions that Draw later reads.
 */
#include "jucecorvanelib/src/widgets/scrolling/ResultListHeader.h"

#include "jucecorvanelib/src/graphics/HexColour.h"
#include "jucecorvanelib/src/graphics/ZFont.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/inputs/MenuRunner.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
// JUCE's flags for left (1) and vertically centred (32) combined.
constexpr int kHeaderCentredLeft = 33;
}

ResultListHeader::ResultListHeader(const std::string& name, const ResultListAttributes& attributes)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"), mDisplayTitle(attributes.displayTitle),
      mTitleColour(attributes.titleColour), mHeaderColour(attributes.headerColour), mBarColour(attributes.barColour),
      mTextActiveColour(attributes.textActiveColour), mTextGreyColour(attributes.textGreyColour),
      mTitleFontName(attributes.titleFont), mFontName(attributes.font), mTitleFontSize(attributes.titleFontSize),
      mFontSize(attributes.fontSize), mScrollbarWidth(attributes.scrollbarWidth), mPadding(attributes.paddingX)
{
    RegisterSlot<void(const std::string&)>("SetTitleColor", [this](const std::string& text) {
        mTitleColour = ColourFromHexString(text);
        repaint();
    });
    // This colour paints the subtitle; the active column's label takes the drawable's inherited
    // text colour instead.
    RegisterSlot<void(const std::string&)>("SetTextActiveColor", [this](const std::string& text) {
        mTextActiveColour = ColourFromHexString(text);
        repaint();
    });
}

// The listener base leaves every button and label it watches.
ResultListHeader::~ResultListHeader() = default;

void ResultListHeader::NotifyColumnTitleChanged(int column, int titleIndex, bool byUser)
{
    // A listener must not remove itself during the callback, as erasing the current set element
    // invalidates the loop's iterator.
    for (IListener* listener : mListeners)
        listener->OnColumnTitleChanged(column, titleIndex, byUser);
}

void ResultListHeader::NotifySort(int column, int titleIndex, bool direction)
{
    for (IListener* listener : mListeners)
        listener->OnSortChanged(column, titleIndex, direction);
}

int ResultListHeader::GetLabelsTop() const
{
    // Divides before doubling to match the 2 * t used in Draw: a height of 50 gives 24, not 25.
    return mTitleText.empty() ? 0 : 2 * (getHeight() / 4);
}

juce::Colour ResultListHeader::HeaderTextColour() const
{
    return GetCurrentDrawable().GetTextDrawable().GetInheritedTextColour();
}

juce::Colour ResultListHeader::ColumnColour(std::size_t column) const
{
    return column == mActiveColumn ? HeaderTextColour() : mTextGreyColour;
}

void ResultListHeader::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    // The pixel font sizes are replaced by fractions of the loaded width, so text grows with the
    // header: size 14 at width 700 is kept as 0.02 and drawn as 28 at width 1400. The conversion
    // overwrites its input, so it has to happen once.
    const float width = static_cast<float>(getWidth());
    mTitleFontSize = width > 0.0f ? mTitleFontSize / width : 0.0f;
    mFontSize = width > 0.0f ? mFontSize / width : 0.0f;
    mTitleFont = ZFont::GetInstance().GetFont(mTitleFontName);
    mFont = ZFont::GetInstance().GetFont(mFontName);
    const std::string name = getName().toStdString();
    for (std::size_t i = 0; i < mColumns.size(); ++i)
    {
        // Child names count from 1, so column 0 of a header named "H" looks for "H Sort Button 1".
        // A child that is absent or of another type leaves a null pointer, which later code has to
        // check.
        const std::string k = std::to_string(i + 1);
        ResultListColumn& column = mColumns[i];
        column.sortButton = dynamic_cast<Button*>(FindChildRecursive(name + " Sort Button " + k, true));
        column.selectButton = dynamic_cast<Button*>(FindChildRecursive(name + " Sel Button " + k, true));
        column.headerComponent = FindChildRecursive(name + " Header Component " + k, true);
        // The casts give the three pointers one common type, which the braced list needs.
        for (SmartComponent* child : {static_cast<SmartComponent*>(column.sortButton),
                                      static_cast<SmartComponent*>(column.selectButton), column.headerComponent})
            if (child != nullptr)
                child->AddListener(this);
    }
    // Comes after the lookup because it colours and hides the buttons just found; without columns
    // it does nothing.
    SetActiveColumn(0);
    mLoaded = true;
}

void ResultListHeader::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    mWidthAtLoad = static_cast<float>(getWidth());
}

void ResultListHeader::SetActiveColumn(std::size_t active)
{
    // An index out of range keeps the previous active column.
    if (active >= mColumns.size())
        return;
    // Set before the loops, since ColumnColour compares against it.
    mActiveColumn = active;
    for (std::size_t k = 0; k < mColumns.size(); ++k)
    {
        ResultListColumn& column = mColumns[k];
        const juce::Colour colour = ColumnColour(k);
        for (Button* button : {column.sortButton, column.selectButton})
        {
            if (button == nullptr)
                continue;
            // Applies at once in the button's current state.
            button->SetStateTextColour(button == column.sortButton, colour);
        }
        if (column.sortButton != nullptr)
        {
            // A sort button is hidden on inactive columns only where a label component can take
            // the click; otherwise it stays visible and is just recoloured.
            if (column.headerComponent != nullptr)
                column.sortButton->setVisible(k == mActiveColumn);
            column.sortButton->repaint();
        }
    }
    for (std::size_t k = 0; k < mColumns.size(); ++k)
    {
        if (mColumns[k].headerComponent == nullptr)
            continue;
        mColumns[k].headerComponent->GetCurrentDrawable().SetTextColour(ColumnColour(k));
        mColumns[k].headerComponent->repaint();
    }
}

void ResultListHeader::ShowDirection(ResultListColumn& column)
{
    if (column.sortButton != nullptr)
        column.sortButton->SetIconText(column.direction ? kSortUp : kSortDown);
}

void ResultListHeader::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    for (std::size_t i = 0; i < mColumns.size(); ++i)
    {
        ResultListColumn& column = mColumns[i];
        const int index = static_cast<int>(i);
        if (component == column.sortButton)
        {
            // Only a click on the column already active flips the direction; another column is
            // sorted with the direction it last had.
            if (i == mActiveColumn)
                column.direction = !column.direction;
            ShowDirection(column);
            // Listeners are told before the switch, so GetActiveColumn still returns the previous
            // column during this call.
            NotifySort(index, column.titleIndex, column.direction);
            SetActiveColumn(i);
            return;
        }
        if (component == column.selectButton)
        {
            // With fewer than two titles there is nothing to choose.
            if (column.titles.size() >= 2)
                ChooseTitle(i);
            return;
        }
        if (component == column.headerComponent)
        {
            if (i == mActiveColumn)
            {
                column.direction = !column.direction;
                ShowDirection(column);
            }
            else
            {
                // On a change of column the title notification goes out before the sort, and the
                // stored direction is kept.
                SetActiveColumn(i);
                NotifyColumnTitleChanged(index, 0, true);
            }
            NotifySort(index, column.titleIndex, column.direction);
            repaint();
            return;
        }
    }
}

void ResultListHeader::ChooseTitle(std::size_t i)
{
    // Item ids are the title index plus 1, because JUCE reserves 0 for a menu closed without a
    // choice; ApplyTitleChoice takes the 1 off again.
    const ResultListColumn& column = mColumns[i];
    juce::PopupMenu menu;
    for (std::size_t t = 0; t < column.titles.size(); ++t)
        menu.addItem(static_cast<int>(t) + 1, column.titles[t], true, static_cast<int>(t) == column.titleIndex);
    // The header may be gone when the asynchronous menu answers.
    juce::Component::SafePointer<ResultListHeader> self(this);
    MenuRunner::Show(menu, *column.selectButton, [self, i](int id) {
        if (self != nullptr)
            self->ApplyTitleChoice(i, id);
    });
}

void ResultListHeader::ApplyTitleChoice(std::size_t i, int id)
{
    // Ids below 1 mean no choice was made. The columns may have been replaced while the menu was
    // open, so the index is checked again.
    if (id < 1 || i >= mColumns.size())
        return;
    ResultListColumn& column = mColumns[i];
    const int b = id - 1;
    column.titleIndex = 0;
    if (b < static_cast<int>(column.titles.size()))
    {
        column.titleIndex = b;
        column.title = column.titles[static_cast<std::size_t>(b)];
    }
    NotifyColumnTitleChanged(static_cast<int>(i), b, true);
    // A new title on the active column sends no sort notification from here; on another column it
    // also activates that column and asks for its sort.
    if (i != mActiveColumn)
    {
        SetActiveColumn(i);
        NotifySort(static_cast<int>(i), column.titleIndex, column.direction);
    }
    repaint();
}

void ResultListHeader::onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    // The null check matters because columns without a label component hold null, which a null
    // argument would otherwise match.
    for (ResultListColumn& column : mColumns)
        if (component != nullptr && component == column.headerComponent)
        {
            component->GetCurrentDrawable().SetTextColour(HeaderTextColour());
            component->repaint();
        }
}

void ResultListHeader::onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    for (std::size_t k = 0; k < mColumns.size(); ++k)
        if (component != nullptr && component == mColumns[k].headerComponent)
        {
            // Goes back to the colour for the column's state, so the active column stays
            // highlighted after the pointer leaves.
            component->GetCurrentDrawable().SetTextColour(ColumnColour(k));
            component->repaint();
        }
}

void ResultListHeader::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    for (ResultListColumn& column : mColumns)
        for (Button* button : {column.sortButton, column.selectButton})
            if (button != nullptr)
                button->UpdateChildrenBounds();
    // Padding comes off both sides: width 1000 with padding 0.02 gives p = 20, and the columns
    // share 960 pixels starting at x = 20.
    const int p = static_cast<int>(static_cast<float>(getWidth()) * mPadding);
    LayoutResultListColumns(mColumns, getWidth() - 2 * p, p);
}

void ResultListHeader::Draw(juce::Graphics& g)
{
    // The fonts and their relative sizes are not ready before loading.
    if (!mLoaded)
        return;
    const int f = getWidth();
    const int H = getHeight();
    // With a title, the second quarter of the height holds it and the labels get the rest: height
    // 60 gives a title from 15 to 30 and labels from 30. Without one, t is 0 and the labels use
    // the full height.
    const int t = mTitleText.empty() ? 0 : H / 4;
    const int p = static_cast<int>(static_cast<float>(f) * mPadding);
    const ZDrawable& drawable = GetCurrentDrawable();
    const juce::Colour fill = drawable.GetBackground().GetInheritedColour();
    g.setColour(fill);
    g.fillRect(g.getClipBounds());

    const float fw = static_cast<float>(f);
    if (mDisplayTitle && !mTitleText.empty())
    {
        // The lower bound keeps the font height above zero when the width or the fraction is 0.
        g.setFont(mTitleFont.withPointHeight(std::max(0.1f, fw * mTitleFontSize)));
        g.setColour(mTitleColour);
        g.drawText(juce::String(juce::CharPointer_UTF8(mTitleText.c_str())), p, t, f - 2 * p, t,
                   juce::Justification(kHeaderCentredLeft), false);
    }
    if (mDisplayTitle && !mSubtitleText.empty())
    {
        g.setFont(mFont.withPointHeight(std::max(0.1f, fw * mTitleFontSize)));
        g.setColour(mTextActiveColour);
        // Starts a quarter of the padded width in: f = 840 and p = 20 give x = 200 and a text
        // width of 600.
        const int x = static_cast<int>(0.25f * static_cast<float>(f - 2 * p));
        g.drawText(juce::String(juce::CharPointer_UTF8(mSubtitleText.c_str())), x, t, (f - 2 * p) - x, t,
                   juce::Justification(kHeaderCentredLeft), false);
    }

    g.setFont(mFont.withPointHeight(std::max(0.1f, fw * mFontSize)));
    for (std::size_t i = 0; i < mColumns.size(); ++i)
    {
        const ResultListColumn& column = mColumns[i];
        if (column.headerComponent != nullptr)
        {
            // The label draws its own title; set it only on a change, as a set repaints.
            if (column.headerComponent->GetCurrentDrawable().GetText() != column.title)
                column.headerComponent->SetText(column.title);
            continue;
        }
        g.setColour(i == mActiveColumn ? HeaderTextColour() : mHeaderColour);
        g.drawText(juce::String(juce::CharPointer_UTF8(column.title.c_str())), column.textX, 2 * t, column.textWidth,
                   H - 2 * t, juce::Justification(column.justification), false);
    }

    // Separators are painted in the background colour after the labels, cutting a one-pixel gap at
    // the left edge of each column but the first.
    g.setColour(fill);
    if (2 * t < H)
        for (std::size_t i = 1; i < mColumns.size(); ++i)
            g.fillRect(mColumns[i].x, 2 * t, 1, H - 2 * t);

    g.setColour(mBarColour);
    if (p < f)
    {
        g.fillRect(p, static_cast<int>(static_cast<float>(H) - 4.0f * GetScale()), f - p, 1);
        g.fillRect(p, H, f - p, 1);
    }
}

} // namespace Corvane::JuceCorvaneLib

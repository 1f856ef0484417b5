// The filter list view's layout: the fixed-column grid with its paging and
// separators, the wrapped flow of text-sized items, element rectangles,
// titles outside the items, item images and scrolling towards an item.

#include "jucecorvanelib/src/PresetBrowser/SimpleFilledComponent.h"

#include "jucecorvanelib/src/graphics/CorvaneImageManager.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/scrolling/ZoomableComponent.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Cuts towards zero: 10.9 becomes 10 and -1.5 becomes -1. Positions and sizes all go through it,
// so they are rounded the same way.
int Trunc(float value)
{
    return static_cast<int>(value);
}
} // namespace

// Rounds up so that a fraction of a pixel does not cut the text: 41.2 gives 42.
int SimpleFilledComponent::TextWidth(const juce::Font& font, const std::string& text) const
{
    return static_cast<int>(std::ceil(font.getStringWidthFloat(juce::String::fromUTF8(text.c_str()))));
}

// Places the items first, since the view's own size follows from the result: a width when it
// adapts to its children, otherwise a number of rows. The parent is told and kReorganized is sent
// only after the new size is set.
void SimpleFilledComponent::Relayout()
{
    // The earlier value is put back at the end instead of false, so a nested call does not clear
    // the flag while the outer layout is still running.
    const bool wasLayingOut = std::exchange(mLayingOut, true);
    if (mA.adaptToChildrenWidth)
    {
        mRows = 1;
        // In this mode LayoutFlow returns the width used, not a row count, and everything stays on
        // one row.
        const int width = std::max(LayoutFlow(), 0);
        const int height = std::max(Trunc(static_cast<float>(mA.itemHeight) * mScale), 0);
        if (auto* parent = dynamic_cast<SmartComponent*>(getParentComponent()))
            parent->UpdateChildRelativeBounds(this, getX(), getY(), width, height);
        setSize(width, height);
    }
    else
    {
        mRows = static_cast<std::size_t>(mA.columns > 0 ? LayoutGrid(mA.columns) : LayoutFlow());
        const int rows = static_cast<int>(mRows);
        // Three rows of height 20 with padding 4 give 4 * 4 = 16, and the view becomes 3 * 21 + 16
        // = 79 high at scale 1. With bottomPadding the 16 turns into 2 * 16 + 10 = 42 and the
        // height into 105.
        int padding = (rows + 1) * mA.padding;
        if (mA.bottomPadding)
            padding = 2 * padding + mA.itemHeight / 2;
        const int height = rows == 0 ? Trunc(mScale)
                                     : Trunc(static_cast<float>(rows * (mA.itemHeight + 1) + padding) * mScale);
        setSize(getWidth(), height);
    }
    NotifyParentOfBoundsChange();
    mLayingOut = wasLayingOut;
    Emit(kReorganized);
}

// Fills equal cells row by row and returns the number of rows used. Without paging, hidden items
// are skipped and take no cell. With paging, the window of indices decides what is placed, and
// visibility is set from it afterwards.
int SimpleFilledComponent::LayoutGrid(int columns)
{
    if (columns <= 0)
        return 0;
    const float viewWidth = static_cast<float>(getWidth());
    float gap = std::max(static_cast<float>(mA.padding) * mScale, 1.0f);
    const int cellWidth = Trunc((viewWidth - static_cast<float>(columns - 1) * gap) / static_cast<float>(columns));
    // The cell width was cut to whole pixels, so the gap takes up the rest. A width of 322 with 3
    // columns and a gap of 10 gives cells of 100 and a new gap of 22 / 2 = 11; the columns start
    // at 0, 111 and 222 and the last ends at 322.
    if (columns > 1)
        gap = (viewWidth - static_cast<float>(columns * cellWidth)) / static_cast<float>(columns - 1);

    // An index of -1 means that the list is not paged at all.
    const bool paged = mFirstShownIndex != -1;
    std::size_t begin = 0;
    std::size_t end = mShownCount;
    if (paged && !mShowAll && mA.maxRows > 0)
    {
        begin = static_cast<std::size_t>(mFirstShownIndex);
        // Starting at 4 with 2 rows of 3 columns, the window is 4 to 9, cut short if fewer items
        // are shown.
        end = std::min(begin + static_cast<std::size_t>(mA.maxRows * columns), mShownCount);
    }
    const int itemHeight = Trunc(static_cast<float>(mA.itemHeight) * mScale);
    const float corner = GetInheritedRoundedCorners() != 0 ? GetInheritedRoundedCornersSize() : 0.0f;
    int taken = 0;
    int rows = 0;
    for (std::size_t i = begin; i < end && i < mItems.size(); ++i)
    {
        EditableButton& item = *mItems[i];
        if (!paged && !item.isVisible())
            continue;
        // Counts placed items, not indices, so skipped items leave no holes. With 3 columns the
        // fifth placed item has taken = 4 and lands in column 1 of row 1.
        const int column = taken % columns;
        const int row = taken / columns;
        if (column == 0)
        {
            if (paged && !mShowAll && rows >= mA.maxRows)
                break;
            ++rows;
        }
        int width = cellWidth;
        if (mA.dynamicWidth)
        {
            // Only the last item of the window, and only while toggled on, takes the edit width.
            // Either width is then limited to the cell, so a long name cannot run into the next
            // column.
            if (i + 1 == end && mEditWidth != 0 && item.GetToggleState())
                width = mEditWidth;
            else
                width = Trunc(corner) + TextWidth(item.GetTextDrawable().GetFont(), item.GetText()) + 10;
            width = std::min(width, cellWidth);
        }
        item.setBounds(Trunc((static_cast<float>(cellWidth) + gap) * static_cast<float>(column)),
                       Trunc(static_cast<float>(row * mA.itemHeight) * mScale + static_cast<float>(row) * gap), width,
                       itemHeight);
        // Has to follow setBounds, because it shifts the item from the position just given.
        PlaceItemExtras(i);
        ++taken;
    }
    if (paged)
    {
        for (std::size_t i = 0; i < mShownCount && i < mItems.size(); ++i)
            HideWithChildren(*mItems[i], i >= begin && i < end);
    }
    return rows;
}

// Sets items side by side at the width of their text and wraps at the view's edge. The result has
// two meanings: the total width, including the gap after the last item, when the view adapts to
// its children, and otherwise the number of rows. It is 0 if nothing was placed.
int SimpleFilledComponent::LayoutFlow()
{
    const float gap = std::max(static_cast<float>(mA.padding) * mScale, 1.0f);
    const float height = static_cast<float>(mA.itemHeight) * mScale;
    const float corner = mScale * static_cast<float>(mA.itemCornerSize);
    const float border = mScale * static_cast<float>(mA.itemBorderThickness);
    const std::string additional = GetAdditionalElementName();
    const int viewWidth = getWidth();
    int x = 0;
    int row = 0;
    bool placed = false;
    // Surplus items of the pool keep their old names: they stay hidden.
    for (std::size_t i = 0; i < mItems.size() && i < mShownCount; ++i)
    {
        EditableButton& item = *mItems[i];
        // The height must be set before the width is worked out, as the minimum width below is
        // twice the item's height.
        item.setSize(item.getWidth(), Trunc(height));
        const std::string name = item.GetText();
        if (name.empty())
        {
            item.setVisible(false);
            continue;
        }
        // In kHide mode a hidden item is one that was filtered out, so it stays hidden and takes
        // no room. In the other modes it is shown again.
        if (!item.isVisible() && mA.notMatchingMode != NotMatchingMode::kHide)
            item.setVisible(true);
        int width = (item.GetInheritedRoundedCorners() != 0 ? Trunc(corner) : 0)
                    + TextWidth(item.GetTextDrawable().GetFont(), name) + 10;
        const IconAttributes& icon = item.GetIconAttributes();
        if (!icon.text.empty() && icon.fontSize > 0.0f && !icon.vertical)
            width += 18 + TextWidth(item.GetIconFont(), icon.text);
        // The additional element may already be wider than its name needs, and it keeps that
        // width.
        if (name == additional)
            width = std::max(width, item.getWidth());
        if (!item.isVisible())
            continue;
        // At a height of 24, a text of 20 would need 20 + 10 = 30 but gets 48.
        width = std::max(width, 2 * item.getHeight());
        const bool shifted = mA.cross && !IsLastElement(i);
        if (mA.cross)
        {
            if (shifted)
                width += Trunc(30.0f * mScale);
            else
                item.RemoveDeleteIcon();
        }
        // An adapting view does not wrap, since its width is only known once all items are placed.
        if (x + width + gap > static_cast<float>(viewWidth) && !mA.adaptToChildrenWidth)
        {
            ++row;
            x = 0;
        }
        item.setBounds(x, Trunc((height + gap) * static_cast<float>(row)), width, Trunc(height));
        if (mA.cross)
        {
            // The text leaves the cross on the right its room.
            item.GetTextDrawable().SetHorizontalOffset(shifted ? -24.0f * mScale : 0.0f);
        }
        item.SetRoundedCornersSize(corner);
        item.GetBorder().SetThickness(border);
        PlaceItemExtras(i);
        x += width + Trunc(gap);
        placed = true;
    }
    if (!placed)
        return 0;
    return mA.adaptToChildrenWidth ? x : row + 1;
}

// Relies on the items having been laid out, as each line takes its position from the first visible
// item of the row below it.
void SimpleFilledComponent::UpdateSeparators()
{
    if (!mA.separator || mA.columns == 0)
        return;
    // PlaceItemExtras moved the items down by the element's own offset; it is taken off here so
    // that the line sits by the cell's edge and not by the shifted item.
    const int offset = mA.elementResize && mElementBounds ? Trunc(static_cast<float>(mElementBounds->getY()) * mScale) : 0;
    const int thickness = std::max(Trunc(2.0f * mScale), 1);
    std::vector<EditableButton*> visible;
    for (EditableButton* item : mItems)
    {
        if (item->isVisible())
            visible.push_back(item);
    }
    for (std::size_t r = 1; r <= mSeparators.size(); ++r)
    {
        SmartComponent& line = *mSeparators[r - 1];
        // With 4 columns the first line belongs to visible item 4, which opens the second row. A
        // line without such an item is hidden.
        const std::size_t first = static_cast<std::size_t>(mA.columns) * r;
        if (first < visible.size())
        {
            line.setBounds(0, visible[first]->getY() - thickness - offset, getWidth(), thickness);
            line.setVisible(true);
        }
        else
            line.setVisible(false);
    }
}

// Turns the cell the item was given into its final rectangle, then places the outside title from
// that. The offset is added to the current position, so running it twice without a new setBounds
// in between would shift the item twice.
void SimpleFilledComponent::PlaceItemExtras(std::size_t index)
{
    EditableButton& item = *mItems[index];
    if (mA.elementResize && mElementBounds)
    {
        const juce::Rectangle<int>& e = *mElementBounds;
        item.setBounds(Trunc(static_cast<float>(item.getX()) + static_cast<float>(e.getX()) * mScale),
                       Trunc(static_cast<float>(item.getY()) + static_cast<float>(e.getY()) * mScale),
                       Trunc(static_cast<float>(e.getWidth()) * mScale),
                       Trunc(static_cast<float>(e.getHeight()) * mScale));
        item.SetRoundedCornersSize(200.0f * mScale);
        item.GetBorder().SetThickness(IsInsetByBorder() ? BorderThickness() : 0.0f);
        item.SetBorderOffset(GetInheritedBorderOffset());
    }
    if (mA.displayTitleOutOfElement && mTitleBounds)
    {
        if (SmartComponent* title = item.FindChildRecursive(TitleName(item.GetText()), false))
            PlaceTitle(item, *title);
    }
}

// The title is a child of the view and not of the item on screen, so the item's position is added:
// item x 100, title x 5 and scale 2 give 110. A title button is sized by its text instead of the
// given width. mTitleBounds must be set.
void SimpleFilledComponent::PlaceTitle(EditableButton& item, SmartComponent& title)
{
    const juce::Rectangle<int>& t = *mTitleBounds;
    const int width = mA.isTitleButton ? TextWidth(title.GetTextDrawable().GetFont(), item.GetText()) + 20
                                       : Trunc(static_cast<float>(t.getWidth()) * mScale);
    title.setBounds(Trunc(static_cast<float>(item.getX()) + static_cast<float>(t.getX()) * mScale),
                    Trunc(static_cast<float>(item.getY()) + static_cast<float>(t.getY()) * mScale), width,
                    Trunc(static_cast<float>(t.getHeight()) * mScale));
}

// Brings an item's image and outside title in line with its current name. Items are reused for
// other names, so a title made for an earlier name is removed and a new one is built when none
// matches.
void SimpleFilledComponent::UpdateElementAndTitle(std::size_t, EditableButton& item, bool selected)
{
    const std::string name = item.GetText();
    if (mA.elementResize)
    {
        item.SetSavingBounds(false);
        const std::string image = GetItemImage(name, false, true);
        if (!image.empty())
            item.SetImage("bg-image", image, false);
        else
        {
            item.RemoveImage("bg-image");
            item.RemoveImage("bg-image-hover");
        }
    }
    if (!mA.displayTitleOutOfElement || !mTitleBounds)
        return;
    const std::string titleName = TitleName(name);
    const std::string subtypesName = getName().toStdString() + " subtypes filter zoomable " + name;
    // Collected first and deleted afterwards, because deleting a named child changes the list
    // being walked.
    std::vector<SmartComponent*> stale;
    for (const NamedChild& child : item.GetNamedChildren())
    {
        if (child.component != nullptr && child.name != titleName && child.name != subtypesName)
            stale.push_back(child.component.get());
    }
    for (SmartComponent* child : stale)
    {
        child->RemoveListener(this);
        item.DeleteNamedChild(child);
    }
    SmartComponent* title = item.FindChildRecursive(titleName, false);
    if (title == nullptr)
    {
        std::unique_ptr<SmartComponent> made;
        if (mA.isTitleButton)
        {
            auto button = std::make_unique<Button>(titleName, true);
            button->SetParent(static_cast<ZDrawable*>(this));
            ApplyItemStyle(*button);
            button->SetBorderEnabled(true);
            button->SetStateBorderColours(button->GetBorder().GetInheritedColour(), mA.borderColourActive,
                                          mA.borderColourActive.withAlpha(static_cast<juce::uint8>(153)),
                                          mA.borderColourActive.withAlpha(static_cast<juce::uint8>(153)));
            button->GetBorder().SetThickness(IsInsetByBorder() ? BorderThickness() : 0.0f);
            made = std::move(button);
        }
        else
        {
            made = std::make_unique<SmartComponent>(titleName);
            // A plain title lets clicks pass through to whatever lies beneath it.
            made->setInterceptsMouseClicks(false, false);
            made->SetSavingBounds(false);
            made->SetParent(static_cast<ZDrawable*>(this));
            made->SetDisableColour(item.GetDisabledDrawable().GetTextDrawable().GetInheritedTextColour());
        }
        made->GetTextDrawable().SetJustification(mA.titleJustification);
        juce::Font font = item.GetTextDrawable().GetFont();
        font.setHeight(font.getHeight() * mA.titleFontSizeRatio);
        made->GetTextDrawable().SetFont(font);
        title = made.release();
        // The item keeps the title among its named children, where the lookup by name finds it,
        // while the view is the parent that shows it.
        item.AddNamedChild(title);
        addAndMakeVisible(*title);
        PlaceTitle(item, *title);
    }
    if (auto* button = dynamic_cast<Button*>(title); button != nullptr && mA.isTitleButton)
        button->SetToggleState(selected);
    title->SetText(name);
    title->SetTextColour(selected ? mA.textColourActive : ViewTextColour());
    title->setEnabled(!item.IsDisabled());
    title->setVisible(IsMatching(name));
}

// Moves by one column less than a page, so one item of the old page stays in sight. With 5 columns
// and 12 items the start goes 0, 4, 7, where 12 - 5 = 7 is the last stop and next is disabled.
// Only the index changes here; LayoutGrid reads it at the next layout.
void SimpleFilledComponent::Scroll(bool next)
{
    if (mFirstShownIndex == -1 || mShowAll)
        return;
    const int shown = static_cast<int>(mShownCount);
    if (next)
        mFirstShownIndex = std::min(mFirstShownIndex + mA.columns - 1, std::max(shown - mA.columns, 0));
    else
        mFirstShownIndex = std::max(mFirstShownIndex - (mA.columns - 1), 0);
    Emit(kDisablePrevious, mFirstShownIndex == 0 ? 1 : 0);
    Emit(kDisableNext, mFirstShownIndex == shown - mA.columns ? 1 : 0);
}

void SimpleFilledComponent::ScrollToItem(int index)
{
    if (mZoomableAncestor == nullptr || index < 0 || static_cast<std::size_t>(index) >= mItems.size())
        return;
    const EditableButton& item = *mItems[static_cast<std::size_t>(index)];
    // The zoomable scrolls in its content's coordinates, which the view may sit deep in.
    int y = item.getY();
    if (juce::Component* content = mZoomableAncestor->GetAttachedComponent(); content != nullptr && content != this)
        y = content->getLocalPoint(this, juce::Point<int>(0, y)).y;
    mZoomableAncestor->AutoScroll(0, y, item.getHeight(), 10000);
}

// The cache is asked first, with separate keys for the hover image. Otherwise name "Bass", path
// "img/" and type png with hover give "img/hover/Bass.png", so the path must bring its own closing
// slash. If that fails, the folder's default image may stand in. An empty result is not cached, so
// a later call tries again.
std::string SimpleFilledComponent::GetItemImage(const std::string& name, bool hover, bool useDefault)
{
    const std::string key = hover ? name + "_hover" : name;
    if (const auto found = mImageCache.find(key); found != mImageCache.end())
        return found->second;
    if (mA.imagePath.empty())
        return {};
    const std::string folder = mA.imagePath + (hover ? "hover/" : "");
    std::string path = folder + name + "." + mA.imageType;
    CorvaneImageManager& images = CorvaneImageManager::GetInstance();
    if (!images.LoadImage(path).isValid())
    {
        path = folder + "default." + mA.imageType;
        if (!useDefault || !images.LoadImage(path).isValid())
            return {};
    }
    mImageCache[key] = path;
    return path;
}

} // namespace Corvane::JuceCorvaneLib

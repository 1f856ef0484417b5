/*
 * Derives painting, hit tests, scrolling and drag images from one row height that scales with the
 * component's width. A mouse release changes the selection and then calls RowClicked, either at
 * once or when the click timer fires; the arrow keys go through SelectOnly and RowClicked as well.
 * The order of mSelection carries meaning: its last row is the start of shift ranges, of arrow key
 * steps and of the accessible title. Fonts are resolved in UpdateAfterChildrenLoading, and Draw
 * paints nothing before that has run.
 */
#include "jucecorvanelib/src/widgets/scrolling/ResultList.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/HexColour.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/graphics/ZFont.h"
#include "jucecorvanelib/src/widgets/scrolling/ZoomableComponent.h"

#include "basictools/log/CLog.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr int kCentredLeft = 33;
constexpr int kCentredRight = 34;

juce::Colour ScaledAlpha(juce::Colour colour, float factor)
{
    // Rounds and caps at 255: an alpha of 255 at factor 0.5 gives 127.5 and becomes 128. The cast
    // below selects the withAlpha overload that takes 0 to 255, not the one that takes a float
    // from 0 to 1.
    const int alpha = std::min(255, static_cast<int>(std::lround(colour.getAlpha() * factor)));
    return colour.withAlpha(static_cast<std::uint8_t>(alpha));
}

int TextWidth(const juce::Font& font, const std::string& text)
{
    // Rounded up, so a text 80.2 pixels wide counts as 81 and is never taken to fit into 80.
    return static_cast<int>(std::ceil(font.getStringWidthFloat(juce::String(text))));
}
} // namespace

// The whole list is presented as a single list item; moving through the rows changes its title,
// not the accessible element.
ResultList::ResultListAH::ResultListAH(ResultList& list)
    : SmartComponentAH(list, juce::AccessibilityRole::listItem), mList(list)
{
}

// The rows pointer is not owned and only stored here, because a subclass may pass itself while its
// own row storage is not built yet. It must not be null: Rows() dereferences it unchecked.
ResultList::ResultList(const std::string& name, const ResultListAttributes& attributes, ISRows* rows,
                       const std::string& firstRowFont)
    : SmartComponent(name), mRowModel(rows), mTextHoverColour(attributes.textHoverColour),
      mTextActiveColour(attributes.textActiveColour), mTextGreyColour(attributes.textGreyColour),
      mBgHoverColour(attributes.bgHoverColour), mBgActiveColour(attributes.bgActiveColour),
      mBarColour(attributes.barColour), mFont(attributes.font), mFirstRowFont(firstRowFont),
      mFontSize(attributes.fontSize), mRowHeight(attributes.rowHeight), mPadding(attributes.paddingX),
      mNonClickableIcon(attributes.nonClickableIcon)
{
    RegisterSignal("ListChanged", &mListChanged);
    RegisterSignal("ListDoubleClicked", &mListDoubleClicked);
    const auto colourSlot = [this](const char* slot, juce::Colour& target) {
        // The inner lambda's reference is bound to the colour member passed in, so the registered
        // slot stays valid for as long as the list exists.
        RegisterSlot<void(const std::string&)>(slot, [this, &target](const std::string& text) {
            target = ColourFromHexString(text);
            repaint();
        });
    };
    colourSlot("SetTextHoverColor", mTextHoverColour);
    colourSlot("SetTextActiveColor", mTextActiveColour);
    colourSlot("SetBgActiveColor", mBgActiveColour);
}

ResultList::~ResultList()
{
    // Both timers stop before the members that timerCallback reads are destroyed.
    stopTimer(kClickTimer);
    stopTimer(kMarqueeTimer);
    mListChanged.disconnect_all_slots();
    mListDoubleClicked.disconnect_all_slots();
}

// Colours, sizes and the main font are required, while the title font, the padding, the icon and
// the title flag have defaults.
ResultListAttributes ResultList::GetResultListAttribute(const XmlNode& node, DeclarativeUI::UIBuilder& builder,
                                                        const std::string& name)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    const auto colour = [&](std::string_view key) {
        return ZColour::GetRequiredColourAttribute(key, &node, style, context, name);
    };
    const auto number = [&](std::string_view key) {
        return XMLUtils::GetRequiredAttributeAs<float>(key, &node, style, context.GetDoubleConstants(), name,
                                                       std::numeric_limits<float>::max());
    };
    // The default goes through constant expansion too, just like a value found in the node or its
    // style.
    const auto text = [&](std::string_view key, const std::string& defaultText) {
        return context.ExpandConstants(XMLUtils::GetAttributeOr(key, &node, style, defaultText));
    };
    ResultListAttributes a;
    a.titleColour = colour("title-color");
    a.headerColour = colour("header-color");
    a.barColour = colour("bar-color");
    a.font = context.GetRequiredAttribute("font", &node, style, name);
    // Falls back to the list's font, so a.font has to be read first.
    a.titleFont = text("font-title", a.font);
    a.titleFontSize = number("fontsize-title");
    a.fontSize = number("fontsize");
    a.scrollbarWidth = number("scrollbar-width");
    a.rowHeight = number("row-height");
    a.bgHoverColour = colour("bg-hover-color");
    a.bgActiveColour = colour("bg-active-color");
    a.textHoverColour = colour("text-hover-color");
    a.textActiveColour = colour("text-active-color");
    a.textGreyColour = colour("text-color-grey");
    a.paddingX = XMLUtils::GetAttribute<float>("padding-x", &node, style, 0.0f, std::numeric_limits<float>::max());
    a.nonClickableIcon = text("non-clickable-icon", "");
    // The style argument is null here: this flag is looked up on the node alone, and a style
    // cannot switch the title off.
    a.displayTitle = XMLUtils::GetBoolAttributeOr("display-title", &node, nullptr, true, context.GetDoubleConstants());
    return a;
}

int ResultList::GetRowHeightPixels() const
{
    // The row height is given in units of the declared width. With a declared width of 400 and a
    // row height of 20, a component now 800 wide gets rows of 40 pixels. Without a declared width
    // the current one cancels out and the height is used nearly as given, cut to whole pixels.
    const int layoutWidth = GetDeclaredBounds().getWidth() > 0 ? GetDeclaredBounds().getWidth() : getWidth();
    if (layoutWidth <= 0)
        return 0;
    return static_cast<int>(mRowHeight / static_cast<float>(layoutWidth) * static_cast<float>(getWidth()));
}

juce::Font ResultList::RowFont(int row) const
{
    // mFontSize is a share of the width once loading is done, so text grows with the list. At
    // width 0 the font keeps its own size, since a zero height would be meaningless.
    const float height = static_cast<float>(getWidth()) * mFontSize;
    const juce::Font& font = row == 0 && !mFirstRowFont.empty() ? mFirstFont : mListFont;
    return height > 0.0f ? font.withPointHeight(height) : font;
}

bool ResultList::IsSelected(int row) const
{
    return std::find(mSelection.begin(), mSelection.end(), row) != mSelection.end();
}

void ResultList::NotifyDeleteRequested(const std::vector<int>& rows)
{
    // The Notify methods walk the live listener set, so a listener must not remove itself from
    // inside its callback.
    for (IListener* listener : mListeners)
        listener->OnDeleteRequested(rows);
}

void ResultList::NotifyRowEvent(int a, int b, bool flag)
{
    for (IListener* listener : mListeners)
        listener->OnRowEvent(a, b, flag);
}

void ResultList::NotifyRowClicked(int row, int kind)
{
    for (IListener* listener : mListeners)
        listener->OnRowClicked(row, kind);
}

void ResultList::NotifySelectionChanged(const std::vector<int>& rows)
{
    for (IListener* listener : mListeners)
        listener->OnSelectionChanged(rows);
}

void ResultList::NotifyHoverChanged(int row)
{
    for (IListener* listener : mListeners)
        listener->OnHoverChanged(row);
}

// Rows out of range or already selected are ignored, which keeps mSelection free of duplicates on
// this path. Listeners are not told here; callers notify once after their last change.
void ResultList::AddRowToSelection(int row)
{
    if (row < 0 || row >= Rows().GetNbRows() || IsSelected(row))
        return;
    mSelection.push_back(row);
    UpdateAccessibleTitle("", true);
    repaint();
}

// Unlike AddRowToSelection this tells the listeners itself, even when the row was not selected.
void ResultList::RemoveRowFromSelection(int row)
{
    if (row < 0 || row >= Rows().GetNbRows())
        return;
    mSelection.erase(std::remove(mSelection.begin(), mSelection.end(), row), mSelection.end());
    UpdateAccessibleTitle("", true);
    NotifySelectionChanged(mSelection);
    repaint();
}

void ResultList::SelectRangeTo(int row)
{
    if (mSelection.empty())
        return;
    // The last row added is the fixed end of the range. It is copied first because the next line
    // empties the list.
    const int last = mSelection.back();
    mSelection.clear();
    // Rows are added in ascending order whichever way the range runs: from 5 to 2 gives 2, 3, 4,
    // 5. The last entry, and so the start of the next range, is therefore the higher row. Rows out
    // of range are dropped by AddRowToSelection.
    for (int r = std::min(last, row); r <= std::max(last, row); ++r)
        AddRowToSelection(r);
    repaint();
}

void ResultList::SelectOnly(int row)
{
    mSelection.clear();
    mHighlightedRow = -1;
    // Listeners hear twice, first an empty selection and then the new one. A row out of range
    // leaves the selection empty, and the second call reports that.
    NotifySelectionChanged(mSelection);
    repaint();
    AddRowToSelection(row);
    NotifySelectionChanged(mSelection);
}

void ResultList::SetSelection(const std::vector<int>& rows, bool scroll)
{
    // Scrolling is decided against the old selection, so this must come before the assignment. An
    // empty list scrolls to the top, a single new row scrolls into view, and several rows, or the
    // same single row again, leave the view where it is.
    if (scroll)
    {
        if (rows.empty())
            ScrollToRow(0);
        else if (rows.size() == 1 && !(mSelection.size() == 1 && mSelection.front() == rows.front()))
            ScrollToRow(rows.front());
    }
    // Taken as given: row numbers are not checked for range or duplicates here, so callers must
    // pass valid ones.
    mSelection = rows;
    if (!mSelection.empty())
        mHighlightedRow = -1;
    NotifySelectionChanged(mSelection);
    repaint();
}

void ResultList::SetHighlightedRow(int row)
{
    // A negative row clears the highlight without moving the view.
    mHighlightedRow = row;
    if (row >= 0)
        ScrollToRow(row);
    repaint();
}

void ResultList::UpdateAccessibleTitle(const std::string&, bool)
{
    // Neither argument is used. The title is built from the most recently selected row, with its
    // cells joined as in "name, type, size"; with nothing selected the old title stays.
    if (mSelection.empty())
        return;
    const int row = mSelection.back();
    std::string title;
    for (std::size_t column = 0; column < mColumns.size(); ++column)
    {
        if (column > 0)
            title += ", ";
        title += Rows().GetCellText(row, static_cast<int>(column));
    }
    // Set only when the text differs, so repeated calls for the same row do not announce it again.
    if (title != getTitle().toStdString())
        SetAccessibilityTexts(title, "", "", true);
}

int ResultList::GetColumnTextWidth(int column) const
{
    if (column < 0 || column >= static_cast<int>(mColumns.size()))
        return 0;
    return mColumns[static_cast<std::size_t>(column)].textWidth;
}

void ResultList::ResizeToRows()
{
    // Extra rows count towards the height: 3 rows plus 1 extra at 20 pixels give 80. An empty list
    // is still one row high, so it does not collapse.
    const int rows = std::max(1, Rows().GetNbRows() + mExtraRows);
    setSize(getWidth(), rows * GetRowHeightPixels());
}

void ResultList::SelectFirstRowAndFocus()
{
    if (Rows().GetNbRows() > 0)
    {
        // Selecting does not report a click, so RowClicked is called as well to make this act like
        // a user's choice. Focus is taken even when there are no rows.
        SetSelection({0}, true);
        RowClicked(kClick, 0, 0, {});
    }
    grabKeyboardFocus();
}

// At 20 pixels per row, y 45 gives row 2. The extra rows below the data are hits too, so the
// result can be equal to or above the row count and callers must check before reading a cell. -1
// means outside the rows or no height yet.
int ResultList::GetRowAtY(int y) const
{
    const int h = GetRowHeightPixels();
    if (h <= 0 || y < 0)
        return -1;
    const int r = y / h;
    return r < Rows().GetNbRows() + mExtraRows ? r : -1;
}

int ResultList::GetRowY(int row) const
{
    // An unknown row maps to 0, so scrolling to it goes to the top.
    return row >= 0 && row < Rows().GetNbRows() + mExtraRows ? row * GetRowHeightPixels() : 0;
}

void ResultList::ScrollToRow(int row)
{
    if (mContainer != nullptr)
        mContainer->AutoScroll(0, GetRowY(row), 3 * GetRowHeightPixels(), std::numeric_limits<int>::max());
}

int ResultList::GetFirstVisibleRow() const
{
    if (mContainer == nullptr)
        return 0;
    const juce::Rectangle<int> area = mContainer->GetViewport().getViewArea();
    // Starts one row early as a margin: with 20 pixel rows and the view's top at 100, row 5 is hit
    // and 4 is returned. A top outside the rows gives -2 before clamping, hence 0, and painting
    // then starts from the beginning.
    return std::clamp(GetRowAtY(area.getY()) - 1, 0, Rows().GetNbRows());
}

// Returns an end, one past the last row to paint. A view bottom at 100 with 20 pixel rows tests y
// 99, hits row 4 and gives 5.
int ResultList::GetLastVisibleRow() const
{
    const int rows = Rows().GetNbRows();
    if (mContainer == nullptr)
        return rows;
    const juce::Rectangle<int> area = mContainer->GetViewport().getViewArea();
    const int last = GetRowAtY(area.getBottom() - 1);
    // Below the last row the view still shows every row up to the end.
    return last < 0 ? rows : std::clamp(last + 1, 0, rows);
}

void ResultList::LayoutColumns(int available, int startX)
{
    LayoutResultListColumns(mColumns, available, startX);
}

void ResultList::FindContainer()
{
    // A container once found is kept, so it must stay valid while the list uses it. A failed
    // search is simply tried again at the next call.
    if (mContainer != nullptr)
        return;
    auto* zoomable = findParentComponentOfClass<ZoomableComponent>();
    // The nearest zoomable parent counts only if it scrolls this very list; otherwise the list
    // might sit deeper inside another scrolled component and would move the wrong content.
    if (zoomable != nullptr && zoomable->GetAttachedComponent() == this)
        mContainer = zoomable;
}

void ResultList::parentHierarchyChanged()
{
    SmartComponent::parentHierarchyChanged();
    FindContainer();
}

void ResultList::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    FindContainer();
}

void ResultList::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    mListFont = ZFont::GetInstance().GetFont(mFont);
    if (!mFirstRowFont.empty())
        mFirstFont = ZFont::GetInstance().GetFont(mFirstRowFont);
    if (!mNonClickableIcon.empty())
        mIconFontValue = ZFont::GetInstance().GetFont(kIconFont);
    mLoaded = true;
    // Turns the size into a share of the width: 14 at width 700 becomes 0.02, and RowFont gives 28
    // when the width is 1400. The member is divided in place, so this method counts on running
    // once, with the layout width already set.
    mFontSize = getWidth() > 0 ? mFontSize / static_cast<float>(getWidth()) : 0.0f;
}

void ResultList::UpdateChildrenBounds()
{
    // The height comes first, because the scroll below needs a component tall enough to hold the
    // target row.
    ResizeToRows();
    SmartComponent::UpdateChildrenBounds();
    if (!mNoScrollOnLayout)
        ScrollToRow(mSelection.empty() ? 0 : mSelection.front());
    // Padding is a share of the width and is taken off both sides: 0.02 at width 500 gives 10
    // pixels, so the columns share 480 pixels starting at 10.
    const int p = static_cast<int>(static_cast<float>(getWidth()) * mPadding);
    LayoutColumns(getWidth() - 2 * p, p);
}

void ResultList::RepaintRow(int row)
{
    const int h = GetRowHeightPixels();
    if (row >= 0)
        repaint(0, row * h, getWidth(), h);
}

void ResultList::Draw(juce::Graphics& g)
{
    if (!mLoaded)
        return;
    const int f = getWidth();
    const int h = GetRowHeightPixels();
    const int p = static_cast<int>(static_cast<float>(f) * mPadding);
    // The range is half open, first up to but not including last. The clip test in each loop then
    // skips rows that this repaint does not touch, which keeps hover repaints cheap.
    const int first = GetFirstVisibleRow();
    const int last = GetLastVisibleRow();
    const juce::Rectangle<int> clip = g.getClipBounds();
    ZDrawable& drawable = GetCurrentDrawable();
    const juce::Colour textColour = drawable.GetTextDrawable().GetInheritedTextColour();

    const juce::Colour background = drawable.GetBackground().GetInheritedColour();
    g.setColour(background);
    // An opaque fill replaces the pixels instead of blending each one: the
    // same result, several times faster over a screen of rows.
    if (background.isOpaque())
        g.getInternalContext().fillRect(clip, true);
    else
        g.fillRect(clip);
    // The background is filled even without a row height; nothing below can be placed then.
    if (h <= 0)
        return;

    // Fills, separators and texts are drawn in three passes, so a separator lies over the fill of
    // its row and text lies over both. A selected row keeps its selected colour while it is
    // hovered.
    for (int i = first; i < last; ++i)
    {
        const juce::Rectangle<int> row(p, i * h, f, h);
        if (!row.intersects(clip))
            continue;
        if (IsSelected(i))
            g.setColour(mBgActiveColour);
        else if (i == mHoveredRow || i == mHighlightedRow)
            g.setColour(mBgHoverColour);
        else
            continue;
        g.fillRect(row);
    }

    g.setColour(ScaledAlpha(textColour, 0.1f));
    for (int i = first; i < last; ++i)
        if (juce::Rectangle<int>(p, i * h, f, h).intersects(clip))
            g.drawRect(juce::Rectangle<int>(p, (i + 1) * h - 1, f, 1), 1);

    const bool hasColumns = !mColumns.empty();
    // Fonts are made once per paint, not per row.
    const juce::Font rowFont = RowFont(1);
    const juce::Font firstRowFont = RowFont(0);
    for (int j = first; j < last; ++j)
    {
        if (!juce::Rectangle<int>(p, j * h, f, h).intersects(clip))
            continue;
        const juce::Font& font = j == 0 ? firstRowFont : rowFont;
        g.setFont(font);
        juce::Colour primary = textColour;
        juce::Colour secondary = mTextGreyColour;
        // Subclass colours are applied before the selection and hover colours, so they show on
        // plain rows and give way on the others.
        AdjustRowColours(primary, secondary, j);
        if (IsSelected(j))
            primary = secondary = mTextActiveColour;
        else if (j == mHoveredRow || j == mHighlightedRow)
            primary = secondary = mTextHoverColour;
        const bool clickable = IsRowClickable(j);
        if (!clickable)
        {
            primary = ScaledAlpha(primary, 0.5f);
            secondary = ScaledAlpha(primary, 0.5f);
            if (!mNonClickableIcon.empty() && hasColumns)
            {
                const ResultListColumn& c0 = mColumns.front();
                g.setColour(primary);
                g.setFont(mIconFontValue.withPointHeight(static_cast<float>(f) * mFontSize * 1.3f));
                // The icon is right aligned and ends half a row height before the column's edge.
                // The first cell's text is narrowed by a full row height further down to leave
                // room for it.
                g.drawText(juce::String(juce::CharPointer_UTF8(mNonClickableIcon.c_str())),
                           juce::Rectangle<int>(c0.textX, j * h, c0.textWidth - h / 2, h),
                           juce::Justification(kCentredRight), false);
                // The icon changed the current font, and the scrolled cells below draw with
                // whatever font is current.
                g.setFont(font);
            }
        }
        for (std::size_t k = 0; k < mColumns.size(); ++k)
        {
            const ResultListColumn& c = mColumns[k];
            int width = c.textWidth;
            if (k == 0 && !clickable)
                width -= h;
            g.setColour(k == 0 ? primary : secondary);
            const std::string text = Rows().GetCellText(j, static_cast<int>(k));
            const int offset =
                j == mMarqueeRow && k < mMarqueeOffsets.size() ? mMarqueeOffsets[k] : 0;
            const juce::Rectangle<int> cell(c.textX, j * h, width, h);
            // Offsets are zero or negative. With a width of 100 and an offset of -30 the text
            // starts 30 pixels further left and gets 130 pixels, so its right edge stays put,
            // while the clip hides what leaves the cell on the left.
            if (offset != 0)
            {
                juce::Graphics::ScopedSaveState state(g);
                g.reduceClipRegion(cell);
                g.drawText(juce::String(juce::CharPointer_UTF8(text.c_str())),
                           cell.withX(c.textX + offset).withWidth(std::max(0, width - offset)),
                           juce::Justification(c.justification), false);
                continue;
            }
            // With the marquee on, cells after the first are cut without dots, since hovering
            // scrolls the rest into view.
            const bool ellipsis = k == 0 || !mMarqueeEnabled;
            mCellGlyphs.Draw(g, j, static_cast<int>(k), text, font, cell, juce::Justification(c.justification),
                             ellipsis);
        }
    }
    mCellGlyphs.Keep(first, last);
}

void ResultList::mouseMove(const juce::MouseEvent& e)
{
    const int r = GetRowAtY(e.y);
    const int rows = Rows().GetNbRows();
    // Extra rows are folded onto the index just past the data, so hovering them is still a state
    // of its own.
    const int hovered = r < 0 ? -1 : std::clamp(r, 0, rows);
    if (hovered == mHoveredRow)
        return;
    stopTimer(kMarqueeTimer);
    // The old row's offsets are reset while mMarqueeRow and mHoveredRow still name it; after the
    // switch the reset would measure and repaint the new row instead.
    SetMarqueeOffset(mMarqueeRow, 0);
    RepaintRow(mHoveredRow);
    mMarqueeRow = hovered;
    RepaintRow(hovered);
    mHoveredRow = hovered;
    StartMarquee();
    // The index past the data is internal: with 5 rows and one extra row, hovering the extra row
    // stores 5 but listeners get -1.
    NotifyHoverChanged(r == rows ? -1 : r);
}

void ResultList::mouseExit(const juce::MouseEvent& e)
{
    SmartComponent::mouseExit(e);
    if (mHoveredRow < 0)
        return;
    stopTimer(kMarqueeTimer);
    SetMarqueeOffset(mMarqueeRow, 0);
    RepaintRow(mHoveredRow);
    mHoveredRow = -1;
    NotifyHoverChanged(-1);
}

void ResultList::mouseUp(const juce::MouseEvent& e)
{
    // This release ends a drag. It must not also count as a click and replace the selection.
    if (mDragging)
    {
        mDragging = false;
        return;
    }
    const int rows = Rows().GetNbRows();
    const int r = GetRowAtY(e.y);
    if (r < 0)
        return;
    const int a = std::clamp(r, 0, rows);
    const std::int64_t previous = mLastClickTime;
    mLastClickTime = e.eventTime.toMilliseconds();
    const juce::ModifierKeys mods = e.mods;
    // The second release on the same row within 400 ms is a double click and leaves the selection
    // alone. mLastClickedRow is kept, so a third quick release is another double click.
    if (mLastClickTime - previous < kDoubleClickMs && a == mLastClickedRow)
    {
        // In this mode the first click is still waiting for the timer, and dropping it here means
        // a double click is not reported as a single one too.
        if (mClickMode == 1)
        {
            stopTimer(kClickTimer);
            mPendingRow = -1;
            mPendingX = 0;
            mPendingMods = 0;
        }
        RowClicked(kDoubleClick, a, e.x, mods);
        return;
    }
    if (a >= rows)
        return;
    const bool right = mods.isRightButtonDown();
    // Forgotten after a right click, so a left click soon after it does not pair up into a double
    // click.
    mLastClickedRow = right ? -1 : a;
    if (!mSelectionLocked)
    {
        if (mMultiSelection && mods.isCtrlDown())
        {
            if (IsSelected(a))
                mSelection.erase(std::remove(mSelection.begin(), mSelection.end(), a), mSelection.end());
            else
                AddRowToSelection(a);
            NotifySelectionChanged(mSelection);
        }
        else if (mMultiSelection && mods.isShiftDown() && !mSelection.empty())
        {
            SelectRangeTo(a);
            NotifySelectionChanged(mSelection);
        }
        else if (IsRowClickable(a))
        {
            // A row with an empty first cell is treated as blank: it is not selected, and no click
            // follows.
            if (Rows().GetCellText(a, 0).empty())
                return;
            SelectOnly(a);
        }
    }
    if (mClickMode != 1 || right)
    {
        RowClicked(right ? kRightClick : kClick, a, e.x, mods);
        return;
    }
    // The selection has already changed; just the click report waits, until a double click is no
    // longer possible. Position and modifiers are stored because the mouse event is gone by then.
    mPendingRow = a;
    mPendingX = e.x;
    mPendingMods = mods.getRawFlags();
    startTimer(kClickTimer, kDoubleClickMs);
}

void ResultList::RowClicked(int kind, int row, int /*x*/, juce::ModifierKeys mods)
{
    if (Rows().GetCellText(row, 0).empty())
        return;
    if (kind == kDoubleClick)
    {
        if (IsRowClickable(row))
        {
            NotifyRowClicked(row, kDoubleClick);
            mListDoubleClicked();
        }
        return;
    }
    // Right clicks pass only when the list was set to report them; other unknown kinds stop here.
    if (kind != kClick && !(kind == kRightClick && mRightClicksReported))
        return;
    // Ctrl and shift clicks edit the selection, which has its own notification, and are not
    // reported as clicks on a row.
    if (mMultiSelection && (mods.isCtrlDown() || (mods.isShiftDown() && !mSelection.empty())))
        return;
    if (IsRowClickable(row))
    {
        // Starts the marquee cycle over, with its pause at the beginning of the text.
        mMarqueeElapsed = 0.0f;
        NotifyRowClicked(row, kind);
    }
}

void ResultList::timerCallback(int timerId)
{
    if (timerId == kClickTimer)
    {
        // The timers repeat until stopped, so this makes the click timer fire once.
        stopTimer(kClickTimer);
        if (mPendingRow != -1)
        {
            // Cleared before the report, so code called from RowClicked finds no click pending.
            const int row = std::exchange(mPendingRow, -1);
            RowClicked(kClick, row, mPendingX, juce::ModifierKeys(mPendingMods));
            mPendingX = 0;
            mPendingMods = 0;
        }
        return;
    }
    if (timerId != kMarqueeTimer || mMarqueeDuration <= 0.0f)
        return;
    // One cycle waits, scrolls, waits again and restarts. With an extent of -50 and a duration of
    // 1000, an elapsed value of 990 gives progress 0.49 and an offset of -24; past 2000 it returns
    // to 0. The guard above keeps the division away from zero.
    const float progress = std::clamp((mMarqueeElapsed - mMarqueePause) / mMarqueeDuration, 0.0f, 1.0f);
    SetMarqueeOffset(mMarqueeRow, static_cast<int>(static_cast<float>(mMarqueeExtent) * progress));
    // Adds the nominal step, not measured time, so late timer ticks slow the text down instead of
    // making it jump.
    mMarqueeElapsed += mMarqueeStep;
    if (mMarqueeElapsed > 2.0f * mMarqueePause + mMarqueeDuration)
        mMarqueeElapsed = 0.0f;
}

void ResultList::StartMarquee()
{
    if (!mMarqueeEnabled || GetRowHeightPixels() <= 0)
        return;
    mMarqueeExtent = 0;
    const juce::Font font = RowFont(mMarqueeRow);
    for (std::size_t i = 0; i < mColumns.size(); ++i)
    {
        // Negative when the text is wider than its column; the minimum keeps the largest overflow.
        // A row outside the data is asked for as well, so the row model has to answer it, as SRows
        // does with an empty text.
        const int free = GetColumnTextWidth(static_cast<int>(i)) -
                         TextWidth(font, Rows().GetCellText(mMarqueeRow, static_cast<int>(i)));
        mMarqueeExtent = std::min(mMarqueeExtent, free);
    }
    if (mMarqueeExtent == 0)
        return;
    mMarqueeElapsed = 0.0f;
    // The extent is negative, hence the sign change. The speed is milliseconds per pixel: an
    // overflow of 50 at speed 20 scrolls for 1000 ms.
    mMarqueeDuration = static_cast<float>(-mMarqueeExtent) * mMarqueeSpeed;
    startTimer(kMarqueeTimer, static_cast<int>(mMarqueeStep));
}

void ResultList::SetMarqueeOffset(int row, int offset)
{
    if (!mMarqueeEnabled || row < 0 || row >= Rows().GetNbRows())
        return;
    mMarqueeOffsets.assign(mColumns.size(), 0);
    const juce::Font font = RowFont(mMarqueeRow);
    for (std::size_t i = 0; i < mColumns.size(); ++i)
    {
        const int free = GetColumnTextWidth(static_cast<int>(i)) -
                         TextWidth(font, Rows().GetCellText(mMarqueeRow, static_cast<int>(i)));
        // Each overflowing column stops at its own end. With overflows of -20 and -50, an offset
        // of -35 leaves the first at -20 and moves the second to -35. Columns with room to spare
        // stay at 0.
        if (free < 1)
            mMarqueeOffsets[i] = std::max(free, offset);
    }
    RepaintRow(mHoveredRow);
}

bool ResultList::keyPressed(const juce::KeyPress& key)
{
    // Comparing with a bare key code also requires that no modifier is held, so shift with an
    // arrow goes to the base class.
    if (key == juce::KeyPress::deleteKey)
    {
        if (!mDeleteAllowed)
            return false;
        // The selection may be empty here, and the key counts as used all the same.
        NotifyDeleteRequested(mSelection);
        return true;
    }
    if (key == juce::KeyPress::tabKey && !hasKeyboardFocus(false))
    {
        grabKeyboardFocus();
        return true;
    }
    const bool up = key == juce::KeyPress::upKey;
    const bool down = key == juce::KeyPress::downKey;
    const int n = Rows().GetNbRows();
    if ((!up && !down) || n <= 0)
        return SmartComponent::keyPressed(key);
    int b = 0;
    if (!mSelection.empty())
    {
        const int c = mSelection.back() + (up ? -1 : 1);
        // Wraps at both ends: with 5 rows, up from row 0 gives -1 and then 4, and down from row 4
        // gives 5 and then 0.
        b = c < 0 ? c + n : (c >= n ? c - n : c);
        if (mContainer != nullptr)
        {
            const int h = GetRowHeightPixels();
            // A plain step has a difference of 0 and uses 1.5 rows; a wrap has the full row count,
            // 5 in a list of 5, so the scroll can cover the whole list.
            const float rows = std::max(static_cast<float>(std::abs(c - b)), 1.5f);
            mContainer->AutoScroll(0, GetRowY(b), 3 * h, static_cast<int>(static_cast<float>(h) * rows));
        }
    }
    SelectOnly(b);
    RowClicked(kClick, b, 0, {});
    repaint();
    return true;
}

void ResultList::focusGained(FocusChangeType cause)
{
    // The title is refreshed first, so it already names the current row when the base class
    // handles the focus.
    UpdateAccessibleTitle("", false);
    SmartComponent::focusGained(cause);
}

std::unique_ptr<juce::AccessibilityHandler> ResultList::createAccessibilityHandler()
{
    return std::make_unique<ResultListAH>(*this);
}

void ResultList::mouseDrag(const juce::MouseEvent& e)
{
    SmartComponent::mouseDrag(e);
    if (!mDragEnabled || mDragging || e.getDistanceFromDragStart() <= kDragStartDistance)
        return;
    juce::DragAndDropContainer* container = juce::DragAndDropContainer::findParentDragContainerFor(this);
    if (container == nullptr)
        return;
    const int row = GetRowAtY(e.y);
    if (row < 0 || row >= Rows().GetNbRows())
        return;
    // Set before the selection is touched, so later drag events of the same gesture return early
    // and mouseUp knows to swallow the release.
    mDragging = true;
    // The drag borrows the selection: it is changed as a click would change it, copied into
    // mDraggedRows and then put back. Listeners are told of both changes.
    const std::vector<int> before = mSelection;
    const juce::ModifierKeys mods = e.mods;
    if (mods.isCtrlDown())
    {
        if (IsSelected(row))
            mSelection.erase(std::remove(mSelection.begin(), mSelection.end(), row), mSelection.end());
        else
            AddRowToSelection(row);
    }
    else if (mods.isShiftDown() && !mSelection.empty())
        SelectRangeTo(row);
    else if (!IsSelected(row))
        SelectOnly(row);
    NotifySelectionChanged(mSelection);
    if (mSelection.empty())
        return;
    mDraggedRows = mSelection;
    // Selection order depends on the clicks; sorting makes the image show the rows in list order.
    std::sort(mDraggedRows.begin(), mDraggedRows.end());
    juce::Point<int> offset;
    const juce::Image image = MakeDragImage(e.getMouseDownPosition(), offset);
    mSelection = before;
    NotifySelectionChanged(mSelection);
    UpdateAccessibleTitle("", false);
    StartRowDrag(*container, image, offset);
}

juce::Image ResultList::MakeDragImage(juce::Point<int> mouseDown, juce::Point<int>& offset)
{
    const int f = getWidth();
    const int h = GetRowHeightPixels();
    // The cap limits the image's height, not the drag: mDraggedRows still holds the full set.
    const int n = std::min(static_cast<int>(mDraggedRows.size()), kMaxDragImageRows);
    const int margin = static_cast<int>(static_cast<float>(f) * 0.025f);
    // Sizes are at least 1 because an image needs a real area, even when the list has no width or
    // row height.
    juce::Image image(juce::Image::ARGB, std::max(1, f - margin), std::max(1, h * n), true);
    {
        juce::Graphics g(image);
        g.setColour(mBgActiveColour.withMultipliedAlpha(0.5f));
        g.fillAll();
        g.setFont(mListFont.withPointHeight(std::max(1.0f, static_cast<float>(f) * mFontSize)));
        g.setColour(mTextActiveColour.withMultipliedAlpha(0.6f));
        // Two cells per row, columns 0 and 1. At width 800 the margin is 20: the first runs from
        // 20 to 400, the second from 400 to 780, which is the image's width.
        const int half = static_cast<int>(static_cast<float>(f) / 2.0f);
        for (int i = 0; i < n; ++i)
        {
            const int r = mDraggedRows[static_cast<std::size_t>(i)];
            // A row no longer in the data leaves its strip blank, so the strips after it keep
            // their places.
            if (r < 0 || r >= Rows().GetNbRows())
                continue;
            g.drawText(juce::String(juce::CharPointer_UTF8(Rows().GetCellText(r, 0).c_str())),
                       juce::Rectangle<int>(margin, i * h, half - margin, h), juce::Justification(kCentredLeft),
                       false);
            g.drawText(juce::String(juce::CharPointer_UTF8(Rows().GetCellText(r, 1).c_str())),
                       juce::Rectangle<int>(half, i * h, half - margin, h), juce::Justification(kCentredLeft),
                       false);
        }
    }
    const int under = std::clamp(GetRowAtY(mouseDown.y), 0, Rows().GetNbRows());
    const auto at = std::find(mDraggedRows.begin(), mDraggedRows.end(), under);
    const int k = static_cast<int>(at - mDraggedRows.begin());
    offset.x = -mouseDown.x;
    // Puts the pointer at the middle of the strip of the row it pressed. With 20 pixel rows and
    // the third dragged row, k is 2 and the offset is 10 - 60 = -50, the centre of the strip from
    // 40 to 60. If the pressed row is not among them, the last dragged row is used.
    offset.y = at != mDraggedRows.end() ? h / 2 - h * (k + 1) : h / 2 - h * static_cast<int>(mDraggedRows.size());
    return image;
}

} // namespace Corvane::JuceCorvaneLib

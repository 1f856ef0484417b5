/*
 * Fills one scrolling column lazily: SetRowCount sizes the content for the whole list, and
 * EnsureRowsCreated then builds only the rows near a given index. Scrolling, selection and
 * pre-selection call EnsureRowsCreated again, which asks the owner for each missing row's data.
 * The rows belong to the content component as named children, and mRows keeps borrowed pointers to
 * them by index, null where no row exists yet. The item and separator templates therefore have to
 * be set before SetRowCount, since the extent and the rows come from them.
 */
#include "jucecorvanelib/src/MultiColumnBrowser/MCBBrowserListContainer.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/MultiColumnBrowser/IMCBColumnOwner.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

MCBBrowserListContainer::MCBBrowserListContainer(const std::string& name, DeclarativeUI::UIBuilder* builder)
    : ZoomableComponent(name, name + "_viewport", false, false, false, false), mBuilder(builder)
{
    // The height of 100 only holds until SetRowCount computes the real extent of the rows.
    auto content = std::make_unique<DeclarativeUI::SmartComponent>(name + "_viewport");
    content->setBounds(0, 0, getWidth(), 100);
    // The raw pointer is kept before release() hands the component over as a named child; the
    // column uses mContent but does not delete it.
    mContent = content.get();
    addAndMakeVisible(mContent);
    AddNamedChild(content.release());
}

MCBBrowserListContainer::~MCBBrowserListContainer() = default;

std::unique_ptr<MCBBrowserListContainer> MCBBrowserListContainer::Create(XmlNode& node, const std::string& name,
                                                                         DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    auto column = std::make_unique<MCBBrowserListContainer>(name, &builder);
    // A count below 1 is read as one item per line.
    column->mNumberOfColumns = std::max(
        1, XMLUtils::GetAttribute<int>("number-of-column", &node, style, 1, context.GetDoubleConstants(), INT_MAX));
    return column;
}

int MCBBrowserListContainer::Scaled(int value) const
{
    // Each size is rounded down on its own, so sums must add scaled parts and not scale a total.
    // At scale 1.5 a row of 25 and a separator of 1 give 37 + 1 = 38, whereas scaling 26 at once
    // would give 39.
    return static_cast<int>(std::floor(static_cast<float>(value) * GetScale()));
}

int MCBBrowserListContainer::GetRowHeight() const
{
    // Zero means that there is no template; EnsureRowsCreated takes it as the signal to create
    // nothing.
    return mItemTemplate ? Scaled(mItemTemplate->getHeight()) : 0;
}

int MCBBrowserListContainer::GetSeparatorHeight() const
{
    return mRowSeparator ? Scaled(mRowSeparator->getHeight()) : 0;
}

IMCBBrowserItem* MCBBrowserListContainer::GetRow(std::int64_t index) const
{
    // The range check accepts kNone, so callers pass the selected or pre-selected index without
    // testing it first. Null stands both for an index outside the list and for a row not created
    // yet.
    return index >= 0 && static_cast<std::size_t>(index) < mRows.size() ? mRows[static_cast<std::size_t>(index)]
                                                                          : nullptr;
}

void MCBBrowserListContainer::UpdateAfterChildrenLoading()
{
    ZoomableComponent::UpdateAfterChildrenLoading();
    GetViewport().SetScrollBarsShown(true, false, true, false);
    ClearRows();
}

void MCBBrowserListContainer::InitAfterAllGUILoaded()
{
    ZoomableComponent::InitAfterAllGUILoaded();
    // The owner has to be set before this call. A grid turns keyboard navigation off on the owner,
    // not just on this column.
    if (mNumberOfColumns > 1 && mOwner != nullptr)
        mOwner->SetKeyboardNavigation(false);
}

void MCBBrowserListContainer::UpdateChildrenBounds()
{
    ZoomableComponent::UpdateChildrenBounds();
    // Empty bounds mean that there is no row extent to restore, and the base layout then stands.
    if (!mContentBounds.isEmpty() && mContent->getBounds().getWidth() != mContentBounds.getWidth())
        mContent->setSize(mContentBounds.getWidth(), mContentBounds.getHeight());
}

void MCBBrowserListContainer::ClearRows()
{
    // Deletes the row and separator components, after which every pointer in mRows dangles, so the
    // vector must be emptied before anything calls GetRow. Both indexes are reset too, because
    // they would otherwise refer to rows of the previous list. mContentBounds keeps its value
    // until the next SetRowCount.
    mContent->DeleteAllNamedChildren();
    mRows.clear();
    mSelectedIndex = kNone;
    mPreselectedIndex = kNone;
}

void MCBBrowserListContainer::SetRowCount(std::size_t count)
{
    // An empty list does not change the visibility; only Hide makes the column invisible in this
    // class.
    if (count != 0)
        setVisible(true);
    ClearRows();
    const int h = GetRowHeight();
    const int w = mItemTemplate ? Scaled(mItemTemplate->getWidth()) : 0;
    const int sh = GetSeparatorHeight();
    const std::int64_t c = mNumberOfColumns;
    // Computed in double so that the product of row height and count does not overflow an int on
    // the way. With one item per line, 5 rows of 20 and separators of 1 give 100 + 4 = 104, since
    // no separator follows the last row.
    double height = static_cast<double>(h) * static_cast<double>(count);
    if (mRowSeparator && count > 0)
        height += static_cast<double>(sh) * static_cast<double>(count - 1);
    double width = w;
    if (c > 1)
    {
        const int sc = mColumnSeparator ? Scaled(mColumnSeparator->getWidth()) : 0;
        width = mColumnSeparator ? static_cast<double>(w + sc * (c - 1)) * static_cast<double>(c)
                                 : static_cast<double>(w) * static_cast<double>(c);
        height /= static_cast<double>(c);
    }
    mContentBounds = {0, 0, static_cast<int>(width), static_cast<int>(height)};
    mContent->setBounds(mContentBounds);
    // Every slot starts as null, which is how EnsureRowsCreated recognises a missing row. The
    // content already has its full size here, although only the first rows are about to be built.
    mRows.assign(count, nullptr);
    EnsureRowsCreated(0);
    Repaint();
}

void MCBBrowserListContainer::EnsureRowsCreated(std::size_t first)
{
    // Only adds rows: those outside the window stay until ClearRows, so the number of components
    // grows as the user scrolls through the list.
    const int pitch = Pitch();
    // A template without height gives rows that never fill a screen.
    if (GetRowHeight() <= 0 || pitch <= 0)
        return;
    const auto c = static_cast<std::size_t>(mNumberOfColumns);
    // Counts at least one line per screen, so a column that has no height yet still gets some
    // rows.
    const std::size_t screen = std::max<std::size_t>(1, static_cast<std::size_t>(std::max(0, getHeight()) / pitch));
    const std::size_t window = screen * c;
    // The comparison comes first because the subtraction is unsigned and would wrap for rows near
    // the top. With one item per line, a height of 200 and a pitch of 20, the window is 10; first
    // = 25 then gives start = 15 and end = 45, or the row count if that is smaller.
    const std::size_t start = first > window ? first - window : 0;
    const std::size_t end = std::min(mRows.size(), start + 3 * c * window);
    for (std::size_t i = start; i < end; ++i)
    {
        // Existing rows are left alone, which makes repeated calls for overlapping windows cheap
        // and keeps the state of the rows.
        if (mRows[i] != nullptr)
            continue;
        // Separator i - 1 is made together with row i, so it is made once per list and none
        // follows the last row.
        if ((mRowSeparator || mColumnSeparator) && i > 0)
            CreateSeparator(i - 1);
        // Without an owner the row is still built, from a default MCBItemInfo.
        const MCBItemInfo info = mOwner != nullptr ? mOwner->GetItemInfo(mColumnIndex, i) : MCBItemInfo{};
        CreateRow(i, info);
    }
}

void MCBBrowserListContainer::CreateRow(std::size_t index, const MCBItemInfo& info)
{
    if (!mItemTemplate)
        return;
    // The new item is held by a unique_ptr until it is added to the content, so an exception in
    // the set-up steps does not leak it.
    std::unique_ptr<IMCBBrowserItem> item = mItemTemplate->Clone(info.displayName);
    const int sw = mRowSeparator ? Scaled(mRowSeparator->getWidth()) : 0;
    const int sh = GetSeparatorHeight();
    // The list, the index and the factory flag are set before the template calls, so those calls
    // can already read them.
    item->list = this;
    item->rowIndex = static_cast<std::int64_t>(index);
    item->isFactory = info.isFactory;
    item->SetupFromTemplate(*mItemTemplate, static_cast<std::int64_t>(index), sw, sh);
    item->SetItemText(info.displayName);
    item->InitFromTemplate(*mItemTemplate, info.isLeaf, info.isRemovable);
    // This pointer must be taken before release(), because mRows and the steps below still need
    // the row after the content has taken it over.
    IMCBBrowserItem* row = item.get();
    mRows[index] = row;
    mContent->addAndMakeVisible(row);
    mContent->AddNamedChild(item.release());
    row->PlaceInList(*mItemTemplate, sw, sh);
    if (mOwner != nullptr)
    {
        // Leaves and nodes get different icon texts from the owner; without an owner, no icon
        // texts are set here.
        if (info.isLeaf)
            row->SetRowIconTexts(mOwner->GetLeafIconText(), mOwner->GetLeafActiveIconText());
        else
            row->SetRowIconTexts(mOwner->GetNodeIconText(), mOwner->GetNodeActiveIconText());
    }
}

void MCBBrowserListContainer::CreateSeparator(std::size_t index)
{
    // In a grid, the separator that ends a line is a row separator and the ones inside a line are
    // column separators. With 3 items per line, indexes 0 and 1 give 1 and 2, so they use the
    // column template, while index 2 gives 2 + 1 = 3 and uses the row template.
    const std::int64_t c = mNumberOfColumns;
    MCBSeparator* source = mRowSeparator.get();
    if (c > 1 && static_cast<std::int64_t>(index % static_cast<std::size_t>(c)) + 1 != c)
        source = mColumnSeparator.get();
    // A missing template of the chosen kind means no separator at this place; the other kind is
    // not used instead.
    if (source == nullptr)
        return;
    // Written to the template before each clone because the separator height depends on the
    // current scale.
    source->lineGap = GetSeparatorHeight();
    std::unique_ptr<MCBSeparator> separator = source->Clone();
    separator->separatorIndex = index;
    separator->SetupFromTemplate(*source, static_cast<std::int64_t>(index), GetRowHeight(),
                                 mItemTemplate ? Scaled(mItemTemplate->getWidth()) : 0, c);
    MCBSeparator* placed = separator.get();
    mContent->addAndMakeVisible(placed);
    mContent->AddNamedChild(separator.release());
}

void MCBBrowserListContainer::SelectRow(std::int64_t index, bool movePreselection)
{
    // The old row goes back to normal before the index changes, since GetRow still has to find it
    // through the old value.
    if (IMCBBrowserItem* old = GetRow(mSelectedIndex); old != nullptr && mItemTemplate)
    {
        old->SetSelected(false);
        old->SetState(*mItemTemplate, IMCBBrowserItem::kNormal);
    }
    if (movePreselection)
        if (IMCBBrowserItem* old = GetRow(mPreselectedIndex); old != nullptr && mItemTemplate)
            old->SetState(*mItemTemplate, IMCBBrowserItem::kNormal);
    // The index is stored even when it is outside the list, so passing kNone clears the selection.
    // In that case the method returns below without emitting the signal.
    mSelectedIndex = index;
    if (movePreselection)
        mPreselectedIndex = index;
    if (index < 0 || static_cast<std::size_t>(index) >= mRows.size() || !mItemTemplate)
        return;
    // The target can lie far outside the rows built so far, for example after a jump, so it must
    // be created before its state is set.
    EnsureRowsCreated(static_cast<std::size_t>(index));
    IMCBBrowserItem* row = GetRow(index);
    if (row == nullptr)
        return;
    row->SetSelected(true);
    // If row 2 is pre-selected and row 4 is selected without moving the pre-selection, row 4 gets
    // kSelected. If the pre-selection moves along, both indexes are 4 and it gets the combined
    // state.
    row->SetState(*mItemTemplate, mSelectedIndex == mPreselectedIndex ? IMCBBrowserItem::kSelectedAndPreSelected
                                                                      : IMCBBrowserItem::kSelected);
    // The signal object exists only once TryRegisterSignal has been asked for it, hence the null
    // test.
    if (mSelectedItemText)
        (*mSelectedItemText)(row->GetText());
}

void MCBBrowserListContainer::PreselectRow(std::int64_t index)
{
    if (!mItemTemplate)
        return;
    // This may reset the selected row as well, when both indexes were the same; the last step of
    // the method repairs that.
    if (IMCBBrowserItem* old = GetRow(mPreselectedIndex))
        old->SetState(*mItemTemplate, IMCBBrowserItem::kNormal);
    mPreselectedIndex = index;
    if (index >= 0 && static_cast<std::size_t>(index) < mRows.size())
    {
        EnsureRowsCreated(static_cast<std::size_t>(index));
        if (IMCBBrowserItem* row = GetRow(index))
        {
            row->SetState(*mItemTemplate, index == mSelectedIndex ? IMCBBrowserItem::kSelectedAndPreSelected
                                                                  : IMCBBrowserItem::kPreSelected);
            if (mPreSelectedItemText)
                (*mPreSelectedItemText)(row->GetText());
        }
    }
    // Runs after the move because the selected row may just have been set to normal. With row 3
    // both selected and pre-selected, moving to row 4 makes row 3 normal, row 4 pre-selected, and
    // then row 3 selected again.
    if (IMCBBrowserItem* selected = GetRow(mSelectedIndex))
        selected->SetState(*mItemTemplate, mSelectedIndex == mPreselectedIndex
                                               ? IMCBBrowserItem::kSelectedAndPreSelected
                                               : IMCBBrowserItem::kSelected);
}

void MCBBrowserListContainer::KeepPreselectedInView(bool centre, bool upwards)
{
    IMCBBrowserItem* row = GetRow(mPreselectedIndex);
    const int pitch = Pitch();
    if (row == nullptr || pitch <= 0)
        return;
    // The offset k counts lines from the top of the row. With a height of 200 and a pitch of 20, a
    // screen is 10 lines: centring gives 10 / 2 + 1 = 6, moving down 10 / 4 + 1 = 3 and moving up
    // -2. The extra 1 accounts for the row itself, whose lower edge is what matters on the way
    // down.
    const int screen = std::max(1, getHeight() / pitch);
    const int k = centre ? screen / 2 + 1 : (upwards ? -(screen / 4) : screen / 4 + 1);
    // The whole content height is passed as the maximum speed, the largest distance that a scroll
    // inside the list can need.
    AutoScroll(0, row->getY() + pitch * k, 0, mContent->getHeight());
    Repaint();
}

void MCBBrowserListContainer::AutoScroll(int x, int y, int border, int maximumSpeed)
{
    const int unscaled = (mItemTemplate ? mItemTemplate->getHeight() : 0) + (mRowSeparator ? mRowSeparator->getHeight() : 0);
    // Guards the division below; without templates the sum is 0, and only the base scroll runs.
    if (unscaled > 0)
    {
        const int viewY = GetViewport().getViewPositionY();
        EnsureRowsCreated(static_cast<std::size_t>(std::max(0, viewY / unscaled)) /
                          static_cast<std::size_t>(mNumberOfColumns));
    }
    ZoomableComponent::AutoScroll(x, y, border, maximumSpeed);
}

void MCBBrowserListContainer::OnVisibleAreaChanged(const juce::Rectangle<int>& area)
{
    ZoomableComponent::OnVisibleAreaChanged(area);
    // Negative positions are clamped before the cast, which would otherwise turn them into a huge
    // index. With one item per line and a pitch of 20, a top edge at 500 asks for the window
    // around row 25.
    if (Pitch() > 0)
        EnsureRowsCreated(static_cast<std::size_t>(std::max(0, area.getY()) / Pitch()));
}

void MCBBrowserListContainer::RepaintRows()
{
    for (IMCBBrowserItem* row : mRows)
        if (row != nullptr)
            row->Repaint();
    mContent->Repaint();
}

void MCBBrowserListContainer::Hide()
{
    // Hiding also drops the rows and both indexes, so making the column visible again is not
    // enough: SetRowCount has to fill it anew.
    ClearRows();
    setVisible(false);
}

std::unique_ptr<ZoomableComponent> MCBBrowserListContainer::Clone(const std::string& name) const
{
    auto clone = std::make_unique<MCBBrowserListContainer>(name, mBuilder);
    // Prefers the declared bounds to the current ones, which layout may have changed, and falls
    // back to the current ones when none were declared.
    const juce::Rectangle<int> declared = GetDeclaredBounds().isEmpty() ? getBounds() : GetDeclaredBounds();
    clone->setBounds(declared);
    clone->SetDeclaredBounds(declared);
    clone->CopyAttributes(*this);
    clone->CopyFrom(*this);
    // The clone starts with a content of placeholder height, as in the constructor, and gets its
    // extent from its own SetRowCount.
    clone->mContent->setBounds(0, 0, declared.getWidth(), 100);
    return clone;
}

void MCBBrowserListContainer::mouseEnter(const juce::MouseEvent& e)
{
    if (mOwner != nullptr)
        mOwner->OnColumnMouseEnter(e);
    ZoomableComponent::mouseEnter(e);
}

bool MCBBrowserListContainer::keyPressed(const juce::KeyPress& key)
{
    // The base class sees the key, but its answer is dropped: the result is the owner's, or false
    // without an owner, and JUCE then offers the key to the parent component.
    ZoomableComponent::keyPressed(key);
    return mOwner != nullptr && mOwner->OnColumnKeyPressed(key);
}

void MCBBrowserListContainer::SetItemsActiveBackground(juce::Colour colour)
{
    // The template is changed as well as the live rows because rows outside the window do not
    // exist yet and will be built from it.
    if (mItemTemplate)
        mItemTemplate->SetActiveBackgroundColour(colour);
    for (IMCBBrowserItem* row : mRows)
        if (row != nullptr)
            row->SetActiveBackgroundColour(colour);
}

bool MCBBrowserListContainer::TryRegisterSignal(const std::string& name)
{
    if (name == "PreSelectedItemText" || name == "SelectedItemText")
    {
        // The signal is created on the first request and registered once; a second request finds
        // it and just returns true. The column owns it, and RegisterSignal gets a plain pointer.
        auto& signal = name == "PreSelectedItemText" ? mPreSelectedItemText : mSelectedItemText;
        if (!signal)
        {
            signal = std::make_unique<boost::signals2::signal<void(const std::string&)>>();
            RegisterSignal(name, signal.get());
        }
        return true;
    }
    return ZoomableComponent::TryRegisterSignal(name);
}

bool MCBBrowserListContainer::TryRegisterSlot(const std::string& name)
{
    if (name == "SetItemsBGActiveColor")
    {
        // The text is turned into a colour when the slot runs, not at registration. The lambda
        // captures this, so it must not run after the column is gone.
        RegisterSlot<void(const std::string&)>(name, [this](const std::string& text) {
            SetItemsActiveBackground(ZColour::ParseHexColourOrThrow(text));
        });
        return true;
    }
    return ZoomableComponent::TryRegisterSlot(name);
}

} // namespace Corvane::JuceCorvaneLib

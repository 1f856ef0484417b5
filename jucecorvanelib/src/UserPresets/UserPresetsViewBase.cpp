/*
 * Styles and tears down the button rows of a list whose look comes from its GUI node.
 * ReadAttributes runs first and keeps the builder, which InitAfterAllGUILoaded uses once to find
 * components by name. AddItem styles a row from the values held at that moment, so attributes read
 * afterwards don't reach rows already in the list. ClearItems drops the selection and the keyboard
 * index along with the rows, since both hold row positions, and may set one row aside in
 * mPendingRow while a mouse button is down. The mIsEmpty signal carries 0 after an addition and 1
 * after a clear.
 */
#include "jucecorvanelib/src/UserPresets/UserPresetsViewBase.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/cables/ICablePointer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace Corvane::JuceCorvaneLib
{
namespace
{
// The colour the buttons' state colours read as "no colour".
const juce::Colour kNoColour{0x00FFFFFFu};
} // namespace

UserPresetsViewBase::UserPresetsViewBase(const std::string& name)
    : SmartComponent(name),
      ISmartComponentListener(name + "_Listener"),
      mDraggingLine(std::make_unique<DeclarativeUI::SmartComponent>(name + "_DraggingLine")),
      mPointer(&ICablePointer::System())
{
    // Added without being made visible; PlaceDraggingLine shows it.
    addChildComponent(*mDraggingLine);
    RegisterSignal("IsEmpty", &mIsEmpty);
}

UserPresetsViewBase::~UserPresetsViewBase()
{
    mPendingRow.reset();
    mIsEmpty.disconnect_all_slots();
    // The rows are members and outlive this body, so they must let go of the listener first. The
    // pending row needs no such step: ClearItems detached it when it was set aside.
    for (auto& row : mItems)
        row->RemoveListener(this);
}

void UserPresetsViewBase::ReadAttributes(XmlNode& node, DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    mBuilder = &builder;
    if (const XmlAttribute* name = XMLUtils::FindAttribute("minimum-height-component", &node, style))
        mMinimumHeightComponentName = context.ExpandConstants(XMLUtils::ValueOf(*name));
    // A missing attribute leaves the field as it was, so the defaults from the class stand.
    const auto colour = [&](std::string_view key, juce::Colour& into) {
        if (const XmlAttribute* attribute = XMLUtils::FindAttribute(key, &node, style))
            into = ZColour::GetColourFromAttribute(attribute, context);
    };
    colour("item-hover-color", mItemHoverColour);
    colour("item-active-color", mItemActiveColour);
    colour("text-color-hover", mTextHoverColour);
    colour("text-color-active", mTextActiveColour);
    colour("text-color-grey", mTextGreyColour);
    colour("separator-color", mSeparatorColour);
    if (const XmlAttribute* line = XMLUtils::FindAttribute("dragging-line-color", &node, style))
        mDraggingLine->GetCurrentDrawable().SetBackgroundColour(ZColour::GetColourFromAttribute(line, context));
    const auto& constants = context.GetDoubleConstants();
    mItemHeight = XMLUtils::GetAttribute<int>("item-h", &node, style, mItemHeight, constants,
                                              std::numeric_limits<int>::max());
    constexpr float kMaxFloat = std::numeric_limits<float>::max();
    mRoundedCorners = XMLUtils::GetBoundedFloatAttribute("item-rounded-corners-size", &node, style, constants, kMaxFloat)
                          .value_or(mRoundedCorners);
    mItemSpacing =
        XMLUtils::GetBoundedFloatAttribute("item-spacing", &node, style, constants, kMaxFloat).value_or(mItemSpacing);
}

void UserPresetsViewBase::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    // Taken and cleared in one step: a second call returns early, and no builder pointer is kept
    // once loading is over.
    DeclarativeUI::UIBuilder* builder = std::exchange(mBuilder, nullptr);
    if (builder == nullptr)
        return;
    mMinimumHeightComponent =
        mMinimumHeightComponentName.empty() ? nullptr : builder->FindComponent(mMinimumHeightComponentName);
    PopupsHelper::Init(*builder);
}

Button* UserPresetsViewBase::GetItem(int index) const
{
    // Accepts any int, so the -1 of IndexOf can be passed straight in. With 3 rows, 0 to 2 give a
    // row, -1 and 3 give null.
    return index >= 0 && index < GetItemCount() ? mItems[static_cast<std::size_t>(index)].get() : nullptr;
}

int UserPresetsViewBase::IndexOf(const juce::Component* row) const
{
    // Compares addresses only and never dereferences the argument. A row kept in mPendingRow is no
    // longer among the items and gives -1.
    for (std::size_t i = 0; i < mItems.size(); ++i)
        if (mItems[i].get() == row)
            return static_cast<int>(i);
    return -1;
}

void UserPresetsViewBase::AddItem(std::unique_ptr<Button> row)
{
    if (row == nullptr)
        return;
    // Set before ApplyItemStyle, which reads the row's view scale for the corner radius.
    row->SetScaleSource(FindScaleSource());
    // A row shows its ground only when hovered or on: clicks on its whole
    // area are its own, or they fall through to the list.
    row->SetIgnoreAlphaHit(true);
    ApplyItemStyle(*row);
    addAndMakeVisible(*row);
    row->AddListener(this);
    row->setWantsKeyboardFocus(true);
    // The move leaves the local pointer null, so everything that touches the row comes before it.
    mItems.push_back(std::move(row));
    mIsEmpty(0);
}

void UserPresetsViewBase::ApplyItemStyle(Button& row)
{
    const int justification = GetTextDrawable().GetInheritedJustification();
    if (row.GetTextDrawable().GetInheritedJustification() != justification)
        row.GetTextDrawable().SetJustification(justification);
    row.ApplyToggleColour(mItemActiveColour);
    row.GetDisabledDrawable().SetTextColour(GetDisabledDrawable().GetTextDrawable().GetInheritedTextColour());
    // An exact match on transparent white. The field's default, 0x00000000, is a different value
    // and takes the other branch.
    if (mItemHoverColour == kNoColour)
    {
        row.GetHoverDrawable().GetBackground().ClearColour();
        row.SetRepaintsOnMouseActivity(false);
    }
    else
    {
        row.GetHoverDrawable().GetBackground().SetColour(mItemHoverColour);
        row.SetRepaintsOnMouseActivity(true);
    }
    const juce::Colour text = GetTextDrawable().GetInheritedTextColour();
    row.GetTextDrawable().SetColour(text);
    row.SetStateTextColours(text, mTextActiveColour, mTextHoverColour, kNoColour);
    if (mRoundedCorners > 0.0f)
    {
        const float own = row.GetViewScale();
        // The list's scale is applied and the row's own divided out: scale 2, corners 6 and a row
        // scale of 1.5 give 2 * 6 / 1.5 = 8. A row scale of 0 counts as 1, giving 12.
        const float radius = GetScale() * mRoundedCorners / (own > 0.0f ? own : 1.0f);
        row.SetRoundedCorners(15);
        if (row.GetInheritedRoundedCornersSize() != radius)
            row.SetRoundedCornersSize(radius);
    }
    const juce::Rectangle<float> own = row.GetTextDrawable().GetDrawingBounds();
    // Only the left edge follows the list's text; the row keeps its own top, width and height.
    row.GetTextDrawable().SetBounds(own.withX(GetTextDrawable().GetDrawingBounds().getX()));
}

void UserPresetsViewBase::ClearItems()
{
    // Read once so that both decisions below agree. With the button still down and a row already
    // kept, neither branch runs: the first row stays and the current ones are all deleted.
    const bool buttonDown = mPointer->IsButtonDown();
    // Back among the items, the kept row is removed and deleted with them below.
    if (!buttonDown && mPendingRow != nullptr)
        mItems.push_back(std::move(mPendingRow));
    if (buttonDown && mPendingRow == nullptr)
    {
        const juce::Point<int> at = mPointer->GetScreenPosition().roundToInt();
        const auto pressed = std::find_if(mItems.begin(), mItems.end(), [&](const std::unique_ptr<Button>& row) {
            return row->isVisible() && row->getScreenBounds().contains(at);
        });
        if (pressed != mItems.end())
        {
            mPendingRow = std::move(*pressed);
            // The move left a null slot, which the loop below would dereference if it stayed.
            mItems.erase(pressed);
            mPendingRow->setVisible(false);
            mPendingRow->RemoveListener(this);
        }
    }
    for (auto& row : mItems)
    {
        row->RemoveListener(this);
        removeChildComponent(row.get());
    }
    mItems.clear();
    // The kept row stays a hidden child so that the press it handles ends
    // on a live component; the next clear with no button down deletes it.
    mSelection.clear();
    mCurrentIndex = -1;
    repaint();
    mIsEmpty(mItems.empty() ? 1 : 0);
}

void UserPresetsViewBase::UpdateItemsState()
{
    // Asks the virtual IsItemActive, so a subclass can define "active" by something other than
    // mSelection.
    for (std::size_t i = 0; i < mItems.size(); ++i)
        mItems[i]->SetToggleState(IsItemActive(static_cast<int>(i)));
}

bool UserPresetsViewBase::IsItemActive(int index) const
{
    return mSelection.count(index) != 0;
}

void UserPresetsViewBase::DrawBorder(juce::Graphics& g)
{
    if (!mDrawSeparators)
        return;
    // Truncated, but at least one pixel: scale 2.7 gives 2, scale 0.5 gives 1. The line lies
    // inside the row's bottom edge.
    const int thickness = std::max(1, static_cast<int>(GetScale()));
    g.setColour(mSeparatorColour);
    for (const auto& row : mItems)
        if (row->isVisible())
            g.fillRect(0, row->getBottom() - thickness, getWidth(), thickness);
}

void UserPresetsViewBase::PlaceDraggingLine(int y)
{
    // In a view 300 high, y = 0 gives 0 and y = 300 gives 297. The inner max keeps the upper bound
    // from going below 0 in a view lower than the line, where std::clamp would be undefined.
    const int top = std::clamp(y - 1, 0, std::max(0, getHeight() - kDraggingLineHeight));
    mDraggingLine->setVisible(true);
    mDraggingLine->setBounds(0, top, getWidth(), kDraggingLineHeight);
    // Raises the line above rows added after it, without taking the keyboard focus.
    mDraggingLine->toFront(false);
}

void UserPresetsViewBase::HideDraggingLine()
{
    mDraggingLine->setVisible(false);
}

} // namespace Corvane::JuceCorvaneLib

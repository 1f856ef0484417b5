// The filter list view's keyboard navigation between its items, the focus
// it follows, the hover it simulates and its accessibility handlers.

#include "jucecorvanelib/src/PresetBrowser/SimpleFilledComponent.h"

#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"

namespace Corvane::JuceCorvaneLib
{

// The flag decides which handler createAccessibilityHandler builds, so the current handler is
// dropped last and the next one is made under the new flag.
void SimpleFilledComponent::SetArrowKeysNavigation(bool on)
{
    mArrowKeyNavigation = on;
    mAccessibilityTitleSuffix = on ? mArrowKeysHint : mTabHint;
    invalidateAccessibilityHandler();
}

std::unique_ptr<juce::AccessibilityHandler> SimpleFilledComponent::createAccessibilityHandler()
{
    // Without arrow keys the items are reached one by one instead of the view.
    if (mArrowKeyNavigation && isAccessible())
        return std::make_unique<SimpleFilledComponentDefaultAH>(*this);
    return std::make_unique<SimpleFilledComponentIgnoredAH>(*this);
}

// Tab is judged before the modifiers, so Shift+Tab takes the same branch. Home, End and the arrows
// count only without Shift, Ctrl and Alt; whatever is not handled here goes to the base class.
bool SimpleFilledComponent::keyPressed(const juce::KeyPress& key)
{
    if (!mArrowKeyNavigation)
        return SmartComponent::keyPressed(key);
    const juce::ModifierKeys mods = key.getModifiers();
    const bool plain = !mods.isShiftDown() && !mods.isCtrlDown() && !mods.isAltDown();
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::tabKey)
    {
        // Passing false leaves the children out, so this asks whether the view itself holds the
        // focus. If an item holds it, Tab first brings it back to the view, and the next arrow key
        // enters from an edge again.
        if (hasKeyboardFocus(false))
            return SmartComponent::keyPressed(key);
        GrabListFocus();
        mFocusedIndex = 0;
        return mTabConsumed;
    }
    if (!plain)
        return SmartComponent::keyPressed(key);
    if (code == juce::KeyPress::homeKey || code == juce::KeyPress::endKey)
    {
        if (mItems.empty())
            return true;
        // With 8 shown items End gives 7. With none shown both keys give 0, since 0 - 1 would wrap
        // round in the unsigned type.
        mFocusedIndex = code == juce::KeyPress::homeKey || mShownCount == 0 ? 0 : mShownCount - 1;
        EditableButton& item = *mItems[std::min(mFocusedIndex, mItems.size() - 1)];
        item.setWantsKeyboardFocus(true);
        item.grabKeyboardFocus();
        return true;
    }
    const bool forward = code == juce::KeyPress::rightKey || code == juce::KeyPress::downKey;
    if (forward || code == juce::KeyPress::leftKey || code == juce::KeyPress::upKey)
    {
        // From the view itself, forward enters at the first visible item and backward at the last.
        // Once an item has the focus, the arrows step from there.
        if (hasKeyboardFocus(false))
            FocusEdgeItem(forward);
        else
            MoveFocus(forward);
        return true;
    }
    return SmartComponent::keyPressed(key);
}

// Steps over hidden items and over disabled ones that do not react. If no usable item lies in that
// direction, mFocusedIndex stays as it was and the same item takes the focus again; the walk does
// not wrap round.
void SimpleFilledComponent::MoveFocus(bool forward)
{
    if (mItems.empty() || mShownCount == 0)
        return;
    const std::size_t before = mFocusedIndex;
    std::size_t index = mFocusedIndex;
    while (true)
    {
        // Checked before the subtraction, because the index is unsigned.
        if (!forward && index == 0)
            break;
        const std::size_t candidate = forward ? index + 1 : index - 1;
        if (candidate >= mShownCount || candidate >= mItems.size())
            break;
        index = candidate;
        const EditableButton& item = *mItems[index];
        const bool usable = item.isVisible() && (!item.IsDisabled() || item.GetReactWhenDisabled());
        if (usable)
        {
            mFocusedIndex = index;
            break;
        }
    }
    EditableButton& item = *mItems[mFocusedIndex];
    item.setWantsKeyboardFocus(true);
    item.grabKeyboardFocus();
    // If the new item did not take the focus, index and focus both return to the item they came
    // from, so the two do not drift apart.
    if (!item.hasKeyboardFocus(false) && mFocusedIndex != before)
    {
        mFocusedIndex = before;
        mItems[before]->setWantsKeyboardFocus(true);
        mItems[before]->grabKeyboardFocus();
    }
}

void SimpleFilledComponent::FocusEdgeItem(bool first)
{
    const std::size_t count = std::min(mShownCount, mItems.size());
    for (std::size_t n = 0; n < count; ++n)
    {
        // With count 5 and first false, n = 0, 1, 2 visits the items 4, 3, 2.
        const std::size_t index = first ? n : count - 1 - n;
        EditableButton& item = *mItems[index];
        if (!item.isVisible())
            continue;
        mFocusedIndex = index;
        item.setWantsKeyboardFocus(true);
        item.grabKeyboardFocus();
        return;
    }
}

void SimpleFilledComponent::GrabListFocus()
{
    setWantsKeyboardFocus(true);
    grabKeyboardFocus();
}

void SimpleFilledComponent::onSmartComponentFocusGained(SmartComponent* component)
{
    // A component that is not an item gives a negative index and leaves the position alone. For an
    // item, however it got the focus, the next arrow key continues from it.
    const int index = IndexOf(component);
    if (index >= 0)
        mFocusedIndex = static_cast<std::size_t>(index);
}

void SimpleFilledComponent::onSmartComponentFocusLost(SmartComponent* component)
{
    // Tab passes the items by; only the arrow keys stop on them.
    if (mArrowKeyNavigation && component != nullptr)
        component->setWantsKeyboardFocus(false);
}

void SimpleFilledComponent::HighlightItem(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= mItems.size())
        return;
    const auto hover = [](EditableButton& item, bool on) {
        item.SetSimulatedHover(on);
        DeclarativeUI::MouseState state;
        state.component = &item;
        const juce::MouseEvent e = DeclarativeUI::MakeMouseEvent(state);
        if (on)
            item.mouseEnter(e);
        else
            item.mouseExit(e);
        item.Repaint();
    };
    // The old item has to get its mouseExit before the new one is entered, or two items would look
    // hovered. The size check covers an index kept from a time when the pool was larger.
    if (mHasHighlight && mHighlightedIndex != index && static_cast<std::size_t>(mHighlightedIndex) < mItems.size())
        hover(*mItems[static_cast<std::size_t>(mHighlightedIndex)], false);
    hover(*mItems[static_cast<std::size_t>(index)], true);
    mHighlightedIndex = index;
    mHasHighlight = true;
    ScrollToItem(index);
}

void SimpleFilledComponent::ClearHighlight()
{
    if (mHasHighlight && static_cast<std::size_t>(mHighlightedIndex) < mItems.size())
    {
        EditableButton& item = *mItems[static_cast<std::size_t>(mHighlightedIndex)];
        item.SetSimulatedHover(false);
        DeclarativeUI::MouseState state;
        state.component = &item;
        item.mouseExit(DeclarativeUI::MakeMouseEvent(state));
        item.Repaint();
    }
    // The index keeps its old value; only this flag tells whether it still counts.
    mHasHighlight = false;
}

} // namespace Corvane::JuceCorvaneLib

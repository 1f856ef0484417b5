/*
 * Manages a vertical list of child items: which are selected, how they are highlighted and where
 * they sit. Create reads the settings, and UpdateAfterChildrenLoading finds the items by name and
 * listens to them. Clicks, keys and the update slot end in SelectItem or ToggleItem, which change
 * mSelection and mLastActive and report the last active index through a signal. Both hold
 * positions in mItems, so removing an item has to renumber them. Resized items lead to
 * ReorganizeToFit when the fit setting is on.
 */
#include "jucecorvanelib/src/widgets/SCList.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"

#include "basictools/log/CLog.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

namespace
{
constexpr const char* kLastActiveSignal = "SCList_LastActive";
constexpr const char* kCleanItemSignal = "SCList_CleanItem";
constexpr const char* kUpdateLastActiveSlot = "SCList_UpdateLastActive";
} // namespace

SCList::SCList(const std::string& name)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"),
      mKeyState([](int keyCode) { return juce::KeyPress::isKeyCurrentlyDown(keyCode); })
{
    // Key callbacks reach a component just when it or a child has focus. keyStateChanged gets no
    // key code, so mKeyState is asked for the keys instead.
    setWantsKeyboardFocus(true);
    RegisterSignal<void(const std::string&, int)>(kLastActiveSignal, &mLastActiveSignal);
    RegisterSignal<void(const std::string&, int)>(kCleanItemSignal, &mCleanItemSignal);
    RegisterSlot<void(int)>(kUpdateLastActiveSlot, [this](int index) {
        ClearSelection();
        SelectItem(index, true);
    });
}

SCList::~SCList()
{
    for (const Item& item : mItems)
    {
        if (item.clean != nullptr)
            item.clean->RemoveListener(this);
        if (item.item == nullptr)
            continue;
        // The listener goes before the delete, because onSmartComponentDeleted erases from mItems,
        // which this loop is walking.
        item.item->RemoveListener(this);
        removeChildComponent(item.item);
        if (item.owned)
            delete item.item;
    }
    mItems.clear();
    mLastActiveSignal.disconnect_all_slots();
    mCleanItemSignal.disconnect_all_slots();
}

std::unique_ptr<SCList> SCList::Create(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    const auto& constants = context.GetDoubleConstants();
    Settings settings;
    settings.fitOnChildResize = XMLUtils::GetBoolAttributeOr("fit-on-child-resize", &node, style, false, constants);
    settings.allowEmptySelection = XMLUtils::GetBoolAttributeOr("allow-empty-selection", &node, style, true, constants);
    settings.allowMultipleSelection =
        XMLUtils::GetBoolAttributeOr("allow-multiple-selection", &node, style, true, constants);
    settings.orderMode = XMLUtils::GetBoolAttributeOr("multi-select-order", &node, style, true, constants) ? 1 : 0;
    if (const XmlAttribute* colour = XMLUtils::FindAttribute("active-color", &node, style))
        settings.activeColour = ZColour::GetColourFromAttribute(colour, context);
    auto list = std::make_unique<SCList>(name);
    list->ApplySettings(settings);
    return list;
}

void SCList::ApplySettings(const Settings& settings)
{
    mSettings = settings;
    // A colour of ARGB 0 switches highlighting off altogether, so items keep their own
    // backgrounds.
    mHighlighting = settings.activeColour.getARGB() != 0;
}

// -- Selection ----------------------------------------------------------------------------

void SCList::SelectItem(int index, bool notify)
{
    // SelectItem adds to the selection without clearing it; callers that want a single item call
    // ClearSelection first. HighlightItem checks the range itself, so an index of -1 has no effect
    // there.
    HighlightItem(index);
    mLastActive = std::clamp(index, -1, ItemCount());
    mSelection.push_back(mLastActive);
    if (notify)
        Emit(mLastActiveSignal, mLastActive);
}

void SCList::ClearSelection()
{
    // Colours go back before the indexes are dropped, since mSelection is what names the items to
    // restore.
    if (mHighlighting)
        for (const int index : mSelection)
            RestoreColour(index);
    mSelection.clear();
    mLastActive = -1;
}

void SCList::HighlightItem(int index)
{
    if (!mHighlighting || index < 0 || index >= ItemCount() || mItems[index].item == nullptr)
        return;
    SmartComponent& item = *mItems[index].item;
    // One saved colour serves the whole list: it is taken from the first item highlighted, before
    // its background changes, and RestoreColour gives it to whichever item is deselected.
    if (!mColourSaved)
    {
        mSavedColour = item.GetBackground().GetInheritedColour();
        mColourSaved = true;
    }
    item.SetBackgroundColour(mSettings.activeColour);
    item.Repaint();
}

void SCList::RestoreColour(int index)
{
    if (index < 0 || index >= ItemCount() || mItems[index].item == nullptr)
        return;
    mItems[index].item->SetBackgroundColour(mSavedColour);
    mItems[index].item->Repaint();
}

void SCList::ToggleItem(int index)
{
    const auto found = std::find(mSelection.begin(), mSelection.end(), index);
    if (found == mSelection.end())
    {
        if (mSettings.orderMode == 1)
        {
            SelectItem(index, true);
            return;
        }
        // Outside order mode the item joins the selection while mLastActive stays, so the signal
        // repeats the earlier index.
        mSelection.push_back(index);
        Emit(mLastActiveSignal, mLastActive);
        return;
    }
    // The last selected item cannot be toggled off when an empty selection is not allowed.
    if (mSelection.size() == 1 && !mSettings.allowEmptySelection)
        return;
    if (mHighlighting)
        RestoreColour(index);
    mSelection.erase(found);
    if (mSelection.empty())
    {
        // This resets mLastActive to -1; no signal is sent for it.
        ClearSelection();
        return;
    }
    // Removing the active item hands its role to the last one left in the selection: 2, 5, 3
    // without 3 makes 5 active.
    if (index == mLastActive || mSettings.orderMode == 1)
        mLastActive = mSelection.back();
    Emit(mLastActiveSignal, mLastActive);
}

void SCList::ClickItem(int index, const juce::ModifierKeys& mods)
{
    if (mods.isCtrlDown() && mSettings.allowMultipleSelection)
    {
        ToggleItem(index);
        return;
    }
    // ClearSelection resets mLastActive, so the anchor has to be kept first.
    const int anchor = mLastActive;
    if (mods.isShiftDown() && mSettings.allowMultipleSelection && anchor >= 0)
    {
        ClearSelection();
        // The anchor is added last so that it stays the last active item and a single signal goes
        // out. Anchor 5 and a click on 2 give the selection 2, 3, 4, 5 with a signal for 5, and
        // the next shift-click extends from 5 again.
        for (int j = std::min(index, anchor); j <= std::max(index, anchor); ++j)
            if (j != anchor)
                SelectItem(j, false);
        SelectItem(anchor, true);
        return;
    }
    ClearSelection();
    SelectItem(index, true);
}

void SCList::Emit(IndexSignal& signal, int index)
{
    signal(getName().toStdString(), index);
}

// -- Keys -----------------------------------------------------------------------------------

bool SCList::keyStateChanged(bool)
{
    const int a = mLastActive;
    const int n = static_cast<int>(std::min<std::size_t>(mItems.size(), mVisibleCount));
    // A page is a tenth of the list, rounded up: 25 items give a step of 3, so page down goes from
    // 20 to 23 and then stops at 24. In a list with items but nothing active, a is -1 and both up
    // and down lead to index 0.
    const int step = static_cast<int>(std::ceil(static_cast<float>(n) * 0.1f));
    struct Key
    {
        int code;
        const char* text;
        int target;
    };
    const Key keys[] = {
        {juce::KeyPress::upKey, "Upkey pressed on SCList ", std::max(a - 1, 0)},
        {juce::KeyPress::downKey, "Downkey pressed on SCList ", std::min(a + 1, n - 1)},
        {juce::KeyPress::pageUpKey, "pageUpKey pressed on SCList ", std::max(a - step, 0)},
        {juce::KeyPress::pageDownKey, "pageDownKey pressed on SCList ", std::min(a + step, n - 1)},
    };
    for (const Key& key : keys)
    {
        // The first key held down in table order wins and replaces the selection; returning true
        // tells JUCE the key was used.
        if (!mKeyState(key.code))
            continue;
        ClearSelection();
        SelectItem(key.target, true);
        CLOG("gui", CLog::kNotice, key.text, getName().toStdString(), ", current idx = ", mLastActive);
        return true;
    }
    return false;
}

// -- Items and layout -----------------------------------------------------------------------------

void SCList::UpdateAfterChildrenLoading()
{
    const std::string prefix = getName().toStdString() + "_Item_";
    for (int n = 1;; ++n)
    {
        SmartComponent* item = FindChildRecursive(prefix + std::to_string(n), false);
        // Numbering starts at 1 and ends at the first gap: with items 1, 2 and 4, item 4 is not
        // taken in.
        if (item == nullptr)
            break;
        Item record;
        record.item = item;
        record.clean = GetCleanChild(*item);
        mItems.push_back(record);
        ++mVisibleCount;
        item->AddListener(this);
        if (record.clean != nullptr)
            record.clean->AddListener(this);
    }
}

SmartComponent* SCList::GetCleanChild(SmartComponent& item)
{
    // An item called Presets_Item_3 has its clean child under the name Presets_Item_3_Clean.
    return item.FindChildRecursive(item.getName().toStdString() + "_Clean", false);
}

void SCList::ReorganizeToFit(int start)
{
    // Moving items with setBounds can come back through onSmartComponentResized, and the flag
    // stops that from starting a nested pass.
    if (mReorganising || start < 0)
        return;
    mReorganising = true;
    mVisibleCount = 0;
    int y = 0;
    if (start >= 1)
    {
        if (start - 1 >= ItemCount() || mItems[start - 1].item == nullptr)
        {
            CLOG("gui", CLog::kError, "SCList: ReorganizeToFit called with invalid index ", start,
                 " (size = ", mItems.size(), ")");
            // The flag must be reset on this exit too, or later layouts would be ignored.
            mReorganising = false;
            return;
        }
        y = mItems[start - 1].item->getBottom();
    }
    for (std::size_t i = static_cast<std::size_t>(start); i < mItems.size(); ++i)
    {
        SmartComponent* item = mItems[i].item;
        // Skipped items take no space: heights 20, 30 (hidden) and 20 put the third at y = 20 and
        // make the list 40 high.
        if (!mItems[i].inLayout || item == nullptr || !item->isVisible())
            continue;
        ++mVisibleCount;
        if (item->getY() != y)
            item->setBounds(item->getX(), y, item->getWidth(), item->getHeight());
        y = item->getBottom();
    }
    setBounds(getX(), getY(), getWidth(), y);
    mReorganising = false;
}

void SCList::UpdateChildrenBounds()
{
    if (!mSettings.fitOnChildResize)
    {
        SmartComponent::UpdateChildrenBounds();
        return;
    }
    // In fit mode the items keep their own heights and follow the list in width.
    for (const Item& item : mItems)
        if (item.item != nullptr)
            item.item->setBounds(item.item->getX(), item.item->getY(), getWidth(), item.item->getHeight());
    FinishChildrenPlacement();
}

// -- Listener -------------------------------------------------------------------------------------

int SCList::IndexOf(const SmartComponent* widget) const
{
    for (std::size_t i = 0; i < mItems.size(); ++i)
        if (mItems[i].item == widget)
            return static_cast<int>(i);
    return -1;
}

void SCList::onSmartComponentClicked(SmartComponent* widget, const juce::MouseEvent& e)
{
    for (std::size_t i = 0; i < mItems.size(); ++i)
    {
        // A click on the clean child sends its signal and leaves the selection alone.
        if (mItems[i].clean == widget)
            Emit(mCleanItemSignal, static_cast<int>(i));
        else if (mItems[i].item == widget)
            ClickItem(static_cast<int>(i), e.mods);
    }
}

void SCList::onSmartComponentResized(SmartComponent* widget)
{
    if (!mSettings.fitOnChildResize || mReorganising)
        return;
    const int index = IndexOf(widget);
    // Items above the resized one do not move, so the layout starts there.
    if (index >= 0)
        ReorganizeToFit(index);
}

bool SCList::onSmartComponentSetVisible(SmartComponent* widget, bool visible)
{
    // The count relies on being told before the widget changes, while isVisible still gives the
    // old state; a call that changes nothing is not counted.
    if (widget != nullptr && widget->isVisible() != visible)
    {
        if (visible)
            ++mVisibleCount;
        else if (mVisibleCount > 0)
            --mVisibleCount;
    }
    return true;
}

void SCList::onSmartComponentDeleted(SmartComponent* widget)
{
    // A deleted clean child leaves its item in the list, just without that child; IndexOf then
    // finds nothing and the method ends.
    for (Item& item : mItems)
        if (item.clean == widget)
            item.clean = nullptr;
    const int index = IndexOf(widget);
    if (index < 0)
        return;
    // Only this item goes; the others keep their place, listener and state.
    if (mItems[index].clean != nullptr)
        mItems[index].clean->RemoveListener(this);
    if (widget->isVisible() && mVisibleCount > 0)
        --mVisibleCount;
    mItems.erase(mItems.begin() + index);
    std::vector<int> kept;
    // Indexes behind the removed item move down by one: deleting 3 from a selection of 1, 3, 5
    // leaves 1 and 4.
    for (const int selected : mSelection)
        if (selected != index)
            kept.push_back(selected > index ? selected - 1 : selected);
    mSelection = std::move(kept);
    // No other item takes over when the last active one is deleted.
    if (mLastActive == index)
        mLastActive = -1;
    else if (mLastActive > index)
        --mLastActive;
}

} // namespace Corvane::JuceCorvaneLib

// The combo box's popup: the items in display order, the sub-menus and the
// check item of the second parameter, shown through the menu runner; the
// choice is applied in its callback.

#include "jucecorvanelib/src/widgets/inputs/Combobox.h"

#include "jucecorvanelib/src/widgets/inputs/MenuRunner.h"

namespace Corvane::JuceCorvaneLib
{

/** Hosts one icon item in the popup; the box owns the item. */
class Combobox::IconItemHolder : public juce::PopupMenu::CustomComponent
{
public:
    // Passing true lets JUCE treat a click on the row as choosing the entry, so the holder needs
    // no mouse code of its own. The item is added as a plain child and is not deleted with the
    // holder.
    IconItemHolder(ComboboxIconItem& item, int width, int height)
        : CustomComponent(true), mWidth(width), mHeight(height)
    {
        addAndMakeVisible(item);
    }

    void getIdealSize(int& idealWidth, int& idealHeight) override
    {
        idealWidth = mWidth;
        idealHeight = mHeight;
    }
    void resized() override
    {
        for (juce::Component* child : getChildren())
            child->setBounds(getLocalBounds());
    }

private:
    int mWidth;
    int mHeight;
};

// The text and hover styles are copied from the box because the item is parented in the popup and
// cannot inherit them. The holder takes a reference to the item before the pointer moves into
// mIconItems; the move leaves the object at the same address, so the reference stays valid.
void Combobox::AddIconItem(juce::PopupMenu& menu, int id, const std::string& text, bool selected)
{
    auto item = std::make_unique<ComboboxIconItem>(text);
    item->SetText(text);
    item->SetFont(GetTextDrawable().GetInheritedFont(), false);
    item->GetTextDrawable().SetFontSize(GetTextDrawable().GetInheritedFontSize());
    item->SetTextColour(GetTextDrawable().GetInheritedTextColour());
    item->GetHoverDrawable().SetBackgroundColour(GetHoverDrawable().GetBackground().GetInheritedColour());
    item->SetRepaintsOnMouseActivity(IsRepaintingOnMouseActivity());
    item->SetIgnoreAlphaHit(false);
    item->setEnabled(true);
    item->SetSelected(selected);
    if (selected)
        item->SetBackgroundColour(mActiveItemColour);
    // With an item height of at least 1, the row is the box height times the ratio, truncated: 21
    // pixels at 1.5 give 31. Otherwise the row is as tall as the box.
    const int height = mItemHeight >= 1 ? static_cast<int>(static_cast<float>(getHeight()) * mItemHeightRatio)
                                        : getHeight();
    juce::PopupMenu::Item entry(juce::String::fromUTF8(text.c_str()));
    entry.itemID = id;
    entry.customComponent = new IconItemHolder(*item, getWidth(), height);
    menu.addItem(std::move(entry));
    mIconItems.push_back(std::move(item));
}

int Combobox::OpenDropDown()
{
    if (!HasController())
        return 0;
    // The size is taken before the refresh so that a change in the number of values can be
    // noticed; the main text list then shows no tick.
    const std::size_t countBefore = mParamToDisplay.size();
    UpdateViewFromModel(-1);
    const bool countChanged = countBefore != mParamToDisplay.size();
    const IParameterController& controller = GetParameterController(-1);

    juce::PopupMenu menu;
    const std::string title = mHeaderName.empty() ? controller.GetName() : mHeaderName;
    if (mShowHeader)
        menu.addSectionHeader(juce::String::fromUTF8(title.c_str()));
    mIconItems.clear();
    // Taking the smaller count keeps the loop inside mDisplayToParam.
    const auto displayed = static_cast<int>(std::min<std::uint64_t>(mNbDisplayed, mDisplayToParam.size()));
    for (int i = 0; i < displayed; ++i)
    {
        const int value = mDisplayToParam[static_cast<std::size_t>(i)];
        const std::string text = ItemText(value);
        if (mUsesIcon)
        {
            AddIconItem(menu, i + 1, text, i == mDisplayValue);
            continue;
        }
        // An id is the display position plus one, because JUCE reports 0 for a dismissed menu. The
        // ticked item stays selectable even when its value is disabled.
        const bool ticked = i == mDisplayValue && !countChanged;
        menu.addItem(i + 1, juce::String::fromUTF8(text.c_str()), ticked || !IsItemDisabled(value), ticked);
    }
    // Sub-menu ids continue where the main list ends, just as AddSubMenu hands out positions. With
    // 3 displayed items and a sub-menu holding positions 3 and 4, the ids are 4 and 5, so
    // subtracting one gives the position back.
    int id = displayed + 1;
    for (const SubMenu& sub : mSubMenus)
    {
        juce::PopupMenu subMenu;
        for (const std::int32_t p : sub.positions)
        {
            const int value = mDisplayToParam[static_cast<std::size_t>(p)];
            const bool ticked = p == mDisplayValue;
            subMenu.addItem(id++, juce::String::fromUTF8(ItemText(value).c_str()), ticked || !IsItemDisabled(value),
                            ticked);
        }
        menu.addSubMenu(juce::String::fromUTF8(sub.title.c_str()), subMenu, sub.enabled);
    }
    int checkItemId = -1;
    if (GetParamCount() > 1 && mHasAdditionalParam)
    {
        const IParameterController& second = GetParameterControllerAt(1);
        menu.addSeparator();
        // The next free id cannot collide with that of a value.
        checkItemId = id;
        menu.addItem(checkItemId, juce::String::fromUTF8(second.GetName().c_str()), true, second.GetValue() > 0.5f);
    }

    // A height of 20 at scale 1.5 gives 30; 0 leaves the row height to JUCE.
    const int itemHeight = mItemHeight >= 1 ? static_cast<int>(GetScale() * static_cast<float>(mItemHeight)) : 0;
    juce::PopupMenu::Options options = juce::PopupMenu::Options().withTargetComponent(this);
    if (mAlignPopupRight)
        options = options.withTargetScreenArea(juce::Rectangle<int>(getScreenBounds().getBottomRight(), {}))
                      .withStandardItemHeight(itemHeight);
    else if (itemHeight >= 1)
        options = options.withMaximumNumColumns(1).withStandardItemHeight(itemHeight);

    juce::Component::SafePointer<Combobox> self(this);
    MenuRunner::Show(menu, options, [self, checkItemId](int result) {
        if (self != nullptr)
            self->ApplyMenuResult(result, checkItemId);
    });
    return 0;
}

void Combobox::ApplyMenuResult(int result, int checkItemId)
{
    juce::Component::SafePointer<Combobox> self(this);
    // This test comes first because the check item's id is also positive and would otherwise be
    // read as a display position.
    if (result == checkItemId && checkItemId != -1)
    {
        IParameterController& second = GetParameterControllerAt(1);
        second.OnGuiValueChanged(second.GetValue() > 0.5f ? 0.0f : 1.0f, false);
    }
    else if (result > 0)
    {
        mDisplayValue = result - 1;
        // Applying the value or emitting a signal can run code that deletes the box, hence the
        // repeated tests of self before members are used again. A dismissed menu skips this branch
        // and only drops the icon items.
        ApplyDisplayedValue();
        if (self != nullptr)
            Emit(kClickOnItem, mDisplayValue);
        if (self != nullptr)
            Emit(kClickOnItemString, GetText());
    }
    if (self != nullptr)
        mIconItems.clear();
}

} // namespace Corvane::JuceCorvaneLib

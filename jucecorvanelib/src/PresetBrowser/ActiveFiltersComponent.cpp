/*
 * Styles the entries of the active-filter strip and turns clicks and keys on it into actions. A
 * click on a filter entry is resolved to its index and passed to the bound list, while a click on
 * the extra last element is emitted as a signal of its own. Keys that would leave the strip move
 * the focus to the search bar, and the rest go to the base class.
 */
#include "jucecorvanelib/src/PresetBrowser/ActiveFiltersComponent.h"

#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kDeleteGlyph = "\xee\xa4\x85"; // U+E905 of the icon font

// Null when the list or its owner is missing; keyPressed then leaves each key to the base class.
IPresetBrowserView* BrowserViewOf(const IActiveFilterList* list)
{
    PresetBrowserController* owner = list != nullptr ? list->GetOwner() : nullptr;
    return owner != nullptr ? owner->GetBrowserView() : nullptr;
}
} // namespace

ActiveFiltersComponent::ActiveFiltersComponent(const std::string& name, const SmartFilledAttributes& attributes)
    : SimpleFilledComponent(name, attributes)
{
    mAccessibilityTitleSuffix =
        ": Active filter, press Enter to remove it or arrow keys to navigate through other active filters.";
}

std::unique_ptr<ActiveFiltersComponent> ActiveFiltersComponent::Create(XmlNode& node, const std::string& name,
                                                                       DeclarativeUI::UIBuilder& builder)
{
    return std::make_unique<ActiveFiltersComponent>(name, ReadSmartFilledAttributes(node, builder));
}

bool ActiveFiltersComponent::IsSelected(const std::string&) const
{
    return true; // every entry is styled as in force
}

void ActiveFiltersComponent::OnItemUpdated(EditableButton& item, const std::string&, bool, bool)
{
    // The extra element is recognised by address, not by text, since a filter may carry the same
    // text. The count test keeps the index from falling below zero on an empty strip.
    const bool last = mA.hasLastElement && mShownCount > 0 && GetItem(mShownCount - 1) == &item;
    item.SetToggleState(false);
    item.SetHoverTextColour(mA.textColourActive);
    const juce::Colour colour = last ? ViewTextColour() : mA.titleTextColour;
    item.SetToggleable(!last);
    // Both toggle states get the same colour, so toggling an entry does not change how it looks.
    item.SetStateTextColour(false, colour);
    item.SetStateTextColour(true, colour);
    item.GetTextDrawable().SetColour(colour);
    item.UpdateTextColourForState(item.GetToggleState());
    if (last)
    {
        if (mShownCount == 1)
            item.setVisible(false); // no filter: the last element alone is not shown
    }
    else if (mA.cross)
        item.AddDeleteIcon(kDeleteGlyph);
}

void ActiveFiltersComponent::PlaceItemExtras(std::size_t index)
{
    SimpleFilledComponent::PlaceItemExtras(index);
    // The layout shows the items it places; the last element alone stays hidden.
    if (mShownCount == 1 && IsLastElement(index))
        GetItem(index)->setVisible(false);
}

void ActiveFiltersComponent::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent&)
{
    const int index = IndexOf(component);
    // Tested before the search below, because this element stands for no filter and has no entry
    // to remove.
    if (index >= 0 && IsLastElement(static_cast<std::size_t>(index)))
    {
        Emit(kLastAdditionalElementClicked);
        return;
    }
    auto* clicked = dynamic_cast<EditableButton*>(component);
    if (clicked == nullptr || mActiveFilters == nullptr)
        return;
    // The clicked entry itself, even when another entry shares its text.
    for (std::size_t i = 0; i < mItems.size(); ++i)
    {
        const EditableButton& item = *mItems[i];
        // With two entries "Warm" side by side, a click on the second fails on position at i = 0
        // and matches at i = 1.
        if (item.GetText() == clicked->GetText() && item.getPosition() == clicked->getPosition())
        {
            // The index is valid for the list because the strip is filled in the order of its
            // entries. Returning at once avoids touching the items after the list has changed.
            mActiveFilters->RemoveEntry(i, true);
            return;
        }
    }
}

void ActiveFiltersComponent::onSmartComponentFocusGained(SmartComponent* component)
{
    if (mActiveFilters == nullptr || IndexOf(component) < 0)
        return;
    // Keyboard focus is shown with the hover look, which the focus-lost handler takes back.
    component->SetSimulatedHover(true);
    component->Repaint();
}

void ActiveFiltersComponent::onSmartComponentFocusLost(SmartComponent* component)
{
    if (mActiveFilters == nullptr || IndexOf(component) < 0)
        return;
    component->SetSimulatedHover(false);
    component->Repaint();
}

bool ActiveFiltersComponent::keyPressed(const juce::KeyPress& key)
{
    IPresetBrowserView* browser = BrowserViewOf(mActiveFilters);
    if (browser != nullptr)
    {
        const int code = key.getKeyCode();
        const juce::ModifierKeys mods = key.getModifiers();
        const bool plain = !mods.isShiftDown() && !mods.isCtrlDown() && !mods.isAltDown();
        // With three elements shown, the right arrow leaves the strip from index 2 and the left
        // arrow from index 0.
        const bool atEnd = mShownCount > 0 && mFocusedIndex == mShownCount - 1;
        if (plain && ((code == juce::KeyPress::rightKey && atEnd) || (code == juce::KeyPress::leftKey && mFocusedIndex == 0)))
        {
            browser->FocusSearchBar(true);
            return true;
        }
        // Modifiers are not looked at here, so Shift+Tab goes to the search bar as well.
        if (code == juce::KeyPress::tabKey)
        {
            browser->FocusSearchBar(false);
            return true;
        }
    }
    return SimpleFilledComponent::keyPressed(key);
}

} // namespace Corvane::JuceCorvaneLib

// The jack menus: the sub-menus the GUI XML declares, the slots that enable
// their entries, building the menus and applying what the user chose.

#include "basictools/exception/CException.h"
#include "basictools/stl/StlUtils.h"
#include "jucecorvanelib/src/Utils/TextChecks.h"
#include "jucecorvanelib/src/widgets/cables/CableInput.h"
#include "jucecorvanelib/src/widgets/cables/CableManager.h"
#include "jucecorvanelib/src/widgets/cables/CableOutput.h"

#include <optional>
#include <string>

namespace Corvane::JuceCorvaneLib
{
namespace
{
constexpr const char* kInputSubMenuLocation = "Corvane::JuceCorvaneLib::CableManager::AddInputSubMenu";
constexpr const char* kOutputSubMenuLocation = "Corvane::JuceCorvaneLib::CableManager::AddOutputSubMenu";

constexpr const char* kNotWellFormed = "not well formed (idxVstX_idxVstY_...)";

// Puts the whole attribute text and the component name in the message, so the offending element
// can be found in the XML. As it never returns, DisplayIndex can dereference its optional right
// after the check.
[[noreturn]] void ThrowDisplayOrder(const std::string& text, const std::string& component, const std::string& detail,
                                    const char* location)
{
    throw CException("display-order " + text + " attribute on component " + component + " " + detail, location, 0);
}

int DisplayIndex(const std::string& part, const std::string& text, const std::string& component,
                 const char* location)
{
    const std::optional<int> value = ReadIntegerText(part);
    if (!value)
        ThrowDisplayOrder(text, component, kNotWellFormed, location);
    return *value;
}

// The index counts entries across all sub-menus in the order they were added, not within one menu.
// With sub-menus of 3 and 2 entries, index 4 skips the first (4 − 3 = 1) and reaches the second
// entry of the second. A negative index or one past the last entry changes nothing.
void SetEntryEnabled(std::vector<CableSubMenu>& menus, int index, int enabled)
{
    if (index < 0)
        return;
    auto remaining = static_cast<std::size_t>(index);
    for (CableSubMenu& menu : menus)
    {
        if (remaining < menu.entries.size())
        {
            menu.entries[remaining].second = enabled != 0;
            return;
        }
        remaining -= menu.entries.size();
    }
}

// Here the index is the position of the sub-menu itself. The flags of its entries stay as they
// were, so they apply again once the sub-menu is enabled.
void SetMenuEnabled(std::vector<CableSubMenu>& menus, int index, int enabled)
{
    if (index >= 0 && static_cast<std::size_t>(index) < menus.size())
        menus[static_cast<std::size_t>(index)].enabled = enabled != 0;
}
} // namespace

// The display order lists input indexes in the order the menu shows them: with 3 inputs, "2_0_1"
// gives entries 2, 0 and 1, all enabled. The sub-menu is stored only after every part has passed,
// so a throw leaves mInputSubMenus unchanged.
void CableManager::AddInputSubMenu(const std::string& title, const std::string& displayOrder)
{
    const std::string name = getName().toStdString();
    const std::vector<std::string> parts = stlutils::Split(displayOrder, "_", false);
    if (parts.size() > static_cast<std::size_t>(std::max(mNbInputs, 0)))
        ThrowDisplayOrder(displayOrder, name, kNotWellFormed, kInputSubMenuLocation);
    CableSubMenu menu{title, {}, true};
    for (const std::string& part : parts)
    {
        const int value = DisplayIndex(part, displayOrder, name, kInputSubMenuLocation);
        // The unsigned comparison rejects negative values too: −1 turns into a huge number and
        // fails like an index past the last input. BuildOutputMenu relies on this when it casts k
        // to an index.
        if (static_cast<unsigned>(value) >= static_cast<unsigned>(mNbInputs))
            ThrowDisplayOrder(displayOrder, name, "out of order for indexParam " + std::to_string(value),
                              kInputSubMenuLocation);
        menu.entries.emplace_back(value, true);
    }
    mInputSubMenus.push_back(std::move(menu));
}

void CableManager::AddOutputSubMenu(const std::string& title, const std::string& displayOrder)
{
    const std::string name = getName().toStdString();
    const std::vector<std::string> parts = stlutils::Split(displayOrder, "_", false);
    // Entries of an output sub-menu are parameter values, which BuildInputMenu uses to look up
    // names and ApplyInputMenuResult writes as they are. The bound is therefore the value count,
    // not mNbOutputs.
    const int count = ValueCount();
    if (parts.size() > static_cast<std::size_t>(std::max(count, 0)))
        ThrowDisplayOrder(displayOrder, name, kNotWellFormed, kOutputSubMenuLocation);
    CableSubMenu menu{title, {}, true};
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        const int value = DisplayIndex(parts[i], displayOrder, name, kOutputSubMenuLocation);
        if (static_cast<unsigned>(value) >= static_cast<unsigned>(count))
            ThrowDisplayOrder(displayOrder, name, "out of order for indexParam " + std::to_string(value),
                              kOutputSubMenuLocation);
        menu.entries.emplace_back(value, true);
    }
    mOutputSubMenus.push_back(std::move(menu));
}

void CableManager::SetInputMenuItemEnabled(int index, int enabled)
{
    SetEntryEnabled(mInputSubMenus, index, enabled);
}

void CableManager::SetOutputMenuItemEnabled(int index, int enabled)
{
    SetEntryEnabled(mOutputSubMenus, index, enabled);
}

void CableManager::SetInputSubMenuEnabled(int index, int enabled)
{
    SetMenuEnabled(mInputSubMenus, index, enabled);
}

void CableManager::SetOutputSubMenuEnabled(int index, int enabled)
{
    SetMenuEnabled(mOutputSubMenus, index, enabled);
}

// Lists inputs, since choosing one plugs it into output p. Item ids are kEntryItemBase + k, so
// input 3 becomes 13 and ApplyOutputMenuResult subtracts the base again. The base keeps entries
// clear of the remove and bypass ids and of 0, which JUCE returns for a dismissed menu.
juce::PopupMenu CableManager::BuildOutputMenu(int p) const
{
    juce::PopupMenu menu;
    const std::vector<std::string>& names = GetParameterControllerAt(0).GetItems();
    // Output names are the value names of the first parameter, as p is compared with the value
    // index of each input.
    if (p >= 0 && static_cast<std::size_t>(p) < names.size())
        menu.addSectionHeader(names[static_cast<std::size_t>(p)]);
    for (const CableSubMenu& sub : mInputSubMenus)
    {
        juce::PopupMenu items;
        for (const auto& [k, enabled] : sub.entries)
            if (static_cast<std::size_t>(k) < GetParamCount())
                items.addItem(kEntryItemBase + k, GetParameterControllerAt(static_cast<std::size_t>(k)).GetName(),
                              enabled, false);
        menu.addSubMenu(sub.title, items, sub.enabled);
    }
    // One input plugged into p is enough to offer the removal, so the search stops at the first
    // match.
    bool connected = false;
    for (int k = 0; k < static_cast<int>(GetParamCount()) && !connected; ++k)
        connected = GetCurrentIndex(k) == p;
    if (connected)
    {
        menu.addSeparator();
        menu.addItem(kRemoveItem, "Remove Connections");
    }
    return menu;
}

juce::PopupMenu CableManager::BuildInputMenu(int k) const
{
    juce::PopupMenu menu;
    // Must come before the controller lookup below; a jack without a parameter gets an empty menu.
    if (k < 0 || static_cast<std::size_t>(k) >= GetParamCount())
        return menu;
    const IParameterController& controller = GetParameterControllerAt(static_cast<std::size_t>(k));
    const int current = GetCurrentIndex(k);
    menu.addSectionHeader(controller.GetName());
    const std::vector<std::string>& names = controller.GetItems();
    for (const CableSubMenu& sub : mOutputSubMenus)
    {
        juce::PopupMenu items;
        // Ticks the sub-menu's own title as well when it holds the current output, so the user can
        // find the connection without opening each sub-menu.
        bool ticked = false;
        for (const auto& [x, enabled] : sub.entries)
        {
            if (static_cast<std::size_t>(x) >= names.size())
                continue;
            items.addItem(kEntryItemBase + x, names[static_cast<std::size_t>(x)], enabled, x == current);
            ticked = ticked || x == current;
        }
        menu.addSubMenu(sub.title, items, sub.enabled, nullptr, ticked);
    }
    menu.addSeparator();
    const CableInput* jack = GetInput(k);
    // A jack without its own none value offers no removal: it would write
    // a negative value.
    if (jack != nullptr && jack->GetNoneIndex() >= 0 && current != jack->GetNoneIndex())
        menu.addItem(kRemoveItem, "Remove Connection");
    // The bypass is offered only while the input sits on the manager's none index and its jack has
    // a bypass value; −1 means it has none.
    if (jack != nullptr && jack->GetBypassIndex() != -1 && current == mNoneIndex)
        menu.addItem(kBypassItem, "Bypass Default Connection");
    return menu;
}

// Removal unplugs every input on p: with inputs 0 and 2 on output 1, both get the none value. For
// an entry the roles swap, as the id names the input and p is the value: result 12 writes p to
// input 2.
void CableManager::ApplyOutputMenuResult(int p, int result)
{
    if (result == kRemoveItem)
    {
        for (int k = 0; k < static_cast<int>(GetParamCount()); ++k)
            if (GetCurrentIndex(k) == p)
                WriteNone(k);
    }
    else if (result >= kEntryItemBase)
        WriteIndex(result - kEntryItemBase, p);
}

// Removal and bypass write the jack's own indexes, which may differ from the manager's mNoneIndex.
// An entry id carries the value: result 15 writes value 5 to input k.
void CableManager::ApplyInputMenuResult(int k, int result)
{
    const CableInput* jack = GetInput(k);
    if (result == kRemoveItem && jack != nullptr)
        WriteIndex(k, jack->GetNoneIndex());
    else if (result == kBypassItem && jack != nullptr)
        WriteIndex(k, jack->GetBypassIndex());
    else if (result >= kEntryItemBase)
        WriteIndex(k, result - kEntryItemBase);
}

// The menu closes long after this returns, and the manager or the jack may be deleted by then. The
// safe pointers turn null in that case, where captured raw pointers would dangle.
std::function<void(int)> CableManager::MakeMenuCallback(DeclarativeUI::SmartComponent* jack)
{
    juce::Component::SafePointer<CableManager> self(this);
    juce::Component::SafePointer<juce::Component> safeJack(jack);
    return [self, safeJack](int result) {
        if (self == nullptr || safeJack == nullptr || result == 0)
            return;
        // Look the jack up again: the tables may have changed while the menu was open.
        if (const int p = self->FindOutputIndex(safeJack.getComponent()); p >= 0)
            self->ApplyOutputMenuResult(p, result);
        else if (const int k = self->FindInputIndex(safeJack.getComponent()); k >= 0)
            self->ApplyInputMenuResult(k, result);
    };
}

void CableManager::onSmartComponentClicked(DeclarativeUI::SmartComponent* jack, const juce::MouseEvent& e)
{
    if (jack == nullptr || !e.mods.isRightButtonDown())
        return;
    juce::PopupMenu menu;
    if (const int p = FindOutputIndex(jack); p >= 0)
        menu = BuildOutputMenu(p);
    else if (const int k = FindInputIndex(jack); k >= 0)
        menu = BuildInputMenu(k);
    else
        return;
    // Returns at once; the choice arrives later through the callback. The items keep the state
    // they had when the menu was built.
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(jack), MakeMenuCallback(jack));
}

} // namespace Corvane::JuceCorvaneLib

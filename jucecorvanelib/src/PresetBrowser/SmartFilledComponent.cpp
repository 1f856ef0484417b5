/*
 * Serves the filter list's reads and edits from the bound controller, or from the base class while
 * there is none. A click first updates the result button or shows the preview, and outside preview
 * mode then goes on to the base's handling. A selection change goes to the controller, whose
 * refresh comes back through Fill. Controller calls may lead to this view's destruction, so
 * AddOrRemoveName and the click handler test a SafePointer before going on.
 */
#include "jucecorvanelib/src/PresetBrowser/SmartFilledComponent.h"

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/SmartFilledController.h"
#include "jucecorvanelib/src/graphics/FindDescendantNamed.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// A comma goes in once text has content: {"Bass", "Lead"} gives "Bass,Lead" and an empty list
// gives "".
std::string Join(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ",") + name;
    return text;
}

} // namespace

SmartFilledComponent::SmartFilledComponent(const std::string& name, const SmartFilledAttributes& attributes)
    : SimpleFilledComponent(name, attributes)
{
}

SmartFilledComponent::~SmartFilledComponent()
{
    // The controller outlives the editor and keeps plain view pointers.
    if (mController != nullptr)
        mController->OnViewDeleted(this);
}

std::unique_ptr<SmartFilledComponent> SmartFilledComponent::Create(XmlNode& node, const std::string& name,
                                                                   DeclarativeUI::UIBuilder& builder)
{
    return std::make_unique<SmartFilledComponent>(name, ReadSmartFilledAttributes(node, builder));
}

void SmartFilledComponent::SetController(SmartFilledController* bound)
{
    // The old controller must drop its pointer before mController changes, since the destructor
    // reaches just the controller bound last. The new one learns of the view through AddView or
    // SetExtraView, not here.
    if (mController != nullptr && mController != bound)
        mController->OnViewDeleted(this);
    mController = bound;
}

void SmartFilledComponent::RemoveFromParent()
{
    if (juce::Component* parent = getParentComponent())
        parent->removeChildComponent(this);
}

bool SmartFilledComponent::IsItemHidden(const std::string& name) const
{
    for (const EditableButton* item : mItems)
    {
        // The first item with this text decides. isVisible reads the item's own flag, so a hidden
        // parent does not count.
        if (item->GetText() == name)
            return !item->isVisible();
    }
    return false;
}

void SmartFilledComponent::UpdateItem(int index)
{
    // Keeps -1, the controller's value for no item, from turning into a huge unsigned index.
    if (index >= 0)
        SimpleFilledComponent::UpdateItem(static_cast<std::size_t>(index));
}

PresetBrowserController* SmartFilledComponent::GetBrowser() const
{
    return mController != nullptr ? mController->GetBrowser() : nullptr;
}

void SmartFilledComponent::InitAfterAllGUILoaded()
{
    SimpleFilledComponent::InitAfterAllGUILoaded();
    // The names are read back from the controller after the change, so a default of "All" is
    // emitted as an empty text where the controller has an All item.
    if (!mA.defaultSelected.empty() && mController != nullptr)
    {
        // Taken whole: a default name may itself hold commas.
        mController->SetSelectedItems({mA.defaultSelected}, true);
        if (HasSignal(kSelectedNames))
            Emit(kSelectedNames, Join(GetSelectedNames()));
    }
    UpdateChildrenBounds();
    if (HasSignal(kIsEmpty))
        Emit(kIsEmpty, mShownCount == 0 ? 1 : 0);
}

std::vector<std::string> SmartFilledComponent::GetSelectedNames() const
{
    if (mController == nullptr)
        return SimpleFilledComponent::GetSelectedNames();
    return mController->GetSelectedList(); // a set: already sorted
}

std::vector<std::string> SmartFilledComponent::GetAllNames() const
{
    if (mController == nullptr)
        return SimpleFilledComponent::GetAllNames();
    return mController->GetItems();
}

bool SmartFilledComponent::IsMatching(const std::string& name) const
{
    if (mController == nullptr)
        return SimpleFilledComponent::IsMatching(name);
    // The view's own " + " and last element are no names of the controller.
    if (name == GetAdditionalElementName() || (mA.hasLastElement && name == mA.lastElementName))
        return true;
    return mController->IsMatching(name);
}

bool SmartFilledComponent::IsSelected(const std::string& name) const
{
    if (mController == nullptr)
        return SimpleFilledComponent::IsSelected(name);
    return mController->GetSelected().count(name) != 0;
}

void SmartFilledComponent::AddAndSelectName(const std::string& name)
{
    if (mController == nullptr)
    {
        SimpleFilledComponent::AddAndSelectName(name);
        return;
    }
    // AddSelectedItem does not refresh the views. Passing all names as matching then widens any
    // narrower match set, so the new name shows along with the rest.
    mController->AddSelectedItem(name);
    mController->SetMatchingItems(mController->GetItems());
    mController->RefreshViews();
}

void SmartFilledComponent::AddOrRemoveName(bool add, const std::string& name, bool multiple, bool notify)
{
    if (mController != nullptr)
    {
        if (name.empty() || name == GetAdditionalElementName())
            return;
        juce::Component::SafePointer<juce::Component> self(this);
        // The controller's own selected set decides whether the name goes in or out; add reaches
        // just the base class.
        mController->ToggleItem(name, multiple, true);
        if (self == nullptr)
            return;
    }
    SimpleFilledComponent::AddOrRemoveName(add, name, multiple, notify);
}

void SmartFilledComponent::AddNames(const std::vector<std::string>& names, bool multiple, bool notify)
{
    if (mController == nullptr)
    {
        SimpleFilledComponent::AddNames(names, multiple, notify);
        return;
    }
    mController->ToggleItem({}, multiple, false);
    for (const std::string& name : names)
        AddOrRemoveName(true, name, multiple, notify);
}

void SmartFilledComponent::ClearSelection(bool refilter)
{
    if (mController == nullptr)
        SimpleFilledComponent::ClearSelection(refilter);
    else
        mController->ClearSelection(refilter);
}

juce::Colour SmartFilledComponent::GetItemBackgroundColour(std::size_t index, bool selected) const
{
    // The signed comparison matters: compared as unsigned, a hovered index of -1 would become a
    // huge value. The hover colour takes precedence over the selected look.
    if (mController != nullptr && static_cast<long long>(index) == mController->GetHoveredIndex())
        return mA.itemHoverColour.getARGB() != SmartFilledAttributes::kUnsetColour ? mA.itemHoverColour
                                                                                   : juce::Colour(0x66FFFFFFu);
    return SimpleFilledComponent::GetItemBackgroundColour(index, selected);
}

void SmartFilledComponent::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& e)
{
    juce::Component::SafePointer<juce::Component> self(this);
    if (mController != nullptr)
    {
        if (mA.previewPanel)
            ShowItemPreview(dynamic_cast<EditableButton*>(component));
        else
            mController->UpdateResultButton(mA.closeOnClick);
        if (self == nullptr)
            return;
    }
    if (mA.previewPanel)
        return;
    SimpleFilledComponent::onSmartComponentClicked(component, e);
    // The base's handling may destroy the view too, so self is tested again before a member is
    // read.
    if (self != nullptr && mFocusResultsAfterClick && mController != nullptr)
        FocusResultList();
}

void SmartFilledComponent::ShowItemPreview(EditableButton* item)
{
    if (item == nullptr || mController == nullptr)
        return;
    const float size = mA.elementResize ? 100.0f : 10.0f * mScale;
    int index = -1;
    for (std::size_t i = 0; i < mItems.size(); ++i)
    {
        if (mItems[i]->GetText() == item->GetText())
        {
            index = static_cast<int>(i);
            break;
        }
    }
    bool first = false;
    bool last = false;
    const int columns = mA.columns;
    if (columns > 0)
    {
        // With the whole list on show, rows follow from the index: for three columns, index 3
        // opens a row (3 % 3 = 0) and index 5 closes one (6 % 3 = 0). Otherwise positions count
        // from mFirstShownIndex: if that is 4, index 4 is first and index 6 last (6 + 1 = 3 + 4).
        if (mFirstShownIndex == -1 || mShowAll)
        {
            first = index % columns == 0;
            last = (index + 1) % columns == 0;
        }
        else
        {
            first = index == mFirstShownIndex;
            last = index + 1 == columns + mFirstShownIndex;
        }
    }
    const juce::Rectangle<int> bounds = item->getBounds();
    // The geometry lives on the stack, so its pointer is valid during the call alone.
    FilterItemGeometry geometry{item->GetText(), bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight()};
    mController->ShowItemInfo(&geometry, size, first, last);
}

void SmartFilledComponent::FocusResultList()
{
    if (juce::Component* body = FindDescendantNamed(*getTopLevelComponent(), "PRL Body"))
    {
        // JUCE expects a component to be showing when it grabs the focus, so a hidden list is left
        // alone.
        if (body->isShowing())
            body->grabKeyboardFocus();
    }
}

} // namespace Corvane::JuceCorvaneLib

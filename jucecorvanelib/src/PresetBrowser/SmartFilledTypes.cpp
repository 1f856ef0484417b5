/*
 * Draws a filter's types as items and gives a type its own scrollable list of sub-types, created
 * the first time the item is updated. The list sits inside a zoomable container, and both are
 * found again by names built from the view's name and the type, not through stored pointers. An
 * item update creates, registers and shows or hides the pair, while item placement sizes it
 * against the type's title. Keyboard handling depends on the current type index, which follows the
 * focus and decides which sub-type list the arrow keys enter.
 */
#include "jucecorvanelib/src/PresetBrowser/SmartFilledTypes.h"

#include "jucecorvanelib/src/PresetBrowser/FilterSubtypesController.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/SmartFilledController.h"
#include "jucecorvanelib/src/widgets/scrolling/ZoomableComponent.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr int kAllCorners = 0xF;
constexpr const char* kSubtypeSuffix = ": subtype. Use Tab to navigate through types, arrow keys to navigate through "
                                       "subtypes, Enter to select a filter or Escape to end filter browsing.";
constexpr const char* kTypeSuffix = ": type. Use Tab to navigate through types, arrow keys to navigate through "
                                    "subtypes, Enter to select a filter or Escape to end filter browsing.";
} // namespace

SmartFilledTypes::SmartFilledTypes(const std::string& name, const SmartFilledAttributes& attributes)
    : SmartFilledComponent(name, attributes), mSubtypesAttributes(attributes)
{
    // Only the copy is changed: the type items keep the attributes passed to the base class, while
    // every list from MakeList is built with these.
    mSubtypesAttributes.columns = 0;
    mSubtypesAttributes.padding = 6;
    mSubtypesAttributes.bottomPadding = false;
    mSubtypesAttributes.itemHeight = 40;
    mSubtypesAttributes.elementResize = false;
    mSubtypesAttributes.displayTitleOutOfElement = false;
    mArrowKeyNavigation = false;
    mFocusResultsAfterClick = true;
    mAccessibilityTitleSuffix = kTypeSuffix;
}

std::unique_ptr<SmartFilledTypes> SmartFilledTypes::Create(XmlNode& node, const std::string& name,
                                                           DeclarativeUI::UIBuilder& builder)
{
    return std::make_unique<SmartFilledTypes>(name, ReadSmartFilledAttributes(node, builder));
}

std::string SmartFilledTypes::ListName(const std::string& type) const
{
    return getName().toStdString() + " subtypes filter " + type;
}

std::string SmartFilledTypes::ContainerName(const std::string& type) const
{
    return getName().toStdString() + " subtypes filter zoomable " + type;
}

// Looks the title up by the item's present text, so the result is null until the item has a child
// of that name. Creation and placement of the sub-type list both stop when it is null, since they
// take their position and height from it.
DeclarativeUI::SmartComponent* SmartFilledTypes::Title(EditableButton& item) const
{
    for (const NamedChild& child : item.GetNamedChildren())
    {
        if (child.name == TitleOf(item.GetText()))
            return child.component.get();
    }
    return nullptr;
}

ZoomableComponent* SmartFilledTypes::GetSubtypesContainer(EditableButton& item)
{
    const std::string name = ContainerName(item.GetText());
    for (const NamedChild& child : item.GetNamedChildren())
    {
        if (child.name == name)
            return dynamic_cast<ZoomableComponent*>(child.component.get());
    }
    return nullptr;
}

// A list can be in one of two places: attached to the container, or still among the item's named
// children and their descendants. The attached one is accepted only if its name fits the item's
// present text, so a list made for another type is not returned.
SmartFilledComponent* SmartFilledTypes::GetSubtypesList(EditableButton& item)
{
    const std::string name = ListName(item.GetText());
    // The container takes the list out of its named children into its viewport.
    if (ZoomableComponent* container = GetSubtypesContainer(item))
    {
        if (auto* attached = dynamic_cast<SmartFilledComponent*>(container->GetAttachedComponent());
            attached != nullptr && attached->getName() == juce::String(name))
            return attached;
    }
    for (const NamedChild& child : item.GetNamedChildren())
    {
        if (child.component == nullptr)
            continue;
        if (auto* list = dynamic_cast<SmartFilledComponent*>(child.component->FindChildRecursive(name, true)))
            return list;
    }
    return nullptr;
}

// Builds a list that belongs to no parent yet; the caller owns it until it is handed to a
// container. The bounds set here are only a starting size, and PlaceItemExtras replaces them along
// with the border thickness.
std::unique_ptr<SmartFilledComponent> SmartFilledTypes::MakeList(EditableButton& item, const std::string& type)
{
    auto list = std::make_unique<SmartFilledComponent>(ListName(type), mSubtypesAttributes);
    list->SetScaleSource(GetScaleSource());
    list->GetTextDrawable().SetColour(ViewTextColour());
    list->GetTextDrawable().SetFont(item.GetTextDrawable().GetFont());
    list->GetTextDrawable().SetFontSize(29.0f * mScale);
    list->SetRoundedCorners(kAllCorners);
    list->GetTextDrawable().SetJustification(juce::Justification::centred);
    list->setBounds(0, 0, 200, 100);
    list->GetBorder().SetColour(mA.borderColourActive);
    list->GetBorder().SetThickness(IsInsetByBorder() ? BorderThickness() : 0.0f);
    list->SetBorderEnabled(true);
    list->SetGuiLoaded(true);
    list->SetTabConsumed(false);
    list->SetAccessibilitySuffix(kSubtypeSuffix);
    list->SetFocusResultsAfterClick(true);
    return list;
}

// Creation runs only while no list is found for the item, so later updates change nothing but
// visibility. A container that already exists without its list is reused, not built a second time.
void SmartFilledTypes::OnItemUpdated(EditableButton& item, const std::string& type, bool, bool matching)
{
    SmartComponent* title = Title(item);
    if (title == nullptr)
        return;
    ZoomableComponent* container = GetSubtypesContainer(item);
    SmartFilledComponent* list = GetSubtypesList(item);
    if (list == nullptr)
    {
        std::unique_ptr<SmartFilledComponent> made = MakeList(item, type);
        list = made.get();
        if (container == nullptr)
        {
            auto zoomable = std::make_unique<ZoomableComponent>(ContainerName(type), ListName(type), true, false, true,
                                                                true);
            // The height is the scaled item height less two title heights: at scale 0.5, an item
            // height of 300 and a title 20 high give 150 - 40 = 110.
            zoomable->setBounds(title->getX(), item.getY() + item.getHeight() / 2, item.getWidth() - 65,
                                static_cast<int>(GetScale() * static_cast<float>(mA.itemHeight) -
                                                 2.0f * static_cast<float>(title->getHeight())));
            list->SetZoomableAncestor(zoomable.get());
            // The container takes over the list here, so the raw pointer taken before the release
            // is what remains for reaching it.
            zoomable->AddNamedChild(made.release());
            container = zoomable.get();
            item.AddNamedChild(zoomable.release());
            container->setVisible(true);
            addAndMakeVisible(container);
            container->UpdateAfterChildrenLoading();
        }
        else
        {
            list->SetZoomableAncestor(container);
            container->AddNamedChild(made.release());
            container->UpdateAfterChildrenLoading();
        }
        // Adding the list to the container may have moved it, so it is looked up again, and it is
        // registered only if it can be found where later calls will search.
        list = GetSubtypesList(item);
        PresetBrowserController* browser = GetBrowser();
        if (list != nullptr && browser != nullptr)
        {
            // This happens once per created list: the controller is set first, then the list is
            // entered under its type.
            list->SetController(&browser->GetSubtypesController());
            browser->GetSubtypesController().AddTypeView(type, list);
        }
    }
    if (list != nullptr)
        list->setVisible(matching);
    if (container != nullptr)
        container->setVisible(matching);
}

// Works from the title's left edge and the item's vertical middle, and needs both a title and a
// container. The container is sized before the list because the list takes its width and height
// from it.
void SmartFilledTypes::PlaceItemExtras(std::size_t index)
{
    SmartFilledComponent::PlaceItemExtras(index);
    EditableButton* item = GetItem(index);
    if (item == nullptr)
        return;
    SmartComponent* title = Title(*item);
    ZoomableComponent* container = title != nullptr ? GetSubtypesContainer(*item) : nullptr;
    if (container == nullptr)
        return;
    const int y = item->getY() + item->getHeight() / 2;
    if (SmartFilledComponent* list = GetSubtypesList(*item))
    {
        const float viewScale = GetScale();
        // The width follows mScale and the height follows the view's own scale; with mScale 0.5
        // the width is 750 * 0.5 = 375.
        container->setBounds(title->getX(), y, static_cast<int>(static_cast<float>(mSubtypesWidth) * mScale),
                             static_cast<int>(viewScale * static_cast<float>(mA.itemHeight) -
                                              2.0f * static_cast<float>(title->getHeight())));
        list->setBounds(0, 0, container->getWidth() - 15, container->getHeight());
        list->UpdateChildrenBounds();
        // Dividing by the list's scale offsets a difference between the two scales: a view at 1.0
        // with a list at 0.5 gets a thickness of 4 and a corner size of 20. The floor of 0.01
        // prevents a division by zero.
        const float listScale = std::max(list->GetScale(), 0.01f);
        list->GetBorder().SetThickness(2.0f * viewScale / listScale);
        list->SetRoundedCornersSize(10.0f * viewScale / listScale);
        container->UpdateChildrenBounds();
        return;
    }
    container->setBounds(title->getX(), y, item->getWidth() - 80, 4 * item->getHeight());
}

// The sub-type list loses its own highlight whether the hover goes on or off, so moving between
// types leaves no sub-type marked in either one.
void SmartFilledTypes::SetTitleHover(std::size_t index, bool on)
{
    EditableButton* item = GetItem(index);
    if (item == nullptr)
        return;
    if (SmartComponent* title = Title(*item))
    {
        title->SetSimulatedHover(on);
        title->Repaint();
    }
    if (SmartFilledComponent* list = GetSubtypesList(*item))
        list->ClearHighlight();
}

void SmartFilledTypes::HighlightItem(int index)
{
    // The old index is read before the base class call, which may overwrite it. A negative index
    // therefore still clears the last title, and highlighting the same index again does not switch
    // its hover off.
    const int previous = mHasHighlight ? mHighlightedIndex : -1;
    SmartFilledComponent::HighlightItem(index);
    if (index >= 0)
        SetTitleHover(static_cast<std::size_t>(index), true);
    if (previous >= 0 && previous != index)
        SetTitleHover(static_cast<std::size_t>(previous), false);
}

void SmartFilledTypes::onSmartComponentFocusGained(SmartComponent* component)
{
    const int index = IndexOf(component);
    // Components that are not items, and items past the shown count, leave the current type alone,
    // so Tab and the arrows keep a usable starting point.
    if (index >= 0 && static_cast<std::size_t>(index) < mShownCount)
        mCurrentType = index;
    SmartFilledComponent::onSmartComponentFocusGained(component);
}

bool SmartFilledTypes::keyPressed(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    const juce::ModifierKeys mods = key.getModifiers();
    if (code == juce::KeyPress::tabKey)
    {
        // The neighbour becomes current only if it already holds the keyboard focus; otherwise the
        // focus goes to the current type. At type 0, Shift+Tab gives candidate -1, which the range
        // check rejects before the item is used.
        const int candidate = mods.isShiftDown() ? mCurrentType - 1 : mCurrentType + 1;
        if (candidate >= 0 && static_cast<std::size_t>(candidate) < mShownCount &&
            GetItem(static_cast<std::size_t>(candidate))->hasKeyboardFocus(false))
            mCurrentType = candidate;
        if (EditableButton* item = GetItem(static_cast<std::size_t>(std::max(mCurrentType, 0))))
        {
            item->setWantsKeyboardFocus(true);
            item->grabKeyboardFocus();
        }
        // Reporting the key as handled keeps JUCE from running its own Tab traversal afterwards.
        return true;
    }
    const bool plain = !mods.isShiftDown() && !mods.isCtrlDown() && !mods.isAltDown();
    const bool first = code == juce::KeyPress::rightKey || code == juce::KeyPress::downKey;
    if (plain && (first || code == juce::KeyPress::leftKey || code == juce::KeyPress::upKey))
    {
        // The current type's own list, whatever order the lists were registered in.
        EditableButton* item = mCurrentType >= 0 ? GetItem(static_cast<std::size_t>(mCurrentType)) : nullptr;
        // Right and down pass true, left and up pass false, which picks the end of the list to
        // enter. The key counts as handled even when the type has no list.
        if (SmartFilledComponent* list = item != nullptr ? GetSubtypesList(*item) : nullptr)
            list->FocusEdgeItem(first);
        return true;
    }
    return SmartFilledComponent::keyPressed(key);
}

} // namespace Corvane::JuceCorvaneLib

/*
 * Builds the filter list from its XML node and turns toggles of its last item into edits. Toggling
 * that item on makes room for typing; toggling it off reads what was typed and either shrinks the
 * item again or hands the name to AddAndSelectName. UpdateItem and onSmartComponentToggled share
 * mUpdatingItem, which keeps toggles caused by restyling out of that path.
 */
#include "jucecorvanelib/src/PresetBrowser/EditableSmartFilledComponent.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"

#include <climits>
#include <cstdlib>
#include <utility>

namespace Corvane::JuceCorvaneLib
{

EditableSmartFilledComponent::EditableSmartFilledComponent(const std::string& name,
                                                           const SmartFilledAttributes& attributes)
    : SmartFilledComponent(name, attributes)
{
}

std::unique_ptr<EditableSmartFilledComponent> EditableSmartFilledComponent::Create(XmlNode& node,
                                                                                   const std::string& name,
                                                                                   DeclarativeUI::UIBuilder& builder)
{
    // An element without edit-width keeps the 100 set here, and one without edit-text-color leaves
    // mEditTextColour as constructed.
    auto view = std::make_unique<EditableSmartFilledComponent>(name, ReadSmartFilledAttributes(node, builder));
    view->mMultiSelectByCommand = false;
    view->mEditWidth = 100;
    // The element's own value only.
    if (const XmlAttribute* width = XMLUtils::FindAttribute("edit-width", &node, nullptr))
        view->mEditWidth = XMLUtils::ReadAttributeInRange<int>(*width, 0, INT_MAX);
    DeclarativeUI::SShared& context = builder.GetContext();
    if (const XmlAttribute* colour = XMLUtils::FindAttribute("edit-text-color", &node, context.GetStyledNode(&node)))
        view->mEditTextColour = ZColour::GetColourFromAttribute(colour, context);
    return view;
}

// The former flag value is put back rather than false, so a nested call doesn't end the guard of
// the outer one.
void EditableSmartFilledComponent::UpdateItem(std::size_t index)
{
    // Toggle changes made while an item is restyled are not the user's.
    const bool was = std::exchange(mUpdatingItem, true);
    SmartFilledComponent::UpdateItem(index);
    mUpdatingItem = was;
}

// Only the last shown item is handled: with 5 shown, that is index 4. The test for zero comes
// first because the last index would otherwise be -1, which is no item.
void EditableSmartFilledComponent::onSmartComponentToggled(SmartComponent* component, bool on)
{
    auto* item = dynamic_cast<EditableButton*>(component);
    if (mUpdatingItem || item == nullptr || mShownCount == 0 || IndexOf(item) != static_cast<int>(mShownCount) - 1)
        return;
    if (on)
    {
        item->setSize(mEditWidth, item->getHeight());
        item->GetTextDrawable().SetColour(mEditTextColour);
        Relayout();
        return;
    }
    // An unchanged label just shrinks back to a square, an empty text gets the label again first,
    // and any other text is a new name.
    const std::string text = item->GetText();
    if (text == GetAdditionalElementName())
        item->setSize(item->getHeight(), item->getHeight());
    else if (text.empty())
    {
        item->SetText(GetAdditionalElementName());
        item->setSize(item->getHeight(), item->getHeight());
    }
    else
    {
        // Adding the name can lead to this component being deleted. The SafePointer turns null in
        // that case, and returning avoids a Relayout on a dead object.
        juce::Component::SafePointer<juce::Component> self(this);
        AddAndSelectName(text);
        if (self == nullptr)
            return;
    }
    Relayout();
}

} // namespace Corvane::JuceCorvaneLib

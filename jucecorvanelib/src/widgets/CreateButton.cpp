/*
 * Builds a Button from an XML element: the toggle settings are read first because the constructor
 * needs one of them, and icon and switch settings are added only when the element's name or
 * attributes ask for them.
 */
#include "jucecorvanelib/src/widgets/CreateButton.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/Button.h"

#include <climits>

namespace Corvane::JuceCorvaneLib
{

std::unique_ptr<Button> CreateButton(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    const ToggleAttributes toggle = Button::GetToggleAttribute(node, builder);
    auto button = std::make_unique<Button>(name, toggle.toggleable);
    button->SetToggleAttributes(toggle);
    // Reads an on/off attribute as an integer, passing 0 as the fallback; any non-zero number
    // counts as on.
    const auto flag = [&](const char* attribute) {
        return XMLUtils::GetAttribute<int>(attribute, &node, style, 0, context.GetDoubleConstants(), INT_MAX) != 0;
    };
    // An "icon-button" gets its icon settings even without "is-icon".
    if (XMLUtils::NameOf(node) == "icon-button" || flag("is-icon"))
        button->SetIconAttributes(Button::GetIconAttribute(node, builder));
    if (flag("switch"))
    {
        SwitchAttributes switchAttributes;
        Button::GetSwitchAttribute(node, builder, switchAttributes);
        button->SetSwitchAttributes(switchAttributes);
    }
    return button;
}

} // namespace Corvane::JuceCorvaneLib

#include "jucecorvanelib/src/widgets/inputs/InputWidgetRows.h"

#include "jucecorvanelib/src/widgets/inputs/CodeBox.h"
#include "jucecorvanelib/src/widgets/inputs/Combobox.h"
#include "jucecorvanelib/src/widgets/inputs/FileDropTarget.h"
#include "jucecorvanelib/src/widgets/inputs/FileNavigator.h"
#include "jucecorvanelib/src/widgets/inputs/TextBox.h"
#include "jucecorvanelib/src/widgets/inputs/WebBrowser.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
/** A row over a creator that takes the node, the name and the builder. */
template <typename Create>
DeclarativeUI::WidgetCreator Row(Create create)
{
    return [create](XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder, bool&) {
        return std::unique_ptr<DeclarativeUI::SmartComponent>(create(node, name, builder));
    };
}
} // namespace

void RegisterInputWidgetRows(DeclarativeUI::TagRegistry<DeclarativeUI::WidgetCreator>& registry)
{
    registry.Register("combobox", Row(&Combobox::Create));
    const DeclarativeUI::WidgetCreator textBox = Row(&TextBox::Create);
    registry.Register("textbox", textBox);
    registry.Register("textfield", textBox);
    registry.RegisterHash(kTextBoxAliasHash, "textbox alias", textBox);
    registry.Register("codebox", Row(&CodeBox::Create));
    registry.Register("file_navigator", Row(&FileNavigator::Create));
    registry.Register("webbrowser", Row(&WebBrowser::Create));
    registry.Register("filedroptarget", Row(&FileDropTarget::Create));
}

} // namespace Corvane::JuceCorvaneLib

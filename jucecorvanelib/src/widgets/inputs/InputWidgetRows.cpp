/*
 * Fills a tag registry with the input widgets, so that an element name leads to the function that
 * builds its widget. Each row wraps a static Create function with WidgetRow, which turns it into
 * the creator type the registry stores.
 */
#include "jucecorvanelib/src/widgets/inputs/InputWidgetRows.h"
#include "jucecorvanelib/src/widgets/WidgetRow.h"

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
} // namespace

void RegisterInputWidgetRows(DeclarativeUI::TagRegistry<DeclarativeUI::WidgetCreator>& registry)
{
    registry.Register("combobox", WidgetRow(&Combobox::Create));
    // One creator is shared by three rows, so both element names and the hashed alias build the
    // same kind of box.
    const DeclarativeUI::WidgetCreator textBox = WidgetRow(&TextBox::Create);
    registry.Register("textbox", textBox);
    registry.Register("textfield", textBox);
    // This row is keyed by the hash from the header instead of a spelled name; the text beside it
    // is only a label.
    registry.RegisterHash(kTextBoxAliasHash, "textbox alias", textBox);
    registry.Register("codebox", WidgetRow(&CodeBox::Create));
    registry.Register("file_navigator", WidgetRow(&FileNavigator::Create));
    registry.Register("webbrowser", WidgetRow(&WebBrowser::Create));
    registry.Register("filedroptarget", WidgetRow(&FileDropTarget::Create));
}

} // namespace Corvane::JuceCorvaneLib

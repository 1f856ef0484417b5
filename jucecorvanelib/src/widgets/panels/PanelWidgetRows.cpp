/*
 * Connects the tag names of the panel widgets to the functions that create them. Registration has
 * to come before a GUI file using these tags is built, since the builder gets its creators from
 * the registry.
 */
#include "jucecorvanelib/src/widgets/panels/PanelWidgetRows.h"
#include "jucecorvanelib/src/widgets/WidgetRow.h"

#include "jucecorvanelib/src/widgets/panels/AboutPanel.h"
#include "jucecorvanelib/src/widgets/panels/BlurableComponent.h"
#include "jucecorvanelib/src/widgets/panels/ComboboxCustom.h"
#include "jucecorvanelib/src/widgets/panels/GLAnimatedImage.h"
#include "jucecorvanelib/src/widgets/panels/ZTopLevelComponent.h"
#include "jucecorvanelib/src/widgets/panels/ZWindow.h"

namespace Corvane::JuceCorvaneLib
{

void RegisterPanelWidgetRows(DeclarativeUI::TagRegistry<DeclarativeUI::WidgetCreator>& registry)
{
    registry.Register("toplevel", WidgetRow(&ZTopLevelComponent::Create));
    registry.Register("window", WidgetRow(&ZWindow::Create));
    registry.Register("aboutpanel", WidgetRow(&AboutPanel::Create));
    registry.Register("combobox-custom", WidgetRow(&ComboboxCustom::Create));
    // This type and the next need only a name, so their creators ignore the node, the builder and
    // the flag, whereas the rows above go through a static Create.
    registry.Register("blurable-component", [](XmlNode&, const std::string& name, DeclarativeUI::UIBuilder&, bool&) {
        return std::make_unique<BlurableComponent>(name);
    });
    registry.Register("glanimatedimage", [](XmlNode&, const std::string& name, DeclarativeUI::UIBuilder&, bool&) {
        return std::make_unique<GLAnimatedImage>(name);
    });
}

} // namespace Corvane::JuceCorvaneLib

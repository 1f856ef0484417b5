#include "jucecorvanelib/src/widgets/panels/PanelWidgetRows.h"

#include "jucecorvanelib/src/widgets/panels/AboutPanel.h"
#include "jucecorvanelib/src/widgets/panels/BlurableComponent.h"
#include "jucecorvanelib/src/widgets/panels/ComboboxCustom.h"
#include "jucecorvanelib/src/widgets/panels/GLAnimatedImage.h"
#include "jucecorvanelib/src/widgets/panels/ZTopLevelComponent.h"
#include "jucecorvanelib/src/widgets/panels/ZWindow.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
template <typename Create>
DeclarativeUI::WidgetCreator Row(Create create)
{
    return [create](XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder, bool&) {
        return std::unique_ptr<DeclarativeUI::SmartComponent>(create(node, name, builder));
    };
}
} // namespace

void RegisterPanelWidgetRows(DeclarativeUI::TagRegistry<DeclarativeUI::WidgetCreator>& registry)
{
    registry.Register("toplevel", Row(&ZTopLevelComponent::Create));
    registry.Register("window", Row(&ZWindow::Create));
    registry.Register("aboutpanel", Row(&AboutPanel::Create));
    registry.Register("combobox-custom", Row(&ComboboxCustom::Create));
    registry.Register("blurable-component", [](XmlNode&, const std::string& name, DeclarativeUI::UIBuilder&, bool&) {
        return std::make_unique<BlurableComponent>(name);
    });
    registry.Register("glanimatedimage", [](XmlNode&, const std::string& name, DeclarativeUI::UIBuilder&, bool&) {
        return std::make_unique<GLAnimatedImage>(name);
    });
}

} // namespace Corvane::JuceCorvaneLib

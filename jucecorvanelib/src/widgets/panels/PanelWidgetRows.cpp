#include "jucecorvanelib/src/widgets/panels/PanelWidgetRows.h"

#include "jucecorvanelib/src/widgets/panels/ZTopLevelComponent.h"

namespace Corvane::JuceCorvaneLib
{

void RegisterPanelWidgetRows(DeclarativeUI::TagRegistry<DeclarativeUI::WidgetCreator>& registry)
{
    registry.Register("toplevel", [](XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder, bool&) {
        return std::unique_ptr<DeclarativeUI::SmartComponent>(ZTopLevelComponent::Create(node, name, builder));
    });
}

} // namespace Corvane::JuceCorvaneLib

#include "jucecorvanelib/src/widgets/UtilityWidgetRows.h"

#include "jucecorvanelib/src/widgets/CopyBlockComponent.h"
#include "jucecorvanelib/src/widgets/WidgetRow.h"

namespace Corvane::JuceCorvaneLib
{

void RegisterUtilityWidgetRows(DeclarativeUI::TagRegistry<DeclarativeUI::WidgetCreator>& registry)
{
    registry.Register("copyblockcomp", WidgetRow([](XmlNode& node, const std::string& name,
                                                    DeclarativeUI::UIBuilder& builder) {
                          return CopyBlockComponent::Create(node, name, builder).release();
                      }));
}

} // namespace Corvane::JuceCorvaneLib

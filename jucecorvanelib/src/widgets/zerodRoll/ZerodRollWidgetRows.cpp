/*
 * Connects three XML tags to the factories of their widgets, so that the UI builder can create
 * them by tag name.
 */
#include "jucecorvanelib/src/widgets/zerodRoll/ZerodRollWidgetRows.h"

#include "jucecorvanelib/src/widgets/zerodRoll/VelocityRollWithFloatParams.h"
#include "jucecorvanelib/src/widgets/zerodRoll/ZerodRoll.h"
#include "jucecorvanelib/src/widgets/zerodRoll/ZerodRuler.h"

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;
using DeclarativeUI::UIBuilder;

void RegisterZerodRollWidgetRows(DeclarativeUI::TagRegistry<DeclarativeUI::WidgetCreator>& registry)
{
    // The lambdas capture nothing and therefore may outlive this call. This one passes on the
    // result of ZerodRoll::Create as it is; the other two convert theirs to a SmartComponent
    // pointer.
    registry.Register("pianoroll", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return ZerodRoll::Create(node, name, builder);
    });
    registry.Register("velocityroll", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return std::unique_ptr<SmartComponent>(VelocityRollWithFloatParams::Create(node, name, builder));
    });
    registry.Register("pianoruler", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return std::unique_ptr<SmartComponent>(ZerodRuler::Create(node, name, builder));
    });
}

} // namespace Corvane::JuceCorvaneLib

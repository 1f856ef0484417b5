/*
 * Fills the widget registry with one creator for each ruler tag. The time, synced and zoom rulers
 * are built by static Create functions that receive the XML node, while a graduation is built from
 * its name alone. Each creator hands the new widget to its caller as an owning base-class pointer.
 */
#include "jucecorvanelib/src/widgets/rulers/RulerWidgetRows.h"

#include "jucecorvanelib/src/widgets/rulers/GraduationComponent.h"
#include "jucecorvanelib/src/widgets/rulers/SyncedTimeRuler.h"
#include "jucecorvanelib/src/widgets/rulers/TimeRuler.h"
#include "jucecorvanelib/src/widgets/rulers/ZoomRuler.h"

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;
using DeclarativeUI::UIBuilder;

void RegisterRulerWidgetRows(DeclarativeUI::TagRegistry<DeclarativeUI::WidgetCreator>& registry)
{
    registry.Register("timeruler", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return std::unique_ptr<SmartComponent>(TimeRuler::Create(node, name, builder));
    });
    // The result may be a SyncedTimeRulerControlled or a SyncableTimeRuler, so the tag alone does
    // not tell the exact class.
    registry.Register("syncedtimeruler", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return std::unique_ptr<SmartComponent>(SyncedTimeRuler::Create(node, name, builder));
    });
    registry.Register("zoomruler", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return std::unique_ptr<SmartComponent>(ZoomRuler::Create(node, name, builder));
    });
    // Attributes are read by SetAttributes at the end of the generic reading.
    registry.Register("graduation", [](XmlNode&, const std::string& name, UIBuilder&, bool&) {
        return std::unique_ptr<SmartComponent>(std::make_unique<GraduationComponent>(name));
    });
}

} // namespace Corvane::JuceCorvaneLib

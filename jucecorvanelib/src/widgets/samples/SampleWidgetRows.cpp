/*
 * Ties five element names to the factories of their widgets. The registry gets one creator per
 * name, and each creator passes the XML node, the name and the builder on to a widget's static
 * Create. Registering builds nothing; a widget comes into being when its creator is called.
 */
#include "jucecorvanelib/src/widgets/samples/SampleWidgetRows.h"

#include "jucecorvanelib/src/widgets/samples/DiscreteSampleViewer.h"
#include "jucecorvanelib/src/widgets/samples/SampleLoader.h"
#include "jucecorvanelib/src/widgets/samples/SampleMarker.h"
#include "jucecorvanelib/src/widgets/samples/SampleViewer.h"
#include "jucecorvanelib/src/widgets/samples/SampleWaveformViewer.h"

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;
using DeclarativeUI::UIBuilder;

void RegisterSampleWidgetRows(DeclarativeUI::TagRegistry<DeclarativeUI::WidgetCreator>& registry)
{
    // The creators capture nothing, so the registry may keep them for any length of time. The bool
    // reference in the creator signature stays unnamed because none of the five uses it.
    registry.Register("sampleloader", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return std::unique_ptr<SmartComponent>(SampleLoader::Create(node, name, builder));
    });
    registry.Register("samplemarker", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return std::unique_ptr<SmartComponent>(SampleMarker::Create(node, name, builder));
    });
    registry.Register("sampleviewer", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return std::unique_ptr<SmartComponent>(SampleViewer::Create(node, name, builder));
    });
    registry.Register("discretesampleviewer", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return std::unique_ptr<SmartComponent>(DiscreteSampleViewer::Create(node, name, builder));
    });
    // An exception from Create passes straight through to the caller of the creator.
    registry.Register("samplewaveformviewer", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return std::unique_ptr<SmartComponent>(SampleWaveformViewer::Create(node, name, builder));
    });
}

} // namespace Corvane::JuceCorvaneLib

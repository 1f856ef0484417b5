/*
 * Binds the XML tag names of three scrolling widgets to functions that create them from a node, a
 * name and the builder.
 */
#include "jucecorvanelib/src/widgets/scrolling/ScrollingWidgetRows.h"

#include "jucecorvanelib/src/widgets/scrolling/AutoScrollLabel.h"
#include "jucecorvanelib/src/widgets/scrolling/ZoomableComponent.h"
#include "jucecorvanelib/src/widgets/scrolling/ZoomableHeader.h"

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;
using DeclarativeUI::UIBuilder;

void RegisterScrollingWidgetRows(DeclarativeUI::TagRegistry<DeclarativeUI::WidgetCreator>& registry)
{
    // The lambdas capture nothing, so they can outlive this call. The explicit unique_ptr makes
    // them return the base type instead of deducing the concrete widget's type. The unnamed flag
    // is left as the caller set it.
    registry.Register("zoomablecomponent", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return std::unique_ptr<SmartComponent>(ZoomableComponent::Create(node, name, builder));
    });
    registry.Register("zoomableheader", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return std::unique_ptr<SmartComponent>(ZoomableHeader::Create(node, name, builder));
    });
    registry.Register("autoscroll-label", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return std::unique_ptr<SmartComponent>(AutoScrollLabel::Create(node, name, builder));
    });
}

} // namespace Corvane::JuceCorvaneLib

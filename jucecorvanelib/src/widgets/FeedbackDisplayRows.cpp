/*
 * Ties XML tag names to the feedback widgets' own Create functions, so a layout that names one of
 * these tags gets the matching widget built from its node.
 */
#include "jucecorvanelib/src/widgets/FeedbackDisplayRows.h"

#include "jucecorvanelib/src/widgets/CircularBandsViewer.h"
#include "jucecorvanelib/src/widgets/EnvFollowerVisualizer.h"
#include "jucecorvanelib/src/widgets/StreamFeedbackTracer.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
using DeclarativeUI::SmartComponent;
using DeclarativeUI::UIBuilder;

template <typename T>
DeclarativeUI::WidgetCreator RowOf()
{
    // The pointer to the concrete widget becomes one to SmartComponent, the type shared by the
    // creators; the unnamed flag stays as the caller set it.
    return [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return std::unique_ptr<SmartComponent>(T::Create(node, name, builder));
    };
}
} // namespace

void RegisterFeedbackDisplayRows(DeclarativeUI::TagRegistry<DeclarativeUI::WidgetCreator>& registry)
{
    registry.Register("streamfeedbacktracer", RowOf<StreamFeedbackTracer>());
    registry.Register("env-follower-visualizer", RowOf<EnvFollowerVisualizer>());
    registry.Register("circular-bands-view", RowOf<CircularBandsViewer>());
}

} // namespace Corvane::JuceCorvaneLib

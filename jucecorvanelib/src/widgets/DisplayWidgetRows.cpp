/*
 * Ties six tag names to the static Create functions of the display widgets, so a builder that
 * holds the registry can make each widget from its XML node. The rows must be added before a
 * layout that uses these tags is built.
 */
#include "jucecorvanelib/src/widgets/DisplayWidgetRows.h"

#include "jucecorvanelib/src/widgets/CurveSmallView.h"
#include "jucecorvanelib/src/widgets/DistortionScreen.h"
#include "jucecorvanelib/src/widgets/FeedbackTracer.h"
#include "jucecorvanelib/src/widgets/ParamLabel.h"
#include "jucecorvanelib/src/widgets/Spinner.h"
#include "jucecorvanelib/src/widgets/WaveformDisplay.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
using DeclarativeUI::SmartComponent;
using DeclarativeUI::UIBuilder;

// Wraps T::Create in the registry's creator signature; the pointer to T becomes one to
// SmartComponent, and the unnamed bool is left as the caller set it.
template <typename T>
DeclarativeUI::WidgetCreator RowOf()
{
    return [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return std::unique_ptr<SmartComponent>(T::Create(node, name, builder));
    };
}
} // namespace

void RegisterDisplayWidgetRows(DeclarativeUI::TagRegistry<DeclarativeUI::WidgetCreator>& registry)
{
    registry.Register("curve-small-view", RowOf<CurveSmallView>());
    registry.Register("distortion-screen", RowOf<DistortionScreen>());
    registry.Register("waveformdisplay", RowOf<WaveformDisplay>());
    registry.Register("param-label", RowOf<ParamLabel>());
    registry.Register("spinner", RowOf<Spinner>());
    registry.Register("feedbacktracer", RowOf<FeedbackTracer>());
}

} // namespace Corvane::JuceCorvaneLib

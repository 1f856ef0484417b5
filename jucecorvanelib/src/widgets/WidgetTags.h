#pragma once

#include "jucecorvanelib/src/DeclarativeUI/TagRegistry.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

struct SharedComponentCreators;

// The widget library's registration with the builder: its rows of the widget
// factory, its slider maker (the default for the slider tags) and its makers
// of the shared objects. The library's top unit hands them to TagFamilies.

void RegisterWidgetTags(TagRegistry<WidgetCreator>& registry);
UIBuilder::SliderCreator WidgetSliderCreator();
/** Fills every maker of the shared objects with the widget library's own. */
void RegisterWidgetSharedComponents(SharedComponentCreators& defaults);

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

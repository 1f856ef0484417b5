#pragma once

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

namespace Corvane::JuceCorvaneLib
{

/** The widget factory's rows of the decorating widgets: shadow and glow
    wrappers, custom shapes, window resizers and the sound-design tips. */
void RegisterDecorationWidgetRows(DeclarativeUI::TagRegistry<DeclarativeUI::WidgetCreator>& registry);

} // namespace Corvane::JuceCorvaneLib

#pragma once

#include "jucecorvanelib/src/DeclarativeUI/TagRegistry.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

namespace Corvane::JuceCorvaneLib
{

/** Adds the rows of the meters, scopes and status displays. */
void RegisterMeterWidgetRows(DeclarativeUI::TagRegistry<DeclarativeUI::WidgetCreator>& registry);

} // namespace Corvane::JuceCorvaneLib

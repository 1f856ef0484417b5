#pragma once

#include "jucecorvanelib/src/DeclarativeUI/TagRegistry.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

namespace Corvane::JuceCorvaneLib
{

/** Adds the rows of the module rack and its neighbours: "modulemanager",
    "reverb-screen", "envelopeeditor", "envelopemixer", "stomps",
    "stomp-cable", "effect-pedals", "step-sequencer", "keyboard". */
void RegisterRackWidgetRows(DeclarativeUI::TagRegistry<DeclarativeUI::WidgetCreator>& registry);

} // namespace Corvane::JuceCorvaneLib

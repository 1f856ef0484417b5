#pragma once

#include "jucecorvanelib/src/DeclarativeUI/TagRegistry.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

namespace Corvane::JuceCorvaneLib
{

/** Adds the rows of the filter response screens: "filterscreen_multimode",
    "filterscreen_statevariable", "filterscreen_sallenkey",
    "filterscreen_surgeon", "filterscreen_phaser", "filterscreen_formant",
    "filterscreen_cluster", "filterscreen_lofi" and "filterscreen_comb". */
void RegisterFilterScreenRows(DeclarativeUI::TagRegistry<DeclarativeUI::WidgetCreator>& registry);

} // namespace Corvane::JuceCorvaneLib

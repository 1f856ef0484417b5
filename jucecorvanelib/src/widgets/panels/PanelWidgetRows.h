#pragma once

#include "jucecorvanelib/src/DeclarativeUI/TagRegistry.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

namespace Corvane::JuceCorvaneLib
{

/** Adds the rows of the panels that open over the editor: "toplevel", "window",
    "aboutpanel", "combobox-custom", "blurable-component" and "glanimatedimage". */
void RegisterPanelWidgetRows(DeclarativeUI::TagRegistry<DeclarativeUI::WidgetCreator>& registry);

} // namespace Corvane::JuceCorvaneLib

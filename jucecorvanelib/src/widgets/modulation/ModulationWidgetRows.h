#pragma once

#include "jucecorvanelib/src/DeclarativeUI/TagRegistry.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

namespace Corvane::JuceCorvaneLib
{

/** Adds the rows of the modulation editors and their drag and drop:
    "source-editor-with-slots", "source-editor-with-matrix",
    "draggable_modulation_container", "modulation_drag_source",
    "modulation_drag_source_display" and "modulation_drag_dest". */
void RegisterModulationWidgetRows(DeclarativeUI::TagRegistry<DeclarativeUI::WidgetCreator>& registry);

} // namespace Corvane::JuceCorvaneLib

#pragma once

#include "jucecorvanelib/src/DeclarativeUI/TagRegistry.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

namespace Corvane::JuceCorvaneLib
{

/** Adds the rows of the widgets that edit parameters by shape:
    "vocalfilter", "matrixline", "matrixhighlight", "xypad",
    "xyparameterpin", "organ-wavedrawer" and "multibandeq". */
void RegisterParamEditorRows(DeclarativeUI::TagRegistry<DeclarativeUI::WidgetCreator>& registry);

} // namespace Corvane::JuceCorvaneLib

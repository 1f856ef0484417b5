#pragma once

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

namespace Corvane::JuceCorvaneLib
{

/** The standalone editors' rows of the widget factory: the stackable jacks and
    the rhythmic pattern editor. */
void RegisterStandaloneEditorRows(DeclarativeUI::TagRegistry<DeclarativeUI::WidgetCreator>& registry);

} // namespace Corvane::JuceCorvaneLib

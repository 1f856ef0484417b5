#pragma once

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

namespace Corvane::JuceCorvaneLib
{

/** The standalone editors' rows of the widget factory: the stackable jacks, the
    rhythmic pattern editor, the voice modulator, the draggable slots, the
    histogram, the cursor bar and the text layout. */
void RegisterStandaloneEditorRows(DeclarativeUI::TagRegistry<DeclarativeUI::WidgetCreator>& registry);

} // namespace Corvane::JuceCorvaneLib

#pragma once

#include "jucecorvanelib/src/DeclarativeUI/TagRegistry.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** The MIDI assignment widgets' rows of the builder's widget factory. */
void RegisterMidiTags(TagRegistry<WidgetCreator>& registry);

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

#pragma once

#include "jucecorvanelib/src/DeclarativeUI/TagRegistry.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** The popups' and dialogs' rows of the builder's widget factory. */
void RegisterDialogTags(TagRegistry<WidgetCreator>& registry);

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

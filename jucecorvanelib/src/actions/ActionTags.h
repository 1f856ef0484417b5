#pragma once

#include "jucecorvanelib/src/DeclarativeUI/TagRegistry.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** The actions' rows of the builder's action factory. */
void RegisterActionTags(TagRegistry<ActionCreator>& registry);

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

#pragma once

#include "jucecorvanelib/src/DeclarativeUI/TagRegistry.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** The tutorial action's row of the builder's action factory. */
void RegisterTutorialActionTags(TagRegistry<ActionCreator>& registry);

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

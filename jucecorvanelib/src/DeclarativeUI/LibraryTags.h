#pragma once

#include "jucecorvanelib/src/DeclarativeUI/TagRegistry.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

// The folders above the builder core register their tags through these: each
// is defined by a registration unit of its own folder, so the core includes
// none of them. The core's factories call them once, in the folders' order.

/** The actions' rows (actions/ActionTags.cpp). */
void RegisterActionTags(TagRegistry<ActionCreator>& registry);
/** The tutorial action's row (Tutorials/TutorialActionTags.cpp). */
void RegisterTutorialActionTags(TagRegistry<ActionCreator>& registry);

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

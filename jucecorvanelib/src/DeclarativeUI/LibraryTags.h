#pragma once

#include "jucecorvanelib/src/DeclarativeUI/TagRegistry.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

struct SharedComponentCreators;

// The folders above the builder core register their tags through these: each
// is defined by a registration unit of its own folder, so the core includes
// none of them. The core's factories call them once, in this order, after the
// core's own tags.

/** The widget library's rows (widgets/WidgetTags.cpp). */
void RegisterWidgetTags(TagRegistry<WidgetCreator>& registry);
/** The popups and dialogs (dialogs/DialogTags.cpp). */
void RegisterDialogTags(TagRegistry<WidgetCreator>& registry);
/** The MIDI assignment widgets (Midi/MidiTags.cpp). */
void RegisterMidiTags(TagRegistry<WidgetCreator>& registry);
/** The tutorial widgets (Tutorials/TutorialTags.cpp). */
void RegisterTutorialTags(TagRegistry<WidgetCreator>& registry);

/** The widget library's slider maker, the builder's default for the slider
    tags. */
UIBuilder::SliderCreator WidgetSliderCreator();
/** Fills every maker of the shared objects with the widget library's own:
    the builder uses them where a product set none. */
void RegisterWidgetSharedComponents(SharedComponentCreators& defaults);

/** The actions' rows (actions/ActionTags.cpp). */
void RegisterActionTags(TagRegistry<ActionCreator>& registry);
/** The tutorial action's row (Tutorials/TutorialActionTags.cpp). */
void RegisterTutorialActionTags(TagRegistry<ActionCreator>& registry);

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

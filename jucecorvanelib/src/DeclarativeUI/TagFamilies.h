#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SharedComponentCreators.h"
#include "jucecorvanelib/src/DeclarativeUI/TagRegistry.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** What the families of tags above the builder's core (widgets, dialogs,
    MIDI, tutorials, actions) give the builder: their rows of the widget and
    action factories, the default slider maker and the default makers of the
    shared objects. The library's top unit adds them while the program
    loads, so the core names no family. The factories run the rows added,
    in their order, once, after the core's own rows, when they are first
    asked for; rows added later go into the made factory at once. Makers
    take effect when added. A function added twice counts once. Message
    thread, or static initialisation. */
class TagFamilies
{
public:
    using WidgetRows = void (*)(TagRegistry<WidgetCreator>& registry);
    using ActionRows = void (*)(TagRegistry<ActionCreator>& registry);
    using SharedMakers = void (*)(SharedComponentCreators& defaults);

    static void AddWidgetRows(WidgetRows rows);
    static void AddActionRows(ActionRows rows);
    static void AddSharedMakers(SharedMakers makers);
    static void SetSliderMaker(UIBuilder::SliderCreator maker);

    /** The factories' side: runs every row added so far on the factory, and
        later ones as they come. Once per factory. */
    static void FillWidgetFactory(TagRegistry<WidgetCreator>& factory);
    static void FillActionFactory(TagRegistry<ActionCreator>& factory);
    /** The makers a product left unset fall back to these. */
    static const SharedComponentCreators& SharedDefaults();
    /** Empty until a family sets one. */
    static const UIBuilder::SliderCreator& SliderMaker();
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

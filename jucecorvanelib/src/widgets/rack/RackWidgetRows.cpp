/*
 * Ties nine element names to the static Create functions of their widget classes, which is how the
 * builder gets from a tag to a widget. WidgetRow turns each Create into the creator type that the
 * registry stores, so the rows differ just in tag and class.
 */
#include "jucecorvanelib/src/widgets/rack/RackWidgetRows.h"
#include "jucecorvanelib/src/widgets/WidgetRow.h"

#include "jucecorvanelib/src/widgets/rack/EnvelopeEditor.h"
#include "jucecorvanelib/src/widgets/rack/EnvelopeMixer.h"
#include "jucecorvanelib/src/widgets/rack/EffectPedals.h"
#include "jucecorvanelib/src/widgets/rack/Keyboard.h"
#include "jucecorvanelib/src/widgets/rack/ModuleManager.h"
#include "jucecorvanelib/src/widgets/rack/StepSequencer.h"
#include "jucecorvanelib/src/widgets/rack/Stomps.h"
#include "jucecorvanelib/src/widgets/rack/ReverbScreen.h"

namespace Corvane::JuceCorvaneLib
{

void RegisterRackWidgetRows(DeclarativeUI::TagRegistry<DeclarativeUI::WidgetCreator>& registry)
{
    // A new rack widget needs its header above, a Create that WidgetRow accepts, and a row here.
    // The string is the element name, so changing one stops existing layouts that use the old name
    // from finding their widget.
    registry.Register("modulemanager", WidgetRow(&ModuleManager::Create));
    registry.Register("reverb-screen", WidgetRow(&ReverbScreen::Create));
    registry.Register("envelopeeditor", WidgetRow(&EnvelopeEditor::Create));
    registry.Register("envelopemixer", WidgetRow(&EnvelopeMixer::Create));
    registry.Register("stomps", WidgetRow(&Stomps::Create));
    registry.Register("stomp-cable", WidgetRow(&StompCable::Create));
    registry.Register("effect-pedals", WidgetRow(&EffectPedals::Create));
    registry.Register("step-sequencer", WidgetRow(&StepSequencer::Create));
    registry.Register("keyboard", WidgetRow(&Keyboard::Create));
}

} // namespace Corvane::JuceCorvaneLib

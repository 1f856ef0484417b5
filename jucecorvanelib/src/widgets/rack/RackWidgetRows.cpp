#include "jucecorvanelib/src/widgets/rack/RackWidgetRows.h"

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

namespace
{
template <typename Create>
DeclarativeUI::WidgetCreator Row(Create create)
{
    return [create](XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder, bool&) {
        return std::unique_ptr<DeclarativeUI::SmartComponent>(create(node, name, builder));
    };
}
} // namespace

void RegisterRackWidgetRows(DeclarativeUI::TagRegistry<DeclarativeUI::WidgetCreator>& registry)
{
    registry.Register("modulemanager", Row(&ModuleManager::Create));
    registry.Register("reverb-screen", Row(&ReverbScreen::Create));
    registry.Register("envelopeeditor", Row(&EnvelopeEditor::Create));
    registry.Register("envelopemixer", Row(&EnvelopeMixer::Create));
    registry.Register("stomps", Row(&Stomps::Create));
    registry.Register("stomp-cable", Row(&StompCable::Create));
    registry.Register("effect-pedals", Row(&EffectPedals::Create));
    registry.Register("step-sequencer", Row(&StepSequencer::Create));
    registry.Register("keyboard", Row(&Keyboard::Create));
}

} // namespace Corvane::JuceCorvaneLib

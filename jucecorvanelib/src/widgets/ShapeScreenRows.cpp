/*
 * Registers the tags of the shape screens, passing each class's static Create through WidgetRow to
 * get the creator for the registry; a further screen needs its own include and one more row here.
 */
#include "jucecorvanelib/src/widgets/ShapeScreenRows.h"

#include "jucecorvanelib/src/widgets/GrainShapeScreen.h"
#include "jucecorvanelib/src/widgets/LfoShapeScreen.h"
#include "jucecorvanelib/src/widgets/TranceGateShapeScreen.h"
#include "jucecorvanelib/src/widgets/WidgetRow.h"

namespace Corvane::JuceCorvaneLib
{

void RegisterShapeScreenRows(DeclarativeUI::TagRegistry<DeclarativeUI::WidgetCreator>& registry)
{
    registry.Register("lfoscreen", WidgetRow(&LfoShapeScreen::Create));
    registry.Register("grainshapescreen", WidgetRow(&GrainShapeScreen::Create));
    registry.Register("trancegateshapescreen", WidgetRow(&TranceGateShapeScreen::Create));
}

} // namespace Corvane::JuceCorvaneLib

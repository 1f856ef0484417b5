/*
 * Fills the widget registry with the filter screens, pairing each element tag with the Create
 * function of its class, wrapped by WidgetRow.
 */
#include "jucecorvanelib/src/widgets/filterScreen/FilterScreenRows.h"

#include "jucecorvanelib/src/widgets/WidgetRow.h"
#include "jucecorvanelib/src/widgets/filterScreen/ClusterFilterScreen.h"
#include "jucecorvanelib/src/widgets/filterScreen/CombFilterScreen.h"
#include "jucecorvanelib/src/widgets/filterScreen/FormantFilterScreen.h"
#include "jucecorvanelib/src/widgets/filterScreen/LoFiFilterScreen.h"
#include "jucecorvanelib/src/widgets/filterScreen/MultiModeBiquadScreen.h"
#include "jucecorvanelib/src/widgets/filterScreen/PhaserFilterScreen.h"
#include "jucecorvanelib/src/widgets/filterScreen/SallenKeyFilterScreen.h"
#include "jucecorvanelib/src/widgets/filterScreen/StateVariableFilterScreen.h"
#include "jucecorvanelib/src/widgets/filterScreen/SurgeonFilterScreen.h"

namespace Corvane::JuceCorvaneLib
{

// Creating a screen is left to whoever looks up the tag later; this only stores the creators. A
// further screen needs its header included above and a row here.
void RegisterFilterScreenRows(DeclarativeUI::TagRegistry<DeclarativeUI::WidgetCreator>& registry)
{
    registry.Register("filterscreen_multimode", WidgetRow(&MultiModeBiquadScreen::Create));
    registry.Register("filterscreen_statevariable", WidgetRow(&StateVariableFilterScreen::Create));
    registry.Register("filterscreen_sallenkey", WidgetRow(&SallenKeyFilterScreen::Create));
    registry.Register("filterscreen_surgeon", WidgetRow(&SurgeonFilterScreen::Create));
    registry.Register("filterscreen_phaser", WidgetRow(&PhaserFilterScreen::Create));
    registry.Register("filterscreen_formant", WidgetRow(&FormantFilterScreen::Create));
    registry.Register("filterscreen_cluster", WidgetRow(&ClusterFilterScreen::Create));
    registry.Register("filterscreen_lofi", WidgetRow(&LoFiFilterScreen::Create));
    // Create also reads "with-q" and passes it to the constructor, so the comb screen's extra
    // argument stays hidden and its row looks like the others.
    registry.Register("filterscreen_comb", WidgetRow(&CombFilterScreen::Create));
}

} // namespace Corvane::JuceCorvaneLib

/*
 * Binds four element tags to the Create functions of their keyboard widgets, each wrapped by
 * WidgetRow, so that the registry can build the widget from its tag.
 */
#include "jucecorvanelib/src/widgets/keyboards/KeyboardWidgetRows.h"
#include "jucecorvanelib/src/widgets/WidgetRow.h"

#include "jucecorvanelib/src/widgets/keyboards/EightPositionsKeyboard.h"
#include "jucecorvanelib/src/widgets/keyboards/KeyboardSelector.h"
#include "jucecorvanelib/src/widgets/keyboards/RangeSelector.h"
#include "jucecorvanelib/src/widgets/keyboards/SoftKeyboard.h"

namespace Corvane::JuceCorvaneLib
{

void RegisterKeyboardWidgetRows(DeclarativeUI::TagRegistry<DeclarativeUI::WidgetCreator>& registry)
{
    // These strings are the tags a layout has to use; changing one breaks layouts that contain it.
    registry.Register("soft-keyboard", WidgetRow(&SoftKeyboard::Create));
    registry.Register("rangeselector", WidgetRow(&RangeSelector::Create));
    registry.Register("eight-positions-keyboard", WidgetRow(&EightPositionsKeyboard::Create));
    registry.Register("keyboardselector", WidgetRow(&KeyboardSelector::Create));
}

} // namespace Corvane::JuceCorvaneLib

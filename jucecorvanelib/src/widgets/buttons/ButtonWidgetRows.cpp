/*
 * Fills the registry that maps XML element names to the functions creating the button widgets and
 * the lamp. Each creator is wrapped by WidgetRow to fit the registry's type.
 */
#include "jucecorvanelib/src/widgets/buttons/ButtonWidgetRows.h"
#include "jucecorvanelib/src/widgets/WidgetRow.h"

#include "jucecorvanelib/src/widgets/buttons/ButtonControlled.h"
#include "jucecorvanelib/src/widgets/buttons/Buttons.h"
#include "jucecorvanelib/src/widgets/buttons/CircularButton.h"
#include "jucecorvanelib/src/widgets/buttons/ConfirmationButton.h"
#include "jucecorvanelib/src/widgets/buttons/Led.h"
#include "jucecorvanelib/src/widgets/buttons/ModulableButton.h"

namespace Corvane::JuceCorvaneLib
{

void RegisterButtonWidgetRows(DeclarativeUI::TagRegistry<DeclarativeUI::WidgetCreator>& registry)
{
    registry.Register("ibutton", WidgetRow(&CreateIButton));
    registry.Register("buttoncontrolled", WidgetRow(&ButtonControlled::Create));
    // Shares its creator with the row above. ConfigureFromNode looks at the element name and reads
    // the icon attributes for this one, so the name here must match the one compared there.
    registry.Register("icon-buttoncontrolled", WidgetRow(&ButtonControlled::Create));
    registry.Register("circularbutton", WidgetRow(&CircularButton::Create));
    registry.Register("led", WidgetRow(&Led::Create));
    registry.Register("modbutton", WidgetRow(&ModulableButton::Create));
    registry.Register("confirmationbutton", WidgetRow(&ConfirmationButton::Create));
}

} // namespace Corvane::JuceCorvaneLib

/*
 * Ties seven tag names to the Create functions of their popups and dialogs, each wrapped by Row
 * into the one creator form that the registry stores.
 */
#include "jucecorvanelib/src/dialogs/DialogWidgetRows.h"

#include "jucecorvanelib/src/dialogs/BrowserComboboxMessagePopup.h"
#include "jucecorvanelib/src/dialogs/CorvaneDialog.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/dialogs/OkCancelDialog.h"
#include "jucecorvanelib/src/dialogs/ProgressBarPopup.h"
#include "jucecorvanelib/src/dialogs/SampleMissingPopup.h"
#include "jucecorvanelib/src/dialogs/TextInputPopup.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Each Create returns a unique_ptr to its own class; the wrapper converts it to a SmartComponent
// pointer, passing ownership on, so that they all fit one signature. The bool reference is left
// unnamed, so these creators never change the caller's flag.
template <typename Create>
DeclarativeUI::WidgetCreator Row(Create create)
{
    return [create](XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder, bool&) {
        return std::unique_ptr<DeclarativeUI::SmartComponent>(create(node, name, builder));
    };
}
} // namespace

void RegisterDialogWidgetRows(DeclarativeUI::TagRegistry<DeclarativeUI::WidgetCreator>& registry)
{
    registry.Register("message-popup", Row(&MessagePopup::Create));
    registry.Register("text-input-popup", Row(&TextInputPopup::Create));
    registry.Register("progressbar-popup", Row(&ProgressBarPopup::Create));
    registry.Register("combobox-popup", Row(&BrowserComboboxMessagePopup::Create));
    registry.Register("sample-missing-popup", Row(&SampleMissingPopup::Create));
    registry.Register("dialog", Row(&CorvaneDialog::Create));
    registry.Register("okcanceldialog", Row(&OkCancelDialog::Create));
}

} // namespace Corvane::JuceCorvaneLib

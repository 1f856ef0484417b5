#pragma once

#include "jucecorvanelib/src/DeclarativeUI/TagRegistry.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

namespace Corvane::JuceCorvaneLib
{

/** Adds the rows of the popups drawn over the editor: "message-popup",
    "text-input-popup", "progressbar-popup" and "combobox-popup"; and of the dialogs in their
    own window, "dialog" and "okcanceldialog". */
void RegisterDialogWidgetRows(DeclarativeUI::TagRegistry<DeclarativeUI::WidgetCreator>& registry);

} // namespace Corvane::JuceCorvaneLib

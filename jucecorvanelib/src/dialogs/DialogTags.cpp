// The popups' and dialogs' registration with the builder.
#include "jucecorvanelib/src/dialogs/DialogTags.h"

#include "jucecorvanelib/src/dialogs/DialogWidgetRows.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

void RegisterDialogTags(TagRegistry<WidgetCreator>& registry)
{
    RegisterDialogWidgetRows(registry);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

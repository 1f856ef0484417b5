// The two connector lookups of the build context: a connector's source and
// destination named in the GUI XML.
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

// Components and actions reach these tables once their classes exist; until
// then no name can be registered with a signal or slot table.
Signals* SShared::FindConnectorSource(std::string_view name)
{
    CORVANE_THROW("'" + std::string(name) + "' not found in components and actions.");
}

Slots* SShared::FindConnectorDestination(std::string_view name)
{
    CORVANE_THROW("'" + std::string(name) + "' not found in components and actions.");
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

// BaseController: what the module's instances share, for the project's own
// hosts (desktop tests and benchmarks).

#include "wrapperlib/src/VST3/BaseController.h"

#include "basictools/loader/FileLoadRegistry.h"
#include "jucecorvanelib/src/DeclarativeUI/RendererChoice.h"
#include "wrapperlib/src/VST3/SharedContent.h"

namespace Corvane::WrapperLib
{

DEF_CLASS_IID(IProcessStatistics)

std::int32_t PLUGIN_API BaseController::GetSharedContentUsers()
{
    return SharedContent::GetUsers();
}

std::int32_t PLUGIN_API BaseController::GetContentReads()
{
    return FileLoadRegistry::GetInstance().GetReadCount();
}

std::int32_t PLUGIN_API BaseController::GetSharedContentReleases()
{
    return SharedContent::GetReleases();
}

std::int32_t PLUGIN_API BaseController::GetRendererProbes()
{
    return JuceCorvaneLib::DeclarativeUI::RendererChoice::GetProbeCount();
}

} // namespace Corvane::WrapperLib

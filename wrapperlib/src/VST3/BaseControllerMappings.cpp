// BaseController: what the controller answers for its macro mapping manager.

#include "wrapperlib/src/VST3/BaseController.h"

namespace Corvane::WrapperLib
{

bool BaseController::AreTargetMappingsEdited() const
{
    return mMappingManager != nullptr && mMappingManager->AreMappingsEdited();
}

} // namespace Corvane::WrapperLib

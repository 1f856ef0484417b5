// BaseController and the remote command console the standalone application
// asks for (host event 2, BaseControllerStandalone.cpp).

#include "wrapperlib/src/VST3/BaseController.h"

#include "wrapperlib/src/Remote/RemoteController.h"

namespace Corvane::WrapperLib
{

std::unique_ptr<RemoteController> BaseController::CreateRemoteController()
{
    return std::make_unique<RemoteController>(this, RemoteController::kServerName);
}

} // namespace Corvane::WrapperLib

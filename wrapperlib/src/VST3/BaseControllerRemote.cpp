// BaseController and the remote command console the standalone application
// asks for (host event 2, BaseControllerStandalone.cpp).

#include "wrapperlib/src/VST3/BaseController.h"

#include "wrapperlib/src/GUI/EditorRemoteGuiAccess.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/Remote/RemoteController.h"

namespace Corvane::WrapperLib
{

std::unique_ptr<RemoteController> BaseController::CreateRemoteController()
{
    return std::make_unique<RemoteController>(this, RemoteController::kServerName);
}

IRemoteGuiAccess* BaseController::GetRemoteGuiAccess()
{
    // Only while the editor's builder and root exist.
    if (mEditorBuilder == nullptr || mRootViewComponent == nullptr)
        return nullptr;
    if (mRemoteGuiAccess == nullptr)
        mRemoteGuiAccess = std::make_unique<EditorRemoteGuiAccess>(
            [this]() -> JuceCorvaneLib::DeclarativeUI::UIBuilder* { return mEditorBuilder.get(); },
            [this] { return mRootViewComponent.get(); });
    return mRemoteGuiAccess.get();
}

} // namespace Corvane::WrapperLib

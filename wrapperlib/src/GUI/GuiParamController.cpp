/*
 * Ties a parameter registration to the object's lifetime, from the initialiser list to the
 * destructor.
 */
#include "wrapperlib/src/GUI/GuiParamController.h"

#include "wrapperlib/src/VST3/IParamManager.h"

namespace Corvane::WrapperLib
{

GuiParamController::GuiParamController(IParamManager& paramManager, int paramId, void* userData)
    : mParamManager(paramManager),
      mRegisteredId(paramId),
      mOwnOrigin(paramManager.RegisterListener(static_cast<std::uint32_t>(paramId), this)),
      mUserData(userData)
{
}

GuiParamController::~GuiParamController()
{
    // Goes by the current mRegisteredId, so a subclass that changes it must move the registration
    // too.
    mParamManager.UnregisterController(static_cast<std::uint32_t>(mRegisteredId), this);
}

} // namespace Corvane::WrapperLib

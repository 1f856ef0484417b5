/*
 * Ties a GUI object's view to the container the host attaches, calling the derived class's hooks
 * only on a real change of container. Replacing one container by another tears the old view down
 * first.
 */
#include "platform/aax/AAX_CEffectGUI.h"

#include "platform/aax/AAX_CLiveObjects.h"

AAX_CEffectGUI::AAX_CEffectGUI()
{
    AAX_CLiveObjects::Add();
}

AAX_CEffectGUI::~AAX_CEffectGUI()
{
    AAX_CLiveObjects::Remove();
}

AAX_Result AAX_CEffectGUI::Initialize(AAX_IEffectParameters* effectParameters)
{
    mEffectParameters = effectParameters;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::Uninitialize()
{
    // Runs before the parameters pointer is cleared, so DeleteViewContainer can still use it.
    if (mViewContainer != nullptr)
        SetViewContainer(nullptr);
    mEffectParameters = nullptr;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::SetViewContainer(AAX_IViewContainer* container)
{
    if (container == mViewContainer)
        return AAX_SUCCESS;
    if (mViewContainer != nullptr)
    {
        DeleteViewContainer();
        mViewContainer = nullptr;
    }
    if (container != nullptr)
    {
        // Stored first, so both hooks can call GetViewContainer.
        mViewContainer = container;
        CreateViewContents();
        CreateViewContainer();
    }
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::GetViewSize(AAX_Point*)
{
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::TimerWakeup()
{
    return AAX_SUCCESS;
}

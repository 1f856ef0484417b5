/*
 * Connects the host's module calls to state shared across the module: startup and shutdown set and
 * clear the pointer in AAX_CHostServices, and registration passes a non-null collection on to
 * GetEffectDescriptions.
 */
#include "platform/aax/AAX_ACFEntryPoints.h"

#include "platform/aax/AAX_CHostServices.h"
#include "platform/aax/AAX_CLiveObjects.h"

AAX_Result ACFStartup(AAX_IHostServices* hostServices)
{
    AAX_CHostServices::Set(hostServices);
    return AAX_SUCCESS;
}

AAX_Result ACFShutdown()
{
    AAX_CHostServices::Set(nullptr);
    return AAX_SUCCESS;
}

AAX_Result ACFRegisterPlugin(AAX_ICollection* collection)
{
    if (collection == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    return GetEffectDescriptions(collection);
}

AAX_Result ACFRegisterComponent(AAX_ICollection*)
{
    return AAX_SUCCESS;
}

AAX_Result ACFGetClassFactory(AAX_CTypeID, void** factory)
{
    if (factory != nullptr)
        *factory = nullptr;
    return AAX_ERROR_NULL_OBJECT;
}

AAX_Result ACFCanUnloadNow()
{
    // The count moves with the constructors and destructors of AAX_CEffectParameters and
    // AAX_CEffectGUI.
    return AAX_CLiveObjects::Count() == 0 ? AAX_SUCCESS : 1;
}

AAX_Result ACFGetSDKVersion(std::uint64_t* version)
{
    if (version == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    *version = AAX_cLayerVersion;
    return AAX_SUCCESS;
}

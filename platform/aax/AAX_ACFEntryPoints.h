#pragma once

// The module's entry points, the only symbols an AAX plug-in module
// exports. The host loads the module, starts it with its services,
// registers it (the plug-in's GetEffectDescriptions fills the host's
// collection), creates instances through the procedures the descriptions
// hand over, and shuts the module down before unloading it.

#include "platform/aax/AAX.h"

#include <cstdint>

class AAX_ICollection;
class AAX_IHostServices;

/** The plug-in's description of its effects; each plug-in defines it. */
AAX_Result GetEffectDescriptions(AAX_ICollection* collection);

#define AAX_ACF_EXPORT extern "C" __attribute__((visibility("default")))

/** Keeps the host's services (assertion reports) until ACFShutdown. */
AAX_ACF_EXPORT AAX_Result ACFStartup(AAX_IHostServices* hostServices);
AAX_ACF_EXPORT AAX_Result ACFShutdown();
/** Describes the module's effects into the host's collection. */
AAX_ACF_EXPORT AAX_Result ACFRegisterPlugin(AAX_ICollection* collection);
/** The module has no components apart from its effects' own: nothing to add. */
AAX_ACF_EXPORT AAX_Result ACFRegisterComponent(AAX_ICollection* collection);
/** The module's objects are made only by the procedures of its
    descriptions: the factory is always null, with AAX_ERROR_NULL_OBJECT. */
AAX_ACF_EXPORT AAX_Result ACFGetClassFactory(AAX_CTypeID classId, void** factory);
/** AAX_SUCCESS when no parameters or GUI object of the module exists, 1 otherwise. */
AAX_ACF_EXPORT AAX_Result ACFCanUnloadNow();
/** The version of this layer's interfaces. */
AAX_ACF_EXPORT AAX_Result ACFGetSDKVersion(std::uint64_t* version);

/** The layer's interface version that ACFGetSDKVersion reports. */
constexpr std::uint64_t AAX_cLayerVersion = 1;

// The same entry points as the host calls them after looking them up.
using ACFStartupProc = AAX_Result (*)(AAX_IHostServices*);
using ACFShutdownProc = AAX_Result (*)();
using ACFRegisterPluginProc = AAX_Result (*)(AAX_ICollection*);
using ACFRegisterComponentProc = AAX_Result (*)(AAX_ICollection*);
using ACFGetClassFactoryProc = AAX_Result (*)(AAX_CTypeID, void**);
using ACFCanUnloadNowProc = AAX_Result (*)();
using ACFGetSDKVersionProc = AAX_Result (*)(std::uint64_t*);

#pragma once

// The module's description to the AAX host: one effect, the instrument,
// whose one algorithm component runs natively through the process
// procedure, with the factories of its parameters and GUI objects.
// GetEffectDescriptions (declared with the module's entry points) is the
// product's; the functions here are its steps.

#include "hostbridge/src/HostBridge_Environment.h"
#include "platform/aax/AAX.h"

class AAX_ICollection;
class AAX_IComponentDescriptor;
class AAX_IEffectDescriptor;

namespace Corvane::HostBridge
{

/** GetEffectDescriptions with the logger configuration found as given. */
AAX_Result HostBridge_DescribeEffects(AAX_ICollection* collection,
                                      const HostBridge_Environment::FindLogConfiguration& findLogConfiguration);
/** Fills the effect descriptor; -20004 when no component descriptor can be made. */
AAX_Result HostBridge_GetPlugInDescription(AAX_IEffectDescriptor& descriptor);
/** Fields, properties and process procedure of the algorithm component. */
void HostBridge_DescribeAlgorithmComponent(AAX_IComponentDescriptor& component);

} // namespace Corvane::HostBridge

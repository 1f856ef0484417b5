/*
 * Supplies the wrapper's version and source revision texts and checks the product id at compile
 * time.
 */
#include "hostbridge/src/HostBridgeConstants.h"

#include "basictools/version/Version.h"

#ifndef HOSTBRIDGE_SOURCE_REVISION
// Lets a build that defines no revision still compile.
#define HOSTBRIDGE_SOURCE_REVISION "unknown"
#endif

namespace Corvane::HostBridge
{

static_assert(cWrapper_ProductID == 0x54524C33u, "'TRL3' with T in the most significant byte");

const char* GetWrapperVersion()
{
    return Corvane::Version::kShortText;
}

const char* GetSourceRevision()
{
    return HOSTBRIDGE_SOURCE_REVISION;
}

} // namespace Corvane::HostBridge

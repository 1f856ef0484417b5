#pragma once

// The bundle tests' surroundings: user folders in a temporary folder, a
// display for the instrument's GUI library, the product bundle entered for
// direct use, and the built bridge module loaded through the AAX test host
// from a folder of its own, beside a link to the product bundle and a
// "log.conf" that writes its log to a file the tests read.

#include "hostbridge/tests/AaxTestHost.h"

#include <string>
#include <vector>

#ifndef HOSTBRIDGE_MODULE
#error "HOSTBRIDGE_MODULE must name the built bridge module"
#endif
#ifndef TRELLION_PLUGIN_BUNDLE
#error "TRELLION_PLUGIN_BUNDLE must name the built bundle"
#endif

namespace Corvane::HostBridge::Test
{

/** The bridge module as an AAX host registered it. */
struct RegisteredModule
{
    std::string folder;
    AaxTestModule* module = nullptr;
    RecordingHostServices* services = nullptr;
    RecordingCollection* collection = nullptr;
    AAX_Result registered = AAX_ERROR_NULL_OBJECT;

    const RecordingEffectDescriptor& Effect() const { return *collection->mEffect; }
    AAX_CProcessProc Process() const { return collection->mEffect->mComponent->mProcess; }
};

/** Loaded and registered once for the test program. */
const RegisteredModule& BridgeModule();

/** The module's log: every line written since the program started. */
std::vector<std::string> ModuleLogLines();
/** Lines of the module's log from the given count on. */
std::vector<std::string> ModuleLogLinesFrom(std::size_t first);
bool ModuleLogContains(const std::string& text, std::size_t first = 0);

} // namespace Corvane::HostBridge::Test

#pragma once

#include <string>

namespace Steinberg
{

/** The module's process attach on Linux (what a host's ModuleEntry call
    starts with): records the handle the host loaded the module with and the
    module's folder, found with dladdr, ending with "/". Nothing else happens
    at attach or detach. */
void AttachModule(void* moduleHandle);

/** The recorded handle, null before attach. */
void* GetModuleHandle();
/** The recorded folder with its trailing "/", "" before attach (or when the
    system cannot tell). */
std::string GetModuleFolder();

} // namespace Steinberg

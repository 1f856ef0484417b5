#pragma once

#include <string>

namespace Corvane
{

/** The absolute path of the module file (shared library or program) that
    holds this code, as UTF-8 with "/" and symbolic links resolved. The letter
    case is the file system's. Empty when the system cannot tell. */
std::string GetCurrentBinaryPath();

/** The path of the process's main executable. On failure it writes
    "GetHostFullPath failed\n" to standard error and returns "". */
std::string GetHostFullPath();
/** The same for another link to an executable (tests). */
std::string GetHostFullPath(const std::string& executableLink);

/** The module file name without its folders, its extension and the "lib"
    prefix that shared objects get from the build tools:
    "/x/libTrellion 3.so" and "/x/Trellion 3.vst3" both give "Trellion 3". */
std::string GetModuleBaseName(const std::string& modulePath);

/** GetModuleBaseName of this module's path. */
std::string GetModuleBaseName();

} // namespace Corvane

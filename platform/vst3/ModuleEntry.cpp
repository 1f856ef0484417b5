#include "platform/vst3/ModuleEntry.h"

#include "basictools/resources/ModulePaths.h"

#include <mutex>

namespace Steinberg
{

namespace
{
std::mutex gMutex;
void* gModuleHandle = nullptr;
std::string gModuleFolder;
} // namespace

void AttachModule(void* moduleHandle)
{
    // Resolved: the loader's name of the main program may be a relative argv[0].
    std::string folder = Corvane::GetCurrentBinaryPath();
    const auto slash = folder.find_last_of('/');
    folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
    std::lock_guard<std::mutex> lock(gMutex);
    gModuleHandle = moduleHandle;
    gModuleFolder = folder;
}

void* GetModuleHandle()
{
    std::lock_guard<std::mutex> lock(gMutex);
    return gModuleHandle;
}

std::string GetModuleFolder()
{
    std::lock_guard<std::mutex> lock(gMutex);
    return gModuleFolder;
}

} // namespace Steinberg

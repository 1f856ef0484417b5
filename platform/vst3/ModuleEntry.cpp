#include "platform/vst3/ModuleEntry.h"

#include <dlfcn.h>

#include <mutex>

namespace Steinberg
{

namespace
{
// Internal linkage: its address lies inside the module that holds this code.
void ModuleAnchor() {}

std::mutex gMutex;
void* gModuleHandle = nullptr;
std::string gModuleFolder;
} // namespace

void AttachModule(void* moduleHandle)
{
    std::string folder;
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&ModuleAnchor), &info) != 0 && info.dli_fname != nullptr)
    {
        folder = info.dli_fname;
        const auto slash = folder.find_last_of('/');
        folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
    }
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

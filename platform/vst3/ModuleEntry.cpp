#include "platform/vst3/ModuleEntry.h"

#include <dlfcn.h>
#include <link.h>

#include <climits>
#include <cstdlib>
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

/** The absolute path of the file that holds this code. The loader's name
    of the main program is its argv[0], which may be relative: that one is
    read from /proc instead. */
std::string ModulePath()
{
    Dl_info info{};
    link_map* map = nullptr;
    if (::dladdr1(reinterpret_cast<void*>(&ModuleAnchor), &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) ==
            0 ||
        map == nullptr)
        return {};
    const char* name = map->l_name != nullptr && map->l_name[0] != '\0' ? map->l_name : "/proc/self/exe";
    char resolved[PATH_MAX];
    return ::realpath(name, resolved) != nullptr ? std::string(resolved) : std::string();
}
} // namespace

void AttachModule(void* moduleHandle)
{
    std::string folder = ModulePath();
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

#include "basictools/resources/ModulePaths.h"

#include "basictools/path/PathTools.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace Corvane
{

namespace
{
// Internal linkage: its address always lies inside the module that holds this
// copy of the code, whatever other modules export.
void ModuleAnchor() {}

std::string RealPath(const char* path)
{
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path, nullptr), &std::free);
    return resolved ? std::string(resolved.get()) : std::string();
}
} // namespace

std::string GetCurrentBinaryPath()
{
    Dl_info info{};
    link_map* map = nullptr;
    if (::dladdr1(reinterpret_cast<void*>(&ModuleAnchor), &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) ==
            0 ||
        map == nullptr)
        return "";
    // The main program's entry has no name; the loader would answer argv[0],
    // which may be relative to a folder the process has left.
    if (map->l_name == nullptr || map->l_name[0] == '\0')
        return RealPath("/proc/self/exe");
    return RealPath(map->l_name);
}

std::string GetHostFullPath()
{
    return GetHostFullPath("/proc/self/exe");
}

std::string GetHostFullPath(const std::string& executableLink)
{
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::read_symlink(executableLink, ec);
    if (ec || path.empty())
    {
        std::fputs("GetHostFullPath failed\n", stderr);
        return "";
    }
    return path.string();
}

std::string GetModuleBaseName(const std::string& modulePath)
{
    std::string name = RemoveExtension(GetFileNameOfPath(modulePath));
    if (name.size() > 3 && name.compare(0, 3, "lib") == 0)
        name.erase(0, 3);
    return name;
}

std::string GetModuleBaseName()
{
    return GetModuleBaseName(GetCurrentBinaryPath());
}

} // namespace Corvane

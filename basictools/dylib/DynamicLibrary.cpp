#include "basictools/dylib/DynamicLibrary.h"

#include <dlfcn.h>

namespace Corvane
{

DynamicLibrary::~DynamicLibrary()
{
    Unload();
}

bool DynamicLibrary::Load(const std::string& path)
{
    Unload();
    mPath = path;
    if (path.empty() || path[0] != '/')
    {
        mError = "path is not absolute";
        return false;
    }
    mHandle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (mHandle == nullptr)
    {
        const char* error = ::dlerror();
        mError = error != nullptr ? error : "cannot load " + path;
        return false;
    }
    return true;
}

void DynamicLibrary::Unload()
{
    if (mHandle != nullptr)
        ::dlclose(mHandle);
    mHandle = nullptr;
    mError.clear();
}

void* DynamicLibrary::GetSymbol(const std::string& name) const
{
    if (mHandle == nullptr)
        return nullptr;
    return ::dlsym(mHandle, name.c_str());
}

} // namespace Corvane

/*
 * Loads the plug-in module once per host object and calls its exported functions by name, casting
 * each symbol to the signature expected of it. Nothing closes the handle again. The entry and exit
 * calls are left to the tests, as loading alone makes none of them.
 */
#include "plugin/tests/TestHost.h"

#include <dlfcn.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#ifndef TRELLION_PLUGIN_MODULE
#error "TRELLION_PLUGIN_MODULE must name the built plug-in module"
#endif

namespace Corvane::Test
{

TestHost& TestHost::Instance()
{
    // Built on the first call and shared from then on; if loading throws, the next call tries
    // again.
    static TestHost host(TRELLION_PLUGIN_MODULE);
    return host;
}

TestHost::TestHost(const std::string& modulePath)
{
    if (modulePath.empty() || modulePath[0] != '/')
        throw std::runtime_error("the plug-in module must be given by absolute path: " + modulePath);
    mHandle = ::dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (mHandle == nullptr)
        throw std::runtime_error(std::string("cannot load the plug-in module: ") + ::dlerror());
}

void* TestHost::Symbol(const char* name) const
{
    return ::dlsym(mHandle, name);
}

bool TestHost::ModuleEntry() const
{
    // The module receives the handle that dlopen returned for it.
    return Get<bool (*)(void*)>("ModuleEntry")(mHandle);
}

bool TestHost::ModuleExit() const
{
    return Get<bool (*)()>("ModuleExit")();
}

bool TestHost::InitDll() const
{
    return Get<bool (*)()>("InitDll")();
}

bool TestHost::ExitDll() const
{
    return Get<bool (*)()>("ExitDll")();
}

Steinberg::tresult PLUGIN_API TestHost::NamedHostApplication::getName(Steinberg::Vst::String128 name)
{
    // String128 holds 128 units, one of them for the terminator: a name of 200 is cut to 127 and
    // the zero lands at index 127.
    const std::size_t length = std::min<std::size_t>(mName.size(), 127);
    std::copy(mName.begin(), mName.begin() + static_cast<std::ptrdiff_t>(length), name);
    name[length] = 0;
    return Steinberg::kResultOk;
}

Steinberg::IPluginFactory* TestHost::GetPluginFactory() const
{
    return Get<Steinberg::IPluginFactory*(PLUGIN_API*)()>("GetPluginFactory")();
}

} // namespace Corvane::Test

// The module's exported entry points under their C names. Every other
// symbol of the module stays hidden (trellion_plugin.map).

#include "platform/vst2/Vst2Types.h"
#include "wrapperlib/src/VST3/PluginEntryPoints.h"

#include <pluginterfaces/base/ipluginbase.h>

#define TRELLION_EXPORT extern "C" __attribute__((visibility("default")))

namespace
{
/** Made as the module is loaded, before anything else of it, so destroyed
    after everything else as it is unloaded: frees what the module kept for
    the process, so that hosts loading it again and again lose nothing. */
struct ModuleGlobals
{
    ~ModuleGlobals() { Corvane::WrapperLib::ReleaseModuleGlobals(); }
} gModuleGlobals;
} // namespace

TRELLION_EXPORT bool InitDll()
{
    return Corvane::WrapperLib::InitDll();
}

TRELLION_EXPORT bool ExitDll()
{
    return Corvane::WrapperLib::ExitDll();
}

TRELLION_EXPORT bool ModuleEntry(void* moduleHandle)
{
    return Corvane::WrapperLib::ModuleEntry(moduleHandle);
}

TRELLION_EXPORT bool ModuleExit()
{
    return Corvane::WrapperLib::ModuleExit();
}

TRELLION_EXPORT Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory()
{
    return Corvane::WrapperLib::GetPluginFactory();
}

TRELLION_EXPORT Corvane::Vst2::AEffect* VSTPluginMain(Corvane::Vst2::audioMasterCallback audioMaster)
{
    return Corvane::WrapperLib::VSTPluginMain(audioMaster);
}

TRELLION_EXPORT Corvane::Vst2::AEffect* MAIN(Corvane::Vst2::audioMasterCallback audioMaster)
{
    return Corvane::WrapperLib::VSTPluginMain(audioMaster);
}

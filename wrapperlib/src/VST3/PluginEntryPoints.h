#pragma once

#include "platform/vst2/Vst2Types.h"

#include <pluginterfaces/base/ipluginbase.h>

#include <cstdint>

namespace Corvane::WrapperLib
{

// What the module's exported entry points do; the module itself (plugin/)
// exports them under their C names.

/** Counts one more load of the module; true. */
bool InitDll();
/** Counts one load less; false once the count went below 0. */
bool ExitDll();
/** Linux hosts' module entry: records the module handle and folder, then
    counts a load as InitDll does. */
bool ModuleEntry(void* moduleHandle);
/** Linux hosts' module exit: ExitDll. */
bool ModuleExit();
std::int32_t GetModuleLoadCount();
/** Frees what the module keeps for the whole process (parameter
    descriptions, resources, the logger...). Only as the module is unloaded,
    when none of its objects and threads is left. */
void ReleaseModuleGlobals();

/** The factory with "Audio Module Class" and "Plugin Compatibility Class":
    built by the first call, shared (one more reference) by later ones. */
Steinberg::IPluginFactory* GetPluginFactory();
/** True while a factory is alive. */
bool IsPluginFactoryCreated();

/** The VST2 entry: null when the host answers 0 to the version request
    (before the factory is touched) or the class cannot be made; otherwise
    "Audio Module Class" as the synth 'TRL3'. */
Vst2::AEffect* VSTPluginMain(Vst2::audioMasterCallback audioMaster);

} // namespace Corvane::WrapperLib

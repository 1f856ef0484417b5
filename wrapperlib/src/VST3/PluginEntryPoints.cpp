#include "wrapperlib/src/VST3/PluginEntryPoints.h"

#include "basictools/log/CLog.h"
#include "basictools/perf/PerfLogger.h"
#include "basictools/resources/Resources.h"
#include "basictools/singleton/CSingleton.h"
#include "basictools/version/Version.h"
#include "jucecorvanelib/src/Json/DefaultTags.h"
#include "jucecorvanelib/src/Preset/CompatibilityUpdates.h"
#include "jucecorvanelib/src/PresetBrowser/DefaultColourTags.h"
#include "jucecorvanelib/src/PresetBrowser/PopulationTasks.h"
#include "jucecorvanelib/src/graphics/CorvaneImageManager.h"
#include "jucecorvanelib/src/graphics/ImageSegmentsAtExit.h"
#include "jucecorvanelib/src/graphics/ZLookAndFeel.h"
#include "platform/vst2/Vst2Wrapper.h"
#include "platform/vst3/IPluginCompatibility.h"
#include "platform/vst3/ModuleEntry.h"
#include "platform/vst3/PluginFactory.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ProcessorDescriptors.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/OpenVst2Effects.h"
#include "wrapperlib/src/VST3/PluginCompatibility.h"
#include "wrapperlib/src/VST3/PluginIdentity.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"

#include <alsa/asoundlib.h>

#include <atomic>

namespace Corvane::WrapperLib
{

namespace
{
using Steinberg::PClassInfo;
using Steinberg::PClassInfo2;

std::atomic<std::int32_t> gModuleLoadCount{0};

const PClassInfo2& AudioModuleClassInfo()
{
    static const PClassInfo2 info(kAudioModuleClassId, PClassInfo::kManyInstances, kAudioModuleCategory,
                                  kProductName, 0, kSubCategories, "", Version::kFullText, kSdkVersionText);
    return info;
}

const PClassInfo2& CompatibilityClassInfo()
{
    static const PClassInfo2 info(Steinberg::IPluginCompatibility::iid.toTUID(), PClassInfo::kManyInstances,
                                  Steinberg::kPluginCompatibilityClass, kProductName, 0, kSubCategories, "",
                                  Version::kFullText, kSdkVersionText);
    return info;
}
} // namespace

bool InitDll()
{
    ++gModuleLoadCount;
    return true;
}

bool ExitDll()
{
    const std::int32_t left = --gModuleLoadCount;
    if (left <= 0)
        JuceCorvaneLib::PopulationTasks::StopAll(); // an abandoned instance's population ends with the module
    if (left <= 0)
        PluginMessageThread::Shutdown(); // never outlives the module
    return left >= 0;
}

bool ModuleEntry(void* moduleHandle)
{
    Steinberg::AttachModule(moduleHandle);
    return InitDll();
}

bool ModuleExit()
{
    return ExitDll();
}

std::int32_t GetModuleLoadCount()
{
    return gModuleLoadCount.load();
}

void ReleaseModuleGlobals()
{
    // The process ends with VST2 effects open, which its threads may still
    // call: what they use stays until the process is gone.
    if (OpenVst2Effects::Count() > 0)
        return;
    CSingleton<InstrumentParamDescArray>::DestroyInstance();
    CSingleton<ProcessorDescriptors>::DestroyInstance();
    CSingleton<JuceCorvaneLib::CompatibilityUpdateRegistry>::DestroyInstance();
    CSingleton<PerfLogger>::DestroyInstance();
    JuceCorvaneLib::ZLookAndFeel::DestroyInstance();
    JuceCorvaneLib::CorvaneImageManager::DestroyInstance();
    CSingleton<Resources>::DestroyInstance();
    CLog::ReleaseAtUnload();
    // The MIDI output ports list their devices through ALSA, whose global
    // configuration cache would otherwise stay allocated after the unload.
    snd_config_update_free_global();
}

Steinberg::IPluginFactory* GetPluginFactory()
{
    if (Steinberg::gPluginFactory != nullptr)
    {
        Steinberg::gPluginFactory->addRef();
        return Steinberg::gPluginFactory;
    }
    static const Steinberg::PFactoryInfo factoryInfo(kVendorName, kVendorUrl, kVendorEmail,
                                                     Steinberg::PFactoryInfo::kUnicode);
    auto* factory = new Steinberg::CPluginFactory(factoryInfo);
    factory->registerClass(&AudioModuleClassInfo(), &BaseController::createInstance);
    factory->registerClass(&CompatibilityClassInfo(), &PluginCompatibility::createInstance);
    Steinberg::gPluginFactory = factory;
    return factory;
}

bool IsPluginFactoryCreated()
{
    return Steinberg::gPluginFactory != nullptr;
}

namespace
{
// Trivially destructible: read while and after the statics go.
bool gStaticsGoing = false;

/** Any static of the module: it goes at the unload after the destructor
    function below, at the process's exit before it. */
struct StaticsGoingMark
{
    StaticsGoingMark() = default;
    StaticsGoingMark(const StaticsGoingMark&) = delete;
    StaticsGoingMark& operator=(const StaticsGoingMark&) = delete;
    ~StaticsGoingMark() { gStaticsGoing = true; }
} gStaticsGoingMark;

/** The tables the preset populations copy, made as the module loads: they
    go after the populations' registry (made with the first population)
    stopped them, at the process's exit too, where an open effect's
    population still runs. */
struct PopulationTables
{
    PopulationTables()
    {
        JuceCorvaneLib::DefaultColourTags();
        JuceCorvaneLib::DefaultTags();
    }
} gPopulationTables;

/** A destructor function runs at dlclose before the module's statics go
    (the C++ runtime destroys them from the module's first fini entry, run
    last), and at the process's exit after every module's statics went. So
    an unload closes the effects a host left open while everything they use
    is still there; an exiting process keeps them, as its threads may still
    call them. */
__attribute__((destructor)) void CloseVst2EffectsLeftAtUnload()
{
    if (!gStaticsGoing)
        OpenVst2Effects::CloseAll();
    else
        // The editors left open keep their images' shared segments: they
        // go with the process and the X server's hold.
        JuceCorvaneLib::ImageSegmentsAtExit::MarkForRemoval();
}
} // namespace

Vst2::AEffect* VSTPluginMain(Vst2::audioMasterCallback audioMaster)
{
    if (audioMaster == nullptr || audioMaster(nullptr, Vst2::audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
        return nullptr;
    // A host that loads only this entry never enters the module: each effect
    // counts as an entry while it lives, so that the instrument's message
    // thread runs there as under a VST3 host.
    InitDll();
    Steinberg::IPluginFactory* factory = GetPluginFactory();
    auto* token = new char;
    Vst2::AEffect* effect = Vst2::Vst2Wrapper::Create(factory, kAudioModuleClassId, kVst2UniqueId, audioMaster,
                                                      &OpenVst2Effects::Closed, token,
                                                      &OpenVst2Effects::EditorShown);
    factory->release();
    if (effect == nullptr)
    {
        delete token;
        ExitDll();
        return nullptr;
    }
    OpenVst2Effects::Add(token, effect);
    return effect;
}

} // namespace Corvane::WrapperLib

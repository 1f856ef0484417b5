#include "wrapperlib/src/VST3/PluginEntryPoints.h"

#include "basictools/log/CLog.h"
#include "basictools/perf/PerfLogger.h"
#include "basictools/resources/Resources.h"
#include "basictools/singleton/CSingleton.h"
#include "basictools/version/Version.h"
#include "jucecorvanelib/src/Preset/CompatibilityUpdates.h"
#include "jucecorvanelib/src/PresetBrowser/PopulationTasks.h"
#include "jucecorvanelib/src/graphics/CorvaneImageManager.h"
#include "jucecorvanelib/src/graphics/ZLookAndFeel.h"
#include "platform/vst2/Vst2Wrapper.h"
#include "platform/vst3/IPluginCompatibility.h"
#include "platform/vst3/ModuleEntry.h"
#include "platform/vst3/PluginFactory.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ProcessorDescriptors.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/PluginCompatibility.h"
#include "wrapperlib/src/VST3/PluginIdentity.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"

#include <alsa/asoundlib.h>

#include <atomic>
#include <map>
#include <mutex>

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
/** The VST2 effects the entry made that are still open: a host that unloads
    the module under effects it never closed (a scanner abandoning an
    instance) has them closed then, as effClose would, so that no thread of
    theirs (the message thread, the library's timer thread) runs on in the
    unmapped code. */
class OpenVst2Effects
{
public:
    OpenVst2Effects() { sOpen = this; }
    ~OpenVst2Effects()
    {
        std::map<const void*, Vst2::AEffect*> left;
        {
            const std::lock_guard<std::mutex> lock(mMutex);
            left.swap(mEffects);
        }
        sOpen = nullptr;
        if (!left.empty())
            CLOG("plugin", CLog::kWarning, "The module is unloaded with ", left.size(),
                 " VST2 effect(s) never closed: closing them");
        for (const auto& [token, effect] : left)
            effect->dispatcher(effect, Vst2::effClose, 0, 0, nullptr, 0.0f);
    }
    OpenVst2Effects(const OpenVst2Effects&) = delete;
    OpenVst2Effects& operator=(const OpenVst2Effects&) = delete;

    /** The effect's token: its closed hook's context. */
    void Add(const void* token, Vst2::AEffect* effect)
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mEffects.emplace(token, effect);
    }
    /** The effect's closed hook, whichever thread closes it. */
    static void Closed(void* token)
    {
        if (OpenVst2Effects* open = sOpen)
        {
            const std::lock_guard<std::mutex> lock(open->mMutex);
            open->mEffects.erase(token);
        }
        delete static_cast<char*>(token);
        ExitDll();
    }

private:
    static inline OpenVst2Effects* sOpen = nullptr;
    std::mutex mMutex;
    std::map<const void*, Vst2::AEffect*> mEffects;
};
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
                                                      &OpenVst2Effects::Closed, token);
    factory->release();
    if (effect == nullptr)
    {
        delete token;
        ExitDll();
        return nullptr;
    }
    // Made once the first effect is: after every static its making used,
    // so gone before them.
    static OpenVst2Effects open;
    open.Add(token, effect);
    return effect;
}

} // namespace Corvane::WrapperLib

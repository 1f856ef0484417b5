// The module's entry points: a factory of the one instrument class.

#include "plugin/tests/abortinginstrument/AbortingInstrument.h"
#include "platform/vst3/PluginFactory.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>

using namespace Steinberg;
using namespace Steinberg::Vst;

// C linkage keeps the names unmangled for the host's symbol lookup, and default visibility exports
// them even when the module is built with hidden symbols.
#define ABORTING_INSTRUMENT_EXPORT extern "C" __attribute__((visibility("default")))

ABORTING_INSTRUMENT_EXPORT bool ModuleEntry(void*)
{
    return true;
}

ABORTING_INSTRUMENT_EXPORT bool ModuleExit()
{
    return true;
}

ABORTING_INSTRUMENT_EXPORT IPluginFactory* PLUGIN_API GetPluginFactory()
{
    // Each caller gets a reference of its own to release: a later call adds one, while the first
    // call passes on the one made by new.
    if (gPluginFactory != nullptr)
    {
        gPluginFactory->addRef();
        return gPluginFactory;
    }
    static const PFactoryInfo info("Corvane", "https://corvane.example", "mailto:test@corvane.example",
                                   PFactoryInfo::kUnicode);
    auto* factory = new CPluginFactory(info);
    // kManyInstances lets a host create several instances; kVstAudioEffectClass is the category
    // hosts look for.
    const PClassInfo2 instrument(Corvane::PluginTests::AbortingInstrument::kClassId, PClassInfo::kManyInstances,
                                 kVstAudioEffectClass, "Aborting Instrument", 0, "Instrument|Synth", "Corvane",
                                 "1.0.0", kVstVersionString);
    factory->registerClass(&instrument, &Corvane::PluginTests::AbortingInstrument::Create);
    gPluginFactory = factory;
    return gPluginFactory;
}

#pragma once

// An interface of the plug-in's VST3 component, asked through JUCE's VST3
// hosting (the project's own statistics interfaces). The includer defines
// the interface's id (DEF_CLASS_IID) once in its program.

#include <juce_audio_processors/juce_audio_processors.h>

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>
#undef JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY

#include <utility>

namespace Corvane::Tools::Test
{

/** The component's Interface with a reference taken (the caller releases
    it), or null when the component offers none. */
template <typename Interface>
Interface* FindComponentInterface(juce::AudioPluginInstance& plugin)
{
    struct Finder : juce::ExtensionsVisitor
    {
        void visitVST3Client(const VST3Client& client) override
        {
            void* found = nullptr;
            if (Steinberg::Vst::IComponent* component = client.getIComponentPtr())
                if (component->queryInterface(Interface::iid, &found) == Steinberg::kResultOk)
                    interface = static_cast<Interface*>(found);
        }
        Interface* interface = nullptr;
    } finder;
    plugin.getExtensions(finder);
    return std::exchange(finder.interface, nullptr);
}

} // namespace Corvane::Tools::Test

#pragma once

// What the hosted instance's engine plays for one parameter, as a bundle
// benchmark reads it: the probe its controller offers to the project's own
// hosts, on the message thread.

#include "wrapperlib/src/VST3/IEngineValueProbe.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

namespace Corvane::Tools::Test
{

/** The instance's IEngineValueProbe, asked of its component as a host asks
    for an interface. The program defines the interface's id once
    (DEF_CLASS_IID). */
class HostedEngineProbe : private juce::ExtensionsVisitor
{
public:
    explicit HostedEngineProbe(juce::AudioPluginInstance& plugin) { plugin.getExtensions(*this); }
    ~HostedEngineProbe() override
    {
        if (mProbe != nullptr)
            mProbe->release();
    }
    HostedEngineProbe(const HostedEngineProbe&) = delete;
    HostedEngineProbe& operator=(const HostedEngineProbe&) = delete;

    bool IsReady() const { return mProbe != nullptr; }
    /** Whether the audio thread reads the parameter's engine value from now on. */
    bool Watch(Steinberg::Vst::ParamID id) { return mProbe->WatchEngineValue(id) == Steinberg::kResultOk; }
    /** The watched parameter's engine value, once a block read it. */
    std::optional<double> Value(Steinberg::Vst::ParamID id) const
    {
        Steinberg::Vst::ParamValue value = 0.0;
        if (mProbe->GetEngineValue(id, &value) != Steinberg::kResultOk)
            return std::nullopt;
        return value;
    }

private:
    void visitVST3Client(const VST3Client& client) override
    {
        void* found = nullptr;
        if (Steinberg::Vst::IComponent* component = client.getIComponentPtr())
            if (component->queryInterface(Corvane::WrapperLib::IEngineValueProbe::iid, &found) == Steinberg::kResultOk)
                mProbe = static_cast<Corvane::WrapperLib::IEngineValueProbe*>(found);
    }
    Corvane::WrapperLib::IEngineValueProbe* mProbe = nullptr;
};

} // namespace Corvane::Tools::Test

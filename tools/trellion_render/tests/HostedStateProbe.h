#pragma once

// The hosted instance's host state as a bundle test watches it: the probe
// its controller offers to the project's own hosts, which tells of every
// read of the state and counts the work that waited for a save to end.

#include "wrapperlib/src/VST3/IHostStateProbe.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>

namespace Corvane::Tools::Test
{

/** The instance's IHostStateProbe, asked of its component as a host asks
    for an interface. The program defines the interface's id once
    (DEF_CLASS_IID). */
class HostedStateProbe : private juce::ExtensionsVisitor
{
public:
    explicit HostedStateProbe(juce::AudioPluginInstance& plugin) { plugin.getExtensions(*this); }
    ~HostedStateProbe() override
    {
        if (mProbe == nullptr)
            return;
        mProbe->SetHostStateReadObserver(nullptr);
        mProbe->release();
    }
    HostedStateProbe(const HostedStateProbe&) = delete;
    HostedStateProbe& operator=(const HostedStateProbe&) = delete;

    bool IsReady() const { return mProbe != nullptr; }
    void Observe(Corvane::WrapperLib::IHostStateReadObserver* observer) { mProbe->SetHostStateReadObserver(observer); }
    std::int64_t WorkHeldForSaves() const { return mProbe->GetWorkHeldForSaves(); }

private:
    void visitVST3Client(const VST3Client& client) override
    {
        void* found = nullptr;
        if (Steinberg::Vst::IComponent* component = client.getIComponentPtr())
            if (component->queryInterface(Corvane::WrapperLib::IHostStateProbe::iid, &found) == Steinberg::kResultOk)
                mProbe = static_cast<Corvane::WrapperLib::IHostStateProbe*>(found);
    }
    Corvane::WrapperLib::IHostStateProbe* mProbe = nullptr;
};

} // namespace Corvane::Tools::Test

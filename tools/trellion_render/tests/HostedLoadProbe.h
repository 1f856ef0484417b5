#pragma once

// The hosted instance's preset loader as a bundle test watches it: the probe
// its controller offers to the project's own hosts, and an observer that
// holds the loader's worker at the steps a test reads the instance at.

#include "tools/trellion_render/tests/HostedEditController.h"
#include "wrapperlib/src/VST3/IPresetLoadProbe.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace Corvane::Tools::Test
{

using LoadStep = Corvane::WrapperLib::IPresetLoadObserver::Step;

/** The instance's IPresetLoadProbe, asked of its component as a host asks
    for an interface. The program defines the interface's id once
    (DEF_CLASS_IID). */
class HostedLoadProbe : private juce::ExtensionsVisitor
{
public:
    explicit HostedLoadProbe(juce::AudioPluginInstance& plugin) { plugin.getExtensions(*this); }
    ~HostedLoadProbe() override
    {
        if (mProbe == nullptr)
            return;
        mProbe->SetPresetLoadObserver(nullptr);
        mProbe->release();
    }
    HostedLoadProbe(const HostedLoadProbe&) = delete;
    HostedLoadProbe& operator=(const HostedLoadProbe&) = delete;

    bool IsReady() const { return mProbe != nullptr; }
    std::int64_t Count(LoadStep step) const { return mProbe->GetPresetLoadStepCount(step); }
    bool IsIdle() const { return mProbe->IsPresetLoaderIdle() != 0; }
    void Observe(Corvane::WrapperLib::IPresetLoadObserver* observer) { mProbe->SetPresetLoadObserver(observer); }

private:
    void visitVST3Client(const VST3Client& client) override
    {
        void* found = nullptr;
        if (Steinberg::Vst::IComponent* component = client.getIComponentPtr())
            if (component->queryInterface(Corvane::WrapperLib::IPresetLoadProbe::iid, &found) == Steinberg::kResultOk)
                mProbe = static_cast<Corvane::WrapperLib::IPresetLoadProbe*>(found);
    }
    Corvane::WrapperLib::IPresetLoadProbe* mProbe = nullptr;
};

/** Holds the loader's worker at the steps asked for, one at a time, until
    the test lets it go on: the instance is read with the worker standing
    there. Steps the message thread makes are never held. */
class LoaderLatch : public Corvane::WrapperLib::IPresetLoadObserver
{
public:
    explicit LoaderLatch(std::vector<LoadStep> held) : mHeld(std::move(held)) {}

    void PLUGIN_API OnPresetLoadStep(Step step, std::uint64_t, std::uint32_t) override
    {
        if (step == kApplied || std::find(mHeld.begin(), mHeld.end(), step) == mHeld.end() ||
            juce::MessageManager::existsAndIsCurrentThread())
            return;
        std::unique_lock<std::mutex> lock(mMutex);
        if (!mHolding)
            return;
        mAt = step;
        mChanged.notify_all();
        mChanged.wait(lock, [this] { return !mAt || !mHolding; });
        mAt.reset();
    }
    /** The step the worker is held at, if it is held. */
    std::optional<LoadStep> HeldAt()
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        return mAt;
    }
    /** Lets the held worker go on to its next step. */
    void Release()
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mAt.reset();
        mChanged.notify_all();
    }
    /** Holds nothing more. */
    void Stop()
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mHolding = false;
        mChanged.notify_all();
    }

private:
    const std::vector<LoadStep> mHeld;
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::optional<LoadStep> mAt;
    bool mHolding = true;
};

} // namespace Corvane::Tools::Test

#pragma once

// The hosted instrument's edit controller, reached as a host reaches it, for
// tests that call it from the host's other threads or read its own answers.

#include <juce_audio_processors/juce_audio_processors.h>

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>
#undef JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY

namespace Corvane::Tools::Test
{

class HostedEditController : private juce::ExtensionsVisitor
{
public:
    explicit HostedEditController(juce::AudioPluginInstance& plugin) { plugin.getExtensions(*this); }
    ~HostedEditController() override
    {
        if (mController != nullptr)
            mController->release();
    }
    HostedEditController(const HostedEditController&) = delete;
    HostedEditController& operator=(const HostedEditController&) = delete;

    bool IsReady() const { return mController != nullptr; }
    Steinberg::Vst::IEditController* operator->() const { return mController; }

    /** The host's id of a parameter of JUCE's hosting. */
    static Steinberg::Vst::ParamID IdOf(const juce::AudioProcessorParameter& parameter)
    {
        const auto* hosted = dynamic_cast<const juce::HostedAudioProcessorParameter*>(&parameter);
        return hosted != nullptr ? static_cast<Steinberg::Vst::ParamID>(hosted->getParameterID().getLargeIntValue())
                                 : Steinberg::Vst::kNoParamId;
    }
    /** The instrument's own value of a parameter (its getParamNormalized). */
    double Answer(const juce::AudioProcessorParameter& parameter) const
    {
        return mController->getParamNormalized(IdOf(parameter));
    }

    /** The hardware buttons whose hold acts on its own a second later (a
        long press likes the current preset): a burst that leaves one down
        changes the state after it ended, so a burst lifts them at its end,
        as a host's gesture would. */
    static bool IsHoldButton(const juce::AudioProcessorParameter& parameter)
    {
        const juce::String name = parameter.getName(64);
        // The host's names of "Validate Preset" and "Validate Filter".
        return name == "Select Preset" || name == "Add/Remove selected filter";
    }

private:
    void visitVST3Client(const VST3Client& client) override
    {
        void* controller = nullptr;
        if (Steinberg::Vst::IComponent* component = client.getIComponentPtr())
            if (component->queryInterface(Steinberg::Vst::IEditController::iid, &controller) == Steinberg::kResultOk)
                mController = static_cast<Steinberg::Vst::IEditController*>(controller);
    }
    Steinberg::Vst::IEditController* mController = nullptr;
};

} // namespace Corvane::Tools::Test

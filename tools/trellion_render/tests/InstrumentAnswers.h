#pragma once

// What the host and the hosted instrument say of every parameter and of the
// state at one moment, and where two such readings part, for tests that
// check the host, the instrument and its state agree.

#include "tools/trellion_render/tests/HostStateText.h"
#include "tools/trellion_render/tests/HostedEditController.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace Corvane::Tools::Test
{

/** The host ids of the instrument's controls: the parameters its state holds
    (a host automates them; the MIDI, MPE and keyboard-controller helpers it
    does not). */
inline std::vector<Steinberg::Vst::ParamID> ControlIds(const HostedEditController& controller)
{
    std::vector<Steinberg::Vst::ParamID> ids;
    for (Steinberg::int32 index = 0; index < controller->getParameterCount(); ++index)
    {
        Steinberg::Vst::ParameterInfo info{};
        if (controller->getParameterInfo(index, info) != Steinberg::kResultOk)
            continue;
        if ((info.flags & Steinberg::Vst::ParameterInfo::kCanAutomate) != 0 &&
            (info.flags & Steinberg::Vst::ParameterInfo::kIsReadOnly) == 0)
            ids.push_back(info.id);
    }
    return ids;
}

struct InstrumentAnswers
{
    /** Every parameter's value as the host keeps it, and as the instrument answers it. */
    std::map<Steinberg::Vst::ParamID, float> host;
    std::map<Steinberg::Vst::ParamID, double> instrument;
    /** The host's state blob, and the instrument's own bytes in it. */
    juce::MemoryBlock blob;
    std::string state;
};

inline InstrumentAnswers ReadAnswers(juce::AudioPluginInstance& plugin, const HostedEditController& controller)
{
    InstrumentAnswers answers;
    for (juce::AudioProcessorParameter* parameter : plugin.getParameters())
    {
        const Steinberg::Vst::ParamID id = HostedEditController::IdOf(*parameter);
        answers.host[id] = parameter->getValue();
        answers.instrument[id] = controller.Answer(*parameter);
    }
    plugin.getStateInformation(answers.blob);
    answers.state = ComponentState(answers.blob);
    return answers;
}

/** Where a reading parts from the reference: the controls' values in the
    host and the instrument against the reference instrument's, the
    instrument against the host for every parameter, and the state's bytes;
    empty when they agree. */
inline std::string AnswersApart(const InstrumentAnswers& now, const InstrumentAnswers& reference,
                                const std::vector<Steinberg::Vst::ParamID>& controls)
{
    std::string apart;
    int count = 0;
    const auto note = [&](const std::string& what) {
        if (count++ < 5)
            apart += what + "; ";
    };
    for (const Steinberg::Vst::ParamID id : controls)
    {
        const double wanted = reference.instrument.at(id);
        if (std::abs(static_cast<double>(now.host.at(id)) - wanted) > 1e-6)
            note("host " + std::to_string(id) + " " + std::to_string(now.host.at(id)) + " for " + std::to_string(wanted));
        if (std::abs(now.instrument.at(id) - wanted) > 1e-6)
            note("instrument " + std::to_string(id) + " " + std::to_string(now.instrument.at(id)) + " for " +
                 std::to_string(wanted));
    }
    for (const auto& [id, value] : now.host)
        if (std::abs(now.instrument.at(id) - static_cast<double>(value)) > 1e-6)
            note("instrument " + std::to_string(id) + " " + std::to_string(now.instrument.at(id)) + " against host " +
                 std::to_string(value));
    if (now.state != reference.state)
        note("the states differ");
    return count == 0 ? std::string() : std::to_string(count) + " apart: " + apart;
}

} // namespace Corvane::Tools::Test

#pragma once

#include "platform/vst3/SingleComponentEffect.h"

namespace Corvane::PluginTests
{

/** An instrument for the host checks' own test: silent while the host plays
    it live, it aborts in its first process call once the host renders
    offline (an export), so a check must see a crash of the instrument's
    module inside the host. */
class AbortingInstrument : public Steinberg::Vst::SingleComponentEffect
{
public:
    static const Steinberg::FUID kClassId;

    static Steinberg::FUnknown* Create(void* context);

    Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown* context) override;
    Steinberg::tresult PLUGIN_API setBusArrangements(Steinberg::Vst::SpeakerArrangement* inputs,
                                                     Steinberg::int32 numIns,
                                                     Steinberg::Vst::SpeakerArrangement* outputs,
                                                     Steinberg::int32 numOuts) override;
    Steinberg::tresult PLUGIN_API process(Steinberg::Vst::ProcessData& data) override;
};

} // namespace Corvane::PluginTests

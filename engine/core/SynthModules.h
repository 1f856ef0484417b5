#pragma once

#include "engine/core/IModuleRack.h"
#include "engine/dsp/amplifiers/OutputAmp.h"
#include "engine/dsp/envelopes/Envelope.h"
#include "engine/dsp/filters/MultimodeFilter.h"
#include "engine/dsp/mixer/SuperMixer.h"
#include "engine/dsp/oscillators/Oscillator.h"

#include <array>

namespace Corvane::Processor
{

/** The engine core's module records at their fixed places, and the rack
    through which SynthEngine::Dispatch updates them. Families the engine
    does not hold yet (modulation sources and effects) take their updates
    without effect. Modules are constructed with the record; their
    initialisation belongs to the engine's own initialisation.

    Threading: the engine's thread; Update never allocates, locks or logs. */
class SynthModules final : public IModuleRack
{
public:
    SynthModules() = default;
    SynthModules(const SynthModules&) = delete;
    SynthModules& operator=(const SynthModules&) = delete;

    void Update(ModuleId module, int instance, int code, const EngineMessage& message) noexcept override;
    void SetResonatorBand(int path, int band, float rawQuality, float gainDb) noexcept override;
    void AddSequencerUser() noexcept override;
    void ReleaseSequencerUser() noexcept override;

    std::array<Envelope, 8> envelopes;
    std::array<Oscillator, 9> oscillators;
    std::array<MultimodeFilter, 4> filters;
    SuperMixer mixer;
    std::array<OutputAmp, 2> amplifiers;
};

} // namespace Corvane::Processor

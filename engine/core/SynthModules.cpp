#include "engine/core/SynthModules.h"

namespace Corvane::Processor
{

namespace
{
/** Updates one instance of a module array; an instance outside it is ignored. */
template <typename Module, std::size_t N>
void UpdateInstance(std::array<Module, N>& modules, int instance, int code, const EngineMessage& message)
{
    if (instance >= 0 && static_cast<std::size_t>(instance) < N)
        modules[static_cast<std::size_t>(instance)].Update(message, code);
}

template <typename Module>
void UpdateSingle(Module& module, int instance, int code, const EngineMessage& message)
{
    if (instance == 0)
        module.Update(message, code);
}
} // namespace

void SynthModules::Update(ModuleId module, int instance, int code, const EngineMessage& message) noexcept
{
    switch (module)
    {
    case ModuleId::Envelope:
        UpdateInstance(envelopes, instance, code, message);
        break;
    case ModuleId::Oscillator:
        UpdateInstance(oscillators, instance, code, message);
        break;
    case ModuleId::MultimodeFilter:
        UpdateInstance(filters, instance, code, message);
        break;
    case ModuleId::SuperMixer:
        UpdateSingle(mixer, instance, code, message);
        break;
    case ModuleId::OutputAmp:
        UpdateInstance(amplifiers, instance, code, message);
        break;
    case ModuleId::Lfo:
        UpdateInstance(lfos, instance, code, message);
        break;
    case ModuleId::NoiseSource:
        UpdateSingle(noise, instance, code, message);
        break;
    case ModuleId::SampleHold:
        UpdateInstance(sampleHolds, instance, code, message);
        break;
    case ModuleId::StepSequencer:
        UpdateSingle(sequencer, instance, code, message);
        break;
    case ModuleId::EnvelopeFollower:
        UpdateInstance(followers, instance, code, message);
        break;
    case ModuleId::FormantFilter:
        UpdateSingle(formant, instance, code, message);
        break;
    case ModuleId::ResonatorBank:
        UpdateInstance(resonators, instance, code, message);
        break;
    case ModuleId::FrequencyShifter:
        UpdateSingle(shifter, instance, code, message);
        break;
    case ModuleId::RingModulator:
        UpdateSingle(ringModulator, instance, code, message);
        break;
    case ModuleId::Chorus:
        UpdateInstance(choruses, instance, code, message);
        break;
    case ModuleId::Phaser:
        UpdateInstance(phasers, instance, code, message);
        break;
    case ModuleId::StereoDelay:
        UpdateInstance(delays, instance, code, message);
        break;
    case ModuleId::TriggerDelay:
        UpdateSingle(triggerDelay, instance, code, message);
        break;
    }
}

void SynthModules::SetResonatorBand(int path, int band, float rawQuality, float gainDb) noexcept
{
    if (path >= 0 && path < static_cast<int>(resonators.size()))
        resonators[static_cast<std::size_t>(path)].SetBand(band, rawQuality, gainDb);
}

void SynthModules::AddSequencerUser() noexcept
{
    sequencer.AddUser();
}

void SynthModules::ReleaseSequencerUser() noexcept
{
    sequencer.ReleaseUser();
}

} // namespace Corvane::Processor

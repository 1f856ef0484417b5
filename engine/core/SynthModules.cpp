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

void SynthModules::SetVoiceCount(int voices) noexcept
{
    auto set = [voices](auto& modules) {
        for (auto& module : modules)
            module.SetVoiceCount(voices);
    };
    set(envelopes);
    set(oscillators);
    set(filters);
    set(amplifiers);
    set(lfos);
    set(sampleHolds);
    set(followers);
    mixer.SetVoiceCount(voices);
    noise.SetVoiceCount(voices);
    sequencer.SetVoiceCount(voices);
    formant.SetVoiceCount(voices);
    shifter.SetVoiceCount(voices);
    ringModulator.SetVoiceCount(voices);
    triggerDelay.SetVoiceCount(voices);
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

bool SynthModules::IsVcaActive(int vca) noexcept
{
    return envelopes[static_cast<std::size_t>(vca)].Flags().active != 0;
}

EnvelopeStage SynthModules::VcaStage(int vca, int voice) noexcept
{
    return envelopes[static_cast<std::size_t>(vca)].Stage(voice);
}

int SynthModules::BlocksSinceTrigger(int voice) noexcept
{
    return envelopes[0].BlocksSinceTrigger(voice);
}

int SynthModules::BlocksInRelease(int voice) noexcept
{
    return envelopes[0].BlocksInRelease(voice);
}

void SynthModules::EndVoice(int voice) noexcept
{
    for (Envelope& envelope : envelopes)
        envelope.EndVoice(voice);
}

} // namespace Corvane::Processor

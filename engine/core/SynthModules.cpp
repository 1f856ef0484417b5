/*
 * Owns the bulk operations on a fixed set of synthesiser modules: initialising them, changing
 * their sample rate or voice count, and running, clearing or resetting them. Parameter updates are
 * routed to one instance by module id and index, and a few envelope queries are answered for the
 * voice handling. Init has to succeed before the rest is useful, because it hands the modules
 * their configuration, including a history length that only the oscillators can supply. An
 * optional probe, shared by these paths, is told of initialisations, updates and the calls made
 * through Notify, and it can override an initialisation result.
 */
#include "engine/core/SynthModules.h"

#include "basictools/log/CLog.h"

namespace Corvane::Processor
{

namespace
{
// Envelopes 0 and 1 drive the VCAs; Init gives the follow-monophonic-trigger flag to those from
// index 2 upwards.
constexpr int kVcaEnvelopes = 2;

// Supplies the readable name for the initialisation error in the log.
const char* ModuleName(ModuleId module)
{
    switch (module)
    {
    case ModuleId::Envelope: return "Envelope";
    case ModuleId::Oscillator: return "Oscillator";
    case ModuleId::MultimodeFilter: return "Multimode filter";
    case ModuleId::SuperMixer: return "Mixer";
    case ModuleId::OutputAmp: return "Output amplifier";
    case ModuleId::Lfo: return "LFO";
    case ModuleId::NoiseSource: return "Noise source";
    case ModuleId::SampleHold: return "Sample and hold";
    case ModuleId::StepSequencer: return "Step sequencer";
    case ModuleId::EnvelopeFollower: return "Envelope follower";
    case ModuleId::FormantFilter: return "Formant filter";
    case ModuleId::ResonatorBank: return "Resonator bank";
    case ModuleId::FrequencyShifter: return "Frequency shifter";
    case ModuleId::RingModulator: return "Ring modulator";
    case ModuleId::Chorus: return "Chorus";
    case ModuleId::Phaser: return "Phaser";
    case ModuleId::StereoDelay: return "Stereo delay";
    case ModuleId::TriggerDelay: return "Trigger delay";
    }
    // Reached only by a value that matches no case, so the caller still gets a printable string
    // and never null.
    return "Module";
}

/** Updates one instance of a module array; an instance outside it is ignored. */
template <typename Module, std::size_t N>
void UpdateInstance(std::array<Module, N>& modules, int instance, int code, const EngineMessage& message)
{
    // With nine oscillators, instance 8 is the last one accepted; 9 or -1 leaves the array
    // untouched.
    if (instance >= 0 && static_cast<std::size_t>(instance) < N)
        modules[static_cast<std::size_t>(instance)].Update(message, code);
}

// Counterpart of UpdateInstance for modules that exist once: 0 is their only valid instance, and
// other numbers are ignored.
template <typename Module>
void UpdateSingle(Module& module, int instance, int code, const EngineMessage& message)
{
    if (instance == 0)
        module.Update(message, code);
}
} // namespace

int SynthModules::Init(const ModuleConfig& base)
{
    // A working copy, because the history length is filled in part way through and the caller's
    // configuration is const.
    ModuleConfig config = base;
    auto check = [this](ModuleId id, int instance, const ModuleConfig& used, int result) {
        // The module's Init has already run by now, as its result is an argument of this lambda.
        // The probe sees that result and returns the one to use, so it can turn a success into a
        // failure or the reverse.
        if (mProbe != nullptr)
            result = mProbe->OnModuleInit(id, instance, used, result);
        // Zero means success. The logged number counts from 1, so array index 0 is reported as 1.
        if (result != 0)
            CLOG("init", CLog::kError, ModuleName(id), " ", instance + 1, " cannot be initialised");
        return result == 0;
    };
    // The oscillators' step table fixes the history length every buffer keeps.
    for (int k = 0; k < static_cast<int>(oscillators.size()); ++k)
        if (!check(ModuleId::Oscillator, k, config, oscillators[k].Init(config, k + 1)))
            return 1;
    // Must follow the oscillator loop and precede the other modules. The lambdas below hold config
    // by reference, so they pass on this updated length.
    config.historyLength = oscillators[0].HistoryLength();
    for (int e = 0; e < static_cast<int>(envelopes.size()); ++e)
    {
        // A copy per envelope keeps the trigger flag out of the shared config that the later
        // modules receive.
        ModuleConfig envelopeConfig = config;
        envelopeConfig.followMonophonicTrigger = e >= kVcaEnvelopes ? 1 : 0;
        if (!check(ModuleId::Envelope, e, envelopeConfig, envelopes[e].Init(envelopeConfig)))
            return 1;
    }
    // Initialises an array in index order and gives up at the first failure, leaving later
    // elements untouched.
    auto each = [&](auto& modules, ModuleId id) {
        for (std::size_t i = 0; i < modules.size(); ++i)
            if (!check(id, static_cast<int>(i), config, modules[i].Init(config)))
                return false;
        return true;
    };
    auto one = [&](auto& module, ModuleId id) { return check(id, 0, config, module.Init(config)); };
    // The && chain is also the initialisation order: it short-circuits, so nothing after a failing
    // module is initialised. Modules that had already succeeded are not undone.
    const bool initialised =
        each(filters, ModuleId::MultimodeFilter) && one(mixer, ModuleId::SuperMixer) &&
        each(amplifiers, ModuleId::OutputAmp) && each(lfos, ModuleId::Lfo) && one(noise, ModuleId::NoiseSource) &&
        each(sampleHolds, ModuleId::SampleHold) && one(sequencer, ModuleId::StepSequencer) &&
        each(followers, ModuleId::EnvelopeFollower) && one(formant, ModuleId::FormantFilter) &&
        one(shifter, ModuleId::FrequencyShifter) && one(ringModulator, ModuleId::RingModulator) &&
        one(triggerDelay, ModuleId::TriggerDelay) && each(resonators, ModuleId::ResonatorBank) &&
        each(choruses, ModuleId::Chorus) && each(phasers, ModuleId::Phaser) && each(delays, ModuleId::StereoDelay);
    return initialised ? 0 : 1;
}

void SynthModules::SetSampleRate(float rate)
{
    auto each = [&](auto& modules, ModuleId id) {
        for (std::size_t i = 0; i < modules.size(); ++i)
        {
            // The probe is told before the module acts, so it has a record of the call even if the
            // rate change throws.
            Notify(id, static_cast<int>(i), ModuleOperation::SetSampleRate);
            modules[i].SetSampleRate(rate);
        }
    };
    auto one = [&](auto& module, ModuleId id) {
        Notify(id, 0, ModuleOperation::SetSampleRate);
        module.SetSampleRate(rate);
    };
    each(envelopes, ModuleId::Envelope);
    each(oscillators, ModuleId::Oscillator);
    each(filters, ModuleId::MultimodeFilter);
    one(mixer, ModuleId::SuperMixer);
    each(amplifiers, ModuleId::OutputAmp);
    each(lfos, ModuleId::Lfo);
    one(noise, ModuleId::NoiseSource);
    each(sampleHolds, ModuleId::SampleHold);
    one(sequencer, ModuleId::StepSequencer);
    each(followers, ModuleId::EnvelopeFollower);
    one(formant, ModuleId::FormantFilter);
    one(shifter, ModuleId::FrequencyShifter);
    one(ringModulator, ModuleId::RingModulator);
    one(triggerDelay, ModuleId::TriggerDelay);
    each(resonators, ModuleId::ResonatorBank);
    each(choruses, ModuleId::Chorus);
    each(phasers, ModuleId::Phaser);
    each(delays, ModuleId::StereoDelay);
}

// Runs the modulation sources first, then the envelopes, then the sound path, with the amplifiers
// last. The per-path effects (resonators, choruses, phasers and delays) take no part.
void SynthModules::SettlingPass() noexcept
{
    auto run = [this](auto& module, ModuleId id, int instance) {
        Notify(id, instance, ModuleOperation::Process);
        module.Process();
    };
    auto each = [&](auto& modules, ModuleId id) {
        for (std::size_t i = 0; i < modules.size(); ++i)
            run(modules[i], id, static_cast<int>(i));
    };
    each(lfos, ModuleId::Lfo);
    run(sequencer, ModuleId::StepSequencer, 0);
    run(triggerDelay, ModuleId::TriggerDelay, 0);
    for (int e = 0; e < static_cast<int>(envelopes.size()); ++e)
    {
        // Envelopes need their own loop because they are run through ProcessOrClear instead of
        // Process; the probe still sees an ordinary Process operation.
        Notify(ModuleId::Envelope, e, ModuleOperation::Process);
        envelopes[e].ProcessOrClear();
    }
    each(oscillators, ModuleId::Oscillator);
    each(filters, ModuleId::MultimodeFilter);
    run(mixer, ModuleId::SuperMixer, 0);
    run(noise, ModuleId::NoiseSource, 0);
    run(formant, ModuleId::FormantFilter, 0);
    run(ringModulator, ModuleId::RingModulator, 0);
    run(shifter, ModuleId::FrequencyShifter, 0);
    each(sampleHolds, ModuleId::SampleHold);
    each(followers, ModuleId::EnvelopeFollower);
    each(amplifiers, ModuleId::OutputAmp);
}

void SynthModules::Update(ModuleId module, int instance, int code, const EngineMessage& message) noexcept
{
    // The probe is called before the instance is range-checked, so it also sees updates that are
    // then ignored.
    if (mProbe != nullptr)
        mProbe->OnModuleUpdate(module, instance, code, message);
    // There is no default case: an id that matches none of these changes nothing.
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

// Passes the count on unchanged and without notifying the probe. The per-path effect arrays are
// not given a voice count.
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
    // Only the path is checked here, and one outside the array is ignored; band, quality and gain
    // go to the bank as received.
    if (path >= 0 && path < static_cast<int>(resonators.size()))
        resonators[static_cast<std::size_t>(path)].SetBand(band, rawQuality, gainDb);
}

// Neither this call nor ReleaseSequencerUser is reported to the probe.
void SynthModules::AddSequencerUser() noexcept
{
    sequencer.AddUser();
}

void SynthModules::ReleaseSequencerUser() noexcept
{
    sequencer.ReleaseUser();
}

void SynthModules::ResetPhasers() noexcept
{
    for (int p = 0; p < static_cast<int>(phasers.size()); ++p)
    {
        Notify(ModuleId::Phaser, p, ModuleOperation::Reset);
        phasers[p].Reset();
    }
}

void SynthModules::ClearEffectLines() noexcept
{
    // One index serves both arrays, so choruses and delays must keep the same length, currently
    // two. Each path's chorus is cleared before its delay.
    for (int p = 0; p < static_cast<int>(delays.size()); ++p)
    {
        Notify(ModuleId::Chorus, p, ModuleOperation::ClearLines);
        choruses[p].ClearLines();
        Notify(ModuleId::StereoDelay, p, ModuleOperation::ClearLines);
        delays[p].ClearLines();
    }
}

// The VCA number is used directly as an envelope index without a range check, so the caller must
// pass a valid one. The same holds for VcaStage.
bool SynthModules::IsVcaActive(int vca) noexcept
{
    return envelopes[static_cast<std::size_t>(vca)].Flags().active != 0;
}

EnvelopeStage SynthModules::VcaStage(int vca, int voice) noexcept
{
    return envelopes[static_cast<std::size_t>(vca)].Stage(voice);
}

// Envelope 0 is the timing reference for the voice, here and in BlocksInRelease; the second VCA
// envelope is not consulted.
int SynthModules::BlocksSinceTrigger(int voice) noexcept
{
    return envelopes[0].BlocksSinceTrigger(voice);
}

int SynthModules::BlocksInRelease(int voice) noexcept
{
    return envelopes[0].BlocksInRelease(voice);
}

// Ends the voice in all eight envelopes, not just the two VCA ones, so the modulation envelopes
// are told as well.
void SynthModules::EndVoice(int voice) noexcept
{
    for (Envelope& envelope : envelopes)
        envelope.EndVoice(voice);
}

} // namespace Corvane::Processor

#pragma once

#include "engine/core/IEngineProbe.h"
#include "engine/core/IModuleRack.h"
#include "engine/core/IVoiceEnvelopes.h"
#include "engine/dsp/amplifiers/OutputAmp.h"
#include "engine/dsp/effects/Chorus.h"
#include "engine/dsp/effects/FormantFilter.h"
#include "engine/dsp/effects/FrequencyShifter.h"
#include "engine/dsp/effects/Phaser.h"
#include "engine/dsp/effects/ResonatorBank.h"
#include "engine/dsp/effects/RingModulator.h"
#include "engine/dsp/effects/StereoDelay.h"
#include "engine/dsp/effects/TriggerDelay.h"
#include "engine/dsp/envelopes/Envelope.h"
#include "engine/dsp/filters/MultimodeFilter.h"
#include "engine/dsp/mixer/SuperMixer.h"
#include "engine/dsp/modulation/EnvelopeFollower.h"
#include "engine/dsp/modulation/Lfo.h"
#include "engine/dsp/modulation/NoiseSource.h"
#include "engine/dsp/modulation/SampleHold.h"
#include "engine/dsp/modulation/StepSequencer.h"
#include "engine/dsp/oscillators/Oscillator.h"

#include <array>

namespace Corvane::Processor
{

/** The engine core's module records at their fixed places, the rack
    through which SynthEngine::Dispatch updates them and the envelope view
    the voice handling reads. Modules are constructed with the record,
    initialised once by the engine's Init and destroyed with the record.
    An optional probe sees every module operation.

    Threading: the engine's thread; the rack calls, Notify and SettlingPass
    never allocate, lock or log. */
class SynthModules final : public IModuleRack, public IVoiceEnvelopes
{
public:
    SynthModules() = default;
    SynthModules(const SynthModules&) = delete;
    SynthModules& operator=(const SynthModules&) = delete;

    /** Initialises every module: the nine oscillators first (instance
        numbers 1..9), whose history length every other module then takes,
        the envelopes with their follow-monophonic-trigger flag (off for the
        VCA ones), then the rest. Stops at the first module that fails and
        returns non-zero. Allocates. */
    int Init(const ModuleConfig& config);
    /** Every module's rate operation; allocates only above the rate the
        delay memories were sized for. */
    void SetSampleRate(float rate);
    /** One process call of every voice module, active or not, so that the
        inactive ones apply their pending clear (after a rate change). */
    void SettlingPass() noexcept;

    void SetProbe(IEngineProbe* probe) { mProbe = probe; }
    IEngineProbe* Probe() const { return mProbe; }
    void Notify(ModuleId module, int instance, ModuleOperation operation) noexcept
    {
        if (mProbe != nullptr)
            mProbe->OnModuleCall(module, instance, operation);
    }

    void Update(ModuleId module, int instance, int code, const EngineMessage& message) noexcept override;
    void SetVoiceCount(int voices) noexcept override;
    void SetResonatorBand(int path, int band, float rawQuality, float gainDb) noexcept override;
    void AddSequencerUser() noexcept override;
    void ReleaseSequencerUser() noexcept override;
    void ResetPhasers() noexcept override;
    void ClearEffectLines() noexcept override;

    bool IsVcaActive(int vca) noexcept override;
    EnvelopeStage VcaStage(int vca, int voice) noexcept override;
    int BlocksSinceTrigger(int voice) noexcept override;
    int BlocksInRelease(int voice) noexcept override;
    void EndVoice(int voice) noexcept override;

    std::array<Envelope, 8> envelopes;
    std::array<Oscillator, 9> oscillators;
    std::array<MultimodeFilter, 4> filters;
    SuperMixer mixer;
    std::array<OutputAmp, 2> amplifiers;
    std::array<Lfo, 2> lfos;
    NoiseSource noise;
    std::array<SampleHold, 2> sampleHolds;
    StepSequencer sequencer;
    std::array<EnvelopeFollower, 4> followers;
    FormantFilter formant;
    FrequencyShifter shifter;
    RingModulator ringModulator;
    TriggerDelay triggerDelay;
    // One per output path.
    std::array<ResonatorBank, 2> resonators;
    std::array<Chorus, 2> choruses;
    std::array<Phaser, 2> phasers;
    std::array<StereoDelay, 2> delays;

private:
    IEngineProbe* mProbe = nullptr;
};

} // namespace Corvane::Processor

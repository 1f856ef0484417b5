#pragma once

#include "engine/dsp/contract/EngineMessage.h"

#include <cstdint>

namespace Corvane::Processor
{

/** The DSP module families the engine core owns. */
enum class ModuleId : std::int32_t
{
    Envelope,         ///< 8 instances: VCA1, VCA2, AUX1..AUX6
    Oscillator,       ///< 9
    MultimodeFilter,  ///< 4
    SuperMixer,       ///< 1
    OutputAmp,        ///< 2
    Lfo,              ///< 2
    NoiseSource,      ///< 1
    SampleHold,       ///< 2
    StepSequencer,    ///< 1
    EnvelopeFollower, ///< 4
    FormantFilter,    ///< 1
    ResonatorBank,    ///< 2, one per output path
    FrequencyShifter, ///< 1
    RingModulator,    ///< 1
    Chorus,           ///< 2, one per output path
    Phaser,           ///< 2, one per output path
    StereoDelay,      ///< 2, one per output path
    TriggerDelay,     ///< 1
};

/** How SynthEngine::Dispatch reaches the module records: each call names the
    module, its instance (0 = the first) and the module's own update code.
    Called on the engine's thread between blocks; implementations never
    allocate, lock or log. */
class IModuleRack
{
public:
    virtual ~IModuleRack() = default;

    virtual void Update(ModuleId module, int instance, int code, const EngineMessage& message) noexcept = 0;
    /** The voice count (1..32) of every module that keeps voices. */
    virtual void SetVoiceCount(int voices) noexcept = 0;
    /** ResonatorBank::SetBand on the bank of a path (0, 1). */
    virtual void SetResonatorBand(int path, int band, float rawQuality, float gainDb) noexcept = 0;
    /** An oscillator starts or stops following a sequencer row. */
    virtual void AddSequencerUser() noexcept = 0;
    virtual void ReleaseSequencerUser() noexcept = 0;
    /** Phaser::Reset on both paths' phasers. */
    virtual void ResetPhasers() noexcept = 0;
    /** The memories of both paths' choruses and stereo delays zeroed, without
        reallocating. */
    virtual void ClearEffectLines() noexcept = 0;
};

} // namespace Corvane::Processor

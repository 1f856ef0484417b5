#pragma once

#include "engine/core/IModuleRack.h"
#include "engine/core/ISynthCore.h"
#include "engine/core/IVoiceControl.h"
#include "engine/core/PatchRouter.h"
#include "engine/core/SynthCoreState.h"
#include "engine/core/SynthModules.h"
#include "engine/core/VoiceControl.h"
#include "engine/core/VoiceManager.h"

#include <cstdint>

namespace Corvane::Processor
{

/** The engine core: its module records, its voices and patch router, and
    the state it keeps for the block render. Dispatch applies each engine
    message of the parameter layer, either as an update of the owning module
    (through the module rack, with the module's own code) or by storing it in
    the core's state; cable values, notes and the voice operations go to the
    voice control.

    Threading: the engine's one caller at a time; Dispatch and SetCable never
    allocate, lock or log. */
class SynthEngine final : public ISynthCore
{
public:
    /** An engine driving its own module records, voices and router. */
    SynthEngine();
    /** An engine driving the given module records and voice control. */
    SynthEngine(IModuleRack& modules, IVoiceControl& voices);
    SynthEngine(const SynthEngine&) = delete;
    SynthEngine& operator=(const SynthEngine&) = delete;

    void SetSampleRate(float sampleRate) override;
    void Reset() override;
    void Dispatch(const EngineMessage& message) noexcept override;
    void SetCable(std::uint32_t parameter, float value) noexcept override;
    void NoteOn(int key, int velocity) noexcept override;
    void NoteOff(int key) noexcept override;
    void SetPolyPressure(int key, int pressure) noexcept override;
    void RenderBlock(const TimeInfo& time, float* left, float* right) noexcept override;

    /** The pitch ratio of key follower 1..4 for a voice's key; follower 0
        (keyboard without follower) gives 1. */
    float KeyPitch(int voice, int follower) const noexcept;

    const SynthCoreState& State() const { return mState; }
    SynthModules& Modules() { return mRecords; }
    /** The engine's own voices and router (the ones its default
        construction drives). */
    VoiceManager& Voices() { return mVoiceManager; }
    const VoiceManager& Voices() const { return mVoiceManager; }
    PatchRouter& Router() { return mRouter; }

private:
    void DispatchEnvelope(int envelope, const EngineMessage& message) noexcept;
    void DispatchOscillator(int oscillator, const EngineMessage& message) noexcept;
    void DispatchOscillatorRow(int oscillator, const EngineMessage& message) noexcept;
    void DispatchFilter(int filter, const EngineMessage& message) noexcept;
    void DispatchFilterAmounts(int filter, const EngineMessage& message) noexcept;
    void DispatchPolyphony(const EngineMessage& message) noexcept;
    void DispatchVolume(int path, const EngineMessage& message) noexcept;
    void DispatchStereoDelay(int path, const EngineMessage& message) noexcept;
    void DispatchDrift(const EngineMessage& message) noexcept;
    void DispatchCoreCode(const EngineMessage& message) noexcept;
    void UpdateAll(ModuleId module, int instances, int code) noexcept;

    SynthModules mRecords;
    VoiceManager mVoiceManager{mRecords, mRecords};
    PatchRouter mRouter{mRecords, mVoiceManager.Gates()};
    VoiceControl mVoiceControl{mVoiceManager, mRouter};
    IModuleRack& mModules;
    IVoiceControl& mVoices;
    SynthCoreState mState;
};

} // namespace Corvane::Processor

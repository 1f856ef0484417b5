#pragma once

#include "engine/core/IModuleRack.h"
#include "engine/core/ISynthCore.h"
#include "engine/core/IVoiceControl.h"
#include "engine/core/PatchRouter.h"
#include "engine/core/SynthCoreState.h"
#include "engine/core/SynthModules.h"
#include "engine/core/VoiceControl.h"
#include "engine/core/VoiceManager.h"
#include "engine/dsp/tables/SharedTableBuilder.h"

#include <array>
#include <cstdint>

namespace Corvane::Processor
{

/** The engine core: its module records, its voices and patch router, and
    the state it keeps for the block render. Dispatch applies each engine
    message of the parameter layer, either as an update of the owning module
    (through the module rack, with the module's own code) or by storing it in
    the core's state; cable values, notes and the voice operations go to the
    voice control.

    Init builds the shared tables and initialises every module once. Each
    block, RenderBlock runs the modules in their fixed order with the core's
    own steps between them: after the VCA envelopes, the voice pass ends the
    voices whose VCA envelopes are done and refreshes every sounding voice's
    oscillator pitch and filter cutoff; after the amplifiers, each output
    path sums its sounding voices into a mono block and runs resonator bank,
    pan, chorus or phaser and stereo delay. Path 1 is built in the caller's
    channels, path 2 in the core's own and added last.

    Threading: the engine's one caller at a time; Dispatch, SetCable, the
    notes and RenderBlock never allocate, lock or log. */
class SynthEngine final : public ISynthCore
{
public:
    /** An engine driving its own module records, voices and router. */
    SynthEngine();
    /** An engine driving the given module records and voice control. */
    SynthEngine(IModuleRack& modules, IVoiceControl& voices);
    SynthEngine(const SynthEngine&) = delete;
    SynthEngine& operator=(const SynthEngine&) = delete;

    /** The base key's pitch, the oscillators' free-running pitch. */
    static constexpr float kBaseKeyHz = VoiceManager::kBaseKeyHz;
    static constexpr float kFreeRunningHz = 500.0f;
    /** The filter cutoff glide, per block: 1 - exp(-20 B / rate). */
    static constexpr float kCutoffGlideRate = 20.0f;
    /** The time constant of the output paths' pan gains. */
    static constexpr float kPanSmoothingMs = 10.0f;

    bool Init() override;
    void SetSampleRate(float sampleRate) override;
    void Reset() override;
    void Dispatch(const EngineMessage& message) noexcept override;
    void SetCable(std::uint32_t parameter, float value) noexcept override;
    void NoteOn(int key, int velocity) noexcept override;
    void NoteOff(int key) noexcept override;
    void SetPolyPressure(int key, int pressure) noexcept override;
    void RenderBlock(const TimeInfo& time, float* left, float* right) noexcept override;
    int SequencerStep() const noexcept override { return mRecords.sequencer.CurrentStep(); }
    /** The voice of the newest note while it sounds: its input, and its
        envelope while the follower runs; silence otherwise. */
    void TraceFollower(int follower, float* input, float* envelope) noexcept override;

    /** The pitch ratio of key follower 1..4 for a voice's key; follower 0
        (keyboard without follower) gives 1. */
    float KeyPitch(int voice, int follower) const noexcept;

    float SampleRate() const { return mSampleRate; }
    float SamplesPerMs() const { return mSamplesPerMs; }
    float SamplePeriod() const { return mSamplePeriod; }
    float CutoffGlide() const { return mCutoffGlide; }
    /** The smoothed cutoff of filter 0..3 (FREQ_FILTREn in Hz, gliding). */
    float SmoothedCutoff(int filter) const { return mSmoothedCutoff[static_cast<std::size_t>(filter)]; }
    /** The pan gains of path 0..1 as last applied (left, right). */
    float PanGain(int path, int side) const { return mPaths[static_cast<std::size_t>(path)].gains[side]; }
    /** A probe that sees every module operation (null: none). */
    void SetProbe(IEngineProbe* probe) { mRecords.SetProbe(probe); }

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

    /** The rate, rate / 1000, 1 / rate and the rate-dependent coefficients. */
    void StoreRate(float sampleRate) noexcept;
    /** The sequencer's pitch ratio that a row choice (0 none, 1..4) selects. */
    float SequencerRatio(int row) const noexcept;
    void VoicePass() noexcept;
    bool IsVoiceDone(int voice) noexcept;
    void RefreshOscillator(int oscillator) noexcept;
    void RefreshFilter(int filter) noexcept;
    /** KeyPitch for the per-block refreshes: the ratio is kept per follower
        and voice and recomputed only when the key, slope or step change. */
    float RefreshKeyPitch(int voice, int follower) noexcept;
    void RenderPath(int path, float* left, float* right) noexcept;
    /** The sounding voice that plays the newest note's key, or -1. */
    int TracedVoice() const noexcept;
    /** Every gate off, every voice free and every envelope stage Idle. */
    void FreeAllVoices() noexcept;
    template <typename Call>
    void Run(ModuleId module, int instance, Call&& call) noexcept
    {
        mRecords.Notify(module, instance, ModuleOperation::Process);
        call();
    }
    template <typename Module>
    void RunIfActive(ModuleId module, int instance, Module& record) noexcept
    {
        if (record.Flags().active != 0)
            Run(module, instance, [&] { record.Process(); });
    }

    /** One output path's block and its smoothed pan gains (left, right). */
    struct PathBuffers
    {
        std::array<float, kBlockSize> mono{};
        std::array<float, kBlockSize> left{};
        std::array<float, kBlockSize> right{};
        float gains[2] = {0.5f, 0.5f};
    };

    SynthModules mRecords;
    VoiceManager mVoiceManager{mRecords, mRecords};
    PatchRouter mRouter{mRecords, mVoiceManager.Gates()};
    VoiceControl mVoiceControl{mVoiceManager, mRouter};
    IModuleRack& mModules;
    IVoiceControl& mVoices;
    SynthCoreState mState;

    bool mInitialised = false;
    float mSampleRate = kDefaultSampleRate;
    float mSamplesPerMs = kDefaultSampleRate / 1000.0f;
    float mSamplePeriod = 1.0f / kDefaultSampleRate;
    float mCutoffGlide = 0.0f;
    float mPanCoefficient = 0.0f;
    std::array<float, SynthCoreState::kFilters> mSmoothedCutoff{};
    std::array<PathBuffers, SynthCoreState::kPaths> mPaths{};

    /** A follower's ratio for one voice and what it was computed from. */
    struct KeptPitch
    {
        int key = kNoKeptKey;
        float slope = 0.0f;
        bool step = false;
        float ratio = 1.0f;
    };
    static constexpr int kNoKeptKey = -1000;
    std::array<std::array<KeptPitch, kVoiceSlots>, SynthCoreState::kKeyFollowers> mKeptPitches{};
    /** The key of the newest note, the one the followers' display traces. */
    int mTracedKey = -1;
};

} // namespace Corvane::Processor

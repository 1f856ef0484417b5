#pragma once

#include "engine/dsp/contract/CableInput.h"
#include "engine/dsp/contract/DspConstants.h"
#include "engine/dsp/contract/EngineMessage.h"
#include "engine/dsp/contract/ModuleConfig.h"
#include "engine/dsp/contract/ModuleVoiceState.h"
#include "engine/dsp/contract/OutputGroupFlags.h"
#include "engine/dsp/contract/VoiceBuffers.h"
#include "engine/dsp/envelopes/EnvelopeLanes.h"

#include <array>
#include <cstdint>

namespace Corvane::Processor
{

enum class EnvelopeStage : std::int32_t
{
    Restart = 65,
    Attack = 66,
    Decay = 67,
    Sustain = 68,
    Release = 70,
    Finished = 72,
    Idle = 73,
    Slope = 74,
};

/** Per-voice exponential envelope: attack to a peak, optional slope segment,
    decay to sustain, release; with loop, restart-from-zero and hold. Eight
    instances (VCA1, VCA2, AUX1..AUX6); the VCA ones decide how long a voice
    lives. Driven by the engine core on the audio thread; Process never
    allocates, locks or logs. */
class Envelope
{
public:
    /** Update codes and the message slots they read. */
    static constexpr int kCodeSettings = 54; ///< f: times (ms) and levels; i: loop, restart
    static constexpr int kCodeHold = 55;     ///< i[kHold]
    enum FloatSlot
    {
        kAttackMs = 0,
        kSlopeMs = 1,
        kDecayMs = 2,
        kReleaseMs = 3,
        kSlopeLevel = 4,
        kSustainLevel = 5,
    };
    enum IntSlot
    {
        kLoop = 0,
        kRestart = 1,
        kHold = 2,
    };

    static constexpr float kMinAttackMs = 0.3f;
    static constexpr float kMinSlopeMs = 1.0f;
    static constexpr float kMinDecayMs = 1.0f;
    static constexpr float kMinReleaseMs = 10.0f;

    Envelope();
    ~Envelope();
    Envelope(const Envelope&) = delete;
    Envelope& operator=(const Envelope&) = delete;

    void Construct();
    /** Returns 0, or 1 when the buffers cannot be allocated. */
    int Init(const ModuleConfig& config);
    void Update(const EngineMessage& message, int code);
    /** Runs Process while active, else clears once. */
    void ProcessOrClear();
    void Process();
    void SetSampleRate(float rate);
    void Destroy();

    void SetVoiceCount(int voices);

    // Ports, bindings and the state the core reads.
    ModuleVoiceState& Output(int voice) { return mPorts[voice]; }
    CableInput& TriggerInput() { return mTrigger; }
    OutputGroupFlags& Flags() { return mFlags; }
    float* OutputData(int voice) { return mBuffers.Data(voice); }

    EnvelopeStage Stage(int voice) const { return mVoices[voice].stage; }
    int BlocksSinceTrigger(int voice) const { return mVoices[voice].blocksSinceTrigger; }
    int BlocksInRelease(int voice) const { return mVoices[voice].blocksInRelease; }
    float Peak(int voice) const { return mVoices[voice].peak; }
    std::int32_t LoopFlag(int voice) const { return mVoices[voice].loopFlag; }
    std::int32_t PreviousGate(int voice) const { return mVoices[voice].previousGate; }

    /** The core's voice end: Idle, loop flag and previous gate cleared. */
    void EndVoice(int voice);
    /** Every voice back to Idle (sample-rate change). */
    void ResetVoices();

private:
    struct Voice
    {
        EnvelopeStage stage = EnvelopeStage::Idle;
        std::int32_t loopFlag = 0;
        std::int32_t previousGate = 0;
        float peak = 1.0f;
        float lastOutput = 0.0f;
        std::int32_t blocksSinceTrigger = 0;
        std::int32_t blocksInRelease = 0;
    };

    void EvaluateGate(int voice);
    /** The voice's block up to its first segment, which the lanes then run. */
    void StartVoice(int voice);
    /** Sets a lane's segment for the voice's stage, starting from y. */
    void SetSegment(int voice, float y);
    void FinishVoices();
    /** Ports of the voices in `published` read the lanes' rows; the others' are taken back. */
    void PublishRows(std::uint32_t published);
    static void OnArrival(void* context, int lane, int sample);
    void RecomputeCoefficients();
    void ClearAll();

    VoiceBuffers<float> mBuffers;
    EnvelopeLanes mLanes;
    std::array<bool, kVoiceSlots> mEndsInRelease{}; ///< the block ends in a (not held) release
    std::array<bool, kVoiceSlots> mRestarting{};
    std::array<float, kBlockLength> mIdleLane{}; ///< what lanes without a voice write
    std::uint32_t mPublishedRows = 0;            ///< the voices whose ports hold the lanes' rows
    static_assert(kVoiceSlots <= 32, "one bit a voice");
    std::array<ModuleVoiceState, kVoiceSlots> mPorts;
    std::array<Voice, kVoiceSlots> mVoices;
    CableInput mTrigger{PortKindBit(PortKind::Gate)};
    OutputGroupFlags mFlags;

    int mBlock = kBlockLength;
    int mHistory = kHistoryLength;
    int mVoiceCount = 3;

    float mSampleRate = kDefaultSampleRate;
    float mSamplesPerMs = kDefaultSampleRate / 1000.0f;
    float mSamplePeriod = 1.0f / kDefaultSampleRate;
    float mBlocksPerMs = kDefaultSampleRate / 1000.0f / kBlockLength;
    float mMsPerBlock = 1.0f / mBlocksPerMs;

    float mAttackMs = 0.0f;
    float mSlopeMs = 0.0f;
    float mDecayMs = 0.0f;
    float mReleaseMs = 0.0f;
    float mSlopeLevel = 1.0f;
    float mSustainLevel = 1.0f;
    float mAttackCoefficient = 1.0f;
    float mSlopeCoefficient = 1.0f;
    float mDecayCoefficient = 1.0f;
    float mReleaseCoefficient = 1.0f;
    // Fixed per-sample values taken at 44.1 kHz (0.2 ms and 2 ms); kept at every rate.
    float mRestartCoefficient = 0.10718749f;
    float mSustainCoefficient = 0.011273837f;
    float mStageThreshold = 0.001f;
    float mReleaseThreshold = 0.0001f;
    float mAttackTargetFactor = 1.0f;
    float mReleaseFloor = 0.0f;
    std::int32_t mLoop = 0;
    std::int32_t mRestart = 0;
    std::int32_t mHold = 0;
    std::int32_t mFollowMonophonicTrigger = 0;
};

} // namespace Corvane::Processor

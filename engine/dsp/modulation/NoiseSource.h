#pragma once

#include "engine/dsp/contract/CableInput.h"
#include "engine/dsp/contract/DspConstants.h"
#include "engine/dsp/contract/EngineMessage.h"
#include "engine/dsp/contract/ModuleConfig.h"
#include "engine/dsp/contract/ModuleVoiceState.h"
#include "engine/dsp/contract/OutputGroupFlags.h"
#include "engine/dsp/contract/VoiceBuffers.h"
#include "engine/dsp/modulation/ModulationCommon.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Corvane::Processor
{

/** Per-voice noise: two white noises from chaotic logistic maps (each voice
    has its own seeds), two pink noises filtered from them, and a one-pole
    low-pass and high-pass that filter whatever is patched into their inputs.
    One instance, run after the mixer while active. Driven by the core on the
    audio thread; Process never allocates, locks or logs. */
class NoiseSource
{
public:
    enum Output
    {
        kWhite1 = 0,
        kWhite2 = 1,
        kPink1 = 2,
        kPink2 = 3,
        kLowPass = 4,
        kHighPass = 5,
        kOutputCount = 6,
    };
    enum Input
    {
        kLowPassInput = 0,
        kHighPassInput = 1,
        kInputCount = 2,
    };

    /** Update codes. Slots: code 36 i[0] voice count; code 38 voice
        message.index, i[0] state; code 39 f[kLowPassHz], f[kHighPassHz]. */
    static constexpr int kCodeVoiceCount = 36;
    static constexpr int kCodeVoiceState = 38;
    static constexpr int kCodeFrequencies = 39;
    enum FloatSlot
    {
        kLowPassHz = 0,
        kHighPassHz = 1,
    };

    NoiseSource();
    ~NoiseSource();
    NoiseSource(const NoiseSource&) = delete;
    NoiseSource& operator=(const NoiseSource&) = delete;

    void Construct();
    /** Returns 0, or 1 when the buffers cannot be allocated. */
    int Init(const ModuleConfig& config);
    void Update(const EngineMessage& message, int code);
    /** One block while active; called inactive (the settling pass) it clears once. */
    void Process();
    void SetSampleRate(float rate);
    void Destroy();

    void SetVoiceCount(int voices);

    ModuleVoiceState& Port(Output output, int voice) { return mPorts[output][voice]; }
    CableInput& InputBinding(Input input) { return mInputs[input]; }
    OutputGroupFlags& Flags() { return mFlags; }
    /** The router's per-output reader counts (once per voice bound): an
        unread output is not computed. */
    void AddOutputReader(Output output) { mOutputReaders.Add(output); }
    void RemoveOutputReader(Output output) { mOutputReaders.Remove(output); }

    float LowPassPole() const { return mLowPass.pole; }
    float LowPassPoleTarget() const { return mLowPass.target; }
    float HighPassPole() const { return mHighPass.pole; }

private:
    struct Pole
    {
        float frequency = 0.0f;
        float target = 1.0f;
        float pole = 1.0f;
    };

    /** Seven states of the pink filter, in double as the maps. */
    struct PinkState
    {
        std::array<double, 7> b{};
    };

    struct Voice
    {
        std::int32_t state = kVoiceFree;
        std::array<double, 2> map{};    ///< logistic map states of noise 1 and 2
        std::array<double, 2> factor{}; ///< 4 a of each map
        std::array<PinkState, 2> pink;
        float lowPass = 0.0f;
        float highPass = 0.0f;
        float highPassPrevious = 0.0f;
    };

    /** Voices computed side by side: each map is a chain of dependent
        multiplies, so several voices' chains run at once. */
    static constexpr int kLanes = 4;

    bool IsUsed(Output output) const { return mOutputReaders.IsUsed(output); }
    void SetFrequency(Pole& pole, float frequency) const;
    /** Noise n (0, 1) of the listed voices: white and its pink, writing only
        the outputs read. */
    void RunNoise(int noise, const int* voices, int count);
    void RunPink(const float* white, float* out, PinkState& state) const;
    void RunLowPass(int voice);
    void RunHighPass(int voice);
    void ClearAll();

    std::array<VoiceBuffers<float>, kOutputCount> mBuffers;
    std::array<std::array<ModuleVoiceState, kVoiceSlots>, kOutputCount> mPorts;
    std::array<CableInput, kInputCount> mInputs;
    std::array<Voice, kVoiceSlots> mVoices;
    OutputReaders<kOutputCount> mOutputReaders;
    std::unique_ptr<float[]> mScratch; ///< per lane, the white block when only the pink is read
    OutputGroupFlags mFlags;

    int mBlock = kBlockLength;
    int mHistory = kHistoryLength;
    int mVoiceCount = 3;
    float mSampleRate = kDefaultSampleRate;
    float mSamplePeriod = 1.0f / kDefaultSampleRate;
    float mPoleCoefficient = 0.0f;
    Pole mLowPass;
    Pole mHighPass;
};

} // namespace Corvane::Processor

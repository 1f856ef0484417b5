#pragma once

#include "engine/dsp/amplifiers/AmplifierLanes.h"
#include "engine/dsp/amplifiers/SoftClipper.h"
#include "engine/dsp/contract/CableInput.h"
#include "engine/dsp/contract/DspConstants.h"
#include "engine/dsp/contract/EngineMessage.h"
#include "engine/dsp/contract/ModuleConfig.h"
#include "engine/dsp/contract/ModuleVoiceState.h"
#include "engine/dsp/contract/OutputGroupFlags.h"
#include "engine/dsp/contract/VoiceBuffers.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Corvane::Processor
{

/** The per-voice VCA at the end of an output path: removes DC from its audio
    input, multiplies it by its VCA envelope, an exponential amplitude
    modulation and a smoothed master volume, and can soft-clip the result.
    Two instances; the core sums their voices into the output paths. Driven
    on the audio thread; Process never allocates, locks or logs. */
class OutputAmp
{
public:
    enum Input
    {
        kAudio = 0,
        kAm = 1,
        kEnvelope = 2, ///< bound by the core to the VCA envelope of the same number
        kInputCount = 3,
    };

    /** Update codes. Slots: code 100 i[0] voice count; code 101 voice
        message.index, i[0] state; code 102 f[0] AM amount -1..1; code 103
        i[0] clip; code 112 f[0] volume in dB. */
    static constexpr int kCodeVoiceCount = 100;
    static constexpr int kCodeVoiceState = 101;
    static constexpr int kCodeAmAmount = 102;
    static constexpr int kCodeClip = 103;
    static constexpr int kCodeRunAllVoices = 104;
    static constexpr int kCodeRunSoundingVoices = 105;
    static constexpr int kCodeVolume = 112;

    /** An exponential AM exponent beyond its value at full amount and a
        full-scale modulator would only drive the gain to infinity. */
    static constexpr float kMaxAmExponent = 2.0f;

    OutputAmp();
    ~OutputAmp();
    OutputAmp(const OutputAmp&) = delete;
    OutputAmp& operator=(const OutputAmp&) = delete;

    void Construct();
    /** Returns 0, or 1 when the buffers cannot be allocated. */
    int Init(const ModuleConfig& config);
    void Update(const EngineMessage& message, int code);
    /** One block while active, else clears once. */
    void Process();
    void SetSampleRate(float rate);
    void Destroy();

    void SetVoiceCount(int voices);

    ModuleVoiceState& Output(int voice) { return mPorts[voice]; }
    const float* OutputData(int voice) const { return mOutputs.Data(voice); }
    CableInput& InputBinding(Input input) { return mInputs[input]; }
    OutputGroupFlags& Flags() { return mFlags; }
    SoftClipper& Clipper() { return mClipper; }
    float Volume() const { return mVolume; }

private:
    /** The voice's envelope times its AM for the block (the envelope itself without AM). */
    const float* VoiceGain(int voice);
    void ClearAll();

    VoiceBuffers<float> mOutputs;
    std::unique_ptr<float[]> mWork;
    std::array<ModuleVoiceState, kVoiceSlots> mPorts;
    std::array<CableInput, kInputCount> mInputs;
    OutputGroupFlags mFlags;
    SoftClipper mClipper;

    std::array<std::int32_t, kVoiceSlots> mVoiceStates{};
    std::array<float, kVoiceSlots> mDcStates{};
    std::array<float, kVoiceSlots> mAmStates{};
    std::array<std::int32_t, kVoiceSlots> mNonSilent{};
    AmplifierLanes mLanes;
    std::array<float, kBlockLength> mIdleLane{}; ///< what lanes without a voice read and write

    int mBlock = kBlockLength;
    int mHistory = kHistoryLength;
    int mVoiceCount = 3;
    float mSampleRate = kDefaultSampleRate;
    float mAmAmount = 0.0f;
    std::int32_t mRunAllVoices = 0;
    float mVolumeTarget = 0.0f;
    float mVolume = 0.0f;
    std::int32_t mClip = 0;
    float mDcPole = 0.0f;
    float mAmSampleCoefficient = 0.0f;
    float mAmBlockCoefficient = 0.0f;
    float mVolumeCoefficient = 0.0f;
};

} // namespace Corvane::Processor

#pragma once

#include "engine/dsp/contract/CableInput.h"
#include "engine/dsp/contract/DspConstants.h"
#include "engine/dsp/contract/EngineMessage.h"
#include "engine/dsp/contract/ModuleConfig.h"
#include "engine/dsp/contract/ModuleVoiceState.h"
#include "engine/dsp/contract/OutputGroupFlags.h"
#include "engine/dsp/contract/VoiceBuffers.h"
#include "engine/dsp/filters/BiquadDesign.h"
#include "engine/dsp/filters/BiquadLanes.h"
#include "engine/dsp/tables/LookupTable.h"
#include "engine/include/FormantFilterDesign.h"

#include <array>
#include <cstdint>

namespace Corvane::Processor
{

/** Polyphonic formant filter: four peaking (bell) filters in series on one
    audio input per voice. The formants' frequency, gain and quality are set
    one by one or all at once from one of five vowels; each formant's three
    values and the vowel choice can be modulated per voice. One instance, run
    only while its output is patched; Process never allocates, locks or logs. */
class FormantFilter
{
public:
    static constexpr int kFormants = FormantFilterDesign::kFormants;
    static constexpr int kVowels = FormantFilterDesign::kVowels;

    /** Cable inputs: audio, vowel modulation, then per formant its frequency,
        gain and resonance modulation (FormantInput). */
    enum Input
    {
        kAudio = 0,
        kVowel = 1,
        kInputCount = 2 + 3 * kFormants,
    };
    enum Modulation
    {
        kFrequency = 0,
        kGain = 1,
        kResonance = 2,
    };
    static constexpr Input FormantInput(int formant, Modulation modulation)
    {
        return static_cast<Input>(2 + 3 * formant + modulation);
    }

    /** Update codes. Slots: code 132 i[0] voice count; code 134 voice
        message.index, i[0] gate (the voice's engine state); codes 135 and 136
        address formant message.index (0..3) and share one record: 135 f[0]
        frequency Hz, f[1] gain dB, f[2] quality; 136 f[3] FM, f[4] gain
        modulation and f[5] resonance modulation amounts (-1..1); code 137
        f[0] vowel position 0..1, f[1] vowel-modulation amount. */
    static constexpr int kCodeVoiceCount = 132;
    static constexpr int kCodeGate = 134;
    static constexpr int kCodeFormant = 135;
    static constexpr int kCodeFormantAmounts = 136;
    static constexpr int kCodeVowel = 137;

    static constexpr float kMinQuality = FormantFilterDesign::kMinQuality;
    /** A gain modulated below this would make the design overflow. */
    static constexpr float kMinModulatedGainDb = -100.0f;
    static constexpr float kMaxModulatedGainDb = 30.0f;

    using Formant = FormantFilterDesign::Formant;

    FormantFilter();
    ~FormantFilter();
    FormantFilter(const FormantFilter&) = delete;
    FormantFilter& operator=(const FormantFilter&) = delete;

    void Construct();
    /** Returns 0, or 1 when the buffers cannot be allocated. */
    int Init(const ModuleConfig& config);
    void Update(const EngineMessage& message, int code);
    void Process();
    /** Rate and coefficient glide; every formant is designed afresh at its
        next use. */
    void SetSampleRate(float rate);
    void Destroy();

    void SetVoiceCount(int voices);

    ModuleVoiceState& Output(int voice) { return mPorts[voice]; }
    CableInput& InputBinding(Input input) { return mInputs[input]; }
    OutputGroupFlags& Flags() { return mFlags; }

    const Formant& FormantSetting(int formant) const { return mBank.Band(formant); }
    bool IsEnabled(int voice, int formant) const { return mVoices[voice].formants[formant].enabled; }
    const BiquadCoefficients& Coefficients(int voice, int formant) const
    {
        return mVoices[voice].formants[formant].coefficients;
    }
    const BiquadCoefficients& CoefficientTargets(int voice, int formant) const
    {
        return mVoices[voice].formants[formant].targets;
    }
    /** Frequency, gain and quality of the last design for a voice's formant. */
    const Formant& DesignInputs(int voice, int formant) const { return mVoices[voice].formants[formant].design; }
    float SampleRate() const { return mSampleRate; }

private:
    struct VoiceFormant
    {
        bool enabled = false;
        std::int32_t state = kVoiceFree;
        Formant design;
        BiquadCoefficients coefficients = BiquadDesign::kBypass;
        BiquadCoefficients targets = BiquadDesign::kBypass;
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    };
    struct Voice
    {
        std::int32_t gate = kVoiceFree;
        bool processed = true;
        float vowelApplied = -1.0f;
        std::array<VoiceFormant, kFormants> formants{};
    };
    struct Amounts
    {
        float frequency = 0.0f;
        float gain = 0.0f;
        float resonance = 0.0f;
    };

    /** Designs a sounding voice's formants for the block and puts the
        enabled ones into the lanes; returns the voice's audio input, null
        when it is not patched (the voice is then silent). */
    const float* PrepareVoice(int voice);
    /** A formant's lane for the block: its state, targets and distances. */
    void UseLane(int voice, int formant);
    /** A formant's state and coefficients back from its lane. */
    void TakeLane(int voice, int formant);
    void LoadVowel(float position);
    void EnableForAllVoices(int formant);
    /** The first sample of a bound modulation input for a voice, 0 when unbound. */
    bool ReadModulation(Input input, int voice, float& value) const;
    void Design(const Formant& setting, BiquadCoefficients& out) const;

    VoiceBuffers<float> mOutputs;
    std::array<ModuleVoiceState, kVoiceSlots> mPorts;
    std::array<CableInput, kInputCount> mInputs;
    std::array<Voice, kVoiceSlots> mVoices;
    OutputGroupFlags mFlags;

    /** The block's formants side by side: formant k of voice v is lane
        mLanes[k * kVoiceSlots + v], running where bit v of mRunning[k] is
        set; the voices' samples pass the four formants in mRows. */
    std::array<BiquadLane, kFormants * kVoiceSlots> mLanes{};
    std::array<std::uint32_t, kFormants> mRunning{};
    alignas(64) std::array<std::array<float, kVoiceSlots>, kBlockLength> mRows{};
    /** Where lanes without a voice read and write. */
    std::array<float, kBlockLength> mIdleLane{};

    LookupTable mExp512;
    LookupTable mTangent;

    /** The formants in use and the vowel setting. */
    FormantFilterDesign::FormantBank mBank;
    std::array<Amounts, kFormants> mAmounts{};
    float mVowelAmount = 0.0f;

    int mBlock = kBlockLength;
    int mHistory = kHistoryLength;
    int mVoiceCount = 3;
    float mSampleRate = kDefaultSampleRate;
    double mGlide = 0.0;
};

} // namespace Corvane::Processor

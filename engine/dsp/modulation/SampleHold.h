#pragma once

#include "engine/dsp/contract/CableInput.h"
#include "engine/dsp/contract/DspConstants.h"
#include "engine/dsp/contract/EngineMessage.h"
#include "engine/dsp/contract/ModuleConfig.h"
#include "engine/dsp/contract/ModuleVoiceState.h"
#include "engine/dsp/contract/OutputGroupFlags.h"
#include "engine/dsp/contract/VoiceBuffers.h"
#include "engine/dsp/tables/LookupTable.h"

#include <array>
#include <cstdint>

namespace Corvane::Processor
{

/** Per-voice sample-and-hold: samples its input on an internal clock (sample
    accurate, frequency-modulable) or on the rising edge of a trigger input
    (block accurate), and glides the output toward the held value. Two
    instances, run after the frequency shifter while active. Driven by the
    core on the audio thread; Process never allocates, locks or logs. */
class SampleHold
{
public:
    enum Input
    {
        kSignal = 0,
        kTrigger = 1, ///< accepts Gate ports only
        kClockFm = 2,
        kInputCount = 3,
    };

    /** Update codes. Slots: code 52 i[0] voice count; code 54 voice
        message.index, i[0] state; code 55 f[kRateHz] clock rate, f[kGlideMs],
        i[kTriggerMode] (1: sample on trigger edges, 0: on the clock). */
    static constexpr int kCodeVoiceCount = 52;
    static constexpr int kCodeVoiceState = 54;
    static constexpr int kCodeSettings = 55;
    enum FloatSlot
    {
        kRateHz = 0,
        kGlideMs = 1,
    };
    enum IntSlot
    {
        kTriggerMode = 0,
    };

    static constexpr double kMinRate = 0.000001;
    /** No parameter sets the clock FM depth: a fixed 1 gives the factor 8^m. */
    static constexpr float kClockFmAmount = 1.0f;
    /** Up to this clock rate the output counts as a control-rate source. */
    static constexpr double kControlRateLimit = 250.0;

    SampleHold();
    ~SampleHold();
    SampleHold(const SampleHold&) = delete;
    SampleHold& operator=(const SampleHold&) = delete;

    void Construct();
    /** Returns 0, or 1 when the buffers or the table cannot be allocated. */
    int Init(const ModuleConfig& config);
    void Update(const EngineMessage& message, int code);
    /** One block while active; called inactive (the settling pass) it clears once. */
    void Process();
    void SetSampleRate(float rate);
    void Destroy();

    void SetVoiceCount(int voices);

    ModuleVoiceState& Output(int voice) { return mPorts[voice]; }
    CableInput& InputBinding(Input input) { return mInputs[input]; }
    OutputGroupFlags& Flags() { return mFlags; }

    double CurrentRate(int voice) const { return mVoices[voice].rate; }
    double ClockPhase(int voice) const { return mVoices[voice].phase; }
    float GlideCoefficient() const { return mGlideCoefficient; }

private:
    struct Voice
    {
        std::int32_t state = kVoiceFree;
        float held = 0.0f;
        float output = 0.0f;
        double phase = 0.0;
        double rate = 1.0;
        std::int32_t previousTrigger = 0;
        bool written = false;
    };

    void RunTriggered(int voice, const ModuleVoiceState& input);
    void RunClocked(int voice, const ModuleVoiceState& input);
    /** Glides samples [from, to) of the voice's block toward its held value. */
    void Glide(Voice& voice, float* out, int from, int to) const;
    void SilenceVoice(int voice);
    void RecomputeGlide();
    void ClearAll();

    VoiceBuffers<float> mBuffers;
    std::array<ModuleVoiceState, kVoiceSlots> mPorts;
    std::array<CableInput, kInputCount> mInputs;
    std::array<Voice, kVoiceSlots> mVoices;
    OutputGroupFlags mFlags;
    LookupTable mExp64;

    int mBlock = kBlockLength;
    int mHistory = kHistoryLength;
    int mVoiceCount = 3;
    float mSampleRate = kDefaultSampleRate;
    float mSamplesPerMs = kDefaultSampleRate / 1000.0f;
    float mSamplePeriod = 1.0f / kDefaultSampleRate;

    double mBaseRate = 1.0;
    float mGlideMs = 0.01f;
    float mGlideCoefficient = 0.0f;
    std::int32_t mTriggerMode = 0;
};

} // namespace Corvane::Processor

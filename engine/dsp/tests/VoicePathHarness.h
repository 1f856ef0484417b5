#pragma once

#include "engine/dsp/amplifiers/OutputAmp.h"
#include "engine/dsp/contract/ModuleConfig.h"
#include "engine/dsp/envelopes/Envelope.h"
#include "engine/dsp/filters/FilterType.h"
#include "engine/dsp/filters/MultimodeFilter.h"
#include "engine/dsp/mixer/SuperMixer.h"
#include "engine/dsp/oscillators/Oscillator.h"
#include "engine/dsp/tables/SharedTableBuilder.h"
#include "engine/dsp/tests/TestSources.h"

#include <array>
#include <memory>

namespace Corvane::Processor::Test
{

/** Test stand-in for the engine core: owns the modules of the subtractive
    voice path, builds the ModuleConfig, binds ports by hand, writes voice
    states and gates, and calls the modules in the engine's render order.
    RenderBlock allocates nothing. */
class VoicePathHarness
{
public:
    enum EnvelopeIndex
    {
        kVca1 = 0,
        kVca2 = 1,
        kAux1 = 2,
    };

    struct OscillatorSetting
    {
        float tune = 1.0f;
        float width = 0.5f;
        int syncMode = 0;
        bool freeRunning = false;
    };

    struct FilterSetting
    {
        float cutoff = 2000.0f;
        float q = 1.0f;
        float rawResonance = 0.0f;
        FilterType type = FilterType::LowPass;
        float gainDb = 0.0f;
    };

    explicit VoicePathHarness(int voiceCount = kVoiceSlots);

    SharedTables tables;
    ModuleConfig config;
    std::array<Envelope, 8> envelopes;
    std::array<Oscillator, 9> oscillators;
    std::array<MultimodeFilter, 4> filters;
    SuperMixer mixer;
    std::array<OutputAmp, 2> amps;
    TestGateSource keyboard;
    std::array<OscillatorSetting, 9> oscillatorSettings;
    std::array<FilterSetting, 4> filterSettings;

    void NoteOn(int voice, float frequency);
    void NoteOff(int voice);
    bool IsSounding(int voice) const { return mSounding[voice]; }

    /** One block in the engine's render order. */
    void RenderBlock();
    /** The core's sample-rate change: rates, every voice free, every
        envelope stage Idle, then one settling pass of every module. */
    void SetSampleRate(float rate);
    void SettlingPass();

    /** Sends an oscillator's free-running or keyboard mode. */
    void ApplyOscillatorMode(int oscillator);
    void SendEnvelopeSettings(int envelope, float attackMs, float decayMs, float sustain, float releaseMs);

    // Cables (the patch router's job in the engine).
    void PatchOscillator(int oscillator, Oscillator::Output output, CableInput& input);
    void UnpatchOscillator(int oscillator, Oscillator::Output output, CableInput& input);
    void PatchFilter(int filter, CableInput& input);
    void PatchMixer(int channel, CableInput& input);
    /** The amplifier's audio input from a mixer channel; also binds its VCA
        envelope for every voice, as the core does. */
    void PatchAmpFromMixer(int amp, int channel);
    void PatchKeyboardToEnvelopes();

    /** OSC1 (ramp and pulse read) -> filter 1 -> mixer channel 1 -> amp 1
        under envelope VCA1. */
    void BuildVoicePath(FilterType type = FilterType::LowPass, bool clip = false);

private:
    void EndVoice(int voice);
    void RefreshVoice(int voice);
    void WriteVoiceState(int voice, std::int32_t state);

    int mVoiceCount;
    std::array<bool, kVoiceSlots> mSounding{};
    std::array<float, kVoiceSlots> mFrequency{};
};

} // namespace Corvane::Processor::Test

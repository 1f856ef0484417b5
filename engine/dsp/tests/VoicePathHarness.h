#pragma once

#include "engine/dsp/amplifiers/OutputAmp.h"
#include "engine/dsp/contract/ModuleConfig.h"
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
#include "engine/dsp/tables/SharedTableBuilder.h"
#include "engine/dsp/tests/TestSources.h"
#include "engine/include/FilterType.h"

#include <array>
#include <memory>

namespace Corvane::Processor::Test
{

/** Test stand-in for the engine core: owns the modules of the subtractive
    voice path, the modulation sources, the per-voice effects and the two
    output paths, builds the ModuleConfig, binds ports by hand, writes voice
    states, gates and the host tempo, and calls the modules in the engine's
    render order. RenderBlock allocates nothing. */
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
        int sequencerRow = 0; ///< 0 none, 1..4: the sequencer output whose pitch ratio it follows
    };

    struct FilterSetting
    {
        float cutoff = 2000.0f;
        float q = 1.0f;
        float rawResonance = 0.0f;
        FilterType type = FilterType::LowPass;
        float gainDb = 0.0f;
    };

    /** One output path: the sum of its amplifier's sounding voices, then
        resonator bank, pan, chorus or phaser and stereo delay, each switched
        as the core switches them. */
    struct OutputPath
    {
        ResonatorBank resonator;
        Chorus chorus;
        Phaser phaser;
        StereoDelay delay;
        bool resonatorOn = false;
        bool effectSlotOn = false;
        bool delayOn = false;
        float pan = 0.5f; ///< right gain x, left gain 1 - x
        std::array<float, kBlockLength> mono{};
        std::array<float, kBlockLength> left{};
        std::array<float, kBlockLength> right{};
    };

    explicit VoicePathHarness(int voiceCount = kVoiceSlots);

    SharedTables tables;
    ModuleConfig config;
    std::array<Envelope, 8> envelopes;
    std::array<Oscillator, 9> oscillators;
    std::array<MultimodeFilter, 4> filters;
    SuperMixer mixer;
    std::array<OutputAmp, 2> amps;
    std::array<Lfo, 2> lfos;
    StepSequencer sequencer;
    NoiseSource noise;
    std::array<SampleHold, 2> sampleHolds;
    std::array<EnvelopeFollower, 4> followers;
    TestGateSource keyboard;
    std::array<OscillatorSetting, 9> oscillatorSettings;
    std::array<FilterSetting, 4> filterSettings;
    FormantFilter formant;
    RingModulator ringModulator;
    FrequencyShifter frequencyShifter;
    TriggerDelay triggerDelay;
    std::array<OutputPath, 2> paths;
    bool chorusSelected = true; ///< else the phaser runs in the effect slots
    /** Each sounding voice's share of its output path. */
    float pathGain = 0.5f;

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
    /** Sends an LFO's settings (or the sequencer's clock) and keeps them, so
        that SetTempo sends them again with the new tempo. */
    void SendLfoSettings(int lfo, const EngineMessage& settings);
    void SendSequencerClock(const EngineMessage& clock);
    /** The host tempo reaches the tempo-synced sources. */
    void SetTempo(float bpm);
    /** An oscillator's keyboard pitch follows a sequencer output (1..4). */
    void FollowSequencerRow(int oscillator, int row);

    // Cables (the patch router's job in the engine).
    void PatchOscillator(int oscillator, Oscillator::Output output, CableInput& input);
    void UnpatchOscillator(int oscillator, Oscillator::Output output, CableInput& input);
    void PatchFilter(int filter, CableInput& input);
    void PatchMixer(int channel, CableInput& input);
    /** The amplifier's audio input from a mixer channel; also binds its VCA
        envelope for every voice, as the core does. */
    void PatchAmpFromMixer(int amp, int channel);
    void PatchKeyboardToEnvelopes();
    void PatchSequencer(StepSequencer::Output output, CableInput& input);

    /** The voice path with the modulation sources at work: LFO1 sine into
        OSC1's FM, sequencer output 1 as OSC1's pitch, white noise into mixer
        channel 2 summed into channel 1, follower 1 on filter 1 as channel 1's AM. */
    void BuildModulatedVoicePath();
    void PatchFormant(CableInput& input);
    void PatchRingModulator(CableInput& input);
    void PatchTriggerDelay(TriggerDelay::Output output, CableInput& input);

    /** OSC1 (ramp and pulse read) -> filter 1 -> mixer channel 1 -> amp 1
        under envelope VCA1. */
    void BuildVoicePath(FilterType type = FilterType::LowPass, bool clip = false);

private:
    void EndVoice(int voice);
    void RefreshVoice(int voice);
    void RenderOutputPath(int path);
    void WriteVoiceState(int voice, std::int32_t state);

    int mVoiceCount;
    float mTempo = 120.0f;
    std::array<EngineMessage, 2> mLfoSettings{};
    EngineMessage mSequencerClock{};
    std::array<bool, kVoiceSlots> mSounding{};
    std::array<float, kVoiceSlots> mFrequency{};
};

} // namespace Corvane::Processor::Test

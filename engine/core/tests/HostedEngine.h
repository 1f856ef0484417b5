#pragma once

// Drives an engine through IProcessor only, as a host does: parameters by
// name, MIDI notes and Process_V8 blocks. Shared by the core's tests, the
// module test (through the dlopen'ed library) and the benchmark.

#include "engine/core/CableNumbers.h"
#include "engine/include/IProcessor.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane::Processor::Test
{

/** The cable value that selects a source number. */
inline float CableValue(int source)
{
    return static_cast<float>(source + 1) / 159.0f;
}

/** A value in the middle of bucket `bucket` of `count` equal parts. */
inline float BucketValue(int bucket, int count)
{
    return (static_cast<float>(bucket) + 0.5f) / static_cast<float>(count);
}

/** Stereo audio rendered by the engine. */
struct StereoAudio
{
    std::vector<float> left;
    std::vector<float> right;

    bool IsSilent() const
    {
        for (std::size_t i = 0; i < left.size(); ++i)
            if (left[i] != 0.0f || right[i] != 0.0f)
                return false;
        return true;
    }
    bool IsFinite() const
    {
        for (std::size_t i = 0; i < left.size(); ++i)
            if (!std::isfinite(left[i]) || !std::isfinite(right[i]))
                return false;
        return true;
    }
};

class HostedEngine
{
public:
    static constexpr std::uint32_t kBlock = 44;

    /** Reads the parameter names of an initialised engine. */
    explicit HostedEngine(IProcessor& engine) : mEngine(engine)
    {
        ParameterInfo info;
        std::uint32_t id = 0;
        for (std::uint32_t i = 0; mEngine.GetParameterInfoAndId(i, id, info); ++i)
            mIds[info.mName] = id;
        mBuffers[0].resize(kBlock);
        mBuffers[1].resize(kBlock);
    }

    IProcessor& Engine() { return mEngine; }
    std::uint32_t Id(const std::string& name) const
    {
        const auto found = mIds.find(name);
        if (found == mIds.end())
            throw std::invalid_argument("no engine parameter " + name);
        return found->second;
    }
    bool Set(const std::string& name, float value) { return mEngine.SetParameter(Id(name), value); }
    /** A cable parameter selects a source number (CableSource::kNone clears it). */
    bool Patch(const std::string& input, int source) { return Set(input, CableValue(source)); }

    bool NoteOn(int key, int velocity = 100) { return Midi(0x90, key, velocity); }
    bool NoteOff(int key) { return Midi(0x80, key, 0); }
    bool Midi(int status, int key, int value)
    {
        CorvaneMIDIPacket packet;
        packet.mStatus = static_cast<std::uint8_t>(status);
        packet.mData1 = static_cast<std::uint8_t>(key);
        packet.mData2 = static_cast<std::uint8_t>(value);
        packet.mByteCount = 3;
        return mEngine.ProcessMidiEvent(&packet);
    }

    /** One engine block into the engine's own buffers; false when refused. */
    bool RenderBlock(float tempo = 120.0f)
    {
        float* outputs[2] = {mBuffers[0].data(), mBuffers[1].data()};
        ProcessData data;
        data.mOutputs = outputs;
        data.mOutputCount = 2;
        data.mFrameCount = kBlock;
        data.mExtendedTime.mTempo = tempo;
        return mEngine.Process_V8(&data);
    }
    const float* Left() const { return mBuffers[0].data(); }
    const float* Right() const { return mBuffers[1].data(); }

    /** `blocks` engine blocks, one after the other. */
    StereoAudio Render(int blocks, float tempo = 120.0f)
    {
        StereoAudio audio;
        audio.left.reserve(static_cast<std::size_t>(blocks) * kBlock);
        audio.right.reserve(static_cast<std::size_t>(blocks) * kBlock);
        RenderAppend(audio, blocks, tempo);
        return audio;
    }
    /** Appends `blocks` engine blocks; allocates nothing within the
        vectors' capacity. */
    void RenderAppend(StereoAudio& audio, int blocks, float tempo = 120.0f)
    {
        for (int b = 0; b < blocks; ++b)
        {
            if (!RenderBlock(tempo))
                throw std::runtime_error("Process_V8 refused a block");
            audio.left.insert(audio.left.end(), mBuffers[0].begin(), mBuffers[0].end());
            audio.right.insert(audio.right.end(), mBuffers[1].begin(), mBuffers[1].end());
        }
    }
    /** Blocks covering at least `seconds` at a rate. */
    static int Blocks(double seconds, double rate) { return static_cast<int>(std::ceil(seconds * rate / kBlock)); }

    /** Envelope `name` (VCA1, AUX1, ...) on the keyboard gate, with its
        attack, decay and release times and its sustain level. */
    void KeyboardEnvelope(const std::string& name, float attack, float decay, float sustain, float release)
    {
        Patch("IN_TRIGG_ADSR_" + name, CableSource::kKeyboardGate);
        Set("TEMPS_ATTAQUE_" + name, attack);
        Set("TEMPS_DECAY_" + name, decay);
        Set("NIVEAU_SUSTAIN_" + name, sustain);
        Set("TEMPS_RELEASE_" + name, release);
    }

    /** Up to 32 voices (polyphony mode 2), oscillators 1 .. count following
        key follower 1 at slope 1. */
    void KeyedOscillators(int count)
    {
        Set("POLYPHONIE", BucketValue(2, 3));
        Set("VOICE_COUNT", 1.0f);
        for (int k = 1; k <= count; ++k)
            Set("CHOIX_KEYB_OSC" + std::to_string(k), BucketValue(2, 6));
        Set("KEYFOLLOW_SLOPE1", 0.5f);
    }

    /** One voice path: the keyboard gate triggers envelope VCA1, oscillator
        1's sine feeds amplifier 1 at 0 dB, centred, and the oscillator
        follows key follower 1 with slope 1. */
    void PatchSineVoice()
    {
        Patch("IN_TRIGG_ADSR_VCA1", CableSource::kKeyboardGate);
        Patch("INPUT_VCA1", CableSource::kOscillator + 2);
        Set("CHOIX_KEYB_OSC1", BucketValue(2, 6));
        Set("KEYFOLLOW_SLOPE1", 0.5f);
        Set("VOLUME_VCA1", 0.75f);
        Set("ROUTAGE_PAN_VCA1", 0.5f);
    }

    /** A plain subtractive voice: oscillator 1's ramp through a low-pass
        biquad (filter 1) into amplifier 1, oscillator 2's pulse through the
        ladder low-pass (filter 2) into amplifier 2, both VCA envelopes on
        the keyboard gate, LFO 1's sine on oscillator 2's pulse width; up to
        32 sounding voices, the two paths panned apart. */
    void PatchSubtractiveVoice()
    {
        Set("POLYPHONIE", BucketValue(2, 3));
        Set("VOICE_COUNT", 1.0f);
        for (int k = 1; k <= 2; ++k)
        {
            const std::string osc = "OSC" + std::to_string(k);
            Set("CHOIX_KEYB_" + osc, BucketValue(2, 6));
            Set("TUNE_" + osc, 0.5f + 0.02f * static_cast<float>(k));
        }
        Set("KEYFOLLOW_SLOPE1", 0.5f);
        Patch("INPUT_FILTRE1", CableSource::kOscillator);
        Patch("INPUT_FILTRE2", CableSource::kOscillator + 5 + 1);
        Set("SELECT_FILTRE1", 0.1f);
        Set("TYPE_FILTRE1", 0.05f);
        Set("SELECT_FILTRE2", 0.3f);
        for (int n = 1; n <= 2; ++n)
        {
            const std::string filter = "FILTRE" + std::to_string(n);
            Set("FREQ_" + filter, 0.22f + 0.03f * static_cast<float>(n));
            Set("RES_" + filter, 0.25f);
            Set("CHOIX_KEYB_" + filter, BucketValue(1, 5));
        }
        Patch("INPUT_VCA1", CableSource::kFilter);
        Patch("INPUT_VCA2", CableSource::kFilter + 1);
        Patch("IN_PWM1_OSC2", CableSource::kLfo);
        Set("AMOUNT_PWM1_OSC2", 0.8f);
        Set("RATE_LFO1", 0.3f);
        for (const char* envelope : {"VCA1", "VCA2"})
            KeyboardEnvelope(envelope, 0.25f, 0.45f, 0.5f, 0.25f);
        Set("VOLUME_VCA1", 0.6f);
        Set("VOLUME_VCA2", 0.6f);
        Set("ROUTAGE_PAN_VCA1", 0.3f);
        Set("ROUTAGE_PAN_VCA2", 0.7f);
    }

    /** Audio-rate linear FM, the patch of the "FM Bell" factory preset:
        oscillator 2's sine at an inharmonic ratio, its level decaying
        through mixer channel 1's exponential AM from envelope AUX1, moves
        oscillator 1, whose sine amplifier 1 plays; up to 32 voices. */
    void PatchFmVoice()
    {
        KeyedOscillators(2);
        Set("FREQ_OSC2", 0.625f);
        Set("ACCORD_OSC2", 0.7083333f);
        Patch("INPUT1_SUPERMIXE", CableSource::kOscillator + 5 + 2);
        Set("GAIN1_SUPERMIXE", 0.3147059f);
        Patch("IN_AM1_SUPERMIXE", CableSource::kEnvelope + 2);
        Set("GAIN_AM1_SUPERMIXE", 0.8f);
        Patch("IN_FM3_OSC1", CableSource::kMixer);
        Set("AMOUNT_FM3_OSC1", 0.69996f);
        const struct
        {
            const char* name;
            float decay;
            float release;
        } envelopes[] = {{"AUX1", 0.5584646f, 0.1943639f}, {"VCA1", 0.6239966f, 0.2143386f}};
        for (const auto& envelope : envelopes)
            KeyboardEnvelope(envelope.name, 0.0f, envelope.decay, 0.0f, envelope.release);
        Patch("INPUT_VCA1", CableSource::kOscillator + 2);
        Set("VOLUME_VCA1", 0.5833333f);
    }

    /** The formant filter, as the "Formant Voice" factory preset plays it:
        oscillator 1's sawtooth (its ramp at a narrow width) with a delayed
        LFO 2 vibrato through the four formants, whose vowel LFO 1's
        triangle moves slowly across the five vowels; amplifier 1 plays the
        formants. Up to 32 voices. */
    void PatchFormantVoice()
    {
        KeyedOscillators(1);
        Set("WIDTH_OSC1", 0.11666666f);
        Patch("INPUT_AUDIO_FORMANT", CableSource::kOscillator);
        Set("FORMANT_VOYELLE", 0.45f);
        Patch("INPUT_VM_FORMANT", CableSource::kLfo + 3);
        Set("FORMANT_VM_AMOUNT", 0.975f);
        Set("SYNC_TEMPO_LFO1", 0.5f);
        Set("RATE_LFO1", 0.22222222f);
        Set("SYNC_TEMPO_LFO2", 0.5f);
        Set("RATE_LFO2", 0.44736844f);
        Set("DELAI_LFO2", 0.175f);
        Set("FADE_LFO2", 0.56781274f);
        Patch("IN_FM1_OSC1", CableSource::kLfo + CableSource::kLfoOutputs);
        Set("AMOUNT_FM1_OSC1", 0.55490196f);
        KeyboardEnvelope("VCA1", 0.23997551f, 0.53739125f, 0.9f, 0.07359098f);
        Patch("INPUT_VCA1", CableSource::kFormant);
        Set("VOLUME_VCA1", 0.60416663f);
    }

    /** The chorus, as the "Chorus Strings" factory preset plays it: three
        detuned sawtooths summed by linked mixer channels 1 to 3 into filter
        1's 12 dB low-pass (keyboard-tracked), amplifier 1, and the
        three-tap chorus on path 1. Up to 32 voices. */
    void PatchChorusStrings()
    {
        KeyedOscillators(3);
        for (int k = 1; k <= 3; ++k)
        {
            Set("WIDTH_OSC" + std::to_string(k), 0.11666666f);
            Patch("INPUT" + std::to_string(k) + "_SUPERMIXE", CableSource::kOscillator + 5 * (k - 1));
        }
        Set("TUNE_OSC2", 0.29411772f);
        Set("TUNE_OSC3", 0.71176457f);
        Set("LINK2_SUPERMIXE", 0.0f);
        Set("LINK3_SUPERMIXE", 0.0f);
        Patch("INPUT_FILTRE1", CableSource::kMixer);
        Set("FREQ_FILTRE1", 0.36652413f);
        Set("CHOIX_KEYB_FILTRE1", 0.25f);
        KeyboardEnvelope("VCA1", 0.3738015f, 0.57569265f, 0.9f, 0.15410627f);
        Patch("INPUT_VCA1", CableSource::kFilter);
        Set("VOLUME_VCA1", 0.49338236f);
        Set("CHORUS_VCA1", 0.0f);
        Set("CHORUS_PHASER_SELECT", 0.0f);
        Set("CHORUS_TYPE", 1.0f);
        Set("CHORUS_PROF", 0.6f);
        Set("CHORUS_DELAI", 0.64f);
        Set("CHORUS_RATE", 0.11666667f);
        Set("CHORUS_STEREO_RATE", 0.175f);
        Set("CHORUS_STEREO_PROF", 0.8f);
        Set("CHORUS_WET", 0.625f);
        Set("CHORUS_DRY", 0.68750006f);
    }

    /** The ladder low-pass, as the "Warm Bass" factory preset plays it:
        oscillator 1's sawtooth (its ramp at a narrow width) and 2's square
        an octave below, summed by the mixer, into the ladder of filter 1,
        whose cutoff envelope AUX1 closes onto a keyboard-tracked value;
        filter 2's ladder on the same sum at full resonance self-oscillates
        (its noise kick at each start). Up to 32 voices. */
    void PatchLadderVoice()
    {
        KeyedOscillators(2);
        Set("WIDTH_OSC1", 0.1166667f);
        Set("RANGE_OSC2", 0.4f);
        Patch("INPUT1_SUPERMIXE", CableSource::kOscillator);
        Patch("INPUT2_SUPERMIXE", CableSource::kOscillator + 5 + 1);
        Set("LINK2_SUPERMIXE", 0.0f);
        Set("GAIN2_SUPERMIXE", 0.6666667f);
        KeyboardEnvelope("AUX1", 0.012821f, 0.4385437f, 0.15f, 0.0481884f);
        for (int n = 1; n <= 2; ++n)
        {
            const std::string filter = "FILTRE" + std::to_string(n);
            Patch("INPUT_" + filter, CableSource::kMixer);
            Set("SELECT_" + filter, 0.3333333f);
            Set("FREQ_" + filter, n == 1 ? 0.2025f : 0.3f);
            Set("RES_" + filter, n == 1 ? 0.075f : 1.0f);
            Set("CHOIX_KEYB_" + filter, 0.25f);
            Patch("IN_FM1_" + filter, CableSource::kEnvelope + 2);
            Set("AMOUNT_FM1_" + filter, n == 1 ? 0.8428571f : 0.3f);
        }
        Patch("INPUT_VCA1", CableSource::kFilter);
        Patch("INPUT_VCA2", CableSource::kFilter + 1);
        for (const char* envelope : {"VCA1", "VCA2"})
            KeyboardEnvelope(envelope, 0.0241118f, 0.4892172f, 0.7f, 0.0352484f);
        Set("VOLUME_VCA1", 0.6458334f);
        Set("VOLUME_VCA2", 0.3f);
    }

    /** Everything at work: 32 voices running every voice, all nine
        oscillators into the mixer and the three filters, the filters into
        the mixer, the mixer (linked into channel 1) into both amplifiers,
        the keyboard gate on all eight envelopes with AUX1..6 on the filters'
        FM and the oscillators' PWM, both paths with resonator bank, effect
        slot and stereo delay. `phaser` selects the effect the slots run. */
    void PatchFullVoice(bool phaser)
    {
        Set("POLYPHONIE", BucketValue(1, 3));
        Set("VOICE_COUNT", 1.0f);
        for (int k = 1; k <= 9; ++k)
        {
            const std::string osc = "OSC" + std::to_string(k);
            Patch("INPUT" + std::to_string(k) + "_SUPERMIXE", CableSource::kOscillator + 5 * (k - 1));
            Set("AMOUNT_PWM1_" + osc, 0.7f);
            Set("CHOIX_KEYB_" + osc, BucketValue(2, 6));
            Set("TUNE_" + osc, 0.5f + 0.01f * static_cast<float>(k));
        }
        for (int n = 1; n <= 3; ++n)
        {
            const std::string filter = "FILTRE" + std::to_string(n);
            Patch("INPUT_" + filter, CableSource::kOscillator + 5 * (n - 1) + 1);
            // Oscillators 4..9 modulate the filters at audio rate.
            Patch("IN_FM2_" + filter, CableSource::kOscillator + 5 * (2 * n + 1) + 2);
            Patch("IN_FM3_" + filter, CableSource::kOscillator + 5 * (2 * n + 2) + 2);
            Patch("IN_FM1_" + filter, CableSource::kEnvelope + 1 + n);
            Set("AMOUNT_FM1_" + filter, 0.7f);
            Set("AMOUNT_FM2_" + filter, 0.55f);
            Set("AMOUNT_FM3_" + filter, 0.55f);
            Set("FREQ_" + filter, 0.25f);
            Set("RES_" + filter, 0.3f);
            Set("CHOIX_KEYB_" + filter, BucketValue(1, 5));
            Patch("INPUT" + std::to_string(9 + n) + "_SUPERMIXE", CableSource::kFilter + n - 1);
            Patch("IN_PWM1_OSC" + std::to_string(n), CableSource::kEnvelope + 4 + n);
        }
        for (int c = 2; c <= 12; ++c)
        {
            Set("LINK" + std::to_string(c) + "_SUPERMIXE", 0.0f);
            Set("GAIN" + std::to_string(c) + "_SUPERMIXE", 0.5f);
        }
        Set("GAIN1_SUPERMIXE", 0.5f);
        Patch("INPUT_VCA1", CableSource::kMixer);
        Patch("INPUT_VCA2", CableSource::kMixer);
        const char* envelopes[] = {"VCA1", "VCA2", "AUX1", "AUX2", "AUX3", "AUX4", "AUX5", "AUX6"};
        for (const char* envelope : envelopes)
            KeyboardEnvelope(envelope, 0.3f, 0.5f, 0.6f, 0.3f);
        for (const char* path : {"VCA1", "VCA2"})
        {
            Set(std::string("RES_") + path, 0.0f);
            Set(std::string("CHORUS_") + path, 0.0f);
            Set(std::string("DELAI_") + path, 0.0f);
        }
        for (int band = 1; band <= 14; ++band)
            Set("RES_GAIN_BANDE" + std::to_string(band), band % 2 == 0 ? 0.6f : 0.4f);
        Set("CHORUS_PHASER_SELECT", phaser ? 0.8f : 0.2f);
        Set("DELAI_LEVEL0", 0.5f);
        Set("DELAI_LEVEL1", 0.5f);
    }

private:
    IProcessor& mEngine;
    std::unordered_map<std::string, std::uint32_t> mIds;
    std::vector<float> mBuffers[2];
};

} // namespace Corvane::Processor::Test

// The engine's sound, pinned: fixed patches play 10 s of notes through the
// whole engine and each block's per-voice module outputs are reduced to a
// fingerprint (the block's energy and every 97th sample of the stream) that
// must match the checked-in fixtures within float rounding (1e-5 per voice
// output). The fixtures were recorded from the plain per-voice loops; the
// vector kernels that replaced them must keep the sound.
//
// Generator: with TRELLION_RECORD_FINGERPRINTS=<folder> set, each case
// writes its fixture into that folder instead of comparing, e.g.
//   TRELLION_RECORD_FINGERPRINTS=engine/core/tests/fingerprints
//   build/engine/core/tests/engine_fingerprint_tests

#include "engine/core/SynthEngine.h"
#include "engine/core/TrellionProcessor.h"
#include "engine/core/tests/HostedEngine.h"
#include "engine/core/tests/RecordingHandler.h"
#include "engine/dsp/simd/VectorTarget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Corvane::Processor;
using namespace Corvane::Processor::Test;

namespace
{
// Frames per block, used wherever a block is read: the recorder and RenderSamples take this many
// floats from each output pointer, so the engine's block length must not be shorter.
constexpr int kB = 44;
// The stride does not divide a block's value count, so the sampled positions shift from block to
// block. With 8 groups a block has 440 values: the first keeps indices 0, 97, 194, 291 and 388,
// and the next starts at index 45, which is channel 1, frame 1.
constexpr int kSampleStride = 97;
/** Per voice output, the vector kernels may differ from the plain loops by float rounding. */
constexpr double kVoiceTolerance = 1.0e-5;
/** Voices share a fingerprint channel by their number modulo this. */
constexpr int kVoiceGroups = 8;

/** One block's view of the voices: the outputs that a case listens to. */
using VoiceOutputs = std::function<std::vector<const float*>(SynthEngine&, int voice)>;

// The numbers a fixture stores. There is one energy per rendered block, so its index is the block
// number, while samples follow the stream across block borders and have no fixed count per block.
struct Fingerprint
{
    std::vector<float> energies;
    std::vector<float> samples;
};

/** Folds each block's listened outputs into channels (voice groups plus the
    stereo output) and keeps the block energy and every 97th sample. */
class FingerprintRecorder
{
public:
    FingerprintRecorder(int voices, VoiceOutputs outputs) : mVoices(voices), mOutputs(std::move(outputs)) {}

    // Must be called once per rendered block, in order, because the sampling position carries over
    // between calls. The layout is one channel of kB values per voice group, then left, then
    // right: 5 voices give 7 channels and 308 values.
    void Block(SynthEngine& engine, const float* left, const float* right)
    {
        const int groups = std::min(mVoices, kVoiceGroups);
        // Sums are kept in double, so adding up to dozens of weighted outputs brings in hardly any
        // rounding of its own before the value is cut to float.
        std::vector<double> channels(static_cast<std::size_t>((groups + 2) * kB), 0.0);
        // The stereo channels keep weight 1 because they are copied unweighted. The group channels
        // are set to 0 below and collect the weights of what is mixed into them.
        mWeightSums.assign(static_cast<std::size_t>(groups + 2), 1.0);
        for (int g = 0; g < groups; ++g)
            mWeightSums[static_cast<std::size_t>(g)] = 0.0;
        for (int v = 0; v < mVoices; ++v)
        {
            // With 32 voices, voice 9 goes to group 1 as that group's second voice (v / groups is
            // 1). With 8 voices or fewer each voice has a channel to itself.
            const int g = v % groups;
            const std::vector<const float*> outputs = mOutputs(engine, v);
            for (std::size_t c = 0; c < outputs.size(); ++c)
            {
                // Distinct weights keep one output's error from hiding behind another's.
                const double weight = 1.0 + 0.125 * static_cast<double>(c) + 0.03125 * static_cast<double>(v / groups);
                // If each output is off by at most kVoiceTolerance, the channel is off by at most
                // that times the sum of its weights. Two outputs of voices 0, 8, 16 and 24 add up
                // to 8.875, so group 0 may drift by 8.875e-5. The voice step reaches 0.09375 at
                // most with 32 voices, below the 0.125 between outputs, so no two weights in a
                // group are equal.
                mWeightSums[static_cast<std::size_t>(g)] += weight;
                for (int i = 0; i < kB; ++i)
                    channels[static_cast<std::size_t>(g * kB + i)] += weight * outputs[c][i];
            }
        }
        for (int i = 0; i < kB; ++i)
        {
            channels[static_cast<std::size_t>(groups * kB + i)] = left[i];
            channels[static_cast<std::size_t>((groups + 1) * kB + i)] = right[i];
        }
        double energy = 0.0;
        for (std::size_t k = 0; k < channels.size(); ++k)
        {
            const float value = static_cast<float>(channels[k]);
            // Energy is taken from the float value, the same one that may be stored as a sample,
            // so both parts of the print describe the same numbers.
            energy += static_cast<double>(value) * value;
            // The counter advances for every value, kept or not, and is not reset between blocks.
            // Changing the channel layout or the stride therefore moves every later sample and
            // needs new fixtures.
            if (mStream++ % kSampleStride == 0)
            {
                mPrint.samples.push_back(value);
                // Pushed together with the sample, so both vectors share an index. k / kB is the
                // channel the value came from; the relative part gives loud values more room than
                // quiet ones.
                mSampleTolerance.push_back(kVoiceTolerance * mWeightSums[k / kB] + 1.0e-6 * std::fabs(value));
            }
        }
        mPrint.energies.push_back(static_cast<float>(energy));
        mBlockSamples = channels.size();
        // The energy covers all channels at once, so its bound uses the largest channel weight,
        // which is at least as wide as each channel's own.
        mBlockWeight = 0.0;
        for (double w : mWeightSums)
            mBlockWeight = std::max(mBlockWeight, w);
        // Has to come after mBlockSamples and mBlockWeight are set for this block, since
        // EnergyTolerance reads both.
        mEnergyTolerance.push_back(EnergyTolerance(energy));
    }

    const Fingerprint& Print() const { return mPrint; }
    // k is an index into Print().samples, not a position in the full stream.
    double SampleTolerance(std::size_t k) const { return mSampleTolerance[k]; }
    double EnergyToleranceAt(std::size_t block) const { return mEnergyTolerance[block]; }

private:
    /** |sum x^2 - sum y^2| <= d (2 sqrt(n E) + n d) for samples within d. */
    double EnergyTolerance(double energy) const
    {
        // The largest error expected of a single channel value in this block.
        const double d = kVoiceTolerance * mBlockWeight;
        const double n = static_cast<double>(mBlockSamples);
        // Per value |x^2 - y^2| <= d (2|x| + d), and the sum of |x| is at most sqrt(n E) by
        // Cauchy-Schwarz, which gives the bound. For a silent block only n d^2 and the 1e-9 floor
        // remain: 440 values at d = 8.875e-5 allow about 3.5e-6.
        return d * (2.0 * std::sqrt(n * energy) + n * d) + 1.0e-6 * energy + 1.0e-9;
    }

    int mVoices;
    VoiceOutputs mOutputs;
    Fingerprint mPrint;
    // One entry per channel, rebuilt in each Block call.
    std::vector<double> mWeightSums;
    std::vector<double> mSampleTolerance;
    std::vector<double> mEnergyTolerance;
    std::size_t mBlockSamples = 0;
    double mBlockWeight = 1.0;
    // Values seen since the recorder was made, over all blocks. One recorder therefore serves one
    // run.
    std::int64_t mStream = 0;
};

// ---------------------------------------------------------------------------
// Fixture files: "TFP1", then the energies and the samples, each a count and
// little-endian float32 values.

std::string FixturePath(const std::string& folder, const std::string& name)
{
    return folder + "/" + name + ".tfp";
}

// The count goes first so that ReadFloats knows how much to take. Both count and values are copied
// straight from memory, in the byte order of the machine that records.
void WriteFloats(std::ofstream& out, const std::vector<float>& values)
{
    const auto count = static_cast<std::uint32_t>(values.size());
    out.write(reinterpret_cast<const char*>(&count), sizeof count);
    out.write(reinterpret_cast<const char*>(values.data()), static_cast<std::streamsize>(values.size() * sizeof(float)));
}

bool ReadFloats(std::ifstream& in, std::vector<float>& values)
{
    std::uint32_t count = 0;
    // The count is checked before the resize, so a damaged file cannot ask for a huge buffer: the
    // limit is 16,777,216 floats, or 64 MiB. A short read makes the result false and leaves values
    // partly filled.
    if (!in.read(reinterpret_cast<char*>(&count), sizeof count) || count > (1u << 24))
        return false;
    values.resize(count);
    return static_cast<bool>(in.read(reinterpret_cast<char*>(values.data()), static_cast<std::streamsize>(count * sizeof(float))));
}

// A failed open sticks in the stream state and turns the writes into no-ops, so the check at the
// end reports it too. The stream creates the file but not its folder, so a folder that does not
// exist gives false.
bool WriteFixture(const std::string& path, const Fingerprint& print)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write("TFP1", 4);
    WriteFloats(out, print.energies);
    WriteFloats(out, print.samples);
    return static_cast<bool>(out);
}

bool ReadFixture(const std::string& path, Fingerprint& print)
{
    std::ifstream in(path, std::ios::binary);
    char magic[4] = {};
    // The length is passed explicitly because magic has no terminating zero. A file shorter than
    // four bytes already fails at the read.
    if (!in.read(magic, 4) || std::string(magic, 4) != "TFP1")
        return false;
    // The order must match WriteFixture: nothing in the file tells which list is which.
    return ReadFloats(in, print.energies) && ReadFloats(in, print.samples);
}

// ---------------------------------------------------------------------------
// Playing a case

/** A deterministic stream of notes: chords, single notes and releases that
    keep about `voices` keys down, with some more to make voices be taken. */
class NotePlayer
{
public:
    // Keeps a reference to the host, so the host must outlive the player.
    NotePlayer(HostedEngine& host, int voices, std::uint32_t seed) : mHost(host), mVoices(voices), mState(seed) {}

    // Acts on blocks 0, 23, 46 and so on. It draws how many keys may stay down, releases random
    // ones above that, then starts up to three new ones. The number and order of draws is part of
    // the fixtures: one draw more or less changes every note after it.
    void BeforeBlock(int block)
    {
        if (block % 23 != 0)
            return;
        // Gives 1 to mVoices + 2, so for 5 voices 1 to 7. The two above the voice count make new
        // notes compete for voices.
        const int wanted = 1 + static_cast<int>(Next() % static_cast<std::uint32_t>(mVoices + 2));
        while (static_cast<int>(mHeld.size()) > wanted)
        {
            const std::size_t k = Next() % mHeld.size();
            mHost.NoteOff(mHeld[k]);
            mHeld.erase(mHeld.begin() + static_cast<std::ptrdiff_t>(k));
        }
        // One to three attempts. The loop also stops at mVoices + 2 held keys, so the held list
        // stays bounded however the draws fall.
        const int starts = 1 + static_cast<int>(Next() % 3);
        for (int s = 0; s < starts && static_cast<int>(mHeld.size()) < mVoices + 2; ++s)
        {
            // Keys 36 to 83. A key already down uses up an attempt without a note, which keeps
            // each key in mHeld at most once, so a single NoteOff matches it.
            const int key = 36 + static_cast<int>(Next() % 48);
            if (std::find(mHeld.begin(), mHeld.end(), key) != mHeld.end())
                continue;
            // Velocities run from 20 to 126, so a note-on never has velocity 0, which MIDI treats
            // as a release.
            mHost.NoteOn(key, 20 + static_cast<int>(Next() % 107));
            mHeld.push_back(key);
        }
    }

private:
    // The unsigned arithmetic wraps modulo 2^32 by definition, so the sequence is the same on
    // every platform. The low bits of such a generator repeat quickly, and the callers use
    // remainders, so the lowest 8 bits are dropped.
    std::uint32_t Next()
    {
        mState = mState * 1664525u + 1013904223u;
        return mState >> 8;
    }

    HostedEngine& mHost;
    int mVoices;
    std::uint32_t mState;
    // Keys currently down, in the order they were pressed. Releases pick by index, so the order
    // also decides which note ends.
    std::vector<int> mHeld;
};

// The host works on *processor and is declared after it, so it is destroyed first. Moving a Run
// keeps the references valid because the objects stay where they are on the heap. engine does not
// own: it points at the engine that was handed to the processor.
struct Run
{
    std::unique_ptr<TrellionProcessor> processor;
    SynthEngine* engine = nullptr;
    std::unique_ptr<HostedEngine> host;
};

Run StartEngine(RecordingHandler& handler, float rate)
{
    Run run;
    auto core = std::make_unique<SynthEngine>();
    // Taken before the move below, after which core is null.
    run.engine = core.get();
    run.processor = std::make_unique<TrellionProcessor>(std::move(core));
    // EXPECT rather than ASSERT, because ASSERT can only be used in functions returning void.
    EXPECT_TRUE(run.processor->Init(&handler));
    EXPECT_TRUE(run.processor->SetSampleRate(&rate));
    run.host = std::make_unique<HostedEngine>(*run.processor);
    return run;
}

float VoiceCountValue(int voices)
{
    // Maps 1..32 voices linearly onto 0..1: 1 gives 0, 5 gives 4/31 or about 0.129, and 32 gives
    // 1.
    return static_cast<float>(voices - 1) / 31.0f;
}

/** A case: its patch, its voices, what it listens to, and what happens
    between blocks besides the notes (rate changes, voice counts). */
struct FingerprintCase
{
    // Serves as fixture file name and test name, and its length goes into the note seed, so a
    // rename to another length also changes the notes.
    std::string name;
    // How many voices are recorded and how many keys the player aims for. It does not set the
    // engine's voice count; the patch has to choose a matching one.
    int voices;
    std::function<void(HostedEngine&)> patch;
    VoiceOutputs outputs;
    // May be null when nothing but notes happens.
    std::function<void(Run&, int block)> events;
};

// k counts from 0 while parameter names count from 1, so k = 4 is the oscillator set by "OSC5".
const float* OscillatorOut(SynthEngine& e, int k, Oscillator::Output output, int v)
{
    return e.Modules().oscillators[static_cast<std::size_t>(k)].Port(output, v).data;
}

/** Oscillator 1 sine into amplifier 1; oscillator 2 ramp and pulse, 3 shaped,
    5 synced to 4 (ramp) and 7 in the LFO range (shaped) into the linked
    mixer and amplifier 2; oscillator 6's gate triggers AUX1, which moves
    oscillator 2's width. */
void PatchEveryOscillatorOutput(HostedEngine& host, int voices)
{
    host.Set("POLYPHONIE", BucketValue(2, 3));
    host.Set("VOICE_COUNT", VoiceCountValue(voices));
    for (int k = 1; k <= 7; ++k)
    {
        const std::string osc = "OSC" + std::to_string(k);
        host.Set("CHOIX_KEYB_" + osc, BucketValue(2, 6));
        // Each oscillator gets its own tuning, 0.515 up to 0.605, and its own width, so an output
        // taken from the wrong oscillator shows in the fingerprint.
        host.Set("TUNE_" + osc, 0.5f + 0.015f * static_cast<float>(k));
        host.Set("WIDTH_" + osc, 0.1f * static_cast<float>(k));
    }
    host.Set("KEYFOLLOW_SLOPE1", 0.5f);
    host.Set("RANGE_OSC7", 0.05f);
    host.Set("SYNC_ON_OSC5", 1.0f);
    host.Patch("INPUT_VCA1", CableSource::kOscillator + 2);
    host.Patch("INPUT1_SUPERMIXE", CableSource::kOscillator + 5);
    host.Patch("INPUT2_SUPERMIXE", CableSource::kOscillator + 6);
    // Cable sources run five per oscillator, with ramp, pulse, sine and shaped at offsets 0 to 3.
    // So +13 is 5 * 2 + 3, oscillator 3's shaped output, and +33 is 5 * 6 + 3, oscillator 7's.
    host.Patch("INPUT3_SUPERMIXE", CableSource::kOscillator + 13);
    host.Patch("INPUT4_SUPERMIXE", CableSource::kOscillator + 20);
    host.Patch("INPUT5_SUPERMIXE", CableSource::kOscillator + 33);
    host.Patch("IN_SYNC_OSC5", CableSource::kOscillator + 19);
    for (int c = 2; c <= 5; ++c)
        host.Set("LINK" + std::to_string(c) + "_SUPERMIXE", 0.0f);
    host.Patch("INPUT_VCA2", CableSource::kMixer);
    // Gate sources run one per oscillator, so +5 is oscillator 6. AUX1 is triggered by this cable
    // and not by the keyboard, which is why its times are set one by one below and not through
    // KeyboardEnvelope.
    host.Patch("IN_TRIGG_ADSR_AUX1", CableSource::kOscillatorGate + 5);
    host.Patch("IN_PWM1_OSC2", CableSource::kEnvelope + 2);
    host.Set("AMOUNT_PWM1_OSC2", 0.8f);
    for (const char* envelope : {"VCA1", "VCA2"})
        host.KeyboardEnvelope(envelope, 0.2f, 0.4f, 0.7f, 0.15f);
    host.Set("BOUCLAGE_AUX1", 0.2f);
    host.Set("TEMPS_ATTAQUE_AUX1", 0.1f);
    host.Set("TEMPS_DECAY_AUX1", 0.2f);
    host.Set("TEMPS_RELEASE_AUX1", 0.1f);
}

// The position in this list sets the weight, from 1 for the first entry to 2.25 for the eleventh,
// so reordering it breaks the fixtures even when the sound is the same. Cases that listen to more
// append at the end.
std::vector<const float*> EveryOscillatorOutput(SynthEngine& e, int v)
{
    SynthModules& m = e.Modules();
    return {OscillatorOut(e, 0, Oscillator::kSine, v),   OscillatorOut(e, 1, Oscillator::kRamp, v),
            OscillatorOut(e, 1, Oscillator::kPulse, v),  OscillatorOut(e, 2, Oscillator::kShaped, v),
            OscillatorOut(e, 4, Oscillator::kRamp, v),   OscillatorOut(e, 6, Oscillator::kShaped, v),
            m.envelopes[0].OutputData(v),                m.envelopes[1].OutputData(v),
            m.envelopes[2].OutputData(v),                m.amplifiers[0].OutputData(v),
            m.amplifiers[1].OutputData(v)};
}

/** Oscillator 1 under audio-rate exponential FM (2's sine) and linear FM
    (3's sine), PWM from 4's sine and LFO 1; oscillator 5 hard-synced and 7
    window-synced to 6. */
void PatchModulatedOscillators(HostedEngine& host)
{
    host.Set("POLYPHONIE", BucketValue(2, 3));
    // Has to agree with the voice count given to this case in Cases().
    host.Set("VOICE_COUNT", VoiceCountValue(5));
    for (int k = 1; k <= 7; ++k)
    {
        const std::string osc = "OSC" + std::to_string(k);
        host.Set("CHOIX_KEYB_" + osc, BucketValue(2, 6));
        host.Set("TUNE_" + osc, 0.5f + 0.02f * static_cast<float>(k));
    }
    host.Set("KEYFOLLOW_SLOPE1", 0.5f);
    host.Set("FREQ_OSC6", 0.3f);
    // +7 is 5 * 1 + 2, oscillator 2's sine; the +12 and +17 below are the sines of oscillators 3
    // and 4.
    host.Patch("IN_FM1_OSC1", CableSource::kOscillator + 7);
    host.Set("AMOUNT_FM1_OSC1", 0.62f);
    host.Patch("IN_FM3_OSC1", CableSource::kOscillator + 12);
    host.Set("AMOUNT_FM3_OSC1", 0.53f);
    host.Patch("IN_PWM1_OSC1", CableSource::kOscillator + 17);
    host.Set("AMOUNT_PWM1_OSC1", 0.7f);
    host.Patch("IN_PWM2_OSC1", CableSource::kLfo);
    host.Set("AMOUNT_PWM2_OSC1", 0.3f);
    host.Set("RATE_LFO1", 0.35f);
    host.Set("SYNC_ON_OSC5", 1.0f);
    // The switch picks the kind of sync: 1 is hard and 0 is window. Both oscillators take the same
    // sync cable, so they differ in the method and not in the source.
    host.Set("SYNC_ON_OSC7", 0.0f);
    host.Patch("IN_SYNC_OSC5", CableSource::kOscillator + 29);
    host.Patch("IN_SYNC_OSC7", CableSource::kOscillator + 29);
    host.Patch("INPUT1_SUPERMIXE", CableSource::kOscillator);
    host.Patch("INPUT2_SUPERMIXE", CableSource::kOscillator + 1);
    host.Patch("INPUT3_SUPERMIXE", CableSource::kOscillator + 2);
    host.Patch("INPUT4_SUPERMIXE", CableSource::kOscillator + 20);
    host.Patch("INPUT5_SUPERMIXE", CableSource::kOscillator + 21);
    host.Patch("INPUT6_SUPERMIXE", CableSource::kOscillator + 30);
    host.Patch("INPUT7_SUPERMIXE", CableSource::kOscillator + 31);
    for (int c = 2; c <= 7; ++c)
        host.Set("LINK" + std::to_string(c) + "_SUPERMIXE", 0.0f);
    host.Set("GAIN1_SUPERMIXE", 0.4f);
    host.Patch("INPUT_VCA1", CableSource::kMixer);
    host.Patch("IN_TRIGG_ADSR_VCA1", CableSource::kKeyboardGate);
}

// The first seven entries are the outputs cabled to mixer inputs 1 to 7, in that order, and the
// last is the amplifier that the mixer feeds.
std::vector<const float*> ModulatedOscillatorOutputs(SynthEngine& e, int v)
{
    return {OscillatorOut(e, 0, Oscillator::kRamp, v), OscillatorOut(e, 0, Oscillator::kPulse, v),
            OscillatorOut(e, 0, Oscillator::kSine, v), OscillatorOut(e, 4, Oscillator::kRamp, v),
            OscillatorOut(e, 4, Oscillator::kPulse, v), OscillatorOut(e, 6, Oscillator::kRamp, v),
            OscillatorOut(e, 6, Oscillator::kPulse, v), e.Modules().amplifiers[0].OutputData(v)};
}

/** The three filters on oscillator 1's ramp with audio-rate FM from 2's
    sine and resonance modulation from LFO 1; `types` gives each filter's
    (SELECT, TYPE) values. */
void PatchFilters(HostedEngine& host, const std::array<std::pair<float, float>, 3>& types)
{
    host.Set("POLYPHONIE", BucketValue(2, 3));
    host.Set("VOICE_COUNT", VoiceCountValue(3));
    for (int k = 1; k <= 2; ++k)
    {
        const std::string osc = "OSC" + std::to_string(k);
        host.Set("CHOIX_KEYB_" + osc, BucketValue(2, 6));
        host.Set("TUNE_" + osc, 0.5f + 0.04f * static_cast<float>(k));
    }
    host.Set("KEYFOLLOW_SLOPE1", 0.5f);
    host.Set("RATE_LFO1", 0.3f);
    for (int n = 1; n <= 3; ++n)
    {
        const std::string filter = "FILTRE" + std::to_string(n);
        host.Patch("INPUT_" + filter, CableSource::kOscillator);
        host.Patch("IN_FM1_" + filter, CableSource::kOscillator + 7);
        host.Patch("IN_RM1_" + filter, CableSource::kLfo);
        host.Set("AMOUNT_FM1_" + filter, 0.6f);
        host.Set("AMOUNT_RES_" + filter, 0.65f);
        host.Set("SELECT_" + filter, types[static_cast<std::size_t>(n - 1)].first);
        host.Set("TYPE_" + filter, types[static_cast<std::size_t>(n - 1)].second);
        // The settings climb with n: frequency 0.25, 0.30, 0.35, and both resonance and gain 0.5,
        // 0.7, 0.9. The three filters therefore differ even if two share a type.
        host.Set("FREQ_" + filter, 0.2f + 0.05f * static_cast<float>(n));
        host.Set("RES_" + filter, 0.3f + 0.2f * static_cast<float>(n));
        host.Set("GAIN_" + filter, 0.3f + 0.2f * static_cast<float>(n));
        host.Set("CHOIX_KEYB_" + filter, BucketValue(1, 5));
        host.Patch("INPUT" + std::to_string(n) + "_SUPERMIXE", CableSource::kFilter + n - 1);
    }
    host.Set("LINK2_SUPERMIXE", 0.0f);
    host.Set("LINK3_SUPERMIXE", 0.0f);
    host.Patch("INPUT_VCA1", CableSource::kMixer);
    host.Patch("IN_TRIGG_ADSR_VCA1", CableSource::kKeyboardGate);
}

std::vector<const float*> FilterOutputs(SynthEngine& e, int v)
{
    SynthModules& m = e.Modules();
    return {m.filters[0].Output(v).data, m.filters[1].Output(v).data, m.filters[2].Output(v).data,
            m.amplifiers[0].OutputData(v)};
}

std::vector<const float*> AmplifierOutputs(SynthEngine& e, int v)
{
    return {e.Modules().amplifiers[0].OutputData(v), e.Modules().amplifiers[1].OutputData(v)};
}

/** (SELECT, TYPE) values for the twelve filter types. */
std::pair<float, float> FilterTypeValues(int index)
{
    if (index < 7)
        return {0.1f, (static_cast<float>(index) + 0.5f) / 7.0f};
    switch (index)
    {
    case 7:
        return {0.3f, 0.5f}; // ladder low-pass
    case 8:
        return {0.6f, 0.5f}; // cascade high-pass
    case 9:
        return {0.9f, 0.7f}; // cascade band-pass
    case 10:
        return {0.9f, 0.2f}; // cascade band-reject
    default:
        return {0.1f, 0.5f};
    }
}

std::vector<FingerprintCase> Cases()
{
    std::vector<FingerprintCase> cases;
    // 1, 3 and 5 are not multiples of 4 or 8, the float counts of SSE and AVX registers, while 32
    // is. The lambda copies voices because it runs long after this loop has ended.
    for (int voices : {1, 3, 5, 32})
        cases.push_back({"oscillators_" + std::to_string(voices) + "_voices", voices,
                         [voices](HostedEngine& host) { PatchEveryOscillatorOutput(host, voices); },
                         EveryOscillatorOutput, nullptr});
    cases.push_back({"modulated_oscillators", 5, PatchModulatedOscillators, ModulatedOscillatorOutputs, nullptr});
    for (int set = 0; set < 4; ++set)
        cases.push_back({"filters_" + std::to_string(set), 3,
                         [set](HostedEngine& host) {
                             // Each set takes three neighbouring indices: set 0 uses 0, 1 and 2,
                             // and set 2 uses 6, 7 and 8.
                             PatchFilters(host, {FilterTypeValues(3 * set), FilterTypeValues(3 * set + 1), FilterTypeValues(3 * set + 2)});
                         },
                         FilterOutputs, nullptr});
    cases.push_back({"subtractive", 32, [](HostedEngine& host) { host.PatchSubtractiveVoice(); }, AmplifierOutputs,
                     nullptr});
    cases.push_back({"full", 32, [](HostedEngine& host) { host.PatchFullVoice(false); }, AmplifierOutputs, nullptr});
    cases.push_back({"formant_voice", 32, [](HostedEngine& host) { host.PatchFormantVoice(); },
                     [](SynthEngine& e, int v) {
                         std::vector<const float*> outputs = AmplifierOutputs(e, v);
                         outputs.push_back(e.Modules().formant.Output(v).data);
                         return outputs;
                     },
                     nullptr});
    // The chorus is heard in the stereo output.
    cases.push_back({"chorus_strings", 32, [](HostedEngine& host) { host.PatchChorusStrings(); }, AmplifierOutputs,
                     nullptr});
    cases.push_back({"voice_count_and_all_sounds_off", 32, [](HostedEngine& host) { host.PatchSubtractiveVoice(); },
                     AmplifierOutputs, [](Run& run, int block) {
                         // Fires at blocks 700, 2200, 3700 and so on with 1, 6, 11... voices,
                         // since % binds before the +. The recorder keeps listening to all 32
                         // voices, so those switched off are pinned as well.
                         if (block % 1500 == 700)
                             run.host->Set("VOICE_COUNT", VoiceCountValue(1 + (block / 1500) * 5 % 32));
                         // Both values are sent in the same gap between blocks. The note player is
                         // not told, so its held list keeps the silenced keys and it later sends
                         // releases for them.
                         if (block % 2000 == 1999)
                         {
                             run.host->Set("ALL_SOUNDS_OFF", 0.0f);
                             run.host->Set("ALL_SOUNDS_OFF", 1.0f);
                         }
                     }});
    cases.push_back({"sample_rates", 32, [](HostedEngine& host) { host.PatchSubtractiveVoice(); },
                     AmplifierOutputs, [](Run& run, int block) {
                         // 44.1 kHz, then 96 kHz, then 48 kHz between blocks.
                         float rate = 0.0f;
                         if (block == 3000)
                             rate = 96000.0f;
                         else if (block == 9000)
                             rate = 48000.0f;
                         // Zero stands for no change at this block.
                         if (rate > 0.0f)
                         {
                             EXPECT_TRUE(run.processor->SetSampleRate(&rate));
                         }
                     }});
    cases.push_back({"cables_attached_while_playing", 5,
                     [](HostedEngine& host) {
                         PatchEveryOscillatorOutput(host, 5);
                         // Takes oscillator 2's pulse off the mixer again, and filter 1 gets an
                         // input but no reader. The recorder listens to both from the first block,
                         // so the fixture also pins what these outputs hold while no cable reads
                         // them.
                         host.Patch("INPUT2_SUPERMIXE", CableSource::kNone);
                         host.Patch("INPUT_FILTRE1", CableSource::kOscillator + 5);
                         host.Set("SELECT_FILTRE1", 0.3f);
                     },
                     [](SynthEngine& e, int v) {
                         std::vector<const float*> outputs = EveryOscillatorOutput(e, v);
                         outputs.push_back(e.Modules().filters[0].Output(v).data);
                         return outputs;
                     },
                     [](Run& run, int block) {
                         // An unread pulse and an unread filter start to be read, and stop again.
                         if (block == 2000)
                             run.host->Patch("INPUT2_SUPERMIXE", CableSource::kOscillator + 6);
                         if (block == 3001)
                             run.host->Patch("INPUT6_SUPERMIXE", CableSource::kFilter);
                         if (block == 6000)
                             run.host->Patch("INPUT2_SUPERMIXE", CableSource::kNone);
                         if (block == 7003)
                             run.host->Patch("INPUT6_SUPERMIXE", CableSource::kNone);
                         if (block == 8000)
                             run.host->Patch("INPUT6_SUPERMIXE", CableSource::kFilter);
                     }});
    // Appends oscillator 1's ramp and pulse to the usual list, so they are compared before, during
    // and after the time a cable reads them.
    cases.push_back({"unread_ramp_and_pulse_attached_while_playing", 5,
                     [](HostedEngine& host) { PatchEveryOscillatorOutput(host, 5); },
                     [](SynthEngine& e, int v) {
                         std::vector<const float*> outputs = EveryOscillatorOutput(e, v);
                         outputs.push_back(OscillatorOut(e, 0, Oscillator::kRamp, v));
                         outputs.push_back(OscillatorOut(e, 0, Oscillator::kPulse, v));
                         return outputs;
                     },
                     [](Run& run, int block) {
                         // Oscillator 1, whose sine alone is read, has its ramp,
                         // then its pulse, then its gate read from some block on.
                         if (block == 1500)
                             run.host->Patch("INPUT6_SUPERMIXE", CableSource::kOscillator);
                         if (block == 3500)
                             run.host->Patch("INPUT6_SUPERMIXE", CableSource::kNone);
                         if (block == 5003)
                             run.host->Patch("INPUT6_SUPERMIXE", CableSource::kOscillator + 1);
                         if (block == 6500)
                             run.host->Patch("INPUT6_SUPERMIXE", CableSource::kNone);
                         if (block == 8001)
                             run.host->Patch("IN_TRIGG_ADSR_AUX2", CableSource::kOscillatorGate);
                     }});
    return cases;
}

// Plays one case from a fresh engine. The recorder belongs to the caller because the tolerances it
// gathers are needed after the print is returned.
Fingerprint Play(const FingerprintCase& c, FingerprintRecorder& recorder)
{
    // Declared before the run so that it is destroyed after the processor, which was given its
    // address.
    RecordingHandler handler;
    Run run = StartEngine(handler, 44100.0f);
    c.patch(*run.host);
    // The seed depends on the name's length and the voice count: "full" with 32 voices adds 4 *
    // 131 + 32 = 556. Notes are thus fixed for a case but differ between most of them.
    NotePlayer notes(*run.host, c.voices, 0x5EED0000u + static_cast<std::uint32_t>(c.name.size() * 131 + c.voices));
    // 10 s at 44.1 kHz; the rate case's later blocks are shorter.
    const int blocks = HostedEngine::Blocks(10.0, 44100.0);
    for (int block = 0; block < blocks; ++block)
    {
        // Events come before the notes, so a new rate, voice count or cable already applies to
        // notes started at the same block.
        if (c.events)
            c.events(run, block);
        notes.BeforeBlock(block);
        if (!run.host->RenderBlock())
        {
            // Stopping here leaves the print short, so the size checks against a full-length
            // fixture fail as well.
            ADD_FAILURE() << "block " << block << " refused";
            break;
        }
        // The outputs are read straight after rendering, while they still hold this block.
        recorder.Block(*run.engine, run.host->Left(), run.host->Right());
    }
    return recorder.Print();
}

class EngineFingerprint : public ::testing::TestWithParam<FingerprintCase>
{
};

// GoogleTest requires these names to be unique and made of letters, digits and underscores, which
// limits what a case may be called.
std::string CaseName(const ::testing::TestParamInfo<FingerprintCase>& info)
{
    return info.param.name;
}

} // namespace

TEST_P(EngineFingerprint, MatchesTheRecordedSound)
{
    const FingerprintCase& c = GetParam();
    // Runs with the target capped by the environment compare on that target.
    if (const char* target = std::getenv("TRELLION_VECTOR_TARGET"))
    {
        // This only checks that the cap took effect. Without it, a run meant for a narrower target
        // could pass on another one unnoticed.
        ASSERT_STREQ(VectorTargetName(ActiveVectorTarget()), target);
    }
    FingerprintRecorder recorder(c.voices, c.outputs);
    const Fingerprint print = Play(c, recorder);

    // Recording replaces the comparison, so a passing run in this mode says nothing about the
    // sound.
    if (const char* folder = std::getenv("TRELLION_RECORD_FINGERPRINTS"))
    {
        ASSERT_TRUE(WriteFixture(FixturePath(folder, c.name), print));
        return;
    }
    Fingerprint reference;
    ASSERT_TRUE(ReadFixture(FixturePath(TRELLION_FINGERPRINT_DIR, c.name), reference)) << c.name;
    // The loops below index print and the tolerances by the reference's sizes, so a mismatch has
    // to end the test here.
    ASSERT_EQ(print.energies.size(), reference.energies.size());
    ASSERT_EQ(print.samples.size(), reference.samples.size());
    int energyFailures = 0;
    // At most five failures are reported per list, since one changed note would otherwise print
    // thousands of lines.
    for (std::size_t b = 0; b < reference.energies.size() && energyFailures < 5; ++b)
    {
        // Written as a negated <= so that a NaN fails: every comparison with NaN is false. The
        // allowance comes from this run's own values, not from the fixture.
        if (!(std::fabs(print.energies[b] - reference.energies[b]) <= recorder.EnergyToleranceAt(b)))
        {
            ++energyFailures;
            ADD_FAILURE() << "block " << b << " energy " << print.energies[b] << ", recorded " << reference.energies[b];
        }
    }
    int sampleFailures = 0;
    for (std::size_t k = 0; k < reference.samples.size() && sampleFailures < 5; ++k)
    {
        if (!(std::fabs(print.samples[k] - reference.samples[k]) <= recorder.SampleTolerance(k)))
        {
            ++sampleFailures;
            ADD_FAILURE() << "sample " << k << ": " << print.samples[k] << ", recorded " << reference.samples[k];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineFingerprint, ::testing::ValuesIn(Cases()), CaseName);

namespace
{
/** Restores the vector target a test capped. */
class ScopedVectorTarget
{
public:
    // CapVectorTarget sets the cap and returns the value to put back, so the setting is global and
    // lasts until the destructor runs.
    explicit ScopedVectorTarget(VectorTarget cap) : mPrevious(CapVectorTarget(cap)) {}
    ~ScopedVectorTarget() { CapVectorTarget(mPrevious); }
    // A copy would restore the target a second time, perhaps after another cap was set.
    ScopedVectorTarget(const ScopedVectorTarget&) = delete;
    ScopedVectorTarget& operator=(const ScopedVectorTarget&) = delete;

private:
    VectorTarget mPrevious;
};

/** The stereo output and every amplifier voice of a patch over 400 blocks of notes. */
std::vector<float> RenderSamples(const std::function<void(HostedEngine&)>& patch)
{
    RecordingHandler handler;
    Run run = StartEngine(handler, 44100.0f);
    patch(*run.host);
    // The fixed seed gives each render of a patch the same notes, so any difference comes from the
    // target. 400 blocks hold 18 note steps, at blocks 0 to 391.
    NotePlayer notes(*run.host, 32, 77u);
    std::vector<float> samples;
    for (int block = 0; block < 400; ++block)
    {
        notes.BeforeBlock(block);
        run.host->RenderBlock();
        samples.insert(samples.end(), run.host->Left(), run.host->Left() + kB);
        samples.insert(samples.end(), run.host->Right(), run.host->Right() + kB);
        // Goes over every voice slot, not just those the patch uses, so idle voices must match
        // too.
        for (int v = 0; v < kVoiceSlots; ++v)
            for (const float* voice : AmplifierOutputs(*run.engine, v))
                samples.insert(samples.end(), voice, voice + kB);
    }
    return samples;
}
} // namespace

// The widest instruction set is chosen at run time; with it capped, the
// narrower kernels give the very same samples: also audio-rate FM's
// per-sample loop, the ladder, the formant filter and the chorus, which may
// differ from the plain loops by float rounding but never between targets.
TEST(EngineVectorTargets, EveryTargetRendersTheSameSamples)
{
    const std::pair<const char*, std::function<void(HostedEngine&)>> patches[] = {
        {"full", [](HostedEngine& host) { host.PatchFullVoice(true); }},
        {"subtractive", [](HostedEngine& host) { host.PatchSubtractiveVoice(); }},
        {"filters", [](HostedEngine& host) { PatchFilters(host, {FilterTypeValues(7), FilterTypeValues(0), FilterTypeValues(9)}); }},
        {"audio-rate fm", [](HostedEngine& host) { host.PatchFmVoice(); }},
        {"ladder", [](HostedEngine& host) { host.PatchLadderVoice(); }},
        {"formant filter", [](HostedEngine& host) { host.PatchFormantVoice(); }},
        {"chorus", [](HostedEngine& host) { host.PatchChorusStrings(); }},
    };
    for (const auto& [name, patch] : patches)
    {
        SCOPED_TRACE(name);
        // Rendered before any cap of this test, on whatever target is active at the start.
        const std::vector<float> widest = RenderSamples(patch);
        for (VectorTarget cap : {VectorTarget::Sse4, VectorTarget::Scalar})
        {
            // Set before RenderSamples builds its engine, so setup and rendering both run capped.
            // It ends with each pass, so the scalar cap starts from the original target and not
            // from Sse4.
            ScopedVectorTarget capped(cap);
            // Names the target really in use, which can be lower than the cap on a CPU without it.
            SCOPED_TRACE(VectorTargetName(ActiveVectorTarget()));
            const std::vector<float> narrower = RenderSamples(patch);
            ASSERT_EQ(narrower.size(), widest.size());
            std::size_t differing = 0;
            // Compares bits, not values: 0.0 and -0.0 count as different, and NaNs with the same
            // bits as equal. Differences are counted first so that a mismatch gives one line per
            // target, not one per sample.
            for (std::size_t k = 0; k < widest.size(); ++k)
                differing += std::memcmp(&narrower[k], &widest[k], sizeof(float)) != 0 ? 1 : 0;
            EXPECT_EQ(differing, 0u);
        }
    }
}

TEST(EngineVectorTargets, ACapNeverRaisesTheTargetAboveTheCpu)
{
    ScopedVectorTarget capped(VectorTarget::Avx2);
    // A cap at or above what the CPU supports must change nothing, so the active target equals the
    // supported one.
    EXPECT_EQ(ActiveVectorTarget(), SupportedVectorTarget());
    // Caps directly, without a second guard; the one above still holds the target from before the
    // test and restores it.
    CapVectorTarget(VectorTarget::Scalar);
    EXPECT_EQ(ActiveVectorTarget(), VectorTarget::Scalar);
}

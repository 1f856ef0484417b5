// The synth core renders: initialisation, the block render's order, voice
// ends, notes and their pitch, the output paths, sample-rate changes, the
// filter cutoff and the resets, driven through IProcessor as a host does.

#include "engine/core/EngineCodes.h"
#include "engine/core/IEngineProbe.h"
#include "engine/core/SynthEngine.h"
#include "engine/core/TrellionProcessor.h"
#include "engine/core/tests/HostedEngine.h"
#include "engine/core/tests/RecordingHandler.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/ScopedCountingThread.h"

#include <gtest/gtest.h>

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Corvane::Processor;
using namespace Corvane::Processor::Test;

namespace
{
// Renders blocks through TrellionProcessor, with HostedEngine playing the host, and checks the
// sound as well as the calls made on the way. EngineTest keeps a plain pointer to the SynthEngine
// that the processor owns and attaches a RecordingProbe before Init; the probe notes module
// initialisations from then on, but calls, updates and core steps only after Record(). Sound tests
// patch cables, set parameters, start a note, render some blocks to let it settle and measure the
// blocks that follow. PathComparison runs two separate engines on the same notes and changes a
// setting in one of them. Later tests count allocations and locks, and compare signal energies
// with stored references.
constexpr double kPi = 3.14159265358979323846;
// Samples in one engine block, the same 44 that the initialisation test expects as blockLength.
constexpr int kB = 44;

std::string ModuleText(ModuleId module)
{
    // Indexed by the enumerator's value, so the order must follow ModuleId, and a new module needs
    // its name at the matching place or the lookup reads past the end.
    static const char* const kNames[] = {"Envelope", "Oscillator", "Filter", "Mixer", "Amp", "Lfo",
                                         "Noise", "SampleHold", "Sequencer", "Follower", "Formant",
                                         "Resonator", "Shifter", "RingMod", "Chorus", "Phaser",
                                         "StereoDelay", "TriggerDelay"};
    return kNames[static_cast<int>(module)];
}

std::string CallText(ModuleId module, int instance, ModuleOperation operation = ModuleOperation::Process)
{
    // Indexed by ModuleOperation. Process adds nothing, so "Lfo 0" means a normal block call and
    // "Phaser 0 Reset" a reset.
    static const char* const kOperations[] = {"", " SetSampleRate", " Reset", " ClearLines"};
    return ModuleText(module) + " " + std::to_string(instance) + kOperations[static_cast<int>(operation)];
}

/** Keeps what the engine does to its modules while recording, and every
    module initialisation; can make one module's initialisation fail. */
class RecordingProbe final : public IEngineProbe
{
public:
    struct InitCall
    {
        ModuleId module;
        int instance;
        ModuleConfig config;
    };
    struct UpdateCall
    {
        ModuleId module;
        int instance;
        int code;
        EngineMessage message;
    };

    int OnModuleInit(ModuleId module, int instance, const ModuleConfig& config, int result) noexcept override
    {
        // Kept regardless of the recording flag, because the modules are initialised before a test
        // has a chance to call Record().
        inits.push_back({module, instance, config});
        // The returned value is the one the engine acts on: the module's own result passes
        // through, and 1 for the chosen module looks like a failed Init.
        return failing && failing->first == module && failing->second == instance ? 1 : result;
    }
    void OnModuleCall(ModuleId module, int instance, ModuleOperation operation) noexcept override
    {
        if (recording)
            calls.push_back(CallText(module, instance, operation));
    }
    void OnModuleUpdate(ModuleId module, int instance, int code, const EngineMessage& message) noexcept override
    {
        if (recording)
            updates.push_back({module, instance, code, message});
    }
    void OnCoreStep(CoreStep step) noexcept override
    {
        // Core steps go into the same list as the module calls, so a test can check where they
        // fall between them.
        if (recording)
            calls.push_back(step == CoreStep::VoicePass ? "VoicePass" : "EndOfBlock");
    }

    void Record()
    {
        // Starts a fresh capture; calling it again drops the earlier calls and updates. The
        // initialisations stay, since the rate-change test compares against them.
        calls.clear();
        updates.clear();
        recording = true;
    }
    std::vector<UpdateCall> Updates(ModuleId module, int code) const
    {
        // Copies, in the order the updates arrived, so the last match is the newest.
        std::vector<UpdateCall> found;
        for (const UpdateCall& update : updates)
            if (update.module == module && update.code == code)
                found.push_back(update);
        return found;
    }
    /** The voice state last written into a module for a voice, or -1. */
    int StateWritten(ModuleId module, int instance, int code, int voice) const
    {
        int state = -1;
        // Runs to the end instead of stopping at the first match, so a later write replaces an
        // earlier one.
        for (const UpdateCall& update : updates)
            if (update.module == module && update.instance == instance && update.code == code &&
                update.message.index == voice)
                state = update.message.i[0];
        return state;
    }

    std::vector<InitCall> inits;
    std::vector<std::string> calls;
    std::vector<UpdateCall> updates;
    bool recording = false;
    // Module and zero-based instance whose initialisation shall fail; empty lets the modules' own
    // results through.
    std::optional<std::pair<ModuleId, int>> failing;
};

/** The frequency of the strongest partial near `guess`: the peak of a
    Hann-windowed Fourier sum, searched coarse then fine. */
double PeakFrequency(const std::vector<float>& x, std::size_t from, double rate, double guess)
{
    // from must lie inside the signal, as the unsigned subtraction would wrap otherwise.
    const std::size_t n = x.size() - from;
    auto magnitude = [&](double frequency) {
        double re = 0.0, im = 0.0;
        const double w = 2.0 * kPi * frequency / rate;
        for (std::size_t i = 0; i < n; ++i)
        {
            // The Hann window tapers both ends, so a partial that does not fit a whole number of
            // cycles leaks little into its surroundings. Over one second its main lobe is about 4
            // Hz wide, too wide for the 1 Hz steps to miss.
            const double window = 0.5 - 0.5 * std::cos(2.0 * kPi * static_cast<double>(i) / static_cast<double>(n));
            re += window * x[from + i] * std::cos(w * static_cast<double>(i));
            im += window * x[from + i] * std::sin(w * static_cast<double>(i));
        }
        return std::hypot(re, im);
    };
    double best = guess;
    // Reaches 10 Hz to either side, then 1 Hz, then 0.1 Hz. With a guess of 440 and a partial at
    // 441.23 the passes give 441, 441.2 and 441.23; a partial more than about 11 Hz away is not
    // found.
    for (double step : {1.0, 0.1, 0.01})
    {
        // Fixed for the pass, because best moves while the candidates are still being tried.
        const double centre = best;
        // Below any magnitude, so the first candidate is accepted. Silence makes all candidates
        // equal and the lowest wins in each pass, ending 11.1 Hz under the guess.
        double bestMagnitude = -1.0;
        for (int k = -10; k <= 10; ++k)
        {
            const double frequency = centre + k * step;
            const double m = magnitude(frequency);
            if (m > bestMagnitude)
            {
                bestMagnitude = m;
                best = frequency;
            }
        }
    }
    return best;
}

double Peak(const std::vector<float>& x, std::size_t from = 0)
{
    // Stays 0 when the signal is empty or from lies past its end.
    double peak = 0.0;
    for (std::size_t i = from; i < x.size(); ++i)
        peak = std::max(peak, static_cast<double>(std::fabs(x[i])));
    return peak;
}

/** Engine blocks covering a time. */
int Blocks(double ms, double rate = 44100.0)
{
    // HostedEngine counts in seconds, this helper in milliseconds.
    return HostedEngine::Blocks(ms / 1000.0, rate);
}

/** A processor around a probed synth engine, initialised and set to a rate. */
class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override { Start(); }

    // May be called again inside a test to get a new engine at another rate. The processor, the
    // engine pointer and the host are replaced; the probe is kept, and its initialisation list
    // then holds both engines' modules.
    void Start(float rate = 44100.0f)
    {
        auto core = std::make_unique<SynthEngine>();
        // Attached before Init, otherwise the module initialisations would go unseen.
        core->SetProbe(&probe);
        // Taken before the move empties core. The processor owns the engine, so this pointer is
        // good for as long as that processor lives.
        engine = core.get();
        processor = std::make_unique<TrellionProcessor>(std::move(core));
        ASSERT_TRUE(processor->Init(&handler));
        ASSERT_TRUE(processor->SetSampleRate(&rate));
        // Made last, because it works on the processor created just above and must be renewed with
        // it.
        host = std::make_unique<HostedEngine>(*processor);
    }
    // Uses the engine's present rate, so the same time stays right after a rate change, unlike
    // Blocks with its default of 44100.
    int BlocksFor(double ms) const { return Blocks(ms, engine->SampleRate()); }
    SynthModules& Modules() { return engine->Modules(); }
    const VoiceManager& Voices() { return engine->Voices(); }
    bool AnySounding()
    {
        for (int v = 0; v < kVoiceSlots; ++v)
            if (Voices().IsSounding(v))
                return true;
        return false;
    }

    // Probe and handler are declared before the processor, so they are destroyed after the engine
    // that points to them.
    RecordingProbe probe;
    RecordingHandler handler;
    SynthEngine* engine = nullptr;
    std::unique_ptr<TrellionProcessor> processor;
    std::unique_ptr<HostedEngine> host;
};

/** Every module's activity flag raised, as if each had a reader. */
void ActivateEverything(SynthModules& m)
{
    // Adds a reader without laying a cable: the modules become active while their inputs stay
    // unbound. The effects are not touched here; tests switch them on by parameter.
    auto each = [](auto& modules) {
        for (auto& module : modules)
            module.Flags().AddReader();
    };
    each(m.envelopes);
    each(m.oscillators);
    each(m.filters);
    each(m.amplifiers);
    each(m.lfos);
    each(m.sampleHolds);
    each(m.followers);
    // The mixer has flags per output, and a reader on one of them is enough for it.
    m.mixer.Flags(0).AddReader();
    for (OutputGroupFlags* flags : {&m.noise.Flags(), &m.sequencer.Flags(), &m.formant.Flags(), &m.shifter.Flags(),
                                    &m.ringModulator.Flags(), &m.triggerDelay.Flags()})
        flags->AddReader();
}

// Writes out expected call lists. {"Lfo", 2} becomes "Lfo 0" and "Lfo 1", while a negative count
// adds the name as it stands, as for "VoicePass" or a single "Envelope 2".
std::vector<std::string> Sequence(std::initializer_list<std::pair<const char*, int>> runs)
{
    std::vector<std::string> calls;
    for (const auto& [name, count] : runs)
    {
        if (count < 0)
            calls.push_back(name);
        for (int i = 0; i < count; ++i)
            calls.push_back(std::string(name) + " " + std::to_string(i));
    }
    return calls;
}
} // namespace

// ---------------------------------------------------------------------------
// Initialisation

TEST_F(EngineTest, InitialisesTheOscillatorsFirstAndHandsEveryModuleTheSameTables)
{
    // 9 oscillators, 8 envelopes, 4 filters, 4 followers, two each of amplifiers, LFOs,
    // sample-and-holds, resonators, choruses, phasers and delays, and one each of mixer, noise,
    // sequencer, formant, shifter, ring modulator and trigger delay: 25 + 14 + 7 = 46.
    ASSERT_EQ(probe.inits.size(), 46u);
    // The tables are the process's: a second engine's modules read the very
    // same ones, none of its own.
    RecordingProbe secondProbe;
    auto second = std::make_unique<SynthEngine>();
    second->SetProbe(&secondProbe);
    ASSERT_TRUE(second->Init());
    ASSERT_EQ(secondProbe.inits.size(), probe.inits.size());
    // Addresses are compared, not contents: equal copies of a table would fail here.
    EXPECT_EQ(secondProbe.inits[0].config.sine.data, probe.inits[0].config.sine.data);
    EXPECT_EQ(probe.inits[0].config.sine.data, SharedTables::Process().View(TableKind::Sine).data);
    for (int k = 0; k < 9; ++k)
    {
        EXPECT_EQ(probe.inits[k].module, ModuleId::Oscillator) << k;
        EXPECT_EQ(probe.inits[k].instance, k);
    }
    const ModuleConfig& first = probe.inits[0].config;
    ASSERT_NE(first.sine.data, nullptr);
    std::vector<int> envelopeFlags;
    for (const RecordingProbe::InitCall& init : probe.inits)
    {
        const ModuleConfig& c = init.config;
        const std::string where = ModuleText(init.module) + " " + std::to_string(init.instance);
        EXPECT_EQ(c.voiceCount, 3) << where;
        EXPECT_EQ(c.blockLength, 44) << where;
        EXPECT_EQ(c.historyLength, 9) << where;
        // Pointers to members, so one loop checks the eight table views of a config against those
        // of the first module.
        for (auto table : {&ModuleConfig::sine, &ModuleConfig::exp512, &ModuleConfig::exp8, &ModuleConfig::exp64,
                           &ModuleConfig::exp10, &ModuleConfig::exp16, &ModuleConfig::semitones,
                           &ModuleConfig::tangent})
        {
            EXPECT_EQ((c.*table).data, (first.*table).data) << where;
            EXPECT_NE((c.*table).data, nullptr) << where;
        }
        if (init.module == ModuleId::Envelope)
            envelopeFlags.push_back(c.followMonophonicTrigger);
    }
    // The two VCA envelopes come first and have the flag off; the six auxiliary ones have it on.
    EXPECT_EQ(envelopeFlags, std::vector<int>({0, 0, 1, 1, 1, 1, 1, 1}));
}

TEST(SynthEngine, InitSetsTheFilterBlocksAndTheCutoffGlide)
{
    auto engine = std::make_unique<SynthEngine>();
    ASSERT_TRUE(engine->Init());
    for (int f = 0; f < SynthCoreState::kFilters; ++f)
    {
        EXPECT_EQ(engine->State().filters[f].type, 6) << f;
        EXPECT_EQ(engine->State().filters[f].q, 1.0f) << f;
    }
    EXPECT_EQ(engine->State().filters[0].cutoffTarget, 10000.0f);
    EXPECT_EQ(engine->State().filters[0].rawResonance, 1.0f);
    // The smoothed cutoff starts at its target, so a new engine does not sweep up from zero.
    EXPECT_EQ(engine->SmoothedCutoff(0), 10000.0f);
    // The share of the remaining distance covered per block: 20 * 44 / 44100 is about 0.01995,
    // which gives about 0.0198, or 2 percent a block and a time constant of 50 ms.
    EXPECT_FLOAT_EQ(engine->CutoffGlide(), 1.0f - std::exp(-20.0f * 44.0f / 44100.0f));
    // No rate has been set in this test; Init alone gives 44100.
    EXPECT_EQ(engine->SampleRate(), 44100.0f);
    EXPECT_EQ(engine->State().masterTune, 1.0f);
    EXPECT_TRUE(engine->Init()) << "a second Init keeps the modules";
}

TEST(SynthEngine, AModuleThatFailsToInitialiseStopsTheEngine)
{
    RecordingProbe probe;
    // Instances count from 0 here but from 1 in the log, hence "Chorus 2" below.
    probe.failing = std::make_pair(ModuleId::Chorus, 1);
    auto engine = std::make_unique<SynthEngine>();
    engine->SetProbe(&probe);
    // Has to exist before Init runs in order to catch its message.
    Corvane::Test::CapturingLogSink sink;
    EXPECT_FALSE(engine->Init());
    EXPECT_EQ(probe.inits.back().module, ModuleId::Chorus) << "nothing after the failing module";
    EXPECT_TRUE(sink.Contains("Chorus 2 cannot be initialised"));

    // Through the processor: Init fails, and nothing renders.
    RecordingProbe processorProbe;
    processorProbe.failing = std::make_pair(ModuleId::Oscillator, 4);
    auto core = std::make_unique<SynthEngine>();
    core->SetProbe(&processorProbe);
    TrellionProcessor processor(std::move(core));
    RecordingHandler handler;
    EXPECT_FALSE(processor.Init(&handler));
    EXPECT_EQ(processor.Core(), nullptr);
    // Oscillators are initialised first, so failing instance 4 ends the list after five entries, 0
    // to 4.
    EXPECT_EQ(processorProbe.inits.size(), 5u);
    HostedEngine host(processor);
    EXPECT_FALSE(host.RenderBlock());
}

// ---------------------------------------------------------------------------
// Render order

TEST_F(EngineTest, EveryActiveModuleRunsInTheFixedOrder)
{
    ActivateEverything(Modules());
    // These switches are on at 0. Without them the effects would be missing from the calls, as
    // they are in the unpatched engine below.
    for (const char* on : {"RES_VCA1", "RES_VCA2", "CHORUS_VCA1", "CHORUS_VCA2", "DELAI_VCA1", "DELAI_VCA2"})
        host->Set(on, 0.0f);
    probe.Record();
    host->RenderBlock();
    const std::vector<std::string> expected = Sequence({{"Lfo", 2},
                                                        {"Sequencer", 1},
                                                        {"TriggerDelay", 1},
                                                        {"Envelope", 2},
                                                        {"VoicePass", -1}});
    // Envelopes 2 to 7 are spelled out because Sequence numbers its runs from 0. They come after
    // the voice pass, the two VCA envelopes before it.
    std::vector<std::string> rest;
    for (int e = 2; e < 8; ++e)
        rest.push_back("Envelope " + std::to_string(e));
    for (const std::string& call : Sequence({{"Oscillator", 9}, {"Filter", 4}, {"Mixer", 1}, {"Noise", 1},
                                             {"Formant", 1}, {"RingMod", 1}, {"Shifter", 1}, {"SampleHold", 2},
                                             {"Follower", 4}, {"Amp", 2}}))
        rest.push_back(call);
    // The path is the outer loop: resonator, chorus and delay of path 0 are finished before the
    // resonator of path 1 starts.
    for (const char* path : {"0", "1"})
        for (const char* effect : {"Resonator ", "Chorus ", "StereoDelay "})
            rest.push_back(effect + std::string(path));
    rest.push_back("EndOfBlock");
    std::vector<std::string> all = expected;
    all.insert(all.end(), rest.begin(), rest.end());
    // The whole list is compared, so an additional call or core step fails the test as much as a
    // missing or misplaced one.
    EXPECT_EQ(probe.calls, all);
}

TEST_F(EngineTest, AnUnpatchedEngineCallsOnlyTheModulesThatRunEveryBlock)
{
    probe.Record();
    host->RenderBlock();
    // The envelopes, the mixer and the amplifiers are called even without a reader, which lets an
    // idle envelope zero its own buffers. Oscillators, filters, noise and the other processors are
    // skipped until something reads them.
    EXPECT_EQ(probe.calls, Sequence({{"Lfo", 2},
                                     {"Sequencer", 1},
                                     {"TriggerDelay", 1},
                                     {"Envelope", 2},
                                     {"VoicePass", -1},
                                     {"Envelope 2", -1},
                                     {"Envelope 3", -1},
                                     {"Envelope 4", -1},
                                     {"Envelope 5", -1},
                                     {"Envelope 6", -1},
                                     {"Envelope 7", -1},
                                     {"Mixer", 1},
                                     {"Amp", 2},
                                     {"EndOfBlock", -1}}));
}

TEST_F(EngineTest, AnEnvelopeLosingItsLastCableIsZeroedOnce)
{
    host->Patch("IN_TRIGG_ADSR_AUX1", CableSource::kKeyboardGate);
    // Envelope 2 is AUX1, as 0 and 1 belong to the VCAs. This cable is its only reader, so
    // removing it later makes the envelope inactive.
    host->Patch("INPUT_AM_VCA1", CableSource::kEnvelope + 2);
    host->NoteOn(60);
    host->Render(4);
    Envelope& aux1 = Modules().envelopes[2];
    float* data = aux1.OutputData(0);
    ASSERT_GT(data[kB - 1], 0.0f);

    host->Patch("INPUT_AM_VCA1", CableSource::kNone);
    host->Render(1);
    // Inactive, yet the pending clear is already done within this one block, because envelopes are
    // called whether active or not.
    EXPECT_EQ(aux1.Flags().active, 0);
    EXPECT_EQ(aux1.Flags().clearPending, 0);
    // Starts at -9 because the nine samples of history lie in front of the block; they must be
    // zeroed along with it.
    for (int i = -9; i < kB; ++i)
        ASSERT_EQ(data[i], 0.0f) << i;
    // Zeroed once: later blocks leave the buffers alone.
    data[0] = 0.5f;
    host->Render(2);
    EXPECT_EQ(data[0], 0.5f);
}

// ---------------------------------------------------------------------------
// Voice end

TEST_F(EngineTest, AVoiceEndsWhenBothActiveVcaEnvelopesAreDone)
{
    for (const char* vca : {"VCA1", "VCA2"})
    {
        host->Patch(std::string("IN_TRIGG_ADSR_") + vca, CableSource::kKeyboardGate);
        host->Patch(std::string("INPUT_") + vca, CableSource::kOscillator + 2);
    }
    host->Set("TEMPS_RELEASE_VCA1", 0.05f);
    host->Set("TEMPS_RELEASE_VCA2", 0.1f); // longer: VCA2 holds the voice
    // Five keys take voices 0 to 4 in order, so key 64 plays on voice 4 and the other four must
    // outlast its release.
    for (int key = 60; key < 65; ++key)
        host->NoteOn(key);
    host->Render(8);
    ASSERT_TRUE(Voices().IsSounding(4));
    host->NoteOff(64);

    probe.Record();
    int blocks = 0;
    bool vca1DoneFirst = false;
    // The limit of 2000 blocks, about 2 seconds, turns a voice that does not end into a failure
    // instead of an endless loop.
    while (Voices().IsSounding(4) && blocks < 2000)
    {
        host->RenderBlock();
        ++blocks;
        // Has to be caught while the voice still sounds: once it ends, its envelopes go back to
        // Idle and Finished can no longer be seen.
        const EnvelopeStage vca1 = Modules().envelopes[0].Stage(4);
        if (Voices().IsSounding(4) && vca1 == EnvelopeStage::Finished)
            vca1DoneFirst = true;
    }
    ASSERT_FALSE(Voices().IsSounding(4));
    EXPECT_TRUE(vca1DoneFirst) << "VCA1 finished alone does not end the voice";
    EXPECT_EQ(Voices().State(4), kVoiceFree);
    // Ending the voice resets its slot in all eight envelopes, including the six that had no
    // trigger cable.
    for (int e = 0; e < 8; ++e)
    {
        const Envelope& envelope = Modules().envelopes[e];
        EXPECT_EQ(envelope.Stage(4), EnvelopeStage::Idle) << e;
        EXPECT_EQ(envelope.LoopFlag(4), 0) << e;
        EXPECT_EQ(envelope.PreviousGate(4), 0) << e;
    }
    for (int v = 0; v < 4; ++v)
        EXPECT_TRUE(Voices().IsSounding(v)) << v;

    // The modules that keep voice states were told, the oscillators at the next pass.
    host->RenderBlock();
    struct Copy
    {
        ModuleId module;
        int instances;
        int code;
    };
    // The message code differs by module, but each of these carries the voice in index and its
    // state in i[0]. Recording began before the release was rendered, and StateWritten returns the
    // latest write. Of the oscillators, the first stands for the rest.
    for (const Copy& c : {Copy{ModuleId::Lfo, 2, Lfo::kCodeVoiceState},
                          Copy{ModuleId::NoiseSource, 1, NoiseSource::kCodeVoiceState},
                          Copy{ModuleId::SampleHold, 2, SampleHold::kCodeVoiceState},
                          Copy{ModuleId::EnvelopeFollower, 4, EnvelopeFollower::kCodeVoiceState},
                          Copy{ModuleId::SuperMixer, 1, SuperMixer::kCodeVoiceState},
                          Copy{ModuleId::OutputAmp, 2, OutputAmp::kCodeVoiceState},
                          Copy{ModuleId::MultimodeFilter, 4, MultimodeFilter::kCodeGate},
                          Copy{ModuleId::FormantFilter, 1, FormantFilter::kCodeGate},
                          Copy{ModuleId::RingModulator, 1, RingModulator::kCodeGate},
                          Copy{ModuleId::FrequencyShifter, 1, FrequencyShifter::kCodeGate},
                          Copy{ModuleId::Oscillator, 1, Oscillator::kCodeVoice}})
        for (int n = 0; n < c.instances; ++n)
            EXPECT_EQ(probe.StateWritten(c.module, n, c.code, 4), kVoiceFree) << ModuleText(c.module) << n;
    EXPECT_EQ(Modules().oscillators[0].VoiceState(4), kVoiceFree);
    EXPECT_EQ(Modules().oscillators[0].VoiceState(3), kVoiceSounding);
}

TEST_F(EngineTest, WithVca2InactiveVca1AloneEndsTheVoice)
{
    host->PatchSineVoice();
    host->Set("TEMPS_RELEASE_VCA1", 0.05f);
    host->NoteOn(60);
    host->Render(4);
    ASSERT_TRUE(Voices().IsSounding(0));
    // Confirms the condition of the test: without a cable into VCA2's input its envelope has no
    // reader and must not be waited for.
    ASSERT_EQ(Modules().envelopes[1].Flags().active, 0);
    host->NoteOff(60);
    int blocks = 0;
    while (Voices().IsSounding(0) && blocks < 2000)
    {
        host->RenderBlock();
        ++blocks;
    }
    EXPECT_FALSE(Voices().IsSounding(0));
    // The release setting of 0.05 lasts 30 ms, so 400 ms is generous, yet well under the 2000
    // blocks at which the loop gives up.
    EXPECT_LT(blocks, BlocksFor(400.0));
}

// ---------------------------------------------------------------------------
// A note sounds

struct PitchCase
{
    int key;
    // 0.5 is the neutral setting. The case with 1 expects one semitone up: 440 * 2^(1/12) is about
    // 466.16 Hz.
    float masterTune;
    // 0.5 is the centre. The case with 0 expects two semitones down: 440 * 2^(-2/12) is about 392
    // Hz.
    float pitchBend;
    float rate;
    double hz;
};

class NotePitch : public EngineTest, public ::testing::WithParamInterface<PitchCase>
{
};

TEST_P(NotePitch, SoundsAtItsFrequencyOnBothChannels)
{
    const PitchCase& c = GetParam();
    // Replaces the 44100 Hz engine from SetUp by one at the case's rate, so the patch has to be
    // laid after this.
    Start(c.rate);
    host->PatchSineVoice();
    host->Set("MASTER_TUNE", c.masterTune);
    host->Set("PITCH_BEND", c.pitchBend);
    host->NoteOn(c.key);
    // The first 50 ms are rendered and dropped, which keeps the start of the note out of the
    // measurement.
    host->Render(BlocksFor(50.0));
    const StereoAudio audio = host->Render(BlocksFor(1000.0));
    ASSERT_TRUE(audio.IsFinite());
    for (const std::vector<float>* channel : {&audio.left, &audio.right})
    {
        // Checked first, since the frequency search returns a number for silence as well.
        EXPECT_GT(Peak(*channel), 0.1);
        EXPECT_NEAR(PeakFrequency(*channel, 0, c.rate, c.hz), c.hz, 0.5);
    }
}

// One key at three sample rates must give the same 440 Hz; the other cases change the key, the
// tuning or the bend one at a time.
INSTANTIATE_TEST_SUITE_P(EngineTest, NotePitch,
                         ::testing::Values(PitchCase{69, 0.5f, 0.5f, 44100.0f, 440.0},
                                           PitchCase{81, 0.5f, 0.5f, 44100.0f, 880.0},
                                           PitchCase{69, 1.0f, 0.5f, 44100.0f, 440.0 * std::pow(2.0, 1.0 / 12.0)},
                                           PitchCase{69, 0.5f, 0.0f, 44100.0f, 440.0 * std::pow(2.0, -2.0 / 12.0)},
                                           PitchCase{69, 0.5f, 0.5f, 48000.0f, 440.0},
                                           PitchCase{69, 0.5f, 0.5f, 96000.0f, 440.0}));

TEST_F(EngineTest, NoteOffReleasesToExactSilence)
{
    host->PatchSineVoice();
    host->Set("TEMPS_RELEASE_VCA1", 0.05f); // 30 ms
    host->NoteOn(69);
    EXPECT_GT(Peak(host->Render(BlocksFor(100.0)).left), 0.1);
    host->NoteOff(69);
    const StereoAudio release = host->Render(BlocksFor(500.0));
    EXPECT_GT(Peak(release.left), 0.0) << "the release is heard";
    EXPECT_FALSE(AnySounding());
    // After the voice has ended the output must be exactly zero, not merely small, so the silence
    // is rendered separately from the release.
    const StereoAudio after = host->Render(BlocksFor(50.0));
    EXPECT_TRUE(after.IsSilent());
}

TEST_F(EngineTest, AnUnpatchedEnvelopeTriggerKeepsTheOutputSilent)
{
    host->PatchSineVoice();
    // Comes after PatchSineVoice, whose trigger cable it removes.
    host->Patch("IN_TRIGG_ADSR_VCA1", CableSource::kNone);
    host->NoteOn(69);
    EXPECT_TRUE(host->Render(BlocksFor(100.0)).IsSilent());
    // With no trigger the VCA envelope does not start, and the note must not leave a voice
    // sounding for good.
    EXPECT_FALSE(AnySounding());
}

// ---------------------------------------------------------------------------
// Output paths

TEST_F(EngineTest, PanSettlesWithinFiftyMilliseconds)
{
    host->PatchSineVoice();
    host->NoteOn(69);
    host->Render(BlocksFor(50.0));
    // The gains are linear in the setting: 0.25 gives 0.75 on the left and 0.25 on the right, so
    // the peaks stand at 1 to 3.
    host->Set("ROUTAGE_PAN_VCA1", 0.25f);
    host->Render(BlocksFor(50.0));
    // 20 ms hold almost nine periods of 440 Hz, enough for the peaks to be reliable, and their
    // ratio does not depend on the note's level.
    const StereoAudio audio = host->Render(BlocksFor(20.0));
    EXPECT_NEAR(Peak(audio.right) / Peak(audio.left), 0.25 / 0.75, 0.01);
    EXPECT_NEAR(engine->PanGain(0, 0), 0.75f, 1e-3f);
    EXPECT_NEAR(engine->PanGain(0, 1), 0.25f, 1e-3f);
}

/** Two engines with the same patch and notes, one with a setting changed. */
class PathComparison : public ::testing::Test
{
protected:
    struct Side
    {
        // No rate is set, so both sides run at the 44100 Hz that Init gives, the rate Blocks
        // assumes by default.
        Side()
        {
            processor.Init(&handler);
            host = std::make_unique<HostedEngine>(processor);
        }
        RecordingHandler handler;
        TrellionProcessor processor;
        std::unique_ptr<HostedEngine> host;
    };

    /** Renders both after `patch` on both and `change` on the second. */
    std::pair<StereoAudio, StereoAudio> Compare(const std::function<void(HostedEngine&)>& patch,
                                                const std::function<void(HostedEngine&)>& change, int blocks)
    {
        // Both engines get the patch, then one gets the change, and only then do the notes start,
        // so the setting is the single difference from the first block on.
        patch(*plain.host);
        patch(*changed.host);
        change(*changed.host);
        plain.host->NoteOn(69);
        changed.host->NoteOn(69);
        return {plain.host->Render(blocks), changed.host->Render(blocks)};
    }

    Side plain;
    Side changed;
};

TEST_F(PathComparison, AResonatorBankWithFlatBandsDoublesBothChannels)
{
    const auto [flat, doubled] = Compare([](HostedEngine& host) { host.PatchSineVoice(); },
                                         [](HostedEngine& host) { host.Set("RES_VCA1", 0.0f); }, 300);
    ASSERT_GT(Peak(flat.left), 0.1);
    // From 200 ms on, the doubled pan gains have settled.
    for (std::size_t i = 200 * kB; i < flat.left.size(); ++i)
    {
        // Of the 300 blocks rendered, the last 100 are compared sample by sample, which demands
        // equal timing as well as twice the level.
        ASSERT_NEAR(doubled.left[i], 2.0f * flat.left[i], 1e-5f) << i;
        ASSERT_NEAR(doubled.right[i], 2.0f * flat.right[i], 1e-5f) << i;
    }
}

TEST_F(PathComparison, AnUnusedPathsDelayLeavesTheOutputBitIdentical)
{
    // The sine patch leaves path 2 without a signal, so a delay running on it has nothing to add
    // and the samples must be equal to the last bit.
    const auto [without, with] = Compare([](HostedEngine& host) { host.PatchSineVoice(); },
                                         [](HostedEngine& host) { host.Set("DELAI_VCA2", 0.0f); }, 100);
    ASSERT_GT(Peak(without.left), 0.1);
    EXPECT_EQ(with.left, without.left);
    EXPECT_EQ(with.right, without.right);
}

TEST_F(PathComparison, PathTwoJoinsTheOutputAfterPathOnesEffects)
{
    // Patches the second amplifier alone, so what is heard comes from path 2 and nothing enters
    // path 1.
    auto pathTwo = [](HostedEngine& host) {
        host.Patch("IN_TRIGG_ADSR_VCA2", CableSource::kKeyboardGate);
        host.Patch("INPUT_VCA2", CableSource::kOscillator + 2);
        host.Set("CHOIX_KEYB_OSC1", BucketValue(2, 6));
    };
    // Path 1's delay, fully wet-less and dry-less, would silence whatever ran through it.
    const auto [plainOut, delayedOut] = Compare(pathTwo,
                                                [](HostedEngine& host) {
                                                    host.Set("DELAI_VCA1", 0.0f);
                                                    host.Set("DELAI_DRY", 0.0f);
                                                    host.Set("DELAI_WET", 0.0f);
                                                },
                                                100);
    ASSERT_GT(Peak(plainOut.left), 0.1);
    EXPECT_EQ(delayedOut.left, plainOut.left);
    EXPECT_EQ(delayedOut.right, plainOut.right);
}

TEST_F(EngineTest, TheEffectSelectorMovesBothSlotsFromChorusToPhaser)
{
    host->Set("CHORUS_VCA1", 0.0f);
    host->Set("CHORUS_VCA2", 0.0f);
    auto effects = [&] {
        std::vector<std::string> found;
        // rfind with position 0 matches at the start of the text only, so this keeps calls that
        // begin with the effect's name.
        for (const std::string& call : probe.calls)
            if (call.rfind("Chorus", 0) == 0 || call.rfind("Phaser", 0) == 0)
                found.push_back(call);
        return found;
    };
    host->Set("CHORUS_PHASER_SELECT", 0.2f);
    probe.Record();
    host->RenderBlock();
    EXPECT_EQ(effects(), std::vector<std::string>({"Chorus 0", "Chorus 1"}));
    // One selector serves both paths: 0.2 picks the chorus and 0.8 the phaser in either slot.
    // Record() in between removes the first block's calls.
    host->Set("CHORUS_PHASER_SELECT", 0.8f);
    probe.Record();
    host->RenderBlock();
    EXPECT_EQ(effects(), std::vector<std::string>({"Phaser 0", "Phaser 1"}));
}

// ---------------------------------------------------------------------------
// Sample rate

TEST_F(EngineTest, ARateChangeReachesEveryModuleAndFreesEveryVoice)
{
    host->PatchSineVoice();
    host->NoteOn(60);
    host->NoteOn(64);
    host->Render(10);
    ASSERT_TRUE(AnySounding());

    probe.Record();
    float rate = 48000.0f;
    ASSERT_TRUE(processor->SetSampleRate(&rate));
    // The rate change produces other calls too, such as those of its settling pass, so the
    // SetSampleRate calls are picked out.
    std::vector<std::string> rated;
    for (const std::string& call : probe.calls)
        if (call.find("SetSampleRate") != std::string::npos)
            rated.push_back(call);
    std::vector<std::string> every;
    for (const RecordingProbe::InitCall& init : probe.inits)
        every.push_back(CallText(init.module, init.instance, ModuleOperation::SetSampleRate));
    // The order of the calls is left open. Sorting and comparing with the list of initialised
    // modules shows that each was told exactly once.
    std::sort(rated.begin(), rated.end());
    std::sort(every.begin(), every.end());
    EXPECT_EQ(rated, every);

    EXPECT_EQ(engine->SampleRate(), 48000.0f);
    EXPECT_EQ(engine->SamplesPerMs(), 48.0f);
    EXPECT_EQ(engine->SamplePeriod(), 1.0f / 48000.0f);
    SynthModules& m = Modules();
    for (float moduleRate : {m.formant.SampleRate(), m.ringModulator.SampleRate(), m.shifter.SampleRate(),
                             m.resonators[0].SampleRate(), m.resonators[1].SampleRate(), m.choruses[0].SampleRate(),
                             m.choruses[1].SampleRate(), m.phasers[0].SampleRate(), m.phasers[1].SampleRate(),
                             m.delays[0].SampleRate(), m.delays[1].SampleRate()})
        EXPECT_EQ(moduleRate, 48000.0f);
    // The delay has to hand the rate on to its inner lines.
    EXPECT_EQ(m.delays[0].Line(0).SampleRate(), 48000.0f);

    // Gates and envelope stages are checked besides the voices: a gate left on could start an
    // envelope again at the new rate.
    EXPECT_FALSE(AnySounding());
    for (int v = 0; v < kVoiceSlots; ++v)
    {
        EXPECT_FALSE(Voices().Gates().IsOn(v)) << v;
        for (int e = 0; e < 8; ++e)
            EXPECT_EQ(m.envelopes[e].Stage(v), EnvelopeStage::Idle) << e << " " << v;
    }
}

TEST_F(EngineTest, TheSettlingPassZeroesAnInactiveModuleWithAClearPending)
{
    host->PatchSineVoice();
    // Five outputs per oscillator: + 5 is the second oscillator and + 1 its pulse. This cable is
    // that oscillator's only reader.
    host->Patch("INPUT1_SUPERMIXE", CableSource::kOscillator + 5 + 1); // oscillator 2's pulse
    host->NoteOn(60);
    host->Render(10);
    Oscillator& osc2 = Modules().oscillators[1];
    const float* pulse = osc2.Port(Oscillator::kPulse, 0).data;
    ASSERT_NE(pulse[kB - 1], 0.0f);

    host->Patch("INPUT1_SUPERMIXE", CableSource::kNone);
    // An oscillator without readers is not called in a block, so two blocks later the old pulse is
    // still in its buffer and the clear still pending. An envelope would have zeroed itself by
    // now.
    host->Render(2);
    ASSERT_EQ(osc2.Flags().clearPending, 1) << "a module called only while active is not cleared in a block";
    ASSERT_NE(pulse[kB - 1], 0.0f);
    float rate = 48000.0f;
    // The settling pass of the rate change does the clearing, history samples included, so stale
    // samples do not survive into the new rate.
    ASSERT_TRUE(processor->SetSampleRate(&rate));
    EXPECT_EQ(osc2.Flags().clearPending, 0);
    for (int i = -9; i < kB; ++i)
        ASSERT_EQ(pulse[i], 0.0f) << i;
}

TEST_F(EngineTest, BlocksAfterARateChangeNeverAllocate)
{
    host->PatchFullVoice(false);
    host->NoteOn(60);
    host->Render(4);
    // The rate change is the host's set-up, which sizes the delays' memory
    // for the rate; the blocks at that rate allocate nothing.
    for (float rate : {48000.0f, 88200.0f, 96000.0f, 44100.0f, 96000.0f, 44100.0f})
    {
        ASSERT_TRUE(processor->SetSampleRate(&rate));
        // The rate change freed the voices, so a note is started again to give the counted blocks
        // something to render.
        host->NoteOn(64);
        // Created after the set-up and anew for each rate, so the count covers the four blocks and
        // nothing of the rate change.
        Corvane::Test::ScopedCountingThread counting;
        for (int block = 0; block < 4; ++block)
            ASSERT_TRUE(host->RenderBlock());
        EXPECT_EQ(counting.Allocations(), 0) << rate;
    }
}

// ---------------------------------------------------------------------------
// Filter cutoff

class FilterCutoff : public EngineTest
{
protected:
    void SetUp() override
    {
        // The base class creates the host, so it has to run before the patching.
        EngineTest::SetUp();
        host->PatchSineVoice();
        host->Patch("INPUT_FILTRE1", CableSource::kOscillator + 2);
        // Replaces the direct oscillator cable: the signal now runs from oscillator 1's sine
        // through filter 1 into VCA1.
        host->Patch("INPUT_VCA1", CableSource::kFilter);
    }
    /** The cutoff of filter 1's last refresh of a voice. */
    float Cutoff(int voice) const
    {
        // Remains -1 when the voice got no refresh since the last Record(). Tests call Record()
        // before the one block they want to look at.
        float cutoff = -1.0f;
        for (const auto& update : probe.Updates(ModuleId::MultimodeFilter, MultimodeFilter::kCodeVoiceRefresh))
            if (update.instance == 0 && update.message.index == voice)
                cutoff = update.message.f[0];
        return cutoff;
    }
};

TEST_F(FilterCutoff, GlidesToANewFrequencyBlockByBlock)
{
    host->Set("FREQ_FILTRE1", 0.0f);
    host->NoteOn(60);
    // One second is 20 time constants of the glide: the distance from 10000 down to 20 Hz shrinks
    // by e^-20 to about 0.00002 Hz.
    host->Render(BlocksFor(1000.0));
    probe.Record();
    host->RenderBlock();
    ASSERT_NEAR(Cutoff(0), 20.0f, 0.01f);

    host->Set("FREQ_FILTRE1", 0.3f);
    // The part of the distance left after one block, about 0.98024. From 20 Hz towards 1000 the
    // gap goes from 980 to about 960.64, so the first block gives about 39.36 Hz.
    const double keep = std::exp(-20.0 * 44.0 / 44100.0);
    double previous = Cutoff(0);
    for (int block = 0; block < 20; ++block)
    {
        probe.Record();
        host->RenderBlock();
        const double cutoff = Cutoff(0);
        // Tests the ratio of successive gaps rather than the values, so every block must cover the
        // same share of what is left.
        EXPECT_NEAR((1000.0 - cutoff) / (1000.0 - previous), keep, 1e-4) << block;
        previous = cutoff;
    }
    host->Render(BlocksFor(1000.0));
    probe.Record();
    host->RenderBlock();
    EXPECT_NEAR(Cutoff(0), 1000.0f, 0.01f);
}

TEST_F(FilterCutoff, FollowsTheKeyAndTheFilterBender)
{
    host->Set("FREQ_FILTRE1", 0.3f);
    host->Set("CHOIX_KEYB_FILTRE1", BucketValue(1, 5));
    host->NoteOn(60);
    host->NoteOn(72);
    host->Render(BlocksFor(1000.0));
    probe.Record();
    host->RenderBlock();
    const float low = Cutoff(0);
    // Key 60 leaves the set frequency as it is, and key 72, an octave above, doubles it.
    EXPECT_NEAR(low, 1000.0f, 0.05f);
    EXPECT_NEAR(Cutoff(1) / low, 2.0f, 1e-5f);

    host->Set("COARSE_BENDER_FILTRE", 1.0f);
    probe.Record();
    host->RenderBlock();
    // The full factor of 4 is there in the very next block, so the bender acts after the glide
    // instead of passing through it. It multiplies with the key: 2 * 4 = 8 for the upper voice.
    EXPECT_NEAR(Cutoff(0) / low, 4.0f, 1e-5f);
    EXPECT_NEAR(Cutoff(1) / low, 8.0f, 1e-5f);
}

// ---------------------------------------------------------------------------
// Reset and all-sounds-off

TEST_F(EngineTest, InitResetsBothPhasers)
{
    probe.Record();
    // A second Init on a processor that is already running. The phasers' resets must be the only
    // ones it causes.
    ASSERT_TRUE(processor->Init(&handler));
    std::vector<std::string> resets;
    for (const std::string& call : probe.calls)
        if (call.find("Reset") != std::string::npos)
            resets.push_back(call);
    EXPECT_EQ(resets, std::vector<std::string>({"Phaser 0 Reset", "Phaser 1 Reset"}));
}

TEST_F(PathComparison, AllSoundsOffFreesEveryVoiceAndLeavesNoDelayTail)
{
    auto patch = [](HostedEngine& host) {
        host.PatchSineVoice();
        host.Set("DELAI_VCA1", 0.0f);
        host.Set("DELAI_VCA2", 0.0f);
        host.Set("DELAI_LEVEL0", 0.7f);
        host.Set("DELAI_LEVEL1", 0.7f);
    };
    patch(*plain.host);
    patch(*changed.host);
    for (Side* side : {&plain, &changed})
    {
        side->host->NoteOn(69);
        side->host->Render(Blocks(300.0));
    }
    // The reference gets an ordinary note-off and keeps its echoes; the other engine gets
    // all-sounds-off while its key is still down.
    plain.host->NoteOff(69);
    changed.host->Set("ALL_SOUNDS_OFF", 1.0f);

    const auto& voices = static_cast<SynthEngine*>(changed.processor.Core())->Voices();
    changed.host->RenderBlock();
    for (int v = 0; v < kVoiceSlots; ++v)
        EXPECT_FALSE(voices.IsSounding(v)) << v;
    // The first block after the command must already be exactly zero, with no fade.
    for (int i = 0; i < kB; ++i)
        ASSERT_TRUE(changed.host->Left()[i] == 0.0f && changed.host->Right()[i] == 0.0f) << i;

    // The other engine's echoes go on for seconds; these memories are empty.
    const int seconds = Blocks(3000.0);
    // Looks past the first 500 ms, so the released note itself is over and what remains comes from
    // the delays.
    EXPECT_GT(Peak(plain.host->Render(seconds).left, static_cast<std::size_t>(Blocks(500.0)) * kB), 0.0);
    EXPECT_TRUE(changed.host->Render(seconds).IsSilent());
}

// ---------------------------------------------------------------------------
// Host time and denormals

TEST_F(EngineTest, ANewHostTempoReachesTheSyncedDelaysBeforeTheBlock)
{
    // Tempo sync, too, is on at 0.
    host->Set("DELAI_SYNC_TEMPO", 0.0f);
    host->RenderBlock(120.0f);
    const float at120 = Modules().delays[0].TimeTarget(0);
    ASSERT_GT(at120, 0.0f);
    host->RenderBlock(60.0f);
    // Half the tempo doubles the delay time, and the new target must be in place after the same
    // call that brought the tempo.
    EXPECT_FLOAT_EQ(Modules().delays[0].TimeTarget(0), 2.0f * at120);
    EXPECT_FLOAT_EQ(Modules().delays[1].TimeTarget(0), 2.0f * at120);
    host->RenderBlock(0.0f); // a host without tempo counts as 120
    EXPECT_FLOAT_EQ(Modules().delays[0].TimeTarget(0), at120);
}

#if defined(__x86_64__) || defined(__i386__)
TEST_F(EngineTest, RendersWithDenormalsFlushedAndGivesTheCallerItsModeBack)
{
    struct CsrProbe final : IEngineProbe
    {
        // Reads the control register in the middle of a render. The last core step of the block
        // leaves the value that is checked.
        void OnCoreStep(CoreStep) noexcept override { csr = _mm_getcsr(); }
        unsigned csr = 0;
    } csrProbe;
    // The two bits of the SSE control register that flush denormal results to zero and treat
    // denormal operands as zero.
    constexpr unsigned kFlushBits = 0x8040u;
    // Exception flags that ordinary arithmetic sets and leaves set, so they are left out of the
    // comparison.
    constexpr unsigned kStickyFlags = 0x3Fu;
    engine->SetProbe(&csrProbe);
    const unsigned saved = _mm_getcsr();
    // Both bits are cleared for the caller, so finding them set inside the block shows that the
    // render set them.
    _mm_setcsr(saved & ~kFlushBits);
    const unsigned caller = _mm_getcsr();
    host->RenderBlock();
    const unsigned after = _mm_getcsr();
    // The thread's mode and the fixture's probe are put back before the checks. csrProbe is a
    // local object and the engine outlives it, so the engine must not keep pointing to it.
    _mm_setcsr(saved);
    engine->SetProbe(&probe);
    EXPECT_EQ(csrProbe.csr & kFlushBits, kFlushBits);
    EXPECT_EQ(after & ~kStickyFlags, caller & ~kStickyFlags);
}
#endif

// ---------------------------------------------------------------------------
// Real time

TEST(EngineRealTime, AFullPatchRendersWithoutAllocatingOrLocking)
{
    RecordingHandler handler;
    TrellionProcessor processor;
    ASSERT_TRUE(processor.Init(&handler));
    HostedEngine host(processor);
    host.PatchFullVoice(false);
    // 32 keys, 40 to 71, as many as there are voice slots.
    for (int key = 40; key < 72; ++key)
        host.NoteOn(key);
    host.Render(4);
    // Names are looked up here, before the counting starts, so the loop works with ready ids.
    const std::uint32_t cutoff = host.Id("FREQ_FILTRE2");
    const std::uint32_t select = host.Id("CHORUS_PHASER_SELECT");
    const std::uint32_t cable = host.Id("INPUT5_SUPERMIXE");

    Corvane::Test::ScopedCountingThread counting;
    bool finite = true;
    for (int block = 0; block < 1000; ++block)
    {
        processor.SetParameter(cutoff, 0.2f + 0.0005f * static_cast<float>(block % 200));
        processor.SetParameter(select, block % 100 < 50 ? 0.2f : 0.8f);
        // The cable changes sides twice in three blocks, so binding, releasing and the change of
        // active modules are part of what is counted.
        processor.SetParameter(cable, CableValue(block % 3 == 0 ? CableSource::kNoise : CableSource::kOscillator + 20));
        if (block % 10 == 0)
        {
            // Releases one key and strikes another every tenth block: block 10 ends key 50 and
            // plays key 55.
            host.NoteOff(40 + block % 32);
            host.NoteOn(40 + (block + 5) % 32);
        }
        host.RenderBlock(block < 500 ? 120.0f : 98.0f);
        // Gathered in a flag and checked after the loop, which keeps test assertions out of the
        // inner loop.
        for (int i = 0; i < kB; ++i)
            finite = finite && std::isfinite(host.Left()[i]) && std::isfinite(host.Right()[i]);
    }
    EXPECT_EQ(counting.Allocations(), 0);
    // Allocations are checked in every build, locks only where the counter is able to see them.
    if (Corvane::Test::ScopedCountingThread::LocksCounted())
    {
        EXPECT_EQ(counting.Locks(), 0);
    }
    EXPECT_TRUE(finite);
}

// The render loops are tuned for speed, and such work must leave the sound
// as it is: the energies of a fixed full patch with notes starting and
// ending, taken from the plain loops.
TEST(EngineRender, AFullPatchKeepsItsReferenceSignal)
{
    struct Case
    {
        bool phaser;
        double left;
        double right;
    };
    // Sums of squared samples for the same notes, with the chorus and with the phaser in the
    // effect slot. A change that alters the sound on purpose needs new values here.
    for (const Case& reference : {Case{false, 4772.29483614625, 4772.29483637164}, Case{true, 4502.1751718562, 4502.1751718562}})
    {
        SCOPED_TRACE(reference.phaser ? "phaser" : "chorus");
        RecordingHandler handler;
        TrellionProcessor processor;
        ASSERT_TRUE(processor.Init(&handler));
        HostedEngine host(processor);
        host.PatchFullVoice(reference.phaser);
        for (int key = 40; key < 72; ++key)
            host.NoteOn(key, 40 + key);
        StereoAudio audio;
        for (int block = 0; block < 600; ++block)
        {
            // A fixed schedule: block 37 releases key 45 and strikes key 50 at velocity 67.
            // Changing these numbers changes the energies.
            if (block % 37 == 0)
            {
                host.NoteOff(40 + block % 32);
                host.NoteOn(40 + (block + 5) % 32, 30 + block % 90);
            }
            // One block at a time, so that the note events above fall exactly on block borders.
            host.RenderAppend(audio, 1);
        }
        double left = 0.0;
        double right = 0.0;
        for (std::size_t i = 0; i < audio.left.size(); ++i)
        {
            // Squared and added in double, so rounding in the sum stays far below the tolerance.
            left += static_cast<double>(audio.left[i]) * audio.left[i];
            right += static_cast<double>(audio.right[i]) * audio.right[i];
        }
        // A relative tolerance: at 4772 it allows a difference of about 0.048.
        EXPECT_NEAR(left, reference.left, 1.0e-5 * reference.left);
        EXPECT_NEAR(right, reference.right, 1.0e-5 * reference.right);
    }
}

// Every voice mode plays oscillator 1's pulse (width 0.31) at one level after
// the host sets its rate; the modes that run every voice used to run voice 0
// in the rate change's settling pass before any note gave it a width, and
// that empty first segment kept every later width out.
struct VoiceModeCase
{
    float rate;
    int mode; ///< 0 mono, 1 poly running every voice
};

class VoiceModePulse : public EngineTest, public ::testing::WithParamInterface<VoiceModeCase>
{
protected:
    double PulseRms(int mode, float rate)
    {
        // Starts at 44100 for every case, so that the change to the tested rate happens on an
        // engine that is already patched. It also gives each measurement an engine of its own.
        Start(44100.0f);
        host->PatchSineVoice();
        host->Patch("INPUT_VCA1", CableSource::kOscillator + 1);
        host->Set("WIDTH_OSC1", 0.6f);
        host->Set("POLYPHONIE", BucketValue(mode, 3));
        // One block before the rate change, so the settling pass meets an engine that has rendered
        // with these settings but has not yet had a note.
        host->Render(1);
        EXPECT_TRUE(processor->SetSampleRate(&rate));
        host->NoteOn(60);
        host->Render(BlocksFor(100.0));
        const StereoAudio audio = host->Render(BlocksFor(500.0));
        double sum = 0.0;
        for (float x : audio.left)
            sum += static_cast<double>(x) * x;
        // The mean over the sample count makes levels at different rates and lengths comparable.
        return std::sqrt(sum / static_cast<double>(audio.left.size()));
    }
};

TEST_P(VoiceModePulse, PlaysThePulseAtThePolyphonicLevel)
{
    const VoiceModeCase& c = GetParam();
    // Mode 2 is the reference, measured at the same rate as the tested mode.
    const double poly = PulseRms(2, c.rate);
    const double tested = PulseRms(c.mode, c.rate);
    EXPECT_GT(poly, 0.1);
    // 0.5 dB is about 6 percent in amplitude. The check above makes sure that the level divided by
    // is not near silence.
    EXPECT_NEAR(20.0 * std::log10(tested / poly), 0.0, 0.5) << "rms " << tested << ", poly " << poly;
}

INSTANTIATE_TEST_SUITE_P(EngineTest, VoiceModePulse,
                         ::testing::Values(VoiceModeCase{44100.0f, 0}, VoiceModeCase{48000.0f, 0},
                                           VoiceModeCase{96000.0f, 0}, VoiceModeCase{48000.0f, 1}),
                         [](const ::testing::TestParamInfo<VoiceModeCase>& info) {
                             // Names the cases in the test report, for example MonoAt48000; only
                             // letters, digits and underscores are allowed there.
                             return std::string(info.param.mode == 0 ? "Mono" : "PolyRunningEveryVoice") + "At" +
                                    std::to_string(static_cast<int>(info.param.rate));
                         });

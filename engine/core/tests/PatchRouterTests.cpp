// Patch cables on initialised module records: numbering, kinds, reader counts
// and activity, the amplifiers' envelope coupling, and all-sounds-off.

#include "engine/core/CableNumbers.h"
#include "engine/core/EngineCodes.h"
#include "engine/core/ParameterLayer.h"
#include "engine/core/ParameterTable.h"
#include "engine/core/PatchRouter.h"
#include "engine/core/SynthEngine.h"
#include "engine/dsp/tables/SharedTableBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <set>
#include <vector>

using namespace Corvane::Processor;
namespace S = CableSource;
namespace D = CableDestination;

namespace
{
// Patches cables in an engine whose modules are freshly initialised and checks which output port
// an input reads and how many readers are counted. Tests drive the router by two ways: Cable sends
// a parameter value through the engine's SetCable, and Router().Connect takes a destination and a
// source number directly. Either way the result shows in three places that must agree: the
// CableInput of the destination, the router's Readers for the source, and the reader count and
// active flag of the module that owns the port. One cable counts once per voice slot, so a bound
// input shows as 32 readers and an unbound one as 0.
constexpr std::uint32_t Param(ParamIndex p)
{
    return static_cast<std::uint32_t>(p);
}

/** The value of a cable parameter that selects a source. */
float ValueOf(int source)
{
    // Inverse of CableSourceOf. The + 1 keeps value 0 for "no cable": source 0 gives 1/159, source
    // 158 gives 1, and S::kNone, which is -1, gives 0.
    return static_cast<float>(source + 1) / 159.0f;
}

/** A synth engine whose modules are initialised as the engine's own
    initialisation does it, so that every port has its kind. */
class RouterTest : public ::testing::Test
{
protected:
    RouterTest()
    {
        // The tables are built before the config is filled from them, and the config is complete
        // before the first Init below receives it.
        tables.Build();
        tables.FillConfig(config);
        SynthModules& m = engine->Modules();
        // Init results are added up and checked once at the end of the constructor, so a non-zero
        // result from one module does not keep the others from being initialised.
        int failures = 0;
        for (int k = 0; k < 9; ++k)
            failures += m.oscillators[k].Init(config, k + 1);
        for (int e = 0; e < 8; ++e)
        {
            // A copy, so that the flag set for an envelope does not reach the modules initialised
            // from config afterwards. Envelopes 0 and 1 get 0, envelopes 2 to 7 get 1.
            ModuleConfig envelopeConfig = config;
            envelopeConfig.followMonophonicTrigger = e >= 2 ? 1 : 0;
            failures += m.envelopes[e].Init(envelopeConfig);
        }
        auto init = [&](auto& module) { failures += module.Init(config); };
        for (auto& filter : m.filters)
            init(filter);
        for (auto& amplifier : m.amplifiers)
            init(amplifier);
        for (auto& lfo : m.lfos)
            init(lfo);
        for (auto& sampleHold : m.sampleHolds)
            init(sampleHold);
        for (auto& follower : m.followers)
            init(follower);
        init(m.mixer);
        init(m.noise);
        init(m.sequencer);
        init(m.formant);
        init(m.shifter);
        init(m.ringModulator);
        init(m.triggerDelay);
        // EXPECT rather than ASSERT: a fatal assertion contains a return statement that a
        // constructor does not accept.
        EXPECT_EQ(failures, 0);
    }

    SynthModules& Modules() { return engine->Modules(); }
    PatchRouter& Router() { return engine->Router(); }
    // Takes a parameter value between 0 and 1, not a source number; ValueOf turns a source number
    // into one.
    void Cable(ParamIndex parameter, float value) { engine->SetCable(Param(parameter), value); }
    // The destination must be one with a module input behind it, because the router's pointer is
    // dereferenced unchecked and is null for numbers without an input.
    const CableInput& Input(int destination) { return *Router().Input(destination); }
    int BoundVoices(int destination)
    {
        int bound = 0;
        for (int v = 0; v < kVoiceSlots; ++v)
            bound += Input(destination).IsBound(v) ? 1 : 0;
        return bound;
    }

    // Members are destroyed in reverse order, so the engine and its modules go first and the
    // tables their config was filled from go last.
    SharedTables tables;
    ModuleConfig config;
    std::unique_ptr<SynthEngine> engine = std::make_unique<SynthEngine>();
};
} // namespace

TEST(CableNumbers, ValuesSelectSourcesAndParametersNameDestinations)
{
    EXPECT_EQ(CableSourceOf(0.0f), S::kNone);
    EXPECT_EQ(CableSourceOf(1.0f / 159.0f), 0);
    // Shows that the scaled value is rounded, not cut off: 0.25 * 159 = 39.75 rounds to 40, less
    // one is 39, where truncation would give 38.
    EXPECT_EQ(CableSourceOf(0.25f), 39);
    EXPECT_EQ(CableSourceOf(74.0f / 159.0f), S::kKeyboardGate);
    EXPECT_EQ(CableSourceOf(1.0f), 158);
    // Values outside 0 to 1 are held to the ends: below gives no cable, above gives the last
    // number, 158.
    EXPECT_EQ(CableSourceOf(-3.0f), S::kNone);
    EXPECT_EQ(CableSourceOf(7.0f), 158);
    // NaN compares false with both limits, so a clamp alone need not catch it, and converting it
    // to an integer is undefined. It has to read as no cable.
    EXPECT_EQ(CableSourceOf(std::numeric_limits<float>::quiet_NaN()), S::kNone);
    // A list of 160 items scaled by i / 159 lands on source i - 1.
    for (int i = 0; i < 160; ++i)
        EXPECT_EQ(CableSourceOf(static_cast<float>(i) / 159.0f), i - 1);

    struct Case
    {
        ParamIndex parameter;
        int destination;
    };
    // Numbers run module by module for the oscillators, eight inputs each with sync last:
    // oscillator 2 is 1 * 8 + 7 = 15, oscillator 9 is 8 * 8 + 7 = 71. The amplifiers are grouped
    // by input instead: both audio inputs, 132 and 133, then both AM inputs, 134 and 135.
    for (const Case& c : {Case{ParamIndex::IN_FM1_OSC1, 0}, Case{ParamIndex::IN_SYNC_OSC2, 15},
                          Case{ParamIndex::IN_SYNC_OSC9, 71}, Case{ParamIndex::INPUT_FILTRE1, 72},
                          Case{ParamIndex::INPUT_FILTRE2, 77}, Case{ParamIndex::IN_RM1_FILTRE3, 86},
                          Case{ParamIndex::INPUT1_SUPERMIXE, 100}, Case{ParamIndex::IN_AM16_SUPERMIXE, 131},
                          Case{ParamIndex::INPUT_VCA1, 132}, Case{ParamIndex::INPUT_VCA2, 133},
                          Case{ParamIndex::INPUT_AM_VCA1, 134}, Case{ParamIndex::INPUT_AM_VCA2, 135},
                          Case{ParamIndex::IN_TRIGG_ADSR_VCA1, 136}, Case{ParamIndex::IN_TRIGG_ADSR_AUX6, 143},
                          Case{ParamIndex::INPUT1_TRIGG_DELAI1, 144}, Case{ParamIndex::INPUT2_TRIGG_DELAI1, 145},
                          Case{ParamIndex::INPUT_NOISE_PASSE_HAUT, 149}, Case{ParamIndex::IN_TRIGG_LFO2, 155},
                          Case{ParamIndex::INPUT_TRIG_SET8_SEQUENCEUR, 170}, Case{ParamIndex::INPUT_SUIVEUR2, 173},
                          Case{ParamIndex::INPUT_CONTROL_SUIVEUR4, 178}, Case{ParamIndex::INPUT_FM_SAMPLE2, 184},
                          Case{ParamIndex::INPUT_AUDIO_FORMANT, 185}, Case{ParamIndex::INPUT_RMOD4_FORMANT, 198},
                          Case{ParamIndex::INPUT_FM3_BOD_SHIFT, 202}, Case{ParamIndex::INPUT_DEPTH_RINGMOD, 206},
                          Case{ParamIndex::TEMPS_ATTAQUE_VCA1, D::kNone},
                          Case{ParamIndex::INPUT_FM1_OSC_VEXA1, D::kNone}})
        EXPECT_EQ(CableDestinationOf(Param(c.parameter)), c.destination) << Param(c.parameter);
    // One past the last parameter index must also answer "no destination".
    EXPECT_EQ(CableDestinationOf(kParameterCount), D::kNone);
}

TEST_F(RouterTest, EveryCableParameterHasItsOwnModuleInput)
{
    // Numbers and input addresses are collected apart. If two destination numbers led to the same
    // module input, the first set would still hold 192 entries but the second fewer.
    std::set<int> destinations;
    std::set<const CableInput*> inputs;
    for (std::uint32_t p = 0; p < kParameterCount; ++p)
    {
        const int destination = CableDestinationOf(p);
        // Checked in both directions: a cable parameter has a destination, and a parameter of
        // another kind has none.
        EXPECT_EQ(destination != D::kNone, kParameterTable[p].mKind == ParameterKind::kCable) << p;
        if (destination == D::kNone)
            continue;
        destinations.insert(destination);
        ASSERT_NE(Router().Input(destination), nullptr) << kParameterTable[p].mName;
        inputs.insert(Router().Input(destination));
    }
    EXPECT_EQ(destinations.size(), 192u);
    EXPECT_EQ(inputs.size(), 192u);
    int wired = 0;
    // Runs one number past each end, so -1 and kCount must give null. The total of 192 also shows
    // that no number beyond those named by parameters has an input.
    for (int d = -1; d <= D::kCount; ++d)
        wired += Router().Input(d) != nullptr ? 1 : 0;
    EXPECT_EQ(wired, 192);
    // The fourth filter has no cable numbers; the amplifiers' envelope inputs
    // follow their audio inputs.
    for (int i = 0; i < MultimodeFilter::kInputCount; ++i)
        EXPECT_EQ(inputs.count(&Modules().filters[3].InputBinding(static_cast<MultimodeFilter::Input>(i))), 0u);
    EXPECT_EQ(inputs.count(&Modules().amplifiers[0].InputBinding(OutputAmp::kEnvelope)), 0u);
}

TEST_F(RouterTest, EverySourceDeclaresTheKindOfItsInitialisedPorts)
{
    // Holds addresses, so its final size of 134 * kVoiceSlots shows that no two pairs of source
    // and voice share a port.
    std::set<const ModuleVoiceState*> ports;
    int known = 0;
    for (int s = 0; s < S::kCount; ++s)
    {
        if (!Router().IsKnownSource(s))
            continue;
        ++known;
        for (int v = 0; v < kVoiceSlots; ++v)
        {
            const ModuleVoiceState* port = Router().SourcePort(s, v);
            ASSERT_NE(port, nullptr);
            EXPECT_EQ(port->kind, Router().SourceKind(s)) << s;
            // Samples exist exactly for signal ports. Gate and event ports have a null data
            // pointer, which is why an input that reads samples must not be bound to them.
            EXPECT_EQ(port->data == nullptr, port->kind != PortKind::Signal) << s;
            ports.insert(port);
        }
    }
    EXPECT_EQ(known, 134);
    EXPECT_EQ(ports.size(), 134u * kVoiceSlots);

    // Spot checks that the numbers reach the right outputs.
    SynthModules& m = Modules();
    // An oscillator has five signal and event outputs, so the one at index 7 starts at 5 * 7 = 35
    // and its sync events are number 39. Oscillator gates are numbered in a range of their own.
    EXPECT_EQ(Router().SourcePort(S::kOscillator + 5 * 7 + 4, 3), &m.oscillators[7].Port(Oscillator::kSyncEvents, 3));
    EXPECT_EQ(Router().SourcePort(S::kOscillatorGate + 8, 0), &m.oscillators[8].Port(Oscillator::kGate, 0));
    EXPECT_EQ(Router().SourcePort(47, 2), &m.filters[2].Output(2));
    EXPECT_EQ(Router().SourcePort(56, 1), &m.envelopes[7].Output(1));
    EXPECT_EQ(Router().SourcePort(72, 0), &m.mixer.Output(15, 0));
    EXPECT_EQ(Router().SourcePort(93, 0), &m.noise.Port(NoiseSource::kHighPass, 0));
    EXPECT_EQ(Router().SourcePort(103, 0), &m.lfos[1].Port(Lfo::kRandom, 0));
    EXPECT_EQ(Router().SourcePort(124, 0), &m.lfos[1].Port(Lfo::kGate, 0));
    EXPECT_EQ(Router().SourcePort(108, 0), &m.sequencer.Port(StepSequencer::kClockGate, 0));
    EXPECT_EQ(Router().SourcePort(116, 0), &m.sequencer.StepGatePort(7, 0));
    EXPECT_EQ(Router().SourcePort(120, 0), &m.shifter.Port(FrequencyShifter::kDown, 0));
    EXPECT_EQ(Router().SourcePort(135, 0), &m.triggerDelay.Port(TriggerDelay::kOutput2, 0));
    EXPECT_EQ(Router().SourcePort(149, 0), &m.followers[3].Port(EnvelopeFollower::kBelow, 0));
    EXPECT_EQ(Router().SourcePort(151, 0), &m.sampleHolds[1].Output(0));
}

TEST_F(RouterTest, CableValuesBindTheAmplifierInput)
{
    const int vca1 = D::kAmplifier;
    SynthModules& m = Modules();
    OutputGroupFlags& osc1 = m.oscillators[0].Flags();

    Cable(ParamIndex::INPUT_VCA1, 0.0f);
    EXPECT_EQ(BoundVoices(vca1), 0);
    EXPECT_EQ(Router().BoundSource(vca1), S::kNone);

    Cable(ParamIndex::INPUT_VCA1, ValueOf(0));
    EXPECT_EQ(BoundVoices(vca1), 32);
    EXPECT_EQ(Input(vca1).Bound(17), &m.oscillators[0].Port(Oscillator::kRamp, 17));
    // One cable binds the port of the same voice in each of the 32 slots and counts a reader for
    // each. The first reader raises the active flag.
    EXPECT_EQ(osc1.readerCount, 32);
    EXPECT_EQ(osc1.active, 1);
    EXPECT_EQ(Router().Readers(0), 32);

    // The same value again changes nothing.
    Cable(ParamIndex::INPUT_VCA1, ValueOf(0));
    // Binding again without releasing first would show 64 here. The VCA envelope and the
    // amplifier, whose counts follow the same cable, must stay at 32 too.
    EXPECT_EQ(osc1.readerCount, 32);
    EXPECT_EQ(m.envelopes[0].Flags().readerCount, 32);
    EXPECT_EQ(m.amplifiers[0].Flags().readerCount, 32);

    // Switching to OSC2's sine moves every reader.
    Cable(ParamIndex::INPUT_VCA1, ValueOf(5 + 2));
    // Losing the last reader drops the active flag and leaves a clear pending, because the buffers
    // still hold the samples of the last block written.
    EXPECT_EQ(osc1.readerCount, 0);
    EXPECT_EQ(osc1.active, 0);
    EXPECT_EQ(osc1.clearPending, 1);
    EXPECT_EQ(m.oscillators[1].Flags().readerCount, 32);
    EXPECT_EQ(Input(vca1).Bound(0), &m.oscillators[1].Port(Oscillator::kSine, 0));
    EXPECT_EQ(Router().Readers(0), 0);
    EXPECT_EQ(Router().Readers(7), 32);

    // A port without samples, and a reserved source, leave the input unbound.
    for (float value : {0.25f, 1.0f})
    {
        // 0.25 selects source 39, the sync events of the oscillator at index 7. The router
        // remembers that selection although nothing is bound, while the reserved source 158 from
        // value 1 is reported as none.
        Cable(ParamIndex::INPUT_VCA1, value);
        EXPECT_EQ(BoundVoices(vca1), 0) << value;
        EXPECT_EQ(Router().SelectedSource(vca1), value == 0.25f ? 39 : S::kNone);
        EXPECT_EQ(m.oscillators[1].Flags().readerCount, 0);
        EXPECT_EQ(m.oscillators[7].Flags().readerCount, 0);
    }

    // 74/159 decodes to source 73, the keyboard gate. Its ports belong to the voice manager's
    // gates, not to a module.
    Cable(ParamIndex::IN_TRIGG_ADSR_VCA1, 74.0f / 159.0f);
    const CableInput& trigger = m.envelopes[0].TriggerInput();
    for (int v = 0; v < kVoiceSlots; ++v)
        EXPECT_EQ(trigger.Bound(v), &engine->Voices().Gates().Port(v));
    EXPECT_EQ(Router().Readers(S::kKeyboardGate), 32);
}

TEST_F(RouterTest, AmplifierInputCarriesItsVcaEnvelope)
{
    SynthModules& m = Modules();
    for (int a = 0; a < 2; ++a)
    {
        SCOPED_TRACE(a);
        const CableInput& envelopeInput = m.amplifiers[a].InputBinding(OutputAmp::kEnvelope);
        OutputGroupFlags& envelope = m.envelopes[a].Flags();
        OutputGroupFlags& amplifier = m.amplifiers[a].Flags();

        // The amplifier's envelope input has no destination number of its own, so connecting the
        // audio input is what binds it, voice by voice, to the envelope with the amplifier's
        // index.
        Router().Connect(D::kAmplifier + a, S::kMixer + 3);
        for (int v = 0; v < kVoiceSlots; ++v)
            EXPECT_EQ(envelopeInput.Bound(v), &m.envelopes[a].Output(v));
        EXPECT_EQ(envelope.readerCount, 32);
        EXPECT_EQ(envelope.active, 1);
        EXPECT_EQ(amplifier.active, 1);

        // Another source keeps the envelope bound once.
        Router().Connect(D::kAmplifier + a, S::kFilter);
        // Still 32: exchanging the audio source must neither release the envelope nor add a second
        // set of readers.
        EXPECT_EQ(envelope.readerCount, 32);

        Router().Connect(D::kAmplifier + a, S::kNone);
        for (int v = 0; v < kVoiceSlots; ++v)
            EXPECT_FALSE(envelopeInput.IsBound(v));
        EXPECT_EQ(envelope.readerCount, 0);
        EXPECT_EQ(envelope.active, 0);
        EXPECT_EQ(amplifier.readerCount, 0);
        EXPECT_EQ(amplifier.active, 0);
        // The mixer keeps flags per output. Output 3 was the first source, and replacing it by the
        // filter has to take its readers away.
        EXPECT_EQ(m.mixer.Flags(3).readerCount, 0);
    }
    // The AM input has no envelope of its own.
    Router().Connect(D::kAmplifierAm, S::kLfo);
    // Both audio inputs were disconnected in the loop, so a reader counted here could only come
    // from the AM cable.
    EXPECT_EQ(m.envelopes[0].Flags().readerCount, 0);
}

TEST_F(RouterTest, InputsTakeOnlyThePortKindsTheyRead)
{
    struct Case
    {
        const char* what;
        int destination;
        int source;
        bool binds;
    };
    // Eight inputs per oscillator, so + 8 reaches the second one; with sync as the last input this
    // is destination 15.
    const int oscillator2Sync = D::kOscillator + 8 + Oscillator::kSync;
    // The accepted kind belongs to the input, not to the module: the ring modulator's depth takes
    // a follower's signal but not its gate, and the sequencer's start takes a gate but not an
    // LFO's signal.
    for (const Case& c : {Case{"sync from a ramp", oscillator2Sync, 0, false},
                          Case{"sync from sync events", oscillator2Sync, 4, true},
                          Case{"oscillator gate into the mixer", D::kMixer, S::kOscillatorGate, false},
                          Case{"oscillator gate into an envelope trigger", D::kEnvelopeTrigger + 2, S::kOscillatorGate, true},
                          Case{"filter 1 into filter 2", 77, S::kFilter, true},
                          Case{"LFO gate into an LFO trigger", D::kLfo + 2, S::kLfoGate + 1, true},
                          Case{"keyboard gate into the sequencer start", D::kSequencer + 1, S::kKeyboardGate, true},
                          Case{"signal into the sequencer start", D::kSequencer + 1, S::kLfo, false},
                          Case{"sequencer step gate into a trigger delay", D::kTriggerDelay + 1, S::kSequencer + 5, true},
                          Case{"trigger delay gate into a sample-and-hold trigger", D::kSampleHold + 4, S::kTriggerDelay, true},
                          Case{"follower gate into the ring modulator depth", D::kRingModulator + 3, S::kFollower + 1, false},
                          Case{"follower into the ring modulator depth", D::kRingModulator + 3, S::kFollower, true}})
    {
        Router().Connect(c.destination, c.source);
        EXPECT_EQ(BoundVoices(c.destination), c.binds ? 32 : 0) << c.what;
        // A refused cable must not count as a reader either, or the source's module would be kept
        // active for an input that reads nothing.
        EXPECT_EQ(Router().Readers(c.source), c.binds ? 32 : 0) << c.what;
        Router().Connect(c.destination, S::kNone);
        EXPECT_EQ(Router().Readers(c.source), 0) << c.what;
    }
    EXPECT_EQ(Router().Input(206), &Modules().ringModulator.InputBinding(RingModulator::kDepth));
}

TEST_F(RouterTest, EveryDestinationTakesAndClearsACableAndReservedSourcesBindNothing)
{
    std::vector<int> reserved;
    for (int s = 0; s < S::kCount; ++s)
        if (!Router().IsKnownSource(s))
            reserved.push_back(s);
    // These are 4 + 14 + 7 = 25 numbers; with the 134 known sources they fill the 159 numbers from
    // 0 to 158.
    std::vector<int> expected = {48, 122, 136, 137};
    for (int s = 74; s <= 87; ++s)
        expected.push_back(s);
    for (int s = 152; s <= 158; ++s)
        expected.push_back(s);
    // The router is asked in ascending order, but the single numbers above were put in before the
    // two ranges, and comparing vectors depends on order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(reserved, expected);

    for (int d = 0; d < D::kCount; ++d)
    {
        int bound = 0;
        // A signal, a sync event and a gate. A wired input accepts exactly one of the three, so
        // bound ends at 1, and at 0 for a number without an input.
        for (int source : {0, S::kOscillator + 4, S::kKeyboardGate})
        {
            Router().Connect(d, source);
            bound += Router().BoundSource(d) == source ? 1 : 0;
        }
        for (int source : reserved)
        {
            Router().Connect(d, source);
            // A reserved source also removes what was bound before, such as the keyboard gate left
            // on a trigger input by the loop above.
            EXPECT_EQ(Router().BoundSource(d), S::kNone);
        }
        Router().Connect(d, S::kNone);
        EXPECT_EQ(bound, Router().Input(d) != nullptr ? 1 : 0) << d;
    }
    // Every count is back where it started.
    for (int s = 0; s < S::kCount; ++s)
        EXPECT_EQ(Router().Readers(s), 0) << s;
    // The modules' own flags are counted apart from the router's Readers, so both have to return
    // to zero.
    SynthModules& m = Modules();
    for (Oscillator& oscillator : m.oscillators)
        EXPECT_EQ(oscillator.Flags().readerCount, 0);
    for (Envelope& envelope : m.envelopes)
        EXPECT_EQ(envelope.Flags().readerCount, 0);
    for (OutputAmp& amplifier : m.amplifiers)
        EXPECT_EQ(amplifier.Flags().readerCount, 0);
}

TEST_F(RouterTest, PatchedOutputsAreComputed)
{
    // The per-output reader counts decide which outputs a module writes.
    SynthModules& m = Modules();
    // The same message serves both modules: the noise source gets the voice state alone, then the
    // two float fields are added for the oscillator.
    EngineMessage voice;
    voice.index = 0;
    voice.i[0] = kVoiceSounding;
    m.noise.Update(voice, NoiseSource::kCodeVoiceState);
    voice.f[0] = 440.0f;
    voice.f[1] = 0.5f;
    m.oscillators[0].Update(voice, Oscillator::kCodeVoice);

    // Cables come before the first Process, since the reader counts decide what gets written. Only
    // kPink2 of the noise outputs has a reader.
    Router().Connect(D::kMixer, S::kNoise + NoiseSource::kPink2);
    Router().Connect(D::kMixer + 1, S::kOscillator + Oscillator::kShaped);
    // Squares cannot cancel each other, so an energy of exactly zero means a silent block and can
    // be compared without a tolerance.
    auto energy = [](const ModuleVoiceState& port) {
        float sum = 0.0f;
        for (int i = 0; i < kBlockLength; ++i)
            sum += port.data[i] * port.data[i];
        return sum;
    };
    for (int block = 0; block < 4; ++block)
    {
        m.noise.Process();
        m.oscillators[0].Process();
    }
    EXPECT_GT(energy(m.noise.Port(NoiseSource::kPink2, 0)), 0.0f);
    EXPECT_GT(energy(m.oscillators[0].Port(Oscillator::kShaped, 0)), 0.0f);
    EXPECT_EQ(energy(m.noise.Port(NoiseSource::kWhite1, 0)), 0.0f) << "nobody reads it";
}

TEST_F(RouterTest, AllSoundsOffFreesEveryVoiceAndEnvelope)
{
    ParameterLayer layer;
    layer.ApplyAll(*engine);
    SynthModules& m = Modules();
    // These two cables go straight to the engine and are not stored in the layer, unlike the
    // settings made through layer.Set.
    Cable(ParamIndex::IN_TRIGG_ADSR_VCA1, ValueOf(S::kKeyboardGate));
    Cable(ParamIndex::INPUT_VCA1, ValueOf(S::kOscillator + Oscillator::kSine));
    layer.Set(Param(ParamIndex::POLYPHONIE), 1.0f, *engine);
    layer.Set(Param(ParamIndex::VOICE_COUNT), 1.0f, *engine);
    engine->NoteOn(60, 100);
    engine->NoteOn(64, 100);
    // Runs this one envelope without rendering a block, so that it leaves Idle. Had it not
    // started, finding it Idle at the end would prove nothing.
    m.envelopes[0].ProcessOrClear();
    ASSERT_NE(m.envelopes[0].Stage(0), EnvelopeStage::Idle);
    // The pedal goes down before key 60 is released, so one note is held by the pedal and the
    // other by its key, and all-sounds-off has to end both.
    layer.Set(Param(ParamIndex::HOLD_PEDAL), 1.0f, *engine);
    engine->NoteOff(60);

    layer.Set(Param(ParamIndex::ALL_SOUNDS_OFF), 1.0f, *engine);
    const VoiceManager& voices = engine->Voices();
    EXPECT_FALSE(voices.Gates().AnyOn());
    // The pedal is kept in the voice manager and in the engine's state, and both copies must be
    // dropped.
    EXPECT_FALSE(voices.HoldPedal());
    EXPECT_FALSE(engine->State().holdPedal);
    for (int v = 0; v < kVoiceSlots; ++v)
    {
        EXPECT_FALSE(voices.IsSounding(v));
        for (const Envelope& envelope : m.envelopes)
            EXPECT_EQ(envelope.Stage(v), EnvelopeStage::Idle);
    }

    // The pedal pressed again after it works again.
    layer.Set(Param(ParamIndex::HOLD_PEDAL), 0.0f, *engine);
    // The layer's last pedal value was 1, so the 0 comes first to make this 1 a new press.
    layer.Set(Param(ParamIndex::HOLD_PEDAL), 1.0f, *engine);
    EXPECT_TRUE(voices.HoldPedal());
}

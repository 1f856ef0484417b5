// The module contract, through the harness that stands in for the engine core.

#include "engine/dsp/contract/Smoothing.h"
#include "engine/dsp/tests/TestSources.h"
#include "engine/dsp/tests/VoicePathHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

using namespace Corvane::Processor;
using namespace Corvane::Processor::Test;

namespace
{
constexpr int H = kHistoryLength;

std::vector<float> Block(const float* data)
{
    return std::vector<float>(data, data + B);
}
} // namespace

TEST(DspContract, HistoryIsNineAndBlockIs44)
{
    VoicePathHarness harness;
    EXPECT_EQ(harness.oscillators[0].HistoryLength(), kHistoryLength);
    EXPECT_EQ(harness.config.historyLength, 9);
    EXPECT_EQ(harness.envelopes[0].Output(3).history, 9);
    EXPECT_EQ(harness.mixer.Output(15, 31).block, 44);
}

// The last H samples of a block must turn up just before the next one: with B = 44 and H = 9,
// data[-9] is the old sample 35 and data[-1] the old sample 43.
TEST(DspContract, EveryModuleKeepsThePreviousBlockTailAsHistory)
{
    VoicePathHarness harness;
    harness.BuildVoicePath();
    harness.NoteOn(0, 220.0f);
    // A port's data may move between blocks (the oscillator shows its ring
    // in place): it is taken from the port each block, as readers do.
    struct Case
    {
        const char* name;
        const ModuleVoiceState* port;
    };
    const std::vector<Case> cases = {
        {"envelope", &harness.envelopes[VoicePathHarness::kVca1].Output(0)},
        {"oscillator", &harness.oscillators[0].Port(Oscillator::kRamp, 0)},
        {"filter", &harness.filters[0].Output(0)},
        {"mixer", &harness.mixer.Output(0, 0)},
        {"amplifier", &harness.amps[0].Output(0)},
    };
    for (int block = 0; block < 30; ++block)
    {
        std::vector<std::vector<float>> previous;
        // Copied before rendering; afterwards the port's memory holds the new block.
        for (const Case& c : cases)
            previous.push_back(Block(c.port->data));
        harness.RenderBlock();
        for (std::size_t k = 0; k < cases.size(); ++k)
            for (int i = 0; i < H; ++i)
                ASSERT_EQ(cases[k].port->data[i - H], previous[k][B - H + i]) << cases[k].name << " block " << block;
    }
    // Without a sounding voice the comparison above would pass on zeros alone.
    EXPECT_NE(harness.amps[0].Output(0).data[B - 1], 0.0f);
}

TEST(DspContract, MonophonicSourceIsReadThroughVoiceZeroByAllVoices)
{
    VoicePathHarness harness;
    TestSignalSource source(0, true);
    source.BindTo(harness.mixer.InputBinding(0));
    // Stands in for a cable from the mixer's output; a group without readers is inactive and gets
    // cleared instead of rendered.
    harness.mixer.Flags(0).AddReader();
    for (int v = 0; v < kVoiceSlots; ++v)
    {
        EXPECT_EQ(harness.mixer.InputBinding(0).Read(v), &source.Port(0));
        harness.NoteOn(v, 100.0f);
    }
    // Only voice 0 of a monophonic source carries the signal.
    source.NextBlock([](int voice, int i) { return voice == 0 ? 0.01f * static_cast<float>(i) : 5.0f; });
    harness.RenderBlock();
    // A voice that read its own slot would give 5.0 instead of the ramp, which ends at 0.43.
    for (int v = 0; v < kVoiceSlots; ++v)
        for (int i = 0; i < B; ++i)
            ASSERT_FLOAT_EQ(harness.mixer.Output(0, v).data[i], 0.01f * static_cast<float>(i)) << "voice " << v;
}

// Each case removes the last reader of one output and checks that the next pass zeroes its buffer,
// history included, and that the pass after leaves it alone. Modules called every block do this in
// RenderBlock; the oscillator and filter are skipped once inactive, so SettlingPass does it for
// them.
TEST(DspContract, LastCableRemovedZeroesBuffersExactlyOnce)
{
    struct Case
    {
        const char* name;
        bool everyBlock; // else: only while active, cleared by the settling pass
        std::function<float*(VoicePathHarness&)> data;
        std::function<void(VoicePathHarness&)> unpatch;
    };
    const std::vector<Case> cases = {
        {"envelope", true, [](VoicePathHarness& h) { return h.envelopes[0].OutputData(0); },
         [](VoicePathHarness& h) { Unpatch(h.envelopes[0].Flags(), h.amps[0].InputBinding(OutputAmp::kEnvelope)); }},
        {"mixer", true, [](VoicePathHarness& h) { return h.mixer.Output(0, 0).data; },
         [](VoicePathHarness& h) { Unpatch(h.mixer.Flags(0), h.amps[0].InputBinding(OutputAmp::kAudio)); }},
        {"amplifier", true, [](VoicePathHarness& h) { return h.amps[0].Output(0).data; },
         [](VoicePathHarness& h) {
             Unpatch(h.mixer.Flags(0), h.amps[0].InputBinding(OutputAmp::kAudio));
             h.amps[0].Flags().RemoveReader();
         }},
        {"oscillator", false, [](VoicePathHarness& h) { return h.oscillators[0].Port(Oscillator::kRamp, 0).data; },
         [](VoicePathHarness& h) {
             // Ramp and pulse each have a cable; the group goes inactive when both are gone.
             h.UnpatchOscillator(0, Oscillator::kRamp, h.filters[0].InputBinding(MultimodeFilter::kAudio));
             h.UnpatchOscillator(0, Oscillator::kPulse, h.mixer.InputBinding(1));
         }},
        {"filter", false, [](VoicePathHarness& h) { return h.filters[0].Output(0).data; },
         [](VoicePathHarness& h) { Unpatch(h.filters[0].Flags(), h.mixer.InputBinding(0)); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto harness = std::make_unique<VoicePathHarness>();
        harness->BuildVoicePath();
        harness->NoteOn(0, 330.0f);
        for (int k = 0; k < 20; ++k)
            harness->RenderBlock();
        // Taken after the last active block, because the oscillator's port may point elsewhere
        // after a render.
        float* data = c.data(*harness);
        ASSERT_NE(data[B - 1], 0.0f);

        c.unpatch(*harness);
        harness->RenderBlock();
        if (!c.everyBlock)
        {
            EXPECT_NE(data[B - 1], 0.0f) << "not called while inactive";
            harness->SettlingPass();
        }
        // Starts at -H: a leftover in the history would reach a reader that looks back past the
        // block's start.
        for (int i = -H; i < B; ++i)
            ASSERT_EQ(data[i], 0.0f) << "sample " << i;

        data[5] = 0.25f; // survives: the clear happened once
        if (c.everyBlock)
            harness->RenderBlock();
        else
            harness->SettlingPass();
        EXPECT_EQ(data[5], 0.25f);
    }
}

// The envelope's recursion carries on from the last sample of the block before. A value planted
// there must count as zero when its magnitude is tiny; the cases put the threshold between 9e-21
// and 5e-20, and the negative one shows that the sign doesn't matter.
TEST(DspContract, RecursionBelowThresholdRestartsFromZero)
{
    struct Case
    {
        float last;
        bool restartsFromZero;
    };
    for (const Case c : {Case{5.0e-21f, true}, Case{-9.0e-21f, true}, Case{5.0e-20f, false}})
    {
        VoicePathHarness harness;
        harness.PatchKeyboardToEnvelopes();
        Envelope& envelope = harness.envelopes[VoicePathHarness::kAux1];
        envelope.Flags().AddReader();
        harness.SendEnvelopeSettings(VoicePathHarness::kAux1, 1.0f, 1.0f, 0.0f, 1000.0f);
        harness.NoteOn(0, 100.0f);
        for (int k = 0; k < 40; ++k)
            harness.RenderBlock();
        // At a sustain level of zero nothing else feeds the recursion, so what comes out depends
        // on the planted value alone.
        ASSERT_EQ(envelope.Stage(0), EnvelopeStage::Sustain);

        float* data = envelope.OutputData(0);
        // Becomes data[-1] of the next block, the sample the recursion starts from.
        data[B - 1] = c.last;
        harness.RenderBlock();
        if (c.restartsFromZero)
        {
            // The history sample itself is zeroed too, not just the output.
            EXPECT_EQ(data[-1], 0.0f);
            for (int i = 0; i < B; ++i)
                ASSERT_EQ(data[i], 0.0f);
        }
        else
        {
            EXPECT_EQ(data[-1], c.last);
            EXPECT_NE(data[0], 0.0f);
        }
    }
}

TEST(DspContract, FeedbackPatchSeesThePreviousBlock)
{
    // Filter 1 renders before the mixer, so it reads channel 2's previous block.
    VoicePathHarness harness;
    harness.filterSettings[0].type = FilterType::Bypass;
    harness.PatchMixer(1, harness.filters[0].InputBinding(MultimodeFilter::kAudio));
    TestSignalSource counter;
    counter.BindTo(harness.mixer.InputBinding(1));
    harness.filters[0].Flags().AddReader();
    harness.NoteOn(0, 100.0f);
    // The source steps by 0.1 a block, so the value tells which block was read: at k = 5 the
    // mixer's input is 0.5 and the filter must still put out 0.4.
    for (int k = 1; k <= 20; ++k)
    {
        counter.NextBlock(0.1f * static_cast<float>(k));
        harness.RenderBlock();
        if (k < 3)
            continue;
        // The first kLatency samples are skipped: the filter's latency fills them from one block
        // further back.
        for (int i = MultimodeFilter::kLatency; i < B; ++i)
            ASSERT_FLOAT_EQ(harness.filters[0].Output(0).data[i], 0.1f * static_cast<float>(k - 1)) << "block " << k;
    }
}

TEST(DspContract, FeedbackLoopStaysFiniteOnSilenceAndUnderDrive)
{
    // Filter 1 -> mixer channel 1 (+12 dB) -> filter 1.
    VoicePathHarness harness;
    harness.filterSettings[0].type = FilterType::Bypass;
    harness.PatchMixer(0, harness.filters[0].InputBinding(MultimodeFilter::kAudio));
    harness.PatchFilter(0, harness.mixer.InputBinding(0));
    // 12 dB is a factor of about 3.98, so this gain makes a value going round the loop grow
    // instead of dying away.
    EngineMessage gain;
    gain.index = 0;
    gain.f[0] = 12.0f;
    harness.mixer.Update(gain, SuperMixer::kCodeGain);
    harness.NoteOn(0, 100.0f);
    for (int k = 0; k < 500; ++k)
    {
        harness.RenderBlock();
        // Exact zero: nothing in the loop may create a signal of its own, since the gain would
        // build it up.
        for (int i = 0; i < B; ++i)
            ASSERT_EQ(harness.mixer.Output(0, 0).data[i], 0.0f);
    }
    harness.filters[0].Output(0).data[3] = 1.0f; // a spike enters the loop
    for (int k = 0; k < 500; ++k)
    {
        harness.RenderBlock();
        for (int i = 0; i < B; ++i)
            ASSERT_TRUE(std::isfinite(harness.mixer.Output(0, 0).data[i]));
    }
}

TEST(DspContract, InputRefusesPortKindsItDoesNotAccept)
{
    TestGateSource gates;
    TestSignalSource signal;
    CableInput signalInput;
    // Without a mask an input takes signals and refuses gates; with this mask it takes gates and
    // refuses signals.
    CableInput gateInput(PortKindBit(PortKind::Gate));
    EXPECT_FALSE(signalInput.Bind(0, &gates.Port(0)));
    EXPECT_FALSE(signalInput.IsBound(0));
    EXPECT_FALSE(gateInput.Bind(0, &signal.Port(0)));
    EXPECT_TRUE(gateInput.Bind(0, &gates.Port(0)));
    // kVoiceSlots is the first index past the last voice.
    EXPECT_FALSE(signalInput.Bind(kVoiceSlots, &signal.Port(0)));
}

// Readers skip an input nothing is patched into: whether any voice is
// bound follows binds, rebinds, refusals and unbinds.
TEST(DspContract, InputKnowsWhetherAnyVoiceIsBound)
{
    TestGateSource gates;
    TestSignalSource signal;
    CableInput input;
    EXPECT_FALSE(input.AnyBound());
    input.Bind(3, &signal.Port(3));
    input.Bind(3, &signal.Port(3)); // bound again, still one voice
    input.Bind(5, &signal.Port(5));
    // Voice 3 was bound twice; if that had counted twice, the input would still seem bound once
    // both voices are gone.
    input.Unbind(3);
    EXPECT_TRUE(input.AnyBound());
    input.Bind(5, &gates.Port(5)); // refused: voice 5 is unbound now
    EXPECT_FALSE(input.AnyBound());
    input.Bind(0, &signal.Port(0));
    input.Unbind(0);
    // Unbinding an empty voice must change nothing; a tally lowered twice would no longer match
    // the bound voices.
    input.Unbind(0);
    EXPECT_FALSE(input.AnyBound());
    input.Bind(1, &signal.Port(1));
    input.UnbindAll();
    EXPECT_FALSE(input.AnyBound());
    input.Bind(2, &signal.Port(2));
    EXPECT_TRUE(input.AnyBound());
}

// ClearOnce runs its function when no reader is left and the clear hasn't been done yet, and
// returns whether it ran. Two readers need two removals: the first leaves active at 1.
TEST(DspContract, OutputGroupFlagsCountReadersAndClearOnce)
{
    OutputGroupFlags flags;
    flags.AddReader();
    flags.AddReader();
    int clears = 0;
    EXPECT_FALSE(flags.ClearOnce([&] { ++clears; }));
    flags.RemoveReader();
    EXPECT_EQ(flags.active, 1);
    flags.RemoveReader();
    EXPECT_EQ(flags.active, 0);
    EXPECT_TRUE(flags.ClearOnce([&] { ++clears; }));
    EXPECT_FALSE(flags.ClearOnce([&] { ++clears; }));
    EXPECT_EQ(clears, 1);
}

TEST(DspContract, SmoothingCoefficientFollowsTheTimeConstant)
{
    // After T ms the smoother has covered 1 - 1/e of the step.
    const float c = SmoothingCoefficient(44.1f, 10.0f);
    float y = 0.0f;
    // 44.1 samples a millisecond times 10 ms makes the 441 steps. Each shrinks the remaining
    // distance by the factor 1 - c, leaving about 0.368 of it and y near 0.632.
    for (int i = 0; i < 441; ++i)
        y += (1.0f - y) * c;
    EXPECT_NEAR(y, 1.0f - std::exp(-1.0f), 1e-3f);
}

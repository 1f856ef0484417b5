/*
 * Drives an Envelope block by block from a test gate source and checks its stages, its peak and
 * its output samples. A test calls Start to initialise the envelope and bind the gates, Apply to
 * send times and levels in one message, and then alternates gate events with Run. Envelope and
 * gate source meet at the trigger input, so the source is told of the end of a block only after
 * the envelope has read it. Tests that loop over cases rebuild the envelope with Destroy and
 * Construct before the next Start.
 */
#include "engine/dsp/envelopes/Envelope.h"
#include "engine/dsp/tables/SharedTableBuilder.h"
#include "engine/dsp/tests/TestSources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Corvane::Processor;
using namespace Corvane::Processor::Test;

namespace
{

// Times are in milliseconds. The slope level of exactly 1 keeps the slope segment out, so with
// these defaults a note goes from attack through decay to a sustain of 0.5.
struct Settings
{
    float attack = 1.0f;
    float slope = 1.0f;
    float decay = 5.0f;
    float release = 20.0f;
    float slopeLevel = 1.0f;
    float sustain = 0.5f;
    bool loop = false;
    bool restart = false;
};

class EnvelopeFixture : public ::testing::Test
{
protected:
    // Has to come before Apply, Hold and Run, since it creates the gate source that Run uses and
    // initialises the envelope.
    void Start(bool followMonophonic = true, bool monophonicGate = false, int voices = kVoiceSlots)
    {
        gates = std::make_unique<TestGateSource>(monophonicGate);
        ModuleConfig config;
        config.voiceCount = voices;
        config.followMonophonicTrigger = followMonophonic ? 1 : 0;
        ASSERT_EQ(envelope.Init(config), 0);
        gates->BindTo(envelope.TriggerInput());
        envelope.Flags().AddReader();
    }

    void Apply(const Settings& s) { Apply(s, envelope); }

    // Static and given its target, so that a second envelope can receive the same message layout
    // for a comparison.
    static void Apply(const Settings& s, Envelope& target)
    {
        EngineMessage message;
        message.f[Envelope::kAttackMs] = s.attack;
        message.f[Envelope::kSlopeMs] = s.slope;
        message.f[Envelope::kDecayMs] = s.decay;
        message.f[Envelope::kReleaseMs] = s.release;
        message.f[Envelope::kSlopeLevel] = s.slopeLevel;
        message.f[Envelope::kSustainLevel] = s.sustain;
        message.i[Envelope::kLoop] = s.loop ? 1 : 0;
        message.i[Envelope::kRestart] = s.restart ? 1 : 0;
        target.Update(message, Envelope::kCodeSettings);
    }

    void Hold(bool on)
    {
        EngineMessage message;
        message.i[Envelope::kHold] = on ? 1 : 0;
        envelope.Update(message, Envelope::kCodeHold);
    }

    /** Runs blocks and returns the largest output of voice 0. */
    float Run(int blocks)
    {
        // Starting at 0 means that a run of zero blocks, or one with no positive sample, returns
        // 0.
        float peak = 0.0f;
        for (int k = 0; k < blocks; ++k)
        {
            envelope.ProcessOrClear();
            gates->EndOfBlock();
            const float* data = envelope.OutputData(0);
            peak = std::max(peak, *std::max_element(data, data + B));
        }
        return peak;
    }

    float Last(int voice = 0) { return envelope.OutputData(voice)[B - 1]; }

    Envelope envelope;
    std::unique_ptr<TestGateSource> gates;
};
} // namespace

TEST_F(EnvelopeFixture, RetriggerPeakDependsOnTheCurrentOutput)
{
    Start();
    Apply(Settings{});
    gates->GateOn(0);
    Run(1);
    EXPECT_FLOAT_EQ(envelope.Peak(0), 1.0f);
    // 40 blocks are about 40 ms, eight times the 5 ms decay, which brings the output to within
    // 1e-3 of the sustain level.
    Run(40);
    ASSERT_EQ(envelope.Stage(0), EnvelopeStage::Sustain);
    ASSERT_NEAR(Last(), 0.5f, 1e-3f);

    gates->GateOn(0); // retrigger pulse from 0.5
    const float peak = Run(10);
    // The pulse arrives while the output is at 0.5, and the peak becomes 1.05. The same pulse from
    // silence, further down, gives 1.
    EXPECT_FLOAT_EQ(envelope.Peak(0), 1.05f);
    EXPECT_GT(peak, 1.04f);
    EXPECT_LE(peak, 1.05f);

    // From silence (the core ends the voice: Idle clears the last output).
    gates->GateOff(0);
    Run(250);
    ASSERT_EQ(envelope.Stage(0), EnvelopeStage::Finished);
    envelope.EndVoice(0);
    // The idle stage needs a block of its own before the next gate; otherwise the new attack could
    // still see the old output.
    Run(1);
    gates->GateOn(0);
    const float fresh = Run(10);
    EXPECT_FLOAT_EQ(envelope.Peak(0), 1.0f);
    EXPECT_LE(fresh, 1.0f);
    EXPECT_GT(fresh, 0.99f);
}

TEST_F(EnvelopeFixture, RestartFadesToAboutSevenThousandthsWithinOneBlock)
{
    Start();
    Settings s;
    // Sustaining at 1 puts the output at the top before the retrigger, so the ratio below measures
    // the fade alone.
    s.sustain = 1.0f;
    s.restart = true;
    Apply(s);
    gates->GateOn(0);
    Run(40);
    const float before = Last();
    ASSERT_NEAR(before, 1.0f, 1e-3f);
    gates->GateOn(0);
    Run(1);
    EXPECT_NEAR(Last() / before, 0.007f, 0.0015f);
    EXPECT_EQ(envelope.Stage(0), EnvelopeStage::Attack);
    // With restart on, the peak stays at 1 although the retrigger came at full output; without it
    // a retrigger from 0.5 raises the peak.
    EXPECT_FLOAT_EQ(envelope.Peak(0), 1.0f);
}

TEST_F(EnvelopeFixture, SlopeSegmentOnlyBelowExactlyOne)
{
    struct Case
    {
        float slopeLevel;
        bool slopeSeen;
    };
    for (const Case c : {Case{1.0f, false}, Case{0.8f, true}, Case{1.2f, false}})
    {
        // The fixture builds one envelope per test, so each case needs a rebuilt one that carries
        // no stage or settings over.
        envelope.Destroy();
        envelope.Construct();
        Start();
        Settings s;
        s.slopeLevel = c.slopeLevel;
        s.slope = 20.0f;
        s.decay = 20.0f;
        Apply(s);
        gates->GateOn(0);
        bool seen = false;
        for (int k = 0; k < 300; ++k)
        {
            Run(1);
            // The stage is sampled once per block, about 1 ms. The 20 ms slope and decay times
            // keep the segment long enough to be seen.
            seen = seen || envelope.Stage(0) == EnvelopeStage::Slope;
        }
        EXPECT_EQ(seen, c.slopeSeen) << "slope level " << c.slopeLevel;
        EXPECT_EQ(envelope.Stage(0), EnvelopeStage::Sustain);
    }
}

TEST_F(EnvelopeFixture, HoldKeepsReleasedVoicesAtSustainUntilCleared)
{
    Start();
    Apply(Settings{});
    Hold(true);
    gates->GateOn(0);
    Run(40);
    gates->GateOff(0);
    Run(200);
    // The gate has ended the sustain stage, yet the output stays at 0.5. 200 blocks are ten
    // release times, enough for an unheld voice to fall to almost nothing.
    EXPECT_EQ(envelope.Stage(0), EnvelopeStage::Release);
    EXPECT_NEAR(Last(), 0.5f, 1e-3f);

    // Clearing the hold is enough to let the release run; no further gate event is sent.
    Hold(false);
    Run(250);
    EXPECT_EQ(envelope.Stage(0), EnvelopeStage::Finished);
    EXPECT_LT(Last(), 1e-4f);
}

TEST_F(EnvelopeFixture, MonophonicGateTriggersEveryAuxVoiceButOnlyVoiceZeroOfAVca)
{
    for (const bool aux : {true, false})
    {
        envelope.Destroy();
        envelope.Construct();
        Start(aux, true);
        Apply(Settings{});
        gates->GateOn(0); // a monophonic source writes voice 0 only
        Run(1);
        for (int v = 0; v < kVoiceSlots; ++v)
        {
            // A voice that follows the monophonic trigger starts whichever slot it is in;
            // otherwise the gate written to voice 0 starts voice 0 alone. One block is short
            // enough to find the 1 ms attack still running.
            const bool expected = aux || v == 0;
            EXPECT_EQ(envelope.Stage(v) == EnvelopeStage::Attack, expected) << (aux ? "AUX" : "VCA") << " voice " << v;
        }
    }
}

TEST_F(EnvelopeFixture, LoopCyclesWhileTheGateIsHeld)
{
    Start();
    Settings s;
    s.loop = true;
    s.release = 10.0f;
    Apply(s);
    gates->GateOn(0);
    int attacks = 0;
    EnvelopeStage previous = EnvelopeStage::Idle;
    for (int k = 0; k < 400; ++k)
    {
        Run(1);
        // Counts entries into the attack, not blocks spent in it. The first entry comes from the
        // gate, so a count above 3 needs at least three returns by the loop.
        if (envelope.Stage(0) == EnvelopeStage::Attack && previous != EnvelopeStage::Attack)
            ++attacks;
        previous = envelope.Stage(0);
    }
    EXPECT_GT(attacks, 3);
    gates->GateOff(0);
    Run(100);
    EXPECT_EQ(envelope.Stage(0), EnvelopeStage::Finished);
}

TEST_F(EnvelopeFixture, TimesBelowTheirMinimumsAreRaised)
{
    Start();
    Envelope reference;
    ModuleConfig config;
    config.voiceCount = kVoiceSlots;
    ASSERT_EQ(reference.Init(config), 0);
    // Both envelopes listen to the same source, so they see each gate change in the same block.
    gates->BindTo(reference.TriggerInput());
    reference.Flags().AddReader();

    Settings tooShort;
    tooShort.attack = 0.01f;
    tooShort.slope = 0.0f;
    tooShort.decay = -3.0f;
    tooShort.release = 2.0f;
    // A level below 1 makes the slope segment run, so that its minimum time matters to the output
    // too.
    tooShort.slopeLevel = 0.7f;
    tooShort.sustain = 0.3f;
    Apply(tooShort);
    Settings minimums = tooShort;
    minimums.attack = Envelope::kMinAttackMs;
    minimums.slope = Envelope::kMinSlopeMs;
    minimums.decay = Envelope::kMinDecayMs;
    minimums.release = Envelope::kMinReleaseMs;
    Apply(minimums, reference);

    gates->GateOn(0);
    for (int k = 0; k < 60; ++k)
    {
        // Releasing halfway leaves 30 blocks in which the release times are compared as well.
        if (k == 30)
            gates->GateOff(0);
        envelope.ProcessOrClear();
        reference.ProcessOrClear();
        // Called once both envelopes have processed the block. Run would end the block before the
        // reference had read the gate.
        gates->EndOfBlock();
        for (int i = 0; i < B; ++i)
            ASSERT_EQ(envelope.OutputData(0)[i], reference.OutputData(0)[i]) << "block " << k;
    }
}

TEST_F(EnvelopeFixture, SampleRateChangeKeepsTimeConstantsInMilliseconds)
{
    // The attack reaches 1 - 1/e of its peak after one time constant at any rate.
    for (const float rate : {44100.0f, 96000.0f})
    {
        envelope.Destroy();
        envelope.Construct();
        Start();
        envelope.SetSampleRate(rate);
        Settings s;
        s.attack = 50.0f;
        Apply(s);
        gates->GateOn(0);
        // 50 ms are 2205 samples at 44.1 kHz and 4800 at 96 kHz. The last of them, at index
        // samples - 1, should stand at about 0.632.
        const int samples = static_cast<int>(rate * 0.05f);
        std::vector<float> output;
        while (static_cast<int>(output.size()) <= samples)
        {
            Run(1);
            output.insert(output.end(), envelope.OutputData(0), envelope.OutputData(0) + B);
        }
        EXPECT_NEAR(output[samples - 1], 1.0f - std::exp(-1.0f), 2e-3f) << rate;
    }
}

/*
 * Steps an Lfo block by block and checks its rate, phase, fade, width and gate. The fixture
 * patches every output and marks the voices as sounding; Apply sends one settings message, and
 * Process advances a phase that all voices share, while the fade gain belongs to each voice. The
 * rate from tempo sync is readable right after the message, but modulation and triggers act in
 * Process. Width changes wait for a cycle start, so the width tests run through whole cycles
 * before they compare.
 */
#include "engine/dsp/modulation/Lfo.h"
#include "engine/dsp/tests/TestSources.h"
#include "engine/dsp/tests/VoicePathHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

using namespace Corvane::Processor;
using namespace Corvane::Processor::Test;

namespace
{

// The defaults give a free-running 1 Hz oscillator with no delay, fade or modulation; tempo and
// division count only once sync is on.
struct LfoSettings
{
    float rateHz = 1.0f;
    float width = 0.5f;
    float delayMs = 0.0f;
    float fadeMs = 0.0f;
    float fmAmount = 0.0f;
    float pwmAmount = 0.0f;
    bool sync = false;
    float tempo = 120.0f;
    int division = 1;
};

// Stands outside the fixture so that the harness test can build the same message and change single
// fields.
EngineMessage SettingsMessage(const LfoSettings& s)
{
    EngineMessage message;
    message.f[Lfo::kRateHz] = s.rateHz;
    message.f[Lfo::kWidth] = s.width;
    message.f[Lfo::kDelayMs] = s.delayMs;
    message.f[Lfo::kFadeMs] = s.fadeMs;
    message.f[Lfo::kFmAmount] = s.fmAmount;
    message.f[Lfo::kPwmAmount] = s.pwmAmount;
    message.f[Lfo::kTempo] = s.tempo;
    message.i[Lfo::kTempoSync] = s.sync ? 1 : 0;
    message.i[Lfo::kDivision] = s.division;
    return message;
}

class LfoFixture : public ::testing::Test, protected TestConfig
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(lfo.Init(config), 0);
        for (int k = 0; k < Lfo::kOutputCount; ++k)
        {
            // The gate output needs an input of the gate kind, so this reader is replaced before
            // patching; the others keep the default kind.
            if (k == Lfo::kGate)
                readers[k] = CableInput(PortKindBit(PortKind::Gate));
            PatchOutput(lfo, static_cast<Lfo::Output>(k), readers[k]);
        }
        WriteVoiceStates(lfo, Lfo::kCodeVoiceState, kVoiceSounding);
    }

    void Apply(const LfoSettings& s) { lfo.Update(SettingsMessage(s), Lfo::kCodeSettings); }

    // Reads the first sample of the latest block.
    float Value(Lfo::Output output, int voice = 0) { return lfo.Port(output, voice).data[0]; }

    Lfo lfo;
    std::array<CableInput, Lfo::kOutputCount> readers;
};
} // namespace

TEST_F(LfoFixture, TempoSyncTakesTheDivision)
{
    struct Case
    {
        float tempo;
        int division;
        double hz;
    };
    // One beat at 120 BPM is 2 Hz. A positive division multiplies, so 90 BPM and 3 give 1.5 * 3 =
    // 4.5 Hz; a negative one divides, so -4 gives 2 / 4 = 0.5 Hz. A tempo of 0 counts as 120 BPM.
    for (const Case& c : {Case{120.0f, 1, 2.0}, Case{120.0f, -4, 0.5}, Case{90.0f, 3, 4.5}, Case{0.0f, 1, 2.0}})
    {
        LfoSettings s;
        s.sync = true;
        s.tempo = c.tempo;
        s.division = c.division;
        Apply(s);
        EXPECT_DOUBLE_EQ(lfo.CurrentRate(), c.hz) << c.tempo << " " << c.division;
    }
}

TEST(LfoTempo, HostTempoChangeReachesSyncedLfo)
{
    VoicePathHarness harness;
    EngineMessage settings = SettingsMessage(LfoSettings{});
    settings.i[Lfo::kTempoSync] = 1;
    // The message itself carries 120 BPM, hence 2 Hz until SetTempo halves it. No new settings
    // message is sent for the second check.
    harness.SendLfoSettings(1, settings);
    EXPECT_DOUBLE_EQ(harness.lfos[1].CurrentRate(), 2.0);
    harness.SetTempo(60.0f);
    EXPECT_DOUBLE_EQ(harness.lfos[1].CurrentRate(), 1.0);
}

// The factor is 64^m. Two polyphonic voices at 0.5 add up to 1 and give 64, and 6.28 is held at 3,
// which gives 64^3 = 262144. A modulator that is not a number counts as 0.
TEST_F(LfoFixture, FrequencyModulationScalesTheRateBy64PerUnit)
{
    struct Case
    {
        float voice0;
        float voice1;
        bool monophonic;
        double factor;
    };
    // A polyphonic source adds voice 1's first sample to voice 0's.
    const std::vector<Case> cases = {
        {1.0f, 1.0f, true, 64.0},          {-1.0f, -1.0f, true, 1.0 / 64.0}, {0.5f, 0.5f, false, 64.0},
        {1.0f, 0.0f, false, 64.0},         {6.28f, 6.28f, true, 262144.0},   {0.0f, 0.0f, true, 1.0},
        {NAN, NAN, true, 1.0},
    };
    for (const Case& c : cases)
    {
        TestSignalSource fm(1, c.monophonic);
        fm.BindTo(lfo.InputBinding(Lfo::kFm));
        LfoSettings s;
        s.rateHz = 2.0f;
        s.fmAmount = 1.0f;
        Apply(s);
        fm.NextBlock([&](int voice, int) { return voice == 0 ? c.voice0 : c.voice1; });
        lfo.Process();
        EXPECT_NEAR(lfo.CurrentRate() / 2.0, c.factor, c.factor * 1e-9) << c.voice0 << " " << c.voice1;
        EXPECT_GE(lfo.SinePhase(), 0.0);
        // At the highest factor the phase passes through more than 500 cycles in one block, so
        // taking off a single cycle would not bring it back into range.
        EXPECT_LT(lfo.SinePhase(), 8192.0);
        for (int k = 0; k < Lfo::kSignalOutputCount; ++k)
            EXPECT_TRUE(std::isfinite(Value(static_cast<Lfo::Output>(k))));
    }
}

TEST_F(LfoFixture, UnpatchedFrequencyModulationReturnsToTheBaseRate)
{
    TestSignalSource fm(1, true);
    fm.BindTo(lfo.InputBinding(Lfo::kFm));
    LfoSettings s;
    s.fmAmount = 1.0f;
    Apply(s);
    fm.NextBlock(0.5f);
    lfo.Process();
    // 64^0.5 is 8, applied to the base rate of 1 Hz.
    EXPECT_NEAR(lfo.CurrentRate(), 8.0, 1e-9);
    fm.NextBlock(0.0f);
    lfo.Process();
    EXPECT_DOUBLE_EQ(lfo.CurrentRate(), 1.0);
    // Moves the rate away from its base again, so that the unbinding below has something to undo.
    fm.NextBlock(0.5f);
    lfo.Process();
    lfo.InputBinding(Lfo::kFm).UnbindAll();
    lfo.Process();
    EXPECT_DOUBLE_EQ(lfo.CurrentRate(), 1.0);
}

TEST_F(LfoFixture, GateIsTheOppositeOfTheSegmentFlagInVoiceZero)
{
    LfoSettings s;
    s.rateHz = 20.0f;
    s.width = 0.3f;
    Apply(s);
    int changes = 0;
    int previous = -1;
    for (int k = 0; k < 300; ++k)
    {
        lfo.Process();
        const GateState& gate = *lfo.Port(Lfo::kGate, 0).gate.state;
        ASSERT_EQ(gate.level, 1 - lfo.SegmentFlag());
        ASSERT_EQ(gate.anyVoiceLevel, lfo.SegmentFlag());
        ASSERT_EQ(gate.anyVoiceRetrigger, 0);
        ASSERT_EQ(Value(Lfo::kSquare), static_cast<float>(lfo.SegmentFlag()));
        // The starting value of -1 keeps the first block from counting as a change.
        changes += previous >= 0 && previous != gate.level ? 1 : 0;
        previous = gate.level;
    }
    EXPECT_GE(changes, 10); // 300 blocks at 20 Hz are about 6 cycles
    EXPECT_EQ(lfo.Port(Lfo::kGate, 3).monophonic, 1);
}

TEST_F(LfoFixture, FadeRisesOncePerBlockAfterTheDelay)
{
    LfoSettings s;
    s.delayMs = 10.0f;
    s.fadeMs = 10.0f;
    Apply(s);
    // 10 ms are 441 samples, and 441 / 44 is 10 whole blocks.
    ASSERT_EQ(lfo.DelayBlocks(), 10);
    for (int k = 0; k < 10; ++k)
        lfo.Process();
    EXPECT_EQ(lfo.FadeGain(0), 0.0f);
    // The 10 ms fade has a time constant of 441 steps, but a step is taken once per block. After
    // 441 blocks, about 0.44 s, the gain is therefore near 1 - 1/e.
    for (int k = 0; k < 441; ++k)
        lfo.Process();
    EXPECT_NEAR(lfo.FadeGain(0), 0.632f, 0.01f);
    // The outputs carry the gain the voice had when the block began.
    const float gain = lfo.FadeGain(0);
    lfo.Process();
    const double sine = std::sin(2.0 * 3.14159265358979323846 * lfo.SinePhase() / 8192.0);
    EXPECT_NEAR(Value(Lfo::kSine), gain * sine, 1e-4);

    // A fade of 0 gives gain 1 at the first block after the delay; a free voice stays at 0.
    s.fadeMs = 0.0f;
    Apply(s);
    // The end of the range is exclusive, so this frees voice 1 alone; the restart below then
    // begins the delay again for voice 0.
    WriteVoiceStates(lfo, Lfo::kCodeVoiceState, kVoiceFree, 1, 2);
    EngineMessage restart;
    restart.index = 0;
    lfo.Update(restart, Lfo::kCodeVoiceRestart);
    for (int k = 0; k < 10; ++k)
        lfo.Process();
    EXPECT_EQ(lfo.FadeGain(0), 0.0f);
    lfo.Process();
    EXPECT_EQ(lfo.FadeGain(0), 1.0f);
    EXPECT_EQ(lfo.FadeGain(1), 0.0f);
    lfo.Process();
    EXPECT_EQ(Value(Lfo::kSquare, 1), 0.0f);
}

TEST_F(LfoFixture, TriangleFollowsTheWidth)
{
    struct Case
    {
        float width;
        double risingShare;
    };
    for (const Case& c : {Case{0.0f, 0.0}, Case{0.5f, 0.5}, Case{0.25f, 0.25}})
    {
        LfoSettings s;
        s.rateHz = 1.0f; // about 1002 blocks per cycle
        s.width = c.width;
        Apply(s);
        // More than one cycle has to pass, because a new width takes effect at a cycle start.
        for (int k = 0; k < 1100; ++k) // settle into whole cycles
            lfo.Process();
        int rising = 0;
        int falling = 0;
        // Both bounds start outside the range of -1 to 1, so the first sample replaces them.
        float low = 2.0f;
        float high = -2.0f;
        float previous = Value(Lfo::kTriangle);
        // Two cycles of 1002 blocks. At width 0 the triangle only falls, and its two jumps back up
        // are 0.1 per cent of the steps, well within the tolerance.
        for (int k = 0; k < 2004; ++k)
        {
            lfo.Process();
            const float t = Value(Lfo::kTriangle);
            (t > previous ? rising : falling) += 1;
            low = std::min(low, t);
            high = std::max(high, t);
            previous = t;
        }
        EXPECT_NEAR(static_cast<double>(rising) / (rising + falling), c.risingShare, 0.01) << c.width;
        EXPECT_NEAR(low, -1.0f, 0.01f) << c.width;
        EXPECT_NEAR(high, 1.0f, 0.01f) << c.width;
    }
}

TEST_F(LfoFixture, WidthModulationHoldsTheWidthBelowOne)
{
    TestSignalSource pwm(1, true);
    pwm.BindTo(lfo.InputBinding(Lfo::kPwm));
    LfoSettings s;
    s.rateHz = 15.0f;
    s.width = 0.5f;
    s.pwmAmount = 1.0f;
    Apply(s);
    pwm.NextBlock(2.0f); // base 0.5 + 0.5 * 2: a pending width of 1.5
    for (int k = 0; k < 500; ++k)
    {
        lfo.Process();
        // The limit is applied to the pending width, before a cycle start makes it the current
        // one, so a width of 1 or more never comes into use.
        ASSERT_LE(lfo.PendingWidth(), Lfo::kMaxWidth);
        ASSERT_LT(lfo.CurrentWidth(), 1.0);
        for (int o = 0; o < Lfo::kSignalOutputCount; ++o)
            ASSERT_TRUE(std::isfinite(Value(static_cast<Lfo::Output>(o)))) << k << " " << o;
    }
    EXPECT_DOUBLE_EQ(lfo.CurrentWidth(), Lfo::kMaxWidth);
    // Without the cable the width returns to its base at the next cycle start.
    lfo.InputBinding(Lfo::kPwm).UnbindAll();
    // At 15 Hz these are about three cycles, so at least one cycle start picks up the base width.
    for (int k = 0; k < 200; ++k)
        lfo.Process();
    EXPECT_DOUBLE_EQ(lfo.CurrentWidth(), 0.5);
}

TEST_F(LfoFixture, TriggerFromAnySoundingVoiceRestartsTheSharedPhase)
{
    TestGateSource keys;
    keys.BindTo(lfo.InputBinding(Lfo::kTrigger));
    LfoSettings s;
    s.rateHz = 3.0f;
    s.fadeMs = 0.0f;
    Apply(s);
    for (int k = 0; k < 123; ++k)
        lfo.Process();
    // Phase covered by one block at 3 Hz, about 24.5 of the 8192 units of a cycle. 123 blocks
    // reach roughly 3016, so the phase has not wrapped before the trigger.
    const double step = 8192.0 * B / 44100.0 * 3.0;
    ASSERT_GT(lfo.SinePhase(), step * 2.0);
    keys.GateOn(7);
    lfo.Process();
    keys.EndOfBlock();
    // The restart comes before the block's own advance, so the phase ends one step after zero and
    // not at zero.
    EXPECT_NEAR(lfo.SinePhase(), step, 1e-9);
    // Every voice reads the same restarted value.
    for (int v = 0; v < kVoiceSlots; ++v)
        ASSERT_EQ(Value(Lfo::kSine, v), Value(Lfo::kSine, 0));
    EXPECT_EQ(lfo.SegmentFlag(), 1); // the ramp, set to -1, starts a new cycle at once
    // A held key does not restart again; a retrigger pulse does.
    lfo.Process();
    EXPECT_NEAR(lfo.SinePhase(), 2.0 * step, 1e-9);
    // A second GateOn without a GateOff sends a new pulse while the key is still down.
    keys.GateOn(7);
    lfo.Process();
    EXPECT_NEAR(lfo.SinePhase(), step, 1e-9);
}

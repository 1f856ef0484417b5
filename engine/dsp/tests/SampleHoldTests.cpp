/*
 * Checks a sample-and-hold modulator against an input ramp whose value is its own sample number,
 * so that an output value tells when it was taken. The fixture initialises the module, patches a
 * reader to it and sets its voices sounding; a test then binds sources, applies settings and runs
 * blocks. The block counter lives in the fixture, so the ramp carries on from one Run call to the
 * next within a test. A source has to be bound before the run that is meant to read it.
 */
#include "engine/dsp/modulation/SampleHold.h"
#include "engine/dsp/tests/TestSources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

using namespace Corvane::Processor;
using namespace Corvane::Processor::Test;

namespace
{

class SampleHoldFixture : public ::testing::Test, protected TestConfig
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(sampleHold.Init(config), 0);
        Patch(sampleHold.Flags(), [&](int v) -> ModuleVoiceState& { return sampleHold.Output(v); }, reader);
        WriteVoiceStates(sampleHold, SampleHold::kCodeVoiceState, kVoiceSounding);
    }

    void Apply(float rateHz, float glideMs, bool triggerMode)
    {
        EngineMessage message;
        message.f[SampleHold::kRateHz] = rateHz;
        message.f[SampleHold::kGlideMs] = glideMs;
        message.i[SampleHold::kTriggerMode] = triggerMode ? 1 : 0;
        sampleHold.Update(message, SampleHold::kCodeSettings);
    }

    /** Feeds the running sample count (plus the voice) and returns voice 0's output. */
    std::vector<float> Run(TestSignalSource& input, int blocks)
    {
        std::vector<float> out;
        for (int k = 0; k < blocks; ++k)
        {
            // At sample n, voice v gets n + 1000 * v. While n stays below 1000, a held value
            // therefore shows both the sample it came from and the voice it belongs to.
            const int base = mBlocks++ * B;
            input.NextBlock([base](int voice, int i) { return static_cast<float>(base + i + 1000 * voice); });
            sampleHold.Process();
            const float* data = sampleHold.Output(0).data;
            out.insert(out.end(), data, data + B);
        }
        return out;
    }

    SampleHold sampleHold;
    // Declared after sampleHold, so it is destroyed first, while the module it is patched to still
    // exists.
    CableInput reader;
    int mBlocks = 0;
};
} // namespace

TEST_F(SampleHoldFixture, ClockSamplesEvery220AndAHalfSamplesAt200Hz)
{
    TestSignalSource input(0);
    input.BindTo(sampleHold.InputBinding(SampleHold::kSignal));
    Apply(200.0f, 0.0f, false);
    const std::vector<float> out = Run(input, 400);
    std::vector<int> points;
    for (std::size_t n = 1; n < out.size(); ++n)
    {
        if (out[n] == out[n - 1])
            continue;
        // Sample accurate, and a glide of 0 is a pure staircase.
        ASSERT_EQ(out[n], static_cast<float>(n)) << n;
        points.push_back(static_cast<int>(n));
    }
    // 400 blocks of 44 samples are 17600 samples, room for about 79 periods of 220.5 samples.
    ASSERT_GE(points.size(), 70u);
    for (std::size_t k = 1; k < points.size(); ++k)
    {
        const int interval = points[k] - points[k - 1];
        ASSERT_TRUE(interval == 220 || interval == 221) << interval;
    }
    // Intervals of 220 and 221 average out. An odd number of them leaves half a sample over, which
    // spread across 69 or more intervals is below 0.0073 and fits the tolerance.
    const double mean = static_cast<double>(points.back() - points.front()) / static_cast<double>(points.size() - 1);
    EXPECT_NEAR(mean, 220.5, 0.01);
    EXPECT_EQ(sampleHold.Output(0).controlFlag, 1);
}

TEST_F(SampleHoldFixture, GlideApproachesTheHeldValue)
{
    TestSignalSource input(0);
    input.BindTo(sampleHold.InputBinding(SampleHold::kSignal));
    Apply(100.0f, 5.0f, false);
    const std::vector<float> out = Run(input, 60);
    // At 100 Hz a clock point comes every 441 samples, so a plain staircase would change about 5
    // times in these 2640 samples.
    int steps = 0;
    for (std::size_t n = 1; n < out.size(); ++n)
        steps += out[n] != out[n - 1] ? 1 : 0;
    EXPECT_GT(steps, 1000); // it moves on every sample instead of jumping
}

TEST_F(SampleHoldFixture, TriggerSamplesTheFirstSampleOfTheEdgeBlock)
{
    TestSignalSource input(0);
    TestGateSource gates;
    input.BindTo(sampleHold.InputBinding(SampleHold::kSignal));
    gates.BindTo(sampleHold.InputBinding(SampleHold::kTrigger));
    Apply(200.0f, 0.0f, true);
    Run(input, 5);
    // Five blocks without a gate leave the output at 0: in trigger mode the 200 Hz clock takes no
    // samples.
    EXPECT_EQ(sampleHold.Output(0).data[B - 1], 0.0f);
    gates.GateOn(0);
    Run(input, 3);
    // The gate rose before block 5 and stayed on through block 7, yet the value is still the first
    // sample of block 5, so a held gate does not sample again.
    EXPECT_EQ(sampleHold.Output(0).data[0], static_cast<float>(5 * B));
    EXPECT_EQ(sampleHold.ClockPhase(0), 0.0);
    gates.GateOn(0); // a retrigger pulse samples again
    Run(input, 1);
    gates.EndOfBlock();
    EXPECT_EQ(sampleHold.Output(0).data[B - 1], static_cast<float>(8 * B));
}

TEST_F(SampleHoldFixture, ClockFmScalesTheRateBy8PerUnitUpTo512)
{
    struct Case
    {
        float m;
        double factor;
    };
    TestSignalSource input(0);
    TestSignalSource fm(1, true);
    input.BindTo(sampleHold.InputBinding(SampleHold::kSignal));
    fm.BindTo(sampleHold.InputBinding(SampleHold::kClockFm));
    // The factor is 8^m: 0.5 gives about 2.83 and 3 gives 512. Beyond that it is limited at both
    // ends, and a NaN modulator counts as 0, leaving the rate unchanged.
    for (const Case& c : {Case{1.0f, 8.0}, Case{-1.0f, 0.125}, Case{0.5f, std::sqrt(8.0)}, Case{3.0f, 512.0},
                          Case{5.0f, 512.0}, Case{-5.0f, 1.0 / 512.0}, Case{NAN, 1.0}})
    {
        Apply(10.0f, 0.0f, false);
        fm.NextBlock(c.m);
        Run(input, 1);
        EXPECT_NEAR(sampleHold.CurrentRate(0) / 10.0, c.factor, c.factor * 2e-3) << c.m;
    }
    // Above 250 Hz the output counts as audio rate.
    fm.NextBlock(3.0f);
    Run(input, 1);
    EXPECT_EQ(sampleHold.Output(0).controlFlag, 0);
}

TEST_F(SampleHoldFixture, MonophonicInputMakesEveryVoiceReadVoiceZero)
{
    TestSignalSource input(1, true);
    input.BindTo(sampleHold.InputBinding(SampleHold::kSignal));
    // Only voice 3 sounds: the shared output still runs.
    WriteVoiceStates(sampleHold, SampleHold::kCodeVoiceState, kVoiceFree);
    WriteVoiceStates(sampleHold, SampleHold::kCodeVoiceState, kVoiceSounding, 3, 4);
    Apply(200.0f, 0.0f, false);
    Run(input, 20);
    for (int v = 0; v < kVoiceSlots; ++v)
    {
        ASSERT_EQ(reader.Read(v), &sampleHold.Output(0)) << v;
        ASSERT_EQ(sampleHold.Output(v).monophonic, 1);
    }
    EXPECT_GT(sampleHold.Output(0).data[B - 1], 0.0f);
    // 20 blocks keep voice 0's ramp below 880, whereas voice 3's own input would start at 3000.
    EXPECT_LT(sampleHold.Output(0).data[B - 1], 1000.0f); // voice 0's input
}

TEST_F(SampleHoldFixture, FreeVoiceOrUnboundInputIsSilent)
{
    TestSignalSource input(0);
    input.BindTo(sampleHold.InputBinding(SampleHold::kSignal));
    Apply(500.0f, 0.0f, false);
    Run(input, 5);
    ASSERT_NE(sampleHold.Output(2).data[B - 1], 0.0f);
    // The voice range is half open: 2, 3 frees voice 2 alone.
    WriteVoiceStates(sampleHold, SampleHold::kCodeVoiceState, kVoiceFree, 2, 3);
    sampleHold.InputBinding(SampleHold::kSignal).Unbind(4);
    Run(input, 1);
    for (int v : {2, 4})
        for (int i = -kHistoryLength; i < B; ++i)
            ASSERT_EQ(sampleHold.Output(v).data[i], 0.0f) << v;
    EXPECT_NE(sampleHold.Output(5).data[B - 1], 0.0f);
}

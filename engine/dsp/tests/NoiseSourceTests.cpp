/*
 * Drives a NoiseSource block by block and checks its filter poles, its noise and the blocks it
 * leaves alone. The fixture patches a reader to each output and sets the voices sounding before a
 * test body runs. Tests then send frequencies as messages, call Process once per block and read
 * the samples straight from the output ports. Pole targets can be read right after a message,
 * while the poles themselves move during Process.
 */
#include "engine/dsp/modulation/NoiseSource.h"
#include "engine/dsp/tests/TestSources.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

using namespace Corvane::Processor;
using namespace Corvane::Processor::Test;

namespace
{

class NoiseFixture : public ::testing::Test, protected TestConfig
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(noise.Init(config), 0);
        for (int k = 0; k < NoiseSource::kOutputCount; ++k)
            PatchOutput(noise, static_cast<NoiseSource::Output>(k), readers[k]);
        WriteVoiceStates(noise, NoiseSource::kCodeVoiceState, kVoiceSounding);
    }

    // Both frequencies travel in one message, so a test that changes one must pass the other
    // again.
    void SetFrequencies(float lowPass, float highPass)
    {
        EngineMessage message;
        message.f[NoiseSource::kLowPassHz] = lowPass;
        message.f[NoiseSource::kHighPassHz] = highPass;
        noise.Update(message, NoiseSource::kCodeFrequencies);
    }

    const float* Out(NoiseSource::Output output, int voice = 0) { return noise.Port(output, voice).data; }

    NoiseSource noise;
    // Declared after noise, so the readers are destroyed before the ports they were patched to.
    std::array<CableInput, NoiseSource::kOutputCount> readers;
};

// Each voice runs 7 samples ahead of the one before, so a filter that read another voice's input
// would fail the comparison.
float Sine(int voice, int i)
{
    return std::sin(0.05f * static_cast<float>(i + 7 * voice));
}
} // namespace

TEST_F(NoiseFixture, LowPassPoleFollowsTheFrequency)
{
    TestSignalSource input;
    input.BindTo(noise.InputBinding(NoiseSource::kLowPassInput));
    // The pole is (2f / rate - 1) squared: at 22045 Hz and 44.1 kHz that is (-10 / 44100)^2, about
    // 5.1e-8, and at 20 Hz about 0.998.
    SetFrequencies(22045.0f, 20.0f);
    EXPECT_NEAR(noise.LowPassPoleTarget(), 5.1e-8, 1e-8);
    // Two hundred blocks are about 40 time constants of the glide, enough for the pole to settle
    // from 1.0.
    for (int k = 0; k < 200; ++k)
    {
        input.NextBlock(Sine);
        noise.Process();
    }
    EXPECT_LT(noise.LowPassPole(), 1e-7f);
    // With its pole near zero the low-pass hands its input through, so output and input can be
    // compared sample by sample.
    for (int v : {0, 17})
        for (int i = 0; i < B; ++i)
            ASSERT_NEAR(Out(NoiseSource::kLowPass, v)[i], input.Data(v)[i], 1e-6f);
    EXPECT_NEAR(noise.HighPassPole(), 0.998, 0.0005);

    SetFrequencies(20.0f, 20.0f);
    EXPECT_NEAR(noise.LowPassPoleTarget(), 0.998, 0.0005);
}

TEST_F(NoiseFixture, FrequencyChangeGlidesWithFiveMillisecondTimeConstant)
{
    SetFrequencies(1000.0f, 1000.0f);
    const double target = noise.LowPassPoleTarget();
    // 5 ms at 44.1 kHz are 5.011 blocks; starting from 1.0.
    const int blocks = 5;
    for (int k = 0; k < blocks; ++k)
        noise.Process();
    // The target is about 0.9114 and five blocks leave exp(-0.998), about 0.369, of the distance
    // from 1.0, so about 0.944 is expected.
    const double expected = target + (1.0 - target) * std::exp(-blocks * B / (44100.0 * 0.005));
    EXPECT_NEAR(noise.LowPassPole(), expected, 1e-5);
    EXPECT_NEAR(noise.HighPassPole(), expected, 1e-5);
}

TEST_F(NoiseFixture, SampleRateChangeRetunesTheFilters)
{
    SetFrequencies(1000.0f, 200.0f);
    noise.SetSampleRate(96000.0f);
    // The 1000 Hz set before the rate change must still hold: its pole goes from about 0.911 at
    // 44.1 kHz to 0.959 at 96 kHz.
    const double x = 2.0 * 1000.0 / 96000.0 - 1.0;
    EXPECT_NEAR(noise.LowPassPoleTarget(), x * x, 1e-6);
}

TEST_F(NoiseFixture, WhiteNoiseStaysInRangeAndDiffersPerVoice)
{
    int nearEnds = 0;
    int nearMiddle = 0;
    for (int k = 0; k < 100; ++k)
    {
        noise.Process();
        for (int v = 0; v < kVoiceSlots; ++v)
            for (auto output : {NoiseSource::kWhite1, NoiseSource::kWhite2})
                for (int i = 0; i < B; ++i)
                {
                    const float w = Out(output, v)[i];
                    ASSERT_GE(w, -1.0f);
                    ASSERT_LE(w, 1.0f);
                    nearEnds += std::fabs(w) > 0.9f ? 1 : 0;
                    nearMiddle += std::fabs(w) < 0.1f ? 1 : 0;
                }
    }
    // The logistic map's density piles up at the ends.
    EXPECT_GT(nearEnds, 2 * nearMiddle);
    for (auto output : {NoiseSource::kWhite1, NoiseSource::kPink1, NoiseSource::kWhite2, NoiseSource::kPink2})
    {
        int equal = 0;
        for (int i = 0; i < B; ++i)
            equal += Out(output, 0)[i] == Out(output, 1)[i] ? 1 : 0;
        EXPECT_LT(equal, 2) << output;
    }
}

TEST_F(NoiseFixture, PinkNoiseHasLessHighFrequencyEnergyThanWhite)
{
    double whiteDiff = 0.0;
    double pinkDiff = 0.0;
    double white = 0.0;
    double pink = 0.0;
    for (int k = 0; k < 200; ++k)
    {
        noise.Process();
        const float* w = Out(NoiseSource::kWhite1);
        const float* p = Out(NoiseSource::kPink1);
        for (int i = 0; i < B; ++i)
        {
            white += w[i] * w[i];
            pink += p[i] * p[i];
            // At i = 0 this reads w[-1], the last sample of the history that lies in front of the
            // block.
            whiteDiff += (w[i] - w[i - 1]) * (w[i] - w[i - 1]);
            pinkDiff += (p[i] - p[i - 1]) * (p[i] - p[i - 1]);
        }
    }
    // Dividing by the energy takes the level out of the comparison; independent samples give a
    // ratio of about 2.
    EXPECT_LT(pinkDiff / pink, 0.5 * whiteDiff / white);
}

TEST_F(NoiseFixture, UnpatchedFilterInputLeavesItsOutputUntouched)
{
    TestSignalSource input;
    input.BindTo(noise.InputBinding(NoiseSource::kHighPassInput));
    input.BindTo(noise.InputBinding(NoiseSource::kLowPassInput));
    SetFrequencies(500.0f, 500.0f);
    for (int k = 0; k < 10; ++k)
    {
        input.NextBlock(Sine);
        noise.Process();
    }
    // The copy takes in the history as well, so shifting the old block into it would also count as
    // a write.
    const std::vector<float> before(Out(NoiseSource::kHighPass, 3) - kHistoryLength, Out(NoiseSource::kHighPass, 3) + B);
    // Without this, two silent blocks would compare equal and prove nothing.
    ASSERT_NE(before.back(), 0.0f);
    noise.InputBinding(NoiseSource::kHighPassInput).UnbindAll();
    noise.Process();
    const std::vector<float> after(Out(NoiseSource::kHighPass, 3) - kHistoryLength, Out(NoiseSource::kHighPass, 3) + B);
    EXPECT_EQ(after, before);
}

TEST_F(NoiseFixture, FreeVoicesAreNotWritten)
{
    // Freed before the first Process, so voice 5 has rendered nothing and its block must still be
    // zero.
    WriteVoiceStates(noise, NoiseSource::kCodeVoiceState, kVoiceFree, 5, 6);
    for (int k = 0; k < 3; ++k)
        noise.Process();
    for (int i = 0; i < B; ++i)
        ASSERT_EQ(Out(NoiseSource::kWhite1, 5)[i], 0.0f);
    EXPECT_NE(Out(NoiseSource::kWhite1, 4)[0], 0.0f);
}

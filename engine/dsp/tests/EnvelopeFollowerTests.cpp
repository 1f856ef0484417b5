#include "engine/dsp/modulation/EnvelopeFollower.h"
#include "engine/dsp/tests/TestSources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Corvane::Processor;
using namespace Corvane::Processor::Test;

namespace
{

class FollowerFixture : public ::testing::Test, protected TestConfig
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(follower.Init(config), 0);
        PatchOutput(follower, EnvelopeFollower::kFollower, followerReader);
        PatchOutput(follower, EnvelopeFollower::kAbove, aboveReader);
        PatchOutput(follower, EnvelopeFollower::kBelow, belowReader);
        WriteVoiceStates(follower, EnvelopeFollower::kCodeVoiceState, kVoiceSounding);
    }

    void Apply(int mode, float timeMs, float thresholdDb)
    {
        EngineMessage message;
        message.i[EnvelopeFollower::kMode] = mode;
        message.f[EnvelopeFollower::kTimeMs] = timeMs;
        message.f[EnvelopeFollower::kThresholdDb] = thresholdDb;
        follower.Update(message, EnvelopeFollower::kCodeSettings);
    }

    /** Samples until a constant input of 1 lifts the follower of voice 0 above 1 - 1/e. */
    int RiseTime(int mode, float timeMs)
    {
        EXPECT_EQ(follower.Init(config), 0);
        TestSignalSource input;
        input.BindTo(follower.InputBinding(EnvelopeFollower::kSignal));
        WriteVoiceStates(follower, EnvelopeFollower::kCodeVoiceState, kVoiceSounding);
        Apply(mode, timeMs, 0.0f);
        for (int k = 0; k < 10000; ++k)
        {
            input.NextBlock(1.0f);
            follower.Process();
            const float* out = follower.Port(EnvelopeFollower::kFollower, 0).data;
            for (int i = 0; i < B; ++i)
                if (out[i] > 0.6321f)
                    return k * B + i;
        }
        return -1;
    }

    int Above(int voice) const { return follower.Gate(EnvelopeFollower::kAbove, voice).level; }
    int Below(int voice) const { return follower.Gate(EnvelopeFollower::kBelow, voice).level; }

    EnvelopeFollower follower;
    CableInput followerReader;
    CableInput aboveReader{PortKindBit(PortKind::Gate)};
    CableInput belowReader{PortKindBit(PortKind::Gate)};
};
} // namespace

TEST_F(FollowerFixture, SteadySineSettlesToItsRectifiedMean)
{
    TestSignalSource input;
    input.BindTo(follower.InputBinding(EnvelopeFollower::kSignal));
    Apply(1, 20.0f, 0.0f); // 200 ms
    int n = 0;
    double mean = 0.0;
    for (int k = 0; k < 2000; ++k)
    {
        input.NextBlock([&](int, int i) { return static_cast<float>(std::sin(2.0 * kPi * 441.0 * (n + i) / 44100.0)); });
        n += B;
        follower.Process();
        if (k >= 1900)
            for (int i = 0; i < B; ++i)
                mean += follower.Port(EnvelopeFollower::kFollower, 0).data[i] / (100.0 * B);
    }
    EXPECT_NEAR(mean, 2.0 / kPi, 0.005);
}

TEST_F(FollowerFixture, SlowModeIsTenTimesSlower)
{
    const int fast = RiseTime(0, 10.0f);
    const int slow = RiseTime(1, 10.0f);
    EXPECT_NEAR(fast, 441, 2);
    EXPECT_NEAR(static_cast<double>(slow) / fast, 10.0, 0.05);
}

TEST_F(FollowerFixture, ThresholdHasOneDecibelOfHysteresis)
{
    Apply(0, 10.0f, -12.0f);
    EXPECT_NEAR(follower.UpperThreshold(), 0.2818f, 0.0001f);
    EXPECT_NEAR(follower.LowerThreshold(), 0.2239f, 0.0001f);
    TestSignalSource control(1);
    control.BindTo(follower.InputBinding(EnvelopeFollower::kControl));
    struct Step
    {
        float value;
        int above;
        int below;
    };
    // Starting closed: the gates move only beyond the band.
    const std::vector<Step> steps = {{0.25f, 0, 0}, {0.29f, 1, 0}, {-0.25f, 1, 0}, {0.23f, 1, 0},
                                     {0.22f, 0, 1}, {0.28f, 0, 1}, {-0.3f, 1, 0}};
    for (const Step& s : steps)
    {
        control.NextBlock(s.value);
        follower.Process();
        EXPECT_EQ(Above(5), s.above) << s.value;
        EXPECT_EQ(Below(5), s.below) << s.value;
        EXPECT_EQ(follower.AnyAbove(), s.above == 1) << s.value;
    }
}

TEST_F(FollowerFixture, AudioRateSignalIsComparedOnEverySample)
{
    Apply(0, 10.0f, -6.0f);
    TestSignalSource control(0);
    control.BindTo(follower.InputBinding(EnvelopeFollower::kControl));
    // Only the last sample of the block is loud.
    control.NextBlock([](int, int i) { return i == B - 1 ? 0.9f : 0.0f; });
    follower.Process();
    EXPECT_EQ(Above(0), 1);
    TestSignalSource blockRate(1);
    follower.InputBinding(EnvelopeFollower::kControl).UnbindAll();
    blockRate.BindTo(follower.InputBinding(EnvelopeFollower::kControl));
    blockRate.NextBlock([](int, int i) { return i == 0 ? 0.0f : 0.9f; });
    follower.Process();
    EXPECT_EQ(Above(0), 0); // a control-rate signal: only the first sample counts
}

TEST_F(FollowerFixture, VoiceWithoutControlWhileAnotherHasOneKeepsItsGates)
{
    Apply(0, 10.0f, -6.0f);
    TestSignalSource control(1);
    control.BindTo(follower.InputBinding(EnvelopeFollower::kControl));
    control.NextBlock(0.9f);
    follower.Process();
    ASSERT_EQ(Above(0), 1);
    ASSERT_EQ(Above(1), 1);
    follower.InputBinding(EnvelopeFollower::kControl).Unbind(0);
    control.NextBlock(0.0f);
    follower.Process();
    EXPECT_EQ(Above(0), 1);
    EXPECT_EQ(Below(0), 0);
    EXPECT_EQ(Above(1), 0);
    EXPECT_EQ(Below(1), 1);
}

TEST_F(FollowerFixture, AnyVoiceLevelsOfTheGates)
{
    Apply(0, 10.0f, -6.0f);
    TestSignalSource control(1);
    control.BindTo(follower.InputBinding(EnvelopeFollower::kControl));
    const GateState& above = follower.Gate(EnvelopeFollower::kAbove, 0);
    const GateState& below = follower.Gate(EnvelopeFollower::kBelow, 0);
    // No voice above: the below gate's any-voice level is 1 (pulsing from the second block).
    for (int k = 0; k < 3; ++k)
    {
        control.NextBlock(0.0f);
        follower.Process();
        EXPECT_EQ(below.anyVoiceLevel, 1);
        EXPECT_EQ(below.anyVoiceRetrigger, k == 0 ? 0 : 1);
        EXPECT_EQ(above.anyVoiceLevel, 0);
    }
    // One voice above.
    control.NextBlock([](int voice, int) { return voice == 9 ? 0.9f : 0.0f; });
    follower.Process();
    EXPECT_EQ(above.anyVoiceLevel, 1);
    EXPECT_EQ(above.anyVoiceRetrigger, 0);
    EXPECT_EQ(below.anyVoiceLevel, 0);
    EXPECT_EQ(Above(0), 0);
    follower.Process();
    EXPECT_EQ(above.anyVoiceRetrigger, 1);
    // A free voice has both gates closed.
    WriteVoiceStates(follower, EnvelopeFollower::kCodeVoiceState, kVoiceFree, 9, 10);
    follower.Process();
    EXPECT_EQ(Above(9), 0);
    EXPECT_EQ(Below(9), 0);
    EXPECT_EQ(above.anyVoiceLevel, 0);
    EXPECT_EQ(below.anyVoiceLevel, 1);
}

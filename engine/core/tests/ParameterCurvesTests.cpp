/*
 * Checks the functions that turn a normalised parameter value from 0 to 1 into engine units, codes
 * or ratios. The curve tests walk a table of expected points and sample each one twice, at the
 * point and one float below it, so that both a wrong value and a jump between segments fail. The
 * decoder tests probe the edges where a code changes and the two ends of the range. The tests
 * share no state and need no particular order.
 */
#include "engine/core/ParameterCurves.h"
#include "engine/core/ParameterDecoders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace Corvane::Processor;
namespace Curves = Corvane::Processor::ParameterCurves;
namespace Decoders = Corvane::Processor::ParameterDecoders;

namespace
{
// One expected point of a curve. The std::function member takes plain functions as well as
// lambdas, so curves with a fixed range or an extra scale fit the same table.
struct CurvePoint
{
    // Only a label for the failure trace; nothing is looked up by it.
    const char* curve;
    std::function<float(float)> function;
    float x;
    float expected;
};

// The larger of a relative and an absolute limit. An expected 38415 at 1e-5 relative allows about
// 0.38, while an expected 0 would allow nothing at all without the absolute part.
float Tolerance(float expected, float relative, float absolute)
{
    return std::max(relative * std::fabs(expected), absolute);
}

// The rows are the reference for the curves: moving a breakpoint or changing its value needs the
// matching row changed as well. The last two rows scale a curve as its user does, 10 times an LFO
// rate of 20 giving 200, and a quarter of a 5000 ms gate giving 1250.
std::vector<CurvePoint> CurvePoints()
{
    // Binds the range so that only x is left, as the table needs. The inner lambda copies `range`,
    // because the function it returns outlives this call.
    const auto shift = [](int range) { return [range](float x) { return Curves::FrequencyShift(range, x); }; };
    // x = 0, every breakpoint and x = 1.
    return {
        {"Decibel", Curves::Decibel, 0.0f, -100.0f},
        {"Decibel", Curves::Decibel, 0.05f, -80.0f},
        {"Decibel", Curves::Decibel, 0.5f, -12.0f},
        {"Decibel", Curves::Decibel, 1.0f, 12.0f},
        {"FilterFrequency", Curves::FilterFrequency, 0.0f, 20.0f},
        {"FilterFrequency", Curves::FilterFrequency, 0.05f, 40.0f},
        {"FilterFrequency", Curves::FilterFrequency, 0.2f, 200.0f},
        {"FilterFrequency", Curves::FilterFrequency, 0.3f, 1000.0f},
        {"FilterFrequency", Curves::FilterFrequency, 1.0f, 22045.0f},
        {"FineTune", Curves::FineTune, 0.0f, 2.0f - 1.0594631f},
        {"FineTune", Curves::FineTune, 0.4f, 0.9995f},
        {"FineTune", Curves::FineTune, 0.5f, 1.0f},
        {"FineTune", Curves::FineTune, 0.6f, 1.0005f},
        {"FineTune", Curves::FineTune, 0.7f, 1.003f},
        {"FineTune", Curves::FineTune, 0.8f, 1.02f},
        {"FineTune", Curves::FineTune, 1.0f, 1.0594631f},
        {"FollowerTime", Curves::FollowerTime, 0.0f, 2.0f},
        {"FollowerTime", Curves::FollowerTime, 0.1f, 10.0f},
        {"FollowerTime", Curves::FollowerTime, 0.2f, 30.0f},
        {"FollowerTime", Curves::FollowerTime, 0.7f, 50.0f},
        {"FollowerTime", Curves::FollowerTime, 1.0f, 300.0f},
        {"GateTime", Curves::GateTime, 0.0f, 0.0f},
        {"GateTime", Curves::GateTime, 0.5f, 500.0f},
        {"GateTime", Curves::GateTime, 0.8f, 2000.0f},
        {"GateTime", Curves::GateTime, 1.0f, 5000.0f},
        {"LfoDelay", Curves::LfoDelay, 0.0f, 0.0f},
        {"LfoDelay", Curves::LfoDelay, 0.1f, 100.0f},
        {"LfoDelay", Curves::LfoDelay, 0.2f, 500.0f},
        {"LfoDelay", Curves::LfoDelay, 0.7f, 1000.0f},
        {"LfoDelay", Curves::LfoDelay, 1.0f, 3000.0f},
        {"LfoRangeTune", Curves::LfoRangeTune, 0.0f, 1.0f / 32.0f},
        {"LfoRangeTune", Curves::LfoRangeTune, 0.5f, 1.0f},
        {"LfoRangeTune", Curves::LfoRangeTune, 0.6f, 1.5f},
        {"LfoRangeTune", Curves::LfoRangeTune, 0.7f, 4.0f},
        {"LfoRangeTune", Curves::LfoRangeTune, 0.8f, 16.0f},
        {"LfoRangeTune", Curves::LfoRangeTune, 1.0f, 32.0f},
        {"LfoRate", Curves::LfoRate, 0.0f, 0.00625f},
        {"LfoRate", Curves::LfoRate, 0.1f, 0.025f},
        {"LfoRate", Curves::LfoRate, 0.2f, 0.1f},
        {"LfoRate", Curves::LfoRate, 0.3f, 1.0f},
        {"LfoRate", Curves::LfoRate, 1.0f, 20.0f},
        {"ReleaseTime", Curves::ReleaseTime, 0.0f, 2.0f},
        {"ReleaseTime", Curves::ReleaseTime, 0.05f, 30.0f},
        {"ReleaseTime", Curves::ReleaseTime, 0.2f, 300.0f},
        {"ReleaseTime", Curves::ReleaseTime, 0.7f, 5000.0f},
        {"ReleaseTime", Curves::ReleaseTime, 1.0f, 70000.0f},
        {"Time", Curves::Time, 0.0f, 0.0f},
        {"Time", Curves::Time, 0.5f, 195.0f},
        {"Time", Curves::Time, 1.0f, 38415.0f},
        {"Width", Curves::Width, 0.0f, 0.0f},
        {"Width", Curves::Width, 0.1f, 0.01f},
        {"Width", Curves::Width, 0.5f, 0.25f},
        {"Width", Curves::Width, 0.9f, 0.49f},
        {"Width", Curves::Width, 1.0f, 0.5f},
        {"Resonance", Curves::Resonance, 0.0f, 0.0f},
        {"Resonance", Curves::Resonance, 0.1f, 4.0f},
        {"Resonance", Curves::Resonance, 0.5f, 18.0f},
        {"Resonance", Curves::Resonance, 0.8f, 19.8f},
        {"Resonance", Curves::Resonance, 1.0f, 20.0f},
        {"FilterGain", Curves::FilterGain, 0.0f, -60.0f},
        {"FilterGain", Curves::FilterGain, 0.2f, -20.0f},
        {"FilterGain", Curves::FilterGain, 0.5f, 0.0f},
        {"FilterGain", Curves::FilterGain, 0.8f, 6.0f},
        {"FilterGain", Curves::FilterGain, 1.0f, 24.0f},
        {"RingModFrequency", Curves::RingModFrequency, 0.0f, 0.01f},
        {"RingModFrequency", Curves::RingModFrequency, 0.05f, 5.0f},
        {"RingModFrequency", Curves::RingModFrequency, 0.2f, 50.0f},
        {"RingModFrequency", Curves::RingModFrequency, 0.3f, 500.0f},
        {"RingModFrequency", Curves::RingModFrequency, 1.0f, 5000.0f},
        {"ChorusDelay", Curves::ChorusDelay, 0.0f, 0.0f},
        {"ChorusDelay", Curves::ChorusDelay, 0.3f, 1.0f},
        {"ChorusDelay", Curves::ChorusDelay, 0.5f, 5.0f},
        {"ChorusDelay", Curves::ChorusDelay, 0.8f, 20.0f},
        {"ChorusDelay", Curves::ChorusDelay, 1.0f, 30.0f},
        {"EffectRate", Curves::EffectRate, 0.0f, 1e-7f},
        {"EffectRate", Curves::EffectRate, 0.01f, 0.1f},
        {"EffectRate", Curves::EffectRate, 0.1f, 0.2f},
        {"EffectRate", Curves::EffectRate, 0.3f, 5.0f},
        {"EffectRate", Curves::EffectRate, 1.0f, 15.0f},
        {"ChorusStereoRate", Curves::ChorusStereoRate, 0.01f, 0.01f},
        {"ChorusStereoRate", Curves::ChorusStereoRate, 0.1f, 0.02f},
        {"ChorusStereoRate", Curves::ChorusStereoRate, 0.3f, 0.5f},
        {"ChorusStereoRate", Curves::ChorusStereoRate, 1.0f, 1.5f},
        {"FrequencyShift range 1", shift(1), 0.0f, 2.0f},
        {"FrequencyShift range 1", shift(1), 1.0f, 1024.0f},
        {"FrequencyShift range 2", shift(2), 0.0f, -5.0f},
        {"FrequencyShift range 5", shift(5), 0.5f, 0.0f},
        {"FrequencyShift range 5", shift(5), 1.0f, 5000.0f},
        {"SampleHold clock", [](float x) { return 10.0f * Curves::LfoRate(x); }, 1.0f, 200.0f},
        {"Sequencer gate", [](float x) { return 0.25f * Curves::GateTime(x); }, 1.0f, 1250.0f},
    };
}
} // namespace

TEST(ParameterCurves, MeetTheirPointsAndJoinAtEveryBreakpoint)
{
    for (const CurvePoint& point : CurvePoints())
    {
        // EXPECT_NEAR lets the loop go on after a failure, so each one has to name its curve and
        // x.
        SCOPED_TRACE(std::string(point.curve) + " at " + std::to_string(point.x));
        EXPECT_NEAR(point.function(point.x), point.expected, Tolerance(point.expected, 1e-5f, 1e-6f));
        // Just below the point the segment on the left arrives at the same
        // value (up to its slope times one step of x).
        if (point.x > 0.0f)
        {
            // The largest float below the point lies in the segment to the left. If the
            // FilterFrequency segment ending at 0.2 arrived at 190 instead of 200, this would miss
            // by 10 where 0.02 is allowed.
            const float below = std::nextafter(point.x, 0.0f);
            // Wider than the limit at the point itself, since a steep segment moves within one
            // float step; at ReleaseTime's end, 70000 ms, it allows 7 ms.
            EXPECT_NEAR(point.function(below), point.expected, Tolerance(point.expected, 1e-4f, 1e-3f));
        }
    }
}

TEST(ParameterCurves, BipolarAmountHasADeadZoneAndIsOddAboutTheCentre)
{
    // Compared exactly: inside the dead zone the amount is a true 0, not merely a small number.
    EXPECT_EQ(Curves::BipolarAmount(0.5f), 0.0f);
    EXPECT_EQ(Curves::BipolarAmount(0.54f), 0.0f); // below 0.00009 in magnitude
    EXPECT_NEAR(Curves::BipolarAmount(0.0f), -1.0f, 1e-5f);
    EXPECT_NEAR(Curves::BipolarAmount(1.0f), 1.0f, 1e-5f);
    // Distances from the centre. 0.3 and 0.45 are the breakpoints whose values are fixed below,
    // and 0.1 lies between the dead zone and the first of them.
    for (float d : {0.1f, 0.3f, 0.45f})
    {
        SCOPED_TRACE(d);
        EXPECT_GT(Curves::BipolarAmount(0.5f + d), 0.0f);
        // With d = 0.3 the pair is 0.8 and 0.2, which have to give 0.25 and -0.25.
        EXPECT_NEAR(Curves::BipolarAmount(0.5f + d), -Curves::BipolarAmount(0.5f - d), 1e-5f);
    }
    // The segments meet at their breakpoints of the distance from the centre.
    EXPECT_NEAR(Curves::BipolarAmount(0.8f), 0.25f, 1e-5f);
    EXPECT_NEAR(Curves::BipolarAmount(0.95f), 0.6f, 1e-5f);
}

// The select value picks a group, and the type may then choose within it. At select 0 the sevenths
// of the type run through codes 6, 7, 10, 5, 9, 8 and 4, with 1.0 staying in the last seventh. At
// 0.25 types 0 and 0.9 both give 12, and at 0.75 a type of 0.5 switches from 15 to 14.
TEST(ParameterDecoders, FilterTypeFromSelectAndType)
{
    struct Case
    {
        float select;
        float type;
        std::int32_t code;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 6},          {0.0f, 1.0f / 7.0f, 7}, {0.0f, 2.0f / 7.0f, 10}, {0.0f, 3.0f / 7.0f, 5},
        {0.0f, 4.0f / 7.0f, 9},   {0.0f, 5.0f / 7.0f, 8}, {0.0f, 6.0f / 7.0f, 4},  {0.0f, 1.0f, 4},
        {0.25f, 0.0f, 12},        {0.25f, 0.9f, 12},      {0.5f, 0.3f, 13},        {0.75f, 0.49f, 15},
        {0.75f, 0.5f, 14},        {1.0f, 1.0f, 14},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decoders::FilterTypeCode(c.select, c.type), c.code) << c.select << ", " << c.type;
}

TEST(ParameterDecoders, TempoDivisionAtEveryBucketEdge)
{
    // The codes skip -1 and 0: bucket 6 gives -2 and bucket 7 gives 1. A division can therefore
    // not be had by adding one constant to the bucket number.
    const int expected[16] = {-8, -7, -6, -5, -4, -3, -2, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int k = 0; k < 16; ++k)
    {
        // k / 16 is exact in float, so this tests the edge itself, which belongs to the bucket
        // above it.
        EXPECT_EQ(Decoders::TempoDivision(static_cast<float>(k) / 16.0f), expected[k]) << k;
        if (k > 0)
        {
            // One float below 8/16 is still bucket 7 and gives 1, while the edge gives 2.
            EXPECT_EQ(Decoders::TempoDivision(std::nextafter(static_cast<float>(k) / 16.0f, 0.0f)), expected[k - 1])
                << k;
        }
    }
    // A full-scale value would be bucket 16 of 0..15; it has to stay in the last one.
    EXPECT_EQ(Decoders::TempoDivision(1.0f), 9);
}

// The first sixth means free running, and the other five choose followers 0 to 4. Follower 0 thus
// appears with both flags, and the flag must be read to tell the two apart.
TEST(ParameterDecoders, KeyboardChoiceBySixths)
{
    struct Case
    {
        float x;
        bool freeRunning;
        int follower;
    };
    const Case cases[] = {{0.16f, true, 0},         {1.0f / 6.0f, false, 0}, {1.0f / 3.0f, false, 1},
                          {0.5f, false, 2},         {2.0f / 3.0f, false, 3}, {5.0f / 6.0f, false, 4},
                          {1.0f, false, 4}};
    for (const Case& c : cases)
    {
        const Decoders::KeyboardChoice choice = Decoders::Keyboard(c.x);
        EXPECT_EQ(choice.freeRunning, c.freeRunning) << c.x;
        EXPECT_EQ(choice.follower, c.follower) << c.x;
    }
}

TEST(ParameterDecoders, SequencerStepFields)
{
    // The codes are the tenth less one: 0.09 lies in tenth 0 and gives -1, 0.85 in tenth 8 and
    // gives 7.
    EXPECT_EQ(Decoders::SequencerNext(0.09f), -1); // stop
    EXPECT_EQ(Decoders::SequencerNext(0.1f), 0);
    EXPECT_EQ(Decoders::SequencerNext(0.85f), 7);
    EXPECT_EQ(Decoders::SequencerNext(0.9f), 8); // random
    EXPECT_EQ(Decoders::SequencerWait(0.0f), 1);
    EXPECT_EQ(Decoders::SequencerWait(1.0f), 8);
}

// The flag selects octave mode. Both modes rest at ratio 1 in the centre, but full travel is 12
// semitones, a ratio of 2, without the flag and six octaves, 2^6 = 64, with it.
TEST(ParameterDecoders, OscillatorStepRatioInBothModes)
{
    EXPECT_FLOAT_EQ(Decoders::OscillatorStepRatio(0.5f, false), 1.0f);
    EXPECT_FLOAT_EQ(Decoders::OscillatorStepRatio(0.5f, true), 1.0f);
    EXPECT_FLOAT_EQ(Decoders::OscillatorStepRatio(1.0f, false), 2.0f);
    EXPECT_FLOAT_EQ(Decoders::OscillatorStepRatio(1.0f, true), 64.0f);
    EXPECT_FLOAT_EQ(Decoders::OscillatorStepRatio(0.0f, true), 1.0f / 64.0f);
    EXPECT_FLOAT_EQ(Decoders::IntervalRatio(0.0f), 0.5f);
}

TEST(ParameterDecoders, ThirdsFifthsAndCounts)
{
    // A third and two thirds have no exact float, yet each edge must still fall into the bucket
    // above it.
    EXPECT_EQ(Decoders::Bucket(1.0f / 3.0f, 3), 1);
    EXPECT_EQ(Decoders::Bucket(2.0f / 3.0f, 3), 2);
    EXPECT_EQ(Decoders::Bucket(0.0f, 3), 0);
    // Shift ranges count from 1 and vowels from 0, although both divide the value into fifths:
    // 0.19 is range 1 but vowel 0.
    EXPECT_EQ(Decoders::ShiftRange(0.19f), 1);
    EXPECT_EQ(Decoders::ShiftRange(1.0f), 5);
    EXPECT_EQ(Decoders::Vowel(0.19f), 0);
    EXPECT_EQ(Decoders::Vowel(0.2f), 1);
    EXPECT_EQ(Decoders::Vowel(1.0f), 4);
    EXPECT_EQ(Decoders::VoiceCount(0.0f), 1);
    EXPECT_EQ(Decoders::VoiceCount(1.0f), 32);
    EXPECT_EQ(Decoders::PhaserStages(0.49f), 6);
    EXPECT_EQ(Decoders::PhaserStages(0.5f), 12);
    // The order is reversed here: the low end gives mode 2 and the middle gives mode 1.
    EXPECT_EQ(Decoders::SyncMode(0.0f), 2);
    EXPECT_EQ(Decoders::SyncMode(0.5f), 1);
    EXPECT_TRUE(Decoders::Range(0.1f).lfoRange);
    EXPECT_FLOAT_EQ(Decoders::Range(0.5f).factor, 1.0f);
    EXPECT_FLOAT_EQ(Decoders::Range(1.0f).factor, 4.0f);
}

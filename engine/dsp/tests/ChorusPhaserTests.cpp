// The output-path modulation effects: chorus and phaser.

#include "engine/dsp/effects/Chorus.h"
#include "engine/dsp/effects/Phaser.h"
#include "engine/dsp/tests/EffectSettings.h"
#include "engine/dsp/tests/SignalMeasures.h"
#include "engine/dsp/tests/TestSources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace Corvane::Processor;
using namespace Corvane::Processor::Test;

namespace
{

// Init gets an empty config, so the module has to provide its own tables. The smoothed values are
// still on their way to the settings on return, so tests that measure levels run the effect for a
// while first.
std::unique_ptr<Chorus> MakeChorus(const ChorusSettings& settings)
{
    auto chorus = std::make_unique<Chorus>();
    EXPECT_EQ(chorus->Init(ModuleConfig{}), 0);
    Send(*chorus, settings);
    return chorus;
}

/** The path's buffers: the mono voice sum and the stereo signal the effect
    mixes into. */
struct PathSignal
{
    std::vector<float> mono, left, right;

    // Left and right take their sizes from mono, which is declared first and so already holds the
    // moved-in samples; sum can't be used by then. With panned at 0 the stereo pair starts silent
    // and ends up holding the wet part alone.
    explicit PathSignal(std::vector<float> sum, float panned = 0.0f)
        : mono(std::move(sum)), left(mono.size()), right(mono.size())
    {
        for (std::size_t i = 0; i < mono.size(); ++i)
        {
            left[i] = panned * mono[i];
            right[i] = panned * 0.5f * mono[i];
        }
    }
};

// Works in place on left and right, one block of B at a time; a remainder shorter than B is left
// unprocessed.
template <typename Effect>
void RunEffect(Effect& effect, PathSignal& path)
{
    for (std::size_t start = 0; start + B <= path.mono.size(); start += B)
        effect.Process(path.mono.data() + start, path.left.data() + start, path.right.data() + start, B);
}

// The check is an EXPECT because a failing ASSERT returns without a value, which a function
// returning a pointer can't do.
std::unique_ptr<Phaser> MakePhaser(const PhaserSettings& settings)
{
    auto phaser = std::make_unique<Phaser>();
    EXPECT_EQ(phaser->Init(ModuleConfig{}), 0);
    Send(*phaser, settings);
    phaser->Reset(); // start on the targets
    return phaser;
}
} // namespace

TEST(Chorus, SilentWetAndUnityDryLeaveThePathPracticallyUnchanged)
{
    ChorusSettings settings;
    settings.wetDb = -100.0f;
    settings.dryDb = 0.0f;
    settings.type = 2;
    auto chorus = MakeChorus(settings);
    PathSignal path(NoiseSignal(200 * B), 0.7f);
    const std::vector<float> left = path.left, right = path.right;
    RunEffect(*chorus, path);
    for (std::size_t i = 60 * B; i < left.size(); ++i) // the levels have settled
    {
        ASSERT_NEAR(path.left[i], left[i], 2.0e-5f) << i;
        ASSERT_NEAR(path.right[i], right[i], 2.0e-5f) << i;
    }
}

// A constant input hides the taps' moving delays: each tap delivers 0.5 wherever it reads. The
// stereo pair starts at zero, so the output is the sum of the taps: 0.5, 1.0 and 1.5 for types 0,
// 1 and 2.
TEST(Chorus, WetPartSumsOneTwoOrThreeTaps)
{
    for (const int type : {0, 1, 2})
    {
        ChorusSettings settings;
        settings.type = type;
        settings.depth = 1.0f;
        settings.rateHz = 3.0f;
        settings.stereoAmount = 0.25f;
        auto chorus = MakeChorus(settings);
        EXPECT_EQ(chorus->Type(), type);
        PathSignal path(std::vector<float>(200 * B, 0.5f));
        RunEffect(*chorus, path);
        // By now the lines hold only 0.5 and the smoothed levels have settled.
        for (std::size_t i = 150 * B; i < path.mono.size(); ++i)
        {
            ASSERT_NEAR(path.left[i], 0.5f * static_cast<float>(type + 1), 1.0e-3f) << type;
            ASSERT_NEAR(path.right[i], 0.5f * static_cast<float>(type + 1), 1.0e-3f) << type;
        }
    }
}

// At 44.1 samples per millisecond the delays are 0, 441 and 882 samples, so the impulse comes out
// at index 1, 442 and 883, inside the 40 blocks. A whole-sample delay keeps it from spreading over
// its neighbours.
TEST(Chorus, ZeroDepthReadsAtTheFixedBaseDelay)
{
    for (const float delayMs : {0.0f, 10.0f, 20.0f}) // whole numbers of samples
    {
        ChorusSettings settings;
        settings.depth = 0.0f;
        settings.delayMs = delayMs;
        auto chorus = MakeChorus(settings);
        PathSignal settle(std::vector<float>(100 * B, 0.0f));
        RunEffect(*chorus, settle); // depth, delay and stereo amount reach their targets
        ASSERT_NEAR(chorus->BaseDelay(), delayMs, 2.0e-4f);

        std::vector<float> impulse(40 * B, 0.0f);
        impulse[0] = 1.0f;
        PathSignal path(impulse);
        RunEffect(*chorus, path);
        // Written before it is read, one sample further back for the three-point read.
        const long expected = std::lround(delayMs * 44.1) + 1;
        for (const std::vector<float>* side : {&path.left, &path.right})
        {
            EXPECT_EQ(std::max_element(side->begin(), side->end()) - side->begin(), expected) << delayMs;
            EXPECT_NEAR((*side)[expected], 1.0f, 1.0e-2f) << delayMs;
        }
    }
}

TEST(Chorus, ClearLinesSilencesTheTail)
{
    ChorusSettings settings;
    settings.delayMs = 20.0f;
    // The run without the clear proves that there is a tail to silence: the line still holds noise
    // when the input stops. With the clear the output has to be exactly zero, not just quiet.
    for (const bool clear : {false, true})
    {
        auto chorus = MakeChorus(settings);
        PathSignal loud(NoiseSignal(20 * B));
        RunEffect(*chorus, loud);
        if (clear)
            chorus->ClearLines();
        PathSignal silence(std::vector<float>(10 * B, 0.0f));
        RunEffect(*chorus, silence);
        EXPECT_EQ(Rms(silence.left, 0) == 0.0, clear);
    }
}

TEST(Phaser, ZeroAmountGivesAFixedNotchPattern)
{
    // An all-pass at g turns digital frequency f by the analog prototype at
    // fa = fs / pi * tan(pi f / fs): notches where the chain's phase is an odd
    // multiple of 180 degrees, peaks at multiples of 360.
    struct Case
    {
        int stages;
        double ratio; ///< fa / g
        bool notch;
    };
    // Each all-pass turns the phase by 2 atan(r), r being fa / g. For six stages r = 1 gives 6 *
    // 90 = 540 degrees, a notch, and r = tan(30 degrees) gives 6 * 60 = 360, a peak. Twelve stages
    // at tan(7.5 degrees) give 12 * 15 = 180.
    const double r6Notch = 1.0;                                // 6 * 2 atan(r) = 540 degrees
    const double r6Peak = std::tan(kTestPi / 6.0);              // 360
    const double r12Notch = std::tan(kTestPi / 24.0);           // 180
    const double r12Peak = 1.0;                                 // 1080
    const Case cases[] = {{6, r6Notch, true}, {6, r6Peak, false}, {12, r12Notch, true}, {12, r12Peak, false}};
    const double g = 1000.0;
    for (const Case& c : cases)
    {
        auto phaser = MakePhaser(PhaserSettings{0.0f, -100.0f, static_cast<float>(g), 0.0f, 0.0f, c.stages});
        const double fa = c.ratio * g;
        // Inverts the warping described above: fa = 1000 Hz needs a test tone of about 998.3 Hz at
        // 44.1 kHz.
        const double f = kDefaultSampleRate / kTestPi * std::atan(kTestPi * fa / kDefaultSampleRate);
        PathSignal path(SineWave(f, kDefaultSampleRate, 400 * B));
        RunEffect(*phaser, path);
        // The first half is skipped so that the filters' start-up doesn't count.
        const double gain = Rms(path.left, 200 * B) / Rms(path.mono, 200 * B);
        if (c.notch)
            EXPECT_LT(gain, 0.01) << c.stages << " stages at " << f << " Hz";
        else
            EXPECT_NEAR(gain, 1.0, 0.01) << c.stages << " stages at " << f << " Hz";
        EXPECT_EQ(phaser->SweepFrequency(0), static_cast<float>(g));
        EXPECT_EQ(phaser->SweepFrequency(1), static_cast<float>(g));
    }
}

// The sweep multiplies 800 Hz by 4^x with x in [-1, 1], so it runs from 200 to 3200 Hz. With the
// right channel half a period behind, x meets -x and the product stays 800 * 800. At 5 Hz a period
// is 8820 samples, so 10000 steps pass both ends.
TEST(Phaser, FullStereoPutsTheRightSweepHalfAPeriodBehind)
{
    PhaserSettings settings;
    settings.depth = 1.0f;
    settings.sweepHz = 800.0f;
    settings.rateHz = 5.0f;
    settings.stereo = 1.0f;
    auto phaser = MakePhaser(settings);
    PathSignal path(NoiseSignal(B));
    float lowest = 1.0e9f, highest = 0.0f;
    for (int i = 0; i < 10000; ++i)
    {
        // The same input position is used every time; just the sweep is under test, and single
        // steps let it be read after each sample.
        phaser->Process(path.mono.data(), path.left.data(), path.right.data(), 1);
        // E(x) E(-x) = 1: opposite phases give reciprocal factors.
        ASSERT_NEAR(phaser->SweepFrequency(0) * phaser->SweepFrequency(1), 800.0f * 800.0f, 800.0f * 800.0f * 2e-3f);
        lowest = std::min(lowest, phaser->SweepFrequency(0));
        highest = std::max(highest, phaser->SweepFrequency(0));
    }
    EXPECT_NEAR(lowest, 200.0f, 1.0f);
    EXPECT_NEAR(highest, 3200.0f, 5.0f);
}

TEST(Phaser, SweepAndFeedbackAreHeldAtTheirLimits)
{
    struct Case
    {
        float sweepHz;
        float feedback;
    };
    // A factor of 4 either way would take 15000 Hz up to 60000 and 30 Hz down to 7.5; the limits
    // are 22000 and 20. A feedback of 1.0 is cut to 0.99 while 0.5 passes unchanged.
    for (const Case c : {Case{15000.0f, 1.0f}, Case{30.0f, 0.5f}})
    {
        PhaserSettings settings;
        settings.depth = 1.0f;
        settings.sweepHz = c.sweepHz;
        settings.feedback = c.feedback;
        settings.rateHz = 10.0f;
        auto phaser = MakePhaser(settings);
        PathSignal path(NoiseSignal(200 * B));
        float lowest = 1.0e9f, highest = 0.0f;
        for (std::size_t i = 0; i < path.mono.size(); ++i)
        {
            phaser->Process(path.mono.data() + i, path.left.data() + i, path.right.data() + i, 1);
            lowest = std::min(lowest, phaser->SweepFrequency(0));
            highest = std::max(highest, phaser->SweepFrequency(0));
            ASSERT_TRUE(std::isfinite(path.left[i]));
        }
        EXPECT_EQ(phaser->FeedbackInUse(), std::min(c.feedback, 0.99f));
        if (c.sweepHz > 1000.0f)
            EXPECT_EQ(highest, 22000.0f);
        else
            EXPECT_EQ(lowest, 20.0f);
    }
}

TEST(Phaser, EveryThirteenthZeroSampleClearsTheMemoryScatteredOrNot)
{
    for (const bool scattered : {false, true})
    {
        PhaserSettings settings;
        settings.feedback = 0.6f;
        auto phaser = MakePhaser(settings);
        PathSignal noise(NoiseSignal(20 * B));
        RunEffect(*phaser, noise);
        ASSERT_FALSE(phaser->IsMemoryClear());
        float zero = 0.0f, value = 0.3f, out = 0.0f;
        // Zeros are counted even with other samples between them, so both variants stand at 12
        // after this loop; the thirteenth zero clears the memory and restarts the count.
        for (int k = 0; k < 12; ++k)
        {
            if (scattered)
                phaser->Process(&value, &out, &out, 1);
            phaser->Process(&zero, &out, &out, 1);
        }
        EXPECT_EQ(phaser->ZeroCount(), 12);
        EXPECT_FALSE(phaser->IsMemoryClear()) << scattered;
        phaser->Process(&zero, &out, &out, 1);
        EXPECT_TRUE(phaser->IsMemoryClear()) << scattered;
        EXPECT_EQ(phaser->ZeroCount(), 0);
    }
}

// After Update the new values are just targets. Reset has to jump to them, or the first sample
// would still use a feedback gliding away from 0.8. Depth is 0 so that the sweep frequency equals
// 500 Hz exactly.
TEST(Phaser, ResetClearsTheMemoryAndTakesTheTargets)
{
    PhaserSettings settings;
    settings.feedback = 0.8f;
    settings.wetDb = -6.0f;
    auto phaser = MakePhaser(settings);
    PathSignal noise(NoiseSignal(20 * B));
    RunEffect(*phaser, noise);
    ASSERT_FALSE(phaser->IsMemoryClear());
    EngineMessage message;
    message.f[Phaser::kFeedback] = 0.25f;
    message.f[Phaser::kSweepHz] = 500.0f;
    message.f[Phaser::kDepth] = 0.0f;
    message.f[Phaser::kWetDb] = 0.0f;
    message.f[Phaser::kDryDb] = -100.0f;
    message.i[Phaser::kStages] = 12;
    phaser->Update(message, Phaser::kCodePath1);
    phaser->Reset();
    EXPECT_TRUE(phaser->IsMemoryClear());
    float zero = 0.0f, out = 0.0f;
    phaser->Process(&zero, &out, &out, 1);
    EXPECT_EQ(phaser->FeedbackInUse(), 0.25f);
    EXPECT_EQ(phaser->SweepFrequency(0), 500.0f);
    EXPECT_EQ(out, 0.0f);
}

// Delay line, stereo delay and trigger delay.

#include "engine/dsp/effects/DelayLine.h"
#include "engine/dsp/effects/StereoDelay.h"
#include "engine/dsp/effects/TriggerDelay.h"
#include "engine/dsp/simd/VectorTarget.h"
#include "engine/dsp/tests/EffectSettings.h"
#include "engine/dsp/tests/TestSources.h"
#include "engine/dsp/tests/VectorTargets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

using namespace Corvane::Processor;
using namespace Corvane::Processor::Test;

namespace
{

// The settings set targets: the delay times start at 1000 ms and glide, and the gains need time to
// settle, so tests that listen for echoes run silence first.
std::unique_ptr<StereoDelay> MakeDelay(float rate, const DelaySettings& settings)
{
    auto delay = std::make_unique<StereoDelay>();
    EXPECT_EQ(delay->Init(ModuleConfig{}), 0);
    delay->SetSampleRate(rate);
    Send(*delay, settings);
    return delay;
}

/** Runs the delay in place over left and right, block by block. */
void RunDelay(StereoDelay& delay, std::vector<float>& left, std::vector<float>& right)
{
    for (std::size_t start = 0; start + B <= left.size(); start += B)
        delay.Process(left.data() + start, right.data() + start, left.data() + start, right.data() + start, B);
}

void RunSilence(StereoDelay& delay, int samples)
{
    std::vector<float> left(static_cast<std::size_t>(samples), 0.0f), right = left;
    RunDelay(delay, left, right);
}
} // namespace

// The ring holds C = 441 samples, s(0) to s(C - 1). A three-point read at delay n is centred on
// s(n + 1), so C - 2 is the longest delay that still lands on a kept sample: n = 439 gives s(440)
// = 882 - 440 = 442.
TEST(DelayLine, ThreePointReadsAreExactForIntegerDelaysUpToCapacityLessTwo)
{
    DelayLine line;
    line.Allocate(10.0f, 0, kDefaultSampleRate, DelayLine::kThreePoint);
    const int C = line.Capacity();
    ASSERT_EQ(C, 441);
    // Two rounds of a ramp: the latest write is 2C, s(k) = 2C - k.
    for (int k = 1; k <= 2 * C; ++k)
        line.Write(static_cast<float>(k));
    auto s = [C](int k) { return static_cast<float>(2 * C - k); };
    // The three-point read sits at n + 1 + f: an integer delay n gives s(n + 1).
    for (const int n : {0, 1, 2, 100, C - 3, C - 2})
        EXPECT_EQ(line.ReadSamples(n), s(n + 1)) << "delay " << n;
    // s(11) is 871, and a quarter sample further back on a ramp of 1 a sample gives 870.75.
    EXPECT_FLOAT_EQ(line.ReadSamples(10.25), s(11) - 0.25f); // exact on a ramp
    EXPECT_EQ(line.ReadSamples(C + 50.0), s(C - 1)) << "held at C - 2";
    EXPECT_EQ(line.ReadSamples(-3.0), s(1));
    // 44.1 samples is n = 44 and f = 0.1: s(45) = 837, less 0.1.
    EXPECT_FLOAT_EQ(line.Read(1.0), s(45) - 0.1f) << "1 ms is 44.1 samples";

    DelayLine linear;
    linear.Allocate(10.0f, 0, kDefaultSampleRate, DelayLine::kLinear);
    for (int k = 1; k <= 2 * C; ++k)
        linear.Write(static_cast<float>(k));
    // Linear reads start at s(n) itself, without the extra sample: 7.75 gives 875 - 0.75 = 874.25.
    EXPECT_EQ(linear.ReadSamples(7), s(7));
    EXPECT_FLOAT_EQ(linear.ReadSamples(7.75), s(7) - 0.75f);
}

// Over many rounds of the ring, every mode reads the neighbours a plain
// history of the written samples holds, at delays up to C - 2 where a
// read's neighbours straddle the ring's end.
TEST(DelayLine, ReadsTakeTheWrittenHistoryAcrossTheRingsEnd)
{
    for (const std::int32_t mode : {DelayLine::kThreePoint, DelayLine::kLinear, DelayLine::kNearest})
    {
        DelayLine line;
        line.Allocate(1.0f, 0, kDefaultSampleRate, mode);
        const int C = line.Capacity();
        std::vector<float> history; // history.back() is the latest write
        std::mt19937 random(11);
        std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
        std::uniform_real_distribution<double> delays(0.0, C - 2.0);
        int wrong = 0;
        for (int k = 0; k < 7 * C + 5; ++k)
        {
            history.push_back(noise(random));
            line.Write(history.back());
            for (const double d : {delays(random), static_cast<double>(C - 2), C - 2.5, 0.0})
            {
                const int n = static_cast<int>(d);
                // The sample written back steps before the latest, or 0 from before the first
                // write, which is what a newly allocated line has to give.
                const auto s = [&](int back) {
                    const int at = static_cast<int>(history.size()) - 1 - back;
                    return at >= 0 ? history[static_cast<std::size_t>(at)] : 0.0f;
                };
                const float f = static_cast<float>(d - n);
                // Oldest first: ThreePoint gets a pointer to the newest of the three and finds the
                // older two below it.
                const float near[3] = {s(n + 2), s(n + 1), s(n)};
                float expected = 0.0f;
                if (mode == DelayLine::kThreePoint)
                    expected = DelayLine::ThreePoint(near + 2, f);
                else if (mode == DelayLine::kLinear)
                    expected = (1.0f - f) * near[2] + f * near[1];
                else
                    expected = near[2];
                // Compared for equality because both sides should do the same arithmetic on the
                // same samples. Mismatches are counted so that a broken read gives one failure for
                // the mode, not thousands.
                wrong += line.ReadSamples(d) != expected ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0) << "mode " << mode;
    }
}

// A block written whole and read after gives every sample the read it gets
// right after its own write, on every target, over the wrap of the write
// positions and at delays up to the bound BlockReadsExact keeps; past it
// the block's later writes would show.
TEST(DelayLine, BlockReadsMatchReadsAfterEachWriteOnEveryTarget)
{
    ForEachVectorTarget([&] {
        DelayLine block, plain;
        for (DelayLine* line : {&block, &plain})
            line->Allocate(10.0f, 0, kDefaultSampleRate, DelayLine::kThreePoint);
        const int C = block.Capacity();
        std::mt19937 random(5);
        std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
        int wrong = 0;
        for (int round = 0; round < 40; ++round)
        {
            // Every fourth block has 13 samples, so write positions shift against the ring and a
            // count that is no multiple of a vector width gets covered.
            const int count = round % 4 == 3 ? 13 : 44;
            // When sample 0 is read, count - 1 later samples are already in the ring and have
            // pushed out as many old ones. With C = 441 and count = 44 the reach is 393.5 samples,
            // about 8.92 ms.
            const float reach = static_cast<float>((C - count - 3.5) / 44.1);
            ASSERT_TRUE(block.BlockReadsExact(reach, count));
            std::uniform_real_distribution<float> delays(-0.5f, reach);
            std::vector<float> x(static_cast<std::size_t>(count)), ms = x, more = x;
            for (int i = 0; i < count; ++i)
            {
                x[i] = noise(random);
                ms[i] = delays(random);
                more[i] = delays(random);
            }
            // The edges: the longest delay used, zero, a NaN and a negative. The block read has to
            // treat them just as the single read does.
            ms[0] = reach;
            ms[1] = 0.0f;
            ms[2] = std::numeric_limits<float>::quiet_NaN();
            more[3] = -2.0f;
            std::vector<float> got(x.size()), want(x.size());
            block.WriteBlock(x.data(), count);
            block.ReadWrittenBlock(ms.data(), got.data(), false, count);
            // The flag makes the second read add to the first, as += does in the reference below.
            block.ReadWrittenBlock(more.data(), got.data(), true, count);
            for (int i = 0; i < count; ++i)
            {
                plain.Write(x[i]);
                want[i] = plain.Read(ms[i]);
                want[i] += plain.Read(more[i]);
            }
            // Bytes are compared, so even the sign of a zero counts, and NaNs with the same bits
            // are equal.
            wrong += std::memcmp(got.data(), want.data(), sizeof(float) * x.size()) != 0 ? 1 : 0;
        }
        EXPECT_EQ(wrong, 0);
        // A reach of 397 samples in a ring of 441 is too far for a block of 44 and has to be
        // refused.
        EXPECT_FALSE(block.BlockReadsExact(static_cast<float>((C - 44) / 44.1), 44));
    });
}

TEST(DelayLine, PrepareSizesTheMemoryForTheRateAndClears)
{
    DelayLine line;
    line.Allocate(StereoDelay::kCapacityMs, StereoDelay::kExtraSamples, kDefaultSampleRate, DelayLine::kThreePoint);
    for (const float rate : {44100.0f, 96000.0f, 48000.0f, 44100.0f})
    {
        line.Write(1.0f);
        EXPECT_TRUE(line.Prepare(rate));
        // 3 s and three extra samples: 132303 at 44.1 kHz, 288003 at 96 kHz and 144003 at 48 kHz.
        const int capacity = static_cast<int>(std::floor(3000.0 * rate / 1000.0)) + 3;
        EXPECT_EQ(line.Capacity(), capacity) << rate;
        // What the rate needs, also after a higher rate: an instance at
        // 48 kHz holds no 96 kHz memory.
        EXPECT_EQ(line.AllocatedFloats(), static_cast<std::size_t>(capacity + DelayLine::kGuardSamples)) << rate;
        EXPECT_EQ(line.ReadSamples(0), 0.0f);
    }
}

TEST(StereoDelay, ThreeThousandMillisecondsReadTheExactSampleAtEveryRate)
{
    for (const float rate : {44100.0f, 48000.0f, 96000.0f})
    {
        DelaySettings settings;
        settings.timeLeftMs = 3000.0f;
        settings.timeRightMs = 3000.0f;
        auto delay = MakeDelay(rate, settings);
        // 5300 blocks are 233200 samples. A glide that covers 1e-4 of the rest each sample leaves
        // 2000 * (1 - 1e-4)^233200, about 1.5e-7 ms, which is inside the limit checked next.
        RunSilence(*delay, 5300 * B); // the time glides from 1000 ms
        ASSERT_NEAR(delay->Time(0), 3000.0, 1.0e-6);

        const int n = static_cast<int>(std::lround(3000.0 * rate / 1000.0));
        std::vector<float> left(static_cast<std::size_t>((n / B + 2) * B), 0.0f), right = left;
        left[0] = 1.0f;
        RunDelay(*delay, left, right);
        // Read before write, and the three-point read one sample further back.
        EXPECT_NEAR(left[n + 2], 1.0f, 1.0e-4f) << rate;
        // Silence on both sides shows a whole-sample delay; a fraction left over from the glide
        // would spill into a neighbour.
        EXPECT_NEAR(left[n + 1], 0.0f, 1.0e-4f) << rate;
        EXPECT_NEAR(left[n + 3], 0.0f, 1.0e-4f) << rate;
    }
}

// Feedback and cross feed into one line share a limit of 0.99, with feedback served first. On the
// left 12 dB (3.98) is cut to 0.99 and leaves the cross 0. On the right -6 dB is 0.501, so the
// cross gets 0.99 - 0.501 = 0.489.
TEST(StereoDelay, FeedbackAndCrossStayAtOrBelowTheLimit)
{
    DelaySettings settings;
    settings.feedbackLeftDb = 12.0f;
    settings.crossRightToLeftDb = 12.0f;
    settings.feedbackRightDb = -6.0f;
    settings.crossLeftToRightDb = 12.0f;
    auto delay = MakeDelay(kDefaultSampleRate, settings);
    EXPECT_EQ(delay->GainTarget(StereoDelay::kFeedbackLeft), 0.99f);
    EXPECT_EQ(delay->GainTarget(StereoDelay::kCrossRightToLeft), 0.0f); // 0.99 - 0.99
    const float fbR = std::pow(10.0f, -6.0f / 20.0f);
    EXPECT_FLOAT_EQ(delay->GainTarget(StereoDelay::kFeedbackRight), fbR);
    EXPECT_FLOAT_EQ(delay->GainTarget(StereoDelay::kCrossLeftToRight), 0.99f - fbR);
}

TEST(StereoDelay, TimesFollowTempoSyncAndAreHeldAtThreeSeconds)
{
    struct Case
    {
        float freeMs;
        int sync;
        float tempo;
        int divisor;
        float expectedMs;
    };
    // With sync a positive divisor multiplies the beat and a negative one divides it. At tempo 120
    // the beat is 500 ms and -4 gives 125. At 30 it is 2000 ms, and times 9 would be 18000, held
    // at 3000. At 100 it is 600, and times 3 gives 1800.
    const Case cases[] = {
        {700.0f, 1, 120.0f, 1, 500.0f},   {700.0f, 1, 120.0f, -4, 125.0f}, {700.0f, 1, 30.0f, 9, 3000.0f},
        {700.0f, 1, 100.0f, 3, 1800.0f},  {5000.0f, 0, 120.0f, 1, 3000.0f}, {700.0f, 0, 120.0f, 4, 700.0f},
        {700.0f, 1, 0.0f, 4, 700.0f}, // no tempo: the free time
    };
    for (const Case& c : cases)
    {
        DelaySettings settings;
        settings.timeLeftMs = settings.timeRightMs = c.freeMs;
        settings.sync = c.sync;
        settings.tempo = c.tempo;
        settings.divisorLeft = c.divisor;
        // Differs from the left divisor in every case, so a mix-up of the sides would show in the
        // synced ones.
        settings.divisorRight = -8;
        auto delay = MakeDelay(kDefaultSampleRate, settings);
        EXPECT_FLOAT_EQ(delay->TimeTarget(0), c.expectedMs) << c.freeMs << " " << c.tempo << " " << c.divisor;
    }
}

TEST(StereoDelay, TimeChangeGlidesWithAQuarterSecondTimeConstant)
{
    auto delay = MakeDelay(kDefaultSampleRate, DelaySettings{});
    DelaySettings longer;
    longer.timeLeftMs = 2000.0f;
    Send(*delay, longer);
    RunSilence(*delay, 10000 - 10000 % B);
    const double samples = 10000 - 10000 % B; // 0.226 s
    // The rest shrinks by the factor 1 - 1e-4 a sample: after 9988 samples about 368 of the 1000
    // ms remain, so the time stands near 1632 ms. The next check compares that rest with 1000 / e,
    // about 367.9, the mark of one time constant.
    EXPECT_NEAR(delay->Time(0), 2000.0 - 1000.0 * std::pow(1.0 - 1.0e-4, samples), 0.5);
    EXPECT_NEAR(2000.0 - delay->Time(0), 1000.0 * std::exp(-1.0), 5.0);
}

TEST(StereoDelay, EchoesRepeatThroughFeedbackAndCrossFeedback)
{
    DelaySettings settings;
    settings.timeLeftMs = settings.timeRightMs = 1000.0f; // the initial time: no glide
    settings.feedbackLeftDb = -6.0f;
    settings.crossLeftToRightDb = -12.0f;
    auto delay = MakeDelay(kDefaultSampleRate, settings);
    RunSilence(*delay, 200 * B); // gains settle
    const int period = 44100;
    std::vector<float> left(static_cast<std::size_t>(3 * period + 10 * B), 0.0f), right = left;
    left[0] = 1.0f;
    RunDelay(*delay, left, right);
    const float fbL = std::pow(10.0f, -6.0f / 20.0f);
    const float xLR = std::pow(10.0f, -12.0f / 20.0f);
    // Each pass through a line takes period + 2 samples (read before write,
    // and the three-point read one sample further back).
    const int pass = period + 2;
    // The impulse leaves the left line at index 44102. On the second pass it returns on the left
    // at 0.501 and crosses to the right at 0.251. On the third the left has 0.501 squared, and the
    // right gets the second left echo through the cross, 0.501 * 0.251 = 0.126.
    EXPECT_NEAR(left[pass], 1.0f, 1.0e-4f);
    EXPECT_NEAR(right[pass], 0.0f, 1.0e-4f);
    EXPECT_NEAR(left[2 * pass], fbL, 1.0e-4f);
    EXPECT_NEAR(right[2 * pass], xLR, 1.0e-4f);
    EXPECT_NEAR(left[3 * pass], fbL * fbL, 1.0e-4f);
    EXPECT_NEAR(right[3 * pass], xLR * fbL, 1.0e-4f);
}

namespace
{
/** A trigger delay fed by two keyboard-like gate sources on voice 0. */
struct TriggerRig
{
    TriggerDelay delay;
    TestGateSource first;
    TestGateSource second;

    TriggerRig(int mode, float delay1Ms, float delay2Ms, float rate = kDefaultSampleRate)
    {
        EXPECT_EQ(delay.Init(ModuleConfig{}), 0);
        delay.SetSampleRate(rate);
        EngineMessage message;
        message.f[0] = delay1Ms;
        message.f[1] = delay2Ms;
        message.i[0] = mode;
        delay.Update(message, TriggerDelay::kCodeSettings);
        first.BindTo(delay.InputBinding(TriggerDelay::kInput1));
        second.BindTo(delay.InputBinding(TriggerDelay::kInput2));
        delay.Flags().AddReader();
    }

    /** One block with the inputs' levels on voice 0. */
    void Step(bool in1, bool in2)
    {
        in1 ? first.GateOn(0) : first.GateOff(0);
        in2 ? second.GateOn(0) : second.GateOff(0);
        delay.Process();
    }

    /** The block (1 = the first block the input is high) in which an output
        first goes high, or -1 within blocks. */
    int FirstHigh(TriggerDelay::Output output, bool in1, bool in2, int blocks)
    {
        // A delay of d blocks goes high in block d + 1. Counting starts at 1 for each call, but
        // the delay's own state carries over from earlier steps.
        for (int block = 1; block <= blocks; ++block)
        {
            Step(in1, in2);
            if (delay.Gate(output, 0).level == 1)
                return block;
        }
        return -1;
    }
};
} // namespace

// At 44.1 kHz a millisecond counts as one block of 44, so 3 and 5 ms are 3 and 5 blocks. Parallel
// feeds both delays from input 1 and ignores input 2. Series puts delay 2 after delay 1, so output
// 2 rises in block 3 + 5 + 1 = 9.
TEST(TriggerDelay, RoutingsDelayTheirGates)
{
    struct Case
    {
        int mode;
        bool in1, in2;
        int firstHigh1, firstHigh2;
    };
    // Delay 1: 3 ms, delay 2: 5 ms.
    const Case cases[] = {
        {TriggerDelay::kSeparate, true, false, 4, -1}, {TriggerDelay::kSeparate, false, true, -1, 6},
        {TriggerDelay::kParallel, true, false, 4, 6},  {TriggerDelay::kParallel, false, true, -1, -1},
        {TriggerDelay::kSeries, true, false, 4, 9},
    };
    for (const Case& c : cases)
    {
        for (const TriggerDelay::Output output : {TriggerDelay::kOutput1, TriggerDelay::kOutput2})
        {
            // A new rig for each output: FirstHigh steps the delay, which would have counted
            // already on a second call.
            TriggerRig rig(c.mode, 3.0f, 5.0f);
            EXPECT_EQ(rig.FirstHigh(output, c.in1, c.in2, 40), output == TriggerDelay::kOutput1 ? c.firstHigh1
                                                                                               : c.firstHigh2)
                << "mode " << c.mode << " inputs " << c.in1 << c.in2 << " output " << output;
        }
    }
}

TEST(TriggerDelay, SeriesOutputFollowsInputOneAfterBothDelays)
{
    TriggerRig rig(TriggerDelay::kSeries, 10.0f, 20.0f);
    EXPECT_EQ(rig.FirstHigh(TriggerDelay::kOutput2, true, false, 100), 31);
    for (int k = 0; k < 200; ++k)
    {
        rig.Step(true, false);
        ASSERT_EQ(rig.delay.Gate(TriggerDelay::kOutput2, 0).level, 1);
        ASSERT_EQ(rig.delay.Gate(TriggerDelay::kOutput1, 0).level, 1);
    }
    // The fall isn't delayed: both outputs drop in the block in which the input does.
    rig.Step(false, false);
    EXPECT_EQ(rig.delay.Gate(TriggerDelay::kOutput1, 0).level, 0);
    EXPECT_EQ(rig.delay.Gate(TriggerDelay::kOutput2, 0).level, 0);
    // Counting starts again from the next rise.
    EXPECT_EQ(rig.FirstHigh(TriggerDelay::kOutput2, true, false, 100), 31);
}

// Ten high blocks bring a 10 ms delay to the edge, since the output would rise in the eleventh.
// The low block after each burst has to reset the count, or the second burst would get through.
TEST(TriggerDelay, GateShorterThanTheDelayNeverReachesTheOutput)
{
    TriggerRig rig(TriggerDelay::kParallel, 10.0f, 10.0f);
    for (int burst = 0; burst < 5; ++burst)
    {
        for (int k = 0; k < 10; ++k)
        {
            rig.Step(true, false);
            ASSERT_EQ(rig.delay.Gate(TriggerDelay::kOutput1, 0).level, 0);
            ASSERT_EQ(rig.delay.Gate(TriggerDelay::kOutput2, 0).level, 0);
        }
        rig.Step(false, false);
    }
}

TEST(TriggerDelay, DelayLastsItsTimeAtEveryRate)
{
    for (const float rate : {44100.0f, 48000.0f, 96000.0f})
    {
        TriggerRig rig(TriggerDelay::kSeparate, 10.0f, 0.0f, rate);
        const int first = rig.FirstHigh(TriggerDelay::kOutput1, true, false, 100);
        const double blockMs = 1000.0 * B / rate;
        const double elapsedMs = (first - 1) * blockMs;
        EXPECT_NEAR(elapsedMs, 10.0, blockMs) << rate;
        // The count is floored: 10 blocks at 44.1 kHz, 10 at 48 kHz (from 10.88) and 21 at 96 kHz
        // (from 21.77). At 96 kHz that makes 21 * 0.458 = 9.63 ms, within one block of the 10
        // asked for.
        EXPECT_EQ(rig.delay.DelayBlocks(0), static_cast<int>(std::floor(10.0 * rate / 44100.0))) << rate;
    }
}

// Voice 2 goes high on output 1 in the third block, after 2 ms, while output 2 stays low because
// its input is unpatched. Output 2 still reports an any-voice level of 1, as both outputs take
// output 1's. The level is read on voice 0, whose own input gate was never raised.
TEST(TriggerDelay, BothOutputsTakeTheirAnyVoiceLevelFromOutputOne)
{
    TriggerDelay delay;
    ASSERT_EQ(delay.Init(ModuleConfig{}), 0);
    EngineMessage message;
    message.f[0] = 2.0f;
    message.f[1] = 50.0f;
    message.i[0] = TriggerDelay::kSeparate;
    delay.Update(message, TriggerDelay::kCodeSettings);
    TestGateSource gates;
    gates.BindTo(delay.InputBinding(TriggerDelay::kInput1));
    delay.Flags().AddReader();
    gates.GateOn(2);
    for (int k = 0; k < 3; ++k)
        delay.Process();
    EXPECT_EQ(delay.Gate(TriggerDelay::kOutput1, 2).level, 1);
    EXPECT_EQ(delay.Gate(TriggerDelay::kOutput2, 2).level, 0);
    EXPECT_EQ(delay.Gate(TriggerDelay::kOutput1, 0).anyVoiceLevel, 1);
    EXPECT_EQ(delay.Gate(TriggerDelay::kOutput2, 0).anyVoiceLevel, 1);
}

TEST(TriggerDelay, InputsAcceptGatesOnly)
{
    TriggerDelay delay;
    ASSERT_EQ(delay.Init(ModuleConfig{}), 0);
    TestSignalSource signal;
    // The bind is refused because of the port's kind and leaves the input empty.
    signal.BindTo(delay.InputBinding(TriggerDelay::kInput1));
    EXPECT_FALSE(delay.InputBinding(TriggerDelay::kInput1).IsBound(0));
    EXPECT_EQ(delay.Port(TriggerDelay::kOutput2, 5).kind, PortKind::Gate);
}

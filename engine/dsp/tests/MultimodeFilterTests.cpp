/*
 * Tests the multimode filter from the outside and its inner loops on their own. The fixture's
 * helpers configure one filter by messages, feed it a signal block by block and collect voice 0's
 * output, which the tests compare with delayed input, measured levels or designed coefficients.
 * The later tests call the ladder saturator and the biquad kernels directly, run them on every
 * vector target and compare them bit for bit with scalar arithmetic. Sample comparisons against
 * the input must allow for the filter's latency of 40 samples.
 */
#include "engine/dsp/filters/BiquadDesign.h"
#include "engine/dsp/filters/BiquadLanes.h"
#include "engine/dsp/filters/LadderLanes.h"
#include "engine/dsp/filters/MultimodeFilter.h"
#include "engine/dsp/simd/VectorTarget.h"
#include "engine/dsp/tables/SharedTableBuilder.h"
#include "engine/dsp/tests/MultiSine.h"
#include "engine/dsp/tests/TestSources.h"
#include "engine/dsp/tests/VectorTargets.h"
#include "engine/include/FilterType.h"
#include "engine/include/MultimodeFilterDesign.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

using namespace Corvane::Processor;
using namespace Corvane::Processor::Test;

namespace
{

// Setup and drive helpers shared by the filter tests. The usual order is Make, then Run, with
// Refresh in between when a test changes the settings of a filter that is already running.
class FilterFixture : public ::testing::Test, protected TestConfig
{
protected:
    // Returns a filter whose voice 0 is set up and sounding. The initialisation is checked with
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    std::unique_ptr<MultimodeFilter> Make(FilterType type, float cutoff = 1000.0f, float q = 1.0f, float gainDb = 0.0f,
                                          float rawResonance = 0.0f)
    {
        auto filter = std::make_unique<MultimodeFilter>();
        EXPECT_EQ(filter->Init(config), 0);
        // No cable is patched to the output in these tests, so a reader is registered by hand.
        filter->Flags().AddReader();
        EngineMessage drift; // no drift: exact comparisons
        filter->Update(drift, MultimodeFilter::kCodeDrift);
        Refresh(*filter, 0, type, cutoff, q, gainDb, rawResonance);
        return filter;
    }

    // Sends the voice's settings first and its gate second, which leaves the voice sounding with
    // those settings.
    static void Refresh(MultimodeFilter& filter, int voice, FilterType type, float cutoff, float q = 1.0f,
                        float gainDb = 0.0f, float rawResonance = 0.0f)
    {
        EngineMessage message;
        message.index = voice;
        message.f[0] = cutoff;
        message.f[1] = q;
        // Slots 2 and 3 take the raw resonance and the gain in the opposite order to the
        // parameters, so a swap here would compile without complaint.
        message.f[2] = rawResonance;
        message.f[3] = gainDb;
        message.i[0] = static_cast<int>(type);
        filter.Update(message, MultimodeFilter::kCodeVoiceRefresh);
        // The same message is reused for the gate: index still names the voice, while i[0] changes
        // its meaning from filter type to voice state.
        message.i[0] = kVoiceSounding;
        filter.Update(message, MultimodeFilter::kCodeGate);
    }

    /** Feeds signal through the filter (voice 0), block by block. */
    static std::vector<float> Run(MultimodeFilter& filter, TestSignalSource& source, const std::vector<float>& signal)
    {
        source.BindTo(filter.InputBinding(MultimodeFilter::kAudio));
        std::vector<float> out;
        // Only whole blocks are run. A tail shorter than B is dropped, so the result can be
        // shorter than the signal, and a caller that needs every sample must pad.
        for (std::size_t start = 0; start + B <= signal.size(); start += B)
        {
            source.NextBlock([&](int, int i) { return signal[start + i]; });
            filter.Process();
            // The block is copied out before the next pass, since the filter hands out its own
            // output buffer.
            const float* data = filter.Output(0).data;
            out.insert(out.end(), data, data + B);
        }
        return out;
    }

    // The generator is seeded anew on every call, so two calls with the same length give the same
    // samples and a failure can be repeated.
    static std::vector<float> Noise(int samples)
    {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
        std::vector<float> x(samples);
        for (float& v : x)
            v = uniform(random);
        return x;
    }

    static std::vector<float> Sine(double frequency, int samples)
    {
        std::vector<float> x(samples);
        for (int i = 0; i < samples; ++i)
            x[i] = static_cast<float>(std::sin(2.0 * kPi * frequency * i / kDefaultSampleRate));
        return x;
    }

    // The start index skips latency and settling. It must be below the size, as the mean divides
    // by the number of samples left.
    static double Rms(const std::vector<float>& x, std::size_t from)
    {
        double sum = 0.0;
        for (std::size_t i = from; i < x.size(); ++i)
            sum += x[i] * x[i];
        return std::sqrt(sum / static_cast<double>(x.size() - from));
    }

};
} // namespace

// An impulse through the bypass must come out 40 samples later, as exactly 1 and with exact zeros
// around it, wherever in the block it went in.
TEST_F(FilterFixture, AudioPathHasAFixedLatencyOfFortySamples)
{
    struct Case
    {
        int inputPosition;
        int outputBlock;
        int outputPosition;
    };
    // The cases show that a block is 44 samples: 10 + 40 = 50 is position 6 of block 1, and 43 +
    // 40 = 83 is position 39 of it. The first case stays inside block 0, so the delay is not a
    // matter of whole blocks.
    for (const Case c : {Case{0, 0, 40}, Case{10, 1, 6}, Case{43, 1, 39}})
    {
        auto filter = Make(FilterType::Bypass);
        TestSignalSource source;
        std::vector<float> impulse(3 * B, 0.0f);
        impulse[c.inputPosition] = 1.0f;
        const std::vector<float> out = Run(*filter, source, impulse);
        const int expected = c.outputBlock * B + c.outputPosition;
        for (int i = 0; i < static_cast<int>(out.size()); ++i)
            ASSERT_EQ(out[i], i == expected ? 1.0f : 0.0f) << "input " << c.inputPosition << " output " << i;
    }
}

// No source is bound at all, and several passes are run so that a value left in the filter's state
// would have time to appear.
TEST_F(FilterFixture, UnpatchedInputGivesSilence)
{
    auto filter = Make(FilterType::LowPass);
    for (int k = 0; k < 5; ++k)
    {
        filter->Process();
        for (int i = 0; i < B; ++i)
            ASSERT_EQ(filter->Output(0).data[i], 0.0f);
    }
}

TEST_F(FilterFixture, BellAndShelvesAtZeroDecibelsAreTheIdentity)
{
    const std::vector<float> noise = Noise(20 * B);
    for (const FilterType type : {FilterType::Bell, FilterType::LowShelf, FilterType::HighShelf})
    {
        auto filter = Make(type, 1500.0f, 2.0f, 0.0f);
        TestSignalSource source;
        const std::vector<float> out = Run(*filter, source, noise);
        // Exact equality is asked for: at 0 dB these types may not even round a sample. The first
        // 40 outputs precede the first input sample and are left out.
        for (std::size_t i = MultimodeFilter::kLatency; i < out.size(); ++i)
            ASSERT_EQ(out[i], noise[i - MultimodeFilter::kLatency]) << static_cast<int>(type) << " sample " << i;
    }
}

// Runs the boost and then the cut in series and expects the noise back, within the rounding of
// float samples between the two filters.
TEST_F(FilterFixture, CutIsTheExactInverseOfTheSameBoost)
{
    const std::vector<float> noise = Noise(60 * B);
    for (const FilterType type : {FilterType::Bell, FilterType::LowShelf, FilterType::HighShelf})
    {
        auto boost = Make(type, 800.0f, 1.5f, 6.0f);
        auto cut = Make(type, 800.0f, 1.5f, -6.0f);
        TestSignalSource source;
        const std::vector<float> boosted = Run(*boost, source, noise);
        TestSignalSource between;
        const std::vector<float> restored = Run(*cut, between, boosted);
        double difference = 0.0, change = 0.0;
        // Two filters delay by 80 samples, so restored[i] belongs to noise[i - 80]. The boosted
        // signal has passed one filter and is read at i - 40 to meet the same original sample.
        for (std::size_t i = 2 * MultimodeFilter::kLatency; i < restored.size(); ++i)
        {
            const float original = noise[i - 2 * MultimodeFilter::kLatency];
            difference = std::max(difference, static_cast<double>(std::fabs(restored[i] - original)));
            change = std::max(change, static_cast<double>(std::fabs(boosted[i - MultimodeFilter::kLatency] - original)));
        }
        EXPECT_LT(difference, 1e-4) << static_cast<int>(type);
        // Without this, two filters that both passed the signal unchanged would satisfy the
        // inverse check.
        EXPECT_GT(change, 0.05) << static_cast<int>(type) << ": the boost did something";
    }
}

// The input is pure silence, so any output comes from the filter itself. At a resonance of 20 it
// must start and keep going; at 5 it must stay at exact zero.
TEST_F(FilterFixture, LadderAtFullResonanceKicksAndSelfOscillates)
{
    struct Case
    {
        float q;
        bool oscillates;
    };
    for (const Case c : {Case{20.0f, true}, Case{5.0f, false}})
    {
        auto filter = Make(FilterType::LadderLowPass, 1000.0f, c.q);
        TestSignalSource source;
        const std::vector<float> out = Run(*filter, source, std::vector<float>(300 * B, 0.0f));
        const std::vector<float> first(out.begin(), out.begin() + B);
        if (c.oscillates)
        {
            EXPECT_GT(Rms(first, 0), 0.0) << "one block of noise after initialisation";
            // Measured over the last 40 of 300 blocks, long after the starting noise, so a ring
            // that merely dies away slowly is unlikely to pass.
            EXPECT_GT(Rms(out, out.size() - 40 * B), 0.05) << "still ringing with silent input";
        }
        else
        {
            // Exact zero over the whole run means that the starting noise is not injected at all
            // below the oscillating setting.
            EXPECT_EQ(Rms(out, 0), 0.0);
        }
    }
}

// Asks for 30 kHz and compares the filter's targets with a design at 0.45 times the sample rate.
// The targets are used because the running coefficients may still be gliding towards them.
TEST_F(FilterFixture, CutoffAboveTheTopFrequencyIsHeldThere)
{
    auto filter = Make(FilterType::LowPass, 30000.0f);
    TestSignalSource source;
    Run(*filter, source, std::vector<float>(4 * B, 0.0f));
    LookupTable tangent;
    tangent.Acquire(config.tangent, TableKind::Tangent);
    BiquadCoefficients expected;
    // The filter adds 0.707 to the resonance it is given, so the setting 1 used by Make
    // corresponds to a design value of 1.707.
    ASSERT_TRUE(BiquadDesign::Design(static_cast<int>(FilterType::LowPass), 0.45f * kDefaultSampleRate, 1.0f + 0.707f,
                                     0.0, kDefaultSampleRate, tangent, expected));
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(filter->CoefficientTargets(0)[k], expected[k], 1e-9) << k;
}

TEST_F(FilterFixture, WithPolyFlagClearOnlyGatedVoicesAreProcessed)
{
    auto filter = Make(FilterType::LowPass);
    EngineMessage free;
    free.index = 1;
    free.i[0] = kVoiceFree;
    filter->Update(free, MultimodeFilter::kCodeGate);
    float* idle = filter->Output(1).data;
    // A planted value tells a skipped voice from one that was processed: with no input bound,
    // processing would write 0 here.
    idle[7] = 0.5f;
    filter->Process();
    EXPECT_EQ(filter->VoiceState(0), kVoiceSounding);
    EXPECT_EQ(filter->VoiceState(1), kVoiceFree);
    EXPECT_EQ(idle[7], 0.5f) << "an unprocessed voice keeps its block";

    // No new gate message is sent for voice 1. The poly message alone makes the next pass process
    // it, overwrite the planted value and report it as sounding.
    filter->Update(EngineMessage{}, MultimodeFilter::kCodePolyOn);
    filter->Process();
    EXPECT_EQ(filter->VoiceState(1), kVoiceSounding);
    EXPECT_EQ(filter->Output(1).data[7], 0.0f);
}

// Shows the two ways a voice takes new settings: a changed cutoff glides over more than one block,
// while a changed type lands on its new coefficients at once.
TEST_F(FilterFixture, TypeChangeReinitialisesWithoutGlide)
{
    auto filter = Make(FilterType::LowPass, 1000.0f);
    TestSignalSource source;
    const std::vector<float> noise = Noise(10 * B);
    Run(*filter, source, noise);

    Refresh(*filter, 0, FilterType::LowPass, 3000.0f); // same type: the coefficients glide
    Run(*filter, source, std::vector<float>(noise.begin(), noise.begin() + B));
    // After a single block the first coefficient must still be short of its target; if it had
    // arrived, there would be no glide to contrast with the type change below.
    EXPECT_GT(std::fabs(filter->Coefficients(0)[0] - filter->CoefficientTargets(0)[0]), 1e-6);

    Refresh(*filter, 0, FilterType::HighPass, 3000.0f);
    Run(*filter, source, std::vector<float>(noise.begin(), noise.begin() + B));
    EXPECT_EQ(filter->TypeInUse(0), static_cast<int>(FilterType::HighPass));
    for (int k = 0; k < 5; ++k)
        EXPECT_DOUBLE_EQ(filter->Coefficients(0)[k], filter->CoefficientTargets(0)[k]) << k;
}

// Measures three separate tones and compares their levels with one another, so the test needs no
// absolute gain. A factor of 10 is 20 dB and a factor of 4 is about 12 dB.
TEST_F(FilterFixture, FamiliesShapeTheSpectrumAsNamed)
{
    // Output levels of tones at 100 Hz, 1 kHz (the cutoff or centre) and 10 kHz.
    enum Shape
    {
        kLow,
        kHigh,
        kBand,
        kReject,
    };
    struct Case
    {
        FilterType type;
        float q;
        float raw;
        Shape shape;
    };
    const double frequencies[3] = {100.0, 1000.0, 10000.0};
    for (const Case c : {Case{FilterType::LowPass, 1.0f, 0.0f, kLow}, Case{FilterType::HighPass, 1.0f, 0.0f, kHigh},
                         Case{FilterType::BandPass, 2.0f, 0.0f, kBand}, Case{FilterType::Notch, 2.0f, 0.0f, kReject},
                         Case{FilterType::LadderLowPass, 2.0f, 0.0f, kLow},
                         Case{FilterType::CascadeHighPass, 1.0f, 0.0f, kHigh},
                         Case{FilterType::CascadeBandPass, 1.0f, 0.3f, kBand},
                         Case{FilterType::CascadeBandReject, 1.0f, 0.5f, kReject}})
    {
        double level[3];
        for (int k = 0; k < 3; ++k)
        {
            auto filter = Make(c.type, 1000.0f, c.q, 0.0f, c.raw);
            TestSignalSource source;
            // Each tone gets a new filter, and the level is taken over the second 100 of 200
            // blocks, after the onset has died away.
            level[k] = Rms(Run(*filter, source, Sine(frequencies[k], 200 * B)), 100 * B);
        }
        SCOPED_TRACE(static_cast<int>(c.type));
        switch (c.shape)
        {
        case kLow:
            EXPECT_GT(level[0], 10.0 * level[2]);
            break;
        case kHigh:
            EXPECT_GT(level[2], 10.0 * level[0]);
            break;
        case kBand:
            EXPECT_GT(level[1], 4.0 * std::max(level[0], level[2]));
            break;
        case kReject:
            EXPECT_LT(4.0 * level[1], std::min(level[0], level[2]));
            break;
        }
    }
}

TEST_F(FilterFixture, TheDesignsResponseIsWhatTheFilterPlaysForEveryTypeCutoffAndResonance)
{
    // A multi-sine from 20 Hz to 16 kHz through the filter at 48 kHz; every
    // tone's gain against the design's response at its frequency. The
    // resonance's plain values 0, 18 and 20 are its normalised 0, 0.5 and 1.
    namespace Design = MultimodeFilterDesign;
    constexpr float kRate = 48000.0f;
    std::vector<double> frequencies;
    // Steps of 15 % give 48 frequencies. At the low end some share a bin: 26.45 Hz and 30.42 Hz
    // both round to bin 5, and MultiSine sends that tone once.
    for (double f = 20.0; f <= 16000.0; f *= 1.15)
        frequencies.push_back(f);
    // Half a second of settling comes before the window. With at most 48 tones of 0.0001 the input
    // stays below 0.005, which keeps a saturating ladder close to linear.
    const MultiSine tones(frequencies, kRate, 8192, 24000, 1.0e-4);
    const Design::Rates rates(kRate);
    const struct
    {
        float plain;
        float raw;
    } resonances[] = {{0.0f, 0.0f}, {18.0f, 0.5f}, {20.0f, 1.0f}};
    // Depends on the enumeration running without gaps from Bell to CascadeBandReject; a type added
    // outside that range is not covered.
    for (int type = static_cast<int>(FilterType::Bell); type <= static_cast<int>(FilterType::CascadeBandReject); ++type)
        for (const float cutoff : {100.0f, 2000.0f, 22045.0f})
            for (const auto& resonance : resonances)
            {
                // At full resonance the ladder oscillates by itself: no tone
                // passes it as a linear filter would.
                if (type == static_cast<int>(FilterType::LadderLowPass) && resonance.plain == 20.0f)
                    continue;
                // The gain is varied for the bell and the shelves; the other types run at 0 dB
                // alone.
                for (const float gainDb : {0.0f, 9.0f})
                {
                    if (gainDb != 0.0f && type != static_cast<int>(FilterType::Bell) &&
                        type != static_cast<int>(FilterType::LowShelf) && type != static_cast<int>(FilterType::HighShelf))
                        continue;
                    SCOPED_TRACE("type " + std::to_string(type) + ", cutoff " + std::to_string(cutoff) + ", R " +
                                 std::to_string(resonance.plain) + ", gain " + std::to_string(gainDb));
                    auto filter = Make(static_cast<FilterType>(type), cutoff, resonance.plain, gainDb, resonance.raw);
                    filter->SetSampleRate(kRate);
                    TestSignalSource source;
                    std::vector<float> input = tones.Input();
                    // Padding makes up for the block rounding in Run and for the latency. The
                    // input of 32192 samples becomes 733 blocks or 32252 samples, and 32212 remain
                    // after 40 are removed. One block less would leave 32168, too short for
                    // Responses, which would throw.
                    input.resize((input.size() / B + 2) * B, 0.0f);
                    // The filter's 40 samples of latency: its window starts that much later.
                    std::vector<float> output = Run(*filter, source, input);
                    output.erase(output.begin(), output.begin() + MultimodeFilter::kLatency);
                    const auto measured = tones.Responses(output);
                    Design::Settings settings;
                    settings.type = type;
                    settings.cutoff = cutoff;
                    settings.resonance = resonance.plain;
                    settings.rawResonance = resonance.raw;
                    settings.gainDb = gainDb;
                    // Gains must agree within 0.1 dB. Tones that come out below -40 dB are not
                    // compared, so deep stop bands and the bottoms of notches are left out.
                    const auto differing = tones.Disagreements(
                        measured, [&](double f) { return Design::ResponseDb(settings, rates, f); }, 0.1, -40.0);
                    EXPECT_TRUE(differing.empty()) << ::testing::PrintToString(differing);
                }
            }
}

// Checks the inverse relation on the coefficients themselves, stored as b0, b1, b2, a1, a2 with a
// leading 1 left implicit in the denominator.
TEST_F(FilterFixture, BiquadCutCoefficientsAreTheSwappedBoost)
{
    LookupTable tangent;
    tangent.Acquire(config.tangent, TableKind::Tangent);
    for (const FilterType type : {FilterType::Bell, FilterType::LowShelf, FilterType::HighShelf})
    {
        BiquadCoefficients boost, cut;
        ASSERT_TRUE(BiquadDesign::Design(static_cast<int>(type), 2000.0, 1.2, 9.0, 44100.0, tangent, boost));
        ASSERT_TRUE(BiquadDesign::Design(static_cast<int>(type), 2000.0, 1.2, -9.0, 44100.0, tangent, cut));
        // cut = 1 / boost: (b0, b1, b2) of the cut are (1, a1, a2) of the boost over b0.
        EXPECT_NEAR(cut[0], 1.0 / boost[0], 1e-12);
        EXPECT_NEAR(cut[1], boost[3] / boost[0], 1e-12);
        EXPECT_NEAR(cut[2], boost[4] / boost[0], 1e-12);
        EXPECT_NEAR(cut[3], boost[1] / boost[0], 1e-12);
        EXPECT_NEAR(cut[4], boost[2] / boost[0], 1e-12);
    }
    BiquadCoefficients unchanged = BiquadDesign::kBypass;
    // Design can decline: for type 3 at 0 dB it returns false, which is why the calls above assert
    // its result.
    EXPECT_FALSE(BiquadDesign::Design(3, 1000.0, 1.0, 0.0, 44100.0, tangent, unchanged));
}

// The ladder's feedback saturator, on every vector target: the table rule
// (tanh(j / 10), linear between entries, held beyond 4.9) to the bit, and
// within its stated bound of tanh over the range the last stage swings.
TEST(LadderSaturator, FollowsTheTanhTableWithinItsBoundOnEveryTarget)
{
    std::vector<float> inputs;
    // Steps of 1/1024 from -8 to 8 are exact in float and reach well past 4.9, so both the
    // interpolated and the held part are covered on either side of zero.
    for (int n = -8 * 1024; n <= 8 * 1024; ++n)
        inputs.push_back(static_cast<float>(n) / 1024.0f);
    inputs.push_back(4.9f);
    // Negative zero is not below zero, so the expected result is positive zero, and the bitwise
    // comparison holds every target to that sign.
    inputs.push_back(-0.0f);
    std::array<float, 50> table{};
    for (int j = 0; j < 50; ++j)
        table[static_cast<std::size_t>(j)] = static_cast<float>(std::tanh(j / 10.0));

    ForEachVectorTarget([&] {
        // Filled with 2, a value no tanh can reach, so an element the kernel fails to write shows
        // up as wrong.
        std::vector<float> feedback(inputs.size(), 2.0f);
        SaturateLadderFeedback(inputs.data(), feedback.data(), static_cast<int>(inputs.size()));
        int wrong = 0;
        double worst = 0.0;
        for (std::size_t n = 0; n < inputs.size(); ++n)
        {
            const float x = inputs[n];
            // The limit just below 49 keeps j at 48 or less, so table[j + 1] stays within the 50
            // entries. An input of 0.25 gives position 2.5, halfway between tanh(0.2) and
            // tanh(0.3).
            const float position = std::min(std::fabs(x) * 10.0f, 48.99999f);
            const auto j = static_cast<std::size_t>(position);
            const float low = table[j];
            const float value = low + (table[j + 1] - low) * (position - static_cast<float>(j));
            const float expected = x < 0.0f ? -value : value;
            // Bytes are compared because == would accept a zero of the wrong sign.
            wrong += std::memcmp(&expected, &feedback[n], sizeof(float)) != 0 ? 1 : 0;
            worst = std::max(worst, std::fabs(static_cast<double>(feedback[n]) - std::tanh(static_cast<double>(x))));
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_LE(worst, kLadderSaturatorBound);
        EXPECT_GT(worst, 0.5 * kLadderSaturatorBound); // the bound is the table's, not a loose one
    });
}

// The biquads side by side give each voice the plain loop's samples and
// state, bit for bit, on every target, whatever the number of voices and
// however gliding and settled voices share a vector.
TEST(BiquadLanes, EveryLaneMatchesThePlainLoopOnEveryTarget)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    ForEachVectorTarget([&] {
        // The counts include whole multiples of common vector widths and sizes that leave some
        // lanes over, up to a full set of 32 voices.
        for (int count : {1, 3, 5, 8, 13, 32})
        {
            SCOPED_TRACE(::testing::Message() << VectorTargetName(ActiveVectorTarget()) << ", " << count << " voices");
            std::vector<std::vector<float>> inputs(static_cast<std::size_t>(count), std::vector<float>(B));
            // Both output sets start with the same filler, so a sample that one loop writes and
            // the other misses makes them differ.
            std::vector<std::vector<float>> outputs(static_cast<std::size_t>(count), std::vector<float>(B, 9.0f));
            std::vector<std::vector<float>> expected(static_cast<std::size_t>(count), std::vector<float>(B, 9.0f));
            std::array<BiquadLane, kVoiceSlots> lanes{};
            std::array<BiquadLane, kVoiceSlots> reference{};
            for (int l = 0; l < count; ++l)
            {
                for (float& x : inputs[l])
                    x = noise(random);
                BiquadLane lane;
                lane.input = inputs[l].data();
                const double cutoff = 300.0 + 250.0 * l;
                // DesignPrewarped expects the frequency already bent by the tangent: 300 Hz barely
                // moves, while lane 31's 8050 Hz becomes roughly 9070 Hz.
                ASSERT_TRUE(BiquadDesign::DesignPrewarped(static_cast<int>(FilterType::LowPass),
                                                          44100.0 / kPi * std::tan(kPi * cutoff / 44100.0), 2.0, 0.0,
                                                          44100.0, lane.targets));
                lane.x1 = 0.01 * l;
                lane.y1 = -0.02 * l;
                // Lanes 1, 4, 7 and so on glide and the others have zero distances, so a vector of
                // four holds both kinds.
                lane.gliding = l % 3 == 1;
                for (int k = 0; k < 5; ++k)
                    lane.distances[k] = lane.gliding ? 0.001 * (k + 1) : 0.0;
                // Both copies start from the same targets, state and input; they differ only in
                // the buffer they write to.
                lanes[l] = lane;
                lanes[l].output = outputs[l].data();
                reference[l] = lane;
                reference[l].output = expected[l].data();
            }
            auto rows = std::make_unique<BiquadRows>();
            RunBiquadLanes(lanes.data(), count, B, 0.999, *rows);
            RunBiquadLanesScalar(reference.data(), count, B, 0.999);
            int wrong = 0;
            for (int l = 0; l < count; ++l)
            {
                wrong += std::memcmp(outputs[l].data(), expected[l].data(), sizeof(float) * B) != 0 ? 1 : 0;
                // The filter memory is compared as well as the samples, since an error in it might
                // not be heard until the next block.
                const double state[] = {lanes[l].x1, lanes[l].x2, lanes[l].y1, lanes[l].y2};
                const double plain[] = {reference[l].x1, reference[l].x2, reference[l].y1, reference[l].y2};
                wrong += std::memcmp(state, plain, sizeof state) != 0 ? 1 : 0;
                wrong += std::memcmp(lanes[l].distances.data(), reference[l].distances.data(), sizeof(double) * 5) != 0
                             ? 1
                             : 0;
            }
            EXPECT_EQ(wrong, 0);
        }
    });
}

// Biquads in series over shared rows: each lane's samples and records come
// out as the plain loops in series give them, on every target, where the
// lanes running a stage are all, some or none of a vector's; a stage a lane
// does not run passes its samples and keeps its record.
TEST(BiquadLanes, StagesInRowsMatchThePlainLoopsInSeriesOnEveryTarget)
{
    constexpr int kStages = 4;
    // Bit l tells whether lane l runs the stage: all lanes, then all but every third starting at
    // lane 2, then lanes 5 and 17, then lanes 8 to 15. Lane 8, for instance, runs stages 0 and 3
    // and passes through 1 and 2.
    const std::array<std::uint32_t, kStages> running = {0xFFFFFFFFu, 0xDB6DB6DBu, (1u << 5) | (1u << 17), 0x0000FF00u};
    std::mt19937 random(11);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    std::vector<std::vector<float>> inputs(kVoiceSlots, std::vector<float>(B));
    for (auto& input : inputs)
        for (float& x : input)
            x = noise(random);
    // Records lie stage after stage: stage s of lane l is at s * kVoiceSlots + l, the layout used
    // for every lookup below.
    std::vector<BiquadLane> start(static_cast<std::size_t>(kStages * kVoiceSlots));
    for (int s = 0; s < kStages; ++s)
        for (int l = 0; l < kVoiceSlots; ++l)
        {
            BiquadLane& lane = start[static_cast<std::size_t>(s * kVoiceSlots + l)];
            const double centre = 200.0 + 150.0 * l + 900.0 * s;
            ASSERT_TRUE(BiquadDesign::DesignPrewarped(static_cast<int>(FilterType::Bell),
                                                      44100.0 / kPi * std::tan(kPi * centre / 44100.0), 3.0,
                                                      s % 2 == 0 ? 9.0 : -6.0, 44100.0, lane.targets));
            lane.x1 = 0.01 * l;
            lane.y2 = -0.005 * s;
            lane.gliding = (l + s) % 3 == 0;
            for (int k = 0; k < 5; ++k)
                lane.distances[k] = lane.gliding ? 0.002 * (k + 1) : 0.0;
        }
    // The plain loops, stage after stage, in place.
    std::vector<std::vector<float>> expected = inputs;
    // The reference is worked out once, as the plain loop does not depend on the target. Records
    // of stages a lane skips keep their starting values here, and the kernel must leave them
    // alike.
    std::vector<BiquadLane> reference = start;
    for (int s = 0; s < kStages; ++s)
        for (int l = 0; l < kVoiceSlots; ++l)
            if (((running[s] >> l) & 1u) != 0)
            {
                BiquadLane& lane = reference[static_cast<std::size_t>(s * kVoiceSlots + l)];
                // Input and output are the same buffer, so what one stage writes is what the next
                // stage reads; the stage loop must therefore stay outside the lane loop or at
                // least keep this order per lane.
                lane.input = expected[l].data();
                lane.output = expected[l].data();
                RunBiquadLanesScalar(&lane, 1, B, 0.995);
            }

    ForEachVectorTarget([&] {
        // Every target begins with an untouched copy, because the kernel changes state and
        // distances as it runs.
        std::vector<BiquadLane> lanes = start;
        auto rows = std::make_unique<BiquadRows>();
        // Turns the voices' separate buffers into rows: one row per sample, one column per lane.
        for (int i = 0; i < B; ++i)
            for (int l = 0; l < kVoiceSlots; ++l)
                rows->input[static_cast<std::size_t>(i)][static_cast<std::size_t>(l)] = inputs[l][i];
        RunBiquadStagesInRows(lanes.data(), running.data(), kStages, rows->input[0].data(), B, 0.995);
        int wrong = 0;
        for (int l = 0; l < kVoiceSlots; ++l)
        {
            for (int i = 0; i < B; ++i)
            {
                // The kernel works in place, so the results are read from the same rows that held
                // the input.
                const float got = rows->input[static_cast<std::size_t>(i)][static_cast<std::size_t>(l)];
                wrong += std::memcmp(&got, &expected[l][i], sizeof(float)) != 0 ? 1 : 0;
            }
            for (int s = 0; s < kStages; ++s)
            {
                const BiquadLane& got = lanes[static_cast<std::size_t>(s * kVoiceSlots + l)];
                const BiquadLane& plain = reference[static_cast<std::size_t>(s * kVoiceSlots + l)];
                const double state[] = {got.x1, got.x2, got.y1, got.y2};
                const double want[] = {plain.x1, plain.x2, plain.y1, plain.y2};
                wrong += std::memcmp(state, want, sizeof state) != 0 ? 1 : 0;
                wrong += std::memcmp(got.distances.data(), plain.distances.data(), sizeof(double) * 5) != 0 ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0);
    });
}

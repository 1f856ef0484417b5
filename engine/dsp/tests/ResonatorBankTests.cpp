/*
 * Checks a bank of filter bands that work one after another on the same buffer. A band's setting
 * yields target coefficients, and the ones in use glide towards them while blocks run. The tests
 * therefore look at three stages: the quality and kind of each band, the gain measured on long
 * signals, and the glide itself.
 */
#include "engine/dsp/effects/ResonatorBank.h"
#include "engine/dsp/tests/SignalMeasures.h"
#include "engine/dsp/tests/TestSources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace Corvane::Processor;
using namespace Corvane::Processor::Test;

namespace
{

// Returns a bank with every band at 0 dB, which leaves them all disabled, and at quality 0.5, the
// setting that keeps a band's planned quality. A test then switches on just the band it needs.
std::unique_ptr<ResonatorBank> MakeBank()
{
    auto bank = std::make_unique<ResonatorBank>();
    EXPECT_EQ(bank->Init(ModuleConfig{}), 0);
    for (int band = 0; band < ResonatorBank::kBands; ++band)
        bank->SetBand(band, 0.5f, 0.0f);
    return bank;
}

/** Runs signal through the bank's enabled bands block by block, as the core does. */
std::vector<float> RunBands(ResonatorBank& bank, std::vector<float> signal, bool everyBand = false)
{
    // SetBlock has to come before the bands, which then change the samples in place, each working
    // on the result of the one before. The signal is a copy, so the caller's stays as it was.
    // Samples after the last full block are returned unprocessed.
    for (std::size_t start = 0; start + B <= signal.size(); start += B)
    {
        bank.SetBlock(signal.data() + start, B);
        for (int band = 0; band < ResonatorBank::kBands; ++band)
            if (everyBand || bank.IsBandEnabled(band))
                bank.ProcessBand(band);
    }
    return signal;
}
} // namespace

TEST(ResonatorBank, BandsAtZeroDecibelsLeaveTheBlockUnchanged)
{
    auto bank = MakeBank();
    for (int band = 0; band < ResonatorBank::kBands; ++band)
        EXPECT_FALSE(bank->IsBandEnabled(band));
    const std::vector<float> noise = NoiseSignal(20 * B);
    // Even run, a 0 dB band is the identity (its noise is far below a float's step).
    for (const bool everyBand : {false, true})
    {
        const std::vector<float> out = RunBands(*bank, noise, everyBand);
        for (std::size_t i = 0; i < out.size(); ++i)
            ASSERT_EQ(out[i], noise[i]) << "sample " << i;
    }
}

TEST(ResonatorBank, QualityFollowsTheBandPlan)
{
    auto bank = MakeBank();
    // Bands are numbered from 0 here, so index 12 is the thirteenth.
    EXPECT_NEAR(bank->Quality(12), 5600.0f / 2400.0f, 1.0e-4f); // band 13: 2.3333
    for (int band = 1; band <= 11; ++band)
    {
        EXPECT_GE(bank->Quality(band), 1.3f) << band;
        EXPECT_LE(bank->Quality(band), 1.43f) << band;
    }
    EXPECT_FLOAT_EQ(bank->Quality(1), 125.0f / 95.0f);
    // The quality setting scales the planned value by 11 at 1 and by 1/11 at 0. For band 1, 125 /
    // 95 = 1.316 becomes 14.47 or 0.12.
    bank->SetBand(1, 1.0f, 6.0f);
    EXPECT_FLOAT_EQ(bank->Quality(1), 11.0f * 125.0f / 95.0f);
    bank->SetBand(1, 0.0f, 6.0f);
    EXPECT_FLOAT_EQ(bank->Quality(1), 125.0f / 95.0f / 11.0f);
    // The shelves ignore their quality value.
    for (const int shelf : {0, 13})
    {
        bank->SetBand(shelf, 0.1f, 6.0f);
        EXPECT_FLOAT_EQ(bank->Quality(shelf), 0.707f);
    }
    EXPECT_EQ(bank->BandKind(0), ResonatorBank::Kind::LowShelf);
    EXPECT_EQ(bank->BandKind(13), ResonatorBank::Kind::HighShelf);
}

TEST(ResonatorBank, EachBandReachesItsGainWhereItActs)
{
    struct Case
    {
        int band;
        double probe; ///< Hz; 0 is DC, -1 the Nyquist frequency
        float gainDb;
    };
    const Case cases[] = {{0, 0.0, 12.0f}, {0, 0.0, -9.0f}, {7, 1000.0, 12.0f},
                          {7, 1000.0, -12.0f}, {12, 5600.0, 6.0f}, {13, -1.0, 10.0f}};
    for (const float rate : {44100.0f, 96000.0f})
    {
        for (const Case& c : cases)
        {
            auto bank = MakeBank();
            bank->SetBand(c.band, 0.7f, c.gainDb);
            // The rate is set after the band, so the band's setting has to survive the change of
            // rate.
            bank->SetSampleRate(rate); // designed again for the rate
            const int samples = 600 * B;
            std::vector<float> in(samples);
            // A constant 1 probes DC, and alternating +1 and -1 is the Nyquist frequency at either
            // rate.
            for (int i = 0; i < samples; ++i)
                in[i] = c.probe == 0.0    ? 1.0f
                        : c.probe < 0.0   ? (i % 2 == 0 ? 1.0f : -1.0f)
                                          : static_cast<float>(std::sin(2.0 * kTestPi * c.probe * i / rate));
            const std::vector<float> out = RunBands(*bank, in);
            // Dividing by the input's own level lets the sine, at 0.707, and the two signals of
            // level 1 share one check.
            const double gain = Rms(out, 400 * B) / Rms(in, 400 * B);
            EXPECT_NEAR(20.0 * std::log10(gain), c.gainDb, 0.05) << "band " << c.band << " at " << rate;
        }
    }
}

TEST(ResonatorBank, SwitchedOnBandGlidesOverAFewMilliseconds)
{
    auto bank = MakeBank();
    bank->SetBand(7, 0.5f, 6.0f);
    ASSERT_TRUE(bank->IsBandEnabled(7));
    // Both sets are copied before any block runs, since the coefficients in use move on with the
    // processing.
    const BiquadCoefficients start = bank->Coefficients(7);
    const BiquadCoefficients target = bank->Targets(7);
    EXPECT_EQ(start, BiquadDesign::kBypass);

    // Two blocks: the distance shrinks by (1 - g)^88 with g the 1.7389 ms glide.
    RunBands(*bank, std::vector<float>(2 * B, 0.1f));
    const double g = 1.0 - std::exp(-1.0 / (0.0017389 * kDefaultSampleRate));
    // At 44100 Hz the time constant is about 76.7 samples, so after 88 samples exp(-88 / 76.7) =
    // 0.317 of the distance is left.
    const double remaining = std::pow(1.0 - g, 2 * B);
    for (int c = 0; c < 5; ++c)
    {
        // A coefficient that hardly moves would make the division below meaningless, so it is left
        // out.
        if (std::fabs(target[c] - start[c]) > 1.0e-6)
        {
            EXPECT_NEAR((bank->Coefficients(7)[c] - target[c]) / (start[c] - target[c]), remaining, 1.0e-3) << c;
        }
    }

    // Within 40 ms the glide has stopped on the design.
    RunBands(*bank, std::vector<float>(40 * B, 0.1f));
    // Equality is exact. A pure exponential would still be about 3e-11 of the distance away after
    // 42 blocks, so the glide has to end on the target itself.
    EXPECT_EQ(bank->Coefficients(7), target);
}

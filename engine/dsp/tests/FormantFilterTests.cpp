/*
 * Checks FormantFilter's vowel table, its four bell filters, its modulation inputs and its
 * handling of silent voices. Make initialises a filter and opens the gates of the first voices;
 * SetFormant and SetVowel send settings as messages, and Run pushes a signal through a bound
 * source one block at a time. Settings can be read back at once through FormantSetting, while
 * modulated values and coefficients come about in Process, so those tests run audio first. One
 * test compares the measured response with the one calculated from the design header's
 * FormantBank.
 */
#include "engine/dsp/effects/FormantFilter.h"
#include "engine/dsp/tests/MultiSine.h"
#include "engine/dsp/tests/SignalMeasures.h"
#include "engine/dsp/tests/TestSources.h"
#include "engine/include/FormantFilterDesign.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace Corvane::Processor;
using namespace Corvane::Processor::Test;

namespace
{

class FormantFixture : public ::testing::Test, protected TestConfig
{
protected:
    // Returns a filter whose voices 0 to soundingVoices - 1 sound. Init is checked with EXPECT
    // because the ASSERT macros cannot be used in a function that returns a value.
    std::unique_ptr<FormantFilter> Make(int soundingVoices = 1)
    {
        auto filter = std::make_unique<FormantFilter>();
        EXPECT_EQ(filter->Init(config), 0);
        filter->Flags().AddReader();
        for (int v = 0; v < soundingVoices; ++v)
            SetGate(*filter, v, kVoiceSounding);
        return filter;
    }

    static void SetGate(FormantFilter& filter, int voice, int state)
    {
        // The last two arguments form a half-open range, so voice to voice + 1 touches a single
        // voice.
        WriteVoiceStates(filter, FormantFilter::kCodeGate, state, voice, voice + 1);
    }

    // One message serves both codes: frequency, gain and quality in f[0] to f[2], the modulation
    // amounts in f[3] to f[5]. The full amounts change nothing until a modulation input is bound.
    static void SetFormant(FormantFilter& filter, int formant, float hz, float dB, float q)
    {
        EngineMessage message;
        message.index = formant;
        message.f[0] = hz;
        message.f[1] = dB;
        message.f[2] = q;
        message.f[3] = 1.0f; // every modulation amount at full
        message.f[4] = 1.0f;
        message.f[5] = 1.0f;
        filter.Update(message, FormantFilter::kCodeFormant);
        filter.Update(message, FormantFilter::kCodeFormantAmounts);
    }

    static void SetVowel(FormantFilter& filter, float position, float amount = 0.0f)
    {
        EngineMessage message;
        message.f[0] = position;
        message.f[1] = amount;
        filter.Update(message, FormantFilter::kCodeVowel);
    }

    /** Feeds signal to voice 0 block by block and collects its output. */
    static std::vector<float> Run(FormantFilter& filter, TestSignalSource& source, const std::vector<float>& signal)
    {
        std::vector<float> out;
        // Only whole blocks are run; a remainder shorter than B is dropped, so a caller that needs
        // its last samples has to pad the signal.
        for (std::size_t start = 0; start + B <= signal.size(); start += B)
        {
            // The voice argument is ignored, so every voice the source serves gets the same
            // samples.
            source.NextBlock([&](int, int i) { return signal[start + i]; });
            filter.Process();
            const float* data = filter.Output(0).data;
            out.insert(out.end(), data, data + B);
        }
        return out;
    }
};

// Expected settings for one position: frequencies in Hz, gains in dB and qualities, in formant
// order. The frequencies need not rise with the formant number; "i" starts at 2430 Hz and goes on
// with 500 Hz.
struct VowelRow
{
    float position;
    const char* name;
    float f1, f2, f3, f4, g1, g2, g3, g4, q1, q2, q3, q4;
};
} // namespace

// The row is the whole part of five times the position: 0.19 gives 0.95 and row 0, 0.2 gives row
// 1, 0.79 gives 3.95 and row 3. Position 1 would give 5 and is held at the last row, "u".
TEST_F(FormantFixture, VowelPositionSelectsItsRowByFifths)
{
    const VowelRow rows[] = {
        {0.19f, "a", 980, 100, 1500, 2500, 18, -12, 12, 6, 6, 0.5f, 40, 16},
        {0.2f, "e", 410, 580, 1200, 2180, 18, -6, 11, 5, 9.4f, 1.4f, 20, 20},
        {0.45f, "i", 2430, 500, 3700, 5000, 15, -12, 11, 8, 12, 1.4f, 20, 20},
        {0.79f, "o", 400, 1500, 840, 2600, 18, -9, 11, 8, 9.4f, 1.4f, 20, 20},
        {1.0f, "u", 150, 460, 1600, 2050, 18, -12, 18, 10, 9, 1.4f, 20, 16},
    };
    for (const VowelRow& row : rows)
    {
        auto filter = Make();
        SetVowel(*filter, row.position);
        const float f[] = {row.f1, row.f2, row.f3, row.f4};
        const float g[] = {row.g1, row.g2, row.g3, row.g4};
        const float q[] = {row.q1, row.q2, row.q3, row.q4};
        for (int k = 0; k < FormantFilter::kFormants; ++k)
        {
            EXPECT_EQ(filter->FormantSetting(k).frequency, f[k]) << row.name << " formant " << k;
            EXPECT_EQ(filter->FormantSetting(k).gainDb, g[k]) << row.name << " formant " << k;
            EXPECT_EQ(filter->FormantSetting(k).quality, q[k]) << row.name << " formant " << k;
            // Only voice 0 sounds here, so this shows that a vowel enables its formants for voices
            // without a gate as well.
            EXPECT_TRUE(filter->IsEnabled(31, k));
        }
    }
}

TEST_F(FormantFixture, VowelReplacesEveryFormantAndALaterEditOnlyItsOwn)
{
    auto filter = Make();
    // Sets 300, 400, 500 and 600 Hz, none of which occurs in the "i" row, so a formant the vowel
    // failed to replace would show.
    for (int k = 0; k < FormantFilter::kFormants; ++k)
        SetFormant(*filter, k, 300.0f + 100.0f * static_cast<float>(k), 3.0f, 2.0f);
    SetVowel(*filter, 0.5f); // "i"
    EXPECT_EQ(filter->FormantSetting(0).frequency, 2430.0f);
    EXPECT_EQ(filter->FormantSetting(1).gainDb, -12.0f);
    EXPECT_EQ(filter->FormantSetting(3).quality, 20.0f);

    SetFormant(*filter, 1, 777.0f, 4.0f, 3.0f);
    EXPECT_EQ(filter->FormantSetting(1).frequency, 777.0f);
    EXPECT_EQ(filter->FormantSetting(1).gainDb, 4.0f);
    EXPECT_EQ(filter->FormantSetting(1).quality, 3.0f);
    for (int k : {0, 2, 3})
    {
        EXPECT_EQ(filter->FormantSetting(k).frequency, (k == 0 ? 2430.0f : k == 2 ? 3700.0f : 5000.0f));
        // Formant 0 of "i" has quality 20 - 8 = 12; formants 2 and 3 have 20.
        EXPECT_EQ(filter->FormantSetting(k).quality, 20.0f - (k == 0 ? 8.0f : 0.0f));
    }
    // The same vowel again loads nothing; the edit stays.
    SetVowel(*filter, 0.5f);
    EXPECT_EQ(filter->FormantSetting(1).frequency, 777.0f);
}

TEST_F(FormantFixture, TheBanksResponseIsWhatTheFilterPlaysForEachVowelWithABandSet)
{
    // Three vowels, each with band 2 set after it; a multi-sine from 20 Hz
    // to 16 kHz through the filter at 48 kHz against the response of the
    // formants the bank holds after the same settings.
    namespace Design = FormantFilterDesign;
    constexpr float kRate = 48000.0f;
    std::vector<double> frequencies;
    // Steps of ten per cent from 20 Hz give 71 tones, the highest near 15.8 kHz.
    for (double f = 20.0; f <= 16000.0; f *= 1.1)
        frequencies.push_back(f);
    const MultiSine tones(frequencies, kRate, 16384, 24000, 1.0e-4);
    for (const float vowel : {0.1f, 0.5f, 0.9f})
    {
        SCOPED_TRACE("vowel " + std::to_string(vowel));
        auto filter = Make();
        filter->SetSampleRate(kRate);
        SetVowel(*filter, vowel);
        // Has to follow the vowel, which would otherwise overwrite the band. The bank below gets
        // its settings in the same order.
        SetFormant(*filter, 1, 3000.0f, 12.0f, 10.0f);
        Design::FormantBank bank;
        bank.SetVowel(vowel);
        bank.SetBand(1, {3000.0f, 12.0f, 10.0f});
        TestSignalSource source;
        source.BindTo(filter->InputBinding(FormantFilter::kAudio));
        std::vector<float> input = tones.Input();
        // Run drops an incomplete block, so the input is padded with zeros to a block boundary.
        // With 44 samples per block, 100 samples become 132; a length that already fits gains one
        // whole block.
        input.resize((input.size() / B + 1) * B, 0.0f);
        const auto measured = tones.Responses(Run(*filter, source, input));
        const auto differing = tones.Disagreements(
            measured,
            [&](double f) { return 20.0 * std::log10(std::abs(Design::Response(bank.Formants(), kRate, f))); }, 0.1,
            -200.0);
        EXPECT_TRUE(differing.empty()) << ::testing::PrintToString(differing);
    }
}

TEST_F(FormantFixture, FormantAtZeroDecibelsPassesTheSignalAndIsThenSkipped)
{
    auto filter = Make();
    SetVowel(*filter, 0.3f); // enables all four formants
    for (int k = 0; k < FormantFilter::kFormants; ++k)
        SetFormant(*filter, k, 1000.0f, 0.0f, 5.0f);
    TestSignalSource source;
    source.BindTo(filter->InputBinding(FormantFilter::kAudio));
    const std::vector<float> noise = NoiseSignal(4 * B);
    const std::vector<float> out = Run(*filter, source, noise);
    // Equality is exact from the first sample on. No block ran between the vowel and the 0 dB
    // settings, so nothing of the vowel's sound is left to glide away.
    for (std::size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], noise[i]) << "sample " << i;
    for (int k = 0; k < FormantFilter::kFormants; ++k)
        EXPECT_FALSE(filter->IsEnabled(0, k));
}

TEST_F(FormantFixture, BellRaisesItsCentreByItsGainAtEveryRate)
{
    for (const float rate : {44100.0f, 48000.0f, 96000.0f})
    {
        auto filter = Make();
        SetFormant(*filter, 0, 1000.0f, 18.0f, 4.0f);
        // Designs made at 44.1 kHz are replaced after a rate change.
        TestSignalSource warmup;
        warmup.BindTo(filter->InputBinding(FormantFilter::kAudio));
        // Runs ten blocks at the default rate first, so that coefficients for that rate exist when
        // the rate changes.
        Run(*filter, warmup, SineWave(1000.0, kDefaultSampleRate, 10 * B));
        filter->SetSampleRate(rate);

        TestSignalSource source;
        source.BindTo(filter->InputBinding(FormantFilter::kAudio));
        const std::vector<float> out = Run(*filter, source, SineWave(1000.0, rate, 400 * B));
        // The first 200 blocks are left out while the filter settles. A sine of amplitude 1 has an
        // RMS of sqrt(0.5), so the quotient is the gain: 18 dB is a factor of about 7.94.
        EXPECT_NEAR(Rms(out, 200 * B) / std::sqrt(0.5), std::pow(10.0, 18.0 / 20.0), 0.05) << rate;
    }
}

// The cases fit frequency * 512^m held to 30 to 20000 Hz, gain + 12 m held to -100 to 30 dB, and
// quality + 40 m held to 0.01 to 40. For example, a gain modulator of 3 asks for 6 + 36 = 42 dB
// and gets 30, and a resonance modulator of 0.25 gives 5 + 10 = 15. A modulator that is not a
// number leaves the base gain of 6 dB.
TEST_F(FormantFixture, ModulationInputsMoveTheDesignWithinTheirLimits)
{
    struct Case
    {
        FormantFilter::Modulation modulation;
        float modulator;
        float frequency, gainDb, quality;
    };
    // Base: 1000 Hz, +6 dB, quality 5; every amount 1.
    const Case cases[] = {
        {FormantFilter::kFrequency, 1.0f / 9.0f, 2000.0f, 6.0f, 5.0f}, // 512^(1/9) = 2
        {FormantFilter::kFrequency, 1.0f, 20000.0f, 6.0f, 5.0f},
        {FormantFilter::kFrequency, -1.0f, 30.0f, 6.0f, 5.0f},
        {FormantFilter::kGain, 0.5f, 1000.0f, 12.0f, 5.0f},
        {FormantFilter::kGain, 3.0f, 1000.0f, 30.0f, 5.0f},
        {FormantFilter::kGain, -100.0f, 1000.0f, -100.0f, 5.0f}, // far below -1000 dB: held
        {FormantFilter::kGain, std::numeric_limits<float>::quiet_NaN(), 1000.0f, 6.0f, 5.0f},
        {FormantFilter::kResonance, 0.25f, 1000.0f, 6.0f, 15.0f},
        {FormantFilter::kResonance, 2.0f, 1000.0f, 6.0f, 40.0f},
        {FormantFilter::kResonance, -1.0f, 1000.0f, 6.0f, 0.01f},
    };
    for (const Case& c : cases)
    {
        auto filter = Make();
        SetFormant(*filter, 2, 1000.0f, 6.0f, 5.0f);
        TestSignalSource audio, modulator(1);
        audio.BindTo(filter->InputBinding(FormantFilter::kAudio));
        modulator.BindTo(filter->InputBinding(FormantFilter::FormantInput(2, c.modulation)));
        // Filled once; Run advances the audio source only, so the modulator keeps this value for
        // all 20 blocks.
        modulator.NextBlock(c.modulator);
        const std::vector<float> out = Run(*filter, audio, NoiseSignal(20 * B));
        const FormantFilter::Formant& used = filter->DesignInputs(0, 2);
        EXPECT_NEAR(used.frequency, c.frequency, 1.0e-3f * c.frequency) << c.modulation << " " << c.modulator;
        EXPECT_FLOAT_EQ(used.gainDb, c.gainDb) << c.modulation << " " << c.modulator;
        EXPECT_FLOAT_EQ(used.quality, c.quality) << c.modulation << " " << c.modulator;
        // Extreme or invalid modulation must not reach the filter's memory, where a single
        // non-finite value would keep coming back through the feedback.
        for (float y : out)
            ASSERT_TRUE(std::isfinite(y)) << c.modulation << " " << c.modulator;
    }
}

TEST_F(FormantFixture, VowelModulationMovesTheVowelChoice)
{
    auto filter = Make();
    SetVowel(*filter, 0.1f, 1.0f); // "a"; w = 0.5 * vm + 0.1
    TestSignalSource audio, modulator(1);
    audio.BindTo(filter->InputBinding(FormantFilter::kAudio));
    modulator.BindTo(filter->InputBinding(FormantFilter::kVowel));
    modulator.NextBlock(1.6f); // w = 0.9: "u"
    // The modulated choice is made during Process, so a block has to run before the setting can be
    // read. 0.9 falls in the last fifth, and the choice replaces the settings as SetVowel does.
    Run(*filter, audio, NoiseSignal(B));
    EXPECT_EQ(filter->FormantSetting(0).frequency, 150.0f);
    modulator.NextBlock(-1.0f); // held at 0: "a"
    Run(*filter, audio, NoiseSignal(B));
    EXPECT_EQ(filter->FormantSetting(0).frequency, 980.0f);
}

TEST_F(FormantFixture, UnpatchedAudioSilencesEverySoundingVoice)
{
    auto filter = Make(kVoiceSlots);
    SetVowel(*filter, 0.6f);
    TestSignalSource source;
    source.BindTo(filter->InputBinding(FormantFilter::kAudio));
    Run(*filter, source, NoiseSignal(5 * B));
    // Proves that a voice other than 0 was audible, so that the zeros below come from unbinding
    // the input.
    ASSERT_NE(filter->Output(7).data[B - 1], 0.0f);

    filter->InputBinding(FormantFilter::kAudio).UnbindAll();
    filter->Process();
    for (int v = 0; v < kVoiceSlots; ++v)
        for (int i = -kHistoryLength; i < B; ++i)
            ASSERT_EQ(filter->Output(v).data[i], 0.0f) << "voice " << v << " sample " << i;
}

TEST_F(FormantFixture, StoppedVoiceIsZeroedOnceAndKeepsItsFormantMemory)
{
    auto filter = Make(2);
    SetFormant(*filter, 0, 500.0f, 12.0f, 3.0f);
    TestSignalSource source;
    source.BindTo(filter->InputBinding(FormantFilter::kAudio));
    Run(*filter, source, NoiseSignal(10 * B));
    // Taken as a copy, because the filter's own coefficients move on in the blocks that follow.
    const BiquadCoefficients before = filter->Coefficients(1, 0);

    SetGate(*filter, 1, kVoiceFree);
    filter->Process();
    for (int i = -kHistoryLength; i < B; ++i)
        ASSERT_EQ(filter->Output(1).data[i], 0.0f);
    // A later note glides on from the previous coefficients: one block closes
    // 1 - (1 - g)^44 of the distance, g the 5 ms glide.
    SetFormant(*filter, 0, 800.0f, 12.0f, 3.0f);
    SetGate(*filter, 1, kVoiceSounding);
    // Silent input is enough, since the coefficients glide whatever the signal is.
    source.NextBlock(0.0f);
    filter->Process();
    const BiquadCoefficients& target = filter->CoefficientTargets(1, 0);
    const BiquadCoefficients& after = filter->Coefficients(1, 0);
    // 5 ms at 44.1 kHz are 220.5 samples, so one sample keeps exp(-1 / 220.5) of the distance and
    // a block of 44 keeps about 0.82.
    const double keep = std::pow(1.0 - (1.0 - std::exp(-1.0 / 220.5)), B);
    for (int c = 0; c < 5; ++c)
    {
        // Coefficients that hardly differ between the two designs are left out; dividing by such a
        // small distance would magnify rounding errors.
        if (std::fabs(before[c] - target[c]) > 1.0e-6)
        {
            EXPECT_NEAR((after[c] - target[c]) / (before[c] - target[c]), keep, 1.0e-3) << "coefficient " << c;
        }
    }
}

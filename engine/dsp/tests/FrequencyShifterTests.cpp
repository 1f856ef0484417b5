/*
 * Measures the up, down and mix outputs of FrequencyShifter with sines and noise. Make builds a
 * shifter with a reader on every output, opens voice gates and sends shift, range, depth and
 * modulation amounts; Run then feeds blocks and collects voice 0 from all three outputs. The shift
 * glides to its target, so tests that check its final value run enough blocks first and read it
 * with ShiftInUse.
 */
#include "engine/dsp/effects/FrequencyShifter.h"
#include "engine/dsp/tests/SignalMeasures.h"
#include "engine/dsp/tests/TestSources.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

using namespace Corvane::Processor;
using namespace Corvane::Processor::Test;

namespace
{
using Outputs = std::array<std::vector<float>, FrequencyShifter::kOutputCount>;

class ShifterFixture : public ::testing::Test, protected TestConfig
{
protected:
    std::unique_ptr<FrequencyShifter> Make(float shiftHz, int range, float depth = 0.5f, int voices = 1)
    {
        auto shifter = std::make_unique<FrequencyShifter>();
        EXPECT_EQ(shifter->Init(config), 0);
        shifter->Flags().AddReader();
        // Readers are counted for each output separately. The outputs fall silent without them, as
        // the last test in this group shows.
        for (int o = 0; o < FrequencyShifter::kOutputCount; ++o)
            shifter->AddOutputReader(static_cast<FrequencyShifter::Output>(o));
        WriteVoiceStates(*shifter, FrequencyShifter::kCodeGate, kVoiceSounding, 0, voices);
        EngineMessage message;
        message.f[0] = shiftHz;
        message.i[0] = range;
        message.f[1] = depth;
        // All modulation amounts are at full, which has no effect while the modulation inputs are
        // unbound.
        message.f[2] = message.f[3] = message.f[4] = 1.0f;
        shifter->Update(message, FrequencyShifter::kCodeSettings);
        shifter->Update(message, FrequencyShifter::kCodeAmounts);
        return shifter;
    }

    /** Feeds signal to every voice and collects voice 0's three outputs. */
    static Outputs Run(FrequencyShifter& shifter, TestSignalSource& source, const std::vector<float>& signal)
    {
        Outputs out;
        for (std::size_t start = 0; start + B <= signal.size(); start += B)
        {
            // Every voice gets the same samples; differences between voices can then come only
            // from their settings or modulators.
            source.NextBlock([&](int, int i) { return signal[start + i]; });
            shifter.Process();
            for (int o = 0; o < FrequencyShifter::kOutputCount; ++o)
            {
                const float* data = shifter.OutputData(static_cast<FrequencyShifter::Output>(o), 0);
                out[o].insert(out[o].end(), data, data + B);
            }
        }
        return out;
    }
};
} // namespace

TEST_F(ShifterFixture, ZeroShiftGivesTheAllPassedInputOnEveryOutput)
{
    for (int range = 2; range <= 5; ++range)
    {
        auto shifter = Make(0.0f, range);
        TestSignalSource source;
        source.BindTo(shifter->InputBinding(FrequencyShifter::kAudio));
        // The shift glides from its initial 100 Hz to exactly 0.
        const Outputs out = Run(*shifter, source, SineWave(1000.0, kDefaultSampleRate, 500 * B));
        // The exact comparisons below need a shift of exactly 0, not merely one close to it, as
        // any remaining shift would set the up and down outputs apart.
        ASSERT_EQ(shifter->ShiftInUse(0), 0.0f);
        // Leaves the last 50 blocks, 2200 samples or about 50 periods of the 1 kHz sine, for the
        // level measurement.
        const std::size_t from = 450 * B;
        for (std::size_t i = from; i < out[0].size(); ++i)
        {
            ASSERT_EQ(out[FrequencyShifter::kDown][i], out[FrequencyShifter::kUp][i]) << range;
            ASSERT_EQ(out[FrequencyShifter::kMix][i], out[FrequencyShifter::kUp][i]) << range;
        }
        // Band limit and all-pass chain leave an in-band sine's level.
        EXPECT_NEAR(Rms(out[FrequencyShifter::kUp], from), std::sqrt(0.5), 0.01) << range;
    }
}

TEST_F(ShifterFixture, DepthCrossfadesTheMixFromUpToDown)
{
    for (const float depth : {0.0f, 1.0f, 0.5f})
    {
        auto shifter = Make(150.0f, 4, depth);
        TestSignalSource source;
        source.BindTo(shifter->InputBinding(FrequencyShifter::kAudio));
        const Outputs out = Run(*shifter, source, NoiseSignal(50 * B));
        for (std::size_t i = 0; i < out[0].size(); ++i)
        {
            const float up = out[FrequencyShifter::kUp][i];
            const float down = out[FrequencyShifter::kDown][i];
            // Depth 0 gives the up output alone, depth 1 the down output alone, and 0.5 the mean
            // of both. The mix is checked from the first sample, while the shift is still gliding,
            // because the relation does not depend on the shift.
            const float expected = depth == 0.0f ? up : depth == 1.0f ? down : 0.5f * (up + down);
            ASSERT_NEAR(out[FrequencyShifter::kMix][i], expected, 1.0e-6f) << depth << " sample " << i;
        }
    }
}

TEST_F(ShifterFixture, SidebandsLandAtTheShiftedFrequencyEitherWay)
{
    const double f = 1000.0;
    for (const float shift : {200.0f, -200.0f})
    {
        auto shifter = Make(shift, 4);
        TestSignalSource source;
        source.BindTo(shifter->InputBinding(FrequencyShifter::kAudio));
        const Outputs out = Run(*shifter, source, SineWave(f, kDefaultSampleRate, 320 * B));
        // The 5260 samples before this point, about 0.12 s, are left for the glide and the filters
        // to settle.
        const std::size_t from = out[0].size() - 8820; // 0.2 s: 5 Hz bins
        for (const FrequencyShifter::Output output : {FrequencyShifter::kUp, FrequencyShifter::kDown})
        {
            // A negative shift exchanges the roles of the two outputs.
            const double sign = (output == FrequencyShifter::kUp) == (shift > 0.0f) ? 1.0 : -1.0;
            // With a shift of -200 Hz the up output has sign -1, so the wanted tone is at 800 Hz
            // and the image at 1200 Hz. Both, like the 1000 Hz carrier, are multiples of 5 Hz and
            // do not leak into each other's bins.
            const double wanted = FourierMagnitude(out[output], from, f + sign * 200.0, kDefaultSampleRate);
            const double image = FourierMagnitude(out[output], from, f - sign * 200.0, kDefaultSampleRate);
            const double carrier = FourierMagnitude(out[output], from, f, kDefaultSampleRate);
            EXPECT_NEAR(wanted, 0.5, 0.02) << shift << " output " << output;
            // A hundredth of the wanted magnitude is 40 dB below it.
            EXPECT_LT(image, wanted / 100.0) << shift << " output " << output;
            EXPECT_LT(carrier, wanted / 100.0) << shift << " output " << output;
        }
    }
}

// Range 1 multiplies the shift and the others add to it: 2 Hz * 1024^0.5 = 64 Hz in range 1, but
// -100 + 500 * 0.5 = 150 Hz in range 4. Results beyond 5000 Hz in either direction are held there.
TEST_F(ShifterFixture, FmMovesTheShiftByRangeAndHoldsItWithinFiveKilohertz)
{
    struct Case
    {
        int range;
        float shift;
        float modulator;
        float expected;
    };
    const Case cases[] = {
        {1, 2.0f, 0.5f, 64.0f},      // 1024^m
        {1, 100.0f, -1.0f, 100.0f / 1024.0f},
        {1, 100.0f, 1.0f, 5000.0f},  // 102400 Hz held
        {2, 3.0f, 1.0f, 8.0f},       // + 5 m
        {3, 100.0f, 0.4f, 120.0f},   // + 50 m
        {4, -100.0f, 0.5f, 150.0f},  // + 500 m
        {5, 100.0f, -2.0f, -5000.0f}, // held
    };
    for (const Case& c : cases)
    {
        for (const int controlFlag : {1, 0}) // block-rate and audio-rate sources
        {
            auto shifter = Make(c.shift, c.range);
            TestSignalSource audio, modulator(controlFlag);
            audio.BindTo(shifter->InputBinding(FrequencyShifter::kAudio));
            modulator.BindTo(shifter->InputBinding(FrequencyShifter::kFm2));
            modulator.NextBlock(c.modulator);
            // About 0.1 s of audio lets the shift glide from its start to the modulated target
            // before it is read.
            Run(*shifter, audio, NoiseSignal(100 * B));
            EXPECT_NEAR(shifter->ShiftInUse(0), c.expected, 1.0e-4f * std::fabs(c.expected))
                << "range " << c.range << " m " << c.modulator << " control " << controlFlag;
        }
    }
}

TEST_F(ShifterFixture, EveryVoiceKeepsItsOwnShift)
{
    auto shifter = Make(100.0f, 1, 0.5f, 2);
    TestSignalSource audio, modulator(1);
    audio.BindTo(shifter->InputBinding(FrequencyShifter::kAudio));
    modulator.BindTo(shifter->InputBinding(FrequencyShifter::kFm1));
    // Voice 0 gets no modulation and stays at 100 Hz; a shift shared between the voices would fail
    // one of the two checks.
    modulator.NextBlock([](int voice, int) { return voice == 1 ? 0.1f : 0.0f; });
    Run(*shifter, audio, NoiseSignal(100 * B));
    EXPECT_NEAR(shifter->ShiftInUse(0), 100.0f, 1.0e-3f);
    EXPECT_NEAR(shifter->ShiftInUse(1), 200.0f, 1.0e-2f); // 100 * 1024^0.1
}

TEST_F(ShifterFixture, NoReaderOrNoInputGivesZeros)
{
    // The flag tells whether the readers stay. If they do, the audio input is unbound instead, so
    // each pass removes just one of the two conditions for sound.
    for (const bool readers : {false, true})
    {
        auto shifter = Make(300.0f, 4);
        TestSignalSource audio;
        audio.BindTo(shifter->InputBinding(FrequencyShifter::kAudio));
        Run(*shifter, audio, NoiseSignal(5 * B));
        // Confirms that the shifter was sounding before the reader or the input is taken away.
        ASSERT_NE(shifter->OutputData(FrequencyShifter::kMix, 0)[B - 1], 0.0f);
        if (readers)
        {
            shifter->InputBinding(FrequencyShifter::kAudio).UnbindAll();
        }
        else
        {
            for (int o = 0; o < FrequencyShifter::kOutputCount; ++o)
                shifter->RemoveOutputReader(static_cast<FrequencyShifter::Output>(o));
        }
        const Outputs out = Run(*shifter, audio, NoiseSignal(3 * B));
        // Zeros are required from the first block after the change, on all three outputs, with no
        // tail fading out.
        for (const auto& samples : out)
            for (float y : samples)
                ASSERT_EQ(y, 0.0f) << readers;
    }
}

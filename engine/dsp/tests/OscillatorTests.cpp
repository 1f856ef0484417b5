#include "engine/dsp/oscillators/Oscillator.h"
#include "engine/dsp/oscillators/OscillatorRetune.h"
#include "engine/dsp/tables/LookupTable.h"
#include "engine/dsp/tables/SharedTableBuilder.h"
#include "engine/dsp/tests/TestSources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace Corvane::Processor;
using namespace Corvane::Processor::Test;

namespace
{

class OscillatorFixture : public ::testing::Test, protected TestConfig
{
protected:
    std::unique_ptr<Oscillator> Make(int instance = 1)
    {
        auto oscillator = std::make_unique<Oscillator>();
        EXPECT_EQ(oscillator->Init(config, instance), 0);
        return oscillator;
    }

    static void Read(Oscillator& oscillator, Oscillator::Output output, int voice = 0)
    {
        oscillator.Flags().AddReader();
        oscillator.AddOutputReader(output, voice);
    }

    static void Play(Oscillator& oscillator, int voice, float frequency, float width, int syncMode = 0)
    {
        EngineMessage message;
        message.index = voice;
        message.i[0] = kVoiceSounding;
        message.f[0] = frequency;
        message.f[1] = width;
        message.i[1] = syncMode;
        oscillator.Update(message, Oscillator::kCodeVoice);
    }

    static std::vector<float> Render(Oscillator& oscillator, Oscillator::Output output, int blocks, int voice = 0)
    {
        std::vector<float> samples;
        for (int k = 0; k < blocks; ++k)
        {
            oscillator.Process();
            const float* data = oscillator.Port(output, voice).data;
            samples.insert(samples.end(), data, data + B);
        }
        return samples;
    }

};

/** Share of the energy away from the harmonics of f0, from a plain DFT
    with a Blackman-Harris window. */
double NonHarmonicShare(const std::vector<float>& x, double f0, double rate)
{
    const int n = static_cast<int>(x.size());
    std::vector<double> windowed(n);
    for (int i = 0; i < n; ++i)
    {
        const double w = 2.0 * kPi * i / n;
        windowed[i] = x[i] * (0.35875 - 0.48829 * std::cos(w) + 0.14128 * std::cos(2 * w) - 0.01168 * std::cos(3 * w));
    }
    double harmonic = 0.0, other = 0.0;
    for (int k = 1; k < n / 2; ++k)
    {
        double re = 0.0, im = 0.0;
        for (int i = 0; i < n; ++i)
        {
            const double phase = 2.0 * kPi * static_cast<double>(k) * i / n;
            re += windowed[i] * std::cos(phase);
            im -= windowed[i] * std::sin(phase);
        }
        const double power = re * re + im * im;
        const double frequency = k * rate / n;
        const double nearest = std::round(frequency / f0) * f0;
        if (nearest > 0.0 && std::fabs(frequency - nearest) <= 6.0 * rate / n)
            harmonic += power;
        else
            other += power;
    }
    return other / (harmonic + other);
}

/** Samples where the ramp jumps up (its band-limited rise spans a few samples). */
std::vector<int> CycleStarts(const std::vector<float>& ramp)
{
    std::vector<int> starts;
    for (std::size_t i = 2; i < ramp.size(); ++i)
    {
        if (ramp[i] - ramp[i - 2] > 0.2f && (starts.empty() || static_cast<int>(i) - starts.back() > 10))
            starts.push_back(static_cast<int>(i));
    }
    return starts;
}
} // namespace

TEST_F(OscillatorFixture, HalfWidthGivesSquareEvenPeriodAndRampTwicePerPeriod)
{
    auto oscillator = Make();
    Read(*oscillator, Oscillator::kRamp);
    Read(*oscillator, Oscillator::kPulse);

    Play(*oscillator, 0, 441.01f, 0.5f); // an odd period in ticks before rounding to even
    oscillator->Process();
    EXPECT_EQ(oscillator->PeriodTicks(0) % 2, 0);

    Play(*oscillator, 0, 441.0f, 0.5f); // 100 samples per period
    oscillator->Process();
    std::vector<float> pulse, ramp;
    for (int k = 0; k < 40; ++k)
    {
        oscillator->Process();
        const float* p = oscillator->Port(Oscillator::kPulse, 0).data;
        const float* r = oscillator->Port(Oscillator::kRamp, 0).data;
        pulse.insert(pulse.end(), p, p + B);
        ramp.insert(ramp.end(), r, r + B);
    }
    int flat = 0;
    for (float p : pulse)
        flat += std::fabs(std::fabs(p) - 0.5f) < 0.01f ? 1 : 0;
    EXPECT_GT(flat, static_cast<int>(pulse.size() * 7 / 10));
    for (std::size_t i = 0; i + 100 < pulse.size(); ++i)
    {
        // The jumps' analogue roughening moves single edges by up to 0.05 samples.
        ASSERT_NEAR(pulse[i + 100], pulse[i], 0.08f) << i;
        ASSERT_NEAR(pulse[i + 50], -pulse[i], 0.08f) << i;
        ASSERT_NEAR(ramp[i + 50], ramp[i], 0.08f) << i;
    }
}

TEST_F(OscillatorFixture, LinearFmAddsTenKilohertzPerUnitWithinTheFrequencyLimits)
{
    struct Case
    {
        float base;
        float linear;
        double expected;
    };
    for (const Case c : {Case{1000.0f, 1.0f, 11000.0}, Case{15000.0f, 1.0f, 20000.0}, Case{100.0f, -1.0f, 0.0107},
                         Case{440.0f, 0.0f, 440.0}})
    {
        auto oscillator = Make();
        Read(*oscillator, Oscillator::kRamp);
        TestSignalSource modulator(1); // a low-rate source
        modulator.NextBlock(c.linear);
        modulator.BindTo(oscillator->InputBinding(Oscillator::kFm3));
        EngineMessage amounts;
        amounts.f[2] = 1.0f;
        oscillator->Update(amounts, Oscillator::kCodeFmAmounts);
        Play(*oscillator, 0, c.base, 0.5f);
        oscillator->Process();
        EXPECT_NEAR(oscillator->CurrentFrequency(0), c.expected, c.expected * 1e-5) << c.base << " + " << c.linear;
    }
}

TEST_F(OscillatorFixture, FreeRunningRendersOnlyVoiceZeroForEveryReader)
{
    auto oscillator = Make();
    CableInput reader;
    for (int v = 0; v < kVoiceSlots; ++v)
    {
        reader.Bind(v, &oscillator->Port(Oscillator::kRamp, v));
        Read(*oscillator, Oscillator::kRamp, v);
    }
    EngineMessage mode;
    mode.i[0] = 1;
    oscillator->Update(mode, Oscillator::kCodeFreeRunning);
    for (int v = 1; v < kVoiceSlots; ++v)
        Play(*oscillator, v, 300.0f + v, 0.5f); // ignored: only voice 0 runs
    Play(*oscillator, 0, 500.0f, 0.5f);
    Render(*oscillator, Oscillator::kRamp, 5);
    for (int v = 0; v < kVoiceSlots; ++v)
        EXPECT_EQ(reader.Read(v), &oscillator->Port(Oscillator::kRamp, 0));
    const float* voice0 = oscillator->Port(Oscillator::kRamp, 0).data;
    EXPECT_GT(*std::max_element(voice0, voice0 + B), 0.2f);
    for (int v = 1; v < kVoiceSlots; ++v)
    {
        const float* data = oscillator->Port(Oscillator::kRamp, v).data;
        EXPECT_TRUE(std::all_of(data, data + B, [](float x) { return x == 0.0f; })) << v;
    }
}

TEST_F(OscillatorFixture, SyncRestartsTheSlaveAtMasterCycles)
{
    // Master 250 Hz (176.4 samples), slave 100 Hz (441 samples): hard sync
    // restarts at every master cycle; windowed sync skips the starts that
    // fall in the first three quarters of the slave's period.
    struct Case
    {
        int mode;
        double interval;
    };
    for (const Case c : {Case{1, 176.4}, Case{2, 352.8}})
    {
        auto master = Make(1);
        auto slave = Make(2);
        for (int v = 0; v < kVoiceSlots; ++v)
        {
            ASSERT_TRUE(slave->InputBinding(Oscillator::kSync).Bind(v, &master->Port(Oscillator::kSyncEvents, v)));
            Read(*master, Oscillator::kSyncEvents, v);
        }
        Read(*slave, Oscillator::kRamp);
        Play(*master, 0, 250.0f, 0.0f);
        Play(*slave, 0, 100.0f, 0.0f, c.mode);
        std::vector<float> ramp;
        for (int k = 0; k < 200; ++k)
        {
            master->Process();
            slave->Process();
            if (k >= 20)
            {
                const float* r = slave->Port(Oscillator::kRamp, 0).data;
                ramp.insert(ramp.end(), r, r + B);
            }
        }
        const std::vector<int> starts = CycleStarts(ramp);
        ASSERT_GT(starts.size(), 10u) << "mode " << c.mode;
        for (std::size_t k = 1; k < starts.size(); ++k)
            EXPECT_NEAR(starts[k] - starts[k - 1], c.interval, 1.5) << "mode " << c.mode << " start " << k;
    }
}

TEST_F(OscillatorFixture, SyncInputRefusesPortsOtherThanSyncEvents)
{
    auto master = Make(1);
    auto slave = Make(2);
    for (const Oscillator::Output output : {Oscillator::kRamp, Oscillator::kPulse, Oscillator::kGate})
    {
        EXPECT_FALSE(slave->InputBinding(Oscillator::kSync).Bind(0, &master->Port(output, 0)));
        EXPECT_FALSE(slave->InputBinding(Oscillator::kSync).IsBound(0));
    }
    EXPECT_TRUE(slave->InputBinding(Oscillator::kSync).Bind(0, &master->Port(Oscillator::kSyncEvents, 0)));
}

TEST_F(OscillatorFixture, StepTableFollowsTheSampleRate)
{
    struct Case
    {
        float rate;
        int oversampling;
        int length;
    };
    auto oscillator = Make();
    EXPECT_EQ(oscillator->HistoryLength(), 9);
    for (const Case c : {Case{96000.0f, 2048, 40400}, Case{48000.0f, 1024, 34950}, Case{44100.0f, 512, 16384},
                         Case{22050.0f, 512, 16384}})
    {
        oscillator->SetSampleRate(c.rate);
        EXPECT_EQ(oscillator->Oversampling(), c.oversampling) << c.rate;
        EXPECT_EQ(oscillator->StepTableLength(), c.length) << c.rate;
    }
    oscillator->SetSampleRate(-1.0f); // refused: the table stays
    EXPECT_EQ(oscillator->Oversampling(), 512);
}

TEST_F(OscillatorFixture, RendersAtHigherRatesWithTheLongerTables)
{
    for (const float rate : {48000.0f, 96000.0f})
    {
        auto oscillator = Make();
        oscillator->SetSampleRate(rate);
        Read(*oscillator, Oscillator::kRamp);
        Play(*oscillator, 0, 1000.0f, 0.0f);
        const std::vector<float> ramp = Render(*oscillator, Oscillator::kRamp, 200);
        const std::vector<int> starts = CycleStarts(ramp);
        ASSERT_GT(starts.size(), 80u);
        EXPECT_NEAR(starts.back() - starts[starts.size() - 2], rate / 1000.0f, 1.0f) << rate;
        EXPECT_LT(*std::max_element(ramp.begin(), ramp.end()), 0.7f);
    }
}

TEST_F(OscillatorFixture, BandLimitedRampHasFarLessAliasingThanANaiveRamp)
{
    auto oscillator = Make();
    Read(*oscillator, Oscillator::kRamp);
    Play(*oscillator, 0, 5000.0f, 0.0f);
    Render(*oscillator, Oscillator::kRamp, 10);
    std::vector<float> ramp = Render(*oscillator, Oscillator::kRamp, 94);
    ramp.resize(4096);

    const double rate = kDefaultSampleRate;
    const double f0 = rate * oscillator->Oversampling() / static_cast<double>(oscillator->PeriodTicks(0));
    std::vector<float> naive(ramp.size());
    for (std::size_t i = 0; i < naive.size(); ++i)
    {
        const double phase = i * f0 / rate;
        naive[i] = static_cast<float>(0.5 - (phase - std::floor(phase)));
    }
    const double banded = 10.0 * std::log10(NonHarmonicShare(ramp, f0, rate));
    const double plain = 10.0 * std::log10(NonHarmonicShare(naive, f0, rate));
    RecordProperty("band_limited_db", std::to_string(banded));
    RecordProperty("naive_db", std::to_string(plain));
    EXPECT_LT(banded, plain - 30.0) << "band-limited " << banded << " dB, naive " << plain << " dB";
}

TEST_F(OscillatorFixture, PwmInputWidensThePulseOncePerBlock)
{
    auto oscillator = Make();
    Read(*oscillator, Oscillator::kPulse);
    TestSignalSource pwm(0); // even an audio-rate source is read once per block
    pwm.NextBlock([](int, int i) { return i == 0 ? 0.6f : -1.0f; });
    pwm.BindTo(oscillator->InputBinding(Oscillator::kPwm1));
    EngineMessage amounts;
    amounts.f[0] = 1.0f;
    oscillator->Update(amounts, Oscillator::kCodePwmAmounts);
    Play(*oscillator, 0, 441.0f, 0.2f); // target width 0.2 + 0.5 * 0.6 = 0.5
    const std::vector<float> pulse = Render(*oscillator, Oscillator::kPulse, 60);
    int high = 0;
    for (std::size_t i = pulse.size() - 1000; i < pulse.size(); ++i)
        high += pulse[i] > 0.0f ? 1 : 0;
    EXPECT_NEAR(high / 1000.0, 0.5, 0.03);
}

TEST_F(OscillatorFixture, SineAndShapedOutputsStayBounded)
{
    auto oscillator = Make();
    Read(*oscillator, Oscillator::kSine);
    Read(*oscillator, Oscillator::kShaped);
    Play(*oscillator, 0, 220.5f, 0.5f);
    std::vector<float> sine, shaped;
    for (int k = 0; k < 200; ++k)
    {
        oscillator->Process();
        const float* s = oscillator->Port(Oscillator::kSine, 0).data;
        const float* t = oscillator->Port(Oscillator::kShaped, 0).data;
        sine.insert(sine.end(), s, s + B);
        shaped.insert(shaped.end(), t, t + B);
    }
    EXPECT_NEAR(*std::max_element(sine.begin() + 1000, sine.end()), 1.0f, 1e-3f);
    // 200 samples per period: the sine repeats.
    for (std::size_t i = 1000; i + 200 < sine.size(); ++i)
        ASSERT_NEAR(sine[i + 200], sine[i], 1e-3f);
    const auto [low, high] = std::minmax_element(shaped.begin() + 4000, shaped.end());
    EXPECT_GT(*high - *low, 0.3f);
    EXPECT_LT(*high - *low, 3.0f);
}

TEST_F(OscillatorFixture, GateOutputFollowsThePulse)
{
    auto oscillator = Make();
    Read(*oscillator, Oscillator::kGate);
    Play(*oscillator, 0, 10.0f, 0.5f); // 4410 samples per period: whole blocks high or low
    int on = 0, off = 0;
    for (int k = 0; k < 400; ++k)
    {
        oscillator->Process();
        const GateState* gate = oscillator->Port(Oscillator::kGate, 0).gate.state;
        (gate->level != 0 ? on : off) += 1;
    }
    EXPECT_GT(on, 150);
    EXPECT_GT(off, 150);
}

struct WidthChangeCase
{
    const char* name;
    float startWidth;
    float frequency; ///< of a period of whole samples
};

class WidthChange : public OscillatorFixture, public ::testing::WithParamInterface<WidthChangeCase>
{
};

// A voice whose first segment is empty, or shorter than a sample and always
// crossed at the same point of a sample (a period of whole samples, and no
// roughening of the jumps above 1.5 kHz), may never show that segment
// between samples; a new width still reaches it.
TEST_P(WidthChange, ANewWidthReachesAVoiceThatNeverShowsItsFirstSegment)
{
    auto oscillator = Make();
    Read(*oscillator, Oscillator::kPulse);
    const WidthChangeCase& c = GetParam();
    Play(*oscillator, 0, c.frequency, c.startWidth);
    Render(*oscillator, Oscillator::kPulse, 20);
    Play(*oscillator, 0, c.frequency, 0.3f);
    const std::vector<float> pulse = Render(*oscillator, Oscillator::kPulse, 60);
    int high = 0;
    for (std::size_t i = pulse.size() - 1000; i < pulse.size(); ++i)
        high += pulse[i] > 0.0f ? 1 : 0;
    EXPECT_NEAR(high / 1000.0, 0.3, 0.03);
}

INSTANTIATE_TEST_SUITE_P(OscillatorFixture, WidthChange,
                         ::testing::Values(WidthChangeCase{"EmptyFirstSegment", 0.0f, 441.0f},
                                           WidthChangeCase{"FirstSegmentUnderASample", 0.01f, 2205.0f}),
                         [](const ::testing::TestParamInfo<WidthChangeCase>& info) { return info.param.name; });

// The outputs are read in place from the oscillator's rings: every block's
// history is the previous block's tail, also where a block and its history
// cross the ring's end, and a port nobody reads any more keeps its last
// block while the voice runs on for another output.
TEST_F(OscillatorFixture, EveryBlockShowsThePreviousBlocksTailAsItsHistory)
{
    auto oscillator = Make();
    Read(*oscillator, Oscillator::kRamp);
    Read(*oscillator, Oscillator::kPulse);
    Read(*oscillator, Oscillator::kSine);
    Play(*oscillator, 0, 237.0f, 0.3f);
    const int H = kHistoryLength;
    std::vector<float> previous[3];
    for (int k = 0; k < 64; ++k) // several turns of the ring
    {
        oscillator->Process();
        for (int o = 0; o < 3; ++o)
        {
            const float* data = oscillator->Port(static_cast<Oscillator::Output>(o), 0).data;
            for (int i = 0; k > 0 && i < H; ++i)
                ASSERT_EQ(data[i - H], previous[o][static_cast<std::size_t>(B - H + i)]) << "block " << k;
            previous[o].assign(data, data + B);
        }
    }
    EXPECT_GT(*std::max_element(previous[0].begin(), previous[0].end()), 0.1f);

    const ModuleVoiceState& pulse = oscillator->Port(Oscillator::kPulse, 0);
    const std::vector<float> last(pulse.data - H, pulse.data + B);
    oscillator->RemoveOutputReader(Oscillator::kPulse, 0);
    for (int k = 0; k < 12; ++k)
    {
        oscillator->Process();
        ASSERT_EQ(std::vector<float>(pulse.data - H, pulse.data + B), last) << "block " << k;
    }
}

struct GlideCase
{
    const char* name;
    float baseWidth;
    float frequency;
};

class WidthGlide : public OscillatorFixture, public ::testing::WithParamInterface<GlideCase>
{
};

// A width glide at a steady pitch runs beside the other voices, except where
// the shaped output follows the segments: reading the shaped output too must
// leave the ramp, the pulse and the segments as they are. Sixteen voices
// share the vectors; every fourth keeps its width while the others glide.
TEST_P(WidthGlide, GlidesBesideTheOtherVoicesAsAVoiceOfItsOwn)
{
    const GlideCase& c = GetParam();
    constexpr int kVoices = 16;
    auto plain = Make();
    auto shaped = Make();
    TestSignalSource pwm(0);
    EngineMessage amounts;
    amounts.f[0] = 1.0f;
    for (Oscillator* oscillator : {plain.get(), shaped.get()})
    {
        oscillator->Update(amounts, Oscillator::kCodePwmAmounts);
        pwm.BindTo(oscillator->InputBinding(Oscillator::kPwm1));
        for (int v = 0; v < kVoices; ++v)
        {
            Read(*oscillator, Oscillator::kRamp, v);
            Read(*oscillator, Oscillator::kPulse, v);
            Play(*oscillator, v, c.frequency * (1.0f + 0.137f * static_cast<float>(v)), c.baseWidth);
        }
    }
    for (int v = 0; v < kVoices; ++v)
        Read(*shaped, Oscillator::kShaped, v);
    for (int k = 0; k < 240; ++k)
    {
        // Steps of the width now and then, each followed by its glide.
        const float step = static_cast<float>((k / 6) % 4) * 0.2f;
        pwm.NextBlock([step](int v, int) { return v % 4 == 3 ? 0.0f : step * (1.0f - 0.05f * static_cast<float>(v)); });
        plain->Process();
        shaped->Process();
        for (int v = 0; v < kVoices; ++v)
        {
            ASSERT_EQ(plain->PeriodTicks(v), shaped->PeriodTicks(v)) << "block " << k << " voice " << v;
            for (auto output : {Oscillator::kRamp, Oscillator::kPulse})
            {
                const float* a = plain->Port(output, v).data;
                const float* b = shaped->Port(output, v).data;
                for (int i = 0; i < B; ++i)
                    ASSERT_NEAR(a[i], b[i], 1e-6f) << "block " << k << " voice " << v << " sample " << i;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(OscillatorFixture, WidthGlide,
                         ::testing::Values(GlideCase{"FromANarrowPulse", 0.1f, 441.0f},
                                           GlideCase{"FromASquare", 0.5f, 331.0f},
                                           GlideCase{"FromAnEmptyFirstSegment", 0.0f, 1102.5f},
                                           GlideCase{"AboveTheRougheningAtWholeSamples", 0.01f, 2205.0f}),
                         [](const ::testing::TestParamInfo<GlideCase>& info) { return info.param.name; });

struct AttachCase
{
    const char* name;
    Oscillator::Output output;
};

class UnreadOutputAttached : public OscillatorFixture, public ::testing::WithParamInterface<AttachCase>
{
};

// A voice whose ramp, pulse, shaped and gate outputs nobody reads keeps
// their work aside and adds it into its rings once one of them is read:
// attached mid-note, detached and attached again, the output shows the
// very samples of a voice whose rings were written all along (kept so by a
// reader of another of those outputs). Squares and narrow pulses from low
// pitches to one too high to keep aside; each voice attaches at another
// block.
TEST_P(UnreadOutputAttached, ShowsTheSamplesOfAVoiceWhoseRingsWereWrittenAllAlong)
{
    const Oscillator::Output output = GetParam().output;
    const Oscillator::Output guard = output == Oscillator::kGate ? Oscillator::kRamp : Oscillator::kGate;
    constexpr int kVoices = 8;
    const float frequencies[kVoices] = {55.0f, 130.8f, 261.6f, 440.0f, 698.5f, 1046.5f, 1661.2f, 3520.0f};
    auto kept = Make();
    auto written = Make();
    for (Oscillator* oscillator : {kept.get(), written.get()})
        for (int v = 0; v < kVoices; ++v)
        {
            Read(*oscillator, Oscillator::kSine, v);
            Play(*oscillator, v, frequencies[v], v % 2 == 0 ? 0.5f : 0.02f);
        }
    for (int v = 0; v < kVoices; ++v)
        Read(*written, guard, v);
    const int H = kHistoryLength;
    int compared = 0;
    for (int k = 0; k < 60; ++k)
    {
        for (int v = 0; v < kVoices; ++v)
        {
            for (Oscillator* oscillator : {kept.get(), written.get()})
            {
                if (k == 6 + v || k == 31 + v)
                    oscillator->AddOutputReader(output, v);
                if (k == 24 + v)
                    oscillator->RemoveOutputReader(output, v);
            }
        }
        kept->Process();
        written->Process();
        for (int v = 0; v < kVoices; ++v)
        {
            SCOPED_TRACE(::testing::Message() << "block " << k << " voice " << v);
            const float* a = kept->Port(Oscillator::kSine, v).data;
            const float* b = written->Port(Oscillator::kSine, v).data;
            ASSERT_EQ(std::vector<float>(a - H, a + B), std::vector<float>(b - H, b + B));
            const bool read = (k >= 6 + v && k < 24 + v) || k >= 31 + v;
            if (!read)
                continue;
            ++compared;
            if (output == Oscillator::kGate)
            {
                ASSERT_EQ(kept->Port(output, v).gate.state->level, written->Port(output, v).gate.state->level);
                continue;
            }
            a = kept->Port(output, v).data;
            b = written->Port(output, v).data;
            ASSERT_EQ(std::vector<float>(a - H, a + B), std::vector<float>(b - H, b + B));
        }
    }
    EXPECT_GT(compared, 300);
}

INSTANTIATE_TEST_SUITE_P(OscillatorFixture, UnreadOutputAttached,
                         ::testing::Values(AttachCase{"Ramp", Oscillator::kRamp},
                                           AttachCase{"Pulse", Oscillator::kPulse},
                                           AttachCase{"Shaped", Oscillator::kShaped},
                                           AttachCase{"Gate", Oscillator::kGate}),
                         [](const ::testing::TestParamInfo<AttachCase>& info) { return info.param.name; });

// Audio-rate FM from an input that holds still (a settled envelope) works
// out no block retune, and one that moves again retunes from its first
// moving sample on, in the middle of a block. Both ways the sine follows
// the per-sample rule to the bit (each sample's frequency from its FM
// value, the phase advancing by that frequency's share of the table), the
// ramp and the pulse are those of the per-sample loop (which a reader of
// the sync events keeps a voice in), and the voice ends with the period of
// its last frequency. Voices are generated one block ahead: block k of the
// output comes from the input of block k - 1 (the first two from block 0).
TEST_F(OscillatorFixture, AStillFmInputRetunesFromItsFirstMovingSampleOn)
{
    constexpr float kBase = 220.0f;
    constexpr float kAmount = 0.02f; // linear FM: 200 Hz per unit
    auto lean = Make();
    auto perSample = Make();
    TestSignalSource fm(0);
    EngineMessage amounts;
    amounts.f[2] = kAmount;
    for (Oscillator* oscillator : {lean.get(), perSample.get()})
    {
        fm.BindTo(oscillator->InputBinding(Oscillator::kFm3));
        oscillator->Update(amounts, Oscillator::kCodeFmAmounts);
        for (auto output : {Oscillator::kRamp, Oscillator::kPulse, Oscillator::kSine})
            Read(*oscillator, output);
        Play(*oscillator, 0, kBase, 0.3f);
    }
    Read(*perSample, Oscillator::kSyncEvents);

    // Still, moving from sample 17 of block 6 to sample 30 of block 9, still
    // again, a step at sample 0 of block 14, still again.
    auto input = [](int block, int i) -> float {
        const int t = block * B + i;
        const int moving = 6 * B + 17;
        const int settled = 9 * B + 30;
        if (t < moving)
            return 0.25f;
        if (t < settled)
            return 0.25f + 0.01f * static_cast<float>(t - moving + 1);
        return block < 14 ? 0.25f + 0.01f * static_cast<float>(settled - moving) : -0.5f;
    };
    LookupTable exp16;
    exp16.Acquire(config.exp16, TableKind::Exp16);
    const double ratio = exp16.Lookup(0.0f);
    auto frequencyOf = [&](float value) {
        return std::clamp(static_cast<double>(kBase) * ratio + 10000.0 * static_cast<double>(kAmount * value),
                          static_cast<double>(Oscillator::kMinFrequency),
                          static_cast<double>(Oscillator::kMaxFrequency));
    };
    const float* table = config.sine.data;
    const float rate = 44100.0f;
    const int H = kHistoryLength;
    double phase = 0.0;
    for (int k = 0; k < 20; ++k)
    {
        fm.NextBlock([&](int, int i) { return input(k, i); });
        lean->Process();
        perSample->Process();
        const int source = k <= 1 ? 0 : k - 1;
        const float* sine = lean->Port(Oscillator::kSine, 0).data;
        for (int i = 0; i < B; ++i)
        {
            phase += 8192.0 * (frequencyOf(input(source, i)) / rate);
            while (phase >= 8192.0)
                phase -= 8192.0;
            const int entry = static_cast<int>(phase);
            const float expected =
                table[entry] + (table[entry + 1] - table[entry]) * static_cast<float>(phase - entry);
            ASSERT_EQ(sine[i], expected) << "block " << k << " sample " << i;
        }
        for (auto output : {Oscillator::kRamp, Oscillator::kPulse, Oscillator::kSine})
        {
            const float* a = lean->Port(output, 0).data;
            const float* b = perSample->Port(output, 0).data;
            ASSERT_EQ(std::vector<float>(a - H, a + B), std::vector<float>(b - H, b + B)) << "block " << k;
        }
    }
    const double last = frequencyOf(input(19, B - 1));
    EXPECT_EQ(lean->CurrentFrequency(0), last);
    EXPECT_EQ(lean->PeriodTicks(0), OscillatorRetune::TunedPeriod(512.0 * rate, last));
}

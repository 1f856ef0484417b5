/*
 * Checks a ring modulator that mixes its input with the input times a carrier, taken from its own
 * oscillator or from a bound source. Settings go in as messages, signals through bound sources,
 * and each block is filled before Process and read after it. The tests use carriers whose product
 * is known in advance, so the mix, the limits of frequency and depth, and the delay of the
 * oversampling filters can each be seen alone.
 */
#include "engine/dsp/effects/RingModulator.h"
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

// Each test makes its own modulators, so no oscillator phase or filter state passes from one case
// to the next.
class RingFixture : public ::testing::Test, protected TestConfig
{
protected:
    std::unique_ptr<RingModulator> Make(float frequency, float depth, bool oversampling)
    {
        auto ring = std::make_unique<RingModulator>();
        // An EXPECT, since gtest's ASSERT macros need a function that returns void.
        EXPECT_EQ(ring->Init(config), 0);
        ring->Flags().AddReader();
        WriteVoiceStates(*ring, RingModulator::kCodeGate, kVoiceSounding, 0, 1);
        Send(*ring, frequency, depth, oversampling);
        return ring;
    }

    // Fills one message and sends it under three codes, so settings and both modulation amounts
    // are always written together. The default amounts of 1 let a bound modulation input act in
    // full.
    static void Send(RingModulator& ring, float frequency, float depth, bool oversampling, float fmAmount = 1.0f,
                     float depthAmount = 1.0f)
    {
        EngineMessage message;
        message.f[0] = frequency;
        message.f[1] = depth;
        message.i[0] = oversampling ? 1 : 0;
        message.f[2] = fmAmount;
        message.f[3] = depthAmount;
        ring.Update(message, RingModulator::kCodeSettings);
        ring.Update(message, RingModulator::kCodeFmAmount);
        ring.Update(message, RingModulator::kCodeDepthAmount);
    }

    /** Feeds signal to voice 0 (and carrier, when given) and collects its output. */
    static std::vector<float> Run(RingModulator& ring, TestSignalSource& audio, const std::vector<float>& signal,
                                  TestSignalSource* carrier = nullptr, const std::vector<float>* carrierSignal = nullptr)
    {
        std::vector<float> out;
        // Only whole blocks run, so the output can be shorter than the signal. A carrier needs its
        // carrierSignal too, at least as long as the signal, as it is read at the same positions.
        for (std::size_t start = 0; start + B <= signal.size(); start += B)
        {
            audio.NextBlock([&](int, int i) { return signal[start + i]; });
            if (carrier != nullptr)
                carrier->NextBlock([&](int, int i) { return (*carrierSignal)[start + i]; });
            ring.Process();
            out.insert(out.end(), ring.OutputData(0), ring.OutputData(0) + B);
        }
        return out;
    }
};
} // namespace

TEST_F(RingFixture, DepthZeroPassesTheInputAndDepthOneGivesThePureProduct)
{
    const std::vector<float> noise = NoiseSignal(40 * B);
    for (const bool oversampling : {false, true})
    {
        auto dry = Make(300.0f, 0.0f, oversampling);
        TestSignalSource source;
        source.BindTo(dry->InputBinding(RingModulator::kAudio));
        const std::vector<float> passed = Run(*dry, source, noise);
        // The first two blocks are left out to let the mix settle. After that the input must come
        // through at the same sample index, so the dry path has no delay even with oversampling
        // on.
        for (std::size_t i = 2 * B; i < passed.size(); ++i)
            ASSERT_NEAR(passed[i], noise[i], 1.0e-6f) << oversampling << " sample " << i;
    }
    // Internal oscillator at depth 1: the input times the sine.
    auto ring = Make(300.0f, 1.0f, false);
    TestSignalSource source;
    source.BindTo(ring->InputBinding(RingModulator::kAudio));
    const std::vector<float> product = Run(*ring, source, noise);
    for (std::size_t i = 0; i < product.size(); ++i)
    {
        // The sine is taken at i + 1 because the oscillator has already moved one step at its
        // first output. At 300 Hz a step is about 0.043 radians, far more than the tolerance, so a
        // shift by one sample would fail.
        const double carrier = std::sin(2.0 * kTestPi * 300.0 * static_cast<double>(i + 1) / kDefaultSampleRate);
        ASSERT_NEAR(product[i], noise[i] * carrier, 2.0e-4) << "sample " << i;
    }
}

TEST_F(RingFixture, ExternalCarrierAtOneLeavesTheInputAtAnyDepth)
{
    const std::vector<float> noise = NoiseSignal(10 * B);
    const std::vector<float> ones(noise.size(), 1.0f);
    for (const float depth : {0.0f, 0.3f, 0.7f, 1.0f})
    {
        // With the carrier at 1 the product equals the input, so the mix gives (1 - depth) + depth
        // = 1 times the input, for example 0.7 + 0.3. The 300 Hz setting must not show, as the
        // bound carrier replaces the oscillator.
        auto ring = Make(300.0f, depth, false);
        TestSignalSource audio, carrier;
        audio.BindTo(ring->InputBinding(RingModulator::kAudio));
        carrier.BindTo(ring->InputBinding(RingModulator::kCarrier));
        const std::vector<float> out = Run(*ring, audio, noise, &carrier, &ones);
        for (std::size_t i = 0; i < out.size(); ++i)
            ASSERT_NEAR(out[i], noise[i], 1.0e-6f) << depth << " sample " << i;
    }
}

TEST_F(RingFixture, FrequencyAndDepthStayInTheirRanges)
{
    struct Case
    {
        float frequency;
        float depth;
        float fm;          ///< at the FM input, amount 1; NaN: unpatched
        float depthInput;  ///< at the depth input, amount 1; NaN: unpatched
        float expectedFrequency;
        float expectedDepth;
    };
    // NaN marks an input that is not bound, because any ordinary number, 0 included, could be a
    // real input value. It has to be tested with isnan, as NaN never compares equal.
    const float none = std::nanf("");
    // The FM input multiplies the frequency by 64^x, and the result is held between 0.01 and 5000
    // Hz. At -10 the factor is 2^-60, so 100 Hz falls to the lower limit. The depth input
    // multiplies by 10^(2x), applied to the depth plus 0.01: 0.5 with an input of 1 would be 51
    // and is held at 1.
    const Case cases[] = {
        {0.0f, 1.0f, none, none, 0.01f, 1.0f},
        {100.0f, 1.0f, 0.5f, none, 800.0f, 1.0f},      // 64^0.5
        {4000.0f, 1.0f, 1.0f, none, 5000.0f, 1.0f},    // 256000 Hz held
        {100.0f, 1.0f, -10.0f, none, 0.01f, 1.0f},
        {100.0f, 0.5f, none, 1.0f, 100.0f, 1.0f},      // 10^2 * 0.51, held at 1
        {100.0f, 0.5f, none, -0.5f, 100.0f, 0.051f},   // 10^-1 * 0.51
        {100.0f, -3.0f, none, none, 100.0f, 0.0f},     // never below 0
    };
    for (const Case& c : cases)
    {
        auto ring = Make(c.frequency, c.depth, false);
        TestSignalSource audio, fm(1), depth(1);
        audio.BindTo(ring->InputBinding(RingModulator::kAudio));
        if (!std::isnan(c.fm))
        {
            fm.BindTo(ring->InputBinding(RingModulator::kFm));
            // Written once and not refreshed in Run, so the modulation is meant to be constant
            // over the ten blocks.
            fm.NextBlock(c.fm);
        }
        if (!std::isnan(c.depthInput))
        {
            depth.BindTo(ring->InputBinding(RingModulator::kDepth));
            depth.NextBlock(c.depthInput);
        }
        // The output is not needed. The blocks run so that the modulator works out the frequency
        // and depth it reports below.
        Run(*ring, audio, NoiseSignal(10 * B));
        // The tolerance scales with the expected value: 0.5 Hz at 5000 Hz but only 1e-6 Hz at 0.01
        // Hz. A fixed one would be too loose at the lower limit.
        EXPECT_NEAR(ring->FrequencyInUse(0), c.expectedFrequency, 1.0e-4f * c.expectedFrequency)
            << c.frequency << " fm " << c.fm;
        EXPECT_NEAR(ring->DepthInUse(0), c.expectedDepth, 1.0e-4f) << c.depth << " depth input " << c.depthInput;
    }
}

TEST_F(RingFixture, OversamplingFiltersOnlyTheProduct)
{
    // A step at depth 0.5 with the carrier at 1: the dry half follows at once,
    // the oversampled product only through the filters.
    std::vector<float> step(20 * B, 0.0f);
    std::fill(step.begin() + 5 * B, step.end(), 1.0f);
    const std::vector<float> ones(step.size(), 1.0f);
    for (const bool oversampling : {false, true})
    {
        auto ring = Make(300.0f, 0.5f, oversampling);
        TestSignalSource audio, carrier;
        audio.BindTo(ring->InputBinding(RingModulator::kAudio));
        carrier.BindTo(ring->InputBinding(RingModulator::kCarrier));
        const std::vector<float> out = Run(*ring, audio, step, &carrier, &ones);
        const std::size_t at = 5 * B;
        if (!oversampling)
        {
            // Dry half and product both arrive on the sample of the step, and 0.5 + 0.5 is exact
            // in a float, so equality can be asked for.
            EXPECT_EQ(out[at], 1.0f);
            continue;
        }
        // Only the dry 0.5 has arrived here. The margin of 0.01 leaves room for the filters' first
        // small response.
        EXPECT_NEAR(out[at], 0.5f, 0.01f);
        // Nothing may appear before the step, so the dry half is not early either.
        EXPECT_NEAR(out[at - 1], 0.0f, 1.0e-6f);
        // 15 blocks after the step the filtered half has caught up. It counts for half the output,
        // so 0.02 allows the filters' gain to be 4 percent off 1.
        EXPECT_NEAR(out.back(), 1.0f, 0.02f); // the filters' gain at DC is about 1
    }
}

/*
 * Tests a mixer with per-channel gain, amplitude modulation and linking, and then the vector loops
 * used for settled gains. Each mixer test builds its own rig with voice 0 sounding, binds sources
 * to channels, registers a reader and sends settings as messages. Sources have to be filled before
 * Process, and gain or modulation settings get many blocks to settle before a value is compared.
 * The kernel test needs no mixer: it compares each vector target bit for bit with plain loops.
 */
#include "engine/dsp/mixer/MixerKernels.h"
#include "engine/dsp/mixer/SuperMixer.h"
#include "engine/dsp/simd/VectorTarget.h"
#include "engine/dsp/tests/TestSources.h"
#include "engine/dsp/tests/VectorTargets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace Corvane::Processor;
using namespace Corvane::Processor::Test;

namespace
{

struct MixerRig
{
    MixerRig()
    {
        ModuleConfig config;
        config.voiceCount = kVoiceSlots;
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow.
        EXPECT_EQ(mixer.Init(config), 0);
        EngineMessage sounding;
        // Only voice 0 is set sounding; the test of skipped voices relies on the others being left
        // as Init made them.
        sounding.index = 0;
        sounding.i[0] = kVoiceSounding;
        mixer.Update(sounding, SuperMixer::kCodeVoiceState);
    }

    void Channel(int channel, float dB, bool inverted = false, bool clip = false)
    {
        EngineMessage message;
        message.index = channel;
        message.f[0] = dB;
        message.i[0] = inverted ? 1 : 0;
        message.i[1] = clip ? 1 : 0;
        mixer.Update(message, SuperMixer::kCodeGain);
    }

    void Am(int channel, float amount)
    {
        EngineMessage message;
        message.index = channel;
        message.f[0] = amount;
        mixer.Update(message, SuperMixer::kCodeAmAmount);
    }

    void Link(int channel)
    {
        EngineMessage message;
        message.index = channel;
        message.i[0] = 1;
        mixer.Update(message, SuperMixer::kCodeLink);
    }

    // A channel runs when it has a reader or when it is linked to a head that has one, so a test
    // has to register on the channel it wants to see.
    void Listen(int channel) { mixer.Flags(channel).AddReader(); }

    const float* Out(int channel) { return mixer.Output(channel, 0).data; }

    SuperMixer mixer;
};
} // namespace

TEST(SuperMixer, ChannelGainCases)
{
    struct Case
    {
        std::string name;
        float dB;
        bool inverted;
        bool clip;
        int inputRate; // control flag of the source
        float input;
        float expected;
    };
    const std::vector<Case> cases = {
        {"below -99.9 dB is exact silence", -100.0f, false, false, 0, 0.8f, 0.0f},
        {"inverted at 0 dB negates", 0.0f, true, false, 0, 0.3f, -0.3f},
        {"clip off clamps to 2 pi", 0.0f, false, false, 0, 10.0f, 6.2831855f},
        {"control-rate input with clip on passes unlimited", 0.0f, false, true, 1, 10.0f, 10.0f},
        {"control-rate input with clip off is clamped", 0.0f, false, false, 1, 10.0f, 6.2831855f},
        {"+6 dB doubles", 20.0f * std::log10(2.0f), false, false, 0, 0.25f, 0.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MixerRig rig;
        TestSignalSource source(c.inputRate);
        source.BindTo(rig.mixer.InputBinding(4));
        rig.Listen(4);
        rig.Channel(4, c.dB, c.inverted, c.clip);
        // Blocks for the gain to move from its starting value to the new setting; the last one is
        // compared.
        for (int k = 0; k < 20; ++k)
        {
            source.NextBlock(c.input);
            rig.mixer.Process();
        }
        // The tolerance is relative, so for an expected 0 it is 0 as well and silence has to be
        // exact.
        for (int i = 0; i < B; ++i)
            ASSERT_NEAR(rig.Out(4)[i], c.expected, std::fabs(c.expected) * 1e-6f) << i;
        if (c.expected == 0.0f)
        {
            EXPECT_EQ(rig.Out(4)[0], 0.0f);
        }
    }
}

TEST(SuperMixer, LinkedChannelsAddIntoTheHeadAndKeepTheirOwnResults)
{
    MixerRig rig;
    TestSignalSource a, b, c;
    a.BindTo(rig.mixer.InputBinding(0));
    b.BindTo(rig.mixer.InputBinding(1));
    c.BindTo(rig.mixer.InputBinding(2));
    rig.Listen(0); // only the head is read: the linked channels run for it
    // Channel 2 is linked to channel 1, which is itself linked, so both end up in channel 0: 0.1 +
    // 0.2 + 0.3 = 0.6.
    rig.Link(1);
    rig.Link(2);
    a.NextBlock(0.1f);
    b.NextBlock(0.2f);
    c.NextBlock(0.3f);
    // A single block is enough here, since no gain was changed after Init and the channels start
    // at unity.
    rig.mixer.Process();
    for (int i = 0; i < B; ++i)
    {
        EXPECT_FLOAT_EQ(rig.Out(0)[i], 0.6f);
        EXPECT_FLOAT_EQ(rig.Out(1)[i], 0.2f);
        EXPECT_FLOAT_EQ(rig.Out(2)[i], 0.3f);
    }
}

TEST(SuperMixer, LinearAmMapsTheModulatorRangeToMinusOneAndAHalfToTwoAndAHalf)
{
    for (const float m : {-1.0f, 0.0f, 1.0f})
    {
        MixerRig rig;
        const int channel = 12; // channels 13..16 modulate linearly
        TestSignalSource input, modulator(1);
        input.BindTo(rig.mixer.InputBinding(channel));
        modulator.BindTo(rig.mixer.AmInputBinding(channel));
        rig.Listen(channel);
        rig.Channel(channel, -6.0f, false, false);
        rig.Am(channel, 1.0f);
        for (int k = 0; k < 40; ++k)
        {
            input.NextBlock(0.1f);
            modulator.NextBlock(m);
            rig.mixer.Process();
        }
        const float gain = std::pow(10.0f, -6.0f / 20.0f);
        // At full amount the factor is (4m + 1) / 2: m = -1 gives -1.5, 0 gives 0.5 and 1 gives
        // 2.5. The modulator thus also sets a factor of 0.5 at rest and can turn the sign, on top
        // of the -6 dB gain.
        EXPECT_NEAR(rig.Out(channel)[B - 1], 0.1f * gain * (4.0f * m + 1.0f) * 0.5f, 1e-5f) << m;
    }
}

TEST(SuperMixer, ExponentialAmReachesPlus160DecibelsAndStaysFiniteUnderAudioRateDrive)
{
    {
        // A control-rate input with clip on passes unlimited: 1e-8 * 10^8.
        MixerRig rig;
        TestSignalSource input(1), modulator(1);
        input.BindTo(rig.mixer.InputBinding(0));
        modulator.BindTo(rig.mixer.AmInputBinding(0));
        rig.Listen(0);
        rig.Channel(0, 0.0f, false, true);
        rig.Am(0, 1.0f);
        for (int k = 0; k < 200; ++k)
        {
            input.NextBlock(1e-8f);
            modulator.NextBlock(1.0f);
            rig.mixer.Process();
        }
        // 160 dB is a factor of 10^(160 / 20) = 10^8, which lifts 1e-8 to 1. The tiny input keeps
        // the result in a range where a relative error of the gain shows directly.
        EXPECT_NEAR(rig.Out(0)[B - 1], 1.0f, 1e-3f);
    }
    for (const bool clip : {false, true})
    {
        MixerRig rig;
        TestSignalSource input, modulator;
        input.BindTo(rig.mixer.InputBinding(0));
        modulator.BindTo(rig.mixer.AmInputBinding(0));
        rig.Listen(0);
        rig.Channel(0, 12.0f, false, clip);
        rig.Am(0, 1.0f);
        for (int k = 0; k < 100; ++k)
        {
            // k * B + i keeps the sine's phase running across block borders.
            input.NextBlock([k](int, int i) { return std::sin(0.1f * static_cast<float>(k * B + i)); });
            // One NaN sample in block 50 amid a strong drive. The blocks after it are checked too,
            // so the NaN must not stay behind in any smoothed state.
            modulator.NextBlock([k](int, int i) { return k == 50 && i == 3 ? NAN : 6.28f; });
            rig.mixer.Process();
            for (int i = 0; i < B; ++i)
                ASSERT_TRUE(std::isfinite(rig.Out(0)[i])) << "clip " << clip << " block " << k;
        }
    }
}

TEST(SuperMixer, UnsoundingVoicesAreSkippedUnlessAllVoicesRun)
{
    MixerRig rig;
    TestSignalSource input;
    input.BindTo(rig.mixer.InputBinding(0));
    rig.Listen(0);
    input.NextBlock(0.5f);
    rig.mixer.Process();
    // Voice 1 is bound and has input but is not sounding, so its output stays 0.
    EXPECT_EQ(rig.mixer.Output(0, 1).data[0], 0.0f);
    rig.mixer.Update(EngineMessage{}, SuperMixer::kCodeRunAllVoices);
    // The source still holds the same block, so the message alone accounts for the change in the
    // outputs.
    rig.mixer.Process();
    EXPECT_EQ(rig.mixer.Output(0, 1).data[0], 0.5f);
    EXPECT_EQ(rig.mixer.Output(0, 31).data[0], 0.5f);
}

// The settled-gain loops give every sample what the plain comparisons and
// products give it, on every target, over whole vectors and the tails past
// them, NaN and infinities included.
TEST(MixerKernels, EveryTargetMatchesThePlainLoops)
{
    constexpr float limit = SuperMixer::kClampLimit;
    auto clamp = [](float y) {
        // The order of the comparisons decides what NaN becomes. NaN < limit is false, so it turns
        // into +limit and stays there; -infinity passes the first line and is raised to -limit by
        // the second.
        y = y < limit ? y : limit;
        return y > -limit ? y : -limit;
    };
    std::mt19937 random(3);
    // The range goes well past the limit of 2 pi, even after the gain of 0.7 (12 * 0.7 = 8.4), so
    // ordinary values are clamped as well as the special ones.
    std::uniform_real_distribution<float> wide(-12.0f, 12.0f);
    ForEachVectorTarget([&] {
        // Picked inside the callback, so that the kernels belong to the target active in this
        // round.
        const MixerKernels kernels = PickMixerKernels();
        // 44 is a full block, 13 leaves an odd tail after vectors of 4 or 8, and 3 is shorter than
        // a vector of 4.
        for (int count : {44, 13, 3})
        {
            SCOPED_TRACE(::testing::Message() << VectorTargetName(ActiveVectorTarget()) << ", " << count);
            std::vector<float> input(static_cast<std::size_t>(count)), sum(input.size());
            for (std::size_t i = 0; i < input.size(); ++i)
            {
                input[i] = wide(random);
                sum[i] = wide(random);
            }
            // NaN sits near the start and -infinity in the last place, so that longer counts meet
            // them in different parts of a loop. Even with 3 samples the two do not overlap.
            input[1] = std::numeric_limits<float>::quiet_NaN();
            input[count - 1] = -std::numeric_limits<float>::infinity();
            const float gain = 0.7f;
            std::vector<float> scaled(input.size()), clamped(input.size()), summed = sum, added = sum;
            std::vector<float> plainScaled(input.size()), plainClamped(input.size()), plainSummed = sum,
                plainAdded = sum;
            kernels.scale(scaled.data(), input.data(), gain, count);
            clamped = input;
            kernels.clamp(clamped.data(), limit, count);
            std::vector<float> out(input.size());
            // Does two things in one pass: it writes the clamped product to out and adds that same
            // clamped value to the sum.
            kernels.scaleClampInto(out.data(), input.data(), gain, limit, summed.data(), count);
            kernels.addInto(added.data(), input.data(), count);
            std::vector<float> plainOut(input.size());
            for (std::size_t i = 0; i < input.size(); ++i)
            {
                plainScaled[i] = gain * input[i];
                plainClamped[i] = clamp(input[i]);
                plainOut[i] = clamp(gain * input[i]);
                plainSummed[i] += plainOut[i];
                plainAdded[i] += input[i];
            }
            auto same = [](const std::vector<float>& a, const std::vector<float>& b) {
                // Bytes are compared because NaN is unequal to itself under ==, and because ==
                // would take -0 and +0 for the same result.
                return std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
            };
            EXPECT_TRUE(same(scaled, plainScaled));
            EXPECT_TRUE(same(clamped, plainClamped));
            EXPECT_TRUE(same(out, plainOut));
            EXPECT_TRUE(same(summed, plainSummed));
            EXPECT_TRUE(same(added, plainAdded));
        }
    });
}

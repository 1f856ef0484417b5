#include "engine/dsp/mixer/SuperMixer.h"
#include "engine/dsp/tests/TestSources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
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
        EXPECT_EQ(mixer.Init(config), 0);
        EngineMessage sounding;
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
        for (int k = 0; k < 20; ++k)
        {
            source.NextBlock(c.input);
            rig.mixer.Process();
        }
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
    rig.Link(1);
    rig.Link(2);
    a.NextBlock(0.1f);
    b.NextBlock(0.2f);
    c.NextBlock(0.3f);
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
            input.NextBlock([k](int, int i) { return std::sin(0.1f * static_cast<float>(k * B + i)); });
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
    EXPECT_EQ(rig.mixer.Output(0, 1).data[0], 0.0f);
    rig.mixer.Update(EngineMessage{}, SuperMixer::kCodeRunAllVoices);
    rig.mixer.Process();
    EXPECT_EQ(rig.mixer.Output(0, 1).data[0], 0.5f);
    EXPECT_EQ(rig.mixer.Output(0, 31).data[0], 0.5f);
}

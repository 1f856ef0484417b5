/*
 * Drives the output amplifier through its messages and bound inputs, and the soft clipper directly
 * on a buffer. Each amplifier block follows one order: fill the input source, call Process, then
 * read the output. Volume and DC removal carry state from block to block, so the tests first run
 * blocks until a value has settled and measure after that.
 */
#include "engine/dsp/amplifiers/OutputAmp.h"
#include "engine/dsp/amplifiers/SoftClipper.h"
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

// An amplifier with its audio and envelope inputs bound and voice 0 alone sounding, at 0 dB. The
// other voices stay free, which the test of the run modes relies on.
struct AmpRig
{
    explicit AmpRig(float rate = kDefaultSampleRate) : envelope(1)
    {
        ModuleConfig config;
        config.voiceCount = kVoiceSlots;
        // An EXPECT, because gtest's ASSERT macros return from the function and cannot be used in
        // a constructor. A failed Init is recorded and the setup goes on.
        EXPECT_EQ(amp.Init(config), 0);
        amp.SetSampleRate(rate);
        input.BindTo(amp.InputBinding(OutputAmp::kAudio));
        envelope.BindTo(amp.InputBinding(OutputAmp::kEnvelope));
        amp.Flags().AddReader();
        Sound(0, kVoiceSounding);
        Send(OutputAmp::kCodeVolume, 0.0f);
        // The envelope is written once here and Run never refreshes it, so the tests count on it
        // staying at full level.
        envelope.NextBlock(1.0f);
    }

    void Send(int code, float value = 0.0f, int flag = 0)
    {
        EngineMessage message;
        message.f[0] = value;
        message.i[0] = flag;
        amp.Update(message, code);
    }

    // Separate from Send because a voice state also needs the voice number in the message's index.
    void Sound(int voice, std::int32_t state)
    {
        EngineMessage message;
        message.index = voice;
        message.i[0] = state;
        amp.Update(message, OutputAmp::kCodeVoiceState);
    }

    /** Runs blocks with the input and returns voice 0's output. */
    std::vector<float> Run(int blocks, float value)
    {
        // Collects blocks * B samples without gaps, so an index into the result is a time in
        // samples since this call began. The amplifier is not reset between calls.
        std::vector<float> out;
        for (int k = 0; k < blocks; ++k)
        {
            input.NextBlock(value);
            amp.Process();
            out.insert(out.end(), amp.OutputData(0), amp.OutputData(0) + B);
        }
        return out;
    }

    OutputAmp amp;
    TestSignalSource input;
    TestSignalSource envelope;
};
} // namespace

TEST(OutputAmp, DcDecaysWithATwentySevenMillisecondTimeConstantAtEveryRate)
{
    for (const float rate : {44100.0f, 96000.0f})
    {
        AmpRig rig(rate);
        rig.Run(400, 0.0f); // the volume settles
        // A step from 0 to 1 makes the DC removal visible as a decay from 1. The first sample
        // below 1/e marks the time constant, 1 / (16 ln 10) = 27.1 ms, or about 1197 samples at
        // 44100 and 2606 at 96000.
        const std::vector<float> out = rig.Run(200, 1.0f);
        const auto crossing = std::find_if(out.begin(), out.end(), [](float x) { return x < std::exp(-1.0f); });
        // Without a crossing the distance below would just be the length of the run, so the test
        // stops here.
        ASSERT_NE(crossing, out.end());
        const double seconds = static_cast<double>(crossing - out.begin()) / rate;
        EXPECT_NEAR(seconds, 1.0 / (16.0 * std::log(10.0)), 0.0005) << rate;
    }
}

TEST(OutputAmp, VolumeOfMinus100DecibelsGivesOneHundredThousandth)
{
    AmpRig rig;
    // -100 dB is 10^(-100/20) = 1e-5. The way back up to 0 dB gets far fewer blocks, so it also
    // checks that the volume rises quickly.
    rig.Send(OutputAmp::kCodeVolume, -100.0f);
    rig.Run(600, 0.0f);
    EXPECT_NEAR(rig.amp.Volume(), 1e-5f, 1e-8f);
    rig.Send(OutputAmp::kCodeVolume, 0.0f);
    rig.Run(55, 0.0f); // about 50 ms
    EXPECT_GT(rig.amp.Volume(), 0.99f);
}

TEST(OutputAmp, ExponentialAmOfMinusOneAttenuatesByFortyDecibels)
{
    AmpRig rig;
    TestSignalSource modulator(1);
    modulator.NextBlock(-1.0f);
    modulator.BindTo(rig.amp.InputBinding(OutputAmp::kAm));
    rig.Send(OutputAmp::kCodeAmAmount, 1.0f);
    std::vector<float> out;
    for (int k = 0; k < 100; ++k)
    {
        // The phase runs on over k * B + i, so the tone has no jump between blocks.
        rig.input.NextBlock([k](int, int i) { return static_cast<float>(std::sin(2.0 * kPi * 1000.0 * (k * B + i) / 44100.0)); });
        rig.amp.Process();
        // Keeps only the last block, after the gains have settled. 1000 Hz has a period of 44.1
        // samples, so one block of 44 holds nearly a full cycle and its peak.
        out.assign(rig.amp.OutputData(0), rig.amp.OutputData(0) + B);
    }
    // Compares magnitudes but returns the signed sample, hence the fabs in the check.
    const float peak = *std::max_element(out.begin(), out.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); });
    EXPECT_NEAR(std::fabs(peak), 0.01f, 0.0015f);
}

TEST(OutputAmp, AudioRateAmDriveStaysFinite)
{
    AmpRig rig;
    TestSignalSource modulator(0);
    modulator.BindTo(rig.amp.InputBinding(OutputAmp::kAm));
    rig.Send(OutputAmp::kCodeAmAmount, 1.0f);
    for (int k = 0; k < 100; ++k)
    {
        // If the law of the previous test, a factor of 0.01 at -1, went on unlimited, +100 would
        // ask for 10^200, far beyond a float. The output must stay finite all the same.
        modulator.NextBlock([k](int, int i) { return (k + i) % 2 == 0 ? 100.0f : -100.0f; });
        rig.input.NextBlock(0.5f);
        rig.amp.Process();
        for (int i = 0; i < B; ++i)
            ASSERT_TRUE(std::isfinite(rig.amp.OutputData(0)[i]));
    }
}

TEST(OutputAmp, RunAllVoicesThenSoundingOnlyAgain)
{
    AmpRig rig;
    auto block = [&](float value) {
        // Sample 3 of this ramp is 3 * value and never zero, which makes it a usable index for the
        // checks.
        rig.input.NextBlock([value](int, int i) { return value * static_cast<float>(i % 5); });
        rig.amp.Process();
    };
    block(0.1f);
    EXPECT_EQ(rig.amp.OutputData(1)[3], 0.0f) << "voice 1 is free";
    rig.Send(OutputAmp::kCodeRunAllVoices);
    block(0.1f);
    EXPECT_NE(rig.amp.OutputData(1)[3], 0.0f);
    rig.Send(OutputAmp::kCodeRunSoundingVoices);
    // The level changes from 0.1 to 0.3 for the next block, so a voice 1 that was still processed
    // would show a different sample. Its old output is left standing, not cleared.
    const float kept = rig.amp.OutputData(1)[3];
    block(0.3f);
    EXPECT_EQ(rig.amp.OutputData(1)[3], kept) << "free voices are no longer processed";
    EXPECT_NE(rig.amp.OutputData(0)[3], 0.0f);
}

TEST(SoftClipper, LargeInputsLimitNearAtanOfTenAndSmallOnesPassDelayed)
{
    SoftClipper clipper;
    clipper.Init();
    std::vector<float> block(B);
    for (int k = 0; k < 5; ++k)
    {
        // Process works in place, so the block must be filled again before each call.
        std::fill(block.begin(), block.end(), 100.0f);
        clipper.Process(block.data(), B, 0);
    }
    // The filters' DC gain (1.0063) sits on top of atan(10).
    EXPECT_NEAR(block[B - 1], std::atan(10.0f), 0.015f);
    for (int k = 0; k < 3; ++k)
    {
        std::fill(block.begin(), block.end(), -100.0f);
        clipper.Process(block.data(), B, 0);
    }
    EXPECT_NEAR(block[B - 1], -std::atan(10.0f), 0.015f);

    // A small 500 Hz tone through voice 3: same shape, a fixed delay.
    std::vector<float> in, out;
    for (int k = 0; k < 40; ++k)
    {
        // At 0.01 the atan curve bends the tone by only about 3e-7, so what remains to be seen is
        // the filters' delay. Voice 3 has not been used before and carries nothing over from the
        // loud blocks.
        for (int i = 0; i < B; ++i)
            block[i] = 0.01f * static_cast<float>(std::sin(2.0 * kPi * 500.0 * (k * B + i) / 44100.0));
        in.insert(in.end(), block.begin(), block.end());
        clipper.Process(block.data(), B, 3);
        out.insert(out.end(), block.begin(), block.end());
    }
    int bestLag = -1;
    double bestError = 1e9;
    // Takes the largest error at each lag and keeps the lag where it is smallest. 500 Hz has a
    // period of 88.2 samples, so no second match fits into 60 lags.
    for (int lag = 0; lag < 60; ++lag)
    {
        double error = 0.0;
        // Starting at 400 skips the onset and keeps i - lag from going below zero.
        for (std::size_t i = 400; i < out.size(); ++i)
            error = std::max(error, static_cast<double>(std::fabs(out[i] - in[i - lag])));
        if (error < bestError)
        {
            bestError = error;
            bestLag = lag;
        }
    }
    EXPECT_GT(bestLag, 10);
    EXPECT_LT(bestLag, 40);
    // Allows 8 percent of the amplitude. A delay half a sample off a whole lag alone costs about
    // 3.6 percent at 500 Hz.
    EXPECT_LT(bestError, 0.01 * 0.08);
}

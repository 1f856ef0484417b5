// The whole subtractive voice path, through the harness standing in for the core.

#include "engine/dsp/tests/VoicePathHarness.h"

#include "testsupport/ScopedCountingThread.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace Corvane::Processor;
using namespace Corvane::Processor::Test;

namespace
{

// Plays notes through the harness's oscillator, filter, mixer channel and amplifier, and judges
// them by samples, envelope stages and counts. Each test builds its own harness and calls
// BuildVoicePath before the first NoteOn, then mixes note events with RenderBlock. The helper here
// sums the squares of one voice's latest amplifier block, so callers add it up after each render.
double VoiceEnergy(VoicePathHarness& harness, int voice)
{
    double sum = 0.0;
    const float* out = harness.amps[0].OutputData(voice);
    for (int i = 0; i < B; ++i)
        sum += out[i] * out[i];
    return sum;
}
} // namespace

TEST(VoicePath, NotePlaysReleasesAndEndsItsVoice)
{
    VoicePathHarness harness;
    harness.BuildVoicePath();
    harness.SendEnvelopeSettings(VoicePathHarness::kVca1, 2.0f, 50.0f, 0.7f, 20.0f);
    harness.NoteOn(3, 220.0f);
    double energy = 0.0;
    for (int k = 0; k < 100; ++k)
    {
        harness.RenderBlock();
        energy += VoiceEnergy(harness, 3);
    }
    EXPECT_GT(energy, 1.0);
    // Voice 2 was never started, so its output must be exactly zero, not merely quiet.
    EXPECT_EQ(VoiceEnergy(harness, 2), 0.0);
    harness.NoteOff(3);
    // The limit of 300 blocks makes a voice that never ends fail the check below instead of
    // hanging the test.
    for (int k = 0; k < 300 && harness.IsSounding(3); ++k)
        harness.RenderBlock();
    EXPECT_FALSE(harness.IsSounding(3));
    EXPECT_EQ(harness.envelopes[VoicePathHarness::kVca1].Stage(3), EnvelopeStage::Idle);
}

TEST(VoicePath, SampleRateChangeLeavesEveryVoiceFreeAndPlaysAgain)
{
    VoicePathHarness harness;
    harness.BuildVoicePath();
    harness.NoteOn(0, 440.0f);
    for (int k = 0; k < 20; ++k)
        harness.RenderBlock();
    // Voice 1 is pressed and released with no block between, so the rate change meets one key held
    // down and one already up.
    harness.NoteOn(1, 440.0f);
    harness.NoteOff(1);
    harness.SetSampleRate(96000.0f);
    EXPECT_FALSE(harness.IsSounding(0));
    EXPECT_FALSE(harness.IsSounding(1));
    // Every stage was reset to Idle; a key still down attacks again at once.
    EXPECT_EQ(harness.envelopes[VoicePathHarness::kVca1].Stage(0), EnvelopeStage::Attack);
    for (auto& envelope : harness.envelopes)
        EXPECT_EQ(envelope.Stage(1), EnvelopeStage::Idle);
    // The rate change freed voice 0, so it needs a new NoteOn before its energy is measured.
    harness.NoteOn(0, 440.0f);
    double energy = 0.0;
    for (int k = 0; k < 50; ++k)
    {
        harness.RenderBlock();
        energy += VoiceEnergy(harness, 0);
        // An infinite sample would still pass the energy check, as infinity is greater than 1, so
        // each sample is tested by itself.
        for (int i = 0; i < B; ++i)
            ASSERT_TRUE(std::isfinite(harness.amps[0].OutputData(0)[i]));
    }
    EXPECT_GT(energy, 1.0);
}

TEST(VoicePath, ProcessCallsNeverAllocateOrLock)
{
    for (const FilterType type : {FilterType::LowPass, FilterType::LadderLowPass, FilterType::CascadeBandPass})
    {
        VoicePathHarness harness;
        harness.BuildVoicePath(type, true);
        for (int v = 0; v < kVoiceSlots; ++v)
            harness.NoteOn(v, 110.0f * (1.0f + 0.1f * static_cast<float>(v)));
        harness.RenderBlock(); // the first block after initialisation

        // Counting starts after the first block, so building the harness and that block stay out
        // of the totals.
        Corvane::Test::ScopedCountingThread counting;
        for (int k = 0; k < 1000; ++k)
        {
            // Releases fall at k = 50, 150 .. 950 and starts at k = 99, 199 .. 999, so note
            // changes are counted along with steady blocks.
            if (k % 100 == 50)
                harness.NoteOff(k % kVoiceSlots);
            if (k % 100 == 99)
                harness.NoteOn(k % kVoiceSlots, 330.0f);
            harness.RenderBlock();
        }
        EXPECT_EQ(counting.Allocations(), 0) << static_cast<int>(type);
        // Where locks are not counted, a zero would prove nothing, so the check is left out.
        if (Corvane::Test::ScopedCountingThread::LocksCounted())
        {
            EXPECT_EQ(counting.Locks(), 0) << static_cast<int>(type);
        }
        // The rate change is the host's set-up; the blocks after it allocate nothing.
        harness.SetSampleRate(48000.0f);
        // A second counter, created after SetSampleRate, leaves out whatever the rate change
        // itself allocates.
        const Corvane::Test::ScopedCountingThread afterRateChange;
        harness.RenderBlock();
        EXPECT_EQ(afterRateChange.Allocations(), 0) << static_cast<int>(type);
    }
}

// A reader that runs its voices side by side reads a producer's lane rows in
// place of its voice blocks: the rows must hold exactly those blocks, also
// while voices start and end and lanes no longer match voices.
TEST(VoicePath, PublishedLaneRowsHoldEachVoicesOwnBlock)
{
    for (const FilterType type : {FilterType::LowPass, FilterType::LadderLowPass, FilterType::CascadeBandPass})
    {
        VoicePathHarness harness;
        harness.BuildVoicePath(type);
        // The gaps matter: voice 5 is the fourth one started, so a lane index need not equal its
        // voice number.
        for (int v : {0, 1, 2, 5, 9, 31})
            harness.NoteOn(v, 110.0f * (1.0f + 0.1f * static_cast<float>(v)));
        int checked = 0;
        auto check = [&](const ModuleVoiceState& port, int k) {
            // Without published rows there is nothing to compare; the count of checks below keeps
            // such skips from passing unnoticed.
            if (port.rows == nullptr)
                return;
            ++checked;
            for (int i = 0; i < B; ++i)
            {
                // Rows are stored sample by sample: lane 3 of sample 2 lies at 2 * kVoiceSlots +
                // 3.
                const float inRows = port.rows[i * kVoiceSlots + port.rowLane];
                // Comparing bytes is stricter than ==: 0.0 and -0.0 differ here. A failed
                // assertion leaves only the lambda, so the block loop goes on.
                ASSERT_EQ(std::memcmp(&inRows, &port.data[i], sizeof(float)), 0)
                    << "type " << static_cast<int>(type) << " block " << k << " sample " << i;
            }
        };
        for (int k = 0; k < 400; ++k)
        {
            if (k == 100)
                harness.NoteOff(0);
            if (k == 150)
                harness.NoteOff(5);
            if (k == 300)
                harness.NoteOn(0, 440.0f);
            harness.RenderBlock();
            for (int v = 0; v < kVoiceSlots; ++v)
            {
                check(harness.envelopes[VoicePathHarness::kVca1].Output(v), k);
                check(harness.filters[0].Output(v), k);
            }
        }
        // Fails if rows were hardly ever published: over 400 blocks this asks for more than one
        // comparison per block on average.
        EXPECT_GT(checked, 400) << static_cast<int>(type);
    }
}

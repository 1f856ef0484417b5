// The modulation sources inside the render order of the harness that stands
// in for the engine core.

#include "engine/dsp/tests/TestSources.h"
#include "engine/dsp/tests/VoicePathHarness.h"

#include "testsupport/ScopedCountingThread.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

using namespace Corvane::Processor;
using namespace Corvane::Processor::Test;

namespace
{
constexpr int H = kHistoryLength;

// Scans from -H to B - 1, so the pointer must have H readable floats in front of the block. A
// clear that covered the block but not the history before it counts as not zeroed.
bool AllZero(const float* data)
{
    for (int i = -H; i < B; ++i)
        if (data[i] != 0.0f)
            return false;
    return true;
}

// Links the steps into a ring, each naming its successor, with the last one wrapping to step 0.
// The clock settings and the steps go in before the start message, so the sequencer has a complete
// pattern when it begins to run.
void StartSequencer(VoicePathHarness& h)
{
    EngineMessage clock;
    clock.f[StepSequencer::kRateHz] = 20.0f;
    h.SendSequencerClock(clock);
    for (int s = 0; s < StepSequencer::kSteps; ++s)
    {
        EngineMessage step;
        step.index = s;
        step.f[StepSequencer::kRow1Value] = 0.5f;
        step.i[StepSequencer::kWait] = 1;
        step.i[StepSequencer::kNext] = (s + 1) % StepSequencer::kSteps;
        h.sequencer.Update(step, StepSequencer::kCodeStep);
    }
    h.sequencer.Update(EngineMessage{}, StepSequencer::kCodeStart);
}
} // namespace

// Five sources go through one sequence: render until the buffer holds signal, pull the cable,
// check for zeros, then plant a value to show that no second clear follows.
TEST(ModulationPath, LastCableRemovedZeroesBuffersExactlyOnce)
{
    struct Case
    {
        const char* name;
        bool everyBlock; // else: only while active, cleared by the settling pass
        std::function<void(VoicePathHarness&, CableInput&, TestSignalSource&)> patch;
        std::function<void(VoicePathHarness&, CableInput&)> unpatch;
        std::function<float*(VoicePathHarness&)> data;
    };
    const std::vector<Case> cases = {
        {"LFO", true,
         [](VoicePathHarness& h, CableInput& reader, TestSignalSource&) {
             EngineMessage settings;
             settings.f[Lfo::kRateHz] = 3.0f;
             settings.f[Lfo::kWidth] = 0.5f;
             h.SendLfoSettings(0, settings);
             PatchOutput(h.lfos[0], Lfo::kTriangle, reader);
         },
         [](VoicePathHarness& h, CableInput& reader) { UnpatchOutput(h.lfos[0], Lfo::kTriangle, reader); },
         [](VoicePathHarness& h) { return h.lfos[0].Port(Lfo::kTriangle, 0).data; }},
        {"sequencer", true,
         [](VoicePathHarness& h, CableInput& reader, TestSignalSource&) {
             StartSequencer(h);
             h.PatchSequencer(StepSequencer::kValue1, reader);
         },
         [](VoicePathHarness& h, CableInput& reader) { Unpatch(h.sequencer.Flags(), reader); },
         [](VoicePathHarness& h) { return h.sequencer.Port(StepSequencer::kValue1, 0).data; }},
        {"noise", false,
         [](VoicePathHarness& h, CableInput& reader, TestSignalSource&) {
             PatchOutput(h.noise, NoiseSource::kPink2, reader);
         },
         [](VoicePathHarness& h, CableInput& reader) { UnpatchOutput(h.noise, NoiseSource::kPink2, reader); },
         [](VoicePathHarness& h) { return h.noise.Port(NoiseSource::kPink2, 0).data; }},
        {"sample and hold", false,
         [](VoicePathHarness& h, CableInput& reader, TestSignalSource& input) {
             EngineMessage settings;
             settings.f[SampleHold::kRateHz] = 200.0f;
             h.sampleHolds[1].Update(settings, SampleHold::kCodeSettings);
             input.BindTo(h.sampleHolds[1].InputBinding(SampleHold::kSignal));
             Patch(h.sampleHolds[1].Flags(), [&](int v) -> ModuleVoiceState& { return h.sampleHolds[1].Output(v); },
                   reader);
         },
         [](VoicePathHarness& h, CableInput& reader) { Unpatch(h.sampleHolds[1].Flags(), reader); },
         [](VoicePathHarness& h) { return h.sampleHolds[1].Output(0).data; }},
        {"follower", false,
         [](VoicePathHarness& h, CableInput& reader, TestSignalSource& input) {
             input.BindTo(h.followers[3].InputBinding(EnvelopeFollower::kSignal));
             PatchOutput(h.followers[3], EnvelopeFollower::kFollower, reader);
         },
         [](VoicePathHarness& h, CableInput& reader) {
             UnpatchOutput(h.followers[3], EnvelopeFollower::kFollower, reader);
         },
         [](VoicePathHarness& h) { return h.followers[3].Port(EnvelopeFollower::kFollower, 0).data; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The harness, reader and input are new for each case, so no cable, reader count or buffer
        // content carries over from the source tested before.
        auto harness = std::make_unique<VoicePathHarness>();
        CableInput reader;
        TestSignalSource input;
        c.patch(*harness, reader, input);
        harness->NoteOn(0, 220.0f);
        for (int k = 0; k < 30; ++k)
        {
            // Counting samples across blocks keeps the sine continuous: block 1 starts at 0.1 * B,
            // where block 0 left off. Sources that take no input ignore it.
            input.NextBlock([k](int, int i) { return std::sin(0.1f * static_cast<float>(k * B + i)); });
            harness->RenderBlock();
        }
        // The pointer is fetched once and used for the rest of the case, so the later checks look
        // at the same memory the source wrote while it was patched.
        float* data = c.data(*harness);
        // A buffer that never held signal would pass the zero check below without any clearing, so
        // the case stops here.
        ASSERT_FALSE(AllZero(data));

        c.unpatch(*harness, reader);
        harness->RenderBlock();
        if (!c.everyBlock)
        {
            // Such a source is skipped by the render pass once its last reader is gone, and its
            // last samples stay in place until the settling pass clears them.
            EXPECT_FALSE(AllZero(data)); // not called while inactive
            harness->SettlingPass();
        }
        EXPECT_TRUE(AllZero(data));
        // The planted value sits inside the block, where another clear or another rendered block
        // would overwrite it. 0.25 is exact in binary, so plain equality is enough.
        data[3] = 0.25f; // cleared once: later passes leave the buffer alone
        harness->RenderBlock();
        harness->SettlingPass();
        EXPECT_EQ(data[3], 0.25f);
    }
}

// Checks the whole chain from sequencer to oscillator to amplifier: the output must be finite and
// audible, and the oscillator's frequency must follow the pitch the sequencer currently gives.
TEST(ModulationPath, ModulatedVoicePathPlaysAndTheSequencerTunesTheOscillator)
{
    VoicePathHarness harness;
    harness.BuildModulatedVoicePath();
    harness.NoteOn(0, 220.0f);
    double energy = 0.0;
    for (int k = 0; k < 200; ++k)
    {
        harness.RenderBlock();
        for (int i = 0; i < B; ++i)
        {
            const float y = harness.amps[0].OutputData(0)[i];
            ASSERT_TRUE(std::isfinite(y));
            energy += y * y;
        }
    }
    // The sum of squares over 200 blocks; a silent path would leave it at 0.
    EXPECT_GT(energy, 1.0);
    EXPECT_TRUE(harness.sequencer.IsRunning());
    // Output 1 steps through -0.5 .. 0.375: semitone ratios -6 .. +4.5.
    const float ratio = harness.sequencer.PitchRatio(0);
    // Six semitones down is 2^(-6/12) = 0.707 and 4.5 up is 2^(4.5/12) = 1.297, so the limits sit
    // just outside the range the steps can reach.
    EXPECT_GT(ratio, 0.7f);
    EXPECT_LT(ratio, 1.35f);
    // Dividing by the sequencer's ratio must give back the played 220 Hz. The 5 % margin is 11 Hz,
    // less than the roughly 13 Hz to the next semitone, so an oscillator one semitone off fails.
    EXPECT_NEAR(harness.oscillators[0].CurrentFrequency(0) / ratio, 220.0, 220.0 * 0.05);
}

// Patches far more than a usual voice uses, renders one block to get first-time work done, and
// then counts allocations and locks over 1000 blocks with note and tempo changes between them.
TEST(ModulationPath, ProcessCallsNeverAllocateOrLock)
{
    VoicePathHarness harness;
    harness.BuildModulatedVoicePath();
    // Every output of every modulation source read.
    std::vector<std::unique_ptr<CableInput>> readers;
    // The vector owns the readers through pointers because it grows with each call: the inputs
    // themselves stay put, so references already handed to a cable remain valid when the vector
    // reallocates.
    auto reader = [&](PortKind kind = PortKind::Signal) -> CableInput& {
        readers.push_back(std::make_unique<CableInput>(PortKindBit(kind)));
        return *readers.back();
    };
    for (int lfo = 0; lfo < 2; ++lfo)
        for (int k = 0; k < Lfo::kOutputCount; ++k)
            PatchOutput(harness.lfos[lfo], static_cast<Lfo::Output>(k),
                        reader(k == Lfo::kGate ? PortKind::Gate : PortKind::Signal));
    for (int k = 0; k < NoiseSource::kOutputCount; ++k)
        PatchOutput(harness.noise, static_cast<NoiseSource::Output>(k), reader());
    harness.PatchMixer(0, harness.noise.InputBinding(NoiseSource::kLowPassInput));
    harness.PatchMixer(0, harness.noise.InputBinding(NoiseSource::kHighPassInput));
    // Outputs from kClockGate upwards are patched as gates and those below it as signals, so this
    // loop depends on the order of the enumeration.
    for (int k = 0; k < StepSequencer::kOutputCount; ++k)
        harness.PatchSequencer(static_cast<StepSequencer::Output>(k),
                               reader(k >= StepSequencer::kClockGate ? PortKind::Gate : PortKind::Signal));
    // Only the second sample and hold gets a trigger cable and trigger mode; it is driven by the
    // sequencer's clock gate instead of its own rate.
    harness.PatchSequencer(StepSequencer::kClockGate, harness.sampleHolds[1].InputBinding(SampleHold::kTrigger));
    EngineMessage triggered;
    triggered.i[SampleHold::kTriggerMode] = 1;
    harness.sampleHolds[1].Update(triggered, SampleHold::kCodeSettings);
    for (auto& sampleHold : harness.sampleHolds)
    {
        PatchOutput(harness.noise, NoiseSource::kWhite2, sampleHold.InputBinding(SampleHold::kSignal));
        PatchOutput(harness.lfos[1], Lfo::kRandom, sampleHold.InputBinding(SampleHold::kClockFm));
        Patch(sampleHold.Flags(), [&](int v) -> ModuleVoiceState& { return sampleHold.Output(v); }, reader());
    }
    for (auto& follower : harness.followers)
    {
        harness.PatchMixer(0, follower.InputBinding(EnvelopeFollower::kSignal));
        PatchOutput(follower, EnvelopeFollower::kAbove, reader(PortKind::Gate));
        PatchOutput(follower, EnvelopeFollower::kBelow, reader(PortKind::Gate));
    }
    // A follower's gate triggers the second LFO, and below the first LFO modulates its pulse
    // width, so sources also feed one another here and not just the readers.
    PatchOutput(harness.followers[0], EnvelopeFollower::kAbove, harness.lfos[1].InputBinding(Lfo::kTrigger));
    EngineMessage synced;
    synced.i[Lfo::kTempoSync] = 1;
    synced.i[Lfo::kDivision] = 2;
    synced.f[Lfo::kWidth] = 0.3f;
    synced.f[Lfo::kPwmAmount] = 0.5f;
    harness.SendLfoSettings(1, synced);
    PatchOutput(harness.lfos[0], Lfo::kSine, harness.lfos[1].InputBinding(Lfo::kPwm));
    // Every voice slot sounds, each at its own pitch: 110 Hz for voice 0, 121 Hz for voice 1, and
    // so on.
    for (int v = 0; v < kVoiceSlots; ++v)
        harness.NoteOn(v, 110.0f * (1.0f + 0.1f * static_cast<float>(v)));
    harness.RenderBlock(); // the first block after initialisation

    // Counting starts at this declaration. It has to follow the patching and the first block, or
    // their allocations would be counted too.
    Corvane::Test::ScopedCountingThread counting;
    for (int k = 0; k < 1000; ++k)
    {
        // Releases and new notes fall between blocks inside the counted span. With 32 slots, k =
        // 50 releases voice 18 and k = 99 starts voice 3 again while it still sounds.
        if (k % 100 == 50)
            harness.NoteOff(k % kVoiceSlots);
        if (k % 100 == 99)
            harness.NoteOn(k % kVoiceSlots, 330.0f);
        // Tempo changes at k = 0, 250, 500 and 750, to 100, 102.5, 105 and 107.5, which reach the
        // tempo-synced LFO while counting is on.
        if (k % 250 == 0)
            harness.SetTempo(100.0f + static_cast<float>(k) * 0.01f);
        harness.RenderBlock();
    }
    EXPECT_EQ(counting.Allocations(), 0);
    // Where locks are not counted, a zero would prove nothing, so the check is left out.
    if (Corvane::Test::ScopedCountingThread::LocksCounted())
    {
        EXPECT_EQ(counting.Locks(), 0);
    }
    // The rate change is the host's set-up; the blocks after it allocate nothing.
    harness.SetSampleRate(48000.0f);
    // A second counter is needed because the first one is still running and has seen whatever
    // SetSampleRate allocated.
    const Corvane::Test::ScopedCountingThread afterRateChange;
    harness.RenderBlock();
    EXPECT_EQ(afterRateChange.Allocations(), 0);
}

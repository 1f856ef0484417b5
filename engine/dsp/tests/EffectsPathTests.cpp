// The effects inside the engine's block: per-voice effects in their place in
// the render order, the trigger delay, and both output paths.

#include "engine/dsp/tests/EffectSettings.h"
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

void SendVowel(VoicePathHarness& h, float position)
{
    EngineMessage message;
    message.f[0] = position;
    h.formant.Update(message, FormantFilter::kCodeVowel);
}

/** Every per-voice effect fed by oscillator 1 and read by a mixer channel
    (2 formant, 3 ring modulator, 4 frequency shifter up), the trigger delay
    on the keyboard gate, and both output paths with every effect on. */
void BuildEffectsPatch(VoicePathHarness& h)
{
    h.BuildVoicePath();
    h.PatchAmpFromMixer(1, 0);
    h.PatchOscillator(0, Oscillator::kRamp, h.formant.InputBinding(FormantFilter::kAudio));
    h.PatchOscillator(0, Oscillator::kRamp, h.ringModulator.InputBinding(RingModulator::kAudio));
    h.PatchOscillator(0, Oscillator::kRamp, h.frequencyShifter.InputBinding(FrequencyShifter::kAudio));
    // Audio-rate FM of the shifter.
    h.PatchOscillator(0, Oscillator::kPulse, h.frequencyShifter.InputBinding(FrequencyShifter::kFm1));
    h.PatchFormant(h.mixer.InputBinding(2));
    h.PatchRingModulator(h.mixer.InputBinding(3));
    PatchOutput(h.frequencyShifter, FrequencyShifter::kUp, h.mixer.InputBinding(4));
    h.keyboard.BindTo(h.triggerDelay.InputBinding(TriggerDelay::kInput1));
    h.PatchTriggerDelay(TriggerDelay::kOutput1, h.envelopes[VoicePathHarness::kAux1 + 1].TriggerInput());
    SendVowel(h, 0.45f);

    EngineMessage ring;
    ring.f[0] = 300.0f;
    ring.f[1] = 0.8f;
    ring.i[0] = 1; // oversampling
    h.ringModulator.Update(ring, RingModulator::kCodeSettings);
    EngineMessage trigger;
    trigger.f[0] = 5.0f;
    trigger.f[1] = 8.0f;
    trigger.i[0] = TriggerDelay::kSeries;
    h.triggerDelay.Update(trigger, TriggerDelay::kCodeSettings);

    for (auto& path : h.paths)
    {
        for (int band = 0; band < ResonatorBank::kBands; ++band)
            path.resonator.SetBand(band, 0.6f, band % 2 == 0 ? 4.0f : -3.0f);
        Send(path.chorus, RichChorus());
        Send(path.phaser, SweptPhaser());
        Send(path.delay, EchoDelay());
        path.resonatorOn = path.effectSlotOn = path.delayOn = true;
        path.pan = 0.3f;
    }
}

float Energy(const float* data)
{
    float sum = 0.0f;
    for (int i = 0; i < B; ++i)
        sum += data[i] * data[i];
    return sum;
}
} // namespace

TEST(EffectsPath, EffectsSoundInTheVoicePathAndOnBothOutputPaths)
{
    auto h = std::make_unique<VoicePathHarness>();
    BuildEffectsPatch(*h);
    h->NoteOn(2, 220.0f);
    float formant = 0.0f, ring = 0.0f, shifter = 0.0f, left = 0.0f, right = 0.0f;
    for (int k = 0; k < 100; ++k)
    {
        h->RenderBlock();
        formant += Energy(h->formant.Output(2).data);
        ring += Energy(h->ringModulator.OutputData(2));
        shifter += Energy(h->frequencyShifter.OutputData(FrequencyShifter::kUp, 2));
        for (const auto& path : h->paths)
        {
            left += Energy(path.left.data());
            right += Energy(path.right.data());
        }
        for (int i = 0; i < B; ++i)
            ASSERT_TRUE(std::isfinite(h->paths[1].left[i]) && std::isfinite(h->paths[0].right[i]));
    }
    EXPECT_GT(formant, 1.0f);
    EXPECT_GT(ring, 1.0f);
    EXPECT_GT(shifter, 1.0f);
    EXPECT_GT(left, 1.0f);
    EXPECT_GT(right, 1.0f);
    EXPECT_EQ(Energy(h->formant.Output(1).data), 0.0f) << "a voice that does not sound";
    // Audio outputs: readers take them per sample, never once per block.
    EXPECT_EQ(h->formant.Output(7).controlFlag, 0);
    EXPECT_EQ(h->ringModulator.Output(7).controlFlag, 0);
    EXPECT_EQ(h->frequencyShifter.Port(FrequencyShifter::kDown, 7).controlFlag, 0);
}

TEST(EffectsPath, LastCableRemovedZeroesEffectBuffersExactlyOnce)
{
    struct Case
    {
        const char* name;
        std::function<float*(VoicePathHarness&)> data;
        std::function<void(VoicePathHarness&)> unpatch;
    };
    const std::vector<Case> cases = {
        {"formant", [](VoicePathHarness& h) { return h.formant.Output(0).data; },
         [](VoicePathHarness& h) { Unpatch(h.formant.Flags(), h.mixer.InputBinding(2)); }},
        {"ring modulator", [](VoicePathHarness& h) { return h.ringModulator.Output(0).data; },
         [](VoicePathHarness& h) { Unpatch(h.ringModulator.Flags(), h.mixer.InputBinding(3)); }},
        {"frequency shifter",
         [](VoicePathHarness& h) { return h.frequencyShifter.Port(FrequencyShifter::kMix, 0).data; },
         [](VoicePathHarness& h) { UnpatchOutput(h.frequencyShifter, FrequencyShifter::kUp, h.mixer.InputBinding(4)); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto h = std::make_unique<VoicePathHarness>();
        BuildEffectsPatch(*h);
        h->NoteOn(0, 330.0f);
        for (int k = 0; k < 20; ++k)
            h->RenderBlock();
        float* data = c.data(*h);
        ASSERT_NE(data[B - 1], 0.0f);

        c.unpatch(*h);
        h->RenderBlock();
        EXPECT_NE(data[B - 1], 0.0f) << "not called while inactive";
        h->SettlingPass();
        for (int i = -H; i < B; ++i)
            ASSERT_EQ(data[i], 0.0f) << "sample " << i;
        data[5] = 0.25f; // survives: the clear happened once
        h->SettlingPass();
        EXPECT_EQ(data[5], 0.25f);
    }
}

TEST(EffectsPath, TriggerDelayClearsItsGatesOnceAfterItsLastCable)
{
    auto h = std::make_unique<VoicePathHarness>();
    BuildEffectsPatch(*h);
    h->NoteOn(0, 330.0f);
    for (int k = 0; k < 20; ++k)
        h->RenderBlock();
    ASSERT_EQ(h->triggerDelay.Gate(TriggerDelay::kOutput1, 0).level, 1);
    ASSERT_EQ(h->triggerDelay.Gate(TriggerDelay::kOutput2, 0).level, 1);

    Unpatch(h->triggerDelay.Flags(), h->envelopes[VoicePathHarness::kAux1 + 1].TriggerInput());
    h->RenderBlock(); // called every block: clears at once
    for (const auto output : {TriggerDelay::kOutput1, TriggerDelay::kOutput2})
    {
        EXPECT_EQ(h->triggerDelay.Gate(output, 0).level, 0);
        EXPECT_EQ(h->triggerDelay.Gate(output, 0).anyVoiceLevel, 0);
    }
    // Re-patched, it counts its delays from the start again.
    h->PatchTriggerDelay(TriggerDelay::kOutput1, h->envelopes[VoicePathHarness::kAux1 + 1].TriggerInput());
    h->RenderBlock();
    EXPECT_EQ(h->triggerDelay.Gate(TriggerDelay::kOutput1, 0).level, 0);
}

TEST(EffectsPath, SelectorStopsTheChorusWithoutClearingItsLines)
{
    auto h = std::make_unique<VoicePathHarness>();
    BuildEffectsPatch(*h);
    for (auto& path : h->paths)
        path.delayOn = path.resonatorOn = false;
    h->NoteOn(0, 330.0f);
    for (int k = 0; k < 30; ++k)
        h->RenderBlock();
    // The phaser takes the slot while the paths fall silent.
    h->chorusSelected = false;
    h->pathGain = 0.0f;
    for (int k = 0; k < 4; ++k)
        h->RenderBlock();
    EXPECT_EQ(Energy(h->paths[0].left.data()), 0.0f);
    // Back on the chorus: its taps still read what it was given before.
    h->chorusSelected = true;
    h->RenderBlock();
    EXPECT_GT(Energy(h->paths[0].left.data()), 1.0e-3f);
}

TEST(EffectsPath, ProcessCallsNeverAllocateOrLockBeforeOrAfterRateChanges)
{
    auto h = std::make_unique<VoicePathHarness>();
    BuildEffectsPatch(*h);
    for (int v = 0; v < kVoiceSlots; ++v)
        h->NoteOn(v, 110.0f * (1.0f + 0.1f * static_cast<float>(v)));
    h->RenderBlock(); // the first block after initialisation

    const auto expectNone = [](const Corvane::Test::ScopedCountingThread& counting) {
        EXPECT_EQ(counting.Allocations(), 0);
        if (Corvane::Test::ScopedCountingThread::LocksCounted())
        {
            EXPECT_EQ(counting.Locks(), 0);
        }
    };
    {
        Corvane::Test::ScopedCountingThread counting;
        for (int k = 0; k < 1000; ++k)
        {
            if (k % 100 == 50)
                h->NoteOff(k % kVoiceSlots);
            if (k % 100 == 99)
                h->NoteOn(k % kVoiceSlots, 330.0f);
            if (k % 250 == 125)
                h->chorusSelected = !h->chorusSelected;
            if (k % 100 == 10)
            {
                SendVowel(*h, 0.1f * static_cast<float>(k % 10));
                h->paths[k % 2].resonator.SetBand(k % ResonatorBank::kBands, 0.3f, 6.0f);
            }
            h->RenderBlock();
        }
        expectNone(counting);
    }
    // A rate change is the host's set-up: the delay memories are sized for
    // the new rate there, and the blocks after it allocate nothing.
    for (const float rate : {96000.0f, 48000.0f, 44100.0f})
    {
        h->SetSampleRate(rate);
        Corvane::Test::ScopedCountingThread counting;
        for (int v = 0; v < 4; ++v)
            h->NoteOn(v, 220.0f);
        for (int k = 0; k < 20; ++k)
            h->RenderBlock();
        expectNone(counting);
    }
    EXPECT_EQ(h->paths[1].delay.Line(0).Capacity(), 132303);
}

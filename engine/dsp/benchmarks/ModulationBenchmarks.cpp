// Cost of the modulation sources. "voice_block" is the time of one 44-sample
// block of one voice (noise, sample-and-hold, follower); "block" is one whole
// engine block (the global LFO and sequencer, and the modulated voice path of
// 32 sounding voices, whose budget is 1/50 of 44 / 44100 s, about 20 us).

#include "engine/dsp/benchmarks/BenchmarkCounters.h"
#include "engine/dsp/tests/TestSources.h"
#include "engine/dsp/tests/VoicePathHarness.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace Corvane::Processor;
using namespace Corvane::Processor::Test;

namespace
{
// Times the modulation sources one by one and then a voice path that uses them. Outputs are
// patched to local cable inputs, whose accepted port kind must match the output: a default
// CableInput takes signals only and leaves a gate port unbound. Those inputs have to stay at a
// fixed address once patched, which is why the vectors holding them are sized or reserved
// beforehand. Patching, settings and voice states precede the timed loop, and input signals are
// generated once and reused by later iterations.
constexpr int B = kBlockLength;

// A sine of amplitude 0.8 with a period of about 90 samples, roughly 491 Hz at the default rate.
// Each voice is 13 samples ahead of the one before, so voices do not cross a level together: at i
// = 0, voice 0 returns 0 and voice 1 about 0.63. It keeps no state, so equal arguments give equal
// samples.
float Sine(int voice, int i)
{
    return 0.8f * std::sin(0.07f * static_cast<float>(i + 13 * voice));
}

void BM_Lfo(benchmark::State& state)
{
    auto harness = std::make_unique<VoicePathHarness>();
    Lfo& lfo = harness->lfos[0];
    // Created at full size before patching, so no later growth can move an input that is already
    // connected.
    std::vector<CableInput> readers(Lfo::kOutputCount);
    // Must be replaced before the patch loop, because a default input would refuse the gate port.
    readers[Lfo::kGate] = CableInput(PortKindBit(PortKind::Gate));
    for (int k = 0; k < Lfo::kOutputCount; ++k)
        PatchOutput(lfo, static_cast<Lfo::Output>(k), readers[k]);
    TestSignalSource modulator(1, true);
    modulator.NextBlock(0.3f);
    // One constant source drives both modulation inputs; the non-zero amounts set below give that
    // signal an effect.
    modulator.BindTo(lfo.InputBinding(Lfo::kFm));
    modulator.BindTo(lfo.InputBinding(Lfo::kPwm));
    EngineMessage settings;
    settings.f[Lfo::kRateHz] = 4.0f;
    settings.f[Lfo::kWidth] = 0.3f;
    settings.f[Lfo::kFadeMs] = 500.0f;
    settings.f[Lfo::kFmAmount] = 0.2f;
    settings.f[Lfo::kPwmAmount] = 0.2f;
    harness->SendLfoSettings(0, settings);
    WriteVoiceStates(lfo, Lfo::kCodeVoiceState, kVoiceSounding);
    for (auto _ : state)
    {
        lfo.Process();
        benchmark::DoNotOptimize(lfo.Port(Lfo::kSine, 31).data[0]);
    }
    TimePerUnit(state, "block", 1);
}
BENCHMARK(BM_Lfo);

void BM_NoiseSource(benchmark::State& state)
{
    auto harness = std::make_unique<VoicePathHarness>();
    NoiseSource& noise = harness->noise;
    // The default kind is enough here, as these outputs are patched as signals without exception.
    std::vector<CableInput> readers(NoiseSource::kOutputCount);
    for (int k = 0; k < NoiseSource::kOutputCount; ++k)
        PatchOutput(noise, static_cast<NoiseSource::Output>(k), readers[k]);
    TestSignalSource input;
    input.NextBlock(Sine);
    // Both filter inputs share one source, so the low-pass and the high-pass are fed the same
    // sine.
    input.BindTo(noise.InputBinding(NoiseSource::kLowPassInput));
    input.BindTo(noise.InputBinding(NoiseSource::kHighPassInput));
    EngineMessage frequencies;
    frequencies.f[NoiseSource::kLowPassHz] = 2000.0f;
    frequencies.f[NoiseSource::kHighPassHz] = 200.0f;
    noise.Update(frequencies, NoiseSource::kCodeFrequencies);
    WriteVoiceStates(noise, NoiseSource::kCodeVoiceState, kVoiceSounding);
    for (auto _ : state)
    {
        noise.Process();
        benchmark::DoNotOptimize(noise.Port(NoiseSource::kPink2, 31).data[0]);
    }
    TimePerUnit(state, "voice_block", kVoiceSlots);
}
BENCHMARK(BM_NoiseSource);

void BM_SampleHold(benchmark::State& state)
{
    auto harness = std::make_unique<VoicePathHarness>();
    SampleHold& sampleHold = harness->sampleHolds[0];
    CableInput reader;
    // The explicit reference return type matters: without it the lambda would return a copy of the
    // port, and the reader would not be patched to the module's own state.
    Patch(sampleHold.Flags(), [&](int v) -> ModuleVoiceState& { return sampleHold.Output(v); }, reader);
    TestSignalSource input;
    input.NextBlock(Sine);
    input.BindTo(sampleHold.InputBinding(SampleHold::kSignal));
    EngineMessage settings;
    // 200 Hz is a period of 220.5 samples, about five blocks, and a 2 ms glide is about 88
    // samples, or two blocks. The average therefore mixes blocks with and without a glide.
    settings.f[SampleHold::kRateHz] = 200.0f;
    settings.f[SampleHold::kGlideMs] = 2.0f;
    sampleHold.Update(settings, SampleHold::kCodeSettings);
    WriteVoiceStates(sampleHold, SampleHold::kCodeVoiceState, kVoiceSounding);
    for (auto _ : state)
    {
        sampleHold.Process();
        benchmark::DoNotOptimize(sampleHold.Output(31).data[0]);
    }
    TimePerUnit(state, "voice_block", kVoiceSlots);
}
BENCHMARK(BM_SampleHold);

void BM_StepSequencer(benchmark::State& state)
{
    auto harness = std::make_unique<VoicePathHarness>();
    StepSequencer& sequencer = harness->sequencer;
    std::vector<CableInput> readers;
    // Reserving up front keeps emplace_back from reallocating, which would move inputs that
    // PatchSequencer has already been given.
    readers.reserve(StepSequencer::kOutputCount);
    for (int k = 0; k < StepSequencer::kOutputCount; ++k)
    {
        // Relies on the order of the Output enumeration: everything from kClockGate on is a gate
        // and everything before it a signal. A new output placed on the wrong side would get an
        // input that refuses it.
        readers.emplace_back(PortKindBit(k >= StepSequencer::kClockGate ? PortKind::Gate : PortKind::Signal));
        harness->PatchSequencer(static_cast<StepSequencer::Output>(k), readers.back());
    }
    EngineMessage clock;
    clock.f[StepSequencer::kRateHz] = 50.0f; // a tick every 20 blocks
    // The smoothing slots are consecutive, so the offsets 0 and 3 address the first and fourth;
    // the others keep the message's default of 0.
    clock.f[StepSequencer::kSmoothing1Ms + 0] = 5.0f;
    clock.f[StepSequencer::kSmoothing1Ms + 3] = 20.0f;
    clock.i[StepSequencer::kOutput4Mode] = 5;
    harness->SendSequencerClock(clock);
    for (int s = 0; s < StepSequencer::kSteps; ++s)
    {
        EngineMessage step;
        step.index = s;
        // The value rises by 0.2 per step and falls by 0.2 per row: step 0 gives row 0 a value of
        // -0.5, and step 7 gives it 0.9. Neighbouring steps thus always differ, and smoothing has
        // a change to work on.
        for (int r = 0; r < StepSequencer::kRows; ++r)
            step.f[StepSequencer::kRow1Value + r] = 0.2f * static_cast<float>(s - r) - 0.5f;
        step.i[StepSequencer::kWait] = 1 + s % 2;
        // Steps advance in order except after step 7, which picks its successor at random. The
        // wait alternates between 1 for even steps and 2 for odd ones.
        step.i[StepSequencer::kNext] = s == 7 ? StepSequencer::kNextRandom : s + 1;
        sequencer.Update(step, StepSequencer::kCodeStep);
    }
    // Sent last, so the sequence starts with its clock and steps already set.
    sequencer.Update(EngineMessage{}, StepSequencer::kCodeStart);
    for (auto _ : state)
    {
        sequencer.Process();
        benchmark::DoNotOptimize(sequencer.PitchRatio(3));
    }
    TimePerUnit(state, "block", 1);
}
BENCHMARK(BM_StepSequencer);

void BM_EnvelopeFollower(benchmark::State& state)
{
    const bool audioRateControl = state.range(0) != 0;
    auto harness = std::make_unique<VoicePathHarness>();
    EnvelopeFollower& follower = harness->followers[0];
    CableInput output;
    // The two comparison outputs are gates and need inputs that accept that kind.
    CableInput above(PortKindBit(PortKind::Gate));
    CableInput below(PortKindBit(PortKind::Gate));
    PatchOutput(follower, EnvelopeFollower::kFollower, output);
    PatchOutput(follower, EnvelopeFollower::kAbove, above);
    PatchOutput(follower, EnvelopeFollower::kBelow, below);
    TestSignalSource input;
    input.NextBlock(Sine);
    input.BindTo(follower.InputBinding(EnvelopeFollower::kSignal));
    // With argument 1 the same sine also drives the control input; with 0 that input stays
    // unbound, so the two runs show what reading it costs.
    if (audioRateControl)
        input.BindTo(follower.InputBinding(EnvelopeFollower::kControl));
    EngineMessage settings;
    settings.f[EnvelopeFollower::kTimeMs] = 10.0f;
    // -6 dB is a level of about 0.5, below the sine's peak of 0.8.
    settings.f[EnvelopeFollower::kThresholdDb] = -6.0f;
    follower.Update(settings, EnvelopeFollower::kCodeSettings);
    WriteVoiceStates(follower, EnvelopeFollower::kCodeVoiceState, kVoiceSounding);
    for (auto _ : state)
    {
        follower.Process();
        benchmark::DoNotOptimize(follower.Port(EnvelopeFollower::kFollower, 31).data[0]);
    }
    TimePerUnit(state, "voice_block", kVoiceSlots);
}
BENCHMARK(BM_EnvelopeFollower)->ArgName("audio_rate_control")->Arg(0)->Arg(1);

void BM_ModulatedVoicePath(benchmark::State& state)
{
    auto harness = std::make_unique<VoicePathHarness>();
    harness->BuildModulatedVoicePath();
    // Envelope, pitches and warm-up match those of the plain voice-path benchmark, so their
    // "block" figures can be compared to estimate the price of modulation.
    harness->SendEnvelopeSettings(VoicePathHarness::kVca1, 5.0f, 200.0f, 0.8f, 100.0f);
    for (int v = 0; v < kVoiceSlots; ++v)
        harness->NoteOn(v, 55.0f * std::pow(2.0f, static_cast<float>(v) / 7.0f));
    // Skips about 50 ms of audio at the default rate, keeping the start of the notes out of the
    // timed blocks.
    for (int k = 0; k < 50; ++k)
        harness->RenderBlock();
    for (auto _ : state)
    {
        harness->RenderBlock();
        benchmark::DoNotOptimize(harness->amps[0].OutputData(0)[0]);
    }
    EngineBlockCounters(state);
}
BENCHMARK(BM_ModulatedVoicePath);
} // namespace

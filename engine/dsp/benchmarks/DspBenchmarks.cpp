// Cost of the subtractive voice path's modules. The counter "voice_block" is
// the time of one 44-sample block of one voice; "block" in the voice-path
// benchmarks is one whole engine block of 32 sounding voices (the budget is
// 1/50 of 44 / 44100 s, about 20 us).

#include "engine/dsp/benchmarks/BenchmarkCounters.h"
#include "engine/dsp/tests/TestSources.h"
#include "engine/dsp/tests/VoicePathHarness.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace Corvane::Processor;
using namespace Corvane::Processor::Test;

namespace
{
// Times single modules of the voice path, then the assembled path, with one rendered block per
// loop iteration. A benchmark builds a fresh harness, wires the inputs, sends settings as
// EngineMessage records and only then enters the timed loop, so set-up stays out of the figures.
// Counters are attached after the loop and turn iteration time into time per voice block. The
// benchmark library may call a function several times while it searches for an iteration count;
// the harness is rebuilt on such calls, while the noise seed carries on.
constexpr int B = kBlockLength;

// Divides the time of an iteration by the voices it rendered: with the default of 32, an iteration
// of 3.2 us is reported as 100 ns. A benchmark that runs fewer voices has to pass its own number.
void PerVoiceBlock(benchmark::State& state, int voices = kVoiceSlots)
{
    TimePerUnit(state, "voice_block", voices);
}

// Linear congruential generator whose seed lives across calls and wraps modulo 2^32 by unsigned
// arithmetic. The shift keeps the top 24 bits, which a float holds exactly, so the result lies in
// [-0.5, 0.5). The first call with voice 0 and i 0 gives seed 1015568748, then 3967065 after the
// shift, and returns about -0.2635.
float Noise(int voice, int i)
{
    static unsigned seed = 1;
    seed = seed * 1664525u + 1013904223u + static_cast<unsigned>(voice + i);
    return static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
}

void BM_Envelope(benchmark::State& state)
{
    auto harness = std::make_unique<VoicePathHarness>();
    Envelope& envelope = harness->envelopes[VoicePathHarness::kAux1];
    harness->keyboard.BindTo(envelope.TriggerInput());
    // No cable is patched to the output in this benchmark, so a reader is registered directly on
    // the flags.
    envelope.Flags().AddReader();
    EngineMessage message;
    message.f[Envelope::kAttackMs] = 5.0f;
    message.f[Envelope::kSlopeMs] = 20.0f;
    message.f[Envelope::kDecayMs] = 50.0f;
    message.f[Envelope::kReleaseMs] = 30.0f;
    message.f[Envelope::kSlopeLevel] = 0.8f;
    message.f[Envelope::kSustainLevel] = 0.5f;
    message.i[Envelope::kLoop] = 1; // keeps every stage in the mix
    envelope.Update(message, Envelope::kCodeSettings);
    // The gates go on once and are not released; the loop switch set above is what keeps the
    // stages changing.
    for (int v = 0; v < kVoiceSlots; ++v)
        harness->keyboard.GateOn(v);
    for (auto _ : state)
    {
        envelope.ProcessOrClear();
        // Runs inside the timed loop, so the keyboard's end-of-block work is part of the reported
        // figure.
        harness->keyboard.EndOfBlock();
        // Consuming a sample of the result stops the compiler from treating the rendered block as
        // unused.
        benchmark::DoNotOptimize(envelope.OutputData(0)[0]);
    }
    PerVoiceBlock(state);
}
BENCHMARK(BM_Envelope);

void BM_Oscillator(benchmark::State& state)
{
    const bool audioRateFm = state.range(0) != 0;
    auto harness = std::make_unique<VoicePathHarness>();
    Oscillator& oscillator = harness->oscillators[0];
    CableInput ramp, pulse;
    harness->PatchOscillator(0, Oscillator::kRamp, ramp);
    harness->PatchOscillator(0, Oscillator::kPulse, pulse);
    TestSignalSource modulator(0);
    // With argument 0 the FM input stays unbound, so the two registered runs differ by the cost of
    // modulation.
    if (audioRateFm)
    {
        modulator.BindTo(oscillator.InputBinding(Oscillator::kFm1));
        EngineMessage amounts;
        amounts.f[0] = 0.05f;
        oscillator.Update(amounts, Oscillator::kCodeFmAmounts);
    }
    for (int v = 0; v < kVoiceSlots; ++v)
    {
        EngineMessage message;
        message.index = v;
        message.i[0] = kVoiceSounding;
        // Spreads the voices a semitone apart, from 110 Hz at voice 0 through 220 Hz at voice 12
        // to about 659 Hz at voice 31, so they do not run in step.
        message.f[0] = 110.0f * std::pow(2.0f, static_cast<float>(v) / 12.0f);
        message.f[1] = 0.3f;
        oscillator.Update(message, Oscillator::kCodeVoice);
    }
    int block = 0;
    for (auto _ : state)
    {
        if (audioRateFm)
        {
            // Computing the modulator's sines is test work, so the clock stops for it. The block
            // number keeps the sine's phase continuous: block 1 starts at sample 44, where block 0
            // ended.
            state.PauseTiming();
            modulator.NextBlock([block](int, int i) { return std::sin(0.3f * static_cast<float>(block * B + i)); });
            state.ResumeTiming();
        }
        oscillator.Process();
        ++block;
        benchmark::DoNotOptimize(oscillator.Port(Oscillator::kRamp, 0).data[0]);
    }
    PerVoiceBlock(state);
}
BENCHMARK(BM_Oscillator)->ArgName("audio_rate_fm")->Arg(0)->Arg(1);

void BM_MultimodeFilter(benchmark::State& state)
{
    const auto type = static_cast<FilterType>(state.range(0));
    auto harness = std::make_unique<VoicePathHarness>();
    MultimodeFilter& filter = harness->filters[0];
    TestSignalSource input;
    // Filled once, so the timed iterations filter the same block of noise again and again.
    input.NextBlock(Noise);
    input.BindTo(filter.InputBinding(MultimodeFilter::kAudio));
    filter.Flags().AddReader();
    for (int v = 0; v < kVoiceSlots; ++v)
    {
        EngineMessage message;
        message.index = v;
        message.f[0] = 500.0f + 100.0f * static_cast<float>(v);
        message.f[1] = 8.0f;
        message.f[2] = 0.3f;
        // Slot i[0] has two meanings here: the filter type for the refresh, then the voice state
        // for the gate message. The refresh must therefore be sent before the slot is overwritten.
        message.i[0] = static_cast<int>(type);
        filter.Update(message, MultimodeFilter::kCodeVoiceRefresh);
        message.i[0] = kVoiceSounding;
        filter.Update(message, MultimodeFilter::kCodeGate);
    }
    for (auto _ : state)
    {
        filter.Process();
        benchmark::DoNotOptimize(filter.Output(0).data[0]);
    }
    PerVoiceBlock(state);
}
BENCHMARK(BM_MultimodeFilter)
    ->ArgName("type")
    ->Arg(static_cast<int>(FilterType::LowPass))
    ->Arg(static_cast<int>(FilterType::LadderLowPass))
    ->Arg(static_cast<int>(FilterType::CascadeBandPass));

void BM_MixerChannel(benchmark::State& state)
{
    auto harness = std::make_unique<VoicePathHarness>();
    SuperMixer& mixer = harness->mixer;
    TestSignalSource input;
    input.NextBlock(Noise);
    input.BindTo(mixer.InputBinding(0));
    mixer.Flags(0).AddReader();
    mixer.Update(EngineMessage{}, SuperMixer::kCodeRunAllVoices);
    for (auto _ : state)
    {
        mixer.Process();
        benchmark::DoNotOptimize(mixer.Output(0, 0).data[0]);
    }
    PerVoiceBlock(state);
}
BENCHMARK(BM_MixerChannel);

void BM_OutputAmp(benchmark::State& state)
{
    auto harness = std::make_unique<VoicePathHarness>();
    OutputAmp& amp = harness->amps[0];
    TestSignalSource input, envelope(1);
    input.NextBlock(Noise);
    envelope.NextBlock(0.8f);
    input.BindTo(amp.InputBinding(OutputAmp::kAudio));
    envelope.BindTo(amp.InputBinding(OutputAmp::kEnvelope));
    amp.Flags().AddReader();
    EngineMessage message;
    message.i[0] = static_cast<int>(state.range(0));
    amp.Update(message, OutputAmp::kCodeClip);
    amp.Update(message, OutputAmp::kCodeRunAllVoices);
    for (auto _ : state)
    {
        amp.Process();
        benchmark::DoNotOptimize(amp.OutputData(0)[0]);
    }
    PerVoiceBlock(state);
}
BENCHMARK(BM_OutputAmp)->ArgName("clip")->Arg(0)->Arg(1);

// Renders the whole path with 32 notes held. The notes start at 55 Hz and rise an octave every
// seven voices, up to about 1184 Hz at voice 31.
void BM_VoicePath(benchmark::State& state)
{
    const auto type = static_cast<FilterType>(state.range(0));
    const bool clip = state.range(1) != 0;
    auto harness = std::make_unique<VoicePathHarness>();
    harness->BuildVoicePath(type, clip);
    harness->SendEnvelopeSettings(VoicePathHarness::kVca1, 5.0f, 200.0f, 0.8f, 100.0f);
    for (int v = 0; v < kVoiceSlots; ++v)
        harness->NoteOn(v, 55.0f * std::pow(2.0f, static_cast<float>(v) / 7.0f));
    // Renders 50 blocks untimed, which is 2200 samples or about 50 ms at the default rate, so the
    // note starts fall outside the measurement.
    for (int k = 0; k < 50; ++k)
        harness->RenderBlock();
    for (auto _ : state)
    {
        harness->RenderBlock();
        benchmark::DoNotOptimize(harness->amps[0].OutputData(0)[0]);
    }
    PerVoiceBlock(state);
    // Adds the whole-block view to the per-voice one. A block lasts about 998 us of audio, so a
    // render time of 20 us shows as a realtime_factor near 50.
    EngineBlockCounters(state);
}
// The combinations are listed by hand rather than as a full product, so clipping is timed with the
// low-pass type only.
BENCHMARK(BM_VoicePath)
    ->ArgNames({"type", "clip"})
    ->Args({static_cast<int>(FilterType::LowPass), 0})
    ->Args({static_cast<int>(FilterType::LadderLowPass), 0})
    ->Args({static_cast<int>(FilterType::LowPass), 1});
} // namespace

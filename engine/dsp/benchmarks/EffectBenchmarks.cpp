// Cost of the effects. Per-voice effects report "voice_block" (one 44-sample
// block of one voice; the iteration itself is 32 sounding voices), output-path
// effects "path_block" (one block of one output path), the trigger delay
// "block". BM_VoicePathWithOutputEffects is the subtractive voice path at 32
// voices plus resonator bank (all bands), chorus type 2 and stereo delay on
// both output paths: its "block" is one whole engine block (the budget is
// 1/50 of 44 / 44100 s, about 20 us).

#include "engine/dsp/tests/EffectSettings.h"
#include "engine/dsp/benchmarks/BenchmarkCounters.h"
#include "engine/dsp/tests/TestSources.h"
#include "engine/dsp/tests/VoicePathHarness.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

using namespace Corvane::Processor;
using namespace Corvane::Processor::Test;

namespace
{
// Times effects alone and then as part of the complete voice path. Per-voice effects are fed by a
// bound signal source and need their voices set to sounding before the loop, while output-path
// effects work on plain arrays of one block. Effects that write over their input get it restored
// from a saved noise block in the loop, and that small copy is included in the time. The unit
// count passed to TimePerUnit has to match what an iteration renders: 32 for per-voice effects, 1
// for a single path or a whole block.
constexpr int B = kBlockLength;

// Returns repeatable pseudo-random samples in [-0.5, 0.5): the top 24 bits of the seed are scaled
// by 2^-24 and centred on zero. The seed is static, so the values depend on how many calls came
// before, and a benchmark run alone sees other noise than one run after its neighbours.
float Noise(int voice, int i)
{
    static unsigned seed = 1;
    seed = seed * 1664525u + 1013904223u + static_cast<unsigned>(voice + i);
    return static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
}

// Draws one mono block as voice 0. A second call returns different samples because the seed has
// moved on; callers that need equal buffers copy one result.
std::array<float, B> NoiseBlock()
{
    std::array<float, B> block{};
    for (int i = 0; i < B; ++i)
        block[i] = Noise(0, i);
    return block;
}

void BM_FormantFilter(benchmark::State& state)
{
    // Declared before the filter, so it is destroyed after it and outlives the module initialised
    // from its config.
    TestConfig setup;
    auto filter = std::make_unique<FormantFilter>();
    filter->Init(setup.config);
    filter->Flags().AddReader();
    TestSignalSource input;
    input.NextBlock(Noise);
    input.BindTo(filter->InputBinding(FormantFilter::kAudio));
    EngineMessage vowel;
    vowel.f[0] = 0.5f; // all four formants enabled
    filter->Update(vowel, FormantFilter::kCodeVowel);
    // Puts the voices into the sounding state; the counter below divides by kVoiceSlots and so
    // relies on 32 rendered voices.
    WriteVoiceStates(*filter, FormantFilter::kCodeGate, kVoiceSounding);
    for (auto _ : state)
    {
        filter->Process();
        benchmark::DoNotOptimize(filter->Output(0).data[0]);
    }
    TimePerUnit(state, "voice_block", kVoiceSlots);
}
BENCHMARK(BM_FormantFilter);

void BM_RingModulator(benchmark::State& state)
{
    TestConfig setup;
    auto ring = std::make_unique<RingModulator>();
    ring->Init(setup.config);
    ring->Flags().AddReader();
    TestSignalSource input;
    input.NextBlock(Noise);
    input.BindTo(ring->InputBinding(RingModulator::kAudio));
    EngineMessage settings;
    settings.f[0] = 440.0f;
    settings.f[1] = 0.8f;
    // The benchmark argument goes straight into the settings, giving one run with the oversampling
    // switch at 0 and one at 1.
    settings.i[0] = static_cast<int>(state.range(0));
    ring->Update(settings, RingModulator::kCodeSettings);
    WriteVoiceStates(*ring, RingModulator::kCodeGate, kVoiceSounding);
    for (auto _ : state)
    {
        ring->Process();
        benchmark::DoNotOptimize(ring->OutputData(0)[0]);
    }
    TimePerUnit(state, "voice_block", kVoiceSlots);
}
BENCHMARK(BM_RingModulator)->ArgName("oversampling")->Arg(0)->Arg(1);

void BM_FrequencyShifter(benchmark::State& state)
{
    TestConfig setup;
    auto shifter = std::make_unique<FrequencyShifter>();
    shifter->Init(setup.config);
    shifter->Flags().AddReader();
    // Outputs are counted separately from the module's own reader flag. Registering a reader on
    // every one of them makes the figure cover the complete set, although only the mix is sampled
    // in the loop.
    for (int o = 0; o < FrequencyShifter::kOutputCount; ++o)
        shifter->AddOutputReader(static_cast<FrequencyShifter::Output>(o));
    TestSignalSource input;
    input.NextBlock(Noise);
    input.BindTo(shifter->InputBinding(FrequencyShifter::kAudio));
    EngineMessage settings;
    settings.f[0] = 250.0f;
    settings.i[0] = 4;
    settings.f[1] = 0.3f;
    shifter->Update(settings, FrequencyShifter::kCodeSettings);
    WriteVoiceStates(*shifter, FrequencyShifter::kCodeGate, kVoiceSounding);
    for (auto _ : state)
    {
        shifter->Process();
        benchmark::DoNotOptimize(shifter->OutputData(FrequencyShifter::kMix, 0)[0]);
    }
    TimePerUnit(state, "voice_block", kVoiceSlots);
}
BENCHMARK(BM_FrequencyShifter);

void BM_ResonatorBank(benchmark::State& state)
{
    auto bank = std::make_unique<ResonatorBank>();
    bank->Init(ModuleConfig{});
    // Alternates boost and cut, 6 for even bands and -4 for odd ones, so no band is left at a gain
    // of zero.
    for (int band = 0; band < ResonatorBank::kBands; ++band)
        bank->SetBand(band, 0.6f, band % 2 == 0 ? 6.0f : -4.0f);
    const std::array<float, B> source = NoiseBlock();
    std::array<float, B> block{};
    for (auto _ : state)
    {
        // The bank is handed no buffer but this one and works in place. Without the refill, an
        // iteration would filter the previous one's result and the level would drift with the
        // number of iterations.
        block = source;
        // Hands over the block that the following ProcessBand calls work on, so it has to come
        // before the band loop.
        bank->SetBlock(block.data(), B);
        for (int band = 0; band < ResonatorBank::kBands; ++band)
            bank->ProcessBand(band);
        benchmark::DoNotOptimize(block[0]);
    }
    TimePerUnit(state, "path_block", 1);
}
BENCHMARK(BM_ResonatorBank);

void BM_Chorus(benchmark::State& state)
{
    auto chorus = std::make_unique<Chorus>();
    chorus->Init(ModuleConfig{});
    Send(*chorus, RichChorus());
    // Declarators are initialised from left to right, so left and right copy the finished mono
    // block and the three buffers start out equal.
    std::array<float, B> mono = NoiseBlock(), left = mono, right = mono;
    for (auto _ : state)
    {
        chorus->Process(mono.data(), left.data(), right.data(), B);
        benchmark::DoNotOptimize(left[0]);
    }
    TimePerUnit(state, "path_block", 1);
}
BENCHMARK(BM_Chorus);

void BM_Phaser(benchmark::State& state)
{
    auto phaser = std::make_unique<Phaser>();
    phaser->Init(ModuleConfig{});
    Send(*phaser, SweptPhaser());
    // One noise block is drawn and copied twice, so both sides start from the same signal as the
    // mono input.
    std::array<float, B> mono = NoiseBlock(), left = mono, right = mono;
    for (auto _ : state)
    {
        phaser->Process(mono.data(), left.data(), right.data(), B);
        benchmark::DoNotOptimize(left[0]);
    }
    TimePerUnit(state, "path_block", 1);
}
BENCHMARK(BM_Phaser);

void BM_StereoDelay(benchmark::State& state)
{
    auto delay = std::make_unique<StereoDelay>();
    delay->Init(ModuleConfig{});
    Send(*delay, EchoDelay());
    const std::array<float, B> source = NoiseBlock();
    std::array<float, B> left{}, right{};
    for (auto _ : state)
    {
        // Left and right are passed as input and output alike, so both are restored before the
        // call; otherwise the delay would be fed its own earlier output.
        left = source;
        right = source;
        delay->Process(left.data(), right.data(), left.data(), right.data(), B);
        benchmark::DoNotOptimize(left[0]);
    }
    TimePerUnit(state, "path_block", 1);
}
BENCHMARK(BM_StereoDelay);

void BM_TriggerDelay(benchmark::State& state)
{
    auto delay = std::make_unique<TriggerDelay>();
    ModuleConfig config;
    // Set explicitly because the gates below are raised on all 32 voice slots.
    config.voiceCount = kVoiceSlots;
    delay->Init(config);
    EngineMessage message;
    message.f[0] = 20.0f;
    message.f[1] = 30.0f;
    message.i[0] = TriggerDelay::kSeries;
    delay->Update(message, TriggerDelay::kCodeSettings);
    TestGateSource gates;
    gates.BindTo(delay->InputBinding(TriggerDelay::kInput1));
    delay->Flags().AddReader();
    // The gates go on once before the loop and stay on, so the loop times held gates rather than a
    // stream of new notes.
    for (int v = 0; v < kVoiceSlots; ++v)
        gates.GateOn(v);
    for (auto _ : state)
    {
        delay->Process();
        benchmark::DoNotOptimize(delay->Gate(TriggerDelay::kOutput2, 0).level);
    }
    TimePerUnit(state, "block", 1);
}
BENCHMARK(BM_TriggerDelay);

// Uses the same notes, envelope settings and warm-up as BM_VoicePath, so the difference between
// its low-pass run without clipping and this "block" figure approximates the cost of the output
// effects.
void BM_VoicePathWithOutputEffects(benchmark::State& state)
{
    auto harness = std::make_unique<VoicePathHarness>();
    harness->BuildVoicePath();
    harness->SendEnvelopeSettings(VoicePathHarness::kVca1, 5.0f, 200.0f, 0.8f, 100.0f);
    // Taken by reference, since a copy would receive the settings and leave the harness's own
    // paths unchanged.
    for (auto& path : harness->paths)
    {
        for (int band = 0; band < ResonatorBank::kBands; ++band)
            path.resonator.SetBand(band, 0.6f, band % 2 == 0 ? 4.0f : -3.0f);
        Send(path.chorus, RichChorus());
        Send(path.delay, EchoDelay());
        // Settings alone are not relied on: the switches of the three stages are turned on for
        // both paths before any block is rendered.
        path.resonatorOn = path.effectSlotOn = path.delayOn = true;
    }
    for (int v = 0; v < kVoiceSlots; ++v)
        harness->NoteOn(v, 55.0f * std::pow(2.0f, static_cast<float>(v) / 7.0f));
    // These 50 blocks, about 50 ms at the default rate, pass untimed so that the measurement
    // starts on a path already carrying sound.
    for (int k = 0; k < 50; ++k)
        harness->RenderBlock();
    for (auto _ : state)
    {
        harness->RenderBlock();
        // Samples the end of the output path rather than the amplifier, so the observed value lies
        // behind the effects.
        benchmark::DoNotOptimize(harness->paths[0].left[0]);
    }
    EngineBlockCounters(state);
}
BENCHMARK(BM_VoicePathWithOutputEffects);
} // namespace

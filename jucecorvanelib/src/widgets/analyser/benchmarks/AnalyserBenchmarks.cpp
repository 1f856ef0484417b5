// The spectrum analysis at 48 kHz: one frame of 16384 samples onto 1000
// display points (window, FFT, band peaks, smoothing), and one 10 ms tick's
// pull with a hop of half a frame.

#include "jucecorvanelib/src/widgets/analyser/AnalyserAnalysis.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
using Corvane::JuceCorvaneLib::SpectrumAnalysis;
using Corvane::WrapperLib::MakeRegisteredFeedbackStream;

constexpr float kRate = 48000.0f;

std::vector<float> Noise(std::size_t count)
{
    std::vector<float> samples(count);
    std::uint32_t seed = 12345;
    for (float& sample : samples)
    {
        seed = seed * 1664525u + 1013904223u;
        sample = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    }
    return samples;
}

void Run(benchmark::State& state, std::size_t samplesPerIteration)
{
    auto stream = MakeRegisteredFeedbackStream();
    stream->SetSampleRate(kRate);
    SpectrumAnalysis analysis;
    analysis.SetChannelCount(1);
    analysis.ResizeDisplayPoints(1000);
    analysis.SetupAnalysis(kRate);
    analysis.SetStream(0, stream.get());
    const std::vector<float> samples = Noise(samplesPerIteration);
    for (auto _ : state)
    {
        stream->TryWrite(samples.data(), samples.size());
        benchmark::DoNotOptimize(analysis.PullStreams());
    }
}

// The hop is 8192 samples: each iteration completes one frame.
void BM_SpectrumFrame(benchmark::State& state)
{
    Run(state, 8192);
}

// 480 samples: one frame every 17 ticks or so, averaged.
void BM_SpectrumTick(benchmark::State& state)
{
    Run(state, 480);
}
} // namespace

BENCHMARK(BM_SpectrumFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpectrumTick)->Unit(benchmark::kMicrosecond);

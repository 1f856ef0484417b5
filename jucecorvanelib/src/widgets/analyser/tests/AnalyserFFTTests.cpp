// The display's FFT: unscaled forward transform, bins from 0 to n/2, the plan
// and buffers kept while the size stays.

#include "jucecorvanelib/src/widgets/analyser/AnalyserFFT.h"

#include <gtest/gtest.h>

#include <cmath>

using Corvane::JuceCorvaneLib::SpectrumFFT;

namespace
{
// Bins lie in the output as interleaved real and imaginary floats, so bin k takes elements 2k and
// 2k + 1: bin 100 is read from 200 and 201.
float Magnitude(const SpectrumFFT& fft, std::size_t bin)
{
    const float* out = fft.GetOutput();
    return std::hypot(out[2 * bin], out[2 * bin + 1]);
}
} // namespace

TEST(SpectrumFFT, ASineAtABinGivesHalfTheSizeTimesItsAmplitudeThere)
{
    constexpr std::size_t kSize = 4096;
    SpectrumFFT fft;
    fft.ComputeFFTSpec(kSize);
    ASSERT_TRUE(fft.IsReady());
    // The bins 0 to n/2 take n + 2 floats; the other two are a spare pair that starts at index n +
    // 2.
    EXPECT_EQ(fft.GetOutputSize(), kSize + 4);
    const double pi = std::acos(-1.0);
    // The sine makes exactly 100 turns in the window, so it leaks into no neighbouring bin, and
    // the 0.25 offset lands in bin 0.
    for (std::size_t i = 0; i < kSize; ++i)
        fft.GetInput()[i] = static_cast<float>(0.5 * std::sin(2.0 * pi * 100.0 * static_cast<double>(i) / kSize) + 0.25);
    fft.Transform();
    // A real sine splits between bin 100 and its mirror: 0.5 * 4096 / 2 = 1024. The offset has no
    // mirror, so it gives 0.25 * 4096 = 1024.
    EXPECT_NEAR(Magnitude(fft, 100), 0.5f * kSize / 2, 0.5f) << "not divided by the size";
    EXPECT_NEAR(Magnitude(fft, 0), 0.25f * kSize, 0.5f);
    EXPECT_NEAR(Magnitude(fft, 99), 0.0f, 0.05f);
    EXPECT_NEAR(Magnitude(fft, kSize / 2), 0.0f, 0.05f);
    EXPECT_EQ(fft.GetOutput()[kSize + 2], 0.0f) << "the spare pairs stay zero";
}

TEST(SpectrumFFT, KeepsItsBuffersWhileTheSizeStaysAndRefusesSizesWithoutATransform)
{
    SpectrumFFT fft;
    fft.ComputeFFTSpec(1024);
    float* input = fft.GetInput();
    // A marker value: it survives if the same size is asked for again and is gone once the size
    // changes.
    input[3] = 1.0f;
    fft.ComputeFFTSpec(1024);
    EXPECT_EQ(fft.GetInput(), input);
    EXPECT_EQ(fft.GetInput()[3], 1.0f);

    fft.ComputeFFTSpec(2048);
    EXPECT_EQ(fft.GetSize(), 2048u);
    EXPECT_EQ(fft.GetInput()[3], 0.0f) << "a new size starts from zeros";

    for (const std::size_t size : {0u, 1u, 1001u})
    {
        fft.ComputeFFTSpec(size);
        EXPECT_FALSE(fft.IsReady()) << size;
        fft.Transform(); // nothing to do, nothing read out of bounds
    }
}

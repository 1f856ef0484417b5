#pragma once

#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

namespace Corvane::Processor::Test
{

constexpr double kTestPi = 3.14159265358979323846;

inline std::vector<float> SineWave(double frequency, double rate, int samples, double amplitude = 1.0)
{
    std::vector<float> x(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i)
        x[i] = static_cast<float>(amplitude * std::sin(2.0 * kTestPi * frequency * i / rate));
    return x;
}

/** Uniform noise in [-0.5, 0.5), never exactly 0. */
inline std::vector<float> NoiseSignal(int samples, unsigned seed = 7)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
    std::vector<float> x(static_cast<std::size_t>(samples));
    for (float& v : x)
    {
        do
            v = uniform(random);
        while (v == 0.0f);
    }
    return x;
}

inline double Rms(const float* x, std::size_t count)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < count; ++i)
        sum += static_cast<double>(x[i]) * x[i];
    return count == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(count));
}

/** RMS of x from sample `from` to the end. */
inline double Rms(const std::vector<float>& x, std::size_t from)
{
    return from >= x.size() ? 0.0 : Rms(x.data() + from, x.size() - from);
}

/** Magnitude of the discrete Fourier sum of x from `from` on at one frequency,
    normalised so that a full-scale sine at that frequency gives about 0.5. */
inline double FourierMagnitude(const std::vector<float>& x, std::size_t from, double frequency, double rate)
{
    double re = 0.0, im = 0.0;
    const double w = 2.0 * kTestPi * frequency / rate;
    for (std::size_t i = from; i < x.size(); ++i)
    {
        re += x[i] * std::cos(w * static_cast<double>(i));
        im += x[i] * std::sin(w * static_cast<double>(i));
    }
    return std::hypot(re, im) / static_cast<double>(x.size() - from);
}

} // namespace Corvane::Processor::Test

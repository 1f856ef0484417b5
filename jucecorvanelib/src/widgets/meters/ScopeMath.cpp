/*
 * Holds the scope's arithmetic as functions without state. One derives a window length from note
 * frequencies, one finds a trigger position using the signal's level, and one resamples from that
 * position into pixel columns by interpolation.
 */
#include "jucecorvanelib/src/widgets/meters/ScopeMath.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib::ScopeMath
{

namespace
{
// Distance from a to the nearest multiple of x: both 10 and 11 are 1 away from a multiple of 3.
float Misfit(float a, float x)
{
    const float e = std::fmod(a, x);
    return e < x / 2.0f ? e : x - e;
}
} // namespace

float WindowFromFrequencies(const std::vector<float>& frequencies, float current)
{
    std::vector<float> periods;
    for (float f : frequencies)
        if (f > 0.0f)
            periods.push_back(1.0f / f);
    if (periods.empty())
        return current;
    std::sort(periods.begin(), periods.end(), std::greater<float>());
    for (;;)
    {
        for (std::size_t i = 0; i < periods.size(); ++i)
        {
            const float p = periods[i];
            // Drops duplicates and periods that divide p exactly, since a window of p already
            // repeats them: 100 and 200 Hz leave 0.01 s.
            periods.erase(std::remove_if(periods.begin() + static_cast<std::ptrdiff_t>(i) + 1, periods.end(),
                                         [p](float r) { return std::fmod(p, r) == 0.0f; }),
                          periods.end());
        }
        if (periods.size() == 1)
            break;
        const float a = periods.front();
        std::stable_sort(periods.begin() + 1, periods.end(), [a](float x, float y) {
            const float mx = Misfit(a, x);
            const float my = Misfit(a, y);
            return mx != my ? mx > my : x > y;
        });
        const float b = periods[1];
        const float d = Misfit(a, b);
        // Each added b widens the 5 % tolerance by 0.05 * b while the misfit stays. For 200 and
        // 300 Hz, 8.5 rounds up to 9, giving 0.005 + 9 / 300 = 0.035 s.
        const float g = std::max(0.0f, std::ceil((d - 0.05f * a) * 20.0f / b));
        periods.erase(periods.begin() + 1);
        periods.front() = a + g * b;
    }
    return std::min(periods.front(), kMaxWindow);
}

float TriggerLevel(const std::vector<float>& samples)
{
    if (samples.empty())
        return 0.0f;
    const auto [lo, hi] = std::minmax_element(samples.begin(), samples.end());
    // A signal on one side of zero would not cross zero, so its middle is used: 0 to 0.8 gives
    // 0.4.
    if ((*lo >= -0.001f && *hi >= 0.001f) || (*lo < -0.001f && *hi < 0.001f))
        return *lo + (*hi - *lo) / 2.0f;
    return 0.0f;
}

double FindTrigger(const std::vector<float>& samples, std::uint64_t searchStart)
{
    const float level = TriggerLevel(samples);
    const std::size_t count = samples.size();
    auto crossing = [&](std::size_t i) {
        const float a = samples[i];
        const float b = samples[i + 1];
        // One strict comparison means the two samples differ, so position never divides by zero.
        return level < 0.0f ? (a > level && level >= b) : (a < level && level <= b);
    };
    auto position = [&](std::size_t i) {
        // The step's size, not its sign: a falling crossing lies after i too.
        return static_cast<double>(i) + std::abs(level - samples[i]) / std::abs(samples[i + 1] - samples[i]);
    };
    for (std::size_t i = static_cast<std::size_t>(searchStart); i + 1 < count; ++i)
        if (crossing(i))
            return position(i);
    if (count >= 2 && crossing(0))
        return position(0);
    return 0.0;
}

float Interpolate(float ym1, float y0, float y1, float y2, float u)
{
    // u = 0 yields y0 and u = 1 yields y1; the slopes there are central differences, so
    // neighbouring pieces join smoothly.
    const float d = y1 - y0;
    const float c1 = (y1 - ym1) / 2.0f;
    const float c2 = (ym1 + y1) / 2.0f - y0;
    const float c3 = 4.5f * d - 1.5f * (y2 - ym1);
    const float c4 = 2.5f * (y2 - ym1) - 7.5f * d;
    const float c5 = 3.0f * d + ym1 - y2;
    return y0 + u * (c1 + u * (c2 + u * (c3 + u * (c4 + u * c5))));
}

void BuildColumns(const std::vector<float>& samples, double t, int windowSamples, std::vector<float>& columns)
{
    const int w = static_cast<int>(columns.size());
    if (w < 1)
        return;
    const double end = static_cast<double>(windowSamples) + t;
    // Signed, because i - 1 is -1 when the trigger is at 0.
    auto at = [&](long long i) {
        if (i < 0 || static_cast<double>(i) >= end || i >= static_cast<long long>(samples.size()))
            return 0.0f;
        return samples[static_cast<std::size_t>(i)];
    };
    const float step = static_cast<float>(windowSamples) / static_cast<float>(w);
    auto s = static_cast<float>(t);
    for (int j = 0; j < w; ++j)
    {
        const auto i = static_cast<long long>(std::floor(s));
        const float u = s - static_cast<float>(i);
        columns[static_cast<std::size_t>(j)] = Interpolate(at(i - 1), at(i), at(i + 1), at(i + 2), u);
        s += step;
    }
}

} // namespace Corvane::JuceCorvaneLib::ScopeMath

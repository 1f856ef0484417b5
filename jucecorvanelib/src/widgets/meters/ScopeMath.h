#pragma once

#include <cstdint>
#include <vector>

namespace Corvane::JuceCorvaneLib::ScopeMath
{

/** The longest window shown, in seconds. */
inline constexpr float kMaxWindow = 0.08f;

/** The window (seconds) over which the periods of the frequencies (Hz)
    repeat within 5 %, at most kMaxWindow; current when no frequency is
    above 0. */
float WindowFromFrequencies(const std::vector<float>& frequencies, float current);

/** The middle of a one-sided signal, else 0. */
float TriggerLevel(const std::vector<float>& samples);

/** The fractional index of the first crossing of the trigger level from
    searchStart (falling for a negative level, else rising); tried again
    from 0, else 0. */
double FindTrigger(const std::vector<float>& samples, std::uint64_t searchStart);

/** The 4-point, 5th-order interpolation between y0 and y1 at u in 0..1. */
float Interpolate(float ym1, float y0, float y1, float y2, float u);

/** Resamples windowSamples samples from the trigger t into the columns
    (one per pixel); samples outside [0, windowSamples + t) count as 0. */
void BuildColumns(const std::vector<float>& samples, double t, int windowSamples, std::vector<float>& columns);

} // namespace Corvane::JuceCorvaneLib::ScopeMath

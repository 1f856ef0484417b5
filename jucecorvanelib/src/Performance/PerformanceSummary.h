#pragma once

namespace Corvane::JuceCorvaneLib::Performance
{

/** Minimum, maximum and mean of each field of a history (audio records use
    the first five entries). */
struct PerformanceSummary
{
    static constexpr int kFieldCount = 7;

    float minimum[kFieldCount] = {};
    float maximum[kFieldCount] = {};
    float mean[kFieldCount] = {};
};

} // namespace Corvane::JuceCorvaneLib::Performance

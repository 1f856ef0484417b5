#include "basictools/mapping/TablePotardMapping.h"

#include "basictools/mapping/CurveMath.h"

#include <algorithm>
#include <stdexcept>

namespace Corvane::MappingTools
{

TablePotardMapping::TablePotardMapping(std::vector<float>&& values) : mValues(std::move(values))
{
    if (mValues.empty())
        throw std::invalid_argument("TablePotardMapping: empty table.");
    // adjacent_find with >= finds the first pair that does not rise (NaN included).
    const auto notRising = [](float a, float b) { return !(a < b); };
    if (std::adjacent_find(mValues.begin(), mValues.end(), notRising) != mValues.end())
        throw std::invalid_argument("TablePotardMapping: table is not striclty increasing.");
    mValues.push_back(mValues.back());
}

float TablePotardMapping::NormalizedToPlain(float normalized) const
{
    const std::size_t intervals = mValues.size() - 2;
    const double position = CurveMath::Clamp01(normalized) * double(intervals);
    const std::size_t index = std::min(static_cast<std::size_t>(position), intervals);
    const double fraction = position - double(index);
    return static_cast<float>(mValues[index] + fraction * (double(mValues[index + 1]) - mValues[index]));
}

float TablePotardMapping::PlainToNormalized(float plain) const
{
    const std::size_t intervals = mValues.size() - 2;
    const auto first = mValues.begin();
    const auto last = mValues.end() - 1; // the n table values, without the guard copy
    if (intervals == 0 || !(plain > *first))
        return 0.0f;
    if (plain >= *(last - 1))
        return 1.0f;
    // The first value above plain; the one before it is at or below.
    const auto above = std::upper_bound(first, last, plain);
    const auto below = above - 1;
    const double fraction = (double(plain) - *below) / (double(*above) - *below);
    return static_cast<float>((double(below - first) + fraction) / double(intervals));
}

} // namespace Corvane::MappingTools

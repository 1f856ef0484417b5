#pragma once

#include "wrapperlib/src/Macros/MappingCurveRef.h"
#include "wrapperlib/src/Params/ParamIds.h"

#include <boost/container/static_vector.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace Corvane::WrapperLib
{

/** One mapping flattened for its destination. */
struct MappingEntry
{
    /** sourceValue: read the source parameter's current value. */
    static constexpr float kReadSource = -1.0f;

    std::uint32_t mSource = kNoParamId;
    float mSourceValue = kReadSource;
    std::uint32_t mBaseValueParam = kNoParamId;
    std::uint32_t mTotalValueParam = kNoParamId;
    std::uint32_t mMinParam = kNoParamId;
    std::uint32_t mMaxParam = kNoParamId;
    /** −1: a direct mapping, whose source mirrors the destination's base. */
    std::uint32_t mAmountParam = kNoParamId;
    MappingCurveRef mCurve;
};

/** The mappings of one destination; never allocates. */
inline constexpr std::size_t kMaxMappingsPerDestination = 36;
/** The destinations of one source. */
inline constexpr std::size_t kMaxDestinationsPerSource = 108;
using MappingEntryList = boost::container::static_vector<MappingEntry, kMaxMappingsPerDestination>;

/** clamp(value, 0, 1), NaN giving 0. */
inline float ClampMappedTotal(float value)
{
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

/** What one mapping adds to its destination: curve(source) × (2 × amount − 1).
    read(id) gives a parameter's current normalised value (ids are never −1);
    twoState: the destination is an on/off parameter, whose curve segments
    are steps. Shared by the message thread and the audio thread. */
template <typename Read>
float EvaluateContribution(const MappingEntry& entry, bool twoState, Read&& read)
{
    if (entry.mSource == kNoParamId || entry.mAmountParam == kNoParamId)
        return 0.0f;
    const float amount = (read(entry.mAmountParam) - 0.5f) * 2.0f;
    const float x = entry.mSourceValue == MappingEntry::kReadSource ? read(entry.mSource) : entry.mSourceValue;
    const MappingCurveRef& curve = entry.mCurve;
    const std::size_t points = curve.mXParams.size();
    const float steps = curve.mStepsParam != kNoParamId ? read(curve.mStepsParam) : 0.0f;
    const std::size_t segments = std::min(UsedSegmentCount(points, steps),
                                          curve.mYParams.size() > 0 ? curve.mYParams.size() - 1 : 0);
    float y = x;
    for (std::size_t k = 0; k < segments; ++k)
    {
        const float x0 = read(curve.mXParams[k]);
        const float x1 = read(curve.mXParams[k + 1]);
        if (x0 == x1)
            continue;
        const float y0 = read(curve.mYParams[k]);
        const float y1 = read(curve.mYParams[k + 1]);
        if (x0 <= x && x < x1)
            y = twoState ? y0 : y0 + (y1 - y0) * (x - x0) / (x1 - x0);
        else if (x == 1.0f && x1 == 1.0f)
            y = y1;
    }
    return y * amount;
}

} // namespace Corvane::WrapperLib

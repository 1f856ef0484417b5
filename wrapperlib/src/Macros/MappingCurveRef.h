#pragma once

#include "wrapperlib/src/Params/ParamIds.h"

#include <boost/container/static_vector.hpp>

#include <cstddef>
#include <cstdint>

namespace Corvane::WrapperLib
{

/** The curve parameters of one mapping: the parameter holding the used
    segment count (as segments / point count) and up to 32 x and y point
    parameters. A curve takes 2 × steps + 1 curve parameters in descriptor
    order: the steps parameter, then `steps` x points, then `steps` y points. */
struct MappingCurveRef
{
    static constexpr std::size_t kMaxPoints = 32;
    /** Fixed capacity: a 33rd id throws boost::container::bad_alloc. */
    using PointParams = boost::container::static_vector<std::uint32_t, kMaxPoints>;

    std::uint32_t mStepsParam = kNoParamId;
    PointParams mXParams;
    PointParams mYParams;
    /** Curve parameters taken so far while the slot is indexed. */
    std::uint64_t mAssigned = 0;
    /** The family's curve step count. */
    std::uint64_t mSteps = 0;
};

/** The number of used segments of a curve of `pointCount` points whose steps
    parameter holds `stepsValue`: int(points × value) limited to points − 1 and
    at least 0; 0 without points. The product is rounded up by a hair, so that
    the float k / n written for k segments always reads back as k. */
std::size_t UsedSegmentCount(std::size_t pointCount, float stepsValue);

} // namespace Corvane::WrapperLib

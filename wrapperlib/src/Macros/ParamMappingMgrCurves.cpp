// ParamMappingMgr: storing one mapping in its holder, inserting a point
// into a mapping's curve, and writing a default rule's curve and range into
// a mapping's parameters.

#include "wrapperlib/src/Macros/ParamMappingMgr.h"

#include "basictools/log/CLog.h"
#include "wrapperlib/src/Params/InstrumentParamDescProxy.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"

#include <algorithm>
#include <cmath>

namespace Corvane::WrapperLib
{

namespace
{
/** The mapping manager's silent writes: no undo entry, no mapping steps. */
constexpr std::uint32_t kSilentOrigin = 8;
/** Keeps k / n, read back through a float, at k segments. */
constexpr double kSegmentTolerance = 1e-4;
} // namespace

// A curve stores its segment count k as the fraction k / n of its n points, and this turns it back
// into k. As a float 7 / 10 reads slightly below 0.7, so times 10 it is just under 7 and would
// floor to 6 without the tolerance. The cap of n - 1 keeps point k + 1 inside the list: a steps
// value of 1 with 10 points gives 9. Zero, negative and NaN steps give 0.
std::size_t UsedSegmentCount(std::size_t pointCount, float stepsValue)
{
    if (pointCount == 0 || !(stepsValue > 0.0f))
        return 0;
    const double segments =
        std::floor(static_cast<double>(pointCount) * static_cast<double>(stepsValue) + kSegmentTolerance);
    return static_cast<std::size_t>(std::min(segments, static_cast<double>(pointCount - 1)));
}

void ParamMappingMgr::SetMapping(std::uint32_t holderId, std::int32_t slot, std::uint32_t destination,
                                 MappingFamily* family, std::optional<std::size_t> index)
{
    // Both flags are raised before the destination is checked, so they stay set even when the
    // mapping is refused below.
    mMappingsChanged.store(1);
    mMappingsEdited.store(true);
    std::uint32_t stored = destination;
    // For a definite part slot the holder keeps an id relative to slot 0: a destination in slot 3
    // is stored minus 3 strides. Slot 0, any slot and "no destination" are stored unchanged.
    if (destination != kNoParamId && slot != 0 && slot != MappingDefinition::kAnySlot)
    {
        std::uint32_t destinationSlot = 0;
        const bool found = mDescriptorProxy.GetSlotIdFromParamId(destination, destinationSlot);
        // A destination found in slot 0 is accepted for a part as well, and nothing is then
        // subtracted from it.
        if (!found || (static_cast<std::int32_t>(destinationSlot) != slot && destinationSlot != 0))
        {
            CLOG("parameters", CLog::kError, "Can't set mapping: paramid ", destination,
                 " doesn't belong to slot ", slot);
            return;
        }
        stored = destination - destinationSlot * kSlotParamIdStride;
    }
    // The family's list gets the full id, not the slot-relative one in the holder. Without an
    // index, the first entry with this holder is used.
    if (family != nullptr)
    {
        if (!index)
        {
            const auto found = std::find(family->mHolders.begin(), family->mHolders.end(), holderId);
            if (found != family->mHolders.end())
                index = static_cast<std::size_t>(found - family->mHolders.begin());
        }
        if (index && *index < family->mDestinations.size())
            family->mDestinations[*index] = destination;
    }
    const auto bytes = static_cast<std::int32_t>(stored);
    ParamValue value;
    value.SetData(&bytes, sizeof(bytes));
    mController.SetParamValue(ParamOrigin::kSystem, holderId, value);
}

// Returns true only when the curve was changed. A point that already lies on a used segment is
// left out: on (0,0) to (1,1), inserting (0.5, 0.5) returns false.
bool ParamMappingMgr::InsertCurvePoint(const MappingCurveRef& curve, float x, float y)
{
    const std::size_t points = std::min(curve.mXParams.size(), curve.mYParams.size());
    const auto value = [this](std::uint32_t id) { return mController.GetParamFloatValue(id); };
    const auto tooShort = [] {
        CLOG("macro", CLog::kError, "[Mapping] curve too short to insert a point");
        return false;
    };
    if (points < 2 || curve.mStepsParam == kNoParamId)
        return tooShort();

    const std::size_t segments = UsedSegmentCount(curve.mXParams.size(), value(curve.mStepsParam));
    for (std::size_t k = 0; k < segments && k + 1 < points; ++k)
    {
        const float x0 = value(curve.mXParams[k]);
        const float x1 = value(curve.mXParams[k + 1]);
        const float y0 = value(curve.mYParams[k]);
        const float y1 = value(curve.mYParams[k + 1]);
        if (x < x0 || x > x1)
            continue;
        // Testing the flat case first avoids 0 / 0 when y equals both ends. For another y the
        // quotient is infinite and matches no x.
        const bool flatAtY = y0 == y1 && y0 == y;
        if (flatAtY || x == x0 + (x1 - x0) * (y - y0) / (y1 - y0))
            return false;
    }

    // Only a single segment is split, and only when x is not its end. Otherwise point 1 is
    // overwritten in place and the segment count stays.
    const bool split = segments == 1 && x != value(curve.mXParams[1]);
    if (split && points < 3)
        return tooShort();
    const auto write = [this](std::uint32_t id, float v) {
        mController.SetParamValueFromAnyThread(kSilentOrigin, id, ParamValue(v));
    };
    if (split)
    {
        write(curve.mStepsParam, 2.0f / static_cast<float>(curve.mXParams.size()));
        // The old end must move to point 2 before point 1 takes the new values, or it would be
        // lost.
        write(curve.mXParams[2], value(curve.mXParams[1]));
        write(curve.mYParams[2], value(curve.mYParams[1]));
    }
    write(curve.mXParams[1], x);
    write(curve.mYParams[1], y);
    return true;
}

void ParamMappingMgr::WriteRuleCurve(const MappingCurveRef& curve, std::uint32_t minParam, std::uint32_t maxParam,
                                     const MappingCurveSpec& spec, float current)
{
    const ParamMappingInstrumentData::FormulaVariables variables{{"_CUR_", static_cast<double>(current)}};
    // Rule texts may refer to the current value through _CUR_; the fallback goes to the evaluator
    // with each text.
    const auto evaluate = [&variables](const std::string& text, float fallback) {
        return ParamMappingInstrumentData::EvaluateFormula(text, fallback, variables);
    };
    const auto write = [this](std::uint32_t id, float v) {
        if (id != kNoParamId)
            mController.SetParamValueFromAnyThread(kSilentOrigin, id, ParamValue(v));
    };
    // Points the curve has no parameters for are left out.
    const auto writePoint = [&](std::size_t j, float x, float y) {
        if (j < curve.mXParams.size())
            write(curve.mXParams[j], x);
        if (j < curve.mYParams.size())
            write(curve.mYParams[j], y);
    };

    const std::size_t n = curve.mXParams.size();
    if (n > 0)
    {
        const float perSegment = 1.0f / static_cast<float>(n);
        write(curve.mStepsParam, perSegment);
        // The straight segment and its step count go in first because InsertCurvePoint reads them
        // back to place the middle point.
        writePoint(0, 0.0f, evaluate(spec.mEnvYMin, 0.0f));
        writePoint(1, 1.0f, evaluate(spec.mEnvYMax, 1.0f));
        if (!spec.mEnvYMid.empty())
        {
            InsertCurvePoint(curve, evaluate(spec.mEnvXMid, 0.5f), evaluate(spec.mEnvYMid, 0.5f));
        }
        else if (!spec.mSteps.empty())
        {
            // The last step is repeated: the last segment stays flat at it.
            const std::size_t k = spec.mSteps.size();
            // With 3 steps on 8 points, x is 0, 1/3, 2/3 and 1, y is s0, s1, s2 and s2, and the
            // steps value becomes 3/8.
            for (std::size_t j = 0; j <= k; ++j)
                writePoint(j, static_cast<float>(j) * (1.0f / static_cast<float>(k)),
                           evaluate(spec.mSteps[std::min(j, k - 1)], 0.0f));
            write(curve.mStepsParam, static_cast<float>(k) / static_cast<float>(n));
        }
    }

    float low = evaluate(spec.mMin, 0.0f);
    float high = evaluate(spec.mMax, 1.0f);
    // The range is stretched to hold the current value: 0.2 to 0.6 with 0.8 becomes 0.2 to 0.8. A
    // reversed range keeps its direction, so 0.9 to 0.4 with 0.1 becomes 0.9 to 0.1.
    if (low < high)
    {
        low = std::min(low, current);
        high = std::max(high, current);
    }
    else
    {
        low = std::max(low, current);
        high = std::min(high, current);
    }
    write(minParam, low);
    write(maxParam, high);
}

} // namespace Corvane::WrapperLib

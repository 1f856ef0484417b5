/*
 * Keeps the pixel position, the unit-square position and the marker of one breakpoint in step.
 * Setting either position derives the other through the owner's margin and drawable size; without
 * an owner only the given pair changes.
 */
#include "jucecorvanelib/src/widgets/functionEditor/FunctionPoint.h"

#include "jucecorvanelib/src/widgets/functionEditor/FunctionPoints.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
float UnitClamp(float v)
{
    // The negated test also sends NaN to 0, which v < 0 would let through.
    if (!(v >= 0.0f))
        return 0.0f;
    return v > 1.0f ? 1.0f : v;
}
} // namespace

void FunctionPoint::SetScreenPosition(float sx, float sy)
{
    screenX = sx;
    screenY = sy;
    if (owner != nullptr)
    {
        const float m = owner->screenMargin;
        x = UnitClamp((sx - m) / owner->GetDrawableWidth());
        y = UnitClamp(1.0f - (sy - m) / owner->GetDrawableHeight());
    }
    if (point != nullptr)
        point->SetCenterPosition(sx, sy);
}

void FunctionPoint::SetNormalizedPosition(float nx, float ny)
{
    x = nx;
    y = ny;
    if (owner != nullptr)
    {
        const float m = owner->screenMargin;
        screenX = owner->GetDrawableWidth() * nx + m;
        screenY = owner->GetDrawableHeight() * (1.0f - ny) + m;
    }
    // Only the marker is rounded to whole pixels; screenX and screenY keep their fractions.
    if (point != nullptr)
        point->SetCenterPosition(std::round(screenX), std::round(screenY));
}

void FunctionPoint::SetIndex(std::uint32_t i)
{
    index = i;
    if (point != nullptr)
        point->SetIndex(static_cast<int>(i));
    if (segment != nullptr)
        segment->SetIndex(static_cast<int>(i));
}

} // namespace Corvane::JuceCorvaneLib

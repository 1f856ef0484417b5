#pragma once

#include "jucecorvanelib/src/widgets/BendableSegment.h"
#include "jucecorvanelib/src/widgets/DraggablePoint.h"

#include <cstdint>
#include <memory>

namespace Corvane::JuceCorvaneLib
{

class FunctionPoints;

/** One breakpoint of a function: its marker, the tension handle of the
    segment that starts at it, and its position in pixels and in the unit
    square (y = 1 is the top). Declared point first so that erasing destroys
    the segment before the point. */
struct FunctionPoint
{
    std::unique_ptr<DraggablePoint> point;
    std::unique_ptr<BendableSegment> segment;
    std::uint32_t index = 0;
    /** Far end of this point's segment; the first point for the last entry. */
    DraggablePoint* nextPoint = nullptr;
    float screenX = 0.0f;
    float screenY = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    /** (tension + 1000) / 2000; 0.5 is straight. */
    float curve = 0.5f;
    FunctionPoints* owner = nullptr;
    float tensionScale = 1000.0f;

    void SetScreenPosition(float sx, float sy);
    void SetNormalizedPosition(float nx, float ny);
    /** Renumbers the entry and both of its components. */
    void SetIndex(std::uint32_t i);
    float GetTension() const { return segment != nullptr ? segment->GetTension() : 0.0f; }
};

} // namespace Corvane::JuceCorvaneLib

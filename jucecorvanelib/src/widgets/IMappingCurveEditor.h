#pragma once

#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** A multi-point envelope editor as the macro panel drives it: it edits the
    curve whose parameters it is given (x0, y0, x1, y1, …, then the segment
    count) and re-reads them all. Message thread. */
class IMappingCurveEditor
{
public:
    virtual ~IMappingCurveEditor() = default;
    virtual void SetCurveParams(const std::vector<int>& paramIds) = 0;
};

} // namespace Corvane::JuceCorvaneLib

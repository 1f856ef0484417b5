#pragma once

#include <cstdint>

namespace Corvane::JuceCorvaneLib
{

/** A save asked by the toolbar: whether it becomes a "save as", and which
    part (0 the whole preset, n part n of a multi-part preset). */
struct SaveRequest
{
    bool saveAs = false;
    std::int32_t partIndex = 0;
};

} // namespace Corvane::JuceCorvaneLib

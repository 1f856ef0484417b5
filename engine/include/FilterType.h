#pragma once

#include <cstdint>

namespace Corvane::Processor
{

/** Engine codes of the multimode filter's types. Codes 0..3 are never
    produced. */
enum class FilterType : std::int32_t
{
    Bell = 4,
    HighPass = 5,
    LowPass = 6,
    BandPass = 7,
    HighShelf = 8,
    LowShelf = 9,
    Notch = 10,
    Bypass = 11,
    LadderLowPass = 12,
    CascadeHighPass = 13,
    CascadeBandPass = 14,
    CascadeBandReject = 15,
};

} // namespace Corvane::Processor

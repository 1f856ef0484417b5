#pragma once

#include <cstdint>

namespace Corvane::WrapperLib
{

/** A complete RPN or NRPN message: 14-bit number and value. */
struct MidiRPNMessage
{
    std::uint16_t mNumber = 0;
    std::uint16_t mValue = 0;
    bool mNrpn = false;
    std::int32_t mChannel = 0;
    bool mValid = false;
};

} // namespace Corvane::WrapperLib

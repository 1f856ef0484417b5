#pragma once

#include <cstdint>

namespace Corvane::JuceCorvaneLib
{

/** The type tag of a named attribute, as its descriptor records it. */
enum class AttributeType : std::uint8_t
{
    kBool = 0,
    kInt = 1,
    kUnsigned = 2,
    kDouble = 3,
    kString = 4,
    kColour = 5
};

} // namespace Corvane::JuceCorvaneLib

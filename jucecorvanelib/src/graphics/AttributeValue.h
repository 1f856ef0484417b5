#pragma once

#include "jucecorvanelib/src/graphics/AttributeType.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace Corvane::JuceCorvaneLib
{

/** The value of a named attribute: a bool, a signed or unsigned 64-bit
    integer, a double, a text or a colour. It converts itself to the type a
    caller asks for under strict rules: numbers convert among themselves when
    the value fits, but texts, numbers and colours never turn into one
    another. A refused conversion throws std::invalid_argument, a value out of
    range std::out_of_range, both with the value written in the message. */
class AttributeValue
{
public:
    AttributeValue() : mValue(false) {}
    AttributeValue(bool value) : mValue(value) {}
    AttributeValue(int value) : mValue(static_cast<std::int64_t>(value)) {}
    AttributeValue(long value) : mValue(static_cast<std::int64_t>(value)) {}
    AttributeValue(long long value) : mValue(static_cast<std::int64_t>(value)) {}
    AttributeValue(unsigned value) : mValue(static_cast<std::uint64_t>(value)) {}
    AttributeValue(unsigned long value) : mValue(static_cast<std::uint64_t>(value)) {}
    AttributeValue(unsigned long long value) : mValue(static_cast<std::uint64_t>(value)) {}
    AttributeValue(float value) : mValue(static_cast<double>(value)) {}
    AttributeValue(double value) : mValue(value) {}
    AttributeValue(std::string value) : mValue(std::move(value)) {}
    AttributeValue(std::string_view value) : mValue(std::string(value)) {}
    AttributeValue(const char* value) : mValue(std::string(value)) {}
    AttributeValue(juce::Colour value) : mValue(value) {}

    /** The alternative held: 0 bool, 1 signed, 2 unsigned, 3 double, 4 text,
        5 colour. */
    std::size_t GetIndex() const { return mValue.index(); }
    AttributeType GetType() const { return static_cast<AttributeType>(mValue.index()); }
    /** Both values hold the same alternative. */
    bool IsSameKind(const AttributeValue& other) const { return mValue.index() == other.mValue.index(); }

    /** Numbers are true when not 0 (NaN is false). */
    bool ToBool() const;
    std::int64_t ToInt64() const;
    std::uint64_t ToUInt64() const;
    int ToInt() const;
    unsigned ToUnsigned() const;
    double ToDouble() const;
    float ToFloat() const;
    const std::string& ToString() const;
    std::string_view ToStringView() const;
    juce::Colour ToColour() const;

    /** The other value converted to this one's alternative and compared:
        doubles as neither less nor greater (a NaN equals every number), texts
        byte for byte, colours by ARGB. A refused conversion throws. */
    bool operator==(const AttributeValue& other) const;
    bool operator!=(const AttributeValue& other) const { return !(*this == other); }

    /** The value as messages write it: integers in decimal, doubles with six
        decimals, bools as 0 or 1, colours as eight upper-case hexadecimal
        digits alpha first, texts as they are. */
    std::string Describe() const;

private:
    std::variant<bool, std::int64_t, std::uint64_t, double, std::string, juce::Colour> mValue;
};

} // namespace Corvane::JuceCorvaneLib

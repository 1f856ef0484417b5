/*
 * Converts a stored attribute value to the type a caller asks for, or throws with the value
 * written into the message. Each conversion switches on the alternative the variant holds; the
 * narrower ones, such as ToInt() and ToFloat(), go through the wide ones and then check their own
 * range. Equality is built on the same conversions, so comparing can throw as well. Describe()
 * reads the variant directly and uses no conversion, which lets the error helpers call it without
 * failing in turn.
 */
#include "jucecorvanelib/src/graphics/AttributeValue.h"

#include "basictools/stl/CLocaleNumbers.h"

#include <cstdio>
#include <limits>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Must follow the order of the variant's alternatives and of AttributeType, since GetType() casts
// the index straight to that enum. The four number kinds have to stay in front for IsNumber().
enum Index : std::size_t
{
    kBoolIndex,
    kSignedIndex,
    kUnsignedIndex,
    kDoubleIndex,
    kTextIndex,
    kColourIndex
};

// Powers of two are exact as doubles, whereas the largest int64, 2^63 - 1, would round up to 2^63.
// The range checks therefore compare with "less than" against these limits.
constexpr double kTwoPow63 = 9223372036854775808.0;
constexpr double kTwoPow64 = 18446744073709551616.0;

// Being noreturn is what allows the switch cases below to end in this call with neither a return
// nor a break.
[[noreturn]] void Refuse(const std::string& message)
{
    throw std::invalid_argument(message);
}

// Throws std::out_of_range, which lets a caller tell a number that is too large from a kind that
// can't convert at all.
[[noreturn]] void DoesNotFit(const AttributeValue& value, const char* target)
{
    throw std::out_of_range("Attribute value '" + value.Describe() + "' doesn't fit in " + target + ".");
}

// Counts bool as a number, as it is the first of the four leading alternatives.
bool IsNumber(std::size_t index)
{
    return index <= kDoubleIndex;
}
} // namespace

std::string AttributeValue::Describe() const
{
    switch (mValue.index())
    {
    case kBoolIndex:
        return std::get<bool>(mValue) ? "1" : "0";
    case kSignedIndex:
        return std::to_string(std::get<std::int64_t>(mValue));
    case kUnsignedIndex:
        return std::to_string(std::get<std::uint64_t>(mValue));
    case kDoubleIndex:
    {
        // Large enough for the longest finite double: a sign, 309 digits, the point, six decimals
        // and the closing zero make 318 characters.
        char buffer[400];
        SnprintfC(buffer, sizeof(buffer), "%f", std::get<double>(mValue));
        return buffer;
    }
    case kTextIndex:
        return std::get<std::string>(mValue);
    default:
    {
        char buffer[16];
        std::snprintf(buffer, sizeof(buffer), "%08X", static_cast<unsigned>(std::get<juce::Colour>(mValue).getARGB()));
        return buffer;
    }
    }
}

bool AttributeValue::ToBool() const
{
    switch (mValue.index())
    {
    case kBoolIndex:
        return std::get<bool>(mValue);
    case kSignedIndex:
        return std::get<std::int64_t>(mValue) != 0;
    case kUnsignedIndex:
        return std::get<std::uint64_t>(mValue) != 0;
    case kDoubleIndex:
    {
        const double value = std::get<double>(mValue);
        // Two comparisons instead of "!= 0", which would be true for a NaN.
        return value < 0.0 || value > 0.0;
    }
    case kTextIndex:
        Refuse("std::string attribute '" + Describe() + "' can't convert to bool.");
    default:
        Refuse("Colour attribute '" + Describe() + "' can't convert to bool");
    }
}

std::int64_t AttributeValue::ToInt64() const
{
    switch (mValue.index())
    {
    case kBoolIndex:
        return std::get<bool>(mValue) ? 1 : 0;
    case kSignedIndex:
        return std::get<std::int64_t>(mValue);
    case kUnsignedIndex:
    {
        const std::uint64_t value = std::get<std::uint64_t>(mValue);
        // Compared as unsigned, before the cast: 2^63 - 1 passes and 2^63 is refused instead of
        // turning negative.
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            DoesNotFit(*this, "an int64");
        return static_cast<std::int64_t>(value);
    }
    case kDoubleIndex:
    {
        const double value = std::get<double>(mValue);
        // Negated so that a NaN, which fails both comparisons, is refused. The check must precede
        // the cast, which is undefined for values out of range. What passes is cut towards zero:
        // -2.7 gives -2.
        if (!(value >= -kTwoPow63 && value < kTwoPow63))
            DoesNotFit(*this, "an int64");
        return static_cast<std::int64_t>(value);
    }
    case kTextIndex:
        Refuse("std::string attribute '" + Describe() + "' can't implicitly convert to int. Use ToInt()");
    default:
        Refuse("Colour attribute '" + Describe() + "' can't convert to int");
    }
}

std::uint64_t AttributeValue::ToUInt64() const
{
    switch (mValue.index())
    {
    case kBoolIndex:
        return std::get<bool>(mValue) ? 1 : 0;
    case kSignedIndex:
    {
        const std::int64_t value = std::get<std::int64_t>(mValue);
        // Without this, -1 would wrap to 2^64 - 1.
        if (value < 0)
            DoesNotFit(*this, "an uint64");
        return static_cast<std::uint64_t>(value);
    }
    case kUnsignedIndex:
        return std::get<std::uint64_t>(mValue);
    case kDoubleIndex:
    {
        const double value = std::get<double>(mValue);
        // The sign is tested before the fraction is cut off, so -0.5 is refused although it would
        // truncate to 0.
        if (!(value >= 0.0 && value < kTwoPow64))
            DoesNotFit(*this, "an uint64");
        return static_cast<std::uint64_t>(value);
    }
    case kTextIndex:
        Refuse("std::string attribute '" + Describe() + "' can't implicitly convert to unsigned. Use ToUnsigned()");
    default:
        Refuse("Colour attribute '" + Describe() + "' can't convert to int");
    }
}

// Checks in two steps, and the message names the step that failed: 3000000000 passes ToInt64() and
// is refused as "an int", while an unsigned 2^63 is already refused as "an int64".
int AttributeValue::ToInt() const
{
    const std::int64_t value = ToInt64();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        DoesNotFit(*this, "an int");
    return static_cast<int>(value);
}

unsigned AttributeValue::ToUnsigned() const
{
    const std::uint64_t value = ToUInt64();
    if (value > std::numeric_limits<unsigned>::max())
        DoesNotFit(*this, "an unsigned");
    return static_cast<unsigned>(value);
}

// Integers are converted without a range check, but beyond 2^53 they may be rounded:
// 9007199254740993 becomes 9007199254740992.
double AttributeValue::ToDouble() const
{
    switch (mValue.index())
    {
    case kBoolIndex:
        return std::get<bool>(mValue) ? 1.0 : 0.0;
    case kSignedIndex:
        return static_cast<double>(std::get<std::int64_t>(mValue));
    case kUnsignedIndex:
        return static_cast<double>(std::get<std::uint64_t>(mValue));
    case kDoubleIndex:
        return std::get<double>(mValue);
    case kTextIndex:
        Refuse("std::string attribute '" + Describe() + "' can't implicitly convert to double. Use ToDouble()");
    default:
        Refuse("Colour attribute '" + Describe() + "' can't convert to double");
    }
}

// Infinities lie outside the limits and are refused like a NaN. Only the range is checked; digits
// a float can't hold are rounded away.
float AttributeValue::ToFloat() const
{
    const double value = ToDouble();
    // Written so that NaN is refused too.
    if (!(value >= -std::numeric_limits<float>::max() && value <= std::numeric_limits<float>::max()))
        DoesNotFit(*this, "a float");
    return static_cast<float>(value);
}

// Returns a reference into this value, good only as long as the value lives and isn't assigned to.
// The same holds for the view from ToStringView().
const std::string& AttributeValue::ToString() const
{
    if (const auto* text = std::get_if<std::string>(&mValue))
        return *text;
    if (IsNumber(mValue.index()))
        Refuse("Number attribute '" + Describe() + "' can't implicitly convert to string. Use ToString().");
    Refuse("Colour attribute '" + Describe() + "' can't implicitly convert to string. Use ToString().");
}

std::string_view AttributeValue::ToStringView() const
{
    return ToString();
}

juce::Colour AttributeValue::ToColour() const
{
    if (const auto* colour = std::get_if<juce::Colour>(&mValue))
        return *colour;
    if (IsNumber(mValue.index()))
        Refuse("Number attribute '" + Describe() + "' can't convert to juce::Colour.");
    Refuse("std::string attribute '" + Describe() + "' can't implicitly convert to Colour. Use ToColour()");
}

// The left side picks the type of the comparison, so the order of operands matters: signed 2 ==
// 2.7 is true because 2.7 is cut to 2, while 2.7 == 2 compares as doubles and is false. Callers
// that must not see an exception check IsSameKind() first.
bool AttributeValue::operator==(const AttributeValue& other) const
{
    switch (mValue.index())
    {
    case kBoolIndex:
        return std::get<bool>(mValue) == other.ToBool();
    case kSignedIndex:
        return std::get<std::int64_t>(mValue) == other.ToInt64();
    case kUnsignedIndex:
        return std::get<std::uint64_t>(mValue) == other.ToUInt64();
    case kDoubleIndex:
    {
        const double mine = std::get<double>(mValue);
        const double theirs = other.ToDouble();
        return !(mine < theirs) && !(mine > theirs);
    }
    case kTextIndex:
        return std::string_view(std::get<std::string>(mValue)) == other.ToStringView();
    default:
        return std::get<juce::Colour>(mValue).getARGB() == other.ToColour().getARGB();
    }
}

} // namespace Corvane::JuceCorvaneLib

/*
 * Reads and writes the int and bool attributes of a flex container through member-function
 * pointers. Each accessor casts the generic holder back to the container, then calls the getter or
 * setter it was given. Integers are checked before the setter runs, so a rejected value throws and
 * leaves the container unchanged.
 */
#include "jucecorvanelib/src/widgets/FlexAttributeAccessors.h"

#include "basictools/exception/CException.h"

#include <charconv>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib::FlexAttributeAccessors
{

namespace
{
// The same error as the value's own numeric conversions.
[[noreturn]] void DoesNotFitAnInt(const AttributeValue& value)
{
    throw std::out_of_range("Attribute value '" + value.Describe() + "' doesn't fit in an int.");
}

int ToCheckedInt(const AttributeValue& value)
{
    if (value.GetType() != AttributeType::kString)
        return value.ToInt();
    const std::string_view text = value.ToStringView();
    int result = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
    // The parse must consume the whole text: "12" gives 12, while "12px" stops at the p and is
    // rejected. Leading spaces, a plus sign and numbers beyond the int range fail as well.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        DoesNotFitAnInt(value);
    return result;
}
} // namespace

Flex& FlexOf(AttributesHolder& holder)
{
    auto* flex = dynamic_cast<Flex*>(&holder);
    if (flex == nullptr)
        throw CException("The attribute holder is no flex container.", "jucecorvanelib/src/widgets/FlexAttributeAccessors",
                         0);
    return *flex;
}

const Flex& FlexOf(const AttributesHolder& holder)
{
    // The cast only lets both overloads share one lookup; the result is const again for the
    // caller.
    return FlexOf(const_cast<AttributesHolder&>(holder));
}

AttributeValue GetInt(const AttributesHolder& holder, IntGetter getter)
{
    return AttributeValue((FlexOf(holder).*getter)());
}

void SetInt(AttributesHolder& holder, const AttributeValue& value, IntSetter setter)
{
    (FlexOf(holder).*setter)(ToCheckedInt(value));
}

AttributeValue GetBool(const AttributesHolder& holder, BoolGetter getter)
{
    return AttributeValue((FlexOf(holder).*getter)());
}

void SetBool(AttributesHolder& holder, const AttributeValue& value, BoolSetter setter)
{
    (FlexOf(holder).*setter)(value.ToBool());
}

} // namespace Corvane::JuceCorvaneLib::FlexAttributeAccessors

#pragma once

#include "jucecorvanelib/src/Utils/BasicShared.h"
#include "jucecorvanelib/src/Utils/XmlAttributeRange.h"

#include "basictools/exception/CException.h"
#include "basictools/xml/XmlDocument.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

/** Readers of GUI XML attributes. An attribute is looked up on its node and,
    when missing there, on the node's predefined-style node (styleNode, may be
    null): the node always wins. Names compare byte for byte.

    Text readers here return the raw text; BasicShared::GetRequiredAttribute
    expands constants. Numeric readers evaluate the whole text as an
    arithmetic expression whose names are number constants (the variables
    given, or none), and never expand string constants. Messages write
    doubles and floats with six decimals, integers and bools in decimal.
    context is put in front of messages as context + ": ". Every failure
    throws CException. */
namespace Corvane::JuceCorvaneLib::XMLUtils
{

using DoubleConstants = BasicShared::DoubleConstants;

/** The attribute's value as a view into the document. */
inline std::string_view ValueOf(const XmlAttribute& attribute)
{
    return {attribute.value(), attribute.value_size()};
}
inline std::string_view NameOf(const XmlAttribute& attribute)
{
    return {attribute.name(), attribute.name_size()};
}
inline std::string_view NameOf(const XmlNode& node)
{
    return {node.name(), node.name_size()};
}

/** The first child element (text and comment nodes skipped), or null. */
inline XmlNode* FirstChildElement(const XmlNode& node)
{
    XmlNode* child = node.first_node();
    while (child != nullptr && child->type() != rapidxml::node_element)
        child = child->next_sibling();
    return child;
}
/** The next sibling element, or null. */
inline XmlNode* NextSiblingElement(const XmlNode& node)
{
    XmlNode* sibling = node.next_sibling();
    while (sibling != nullptr && sibling->type() != rapidxml::node_element)
        sibling = sibling->next_sibling();
    return sibling;
}

/** The first attribute of that name on node, else on styleNode; null when
    neither has it. An empty name gives the node's first attribute. A null
    node throws "Node null when accessing to attribute <name>". */
XmlAttribute* FindAttribute(std::string_view name, const XmlNode* node, const XmlNode* styleNode);
/** The attribute named prefix + name on node, else on fallbackNode. */
XmlAttribute* FindPrefixedAttribute(std::string_view name, std::string_view prefix, const XmlNode* node,
                                    const XmlNode* fallbackNode);
/** Whether some attribute of node or styleNode has a name beginning with the
    prefix; null nodes are skipped. */
bool HasAttributeWithPrefix(std::string_view prefix, const XmlNode* node, const XmlNode* styleNode);
/** The attributes of node named name in document order; all when name is "". */
inline XmlAttributeRange AttributeRange(const XmlNode& node, std::string_view name)
{
    return XmlAttributeRange(node, name);
}

/** The message of a missing mandatory attribute. */
std::string RequiredAttributeMessage(std::string_view name, std::string_view context);

/** A mandatory attribute; missing: the required-attribute message. */
const XmlAttribute& GetRequiredXmlAttribute(std::string_view name, const XmlNode* node, const XmlNode* styleNode,
                                            std::string_view context);
/** The raw text of a mandatory attribute. */
std::string GetRequiredAttribute(std::string_view name, const XmlNode* node, const XmlNode* styleNode,
                                 std::string_view context);
/** The raw text, or the default when the attribute is missing. */
std::string GetAttributeOr(std::string_view name, const XmlNode* node, const XmlNode* styleNode,
                           std::string_view defaultText);
/** A boolean ("0", "false", "1", "true") that may be given by a number
    constant, bare or as "${NAME}", rounded to the nearest integer. */
bool GetBoolAttributeOr(std::string_view name, const XmlNode* node, const XmlNode* styleNode, bool defaultValue,
                        const DoubleConstants& doubleConstants);
/** A plain boolean: "0", "false", "1" or "true". */
bool GetXmlBoolAttributeOr(std::string_view name, const XmlNode* node, const XmlNode* styleNode, bool defaultValue);

/** A plain decimal number (no constants or expressions) that is the whole
    text, from minimum to maximum; missing: the default. Any other text
    throws CException "attribute <name> of <tag> is not a number from
    <minimum> to <maximum>: \"<text>\"". */
double GetPlainNumberAttributeOr(std::string_view name, const XmlNode* node, const XmlNode* styleNode,
                                 double defaultValue, double minimum, double maximum);

/** The attribute evaluated without variables (any name is an unknown
    constant); empty when missing. */
std::optional<double> EvaluateAttribute(std::string_view name, const XmlNode* node, const XmlNode* styleNode);
/** A mandatory number; above the maximum: context + ": attribute <name> too
    big: <value> (max <maximum>)", the context written even when empty. */
double GetComputedAttribute(std::string_view name, const XmlNode* node, const XmlNode* styleNode,
                            const DoubleConstants& variables, std::string_view context, double maximum);
/** A number, or the default (unchecked) when missing; above the maximum:
    "attribute <name> too big: <value> (max <maximum>)". */
double GetComputedAttributeOr(std::string_view name, const XmlNode* node, const XmlNode* styleNode,
                              double defaultValue, const DoubleConstants& variables, double maximum);

/** Truncation toward zero; outside the int range (or NaN) the smallest int. */
int TruncateToInt(double value);

namespace detail
{
template <typename T>
struct Identity
{
    using type = T;
};
template <typename T>
using NonDeduced = typename Identity<T>::type;

/** The attribute's text as an expression over the variables (none: null). */
double Evaluate(const XmlAttribute& attribute, const DoubleConstants* variables);

[[noreturn]] void ThrowTooBig(std::string_view context, bool withContext, std::string_view name,
                              const std::string& value, const std::string& maximum);

std::string FormatDouble(double value);

/** The evaluated number as a T: int truncated (out of range: the smallest
    int), unsigned truncated to 64 bits keeping the low 32, 8-bit unsigned
    truncated to int keeping the low 8, float rounded, bool not zero. */
template <typename T>
T Convert(double value)
{
    if constexpr (std::is_same_v<T, bool>)
        return value < 0.0 || value > 0.0;
    else if constexpr (std::is_same_v<T, int>)
        return TruncateToInt(value);
    else if constexpr (std::is_same_v<T, unsigned>)
    {
        constexpr double kLimit = 9223372036854775808.0; // 2^63
        const std::int64_t wide = value >= -kLimit && value < kLimit ? static_cast<std::int64_t>(value)
                                                                     : std::numeric_limits<std::int64_t>::min();
        return static_cast<unsigned>(static_cast<std::uint64_t>(wide));
    }
    else if constexpr (std::is_same_v<T, std::uint8_t>)
        return static_cast<std::uint8_t>(static_cast<unsigned>(TruncateToInt(value)));
    else if constexpr (std::is_same_v<T, float>)
    {
        if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
            return std::copysign(std::numeric_limits<float>::infinity(), static_cast<float>(value));
        return static_cast<float>(value);
    }
    else
    {
        static_assert(std::is_same_v<T, double>, "numeric attribute readers serve bool, int, unsigned, "
                                                 "std::uint8_t, float and double");
        return value;
    }
}

template <typename T>
std::string Format(T value)
{
    if constexpr (std::is_floating_point_v<T>)
        return FormatDouble(static_cast<double>(value));
    else
        return std::to_string(static_cast<long long>(value));
}

/** A number outside what an integer reader can hold: "attribute <name> out
    of range: <value>". */
[[noreturn]] void ThrowOutOfRange(std::string_view context, bool withContext, std::string_view name,
                                  const std::string& value);

/** A text as an expression over the variables (none: null). */
double EvaluateText(std::string_view text, const DoubleConstants* variables);

/** The evaluated number of the attribute named name as a T, checked
    against the maximum. */
template <typename T>
T CheckNumber(double number, std::string_view name, std::string_view context, bool withContext, T maximum)
{
    if constexpr (std::is_same_v<T, int> || std::is_same_v<T, std::uint8_t>)
    {
        // Checked before narrowing: a wrapped or clamped value would pass
        // the maximum check.
        if (std::isnan(number) || number <= -2147483649.0)
            ThrowOutOfRange(context, withContext, name, FormatDouble(number));
        const double whole = std::trunc(number);
        if (whole > static_cast<double>(maximum))
            ThrowTooBig(context, withContext, name,
                        whole < 2147483648.0 ? Format(static_cast<long long>(whole)) : FormatDouble(number),
                        Format(maximum));
    }
    else if constexpr (std::is_same_v<T, unsigned>)
    {
        if (std::isnan(number) || std::fabs(number) >= 9223372036854775808.0)
            ThrowOutOfRange(context, withContext, name, FormatDouble(number));
    }
    const T value = Convert<T>(number);
    if (value > maximum)
        ThrowTooBig(context, withContext, name, Format(value), Format(maximum));
    return value;
}

/** messageName names the attribute in the too-big message; empty: its
    full name. */
template <typename T>
T ReadChecked(const XmlAttribute& attribute, const DoubleConstants* variables, std::string_view context,
              bool withContext, T maximum, std::string_view messageName = {})
{
    return CheckNumber<T>(Evaluate(attribute, variables), messageName.empty() ? NameOf(attribute) : messageName,
                          context, withContext, maximum);
}

/** CheckNumber with a minimum too: below it "attribute <name> out of range:
    <value>". */
template <typename T>
T CheckRange(double number, std::string_view name, T minimum, T maximum)
{
    const T value = CheckNumber<T>(number, name, {}, false, maximum);
    if (value < minimum)
        ThrowOutOfRange({}, false, name, FormatDouble(number));
    return value;
}
} // namespace detail

/** A number of type T (bool, int, unsigned, std::uint8_t, float or double)
    over the variables; the default, unchecked, when missing. */
template <typename T>
T GetAttribute(std::string_view name, const XmlNode* node, const XmlNode* styleNode, T defaultValue,
               const DoubleConstants& variables, detail::NonDeduced<T> maximum)
{
    const XmlAttribute* attribute = FindAttribute(name, node, styleNode);
    return attribute == nullptr ? defaultValue : detail::ReadChecked<T>(*attribute, &variables, {}, false, maximum);
}

/** The same without variables. */
template <typename T>
T GetAttribute(std::string_view name, const XmlNode* node, const XmlNode* styleNode, T defaultValue,
               detail::NonDeduced<T> maximum)
{
    const XmlAttribute* attribute = FindAttribute(name, node, styleNode);
    return attribute == nullptr ? defaultValue : detail::ReadChecked<T>(*attribute, nullptr, {}, false, maximum);
}

/** A mandatory number of type T over the variables. */
template <typename T>
T GetRequiredAttributeAs(std::string_view name, const XmlNode* node, const XmlNode* styleNode,
                         const DoubleConstants& variables, std::string_view context, detail::NonDeduced<T> maximum)
{
    const XmlAttribute* attribute = FindAttribute(name, node, styleNode);
    if (attribute == nullptr)
        CORVANE_THROW(RequiredAttributeMessage(name, context));
    return detail::ReadChecked<T>(*attribute, &variables, context, true, maximum);
}

/** A mandatory number of type T on the node alone, without variables. */
template <typename T>
T GetRequiredAttributeAs(std::string_view name, const XmlNode* node, std::string_view context,
                         detail::NonDeduced<T> maximum)
{
    const XmlAttribute* attribute = FindAttribute(name, node, nullptr);
    if (attribute == nullptr)
        CORVANE_THROW(RequiredAttributeMessage(name, context));
    return detail::ReadChecked<T>(*attribute, nullptr, context, true, maximum);
}

/** A number of type T named prefix + name (FindPrefixedAttribute) over the
    variables; empty when missing. Above the maximum (equal passes):
    "attribute <name> too big: <value> (max <maximum>)", naming the name
    without its prefix. */
template <typename T>
std::optional<T> GetOptionalAttribute(std::string_view name, std::string_view prefix, const XmlNode* node,
                                      const XmlNode* styleNode, const DoubleConstants& variables,
                                      detail::NonDeduced<T> maximum)
{
    const XmlAttribute* attribute = FindPrefixedAttribute(name, prefix, node, styleNode);
    if (attribute == nullptr)
        return std::nullopt;
    return detail::ReadChecked<T>(*attribute, &variables, {}, false, maximum, name);
}

/** A found attribute's number of type T over the variables, from minimum to
    maximum (both pass): below the minimum "attribute <name> out of range:
    <value>", above the maximum "attribute <name> too big: <value> (max
    <maximum>)". A count that sizes a loop or an allocation is given both
    ends. */
template <typename T>
T ReadAttributeInRange(const XmlAttribute& attribute, const DoubleConstants& variables,
                       detail::NonDeduced<T> minimum, detail::NonDeduced<T> maximum)
{
    return detail::CheckRange<T>(detail::Evaluate(attribute, &variables), NameOf(attribute), minimum, maximum);
}

/** The same without variables. */
template <typename T>
T ReadAttributeInRange(const XmlAttribute& attribute, detail::NonDeduced<T> minimum, detail::NonDeduced<T> maximum)
{
    return detail::CheckRange<T>(detail::Evaluate(attribute, nullptr), NameOf(attribute), minimum, maximum);
}

/** A number written in a text taken from the attribute attributeName (one
    item of a list, or the value with its string constants expanded), read
    and checked as ReadAttributeInRange reads a value; the messages name the
    attribute. */
template <typename T>
T ReadTextInRange(std::string_view text, std::string_view attributeName, const DoubleConstants& variables,
                  detail::NonDeduced<T> minimum, detail::NonDeduced<T> maximum)
{
    return detail::CheckRange<T>(detail::EvaluateText(text, &variables), attributeName, minimum, maximum);
}

/** The same without variables. */
template <typename T>
T ReadTextInRange(std::string_view text, std::string_view attributeName, detail::NonDeduced<T> minimum,
                  detail::NonDeduced<T> maximum)
{
    return detail::CheckRange<T>(detail::EvaluateText(text, nullptr), attributeName, minimum, maximum);
}

/** The drawables' optional numbers: the attribute on the node, else on its
    style node, as an expression over the number constants; empty when
    missing; above the maximum (equal passes) "attribute <name> too big:
    <value> (max <maximum>)". The forms with a prefix look prefix + baseName
    up and name the base name alone in the message. */
std::optional<float> GetOptionalFloatAttribute(const XmlNode* node, const XmlNode* styleNode, std::string_view name,
                                               const DoubleConstants& constants, float maximum);
std::optional<float> GetOptionalFloatAttribute(const XmlNode* node, const XmlNode* styleNode,
                                               std::string_view prefix, std::string_view baseName,
                                               const DoubleConstants& constants, float maximum);
std::optional<int> GetOptionalIntAttribute(const XmlNode* node, const XmlNode* styleNode, std::string_view name,
                                           const DoubleConstants& constants, int maximum);
std::optional<int> GetOptionalIntAttribute(const XmlNode* node, const XmlNode* styleNode, std::string_view prefix,
                                           std::string_view baseName, const DoubleConstants& constants, int maximum);

/** A float over the variables; empty when missing. */
std::optional<float> GetBoundedFloatAttribute(std::string_view name, const XmlNode* node, const XmlNode* styleNode,
                                              const DoubleConstants& variables, float maximum);
/** The same for the attribute named prefix + name (FindPrefixedAttribute). */
std::optional<float> GetBoundedFloatAttribute(std::string_view name, std::string_view prefix, const XmlNode* node,
                                              const XmlNode* styleNode, const DoubleConstants& variables,
                                              float maximum);

} // namespace Corvane::JuceCorvaneLib::XMLUtils

/*
 * Finds an attribute on a node or, failing that, on its style node, and turns its text into a
 * string, a boolean or a checked number. Numeric readers run in a fixed order: lookup, evaluation
 * as an expression, range check, narrowing to the target type. The templates in the header do the
 * checking and call back into the detail functions here for evaluation, truncation and error
 * messages. Nothing here changes the XML tree, and the one shared object is a constant empty
 * table.
 */
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/math/ArithmeticExpression.h"
#include "basictools/stl/CLocaleNumbers.h"
#include "basictools/xml/XmlAttributes.h"

#include <cstdio>

namespace Corvane::JuceCorvaneLib::XMLUtils
{

namespace
{
// Next tests the attribute it is given before moving on, so starting from the first attribute
// skips none.
XmlAttribute* FindOn(const XmlNode& node, std::string_view name)
{
    return XmlAttributeRange::Next(node.first_attribute(), name);
}

// Compares the two halves in place, so no joined string is built. Prefix "bg_" and name "color"
// match only an 8-byte name "bg_color". With both parts empty only an attribute with an empty name
// matches, whereas FindOn then returns the first attribute.
XmlAttribute* FindPrefixedOn(const XmlNode& node, std::string_view prefix, std::string_view name)
{
    for (XmlAttribute* attribute = node.first_attribute(); attribute != nullptr;
         attribute = attribute->next_attribute())
    {
        const std::string_view full = NameOf(*attribute);
        // The size test has to come first: substr throws when its start lies past the end, which a
        // name shorter than the prefix would cause.
        if (full.size() == prefix.size() + name.size() && full.substr(0, prefix.size()) == prefix &&
            full.substr(prefix.size()) == name)
            return attribute;
    }
    return nullptr;
}

bool HasPrefixedName(const XmlNode& node, std::string_view prefix)
{
    for (XmlAttribute* attribute = node.first_attribute(); attribute != nullptr;
         attribute = attribute->next_attribute())
    {
        // substr clamps its length, so a name shorter than the prefix compares unequal instead of
        // failing. An empty prefix matches the first attribute there is.
        if (NameOf(*attribute).substr(0, prefix.size()) == prefix)
            return true;
    }
    return false;
}

// A function-local static lets callers hold the reference for as long as they like; it is built on
// first use.
const DoubleConstants& NoVariables()
{
    static const DoubleConstants empty;
    return empty;
}
} // namespace

// An attribute that is present but empty still counts as found and hides the one on the style
// node. A null node throws even when the style node has the attribute.
XmlAttribute* FindAttribute(std::string_view name, const XmlNode* node, const XmlNode* styleNode)
{
    if (node == nullptr)
        CORVANE_THROW("Node null when accessing to attribute " + std::string(name));
    if (XmlAttribute* attribute = FindOn(*node, name))
        return attribute;
    return styleNode != nullptr ? FindOn(*styleNode, name) : nullptr;
}

// The whole node is searched for the joined name before the fallback node is looked at. The error
// text shows prefix and name joined, as the attribute would be written in the XML.
XmlAttribute* FindPrefixedAttribute(std::string_view name, std::string_view prefix, const XmlNode* node,
                                    const XmlNode* fallbackNode)
{
    if (node == nullptr)
        CORVANE_THROW("Node null when accessing to attribute " + std::string(prefix) + std::string(name));
    if (XmlAttribute* attribute = FindPrefixedOn(*node, prefix, name))
        return attribute;
    return fallbackNode != nullptr ? FindPrefixedOn(*fallbackNode, prefix, name) : nullptr;
}

bool HasAttributeWithPrefix(std::string_view prefix, const XmlNode* node, const XmlNode* styleNode)
{
    return (node != nullptr && HasPrefixedName(*node, prefix)) ||
           (styleNode != nullptr && HasPrefixedName(*styleNode, prefix));
}

// Context "Knob" and name "width" give "Knob: Attribute (width) required not defined"; an empty
// context drops the leading "Knob: ".
std::string RequiredAttributeMessage(std::string_view name, std::string_view context)
{
    std::string message;
    if (!context.empty())
    {
        message.append(context);
        message += ": ";
    }
    message += "Attribute (";
    message.append(name);
    message += ") required not defined";
    return message;
}

const XmlAttribute& GetRequiredXmlAttribute(std::string_view name, const XmlNode* node, const XmlNode* styleNode,
                                            std::string_view context)
{
    const XmlAttribute* attribute = FindAttribute(name, node, styleNode);
    if (attribute == nullptr)
        CORVANE_THROW(RequiredAttributeMessage(name, context));
    // The reference points into the XML tree, so it must not be kept longer than the tree.
    return *attribute;
}

std::string GetRequiredAttribute(std::string_view name, const XmlNode* node, const XmlNode* styleNode,
                                 std::string_view context)
{
    return std::string(ValueOf(GetRequiredXmlAttribute(name, node, styleNode, context)));
}

std::string GetAttributeOr(std::string_view name, const XmlNode* node, const XmlNode* styleNode,
                           std::string_view defaultText)
{
    const XmlAttribute* attribute = FindAttribute(name, node, styleNode);
    // The default replaces a missing attribute only; one written as "" yields an empty string.
    return std::string(attribute != nullptr ? ValueOf(*attribute) : defaultText);
}

bool GetBoolAttributeOr(std::string_view name, const XmlNode* node, const XmlNode* styleNode, bool defaultValue,
                        const DoubleConstants& doubleConstants)
{
    const XmlAttribute* attribute = FindAttribute(name, node, styleNode);
    if (attribute == nullptr)
        return defaultValue;
    // Dereferencing node is fine here because FindAttribute has thrown on null. The tag passed on
    // is the node's, even when the value came from the style node.
    return xml_tools::ReadIntAttribute(attribute, NameOf(*node), doubleConstants);
}

bool GetXmlBoolAttributeOr(std::string_view name, const XmlNode* node, const XmlNode* styleNode, bool defaultValue)
{
    const XmlAttribute* attribute = FindAttribute(name, node, styleNode);
    if (attribute == nullptr)
        return defaultValue;
    return ParseXmlBool(ValueOf(*attribute), name, NameOf(*node));
}

double GetPlainNumberAttributeOr(std::string_view name, const XmlNode* node, const XmlNode* styleNode,
                                 double defaultValue, double minimum, double maximum)
{
    const XmlAttribute* attribute = FindAttribute(name, node, styleNode);
    if (attribute == nullptr)
        return defaultValue;
    // For width on a knob element this reads "attribute width of knob", the subject of the error
    // message.
    const std::string what = "attribute " + std::string(name) + " of " + std::string(NameOf(*node));
    return RequireNumberText(ValueOf(*attribute), what, minimum, maximum);
}

std::optional<double> EvaluateAttribute(std::string_view name, const XmlNode* node, const XmlNode* styleNode)
{
    const XmlAttribute* attribute = FindAttribute(name, node, styleNode);
    if (attribute == nullptr)
        return std::nullopt;
    // The number is returned as evaluated, with no maximum applied.
    return detail::Evaluate(*attribute, nullptr);
}

double GetComputedAttribute(std::string_view name, const XmlNode* node, const XmlNode* styleNode,
                            const DoubleConstants& variables, std::string_view context, double maximum)
{
    const XmlAttribute* attribute = FindAttribute(name, node, styleNode);
    if (attribute == nullptr)
        CORVANE_THROW(RequiredAttributeMessage(name, context));
    // The true flag makes the context part of any range message: context "Knob", value 12 and
    // maximum 10 give "Knob: attribute width too big: 12.000000 (max 10.000000)".
    return detail::ReadChecked<double>(*attribute, &variables, context, true, maximum);
}

double GetComputedAttributeOr(std::string_view name, const XmlNode* node, const XmlNode* styleNode,
                              double defaultValue, const DoubleConstants& variables, double maximum)
{
    return GetAttribute<double>(name, node, styleNode, defaultValue, variables, maximum);
}

std::optional<float> GetBoundedFloatAttribute(std::string_view name, const XmlNode* node, const XmlNode* styleNode,
                                              const DoubleConstants& variables, float maximum)
{
    const XmlAttribute* attribute = FindAttribute(name, node, styleNode);
    if (attribute == nullptr)
        return std::nullopt;
    return detail::ReadChecked<float>(*attribute, &variables, {}, false, maximum);
}

std::optional<float> GetBoundedFloatAttribute(std::string_view name, std::string_view prefix, const XmlNode* node,
                                              const XmlNode* styleNode, const DoubleConstants& variables,
                                              float maximum)
{
    return GetOptionalAttribute<float>(name, prefix, node, styleNode, variables, maximum);
}

std::optional<float> GetOptionalFloatAttribute(const XmlNode* node, const XmlNode* styleNode, std::string_view name,
                                               const DoubleConstants& constants, float maximum)
{
    return GetOptionalAttribute<float>(name, {}, node, styleNode, constants, maximum);
}

std::optional<float> GetOptionalFloatAttribute(const XmlNode* node, const XmlNode* styleNode,
                                               std::string_view prefix, std::string_view baseName,
                                               const DoubleConstants& constants, float maximum)
{
    // The template takes the name before the prefix, the reverse of this function's order. Both
    // are string views, so a swap would still compile.
    return GetOptionalAttribute<float>(baseName, prefix, node, styleNode, constants, maximum);
}

std::optional<int> GetOptionalIntAttribute(const XmlNode* node, const XmlNode* styleNode, std::string_view name,
                                           const DoubleConstants& constants, int maximum)
{
    // The fraction is cut before the comparison: with maximum 10, a value of 10.9 is accepted as
    // 10 and 11 throws.
    return GetOptionalAttribute<int>(name, {}, node, styleNode, constants, maximum);
}

std::optional<int> GetOptionalIntAttribute(const XmlNode* node, const XmlNode* styleNode, std::string_view prefix,
                                           std::string_view baseName, const DoubleConstants& constants, int maximum)
{
    return GetOptionalAttribute<int>(baseName, prefix, node, styleNode, constants, maximum);
}

// Casting a double outside the int range is undefined, hence the test. The bounds lie one beyond
// the int limits because the cast drops the fraction: 2147483647.9 still gives 2147483647. A value
// of 3e9 gives -2147483648, which would pass any maximum, so CheckNumber tests the range before
// converting.
int TruncateToInt(double value)
{
    // Written so that NaN also lands on the smallest int.
    if (value > -2147483649.0 && value < 2147483648.0)
        return static_cast<int>(value);
    return std::numeric_limits<int>::min();
}

namespace detail
{
double Evaluate(const XmlAttribute& attribute, const DoubleConstants* variables)
{
    return EvaluateText(ValueOf(attribute), variables);
}

double EvaluateText(std::string_view text, const DoubleConstants* variables)
{
    // The evaluator takes a reference, so a null pointer is replaced by the empty table.
    return ArithmeticExpression::Evaluate(text, variables != nullptr ? *variables : NoVariables());
}

namespace
{
/** "<context>: attribute <name>", the context only when asked for. */
std::string AttributeNamed(std::string_view context, bool withContext, std::string_view name)
{
    std::string message;
    // The flag decides, not the text: an empty context with the flag set still writes the leading
    // ": ".
    if (withContext)
    {
        message.append(context);
        message += ": ";
    }
    message += "attribute ";
    message.append(name);
    return message;
}
} // namespace

// Takes numbers already formatted, so one function serves every numeric type of the templates. It
// is declared noreturn and must therefore throw on every path.
void ThrowTooBig(std::string_view context, bool withContext, std::string_view name, const std::string& value,
                 const std::string& maximum)
{
    CORVANE_THROW(AttributeNamed(context, withContext, name) + " too big: " + value + " (max " + maximum + ")");
}

void ThrowOutOfRange(std::string_view context, bool withContext, std::string_view name, const std::string& value)
{
    CORVANE_THROW(AttributeNamed(context, withContext, name) + " out of range: " + value);
}

std::string FormatDouble(double value)
{
    // The longest finite double needs 309 digits, a sign, a point, six decimals and the
    // terminator, 318 bytes in all, so 400 hold any value.
    char buffer[400];
    SnprintfC(buffer, sizeof(buffer), "%f", value);
    return buffer;
}
} // namespace detail

} // namespace Corvane::JuceCorvaneLib::XMLUtils

/*
 * Looks up nodes and attributes in a rapidxml tree and turns their text into strings, booleans and
 * versions. Optional lookups return null or empty text, while missing required values and
 * malformed booleans throw. The boolean readers all end in ParseXmlBool; when a value names a
 * numeric constant, the constant's rounded decimal text is parsed in its place.
 * GetAttributeFromText stands apart, as it searches raw text without a node tree.
 */
#include "basictools/xml/XmlAttributes.h"

#include "basictools/exception/CException.h"
#include "basictools/stl/StlUtils.h"

#include <cmath>
#include <sstream>

namespace Corvane
{

namespace
{
std::string_view ValueOf(const XmlAttribute& attribute)
{
    return {attribute.value(), attribute.value_size()};
}

std::string_view NameOf(const XmlAttribute& attribute)
{
    return {attribute.name(), attribute.name_size()};
}

// Marked noreturn because its callers dereference the attribute right after their null check.
[[noreturn]] void ThrowAttributeEmpty(std::string_view nodeName)
{
    CORVANE_THROW("Attribute empty for node " + std::string(nodeName));
}

/** A rounded constant as decimal text ("-0" reads as "0"). */
std::string RoundedDecimal(double value)
{
    const double rounded = std::round(value);
    // Rounding -0.4 gives negative zero, which would print as "-0"; it compares equal to 0.0 and
    // so is caught here.
    if (rounded == 0.0)
        return "0";
    std::ostringstream text;
    text.precision(0);
    // Fixed notation with no decimals writes a million as "1000000", not "1e+06".
    text << std::fixed << rounded;
    return text.str();
}
} // namespace

XmlNode* FindXmlChild(const XmlNode* node, std::string_view name)
{
    return node == nullptr ? nullptr : node->first_node(name.data(), name.size());
}

XmlNode* NextXmlSibling(const XmlNode* node)
{
    return node == nullptr ? nullptr : node->next_sibling(node->name(), node->name_size());
}

std::string GetRequiredXmlAttribute(const XmlNode* node, std::string_view name)
{
    // A null node is treated like a missing attribute, so both throw the same message.
    const XmlAttribute* attribute = node == nullptr ? nullptr : node->first_attribute(name.data(), name.size());
    if (attribute == nullptr)
        CORVANE_THROW("Attribute (" + std::string(name) + ") required not defined");
    return std::string(ValueOf(*attribute));
}

std::string_view GetXmlAttributeName(int id)
{
    static constexpr std::string_view kNames[] = {"item", "path", "id", "name"};
    return id >= 0 && id < 4 ? kNames[id] : std::string_view();
}

VersionTriple ReadVersionAttribute(const XmlNode* node)
{
    const std::string value = GetRequiredXmlAttribute(node, "version");
    const auto first = value.find('.');
    if (first == std::string::npos)
        CORVANE_THROW("Version without . : " + value);
    const auto second = value.find('.', first + 1);
    if (second == std::string::npos)
        CORVANE_THROW("Version without 2 . : " + value);
    return VersionTriple(stlutils::StoI(value.substr(0, first)),
                         stlutils::StoI(value.substr(first + 1, second - first - 1)),
                         stlutils::StoI(value.substr(second + 1)));
}

bool ParseXmlBool(std::string_view text, std::string_view attributeName, std::string_view nodeName)
{
    if (text == "0" || text == "false")
        return false;
    if (text == "1" || text == "true")
        return true;
    CORVANE_THROW("Invalid argument for attribute " + std::string(attributeName) + " in node " +
                  std::string(nodeName) + ": required one of 0, false, 1, true instead of : " + std::string(text));
}

bool GetXmlBoolAttribute(const XmlAttribute* attribute, std::string_view nodeName)
{
    if (attribute == nullptr)
        ThrowAttributeEmpty(nodeName);
    return ParseXmlBool(ValueOf(*attribute), NameOf(*attribute), nodeName);
}

std::string GetPredefinedStyleName(const XmlNode* element)
{
    if (element == nullptr)
        return {};
    const bool isStyle = std::string_view(element->name(), element->name_size()) == "predefined-style";
    const XmlAttribute* attribute = element->first_attribute(isStyle ? "title" : "predefined-style");
    return attribute == nullptr ? std::string() : std::string(ValueOf(*attribute));
}

std::string GetAttributeFromText(std::string_view raw, std::string_view name, bool cutAtColon)
{
    if (raw.empty() || name.empty())
        return {};
    // The order of the patterns outranks the position in the text: searching a = "1" a="2" for a
    // gives 2, because the form without spaces is tried first.
    for (const std::string_view pattern : {"=\"", "= \"", " =\"", " = \""})
    {
        const std::string key = std::string(name) + std::string(pattern);
        const auto found = raw.find(key);
        if (found == std::string_view::npos)
            continue;
        const auto start = found + key.size();
        const auto end = raw.find('"', start);
        // An opening quote without a closing one ends the search with empty text; the remaining
        // patterns are not tried.
        if (end == std::string_view::npos)
            return {};
        std::string value(raw.substr(start, end - start));
        // "12:30" becomes "12". Without a colon, find returns npos and substr keeps the whole
        // value.
        if (cutAtColon)
            value = value.substr(0, value.find(':'));
        return value;
    }
    return {};
}

namespace xml_tools
{
std::string ConstantKey(const XmlAttribute& attribute)
{
    std::string_view value = ValueOf(attribute);
    // "${GAIN}" is 7 characters long, so the 4 from index 2 are kept, giving "GAIN"; "${}" gives
    // an empty key.
    if (value.size() >= 3 && value.substr(0, 2) == "${" && value.back() == '}')
        value = value.substr(2, value.size() - 3);
    return std::string(value);
}

bool ReadBoolAttributeValue(const XmlAttribute* attribute, std::string_view nodeName, const double* constant)
{
    if (attribute == nullptr)
        ThrowAttributeEmpty(nodeName);
    // A null constant means the attribute names none, so its own text must be one of the boolean
    // words.
    if (constant == nullptr)
        return ParseXmlBool(ValueOf(*attribute), NameOf(*attribute), nodeName);
    // A constant of 2.0 becomes "2", which ParseXmlBool refuses; the message then quotes "2", not
    // the constant's name.
    return ParseXmlBool(RoundedDecimal(*constant), NameOf(*attribute), nodeName);
}
} // namespace xml_tools

} // namespace Corvane

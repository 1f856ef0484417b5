#pragma once

#include "basictools/version/VersionTriple.h"
#include "basictools/xml/XmlDocument.h"

#include <string>
#include <string_view>

namespace Corvane
{

/** Readers of XML nodes and attributes. Errors are CException with the texts
    below; names compare exactly and case-sensitively. */

/** The first child element of that name, or nullptr (also for a null node). */
XmlNode* FindXmlChild(const XmlNode* node, std::string_view name);
/** The next sibling with the same name as the node, or nullptr. */
XmlNode* NextXmlSibling(const XmlNode* node);

/** The attribute's value; throws "Attribute (<name>) required not defined". */
std::string GetRequiredXmlAttribute(const XmlNode* node, std::string_view name);

/** Attribute names by id: 0 "item", 1 "path", 2 "id", 3 "name"; "" otherwise. */
std::string_view GetXmlAttributeName(int id);

/** The node's required "version" attribute as major.minor.bugfix. The value
    must hold two points ("Version without . : <value>", "Version without 2 .
    : <value>"); a part that is no number lets stlutils::StoI's exception through
    ("invalid stoi argument"). */
VersionTriple ReadVersionAttribute(const XmlNode* node);

/** "0" and "false" give false, "1" and "true" give true (exact). Anything else
    throws "Invalid argument for attribute <attribute> in node <node>: required
    one of 0, false, 1, true instead of : <text>". */
bool ParseXmlBool(std::string_view text, std::string_view attributeName, std::string_view nodeName);

/** ParseXmlBool of the attribute's value; a null attribute throws "Attribute
    empty for node <nodeName>". */
bool GetXmlBoolAttribute(const XmlAttribute* attribute, std::string_view nodeName);

/** The value of the element's "predefined-style" attribute, or of its "title"
    when the element is itself named "predefined-style"; "" when absent. */
std::string GetPredefinedStyleName(const XmlNode* element);

/** Finds an attribute in raw XML text: the name followed by "=\"", "= \"",
    " =\"" or " = \"" (tried in this order, the first found wins) and returns
    the text up to the next double quote, cut at its first ":" when asked.
    "" when either text is empty or the attribute is absent. */
std::string GetAttributeFromText(std::string_view raw, std::string_view name, bool cutAtColon = false);
inline std::string GetAttributeValueFromText(std::string_view raw, std::string_view name)
{
    return GetAttributeFromText(raw, name, false);
}

namespace xml_tools
{
/** The boolean text an attribute stands for, given the value of the numeric
    constant it names (nullptr when it names none): the constant rounded half
    away from zero and written in decimal, else the value itself. */
bool ReadBoolAttributeValue(const XmlAttribute* attribute, std::string_view nodeName, const double* constant);

/** The key under which an attribute value names a constant: the text between
    "${" and "}" when the value is written so, else the whole value. */
std::string ConstantKey(const XmlAttribute& attribute);

/** A boolean attribute that may name a numeric constant, bare or as
    "${NAME}": a named constant is rounded half away from zero and written in
    decimal before ParseXmlBool reads it (so it must round to 0 or 1; 0.5
    reads true, -0.5 fails quoting "-1"). A null attribute throws "Attribute
    empty for node <nodeName>". Works with any map from name to double. */
template <typename NumericConstants>
bool ReadBoolAttribute(const XmlAttribute* attribute, std::string_view nodeName,
                       const NumericConstants& numericConstants)
{
    const double* constant = nullptr;
    if (attribute != nullptr)
    {
        const auto it = numericConstants.find(ConstantKey(*attribute));
        if (it != numericConstants.end())
            constant = &it->second;
    }
    return ReadBoolAttributeValue(attribute, nodeName, constant);
}

/** The same reader under the names older code uses; callers treat non-zero as on. */
template <typename NumericConstants>
bool ReadIntAttribute(const XmlAttribute* attribute, std::string_view nodeName,
                      const NumericConstants& numericConstants)
{
    return ReadBoolAttribute(attribute, nodeName, numericConstants);
}
} // namespace xml_tools

template <typename NumericConstants>
bool GetXmlBoolAttributeOrConstant(const XmlAttribute* attribute, std::string_view nodeName,
                                   const NumericConstants& numericConstants)
{
    return xml_tools::ReadBoolAttribute(attribute, nodeName, numericConstants);
}

} // namespace Corvane

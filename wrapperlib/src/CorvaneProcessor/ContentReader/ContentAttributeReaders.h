#pragma once

#include "basictools/xml/XmlDocument.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentParseContext.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Corvane::WrapperLib
{

/** Small readers of element and attribute texts shared by the content readers. */

inline std::string_view NameOf(const XmlNode& node)
{
    return {node.name(), node.name_size()};
}

inline std::string_view ValueOf(const XmlAttribute& attribute)
{
    return {attribute.value(), attribute.value_size()};
}

inline const XmlAttribute* FindAttribute(const XmlNode& node, std::string_view name)
{
    return node.first_attribute(name.data(), name.size());
}

/** The attribute's text, or the fallback when the attribute is absent. */
std::string AttributeOr(const XmlNode& node, std::string_view name, std::string_view fallback);

/** Calls fn on every child element, in document order. */
template <typename Fn>
void ForEachChildElement(const XmlNode& node, Fn&& fn)
{
    for (XmlNode* child = node.first_node(); child != nullptr; child = child->next_sibling())
        if (child->type() == rapidxml::node_element)
            fn(*child);
}

bool HasChildElement(const XmlNode& node, std::string_view name);

/** An arithmetic expression over the context's numeric constants. */
double EvaluateExpression(std::string_view text, const ContentParseContext& context);

/** A value truncated toward zero; nothing when it is not finite or does not
    fit 64 bits. */
std::optional<std::int64_t> TruncateToInteger(double value);

/** A whole number written in decimal ("-3"), or the value as a stream writes
    it when it has no integer form ("nan"). */
std::string WholeNumberText(double value);

/** A decimal number read leniently: leading blanks are skipped and reading
    stops at the first character that does not fit; no number reads 0. What
    the reading drops is logged as a warning (category "description"). */
double ReadLenientNumber(std::string_view text);
/** The same for a decimal integer ("1.5" reads 1). */
std::int64_t ReadLenientInteger(std::string_view text);

} // namespace Corvane::WrapperLib

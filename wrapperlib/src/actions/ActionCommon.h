#pragma once

#include "basictools/xml/XmlDocument.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{
class SShared;
}

namespace Corvane::WrapperLib
{

class BaseController;

/** What several action classes read from their elements and ask of the
    controller. */
namespace ActionCommon
{

/** The attribute's text with the string constants expanded; none when the
    attribute is absent. */
std::optional<std::string> ExpandedAttribute(const XmlNode& node, std::string_view name,
                                             const JuceCorvaneLib::DeclarativeUI::SShared& context);

/** The child elements of a node in document order, without control-element
    expansion. */
template <typename Fn>
void ForEachElement(const XmlNode& node, Fn&& fn)
{
    for (XmlNode* child = node.first_node(); child != nullptr; child = child->next_sibling())
        if (child->type() == rapidxml::node_element)
            fn(*child);
}

inline std::string NameOf(const XmlNode& node)
{
    return {node.name(), node.name_size()};
}

/** The index a normalised value selects among count values: count × value
    truncated toward zero, kept within 0..count − 1; 0 for no values or NaN. */
std::size_t ValueIndex(float value, std::size_t count);

/** The normalised value of an index among count values: index / (count − 1),
    0 for one value or none. */
float IndexValue(std::size_t index, std::size_t count);

/** Floats that compare unordered (a NaN) count as equal. */
inline bool EqualOrUnordered(float a, float b)
{
    return !(a < b) && !(a > b);
}

/** A preset load or a host state restore is being applied: values change
    that nobody edited. */
bool IsApplyingPresetOrState(const BaseController& controller);

/** The undo history moves to another position. */
bool IsUndoingOrRedoing(BaseController& controller);

} // namespace ActionCommon

} // namespace Corvane::WrapperLib

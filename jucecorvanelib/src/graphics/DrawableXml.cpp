/*
 * Turns optional XML attributes into typed values for drawables. The readers of text and colours
 * find the attribute themselves with XMLUtils::FindPrefixedAttribute, while numbers go through the
 * XMLUtils getters, which are handed the context's number constants. An empty optional stands for
 * an absent attribute, so the default is the caller's choice. Nothing is kept between calls.
 */
#include "jucecorvanelib/src/graphics/DrawableXml.h"

#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/Utils/BasicShared.h"
#include "jucecorvanelib/src/Utils/TextChecks.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <climits>
#include <limits>

namespace Corvane::JuceCorvaneLib::DrawableXml
{

std::optional<float> ReadNumber(std::string_view prefix, std::string_view name, const XmlNode* node,
                                const XmlNode* styleNode, const BasicShared& context)
{
    return XMLUtils::GetOptionalFloatAttribute(node, styleNode, prefix, name, context.GetDoubleConstants(),
                                               std::numeric_limits<float>::max());
}

std::optional<int> ReadInt(std::string_view prefix, std::string_view name, const XmlNode* node,
                           const XmlNode* styleNode, const BasicShared& context)
{
    return XMLUtils::GetOptionalIntAttribute(node, styleNode, prefix, name, context.GetDoubleConstants(),
                                             std::numeric_limits<int>::max());
}

// Built on ReadInt so that absence stays distinct from a written 0: no attribute gives an empty
// optional, "0" gives false, and "2" or "-1" gives true.
std::optional<bool> ReadFlag(std::string_view prefix, std::string_view name, const XmlNode* node,
                             const XmlNode* styleNode, const BasicShared& context)
{
    const std::optional<int> value = ReadInt(prefix, name, node, styleNode, context);
    if (!value)
        return std::nullopt;
    return *value != 0;
}

std::optional<std::string> ReadRawText(std::string_view prefix, std::string_view name, const XmlNode* node,
                                       const XmlNode* styleNode)
{
    const XmlAttribute* attribute = XMLUtils::FindPrefixedAttribute(name, prefix, node, styleNode);
    if (attribute == nullptr)
        return std::nullopt;
    // An attribute that is present but empty yields an empty string, not an empty optional. The
    // copy gives the caller text that does not depend on the node's lifetime.
    return std::string(XMLUtils::ValueOf(*attribute));
}

std::optional<std::string> ReadText(std::string_view prefix, std::string_view name, const XmlNode* node,
                                    const XmlNode* styleNode, const BasicShared& context)
{
    const XmlAttribute* attribute = XMLUtils::FindPrefixedAttribute(name, prefix, node, styleNode);
    if (attribute == nullptr)
        return std::nullopt;
    return context.ExpandConstants(XMLUtils::ValueOf(*attribute));
}

std::optional<juce::Colour> ReadColour(std::string_view prefix, std::string_view name, const XmlNode* node,
                                       const XmlNode* styleNode, const BasicShared& context)
{
    const XmlAttribute* attribute = XMLUtils::FindPrefixedAttribute(name, prefix, node, styleNode);
    if (attribute == nullptr)
        return std::nullopt;
    return ZColour::GetColourFromAttribute(attribute, context);
}

std::optional<long> ParseInteger(std::string_view text)
{
    // The limits are those of long, which is 32 bits wide on some platforms, so the cast below
    // cannot cut a value short. By prefix, "10" gives 10, "0x10" gives 16 and "010" gives 8.
    const std::optional<long long> value = ReadIntegerText(text, LONG_MIN, LONG_MAX, 0);
    if (!value)
        return std::nullopt;
    return static_cast<long>(*value);
}

} // namespace Corvane::JuceCorvaneLib::DrawableXml

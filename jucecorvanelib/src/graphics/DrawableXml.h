#pragma once

#include "basictools/xml/XmlDocument.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <string>
#include <string_view>

/** Readers of the drawables' optional attributes: each looks prefix + name
    up on the node, else on its style node, and gives nothing when neither
    has it. Numbers are arithmetic expressions over the build's number
    constants; flags are integers, true when not 0. */
namespace Corvane::JuceCorvaneLib
{
class BasicShared;
}

namespace Corvane::JuceCorvaneLib::DrawableXml
{

std::optional<float> ReadNumber(std::string_view prefix, std::string_view name, const XmlNode* node,
                                const XmlNode* styleNode, const BasicShared& context);
std::optional<int> ReadInt(std::string_view prefix, std::string_view name, const XmlNode* node,
                           const XmlNode* styleNode, const BasicShared& context);
std::optional<bool> ReadFlag(std::string_view prefix, std::string_view name, const XmlNode* node,
                             const XmlNode* styleNode, const BasicShared& context);
/** The text as written. */
std::optional<std::string> ReadRawText(std::string_view prefix, std::string_view name, const XmlNode* node,
                                       const XmlNode* styleNode);
/** The text with the build's string constants expanded. */
std::optional<std::string> ReadText(std::string_view prefix, std::string_view name, const XmlNode* node,
                                    const XmlNode* styleNode, const BasicShared& context);
/** A colour expression. */
std::optional<juce::Colour> ReadColour(std::string_view prefix, std::string_view name, const XmlNode* node,
                                       const XmlNode* styleNode, const BasicShared& context);

/** The whole text as an integer in the base its prefix gives (decimal,
    "0x" hexadecimal, leading 0 octal); empty for any other text. The flag
    parsers (sides, justification) try this first and read letters else. */
std::optional<long> ParseInteger(std::string_view text);

} // namespace Corvane::JuceCorvaneLib::DrawableXml

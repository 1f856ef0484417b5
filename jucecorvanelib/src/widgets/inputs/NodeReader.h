#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"

#include "basictools/xml/XmlDocument.h"

#include <juce_graphics/juce_graphics.h>

#include <climits>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace Corvane::JuceCorvaneLib
{

/** The colour value meaning "not set" in every widget of the GUI files. */
inline constexpr juce::uint32 kUnsetColourArgb = 0x00FFFFFFu;
/** Whether a colour attribute was given (is not the unset marker). */
inline bool IsSetColour(juce::Colour colour)
{
    return colour.getARGB() != kUnsetColourArgb;
}

/** Reads the attributes of one component node the way the input widgets
    do: the node first, then its predefined style; texts with their
    constants expanded, booleans and numbers that may name constants. */
struct NodeReader
{
    const XmlNode& node;
    const XmlNode* style;
    DeclarativeUI::SShared& context;

    static NodeReader For(const XmlNode& node, DeclarativeUI::SShared& context)
    {
        return NodeReader{node, context.GetStyledNode(&node), context};
    }

    const XmlAttribute* Find(std::string_view name) const { return XMLUtils::FindAttribute(name, &node, style); }
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    std::optional<std::string> Expanded(std::string_view name) const
    {
        const XmlAttribute* attribute = Find(name);
        if (attribute == nullptr)
            return std::nullopt;
        return context.ExpandConstants(XMLUtils::ValueOf(*attribute));
    }
    std::string Text(std::string_view name, std::string_view defaultText = {}) const
    {
        return Expanded(name).value_or(std::string(defaultText));
    }
    bool Bool(std::string_view name, bool defaultValue) const
    {
        return XMLUtils::GetBoolAttributeOr(name, &node, style, defaultValue, context.GetDoubleConstants());
    }
    int Int(std::string_view name, int defaultValue) const
    {
        return XMLUtils::GetAttribute<int>(name, &node, style, defaultValue, context.GetDoubleConstants(), INT_MAX);
    }
    float Float(std::string_view name, float defaultValue) const
    {
        return XMLUtils::GetAttribute<float>(name, &node, style, defaultValue, context.GetDoubleConstants(),
                                             std::numeric_limits<float>::max());
    }
    /** An arithmetic expression truncated toward zero. */
    int Expression(std::string_view name, int defaultValue) const
    {
        if (!Has(name))
            return defaultValue;
        return XMLUtils::TruncateToInt(XMLUtils::GetComputedAttributeOr(
            name, &node, style, defaultValue, context.GetDoubleConstants(), std::numeric_limits<double>::max()));
    }
    std::optional<juce::Colour> Colour(std::string_view name) const
    {
        const XmlAttribute* attribute = Find(name);
        if (attribute == nullptr)
            return std::nullopt;
        return ZColour::GetColourFromAttribute(attribute, context);
    }
    std::string Element() const { return std::string(XMLUtils::NameOf(node)); }
};

} // namespace Corvane::JuceCorvaneLib

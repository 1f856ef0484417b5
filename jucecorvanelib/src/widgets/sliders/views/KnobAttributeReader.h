#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/graphics/AttributesDescription.h"
#include "jucecorvanelib/src/graphics/AttributesHolder.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/xml/XmlDocument.h"

#include <juce_graphics/juce_graphics.h>

#include <cfloat>
#include <climits>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <optional>
#include <string>
#include <string_view>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** Reads the knob views' attributes from a node, falling back to its
    predefined-style node: numbers with the GUI file's constants, colours
    through the colour grammar, texts with constants expanded. A reader that
    finds no attribute leaves its field as it was, except BoolOrFalse. */
class KnobAttributeReader
{
public:
    KnobAttributeReader(const XmlNode* node, const XmlNode* style, const SShared& context)
        : mNode(node), mStyle(style), mContext(context)
    {
    }

    void Float(std::string_view name, float& field) const
    {
        field = XMLUtils::GetAttribute<float>(name, mNode, mStyle, field, mContext.GetDoubleConstants(), FLT_MAX);
    }
    /** Read wide so that a value past the int range is reported, not wrapped. */
    void Int(std::string_view name, std::int32_t& field) const
    {
        field = XMLUtils::TruncateToInt(XMLUtils::GetAttribute<double>(name, mNode, mStyle, field,
                                                                       mContext.GetDoubleConstants(), INT_MAX));
    }
    bool BoolOr(std::string_view name, bool defaultValue) const
    {
        return XMLUtils::GetBoolAttributeOr(name, mNode, mStyle, defaultValue, mContext.GetDoubleConstants());
    }
    void BoolKeep(std::string_view name, bool& field) const { field = BoolOr(name, field); }
    void BoolOrFalse(std::string_view name, bool& field) const { field = BoolOr(name, false); }
    void Colour(std::string_view name, juce::Colour& field) const
    {
        field = ZColour::GetColourAttributeOr(name, mNode, mStyle, field, mContext);
    }
    std::optional<std::string> OptionalText(std::string_view name) const
    {
        const XmlAttribute* attribute = XMLUtils::FindAttribute(name, mNode, mStyle);
        if (attribute == nullptr)
            return std::nullopt;
        return mContext.ExpandConstants(XMLUtils::ValueOf(*attribute));
    }
    void Text(std::string_view name, std::string& field) const
    {
        if (std::optional<std::string> text = OptionalText(name))
            field = std::move(*text);
    }

private:
    const XmlNode* mNode;
    const XmlNode* mStyle;
    const SShared& mContext;
};

/** A descriptor entry bound to one field of a knob view; writing a value
    that differs stores it, runs after (when given) and repaints. */
template <typename View, typename T>
void AddKnobField(AttributesDescription& d, const std::string& name, AttributeType type, AttributeValue defaultValue,
                  std::function<T&(View&)> access, std::function<void(View&)> after = {},
                  AttributeDescriptor::Parser parser = {})
{
    AttributeDescriptor entry;
    entry.type = type;
    entry.value = std::move(defaultValue);
    entry.parser = std::move(parser);
    entry.getter = [access](const AttributesHolder& holder) -> AttributeValue {
        const T& value = access(const_cast<View&>(dynamic_cast<const View&>(holder)));
        if constexpr (std::is_same_v<T, float>)
            return AttributeValue(static_cast<double>(value));
        else
            return AttributeValue(value);
    };
    entry.setter = [access, after](AttributesHolder& holder, const AttributeValue& value) {
        View& view = dynamic_cast<View&>(holder);
        T converted{};
        if constexpr (std::is_same_v<T, bool>)
            converted = value.ToBool();
        else if constexpr (std::is_same_v<T, float>)
            converted = value.ToFloat();
        else if constexpr (std::is_same_v<T, juce::Colour>)
            converted = value.ToColour();
        else if constexpr (std::is_same_v<T, std::string>)
            converted = value.ToString();
        else
            converted = static_cast<T>(value.ToInt());
        T& field = access(view);
        if (field == converted)
            return;
        field = converted;
        if (after)
            after(view);
        view.Repaint();
    };
    d.Add(name, std::move(entry));
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

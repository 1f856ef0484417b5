#pragma once

#include "jucecorvanelib/src/graphics/AttributesDescription.h"
#include "jucecorvanelib/src/graphics/AttributesHolder.h"
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

/** Descriptor entries bound to a member of a slider feature: the holder is
    the slider, the feature is its feature at the given position. Values are
    converted with the AttributeValue conversion of the member's type (a
    value that does not fit throws and leaves the member) and written only
    when they differ; repaint asks the slider to repaint after a change. */
namespace Corvane::JuceCorvaneLib::DeclarativeUI::FeatureAttributes
{

template <typename Feature>
Feature& FeatureOf(AttributesHolder& holder, std::size_t position)
{
    return dynamic_cast<Feature&>(dynamic_cast<ISlider&>(holder).GetFeature(position));
}

template <typename Feature>
const Feature& FeatureOf(const AttributesHolder& holder, std::size_t position)
{
    return dynamic_cast<const Feature&>(dynamic_cast<const ISlider&>(holder).GetFeature(position));
}

template <typename Feature, typename Member, typename Default>
AttributesDescription& AddMember(AttributesDescription& description, std::size_t position, const std::string& name,
                                 AttributeType type, Member Feature::*member, Default defaultValue,
                                 bool repaint = false, AttributeDescriptor::Parser parser = {})
{
    AttributeDescriptor entry;
    entry.type = type;
    entry.value = AttributeValue(defaultValue);
    entry.parser = std::move(parser);
    entry.getter = [member, position](const AttributesHolder& holder) -> AttributeValue {
        const Member& value = FeatureOf<Feature>(holder, position).*member;
        if constexpr (std::is_same_v<Member, float>)
            return AttributeValue(static_cast<double>(value));
        else
            return AttributeValue(value);
    };
    entry.setter = [member, position, repaint](AttributesHolder& holder, const AttributeValue& value) {
        Member converted{};
        if constexpr (std::is_same_v<Member, bool>)
            converted = value.ToBool();
        else if constexpr (std::is_same_v<Member, float>)
            converted = value.ToFloat();
        else if constexpr (std::is_same_v<Member, juce::Colour>)
            converted = value.ToColour();
        else if constexpr (std::is_same_v<Member, std::string>)
            converted = value.ToString();
        else
            converted = static_cast<Member>(value.ToInt());
        Member& field = FeatureOf<Feature>(holder, position).*member;
        if (field == converted)
            return;
        field = converted;
        if (repaint)
            dynamic_cast<ISlider&>(holder).Repaint();
    };
    description.Add(name, std::move(entry));
    return description;
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::FeatureAttributes

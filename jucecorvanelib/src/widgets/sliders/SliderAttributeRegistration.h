#pragma once

#include "jucecorvanelib/src/graphics/AttributesDescription.h"
#include "jucecorvanelib/src/graphics/AttributesHolder.h"
#include "jucecorvanelib/src/graphics/ShadowEffect.h"
#include "jucecorvanelib/src/widgets/sliders/ISliderAttribute.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <string>

/** The typed registration functions with which slider classes fill their
    attribute descriptors. Each binds one entry to one member, converts the
    written value with the AttributeValue conversion of the member's type
    (which throws, leaving the member as it was, when it does not fit) and
    writes only a value that differs. Settings entries never repaint; view
    entries repaint the view after a change. */
namespace Corvane::JuceCorvaneLib::DeclarativeUI::SliderAttributes
{

/** The settings part of a slider reached from its holder. */
ISliderAttribute& SettingsOf(AttributesHolder& holder);
const ISliderAttribute& SettingsOf(const AttributesHolder& holder);

AttributesDescription& AddSettingsBool(AttributesDescription& description, const std::string& name,
                                       bool ISliderAttribute::*member, bool defaultValue);
AttributesDescription& AddSettingsInt(AttributesDescription& description, const std::string& name,
                                      std::int32_t ISliderAttribute::*member, int defaultValue,
                                      AttributeDescriptor::Parser parser = {});
AttributesDescription& AddSettingsFloat(AttributesDescription& description, const std::string& name,
                                        float ISliderAttribute::*member, double defaultValue);
AttributesDescription& AddSettingsText(AttributesDescription& description, const std::string& name,
                                       std::string ISliderAttribute::*member);

/** A view's member: the holder is the view itself. */
template <typename View, typename Member, typename Default>
AttributesDescription& AddViewMember(AttributesDescription& description, const std::string& name, AttributeType type,
                                     Member View::*member, Default defaultValue,
                                     AttributeDescriptor::Parser parser = {})
{
    AttributeDescriptor entry;
    entry.type = type;
    entry.value = AttributeValue(defaultValue);
    entry.parser = std::move(parser);
    entry.getter = [member](const AttributesHolder& holder) -> AttributeValue {
        const Member& value = dynamic_cast<const View&>(holder).*member;
        if constexpr (std::is_same_v<Member, float>)
            return AttributeValue(static_cast<double>(value));
        else
            return AttributeValue(value);
    };
    entry.setter = [member](AttributesHolder& holder, const AttributeValue& value) {
        View& view = dynamic_cast<View&>(holder);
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
            converted = value.ToInt();
        if (view.*member == converted)
            return;
        view.*member = converted;
        view.Repaint();
    };
    description.Add(name, std::move(entry));
    return description;
}

/** The shadow group behind a prefix: "shadow", "shadow-color",
    "shadow-radius" and "shadow-offset" ("x,y"); no setter repaints. */
AttributesDescription& AddShadowAttributes(AttributesDescription& description, const std::string& prefix,
                                           std::function<ShadowEffect&(AttributesHolder&)> access);
/** The shadow offset setter: two expressions split at ","; the empty text
    gives (0, 0). Another number of parts throws and keeps the offset. */
void SetShadowOffset(ShadowEffect& shadow, const std::string& text);

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::SliderAttributes

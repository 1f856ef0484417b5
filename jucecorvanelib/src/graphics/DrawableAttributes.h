#pragma once

#include "jucecorvanelib/src/graphics/AttributesDescription.h"
#include "jucecorvanelib/src/graphics/AttributesHolder.h"
#include "jucecorvanelib/src/graphics/Gradient.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>

/** Building blocks of the drawables' attribute descriptions: typed entries
    whose getter and setter reach the holder as its drawable class, the five
    gradient attributes, and the forwarding of a part's attributes under a
    prefix. Setters convert the value first (a value of the wrong type throws
    and writes nothing). */
namespace Corvane::JuceCorvaneLib::DrawableAttributes
{

/** Adds one entry. get(const Holder&) returns a value AttributeValue takes;
    set(Holder&, const AttributeValue&) converts and stores. */
template <typename Holder, typename Get, typename Set>
void Add(AttributesDescription& description, const std::string& name, AttributeType type, AttributeValue defaultValue,
         Get get, Set set, AttributeDescriptor::Parser parser = {})
{
    AttributeDescriptor descriptor;
    descriptor.type = type;
    descriptor.value = std::move(defaultValue);
    descriptor.getter = [get](const AttributesHolder& holder) {
        return AttributeValue(get(dynamic_cast<const Holder&>(holder)));
    };
    descriptor.setter = [set](AttributesHolder& holder, const AttributeValue& value) {
        set(dynamic_cast<Holder&>(holder), value);
    };
    descriptor.parser = std::move(parser);
    description.Add(name, std::move(descriptor));
}

template <typename Holder, typename Get, typename Set>
void AddBool(AttributesDescription& description, const std::string& name, bool defaultValue, Get get, Set set)
{
    AttributesHolder::AddBoolAttribute(
        description, name, defaultValue,
        [get](const AttributesHolder& holder) { return static_cast<bool>(get(dynamic_cast<const Holder&>(holder))); },
        [set](AttributesHolder& holder, bool value) { set(dynamic_cast<Holder&>(holder), value); });
}

template <typename Holder, typename Get, typename Set>
void AddInt(AttributesDescription& description, const std::string& name, int defaultValue, Get get, Set set,
            AttributeDescriptor::Parser parser = {})
{
    Add<Holder>(
        description, name, AttributeType::kInt, defaultValue, get,
        [set](Holder& holder, const AttributeValue& value) { set(holder, value.ToInt()); }, std::move(parser));
}

template <typename Holder, typename Get, typename Set>
void AddNumber(AttributesDescription& description, const std::string& name, double defaultValue, Get get, Set set)
{
    Add<Holder>(description, name, AttributeType::kDouble, defaultValue, get,
                [set](Holder& holder, const AttributeValue& value) { set(holder, value.ToFloat()); });
}

template <typename Holder, typename Get, typename Set>
void AddString(AttributesDescription& description, const std::string& name, std::string defaultValue, Get get,
               Set set)
{
    AttributesHolder::AddStringAttribute(
        description, name, std::move(defaultValue),
        [get](const AttributesHolder& holder) { return std::string(get(dynamic_cast<const Holder&>(holder))); },
        [set](AttributesHolder& holder, const std::string& value) { set(dynamic_cast<Holder&>(holder), value); });
}

template <typename Holder, typename Get, typename Set>
void AddColour(AttributesDescription& description, const std::string& name, juce::Colour defaultValue, Get get,
               Set set)
{
    Add<Holder>(description, name, AttributeType::kColour, defaultValue, get,
                [set](Holder& holder, const AttributeValue& value) { set(holder, value.ToColour()); });
}

/** The effective gradient of a holder, and its own one made for editing. */
using GradientReader = std::function<const Gradient&(const AttributesHolder& holder)>;
using GradientWriter = std::function<Gradient&(AttributesHolder& holder)>;

/** Adds prefix + "gradient-size", "gradient-type", "mirror-gradient",
    "gradient-color" and "gradient-direction". Their setters change only the
    own gradient and ask for no repaint; a malformed text leaves it as it
    was. */
void AddGradientAttributes(AttributesDescription& description, std::string_view prefix, GradientReader read,
                           GradientWriter write);

/** Adds prefix + every name of the part's description with its type,
    default, parser and flags; getter and setter find the part inside the
    holder and forward to the entry of the part's own description. */
template <typename Holder, typename Part>
void AddPartAttributes(AttributesDescription& description, std::string_view prefix, Part Holder::*part,
                       const AttributesDescription& partDescription)
{
    for (const auto& [name, entry] : partDescription.attributes)
    {
        AttributeDescriptor descriptor;
        descriptor.type = entry.type;
        descriptor.value = entry.value;
        descriptor.parser = entry.parser;
        descriptor.flags = entry.flags;
        descriptor.getter = [part, name = name](const AttributesHolder& holder) {
            const Part& target = dynamic_cast<const Holder&>(holder).*part;
            return target.GetAttributesDescription().GetAttribute(name).getter(target);
        };
        descriptor.setter = [part, name = name](AttributesHolder& holder, const AttributeValue& value) {
            Part& target = dynamic_cast<Holder&>(holder).*part;
            target.GetAttributesDescription().GetAttribute(name).setter(target, value);
        };
        description.Add(std::string(prefix) + name, std::move(descriptor));
    }
}

} // namespace Corvane::JuceCorvaneLib::DrawableAttributes

#pragma once

#include "jucecorvanelib/src/graphics/AttributeDescriptor.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Corvane::JuceCorvaneLib
{

/** The named attributes of one class of holders, shared by all its objects. */
struct AttributesDescription
{
    /** Names the description in messages ("drawable", "text-drawable" ...). */
    std::string name;
    std::unordered_map<std::string, AttributeDescriptor> attributes;

    /** Adds a descriptor; one already under that name is replaced. */
    void Add(const std::string& attributeName, AttributeDescriptor descriptor)
    {
        attributes.insert_or_assign(attributeName, std::move(descriptor));
    }
    /** The descriptor of that name, or null. */
    const AttributeDescriptor* Find(const std::string& attributeName) const
    {
        const auto found = attributes.find(attributeName);
        return found == attributes.end() ? nullptr : &found->second;
    }
    /** The descriptor of that name; a missing one throws std::out_of_range
        "attribute <name> not found.". */
    const AttributeDescriptor& GetAttribute(const std::string& attributeName) const
    {
        const auto found = attributes.find(attributeName);
        if (found == attributes.end())
            throw std::out_of_range("attribute " + attributeName + " not found.");
        return found->second;
    }
};

} // namespace Corvane::JuceCorvaneLib

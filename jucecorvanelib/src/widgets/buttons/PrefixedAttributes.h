#pragma once

#include "jucecorvanelib/src/graphics/AttributesDescription.h"
#include "jucecorvanelib/src/graphics/AttributesHolder.h"

#include <string>

namespace Corvane::JuceCorvaneLib
{

/** Adds every attribute of a part drawable's description under a prefix,
    read and written on the part that pick(widget) returns, so the
    attribute editor edits a button's extra looks like its own. */
template <typename Widget, typename Pick>
void AddPrefixedAttributes(AttributesDescription& description, const AttributesDescription& part,
                           const std::string& prefix, Pick pick)
{
    for (const auto& [name, inner] : part.attributes)
    {
        AttributeDescriptor entry = inner;
        entry.getter = [get = inner.getter, pick](const AttributesHolder& holder) {
            return get(pick(const_cast<Widget&>(dynamic_cast<const Widget&>(holder))));
        };
        entry.setter = [set = inner.setter, pick](AttributesHolder& holder, const AttributeValue& value) {
            if (set)
                set(pick(dynamic_cast<Widget&>(holder)), value);
        };
        description.Add(prefix + name, std::move(entry));
    }
}

} // namespace Corvane::JuceCorvaneLib

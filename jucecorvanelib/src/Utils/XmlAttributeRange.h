#pragma once

#include "basictools/xml/XmlDocument.h"

#include <cstddef>
#include <iterator>
#include <string_view>

namespace Corvane::JuceCorvaneLib::XMLUtils
{

/** The attributes of one node that carry one name, in document order (every
    attribute when the name is empty), for range-for loops. The name's text
    must outlive the range. */
class XmlAttributeRange
{
public:
    class Iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = XmlAttribute*;
        using difference_type = std::ptrdiff_t;
        using pointer = XmlAttribute* const*;
        using reference = XmlAttribute* const&;

        Iterator() = default;
        Iterator(XmlAttribute* attribute, std::string_view name) : mAttribute(attribute), mName(name) {}

        reference operator*() const { return mAttribute; }
        Iterator& operator++()
        {
            mAttribute = Next(mAttribute->next_attribute(), mName);
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const { return mAttribute == other.mAttribute; }
        bool operator!=(const Iterator& other) const { return mAttribute != other.mAttribute; }

    private:
        XmlAttribute* mAttribute = nullptr;
        std::string_view mName;
    };

    XmlAttributeRange(const XmlNode& node, std::string_view name)
        : mFirst(Next(node.first_attribute(), name)), mName(name)
    {
    }

    Iterator begin() const { return Iterator(mFirst, mName); }
    Iterator end() const { return Iterator(nullptr, mName); }

    /** The attribute itself or the first one after it that has the name. */
    static XmlAttribute* Next(XmlAttribute* attribute, std::string_view name)
    {
        if (name.empty())
            return attribute;
        while (attribute != nullptr && std::string_view(attribute->name(), attribute->name_size()) != name)
            attribute = attribute->next_attribute();
        return attribute;
    }

private:
    XmlAttribute* mFirst;
    std::string_view mName;
};

} // namespace Corvane::JuceCorvaneLib::XMLUtils

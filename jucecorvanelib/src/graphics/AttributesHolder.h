#pragma once

#include "jucecorvanelib/src/graphics/AttributesDescription.h"

#include <functional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The base of every object whose attributes are read and written by name
    (widgets, drawables). Holders of one class share one description. */
class AttributesHolder
{
public:
    virtual ~AttributesHolder() = default;

    virtual const AttributesDescription& GetAttributesDescription() const = 0;

    /** Registers an attribute that always reads value and ignores writes; its
        type follows the value, its flags are AttributeFlags::kConstant. */
    static void AddConstantAttribute(AttributesDescription& description, const std::string& name,
                                     AttributeValue value);

    using StringGetter = std::function<std::string(const AttributesHolder& holder)>;
    using StringSetter = std::function<void(AttributesHolder& holder, const std::string& value)>;
    using BoolGetter = std::function<bool(const AttributesHolder& holder)>;
    using BoolSetter = std::function<void(AttributesHolder& holder, bool value)>;

    /** Registers a text attribute (default "", or the text given) read and
        written through the functions; the setter gets the value's text (a
        value that is no text throws and writes nothing). An entry already
        under that name is replaced. */
    static void AddStringAttribute(AttributesDescription& description, const std::string& name, StringGetter get,
                                   StringSetter set);
    static void AddStringAttribute(AttributesDescription& description, const std::string& name,
                                   std::string defaultText, StringGetter get, StringSetter set);
    /** The same for a boolean attribute with its default. */
    static void AddBoolAttribute(AttributesDescription& description, const std::string& name, bool defaultValue,
                                 BoolGetter get, BoolSetter set);

    /** Registers an image-name attribute of a SmartComponent (the holder must
        be one): text (default ""), flags kImageName; reads the image name the
        component keeps under the key, writes through its SetImage(key, text,
        true). An entry already under that name is replaced. Defined with the
        widget base. */
    static void AddImageAttribute(AttributesDescription& description, const std::string& key);

    /** Copies every copyable attribute of other into this holder. With the
        same description, every attribute without the kNotCopied flag; with
        different ones, those present in both with the same type. An
        attribute is written only when the two values differ (of another
        kind, or unequal: so a NaN number is never overwritten by a number).
        Exceptions of getters and setters stop the copy; what was copied
        stays. */
    void CopyAttributes(const AttributesHolder& other);

    /** One value for one attribute of this holder's description. */
    struct AttributeWrite
    {
        const AttributeDescriptor* descriptor;
        AttributeValue value;
    };
    /** The writes CopyAttributes(other) would make into this holder as it is
        now, without making them: for many copies of one source into fresh
        holders of one kind, collected once and replayed with WriteAttributes. */
    std::vector<AttributeWrite> CollectAttributeWrites(const AttributesHolder& other) const;
    /** Makes writes collected on a holder with the same description. */
    void WriteAttributes(const std::vector<AttributeWrite>& writes);

protected:
    AttributesHolder() = default;
    AttributesHolder(const AttributesHolder&) = default;
    AttributesHolder& operator=(const AttributesHolder&) = default;
};

} // namespace Corvane::JuceCorvaneLib

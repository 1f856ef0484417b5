#pragma once

#include "jucecorvanelib/src/DeclarativeUI/AttributesDescription.h"

#include <string>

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

    /** Copies every copyable attribute of other into this holder. With the
        same description, every attribute without the kNotCopied flag; with
        different ones, those present in both with the same type. An
        attribute is written only when the two values differ (of another
        kind, or unequal: so a NaN number is never overwritten by a number).
        Exceptions of getters and setters stop the copy; what was copied
        stays. */
    void CopyAttributes(const AttributesHolder& other);

protected:
    AttributesHolder() = default;
    AttributesHolder(const AttributesHolder&) = default;
    AttributesHolder& operator=(const AttributesHolder&) = default;
};

} // namespace Corvane::JuceCorvaneLib

/*
 * Builds attribute descriptors from typed getters and setters, and copies values between holders
 * by means of them. The Add functions wrap each typed function so that it takes and gives an
 * AttributeValue. Copying walks the target's description, pairs attributes by name and type, and
 * writes only those whose value differs. It comes in two forms: CopyAttributes() writes as it
 * goes, while CollectAttributeWrites() only gathers what WriteAttributes() applies later.
 */
#include "jucecorvanelib/src/graphics/AttributesHolder.h"

namespace Corvane::JuceCorvaneLib
{

// The type and the getter's own copy must be taken before the value is moved into the descriptor.
// The setter does nothing but exists, so calling it is harmless.
void AttributesHolder::AddConstantAttribute(AttributesDescription& description, const std::string& name,
                                            AttributeValue value)
{
    AttributeDescriptor descriptor;
    descriptor.type = value.GetType();
    descriptor.getter = [value](const AttributesHolder&) { return value; };
    descriptor.setter = [](AttributesHolder&, const AttributeValue&) {};
    descriptor.value = std::move(value);
    descriptor.flags = AttributeFlags::kConstant;
    description.Add(name, std::move(descriptor));
}

// The declared default is the empty text.
void AttributesHolder::AddStringAttribute(AttributesDescription& description, const std::string& name,
                                          StringGetter get, StringSetter set)
{
    AddStringAttribute(description, name, std::string(), std::move(get), std::move(set));
}

void AttributesHolder::AddStringAttribute(AttributesDescription& description, const std::string& name,
                                          std::string defaultText, StringGetter get, StringSetter set)
{
    AttributeDescriptor descriptor;
    descriptor.type = AttributeType::kString;
    descriptor.value = AttributeValue(std::move(defaultText));
    descriptor.getter = [get = std::move(get)](const AttributesHolder& holder) { return AttributeValue(get(holder)); };
    // ToString() converts nothing, so a number or colour throws here before the holder's setter is
    // reached.
    descriptor.setter = [set = std::move(set)](AttributesHolder& holder, const AttributeValue& value) {
        set(holder, value.ToString());
    };
    description.Add(name, std::move(descriptor));
}

void AttributesHolder::AddBoolAttribute(AttributesDescription& description, const std::string& name,
                                        bool defaultValue, BoolGetter get, BoolSetter set)
{
    AttributeDescriptor descriptor;
    descriptor.type = AttributeType::kBool;
    descriptor.value = AttributeValue(defaultValue);
    descriptor.getter = [get = std::move(get)](const AttributesHolder& holder) { return AttributeValue(get(holder)); };
    // Numbers are accepted too, 5 counting as true; a text or colour throws before the setter
    // runs.
    descriptor.setter = [set = std::move(set)](AttributesHolder& holder, const AttributeValue& value) {
        set(holder, value.ToBool());
    };
    description.Add(name, std::move(descriptor));
}

namespace
{
void CopyOne(AttributesHolder& target, const AttributeDescriptor& targetDescriptor, const AttributesHolder& source,
             const AttributeDescriptor& sourceDescriptor)
{
    const AttributeValue theirs = sourceDescriptor.getter(source);
    const AttributeValue mine = targetDescriptor.getter(target);
    // The kind is checked first because == converts: a text against a number would throw, and
    // signed 2 would pass as equal to 2.7. Equal values skip the setter and whatever it sets off.
    if (mine.IsSameKind(theirs) && mine == theirs)
        return;
    targetDescriptor.setter(target, theirs);
}
bool Differs(const AttributeValue& mine, const AttributeValue& theirs)
{
    return !(mine.IsSameKind(theirs) && mine == theirs);
}
} // namespace

// Compares everything against the unchanged target, since no setter runs here. The result points
// to descriptors inside this holder's description, so that description must outlive the writes and
// keep those entries.
std::vector<AttributesHolder::AttributeWrite>
AttributesHolder::CollectAttributeWrites(const AttributesHolder& other) const
{
    std::vector<AttributeWrite> writes;
    const AttributesDescription& mine = GetAttributesDescription();
    const AttributesDescription& theirs = other.GetAttributesDescription();
    for (const auto& [name, descriptor] : mine.attributes)
    {
        if ((descriptor.flags & AttributeFlags::kNotCopied) != 0)
            continue;
        // Holders sharing one description need no lookup by name.
        const AttributeDescriptor* source = &mine == &theirs ? &descriptor : theirs.Find(name);
        // An attribute the other holder lacks, or has with another type, is left as it is without
        // an error.
        if (source == nullptr || source->type != descriptor.type)
            continue;
        AttributeValue value = source->getter(other);
        if (Differs(descriptor.getter(*this), value))
            writes.push_back({&descriptor, std::move(value)});
    }
    return writes;
}

// The list must fit this holder's class, because its setters are run on this object. Its order is
// that of an unordered map, so setters can't rely on one another's sequence.
void AttributesHolder::WriteAttributes(const std::vector<AttributeWrite>& writes)
{
    for (const AttributeWrite& write : writes)
        write.descriptor->setter(*this, write.value);
}

// Reads each target value just before writing it, so it sees what earlier setters changed, unlike
// the collected form. If a setter throws, the attributes written before it stay changed.
void AttributesHolder::CopyAttributes(const AttributesHolder& other)
{
    const AttributesDescription& mine = GetAttributesDescription();
    const AttributesDescription& theirs = other.GetAttributesDescription();
    for (const auto& [name, descriptor] : mine.attributes)
    {
        if ((descriptor.flags & AttributeFlags::kNotCopied) != 0)
            continue;
        if (&mine == &theirs)
        {
            CopyOne(*this, descriptor, other, descriptor);
            continue;
        }
        const AttributeDescriptor* source = theirs.Find(name);
        if (source == nullptr || source->type != descriptor.type)
            continue;
        CopyOne(*this, descriptor, other, *source);
    }
}

} // namespace Corvane::JuceCorvaneLib

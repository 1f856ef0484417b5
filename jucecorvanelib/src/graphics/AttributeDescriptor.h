#pragma once

#include "jucecorvanelib/src/graphics/AttributeType.h"
#include "jucecorvanelib/src/graphics/AttributeValue.h"

#include <functional>
#include <string_view>

namespace Corvane::JuceCorvaneLib
{

class AttributesHolder;

/** Bits of AttributeDescriptor::flags. */
namespace AttributeFlags
{
/** Read-only by name: slots that write attributes by name refuse it. */
inline constexpr int kNotWritableByName = 1;
/** Never written by AttributesHolder::CopyAttributes. */
inline constexpr int kNotCopied = 2;
/** A SmartComponent image-name attribute. */
inline constexpr int kImageName = 4;
/** A constant attribute: neither written by name nor copied. */
inline constexpr int kConstant = kNotWritableByName | kNotCopied;
} // namespace AttributeFlags

/** How one named attribute of a class is read and written. */
struct AttributeDescriptor
{
    using Getter = std::function<AttributeValue(const AttributesHolder& holder)>;
    using Setter = std::function<void(AttributesHolder& holder, const AttributeValue& value)>;
    /** Reads an attribute whose text form is no plain number (flag words,
        justifications); holderName names the holder in messages. */
    using Parser = std::function<AttributeValue(std::string_view text, std::string_view holderName)>;

    AttributeType type = AttributeType::kBool;
    /** The fixed value of a constant attribute, else the declared default. */
    AttributeValue value;
    Getter getter;
    Setter setter;
    /** Optional. */
    Parser parser;
    int flags = 0;
};

} // namespace Corvane::JuceCorvaneLib

#pragma once

#include "jucecorvanelib/src/graphics/AttributesHolder.h"
#include "jucecorvanelib/src/graphics/AttributeValue.h"
#include "jucecorvanelib/src/widgets/Flex.h"

namespace Corvane::JuceCorvaneLib::FlexAttributeAccessors
{

// One getter and one setter per value type; an attribute description binds
// them to the container's member functions. The holder is the container.

using IntGetter = int (Flex::*)() const;
using IntSetter = void (Flex::*)(int);
using BoolGetter = bool (Flex::*)() const;
using BoolSetter = void (Flex::*)(bool);

/** The container behind the holder; throws CException when it is none. */
Flex& FlexOf(AttributesHolder& holder);
const Flex& FlexOf(const AttributesHolder& holder);

AttributeValue GetInt(const AttributesHolder& holder, IntGetter getter);
/** Numbers go through the checked int conversion, texts must be whole
    numbers; otherwise std::out_of_range "Attribute value '<v>' doesn't fit in an int.". */
void SetInt(AttributesHolder& holder, const AttributeValue& value, IntSetter setter);
AttributeValue GetBool(const AttributesHolder& holder, BoolGetter getter);
void SetBool(AttributesHolder& holder, const AttributeValue& value, BoolSetter setter);

} // namespace Corvane::JuceCorvaneLib::FlexAttributeAccessors

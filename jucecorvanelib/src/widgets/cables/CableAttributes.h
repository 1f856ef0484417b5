#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <climits>

namespace Corvane::JuceCorvaneLib
{

/** The jacks' and the cable manager's output indexes ("none-index",
    "bypass-index"): the whole value over the number constants, -1 (none)
    or more; any other text stops the build with the attribute's name. */
inline int ReadCableIndex(const XmlAttribute& attribute, const DeclarativeUI::SShared& context)
{
    return XMLUtils::ReadAttributeInRange<int>(attribute, context.GetDoubleConstants(), -1, INT_MAX);
}

} // namespace Corvane::JuceCorvaneLib

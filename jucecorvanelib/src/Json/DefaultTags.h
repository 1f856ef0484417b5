#pragma once

#include "jucecorvanelib/src/Json/JsonData.h"

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The seven built-in colour tags as tag records (version 1, no presets),
    in their fixed order Red, Orange, Yellow, Green, Blue, Purple, Gray. */
const std::vector<JsonData::Tag>& DefaultTags();

/** The built-in tag of that name (exact, case-sensitive); nullptr for none. */
const JsonData::Tag* FindDefaultTag(const std::string& name);

} // namespace Corvane::JuceCorvaneLib

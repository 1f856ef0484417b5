#pragma once

#include "basictools/xml/XmlDocument.h"

#include <string>
#include <string_view>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class SShared;

/** The list indices of titled parameters of a slider element, one per
    title in the order asked; -1 for a title the element does not declare. */
std::vector<int> FindParamTitles(XmlNode& node, const std::string& componentName, SShared& context,
                                 const std::vector<std::string_view>& titles);

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

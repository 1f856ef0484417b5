#pragma once

#include "basictools/xml/XmlDocument.h"

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class SShared;
}

/** The parameter ids a meter's element declares: its series, else its
    single parameter (-1 when unknown). Throws CException. */
std::vector<int> DeclaredParamIds(XmlNode& node, const std::string& name, DeclarativeUI::SShared& context);

} // namespace Corvane::JuceCorvaneLib

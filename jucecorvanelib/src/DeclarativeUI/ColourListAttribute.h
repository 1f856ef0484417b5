#pragma once

#include "basictools/xml/XmlDocument.h"

#include <juce_graphics/juce_graphics.h>

#include <string_view>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class SShared;

/** The colours of a list attribute (constants resolved, split at commas and
    blanks the way the build context splits lists), each read as a colour
    expression, in list order; the default when the attribute is absent. */
std::vector<juce::Colour> GetColourListAttribute(std::string_view name, const XmlNode* node,
                                                 const XmlNode* styleNode, const SShared& context,
                                                 const std::vector<juce::Colour>& defaultValue);

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

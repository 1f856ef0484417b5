#pragma once

#include "basictools/xml/XmlDocument.h"

#include <functional>

namespace Corvane::JuceCorvaneLib
{

/** What a child-element walk hands every element it does not carry out itself
    to: the reader that builds a widget, an action or a list item from it. */
using NodeConsumer = std::function<void(XmlNode* node)>;

} // namespace Corvane::JuceCorvaneLib

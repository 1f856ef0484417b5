#pragma once

#include "jucecorvanelib/src/Utils/BasicShared.h"

#include <juce_graphics/juce_graphics.h>

#include <string_view>

namespace Corvane::JuceCorvaneLib
{

/** The one place where the GUI XML's colour texts become colours: colour
    constants, "with ... color" bindings and template parameters of type
    "color" all come here. Reads "#RRGGBB" (opaque) and "#AARRGGBB"; any other
    text throws "Attribute color malformed <text>". Named colours, colour
    constants, NAME/alpha and mix() join when the look and feel's colour
    reader exists. */
juce::Colour ReadColourExpression(std::string_view text, const BasicShared& context);

} // namespace Corvane::JuceCorvaneLib

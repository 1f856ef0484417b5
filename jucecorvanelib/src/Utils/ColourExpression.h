#pragma once

#include "jucecorvanelib/src/Utils/BasicShared.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <string_view>

namespace Corvane::JuceCorvaneLib
{

/** The one place where the GUI XML's colour texts become colours: colour
    constants, "with ... color" bindings, template parameters of type "color"
    and the drawables' colour attributes all come here. Reads the literal
    hexadecimal forms of ReadHexColour; any other text throws "Attribute
    color malformed <text>". Named colours, colour constants, NAME/alpha and mix()
    join when the look and feel's colour reader exists. */
juce::Colour ReadColourExpression(std::string_view text, const BasicShared& context);

/** A literal hexadecimal colour: RRGGBB (opaque) or AARRGGBB digits, after
    an optional "#" or "0x"; empty for any other text. Never throws. */
std::optional<juce::Colour> ReadHexColour(std::string_view text);

} // namespace Corvane::JuceCorvaneLib

#pragma once

#include "basictools/xml/XmlDocument.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class BasicShared;

/** The gradient a fill or stroke drawable may paint with: its axis as
    fractions of the painted rectangle, colour stops, extent along the axis,
    mirroring and kind. A value type.

    Kinds as painted: linear along the axis; radial around the axis start
    with the axis length as radius; angular around the axis start, a pixel's
    position being its angle clockwise from the axis direction divided by a
    full turn. The toolkit has no angular kind: ToFillType paints it into an
    image. */
class Gradient
{
public:
    enum Type : std::int32_t
    {
        kLinear = 0,
        kRadial = 1,
        kAngular = 2
    };

    struct Stop
    {
        float position = 0.0f;
        juce::Colour colour;
    };

    /** The gradient of a drawable chain that sets none: no stops, size 0. */
    static Gradient Default();

    /** Differ in a point, the size, mirroring, the kind or the stops (when
        both have one stop, only its colour counts). */
    bool operator==(const Gradient& other) const;
    bool operator!=(const Gradient& other) const { return !(*this == other); }

    /** The toolkit gradient over the rectangle; colour gives the stops of a
        gradient that has none (10 % darker to 10 % lighter) or one (colour
        to the stop's colour). An angular gradient gives the axis start as
        point 1 and the axis end as point 2, linear. */
    juce::ColourGradient ToColourGradient(juce::Rectangle<float> area, juce::Colour colour) const;
    /** The fill for a shape whose bounds are area: the toolkit gradient, or
        for the angular kind an image of area computed per pixel. */
    juce::FillType ToFillType(juce::Rectangle<float> area, juce::Colour colour) const;

    /** "pos,colour;pos,colour;..." (positions as expressions over the
        context's number constants), or a single colour (one stop at 1).
        Colours are colour expressions with a context, hexadecimal without.
        Throws CException on malformed text. */
    static std::vector<Stop> ParseColoursAttribute(std::string_view text, const BasicShared* context);
    /** The inverse: "" without stops, the colour alone for one stop, else
        positions with six decimals and colours as eight hexadecimal digits. */
    std::string GetColoursAttribute() const;
    /** "up", "down", "left", "right" or four numbers x0,y0,x1,y1. */
    static std::array<float, 4> ParseDirection(std::string_view text, std::string_view componentName);
    /** The four numbers with six decimals, joined by ",". */
    std::string GetDirectionAttribute() const;
    void SetDirection(const std::array<float, 4>& direction);

    /** Reads prefix + "gradient-color", "gradient-size", "mirror-gradient",
        "gradient-direction", "gradient-type" (or "radial-gradient") into this
        gradient; absent ones take their XML defaults. */
    void InitFromXML(const XmlNode* node, const XmlNode* styleNode, const BasicShared& context,
                     std::string_view componentName, std::string_view prefix);
    /** Whether node or its style node has one of the gradient attributes. */
    static bool HasGradientAttributes(const XmlNode* node, const XmlNode* styleNode, std::string_view prefix);
    /** A gradient read from XML when one of its attributes is present. */
    static std::optional<Gradient> FromXML(const XmlNode* node, const XmlNode* styleNode,
                                           const BasicShared& context, std::string_view prefix);

    juce::Point<float> start{0.0f, 0.0f};
    juce::Point<float> end{0.0f, 1.0f};
    std::vector<Stop> stops;
    float size = 1.0f;
    bool mirror = false;
    std::int32_t type = kLinear;
};

} // namespace Corvane::JuceCorvaneLib

/*
 * Reads a gradient from XML attributes or text, writes it back as text, and turns it into the
 * toolkit's ColourGradient. FromXML checks that some gradient attribute is present, then
 * InitFromXML fills the fields through the parsers. The axis is kept as fractions and becomes
 * coordinates only in ToColourGradient, which is given the painted rectangle. Malformed text ends
 * in a CException, and a gradient under InitFromXML may then be partly changed.
 */
#include "jucecorvanelib/src/graphics/Gradient.h"

#include "basictools/stl/CLocaleNumbers.h"
#include "jucecorvanelib/src/graphics/DrawableXml.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/Utils/BasicShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"
#include "basictools/math/ArithmeticExpression.h"
#include "basictools/stl/StlUtils.h"

#include <cstdio>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Every name InitFromXML reads has to be listed here, since FromXML returns nothing for a node on
// which none of these is found.
constexpr std::array<std::string_view, 6> kGradientAttributes{
    "gradient-color", "gradient-direction", "gradient-size", "gradient-type", "mirror-gradient", "radial-gradient"};

std::string SixDecimals(double value)
{
    // The largest double has 309 digits before the point, so with sign, point, six decimals and
    // terminator 318 characters are enough.
    char buffer[400];
    SnprintfC(buffer, sizeof(buffer), "%f", value);
    return buffer;
}

juce::Colour ParseStopColour(std::string_view text, const BasicShared* context)
{
    if (context != nullptr)
        return ZColour::ParseColourExpression(*context, text);
    return ZColour::ParseHexColourOrThrow(text);
}

double EvaluatePosition(std::string_view text, const BasicShared* context)
{
    if (context != nullptr)
        return ArithmeticExpression::Evaluate(text, context->GetDoubleConstants());
    return ArithmeticExpression::Evaluate(text);
}
} // namespace

Gradient Gradient::Default()
{
    Gradient gradient;
    // A gradient read from XML has size 1 by default instead. With size 0 the first point falls on
    // the end point, so ToColourGradient gives a flat fill of the colour at 90 % brightness.
    gradient.size = 0.0f;
    return gradient;
}

bool Gradient::operator==(const Gradient& other) const
{
    if (start != other.start || end != other.end || size != other.size || mirror != other.mirror ||
        type != other.type || stops.size() != other.stops.size())
        return false;
    // ToColourGradient puts a lone stop at 1 whatever its position, so the position makes no
    // visible difference.
    if (stops.size() == 1)
        return stops.front().colour == other.stops.front().colour;
    for (std::size_t i = 0; i < stops.size(); ++i)
    {
        if (stops[i].position != other.stops[i].position || stops[i].colour != other.stops[i].colour)
            return false;
    }
    return true;
}

juce::ColourGradient Gradient::ToColourGradient(juce::Rectangle<float> area, juce::Colour colour) const
{
    std::vector<Stop> colours;
    if (stops.empty())
        colours = {{0.0f, colour.withMultipliedBrightness(0.9f)}, {1.0f, colour.withMultipliedBrightness(1.1f)}};
    else if (stops.size() == 1)
        colours = {{0.0f, colour}, {1.0f, stops.front().colour}};
    else
        colours = stops;

    const juce::Point<float> endPoint(area.getX() + area.getWidth() * end.x, area.getY() + area.getHeight() * end.y);
    const juce::Point<float> startPoint(area.getX() + area.getWidth() * start.x,
                                        area.getY() + area.getHeight() * start.y);

    juce::ColourGradient result;
    result.isRadial = type == kRadial;
    result.point2 = endPoint;
    // Without mirroring, size shortens the ramp from its start: pointing down over a height of
    // 100, size 0.5 puts the first point at y = 50 and the second at 100.
    const juce::Point<float> firstPoint = mirror ? startPoint - (endPoint - startPoint)
                                                 : endPoint - (endPoint - startPoint) * size;
    if (firstPoint == endPoint && type != kAngular)
    {
        // Equal points would make the toolkit divide by their distance: a
        // flat fill of the first colour, over a unit axis. An angular sweep
        // needs only its centre.
        result.isRadial = false;
        result.point1 = endPoint;
        result.point2 = endPoint + juce::Point<float>(1.0f, 0.0f);
        result.addColour(0.0, colours.front().colour);
        result.addColour(1.0, colours.front().colour);
        return result;
    }
    if (!mirror)
    {
        result.point1 = endPoint - (endPoint - startPoint) * size;
        for (const Stop& stop : colours)
            result.addColour(stop.position, stop.colour);
    }
    else
    {
        // The ramp is folded about the axis start: position p lies at both
        // 0.5 - o and 0.5 + o of an axis reflected through the start.
        result.point1 = startPoint - (endPoint - startPoint);
        // The walk starts at the last stop so that the outer ends go in first: addColour at
        // position 0 replaces the first entry instead of inserting, and would otherwise overwrite
        // a stop nearer the middle.
        for (auto it = colours.rbegin(); it != colours.rend(); ++it)
        {
            // With size 0.5 the stop at 0 gets offset 0.25 and lands at 0.25 and 0.75, while the
            // stop at 1 gets 0.5 and lands at 0 and 1. For sizes from 0 to 1 the offset stays
            // within 0 to 0.5.
            const double offset = 0.5 - size / 2.0 + it->position * size / 2.0;
            result.addColour(0.5 - offset, it->colour);
            result.addColour(0.5 + offset, it->colour);
        }
    }
    return result;
}

std::vector<Gradient::Stop> Gradient::ParseColoursAttribute(std::string_view text, const BasicShared* context)
{
    std::vector<Stop> result;
    if (text.empty())
        return result;
    // Without a semicolon the whole text, commas included, is taken as one colour.
    if (text.find(';') == std::string_view::npos)
    {
        result.push_back({1.0f, ParseStopColour(text, context)});
        return result;
    }
    for (const std::string_view part : stlutils::SplitView(text, ";"))
    {
        // Skipping empty parts lets the text end in a semicolon.
        if (part.empty())
            continue;
        // The first comma divides position from colour, so a colour expression may hold commas of
        // its own but a position may not.
        const std::size_t comma = part.find(',');
        if (comma == std::string_view::npos)
            CORVANE_THROW("Bad syntax for gradient-color attribute. Expected \"rel_pos,color;rel_pos,color;...\"");
        const double position = EvaluatePosition(part.substr(0, comma), context);
        result.push_back({static_cast<float>(position), ParseStopColour(part.substr(comma + 1), context)});
    }
    // The ends are compared exactly, after narrowing to float. "0,ff000000;" has a semicolon but
    // just one stop, so it throws.
    if (result.size() < 2 || result.front().position != 0.0f || result.back().position != 1.0f)
        CORVANE_THROW("gradient-color attribute malformed. You must define at least 2 positions & colors. First "
                      "position must be 0.0 and last one must be 1.0.");
    return result;
}

std::string Gradient::GetColoursAttribute() const
{
    if (stops.empty())
        return {};
    if (stops.size() == 1)
        return stops.front().colour.toString().toStdString();
    std::string text;
    for (const Stop& stop : stops)
    {
        if (!text.empty())
            text += ';';
        // Six decimals write 0 and 1 exactly, so the ends still pass the check in
        // ParseColoursAttribute when the text is read back; positions between them are rounded.
        text += SixDecimals(stop.position) + "," + stop.colour.toString().toStdString();
    }
    return text;
}

std::array<float, 4> Gradient::ParseDirection(std::string_view text, std::string_view componentName)
{
    // y grows downwards, so "up" starts at the bottom edge (y = 1) and ends at the top (y = 0).
    if (text == "up")
        return {0.0f, 1.0f, 0.0f, 0.0f};
    if (text == "down")
        return {0.0f, 0.0f, 0.0f, 1.0f};
    if (text == "left")
        return {1.0f, 0.0f, 0.0f, 0.0f};
    if (text == "right")
        return {0.0f, 0.0f, 1.0f, 0.0f};
    std::vector<std::string_view> parts = stlutils::SplitView(text, ",");
    // Empty parts are dropped before counting: "0,0,,1,1" still gives four numbers.
    parts.erase(std::remove(parts.begin(), parts.end(), std::string_view()), parts.end());
    if (parts.size() != 4)
        CORVANE_THROW("[Gradient] GradientDirection must explicit x0, y0, x1 & y1 coordinates for component " +
                      std::string(componentName));
    std::array<float, 4> direction{};
    // Evaluated without the context's number constants, unlike gradient-size. The values are not
    // held to 0 to 1, so the axis may reach past the rectangle.
    for (std::size_t i = 0; i < 4; ++i)
        direction[i] = static_cast<float>(ArithmeticExpression::Evaluate(parts[i]));
    return direction;
}

std::string Gradient::GetDirectionAttribute() const
{
    return SixDecimals(start.x) + "," + SixDecimals(start.y) + "," + SixDecimals(end.x) + "," + SixDecimals(end.y);
}

void Gradient::SetDirection(const std::array<float, 4>& direction)
{
    start = {direction[0], direction[1]};
    end = {direction[2], direction[3]};
}

void Gradient::InitFromXML(const XmlNode* node, const XmlNode* styleNode, const BasicShared& context,
                           std::string_view componentName, std::string_view prefix)
{
    const std::optional<std::string> colours = DrawableXml::ReadText(prefix, "gradient-color", node, styleNode, context);
    // Assigned even when the attribute is absent, so stops from an earlier read do not survive.
    stops = colours ? ParseColoursAttribute(*colours, &context) : std::vector<Stop>();
    size = DrawableXml::ReadNumber(prefix, "gradient-size", node, styleNode, context).value_or(1.0f);
    mirror = DrawableXml::ReadFlag(prefix, "mirror-gradient", node, styleNode, context).value_or(false);
    const std::optional<std::string> direction =
        DrawableXml::ReadText(prefix, "gradient-direction", node, styleNode, context);
    // "down" covers an absent attribute only; one that is present but empty lacks the four numbers
    // and throws.
    SetDirection(ParseDirection(direction.value_or("down"), componentName));

    // An absent and an empty gradient-type are treated alike and fall back to the integer
    // "radial-gradient": 1 is radial, 2 angular, and any other number is stored as it is and
    // painted as linear.
    const std::string kind = DrawableXml::ReadText(prefix, "gradient-type", node, styleNode, context).value_or("");
    if (kind == "linear")
        type = kLinear;
    else if (kind == "radial")
        type = kRadial;
    else if (kind == "angular")
        type = kAngular;
    else if (!kind.empty())
        CORVANE_THROW("Unknown gradient-type value. Authorized values are: linear, radial & angular.");
    else
        type = DrawableXml::ReadInt(prefix, "radial-gradient", node, styleNode, context).value_or(0);
}

bool Gradient::HasGradientAttributes(const XmlNode* node, const XmlNode* styleNode, std::string_view prefix)
{
    for (const std::string_view name : kGradientAttributes)
    {
        if (XMLUtils::FindPrefixedAttribute(name, prefix, node, styleNode) != nullptr)
            return true;
    }
    return false;
}

std::optional<Gradient> Gradient::FromXML(const XmlNode* node, const XmlNode* styleNode, const BasicShared& context,
                                          std::string_view prefix)
{
    if (!HasGradientAttributes(node, styleNode, prefix))
        return std::nullopt;
    Gradient gradient;
    // With the empty component name, an error in the direction names no component.
    gradient.InitFromXML(node, styleNode, context, {}, prefix);
    return gradient;
}

} // namespace Corvane::JuceCorvaneLib

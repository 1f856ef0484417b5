// The colour grammar of the GUI files and the colour attribute readers.

#include "jucecorvanelib/src/graphics/ZColour.h"

#include "jucecorvanelib/src/Utils/BasicShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"
#include "basictools/stl/CLocaleNumbers.h"
#include "basictools/stl/StlUtils.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr std::string_view kHexDigits = "0123456789abcdefABCDEF";

// At most one prefix is removed before the length check, so "#0xFF9900" fails on its "x".
std::optional<juce::Colour> ParseHexDigits(std::string_view text)
{
    if (!text.empty() && text.front() == '#')
        text.remove_prefix(1);
    else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    // Short forms are not expanded: "#F90" has three digits and gives nothing.
    if ((text.size() != 6 && text.size() != 8) || text.find_first_not_of(kHexDigits) != std::string_view::npos)
        return std::nullopt;
    // Each digit shifts the value left by four bits. With six digits the starting 0xFF moves up by
    // 24 bits and becomes an opaque alpha: "FF9900" gives 0xFFFF9900. Eight digits fill all 32
    // bits themselves, so they start from 0.
    std::uint32_t argb = text.size() == 6 ? 0xFFu : 0u;
    for (const char digit : text)
        argb = (argb << 4) | static_cast<std::uint32_t>(juce::CharacterFunctions::getHexDigitValue(
                                 static_cast<juce::juce_wchar>(digit)));
    return juce::Colour(argb);
}

/** The toolkit's colour names, except its "gray" spellings: the GUI files
    have always spelled them "grey", and a "gray" must stay an error. */
std::optional<juce::Colour> FindToolkitColourName(std::string_view text)
{
    const juce::String name = juce::String(std::string(text)).trim().toLowerCase();
    // Tested as a substring, so compound names such as "darkgray" are refused as well.
    if (name.contains("gray"))
        return std::nullopt;
    const juce::Colour white = juce::Colours::white;
    const juce::Colour colour = juce::Colours::findColourForName(name, white);
    if (colour != white)
        return colour;
    // Unknown names come back as white too, so white itself needs its exact spelling.
    if (text == "white")
        return white;
    return std::nullopt;
}

[[noreturn]] void ThrowMixMalformed(std::string_view text)
{
    CORVANE_THROW("Attribute color malformed " + std::string(text) +
                  ". Expecting color formated as mix(colorA,colorB,amountOfB).");
}

/** Whether the text is a decimal number of the form [+-]?([0-9]*[.])?[0-9]+. */
bool IsMixAmount(std::string_view text)
{
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        text.remove_prefix(1);
    // "0.5" splits into "0" and "5", and ".5" into an empty whole part, which is allowed, and "5".
    // Without a dot both parts are the full text, so "5" passes. "5." fails on its empty fraction,
    // and "1.2.3" fails because the second dot is left in the fraction.
    const std::size_t dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    const std::string_view fraction = dot == std::string_view::npos ? text : text.substr(dot + 1);
    const auto digits = [](std::string_view part) {
        return part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    return !fraction.empty() && digits(whole) && digits(fraction);
}

/** "mix(" colour A "," colour B "," amount ")", the whole text, split the way
    the pattern mix\((.*),(.*),([+-]?([0-9]*[.])?[0-9]+)\) matches it: the
    amount follows the last comma, colour B lies between the last two commas
    and colour A is everything before (so a nested mix can only be colour A).
    Like the pattern's ".", the colours hold no line break. */
juce::Colour ParseMix(const BasicShared& context, std::string_view text)
{
    constexpr std::string_view kOpening = "mix(";
    // The extra 1 is room for the closing bracket, which also keeps the length computed for the
    // inside from going below zero.
    if (text.size() < kOpening.size() + 1 || text.substr(0, kOpening.size()) != kOpening || text.back() != ')')
        ThrowMixMalformed(text);
    const std::string_view inside = text.substr(kOpening.size(), text.size() - kOpening.size() - 1);
    const std::size_t lastComma = inside.rfind(',');
    // With the last comma at index 0, lastComma - 1 would wrap round to npos, and the search would
    // cover the whole text and find the same comma again.
    const std::size_t middleComma = lastComma == std::string_view::npos || lastComma == 0
                                        ? std::string_view::npos
                                        : inside.rfind(',', lastComma - 1);
    if (middleComma == std::string_view::npos || inside.find_first_of("\r\n") != std::string_view::npos)
        ThrowMixMalformed(text);
    const std::string_view amountText = inside.substr(lastComma + 1);
    if (!IsMixAmount(amountText))
        ThrowMixMalformed(text);

    // Both parts go back through the full grammar, so they may be constants or carry an alpha. In
    // "mix(mix(FF0000,0000FF,0.5),FFFFFF,0.25)" the last two commas enclose FFFFFF, and the inner
    // mix becomes colour A.
    const juce::Colour a = ZColour::ParseColourExpression(context, inside.substr(0, middleComma));
    const juce::Colour b =
        ZColour::ParseColourExpression(context, inside.substr(middleComma + 1, lastComma - middleComma - 1));
    const std::optional<double> amount = ReadNumberText(amountText, -DBL_MAX, DBL_MAX);
    if (!amount)
        ThrowMixMalformed(text);
    // The amount is the share of colour B: 0.25 moves a quarter of the way from A to B. Amounts
    // outside the range are accepted and clamped, so "-1" gives A and "3" gives B.
    return a.interpolatedWith(b, static_cast<float>(std::clamp(*amount, 0.0, 1.0)));
}

juce::Colour ParseConstantWithAlpha(const BasicShared& context, std::string_view text)
{
    const std::vector<std::string_view> pieces = stlutils::SplitView(text, "/");
    // Exactly one slash is allowed: "ACCENT/50/2" yields three pieces and throws.
    if (pieces.size() != 2)
        CORVANE_THROW("Attribute color malformed " + std::string(text) +
                      ". Expecting color formated as COLOR_NAME/alpha_value.");
    // The left side has to be a colour constant, looked up as written and then with known
    // constants expanded. Literals are not tried, so "FF0000/50" throws unless a constant bears
    // that name.
    std::optional<juce::Colour> colour = ZColour::FindColourConstant(context, pieces[0]);
    if (!colour)
        colour = ZColour::FindColourConstant(context, context.ExpandKnownConstants(pieces[0]));
    if (!colour)
        CORVANE_THROW(std::string(pieces[0]) + " is not a valid color constant name.");

    // A percentage: the whole piece, "%" after it allowed.
    const std::optional<double> read = ReadTypedNumber(pieces[1], {"%"});
    if (!read)
        CORVANE_THROW("Attribute color malformed " + std::string(text) +
                      ". Expecting color formated as COLOR_NAME/alpha_value.");
    // Out-of-range percentages are not errors: 150 counts as 100, and -5 as 0.
    const double percent = std::clamp(*read, 0.0, 100.0);
    // Ties go to the even neighbour: 50 % of 255 is 128.
    const double alpha = std::nearbyint(colour->getAlpha() * percent * 0.01);
    // The percentage scales the constant's own alpha instead of replacing it: a constant with
    // alpha 128 at 50 % ends up with 64. Red, green and blue are kept.
    return colour->withAlpha(static_cast<juce::uint8>(std::min(alpha, 255.0)));
}
} // namespace

std::optional<juce::Colour> ZColour::ParseHexColour(std::string_view text)
{
    if (const std::optional<juce::Colour> named = FindToolkitColourName(text))
        return named;
    return ParseHexDigits(text);
}

juce::Colour ZColour::ParseHexColourOrThrow(std::string_view text)
{
    const std::optional<juce::Colour> colour = ParseHexColour(text);
    if (!colour)
        CORVANE_THROW("Attribute color malformed " + std::string(text));
    return *colour;
}

std::optional<juce::Colour> ZColour::FindColourConstant(const BasicShared& context, std::string_view name)
{
    // One wrapper is removed at most. A text that starts with "${" and ends with "}" has at least
    // three characters, so size() - 3 cannot wrap; "${}" looks up the empty name.
    if (name.size() >= 2 && name.substr(0, 2) == "${" && name.back() == '}')
        name = name.substr(2, name.size() - 3);
    else if (!name.empty() && name.front() == '{' && name.back() == '}' && name.size() >= 2)
        name = name.substr(1, name.size() - 2);
    const auto& constants = context.GetColourConstants();
    const auto found = constants.find(name);
    if (found == constants.end())
        return std::nullopt;
    return found->second;
}

// The order of the tests is part of the grammar. Constants are tried before literals, so a
// constant named like a toolkit colour wins over it.
juce::Colour ZColour::ParseColourExpression(const BasicShared& context, std::string_view text)
{
    if (text.empty())
        CORVANE_THROW("Attribute color empty");
    // Looks for "mix" anywhere, so a constant whose name contains those letters is also read as a
    // mix. This has to come before the slash test, because the parts of a mix may hold slashes, as
    // in "mix(ACCENT/50,FFFFFF,0.5)".
    if (text.find("mix") != std::string_view::npos)
        return ParseMix(context, text);
    if (text.find('/') != std::string_view::npos)
        return ParseConstantWithAlpha(context, text);

    if (const std::optional<juce::Colour> constant = FindColourConstant(context, text))
        return *constant;
    if (const std::optional<juce::Colour> constant = FindColourConstant(context, context.ExpandKnownConstants(text)))
        return *constant;
    if (const std::optional<juce::Colour> literal = ParseHexColour(text))
        return *literal;
    // The last attempt, and the one that throws for an unknown colour, with the expanded text in
    // its message. What the expansion yields is read as a literal only, not as a constant, a mix
    // or a colour with alpha.
    return ParseHexColourOrThrow(context.ExpandStringConstants(text));
}

juce::Colour ZColour::GetColourFromAttribute(const XmlAttribute* attribute, const BasicShared& context)
{
    if (attribute == nullptr)
        CORVANE_THROW("Attribute color empty - should be tested before calling function");
    return ParseColourExpression(context, XMLUtils::ValueOf(*attribute));
}

juce::Colour ZColour::GetRequiredColourAttribute(std::string_view name, const XmlNode* node,
                                                 const XmlNode* styleNode, const BasicShared& context,
                                                 std::string_view contextText)
{
    const XmlAttribute* attribute = XMLUtils::FindAttribute(name, node, styleNode);
    if (attribute == nullptr)
        CORVANE_THROW(XMLUtils::RequiredAttributeMessage(name, contextText));
    return GetColourFromAttribute(attribute, context);
}

// The default covers a missing attribute only; one that is present but malformed still throws.
juce::Colour ZColour::GetColourAttributeOr(std::string_view name, const XmlNode* node, const XmlNode* styleNode,
                                           juce::Colour defaultColour, const BasicShared& context)
{
    const XmlAttribute* attribute = XMLUtils::FindAttribute(name, node, styleNode);
    return attribute != nullptr ? GetColourFromAttribute(attribute, context) : defaultColour;
}

} // namespace Corvane::JuceCorvaneLib

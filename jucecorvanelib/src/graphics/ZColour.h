#pragma once

#include "basictools/singleton/CSingleton.h"
#include "basictools/xml/XmlDocument.h"

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Corvane::JuceCorvaneLib
{

class BasicShared;

/** The colour service of the GUI library.

    The instance holds the product's palette: 23 named colours that the look
    and feel and some windows read by name, and that a look-and-feel file may
    re-colour (it never adds names).

    The static members turn colour texts into colours: every colour attribute
    and colour constant of the GUI files and every colour entry of a
    look-and-feel file goes through ParseColourExpression. A text may name a
    colour constant of the build ("ACCENT", "{ACCENT}", "${ACCENT}"), a
    toolkit colour name, "white", hexadecimal RRGGBB or AARRGGBB (after "#",
    "0x" or bare), a constant with a percentage of its alpha ("ACCENT/50") or
    a mix of two colours ("mix(colorA,colorB,amountOfB)").

    One instance per process, created on first use; the process-wide look and
    feel destroys it with itself, so the next use starts from the built-in
    palette. GUI thread only (creation is safe from any thread). */
class ZColour
{
public:
    static ZColour& GetInstance() { return CSingleton<ZColour>::GetInstance(); }
    static bool IsCreated() { return CSingleton<ZColour>::IsCreated(); }
    static void DestroyInstance() { CSingleton<ZColour>::DestroyInstance(); }

    /** The built-in palette. */
    ZColour();
    virtual ~ZColour();

    ZColour(const ZColour&) = delete;
    ZColour& operator=(const ZColour&) = delete;

    /** The named colour; an unknown name logs "Colour <name> not found." and
        gives opaque red. */
    juce::Colour GetColour(std::string_view name) const;
    /** Re-colours a name of the palette; an unknown name throws "Colour
        <name> not defined." and changes nothing. */
    void SetColour(std::string_view name, juce::Colour colour);

    /** A literal colour: a toolkit colour name (blanks and case ignored, the
        grey names spelled "grey"), exactly "white", or 6 or 8 hexadecimal
        digits after an optional "#" or "0x". Empty for any other text; never
        throws. */
    static std::optional<juce::Colour> ParseHexColour(std::string_view text);
    /** The same; any other text throws "Attribute color malformed <text>". */
    static juce::Colour ParseHexColourOrThrow(std::string_view text);
    /** The build's colour constant named by the text, written "NAME",
        "{NAME}" or "${NAME}"; empty when there is none. */
    static std::optional<juce::Colour> FindColourConstant(const BasicShared& context, std::string_view name);
    /** The whole colour grammar. Failures throw CException (a NAME/alpha
        value that is no number throws std::invalid_argument). */
    static juce::Colour ParseColourExpression(const BasicShared& context, std::string_view text);

    /** The attribute's value through ParseColourExpression; a null attribute
        throws "Attribute color empty - should be tested before calling
        function". */
    static juce::Colour GetColourFromAttribute(const XmlAttribute* attribute, const BasicShared& context);
    /** The attribute of the node, else of its style node; missing throws
        contextText + ": Attribute (<name>) required not defined" (no prefix
        when contextText is empty). */
    static juce::Colour GetRequiredColourAttribute(std::string_view name, const XmlNode* node,
                                                   const XmlNode* styleNode, const BasicShared& context,
                                                   std::string_view contextText);
    /** The same lookup; a missing attribute gives defaultColour. */
    static juce::Colour GetColourAttributeOr(std::string_view name, const XmlNode* node, const XmlNode* styleNode,
                                             juce::Colour defaultColour, const BasicShared& context);

private:
    std::map<std::string, juce::Colour, std::less<>> mColours;
};

} // namespace Corvane::JuceCorvaneLib

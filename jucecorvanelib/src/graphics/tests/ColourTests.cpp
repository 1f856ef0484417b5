// The colour grammar of the GUI files, the colour attribute readers and the
// named colours of the palette.

#include "jucecorvanelib/src/graphics/ZColour.h"

#include "jucecorvanelib/src/Utils/tests/GuiXmlFixture.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/ExceptionMessage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using ::Corvane::Test::MessageOf;

// Fully opaque, so an alpha applied by an expression appears directly in the first two digits of
// the result.
constexpr juce::uint32 kAccent = 0xFF3366CCu;
// These endings follow "Attribute color malformed" and the offending text. The mix ending marks a
// text taken for a mix, the alpha ending one taken for NAME/alpha, so they also show which form
// the parser chose.
const std::string kMixMessage = ". Expecting color formated as mix(colorA,colorB,amountOfB).";
const std::string kAlphaMessage = ". Expecting color formated as COLOR_NAME/alpha_value.";

/** A build context with the colour constants ACCENT and mixer_bg and the
    string constants ACC ("ACCENT") and HEX ("#102030"). */
class ColourContext : public TableShared
{
public:
    explicit ColourContext(int syntax)
    {
        // The version affects how string constants are written in the table: the syntax 1 rows
        // name them bare, as in HEX, while the syntax 2 rows wrap them, as in ${HEX}.
        SetSyntaxVersion(syntax);
        AddColourConstant("ACCENT", juce::Colour(kAccent), false);
        AddColourConstant("mixer_bg", juce::Colour(0xFF010203u), false);
        AddStringConstant("ACC", "ACCENT", false);
        AddStringConstant("HEX", "#102030", false);
    }
};

std::string Outcome(const BasicShared& context, const std::string& text)
{
    std::string message;
    juce::Colour colour;
    message = MessageOf([&] { colour = ZColour::ParseColourExpression(context, text); });
    // MessageOf returns this text when nothing was thrown, and only then does colour hold a parsed
    // result.
    if (message != "no exception")
        return message;
    char buffer[16];
    // Eight digits with leading zeros, so a fully transparent result keeps its alpha, as in
    // 003366CC.
    std::snprintf(buffer, sizeof(buffer), "%08X", colour.getARGB());
    return buffer;
}

// Hexadecimal literals need exactly six or eight digits, with or without a prefix. Six digits are
// made opaque, and eight start with the alpha. Names differ in strictness: "Red" and " red " are
// accepted, but "White" and " white" are not.
TEST(ColourGrammarTest, EveryFormGivesItsColourOrItsMessage)
{
    struct Case
    {
        int syntax;
        std::string text;
        std::string outcome; // ARGB in hexadecimal, or the message
    };
    // Alpha is a percentage held within 0 to 100 and rounded: 25 gives 63.75, so 0x40, and 50
    // gives 127.5, so 0x80. A mix amount is held within 0 to 1, and its result is truncated:
    // halfway from black to white is 127.5, so 0x7F. The parts of a mix are split off from the
    // right. In the failing nested case the amount is 0.25, colour B is "0.5)" and colour A is the
    // remaining "#FF0000,mix(#000000,#FFFFFF", which is the text the message quotes.
    const Case cases[] = {
        {2, "#FF8800", "FFFF8800"},
        {2, "0xFF8800", "FFFF8800"},
        {2, "0XFF8800", "FFFF8800"},
        {2, "FF8800", "FFFF8800"},
        {2, "#80FF8800", "80FF8800"},
        {2, "#F80", "Attribute color malformed #F80"},
        {2, "#FF88001", "Attribute color malformed #FF88001"},
        {2, "#FF88G0", "Attribute color malformed #FF88G0"},
        {2, "white", "FFFFFFFF"},
        {2, "White", "Attribute color malformed White"},
        {2, " white", "Attribute color malformed  white"},
        {2, " red ", "FFFF0000"},
        {2, "Red", "FFFF0000"},
        {2, "cornflowerblue", "FF6495ED"},
        {2, "gray", "Attribute color malformed gray"},
        {2, "darkgray", "Attribute color malformed darkgray"},
        {2, "grey", "FF808080"},
        {2, "ACCENT", "FF3366CC"},
        {2, "{ACCENT}", "FF3366CC"},
        {2, "${ACCENT}", "FF3366CC"},
        // A string constant naming a colour constant, then one holding a literal.
        {2, "${ACC}", "FF3366CC"},
        {2, "${HEX}", "FF102030"},
        {1, "HEX", "FF102030"},
        {2, "${NOPE}", "In string \"${NOPE}\", constant not found: NOPE"},
        {2, "ACCENT/25", "403366CC"},
        {2, "ACCENT/50", "803366CC"},
        {2, "ACCENT/150", "FF3366CC"},
        {2, "ACCENT/-5", "003366CC"},
        {2, "ACCENT//50", "803366CC"},
        {2, "ACCENT/50%", "803366CC"},
        {2, "ACCENT/50x", "Attribute color malformed ACCENT/50x" + kAlphaMessage},
        {2, "ACCENT/nan", "Attribute color malformed ACCENT/nan" + kAlphaMessage},
        {2, "${ACC}/50", "803366CC"},
        {1, "ACC/50", "803366CC"},
        {2, "red/50", "red is not a valid color constant name."},
        {2, "#FF0000/50", "#FF0000 is not a valid color constant name."},
        {2, "ACCENT/", "Attribute color malformed ACCENT/" + kAlphaMessage},
        {2, "/50", "Attribute color malformed /50" + kAlphaMessage},
        {2, "ACCENT/5/5", "Attribute color malformed ACCENT/5/5" + kAlphaMessage},
        {2, "mix(#000000,#FFFFFF,0.5)", "FF7F7F7F"},
        {2, "mix(#000000,#FFFFFF,0)", "FF000000"},
        {2, "mix(#000000,#FFFFFF,2)", "FFFFFFFF"},
        {2, "mix(#000000,#FFFFFF,-1)", "FF000000"},
        {2, "mix(#000000,#FFFFFF,.5)", "FF7F7F7F"},
        {2, "mix(ACCENT,white,+1)", "FFFFFFFF"},
        {2, "mix(#000000,#FFFFFF,1.)", "Attribute color malformed mix(#000000,#FFFFFF,1.)" + kMixMessage},
        {2, "mix(#000000,#FFFFFF,1e-1)", "Attribute color malformed mix(#000000,#FFFFFF,1e-1)" + kMixMessage},
        {2, "mix(#000000,#FFFFFF)", "Attribute color malformed mix(#000000,#FFFFFF)" + kMixMessage},
        {2, "mix(#000000,#FFFFFF,1) ", "Attribute color malformed mix(#000000,#FFFFFF,1) " + kMixMessage},
        {2, " mix(#000000,#FFFFFF,1)", "Attribute color malformed  mix(#000000,#FFFFFF,1)" + kMixMessage},
        {2, "mix(#000000,\n#FFFFFF,1)", "Attribute color malformed mix(#000000,\n#FFFFFF,1)" + kMixMessage},
        {2, "mix(#000000,#FFFFFF,-)", "Attribute color malformed mix(#000000,#FFFFFF,-)" + kMixMessage},
        {2, "mix(,#FFFFFF,1)", "Attribute color empty"},
        // A nested mix can only stand as colour A.
        {2, "mix(mix(#000000,#FFFFFF,0.5),#FF0000,0)", "FF7F7F7F"},
        {2, "mix(#FF0000,mix(#000000,#FFFFFF,0.5),0.25)",
         "Attribute color malformed #FF0000,mix(#000000,#FFFFFF" + kMixMessage},
        // Any text holding "mix" is a mix, even a constant's name.
        {2, "mixer_bg", "Attribute color malformed mixer_bg" + kMixMessage},
        {2, "MIX", "Attribute color malformed MIX"},
        {2, "", "Attribute color empty"},
    };
    for (const Case& c : cases)
    {
        // Built anew for each row because the syntax version is set in the constructor.
        const ColourContext context(c.syntax);
        EXPECT_EQ(Outcome(context, c.text), c.outcome) << "'" << c.text << "' in syntax " << c.syntax;
    }
}

TEST(ColourGrammarTest, AnAlphaThatIsNoNumberIsAMalformedColour)
{
    const ColourContext context(2);
    // The failed number conversion must come out as a colour error that quotes the whole
    // expression, not as an error about the number.
    EXPECT_EQ(MessageOf([&] { ZColour::ParseColourExpression(context, "ACCENT/x"); }),
              "Attribute color malformed ACCENT/x" + kAlphaMessage);
}

TEST(ColourGrammarTest, LiteralColoursNeverThrow)
{
    // ParseHexColour takes no context, which is why it cannot resolve a constant. It reports
    // failure with an empty optional, and ParseHexColourOrThrow turns the same failure into the
    // usual message.
    EXPECT_EQ(ZColour::ParseHexColour("0x80112233")->getARGB(), 0x80112233u);
    EXPECT_EQ(ZColour::ParseHexColour("orange")->getARGB(), 0xFFFFA500u);
    EXPECT_FALSE(ZColour::ParseHexColour("ACCENT").has_value()) << "constants are no literals";
    EXPECT_FALSE(ZColour::ParseHexColour("").has_value());
    EXPECT_FALSE(ZColour::ParseHexColour("0x").has_value());
    EXPECT_EQ(MessageOf([] { ZColour::ParseHexColourOrThrow("0x12"); }), "Attribute color malformed 0x12");
}

TEST(ColourAttributeTest, ReadersLookOnTheNodeThenItsStyle)
{
    const ColourContext context(2);
    // Both elements define color, with different values, so the result tells which was read. Only
    // the style defines border-color, and neither defines fill.
    XmlText xml("<w><node color='ACCENT/50'/><style color='#112233' border-color='red'/></w>");
    const XmlNode* node = &xml.At("node");
    const XmlNode* style = &xml.At("style");

    EXPECT_EQ(ZColour::GetColourFromAttribute(XMLUtils::FindAttribute("color", node, nullptr), context).getARGB(),
              0x803366CCu);
    // A missing attribute is the caller's business: passing null throws instead of giving a
    // default colour.
    EXPECT_EQ(MessageOf([&] { ZColour::GetColourFromAttribute(nullptr, context); }),
              "Attribute color empty - should be tested before calling function");

    // The node wins. ACCENT/50 gives 803366CC, where the style's own color would have given
    // FF112233.
    EXPECT_EQ(ZColour::GetRequiredColourAttribute("color", node, style, context, "Knob").getARGB(), 0x803366CCu);
    EXPECT_EQ(ZColour::GetRequiredColourAttribute("border-color", node, style, context, "").getARGB(), 0xFFFF0000u);
    EXPECT_EQ(MessageOf([&] { ZColour::GetRequiredColourAttribute("fill", node, style, context, "Knob"); }),
              "Knob: Attribute (fill) required not defined");
    // With an empty owner name the message loses the ": " as well as the name.
    EXPECT_EQ(MessageOf([&] { ZColour::GetRequiredColourAttribute("fill", node, style, context, ""); }),
              "Attribute (fill) required not defined");

    // The fallback is returned unchanged, even though its alpha is 0.
    EXPECT_EQ(ZColour::GetColourAttributeOr("fill", node, style, juce::Colour(0x00FFFFFFu), context).getARGB(),
              0x00FFFFFFu);
    EXPECT_EQ(ZColour::GetColourAttributeOr("color", style, nullptr, juce::Colour(), context).getARGB(),
              0xFF112233u);
}

TEST(NamedColourTest, ThePaletteKnowsItsNamesOnly)
{
    // A local palette rather than the shared instance, so the colours set below do not reach other
    // tests.
    ZColour palette;
    EXPECT_EQ(palette.GetColour("popupmenu-bg").getARGB(), 0xFF2E3033u);
    // White with alpha 0: these names exist in the palette but are invisible until they are given
    // a colour.
    EXPECT_EQ(palette.GetColour("scrollbar-bg").getARGB(), 0x00FFFFFFu);
    EXPECT_EQ(palette.GetColour("sc-hover").getARGB(), 0x00FFFFFFu);
    EXPECT_EQ(palette.GetColour("window-title-bg").getARGB(), 0xFF111015u);

    {
        ::Corvane::Test::CapturingLogSink log;
        // An unknown name does not throw on reading. It gives opaque red and logs one error, so a
        // wrong name shows up on screen.
        EXPECT_EQ(palette.GetColour("nope").getARGB(), 0xFFFF0000u);
        // Asserted, not just expected, because the next lines index the first entry.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains("| gui | error | ZColour.cpp:")) << log.Lines()[0];
        EXPECT_TRUE(log.Contains("[GetColour] Colour nope not found.\n")) << log.Lines()[0];
    }

    // Setting changes names the palette already has and cannot add one. Unlike reading, an unknown
    // name throws here, so a misspelt name in a description is reported.
    palette.SetColour("flint-blue", juce::Colour(0xFF123456u));
    EXPECT_EQ(palette.GetColour("flint-blue").getARGB(), 0xFF123456u);
    EXPECT_EQ(MessageOf([&] { palette.SetColour("nope", juce::Colours::black); }), "Colour nope not defined.");
    EXPECT_EQ(MessageOf([&] { palette.SetColour("Flint-blue", juce::Colours::black); }),
              "Colour Flint-blue not defined.")
        << "names are case-sensitive";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

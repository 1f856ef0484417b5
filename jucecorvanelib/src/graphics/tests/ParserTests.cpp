// The texts of the drawable vocabulary that are no plain numbers, and the
// errors of malformed ones.

#include "jucecorvanelib/src/graphics/Gradient.h"
#include "jucecorvanelib/src/graphics/TextDrawable.h"
#include "jucecorvanelib/src/graphics/ZDrawable.h"
#include "jucecorvanelib/src/graphics/tests/DrawableTestSupport.h"

#include "testsupport/ExceptionMessage.h"

#include <gtest/gtest.h>

#include <functional>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// The last argument, 2 here, is the largest number of flag letters the reading accepts: "tlb" is
// an error with it, while the border row below passes 3 and gets 7. The letters add up as bits, t
// 1, b 2 and l 4, so "tl" gives 5. "a" sets all four sides and gives 15, which leaves 8 for the
// right side.
std::string Sides(std::string_view text)
{
    return std::to_string(ZDrawable::GetSidesFromAttribute(text, "D", 2));
}
// The results are the bits of juce::Justification: left 1, right 2, horizontal centre 4, top 8,
// bottom 16, vertical centre 32, justified 64. A text that names no vertical place is centred
// vertically, so "l" gives 1 + 32 = 33 and "j" gives 64 + 32 = 96. A number is taken as the bits
// themselves: 17 is bottom and left.
std::string Justification(std::string_view text)
{
    return std::to_string(TextDrawable::GetJustificationFromAttribute(text, "D"));
}
/** A text drawable's reading of an element, or its error. */
std::string ReadText(const std::string& attributes)
{
    XmlText xml("<w " + attributes + "/>");
    TableShared context;
    TextDrawable text;
    // Attributes that exclude each other throw out of here, and the row loop turns the exception
    // into its message. They clash only when both are switched on: text-multiline="1" with
    // text-fitted="0" still returns "read".
    text.InitFromXML(&xml.Root(), nullptr, context, "", false);
    return "read";
}
std::string ReadGradient(const std::string& attributes, const std::string& component = "C")
{
    XmlText xml("<w " + attributes + "/>");
    TableShared context;
    Gradient gradient;
    gradient.InitFromXML(&xml.Root(), nullptr, context, component, "");
    // Without stops the colour text is empty, so the expected text of such a row ends in the space
    // that follows the type.
    return gradient.GetDirectionAttribute() + " " + std::to_string(gradient.type) + " " +
           gradient.GetColoursAttribute();
}

TEST(DrawableParserTest, FlagTextsAndTheirErrors)
{
    // The reading is kept as a function so that it runs inside the try below. Called while the
    // table is built, the first malformed text would throw before a single row was compared.
    struct Row
    {
        std::string label;
        std::function<std::string()> run;
        std::string expected;
    };
    // A gradient-color without ";" is read as one bare colour, so "0,FFFF0000" fails as a colour
    // and not as a list of stops. In a list the positions are expressions: "1/2" is 0.5, and "2-1"
    // is 1, which meets the rule for the last position. The direction "up" runs from (0, 1) to (0,
    // 0). The flag radial-gradient="1" gives type 1, the same as gradient-type="radial".
    const std::vector<Row> rows{
        {"corners t", [] { return Sides("t"); }, "1"},
        {"corners tl", [] { return Sides("tl"); }, "5"},
        {"corners a", [] { return Sides("a"); }, "15"},
        {"corners 1", [] { return Sides("1"); }, "15"},
        {"corners 2", [] { return Sides("2"); }, "0"},
        {"corners 0x1", [] { return Sides("0x1"); }, "15"},
        {"corners B", [] { return Sides("B"); }, "2"},
        {"corners tlb", [] { return Sides("tlb"); }, "Bad corner flag for drawable D: \"tlb\"."},
        {"corners x", [] { return Sides("x"); }, "Unknown Corner flag 'x' for drawable D: \"x\"."},
        {"border sides tlb", [] { return std::to_string(ZDrawable::GetSidesFromAttribute("tlb", "D", 3)); }, "7"},
        {"justify c", [] { return Justification("c"); }, "36"},
        {"justify l", [] { return Justification("l"); }, "33"},
        {"justify tl", [] { return Justification("tl"); }, "9"},
        {"justify BR", [] { return Justification("BR"); }, "18"},
        {"justify j", [] { return Justification("j"); }, "96"},
        {"justify 0", [] { return Justification("0"); }, "0"},
        {"justify 17", [] { return Justification("17"); }, "17"},
        {"justify lr", [] { return Justification("lr"); },
         "2 horizontal flags in justification type for drawable D: \"lr\"."},
        {"justify tb", [] { return Justification("tb"); },
         "2 vertical flags in justification type for drawable D: \"tb\"."},
        {"justify x", [] { return Justification("x"); }, "Unknown justification flag 'x' for drawable D: \"x\"."},
        {"justify ltc", [] { return Justification("ltc"); }, "Bad justification type for drawable D: \"ltc\"."},
        {"multiline and fitted", [] { return ReadText(R"(text-multiline="1" text-fitted="1")"); },
         "[TextDrawable] Attributes text-multiline and text-fitted are exclusive."},
        {"multiline 1 fitted 0", [] { return ReadText(R"(text-multiline="1" text-fitted="0")"); }, "read"},
        {"upper and title", [] { return ReadText(R"(text-uppercase="1" text-titlecase="1")"); },
         "[TextDrawable] Attributes text-uppercase and text-lowercase and text-titlecase are exclusive."},
        {"upper and title 0", [] { return ReadText(R"(text-uppercase="1" text-titlecase="0")"); }, "read"},
        {"rotate style right", [] { return ReadText(R"(text-rotate-style="right")"); },
         "[TextDrawable] Invalid rotation type attribute: right"},
        {"stops from 0.2", [] { return ReadGradient(R"(gradient-color="0.2,FFFF0000;1,FF0000FF")"); },
         "gradient-color attribute malformed. You must define at least 2 positions & colors. First position must be "
         "0.0 and last one must be 1.0."},
        {"stops to 0.9", [] { return ReadGradient(R"(gradient-color="0,FFFF0000;0.9,FF0000FF")"); },
         "gradient-color attribute malformed. You must define at least 2 positions & colors. First position must be "
         "0.0 and last one must be 1.0."},
        {"stop without colour", [] { return ReadGradient(R"(gradient-color="0,FFFF0000;1")"); },
         "Bad syntax for gradient-color attribute. Expected \"rel_pos,color;rel_pos,color;...\""},
        {"one pair without ;", [] { return ReadGradient(R"(gradient-color="0,FFFF0000")"); },
         "Attribute color malformed 0,FFFF0000"},
        {"stops as expressions", [] { return ReadGradient(R"(gradient-color="0,#FFFF0000;1/2,#FF00FF00;2-1,#FF0000FF")"); },
         "0.000000,0.000000,0.000000,1.000000 0 "
         "0.000000,ffff0000;0.500000,ff00ff00;1.000000,ff0000ff"},
        {"direction up", [] { return ReadGradient(R"(gradient-direction="up")"); },
         "0.000000,1.000000,0.000000,0.000000 0 "},
        {"direction diagonal", [] { return ReadGradient(R"(gradient-direction="0,0,1,1" gradient-type="radial")"); },
         "0.000000,0.000000,1.000000,1.000000 1 "},
        {"direction of three", [] { return ReadGradient(R"(gradient-direction="0,0,1")"); },
         "[Gradient] GradientDirection must explicit x0, y0, x1 & y1 coordinates for component C"},
        {"direction with junk", [] { return ReadGradient(R"(gradient-direction="0,0,1,1x")"); },
         "Unknown character or missing operator"},
        {"type conic", [] { return ReadGradient(R"(gradient-type="conic")"); },
         "Unknown gradient-type value. Authorized values are: linear, radial & angular."},
        {"legacy radial flag", [] { return ReadGradient(R"(radial-gradient="1")"); },
         "0.000000,0.000000,0.000000,1.000000 1 "},
    };
    for (const Row& row : rows)
    {
        std::string result;
        try
        {
            result = row.run();
        }
        catch (const CException& e)
        {
            // Values and error messages end up in the same string, so a row that should fail but
            // returns a value is caught by the same comparison.
            result = e.Message();
        }
        // The expression error adds the expression and a caret below it.
        EXPECT_EQ(result.substr(0, row.expected.size()), row.expected) << row.label;
    }
}

TEST(DrawableParserTest, GradientTextsRoundTripAndOneColourIsOneStop)
{
    const std::vector<Gradient::Stop> one = Gradient::ParseColoursAttribute("#FF00FF00", nullptr);
    // The front() calls below need an element, so a wrong count has to end the test here.
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one.front().position, 1.0f);
    EXPECT_EQ(one.front().colour, juce::Colour(0xFF00FF00u));

    Gradient gradient;
    // Positions are written with six decimals. 0.25 survives that exactly, while a third would
    // come back as 0.333333 and no longer compare equal. The middle colour is half transparent, so
    // a lost alpha would show as well.
    gradient.stops = Gradient::ParseColoursAttribute("0,FFFF0000;0.25,80000000;1,FF0000FF", nullptr);
    gradient.SetDirection(Gradient::ParseDirection("right", "C"));
    Gradient copy;
    copy.stops = Gradient::ParseColoursAttribute(gradient.GetColoursAttribute(), nullptr);
    // The direction went in as a word and is read back here from its four numbers, so both
    // spellings must give the same direction.
    copy.SetDirection(Gradient::ParseDirection(gradient.GetDirectionAttribute(), "C"));
    EXPECT_EQ(copy, gradient);
    EXPECT_EQ(Gradient::ParseColoursAttribute("", nullptr).size(), 0u);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

// The four drawable attribute descriptions as declared (type, default,
// kind), the attributes that share one value, and the optional number
// readers of the drawables' XML.

#include "jucecorvanelib/src/graphics/ZDrawable.h"
#include "jucecorvanelib/src/graphics/tests/DrawableTestSupport.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "testsupport/ExceptionMessage.h"

#include <gtest/gtest.h>

#include <map>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// One expected row of a description. The kind is compared with the entry's flags and is 0 unless a
// row gives it; only "title" does, with 2.
struct Declared
{
    AttributeType type;
    AttributeValue value;
    int kind = 0;
};
using Table = std::map<std::string, Declared>;

// Not the same as juce::Colour(), which is transparent black. Both are invisible, but they compare
// as different.
const juce::Colour kTransparentWhite(0x00FFFFFFu);
const char* const kSansSerif = "<Sans-Serif>";

// These are declared defaults, which can differ from what a drawable without a parent reads:
// gradient-size is declared as 1.0 here but reads as 0.
Table GradientRows(const std::string& prefix)
{
    return {{prefix + "gradient-size", {AttributeType::kDouble, 1.0}},
            {prefix + "gradient-type", {AttributeType::kInt, 0}},
            {prefix + "mirror-gradient", {AttributeType::kBool, false}},
            {prefix + "gradient-color", {AttributeType::kString, ""}},
            {prefix + "gradient-direction", {AttributeType::kString, "down"}}};
}

// An empty prefix gives the names of a fill drawable on its own; "bg-" and "fg-" give the names
// its rows take inside the composite. There are seven rows per prefix.
Table FillRows(const std::string& prefix)
{
    Table rows{{prefix + "color", {AttributeType::kColour, kTransparentWhite}},
               {prefix + "gradient", {AttributeType::kBool, false}}};
    rows.merge(GradientRows(prefix));
    return rows;
}

Table StrokeRows(const std::string& prefix)
{
    // A stroke declares everything a fill does, plus thickness and dash length, nine rows in all.
    Table rows = FillRows(prefix);
    rows.emplace(prefix + "thickness", Declared{AttributeType::kDouble, 0.0});
    rows.emplace(prefix + "dash-length", Declared{AttributeType::kDouble, 0.0});
    return rows;
}

// Takes no prefix because the text part's names already begin with "text", alone and in the
// composite alike.
Table TextRows()
{
    return {{"text", {AttributeType::kString, ""}},
            {"text-ellipsize", {AttributeType::kBool, false}},
            {"text-font", {AttributeType::kString, kSansSerif}},
            {"text-fontsize", {AttributeType::kDouble, 14.0}},
            {"text-color", {AttributeType::kColour, kTransparentWhite}},
            {"text-justify", {AttributeType::kInt, 36}},
            {"text-rotate", {AttributeType::kDouble, 0.0}},
            {"text-rotate-style", {AttributeType::kInt, 0}},
            {"text-multiline", {AttributeType::kBool, false}},
            {"text-fitted", {AttributeType::kBool, false}},
            {"text-fitted-max-lines", {AttributeType::kInt, 1000}},
            {"text-fitted-max-amount", {AttributeType::kDouble, 0.0}},
            {"text-auto-reduce-fontsize", {AttributeType::kBool, false}},
            {"text-uppercase", {AttributeType::kBool, false}},
            {"text-lowercase", {AttributeType::kBool, false}},
            {"text-titlecase", {AttributeType::kBool, false}},
            {"text-char-spacing", {AttributeType::kDouble, 0.0}},
            {"text-glow", {AttributeType::kBool, false}},
            {"text-underline", {AttributeType::kBool, false}},
            {"text-flip-horizontally", {AttributeType::kBool, false}}};
}

// Assembles the composite's table from its parts and then lays its own rows over them. The parts
// give 7 + 7 + 20 + 9 = 43 rows; of the 21 own rows, three replace a text row, which leaves 61.
Table CompositeRows()
{
    Table rows = FillRows("bg-");
    rows.merge(FillRows("fg-"));
    rows.merge(TextRows());
    rows.merge(StrokeRows("border-"));
    // "text", "text-color" and "text-justify" are declared here again. Only the colour differs
    // from the text part's row: opaque black in place of transparent white.
    const Table own{{"title", {AttributeType::kString, "", 2}},
                    {"border", {AttributeType::kBool, false}},
                    {"border-style", {AttributeType::kInt, 15}},
                    {"rounded-corners", {AttributeType::kInt, 0}},
                    {"rounded-corners-size", {AttributeType::kDouble, 0.0}},
                    {"border-offset", {AttributeType::kDouble, 0.0}},
                    {"text", {AttributeType::kString, ""}},
                    {"ellipsize", {AttributeType::kBool, false}},
                    {"text-x", {AttributeType::kDouble, 0.0}},
                    {"text-y", {AttributeType::kDouble, 0.0}},
                    {"text-w", {AttributeType::kDouble, 0.0}},
                    {"text-h", {AttributeType::kDouble, 0.0}},
                    {"text-color", {AttributeType::kColour, juce::Colour(0xFF000000u)}},
                    {"text-justify", {AttributeType::kInt, 36}},
                    {"text-display", {AttributeType::kBool, true}},
                    {"fitted-max-lines", {AttributeType::kInt, 1000}},
                    {"fitted-horizontal-squeeze", {AttributeType::kDouble, 0.0}},
                    {"fontsize", {AttributeType::kDouble, 14.0}},
                    {"font", {AttributeType::kString, kSansSerif}},
                    {"underline", {AttributeType::kBool, false}},
                    {"uppercase", {AttributeType::kBool, false}}};
    // insert_or_assign() lets the composite's row win. merge(), as used for the parts, would keep
    // the existing row and leave the text colour transparent white.
    for (const auto& [name, row] : own)
        rows.insert_or_assign(name, row);
    return rows;
}

// Looks up each expected row in the description and compares type, default and kind. A mismatch
// does not stop the loop, so one run reports every differing row.
void ExpectDeclared(const AttributesDescription& description, const Table& rows)
{
    for (const auto& [name, row] : rows)
    {
        const AttributeDescriptor* entry = description.Find(name);
        if (entry == nullptr)
        {
            // Skips the comparisons for a missing name, which would otherwise dereference a null
            // entry.
            ADD_FAILURE() << description.name << " lacks " << name;
            continue;
        }
        EXPECT_EQ(static_cast<int>(entry->type), static_cast<int>(row.type)) << description.name << " " << name;
        // The kind of the default is checked as well as its value, so a double attribute declared
        // with an integer 0 is reported.
        EXPECT_TRUE(entry->value.IsSameKind(row.value) && entry->value == row.value)
            << description.name << " " << name << " declares " << entry->value.Describe();
        EXPECT_EQ(entry->flags, row.kind) << description.name << " " << name;
    }
    // Every expected name has been looked up by now, so equal sizes mean that the description has
    // no extra attribute. Adding an attribute to a drawable therefore requires a new row above.
    EXPECT_EQ(description.attributes.size(), rows.size()) << description.name;
}

TEST(DrawableDescriptionTest, EveryRowIsDeclaredWithItsTypeDefaultAndKind)
{
    // Each temporary drawable lives until the end of its statement, so the description reference
    // stays usable during the whole comparison.
    ExpectDeclared(FilledDrawable().GetAttributesDescription(), FillRows(""));
    ExpectDeclared(StrokeDrawable().GetAttributesDescription(), StrokeRows(""));
    ExpectDeclared(TextDrawable().GetAttributesDescription(), TextRows());
    const ZDrawable drawable;
    ExpectDeclared(drawable.GetAttributesDescription(), CompositeRows());
    // Compares addresses, not contents: two composites must return the very same description
    // object.
    EXPECT_EQ(&drawable.GetAttributesDescription(), &ZDrawable().GetAttributesDescription()) << "built once";
    // Only the presence of a parser is checked here; none is called.
    for (const char* parsed : {"text-justify", "rounded-corners"})
        EXPECT_TRUE(drawable.GetAttributesDescription().GetAttribute(parsed).parser) << parsed;
}

AttributeValue ReadAttribute(const ZDrawable& drawable, const std::string& name)
{
    return drawable.GetAttributesDescription().GetAttribute(name).getter(drawable);
}
void WriteAttribute(ZDrawable& drawable, const std::string& name, const AttributeValue& value)
{
    drawable.GetAttributesDescription().GetAttribute(name).setter(drawable, value);
}

TEST(DrawableDescriptionTest, SomeNamesShareOneValueAndPartColoursStayApart)
{
    ZDrawable drawable;
    // Two names for one stored value. Each pair is written from both sides, so a copy made in one
    // direction only would be caught.
    const std::pair<const char*, const char*> pairs[] = {{"fontsize", "text-fontsize"},
                                                        {"fitted-horizontal-squeeze", "text-fitted-max-amount"}};
    for (const auto& [a, b] : pairs)
    {
        // 0.75 and 21.5 are exact in binary and survive storage as a float, which the strict
        // comparison needs. The second value differs from the first, so a stale read fails.
        WriteAttribute(drawable, a, 0.75);
        EXPECT_DOUBLE_EQ(ReadAttribute(drawable, b).ToFloat(), 0.75) << a << " then " << b;
        WriteAttribute(drawable, b, 21.5);
        EXPECT_DOUBLE_EQ(ReadAttribute(drawable, a).ToFloat(), 21.5) << b << " then " << a;
    }

    // Both colours are written before either is read, so a slot shared by the two parts would show
    // up as the wrong background colour.
    WriteAttribute(drawable, "bg-color", juce::Colour(0xFF102030u));
    WriteAttribute(drawable, "fg-color", juce::Colour(0xFF405060u));
    EXPECT_EQ(ReadAttribute(drawable, "bg-color").ToColour(), juce::Colour(0xFF102030u));
    EXPECT_EQ(ReadAttribute(drawable, "fg-color").ToColour(), juce::Colour(0xFF405060u));

    WriteAttribute(drawable, "text-uppercase", true);
    EXPECT_TRUE(ReadAttribute(drawable, "uppercase").ToBool());
    // The case attributes share one mode, so writing false to one clears a mode set through
    // another: upper case is on, lower case is set to false, and the mode drops to 0. Code that
    // writes several of them must write the true one last.
    WriteAttribute(drawable, "text-lowercase", false);
    EXPECT_FALSE(ReadAttribute(drawable, "text-uppercase").ToBool()) << "false resets the shared case mode";
    EXPECT_EQ(drawable.GetTextDrawable().GetInheritedCaseMode(), 0);
}

TEST(OptionalNumberReaderTest, TheMaximumPassesAndAboveItTheMessageNamesTheBaseName)
{
    // The thickness is an expression, so the reader has to evaluate it to 5 before it compares it
    // with the maximum.
    XmlText xml(R"(<w border-thickness="2 + 3" count="7"/>)");
    const XmlNode* node = &xml.Root();
    TableShared context;
    const auto& constants = context.GetDoubleConstants();
    // The prefix and base name are joined to find the attribute. The limit is inclusive: 5 passes
    // with a maximum of 5, as 7 does with 7 below.
    EXPECT_EQ(XMLUtils::GetOptionalFloatAttribute(node, nullptr, "border-", "thickness", constants, 5.0f), 5.0f);
    EXPECT_EQ(XMLUtils::GetOptionalIntAttribute(node, nullptr, "count", constants, 7), 7);
    // The element has no "bg-thickness", and an absent attribute gives an empty optional, not 0
    // and not an exception.
    EXPECT_FALSE(XMLUtils::GetOptionalFloatAttribute(node, nullptr, "bg-", "thickness", constants, 5.0f));
    // Exceeding the maximum throws. The text names "thickness" without its "border-" prefix and
    // prints both numbers with six decimals.
    EXPECT_EQ(::Corvane::Test::MessageOf([&] {
                  XMLUtils::GetOptionalFloatAttribute(node, nullptr, "border-", "thickness", constants, 4.5f);
              }),
              "attribute thickness too big: 5.000000 (max 4.500000)");
    // The integer reader follows the same rule but prints whole numbers. This call passes an empty
    // prefix, while the one above uses the form without a prefix.
    EXPECT_EQ(::Corvane::Test::MessageOf([&] {
                  XMLUtils::GetOptionalIntAttribute(node, nullptr, "", "count", constants, 6);
              }),
              "attribute count too big: 7 (max 6)");
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

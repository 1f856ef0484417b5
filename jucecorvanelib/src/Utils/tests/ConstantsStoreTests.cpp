/*
 * Runs a table of small actions on the constants store and compares what each returns or throws
 * with an expected text. Every case names the syntax version it runs under, since that decides how
 * constants are referred to: by bare name in syntax 1, by ${name} in syntax 2. Outcome turns a
 * result and an exception into one string, so both kinds of case fit the same table.
 */
#include "jucecorvanelib/src/Utils/tests/GuiXmlFixture.h"

#include "testsupport/ExceptionMessage.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using Corvane::JuceCorvaneLib::Test::TableShared;
using Corvane::JuceCorvaneLib::Test::XmlText;
using Corvane::Test::MessageOf;

namespace
{
/** Runs the action and gives its result, or the message it threw. */
std::string Outcome(const std::function<std::string()>& action)
{
    std::string result;
    const std::string message = MessageOf([&] { result = action(); });
    // The prefix keeps a thrown message apart from an action that returns the same words.
    // MessageOf reports "no exception" when the action finished.
    return message == "no exception" ? result : "throws: " + message;
}
} // namespace

TEST(ConstantsStore, RegistrationAndExpansionFollowTheSyntaxOfTheFile)
{
    // No case defines X, so the lenient reader hands the reference back as written and the strict
    // one throws. The document is shared by the cases that capture it and is never changed.
    const XmlText xml(R"(<node x="${X}"/>)");
    struct Case
    {
        const char* what;
        int syntax;
        std::function<std::string(TableShared&)> action;
        std::string expected;
    };
    const Case cases[] = {
        {"a name inside another", 1,
         [](TableShared& c) {
             // In syntax 1 a bare GAIN would also match the start of GAIN_MAX, so the second name
             // is refused at registration. The message puts the new name first and ends with a
             // blank.
             c.AddStringConstant("GAIN_MAX", "1", false);
             c.AddStringConstant("GAIN", "2", false);
             return std::string("added");
         },
         "throws: Conflict in constant names (one is a substring of the other): GAIN vs GAIN_MAX "},
        {"names inside others are fine with braces", 2,
         [](TableShared& c) {
             // Braces mark where a name ends, so both constants can live side by side.
             c.AddStringConstant("GAIN_MAX", "1", false);
             c.AddStringConstant("GAIN", "2", false);
             return c.GetStringConstants().at("GAIN_MAX") + c.GetStringConstants().at("GAIN");
         },
         "12"},
        {"twice, allowed", 2,
         [](TableShared& c) {
             // The last argument allows a repeat, but does not overwrite: the first value stays.
             c.AddStringConstant("A", "first", false);
             c.AddStringConstant("A", "second", true);
             return c.GetStringConstants().at("A");
         },
         "first"},
        {"twice, refused", 1,
         [](TableShared& c) {
             c.AddStringConstant("A", "first", false);
             c.AddStringConstant("A", "second", false);
             return std::string("added");
         },
         "throws: String constant A already exists !"},
        {"colour and number twice", 1,
         [](TableShared& c) {
             // Numbers and colours are kept apart, so one name can be used for both. The repeated
             // number is tolerated with true and leaves 1.0 in place; with false, each kind throws
             // its own message.
             c.AddDoubleConstant("A", 1.0, false);
             c.AddDoubleConstant("A", 2.0, true);
             c.AddColourConstant("A", juce::Colours::red, false);
             const std::string kept = std::to_string(c.GetDoubleConstants().at("A"));
             return kept + MessageOf([&] { c.AddDoubleConstant("A", 2.0, false); }) +
                    MessageOf([&] { c.AddColourConstant("A", juce::Colours::red, false); });
         },
         "1.000000Double constant A already exists !Color constant A already exists !"},
        {"a reference inside a name", 2,
         [](TableShared& c) {
             // The inner reference is resolved first: ${B} gives 1, and the name A_1 built from it
             // gives x.
             c.AddStringConstant("B", "1", false);
             c.AddStringConstant("A_1", "x", false);
             return c.ExpandConstants("${A_${B}}");
         },
         "x"},
        {"an unclosed reference", 2, [](TableShared& c) { return c.ExpandConstants("${A"); },
         "throws: Brackets mismatch in string: ${A"},
        {"plain names", 1,
         [](TableShared& c) {
             // Expansion replaces text and calculates nothing: PW/2 becomes 100/2.
             c.AddStringConstant("PW", "100", false);
             return c.ExpandConstants("PW/2") + " " + c.ExpandConstants("PW");
         },
         "100/2 100"},
        {"plain names are text with braces", 2,
         [](TableShared& c) {
             c.AddStringConstant("PW", "100", false);
             return c.ExpandConstants("PW/2") + " " + c.ExpandConstants("${PW}/2");
         },
         "PW/2 100/2"},
        {"overwriting an undeclared constant", 2,
         [](TableShared& c) {
             // Setting needs an earlier registration; it never creates a constant.
             c.SetStringConstant("Z", "1");
             return std::string("set");
         },
         "throws: Constant Z has not been defined in string constants"},
        {"overwriting expands the text", 2,
         [](TableShared& c) {
             c.AddStringConstant("B", "1", false);
             c.AddStringConstant("Z", "", false);
             // The text is expanded when it is stored, so the constant holds z1 and not the
             // reference.
             c.SetStringConstant("Z", "z${B}");
             return c.GetStringConstants().at("Z");
         },
         "z1"},
        {"lenient reading keeps an unknown reference", 2,
         [&xml](TableShared& c) { return c.GetRequiredAttributeLenient("x", &xml.Root(), nullptr, "c"); }, "${X}"},
        {"strict reading refuses it", 2,
         [&xml](TableShared& c) { return c.GetRequiredAttribute("x", &xml.Root(), nullptr, "c"); },
         "throws: In string \"${X}\", constant not found: X"},
        {"a missing attribute with and without context", 2,
         [&xml](TableShared& c) {
             // An empty context leaves out the colon as well.
             return MessageOf([&] { c.GetRequiredAttribute("y", &xml.Root(), nullptr, "Knob"); }) + " / " +
                    MessageOf([&] { c.GetRequiredAttribute("y", &xml.Root(), nullptr, ""); });
         },
         "Knob: Attribute (y) required not defined / Attribute (y) required not defined"},
        {"template parameters keep braces in syntax 1", 1,
         [](TableShared& c) {
             // The entry is put straight into the map under the key the store builds for a
             // template parameter. That is how ${label} is recognised even in syntax 1, where
             // names are otherwise bare.
             c.GetStringConstants()[c.TemporaryConstantKey("label")] = "OK";
             const std::string expanded = c.ExpandConstants("[${label}]");
             // Removal takes the plain name, not the key; the size of 0 shows that it reached the
             // same entry.
             c.RemoveTemporaryConstant("label");
             return expanded + " " + std::to_string(c.GetStringConstants().size());
         },
         "[OK] 0"},
    };
    for (const Case& c : cases)
    {
        // A fresh store for each case, with the syntax set before the action since registration
        // already depends on it.
        TableShared context;
        context.SetSyntaxVersion(c.syntax);
        EXPECT_EQ(Outcome([&] { return c.action(context); }), c.expected) << c.what;
    }
}

/*
 * Pins down the rules of several functions that replace constants in a text from a map. Some look
 * for ${name} markers, where an inner marker is resolved first and helps to build the outer name;
 * others replace bare names, so the order in which the names are applied decides the result.
 * Errors arrive as CException, and the tests compare the message to see which name or text was
 * blamed.
 */
#include "basictools/exception/CException.h"
#include "basictools/stl/ConstantExpansion.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace Corvane;
using Constants = std::map<std::string, std::string>;

namespace
{
std::string ExpansionError(const std::string& text, const Constants& constants)
{
    try
    {
        stlutils::ExpandConstants(text, constants);
    }
    catch (const CException& e)
    {
        return e.Message();
    }
    return "no error";
}
} // namespace

TEST(ConstantExpansion, ExpandConstants)
{
    const Constants constants{{"B", "1"}, {"A_1", "x"}, {"X", "has ${B} inside"}, {"EMPTY", ""}};
    struct Case
    {
        std::string text;
        std::string expanded;
    };
    // In the first row ${B} becomes 1, which completes the name A_1, which gives x. In "$${B}}"
    // the first $ and the last } belong to no marker and stay, leaving "$1}".
    const Case cases[] = {
        {"${A_${B}}", "x"},
        {"${X}", "has ${B} inside"}, // an inserted value is not scanned again
        {"a ${B} b ${A_1}", "a 1 b x"},
        {"a $ b } c", "a $ b } c"},
        {"$${B}}", "$1}"},
        {"${EMPTY}", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stlutils::ExpandConstants(c.text, constants), c.expanded) << c.text;

    EXPECT_EQ(ExpansionError("pre ${Q}", constants), "In string \"pre ${Q}\", constant not found: Q");
    EXPECT_EQ(ExpansionError("${A_${Q}}", constants), "In string \"${A_${Q}}\", constant not found: Q");
    // The message names the constant after its inner marker was replaced: A_ + 1 + 2 is looked up
    // as A_12.
    EXPECT_EQ(ExpansionError("${A_${B}2}", constants), "In string \"${A_${B}2}\", constant not found: A_12");
    EXPECT_EQ(ExpansionError("${A", constants), "Brackets mismatch in string: ${A");
    EXPECT_EQ(ExpansionError("${A_${B}", constants), "Brackets mismatch in string: ${A_${B}");
}

TEST(ConstantExpansion, CachedExpansionReturnsTheEarlierResult)
{
    Constants constants{{"N", "1"}};
    stlutils::ExpansionCache cache;
    EXPECT_EQ(stlutils::ExpandConstants("n${N}", constants, cache), "n1");
    // The cache is keyed by the text alone, so this change goes unnoticed for "n${N}" but shows in
    // "m${N}", which was not expanded before. A cache therefore fits one unchanging set of
    // constants.
    constants["N"] = "2";
    EXPECT_EQ(stlutils::ExpandConstants("n${N}", constants, cache), "n1");
    EXPECT_EQ(stlutils::ExpandConstants("m${N}", constants, cache), "m2");
    EXPECT_THROW(stlutils::ExpandConstants("${Q}", constants, cache), CException);
    // A failed expansion must leave no entry, or a later call would find a result that was never
    // made.
    EXPECT_EQ(cache.count("${Q}"), 0u);
}

TEST(ConstantExpansion, ReplaceVariablesInStringKeepsUnknownNames)
{
    const std::unordered_map<std::string, std::string> constants{{"B", "1"}, {"A_1", "x"}};
    EXPECT_EQ(ReplaceVariablesInString("${UNKNOWN} ${A_${B}} ${B}", constants), "${UNKNOWN} x 1");
    // The whole original marker comes back, inner ${B} included, and not the half-expanded ${Z_1}.
    EXPECT_EQ(ReplaceVariablesInString("${Z_${B}}", constants), "${Z_${B}}");
    try
    {
        ReplaceVariablesInString("a ${B", constants);
        FAIL() << "no exception";
    }
    catch (const CException& e)
    {
        EXPECT_EQ(e.Message(), "Brackets mismatch in string: a ${B");
    }
}

TEST(ConstantExpansion, ReplaceConstantNamesAppliesNamesInAscendingOrder)
{
    struct Case
    {
        Constants constants;
        std::string text;
        std::string result;
    };
    // In the first row A is applied before AB: "AB A" turns into "yB y", and AB is no longer there
    // to be found. In the fifth, C turns "AC" into "AB", which as a whole is a name and gives
    // "value".
    const Case cases[] = {
        {{{"AB", "x"}, {"A", "y"}}, "AB A", "yB y"},
        {{{"AB", "x"}, {"A", "y"}}, "AB", "x"},       // whole-text match first
        {{{"P", "Q"}, {"Q", "done"}}, "P", "Q"},      // a whole-text value is final
        {{{"A", "B"}, {"B", "C"}}, "xA", "xC"},       // later names see earlier replacements
        {{{"AB", "value"}, {"C", "B"}}, "AC", "value"}, // replaced, then the result is a name
        {{{"__SIZE__", "12"}}, "knob__SIZE__.png", "knob12.png"},
        {{{"A", "B"}}, "zz", "zz"},
    };
    for (const Case& c : cases)
    {
        // All three functions must agree on every row.
        EXPECT_EQ(stlutils::ReplaceConstantNames(c.text, c.constants), c.result) << c.text;
        EXPECT_EQ(stlutils::ReplaceConstants(c.text, c.constants), c.result) << c.text;
        EXPECT_EQ(stlutils::ReplaceAliases(c.text, c.constants), c.result) << c.text;
    }
}

TEST(ConstantExpansion, ReplaceDoubleConstantsUsesDefaultStreamFormat)
{
    // Six significant digits are the stream default, hence 0.333333 and 1e+07. H has a value but
    // is also in the set passed as third argument, and names in that set stay as they are.
    const std::map<std::string, double> constants{{"WIDTH", 1.0 / 3.0}, {"H", 200}, {"X0", 1e7}};
    EXPECT_EQ(ReplaceDoubleConstants("w=WIDTH h=H x=X0", constants, std::set<std::string>{"H"}),
              "w=0.333333 h=H x=1e+07");
}

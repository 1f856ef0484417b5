/*
 * Checks the text helpers of stlutils together with NaturalLess, MakeRandomHexId and
 * HexStringToBytes against small literal inputs. Each test builds its own data, so none relies on
 * another having run. Where many inputs follow one rule, a local table or list is looped over and
 * the text at hand is streamed into the failure message. Bad input shows up in two ways:
 * HexStringToBytes returns an empty result, while join and the number conversions throw exceptions
 * whose exact wording is compared.
 */
#include "basictools/log/CLog.h"
#include "basictools/stl/StlUtils.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/ExceptionMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <list>
#include <regex>

using namespace Corvane;
using Corvane::Test::CapturingLogSink;
using Strings = std::vector<std::string>;

TEST(StlUtils, SplitKeepsOrDropsEmptyParts)
{
    struct Case
    {
        std::string text;
        std::string delimiters;
        bool keepEmpty;
        Strings parts;
    };
    // Each character of delimiters splits on its own: "a b;c" with " ;" breaks at the blank and at
    // the semicolon. With keepEmpty, the four commas of ",a,,b," give five parts, three of them
    // empty.
    const Case cases[] = {
        {",a,,b,", ",", false, {"a", "b"}},
        {",a,,b,", ",", true, {"", "a", "", "b", ""}},
        {"", ",", false, {}},
        {"a b;c", " ;", false, {"a", "b", "c"}},
        {" a ", ",", false, {" a "}}, // parts are not trimmed
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(stlutils::Split(c.text, c.delimiters, c.keepEmpty), c.parts) << c.text;
        // The overload with an output vector must replace what the vector held, so it starts with
        // an entry that no expected result contains.
        Strings out{"old"};
        stlutils::Split(c.text, out, c.delimiters, c.keepEmpty);
        EXPECT_EQ(out, c.parts) << c.text;
    }
}

TEST(StlUtils, SplitViewPointsIntoTheText)
{
    const std::string text = "__a_bc___d_";
    const auto parts = stlutils::SplitView(text, "_");
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0], "a");
    EXPECT_EQ(parts[1], "bc");
    EXPECT_EQ(parts[2], "d");
    // The second view starts at offset 4 of the source, right after "__a_", which shows that
    // nothing was copied. Such views are valid only as long as the text they point into.
    EXPECT_EQ(parts[1].data(), text.data() + 4);
    EXPECT_TRUE(stlutils::SplitView("___", "_").empty());
}

TEST(StlUtils, TrimDropsBlanksAtBothEndsOnly)
{
    EXPECT_EQ(stlutils::Trim(" \t a b \r\n"), "a b");
    EXPECT_EQ(stlutils::Trim("   "), "");
    EXPECT_EQ(stlutils::Trim(""), "");
    EXPECT_EQ(stlutils::Trim("--x-", "-"), "x");
}

TEST(StlUtils, ReplaceAllResumesAfterTheInsertedText)
{
    // The search goes on behind each inserted pair, so three letters become six. Scanning the
    // inserted text again would find a new match each time and never end.
    EXPECT_EQ(stlutils::ReplaceAll("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(stlutils::ReplaceAll("abc", "", "x"), "abc");
    std::string text = "one __SIZE__ two __SIZE__";
    // The result tells whether anything was replaced, so a second run over the same text gives
    // false.
    EXPECT_TRUE(stlutils::ReplaceAllInPlace(text, "__SIZE__", "12"));
    EXPECT_EQ(text, "one 12 two 12");
    EXPECT_FALSE(stlutils::ReplaceAllInPlace(text, "__SIZE__", "12"));
}

TEST(StlUtils, IsFloatReadsTheWholeText)
{
    for (const char* yes : {"1.5", "-2", "3e2", "0."})
        EXPECT_TRUE(stlutils::IsFloat(yes)) << yes;
    for (const char* no : {"1..2", " 1", "1 ", "abc", "", "1.5x"})
        EXPECT_FALSE(stlutils::IsFloat(no)) << no;
}

TEST(StlUtils, AppendIntAndJoin)
{
    std::string text = "n";
    stlutils::AppendInt(text, -42);
    EXPECT_EQ(text, "n-42");

    EXPECT_EQ(stlutils::join(", ", Strings{}), "");
    EXPECT_EQ(stlutils::join(", ", Strings{"a", "b", "c"}), "a, b, c");
    EXPECT_EQ(stlutils::join("/", std::list<std::string>{"x", "y"}), "x/y");
    const Strings items{"a", "b"};
    try
    {
        // With the iterators swapped, stepping forward from the first would never meet the second,
        // so join has to throw before it walks.
        stlutils::join(",", items.end(), items.begin());
        FAIL() << "no exception";
    }
    catch (const std::invalid_argument& e)
    {
        EXPECT_STREQ(e.what(), "stlutils::join : end must be reachable from begin");
    }
}

TEST(StlUtils, NaturalLessSortsNumbersByValueAndIgnoresCase)
{
    Strings names{"file10", "File2", "file02", "a"};
    // Compared as plain text, file10 would come before file2 because '1' is below '2'; compared by
    // value, 2 is below 10.
    std::sort(names.begin(), names.end(), NaturalLess);
    EXPECT_EQ(names, (Strings{"a", "file02", "File2", "file10"}));

    EXPECT_TRUE(NaturalLess("ab", "abc"));
    EXPECT_FALSE(NaturalLess("abc", "ab"));
    EXPECT_TRUE(NaturalLess("", "a"));
    // False in both directions makes names that differ only in case equivalent, which fits the
    // strict weak ordering that std::sort requires.
    EXPECT_FALSE(NaturalLess("ABC", "abc"));
    EXPECT_FALSE(NaturalLess("abc", "ABC"));
    EXPECT_TRUE(NaturalLess("x9", "x123"));
}

TEST(StlUtils, NaturalLessLogsADigitRunBeyondSixtyFourBits)
{
    // The sink has to exist before the comparison that logs. The second number has 25 digits,
    // while a signed 64-bit value has at most 19, and v2 must still sort first.
    CapturingLogSink sink;
    EXPECT_TRUE(NaturalLess("v2", "v1234567890123456789012345"));
    EXPECT_TRUE(sink.Contains("Conversion from string to Long Long Int reached out of range."));
}

TEST(StlUtils, MakeRandomHexIdFillsEveryPercent)
{
    const std::string id = MakeRandomHexId("%%%%-%%%%-%%%%-%%%%");
    EXPECT_TRUE(std::regex_match(id, std::regex("^[0-9a-f]{4}(-[0-9a-f]{4}){3}$"))) << id;
    EXPECT_NE(MakeRandomHexId("%%%%%%%%%%%%%%%%"), MakeRandomHexId("%%%%%%%%%%%%%%%%"));
    EXPECT_EQ(MakeRandomHexId("no digits"), "no digits");
}

TEST(StlUtils, HexStringToBytes)
{
    using Bytes = std::vector<std::uint8_t>;
    EXPECT_EQ(HexStringToBytes("0aFF"), (Bytes{0x0A, 0xFF}));
    EXPECT_EQ(HexStringToBytes(""), Bytes{});
    // An odd length and a character that is no hex digit both give the same empty result as empty
    // input, so callers cannot tell these apart by the result.
    EXPECT_EQ(HexStringToBytes("abc"), Bytes{});
    EXPECT_EQ(HexStringToBytes("0g"), Bytes{});
}

TEST(StlUtils, NumberConversionsReadThePrefixAndNameTheirErrors)
{
    using Corvane::Test::MessageOf;
    std::size_t pos = 0;
    // The leading blank is skipped but counted: one blank and two digits put pos at 3, the index
    // of the p.
    EXPECT_EQ(stlutils::StoI(" 12px", &pos), 12);
    EXPECT_EQ(pos, 3U);
    EXPECT_EQ(stlutils::StoI("-7"), -7);
    EXPECT_EQ(stlutils::StoI("1F", nullptr, 16), 31);
    EXPECT_EQ(stlutils::StoUL("4000000000"), 4000000000UL);
    EXPECT_FLOAT_EQ(stlutils::StoF("0.25x"), 0.25F);
    // The word inf is a valid float, whereas the finite 1e39 lies above the float maximum of about
    // 3.4e38: StoF throws on it and StoD can hold it.
    EXPECT_TRUE(std::isinf(stlutils::StoF("inf")));
    EXPECT_DOUBLE_EQ(stlutils::StoD("1e39"), 1e39);

    struct Case
    {
        // The conversion is stored rather than run here, so that its exception is raised inside
        // MessageOf and not while the table is built.
        std::function<void()> convert;
        std::string text;
        bool outOfRange;
    };
    const Case cases[] = {
        {[] { stlutils::StoI("99999999999"); }, "stoi argument out of range", true},
        {[] { stlutils::StoI("-99999999999"); }, "stoi argument out of range", true},
        {[] { stlutils::StoI("abc"); }, "invalid stoi argument", false},
        {[] { stlutils::StoI(""); }, "invalid stoi argument", false},
        {[] { stlutils::StoUL("x"); }, "invalid stoul argument", false},
        {[] { stlutils::StoUL("99999999999999999999999"); }, "stoul argument out of range", true},
        {[] { stlutils::StoF("1e39"); }, "stof argument out of range", true},
        {[] { stlutils::StoF("."); }, "invalid stof argument", false},
        {[] { stlutils::StoD("-"); }, "invalid stod argument", false},
        {[] { stlutils::StoD("1e999"); }, "stod argument out of range", true},
    };
    for (const Case& c : cases)
    {
        if (c.outOfRange)
            EXPECT_EQ(MessageOf<std::out_of_range>(c.convert), c.text);
        else
            EXPECT_EQ(MessageOf<std::invalid_argument>(c.convert), c.text);
    }
}

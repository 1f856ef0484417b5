// Number conversions in the C locale while the process runs in a
// comma-decimal one, as a host may, and the checked readers of outside
// numbers.

#include "basictools/stl/CLocaleNumbers.h"

#include "basictools/exception/CException.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <clocale>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Corvane::Test
{
namespace
{

TEST(CLocaleNumbers, ReadAndWriteThePointUnderACommaLocale)
{
    // Copied, because the string setlocale returns may be overwritten by the next call.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // A failed setlocale returns null and changes nothing, so skipping leaves no locale to
    // restore.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no comma-decimal locale installed";
    EXPECT_DOUBLE_EQ(AtofC("0.5"), 0.5);
    EXPECT_FLOAT_EQ(StofC("0.5"), 0.5f);
    EXPECT_FLOAT_EQ(StofC(" 0.25x"), 0.25f) << "as std::stof: blanks skipped, the rest ignored";
    EXPECT_THROW(StofC("x0.5"), std::invalid_argument);
    EXPECT_THROW(StofC(""), std::invalid_argument);
    EXPECT_EQ(FormatC("%f", 0.5), "0.500000");
    std::setlocale(LC_ALL, previous.c_str());
}

/** Texts no reader of outside numbers takes, whatever the range. */
const std::vector<std::string> kNotNumbers{"abc", "12abc", "", "nan", "inf", "-inf", "0x1G", " 12", "12 ", "+-3",
                                           "1,5", "--1"};

TEST(OutsideNumbersTest, OnlyAWholeFiniteNumberWithinTheRangeIsRead)
{
    struct Case
    {
        std::string text;
        std::optional<double> unit;     // read over 0..1
        std::optional<double> anyFloat; // read over the float range
        std::optional<long long> int32; // read as a 32-bit integer
    };
    // About 1e40: past the float's limit of about 3.4e38 and past any 64-bit integer, though it is
    // all digits.
    const std::string fortyDigits(40, '9');
    // The rows probe the edges of the three ranges: 1.000001 is just above 1; 2147483648 is
    // INT_MAX + 1, refused as an integer but read as a float; 1e40 fits a double but no float, and
    // 1e400 fits neither.
    const std::vector<Case> cases{
        {"0.5", 0.5, 0.5, std::nullopt},
        {"+0.25", 0.25, 0.25, std::nullopt},
        {"1", 1.0, 1.0, 1},
        {"-3", std::nullopt, -3.0, -3},
        {"1.000001", std::nullopt, 1.000001, std::nullopt},
        {"1e40", std::nullopt, std::nullopt, std::nullopt},
        {"1e400", std::nullopt, std::nullopt, std::nullopt},
        {"2147483648", std::nullopt, 2147483648.0, std::nullopt},
        {fortyDigits, std::nullopt, std::nullopt, std::nullopt},
        {".5", 0.5, 0.5, std::nullopt},
    };
    for (const Case& c : cases)
    {
        // Optionals compare as wholes: two empty ones are equal and an empty one never equals a
        // value, so this checks refusal and value at once.
        EXPECT_EQ(ReadNumberText(c.text, 0.0, 1.0), c.unit) << c.text;
        const std::optional<float> read = ReadFloatText(c.text, -FLT_MAX, FLT_MAX);
        EXPECT_EQ(read.has_value(), c.anyFloat.has_value()) << c.text;
        if (read && c.anyFloat)
        {
            EXPECT_FLOAT_EQ(*read, static_cast<float>(*c.anyFloat)) << c.text;
        }
        EXPECT_EQ(ReadIntegerText(std::string_view(c.text), INT_MIN, INT_MAX), c.int32) << c.text;
    }
    for (const std::string& text : kNotNumbers)
    {
        // The widest finite range of a double, so a refusal comes from the text itself and not
        // from a bound.
        EXPECT_FALSE(ReadNumberText(text, -DBL_MAX, DBL_MAX).has_value()) << text;
        EXPECT_FALSE(ReadIntegerText(std::string_view(text), LLONG_MIN, LLONG_MAX).has_value()) << text;
    }
}

TEST(OutsideNumbersTest, HexadecimalIntegersTakeAnOptionalPrefixAndNoSign)
{
    EXPECT_EQ(ReadIntegerText(std::string_view("FF00ff00"), 0, 0xFFFFFFFF, 16), 0xFF00FF00);
    EXPECT_EQ(ReadIntegerText(std::string_view("0x1f"), 0, 0xFFFFFFFF, 16), 0x1F);
    // 1FFFFFFFF is well formed but needs 33 bits; the others fail on a bad digit, a bare prefix, a
    // sign or a blank.
    for (const char* text : {"0x1G", "0x", "-1", "+1", "1FFFFFFFF", "FF 00"})
        EXPECT_FALSE(ReadIntegerText(std::string_view(text), 0, 0xFFFFFFFF, 16).has_value()) << text;
}

TEST(OutsideNumbersTest, TheThrowingReadersNameWhatTheyReadAndItsText)
{
    EXPECT_EQ(RequireIntegerText("-3", "attribute from", -5, 5), -3);
    // The last argument is the base: with 0 the prefix 0x selects hexadecimal.
    EXPECT_EQ(RequireIntegerText("0x1f", "attribute id", 0, 255, 0), 0x1F);
    EXPECT_DOUBLE_EQ(RequireNumberText("0.5", "attribute min", 0.0, 1.0), 0.5);
    const auto message = [](auto&& read) {
        try
        {
            read();
        }
        catch (const CException& e)
        {
            return e.Message();
        }
        // A std::string, because the returns of the lambda must deduce one type. The text matches
        // no expected message, so a reader that does not throw fails the comparison.
        return std::string("no exception");
    };
    EXPECT_EQ(message([] { RequireIntegerText("12abc", "slot: attribute id", 0, 2); }),
              "slot: attribute id is not a whole number from 0 to 2: \"12abc\"");
    // Well formed but above the maximum of 2: the same wording covers a bad text and a bad value.
    EXPECT_EQ(message([] { RequireIntegerText("3", "attribute id", 0, 2); }),
              "attribute id is not a whole number from 0 to 2: \"3\"");
    EXPECT_EQ(message([] { RequireNumberText("nan", "attribute max", 0.0, 1.0); }),
              "attribute max is not a number from 0 to 1: \"nan\"");
    // With the whole double range as limits, the message leaves the range out.
    EXPECT_EQ(message([] { RequireNumberText("", "attribute shift", -DBL_MAX, DBL_MAX); }),
              "attribute shift is not a number: \"\"");
}

TEST(OutsideNumbersTest, APointIsTheSeparatorUnderACommaLocale)
{
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no comma-decimal locale installed";
    // The three reads run under the comma locale, and the comparisons wait until the old one is
    // back. "0,5" is refused although the comma is that locale's own separator.
    const std::optional<double> point = ReadNumberText("0.5", 0.0, 1.0);
    const std::optional<double> comma = ReadNumberText("0,5", 0.0, 1.0);
    const std::optional<double> typed = ReadTypedNumber("0.5 ms", {"ms"});
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(point, 0.5);
    EXPECT_FALSE(comma.has_value());
    EXPECT_EQ(typed, 0.5);
}

TEST(OutsideNumbersTest, TypedNumbersMayCarryTheControlsUnit)
{
    const std::vector<std::string> units{"ms", "%"};
    struct Case
    {
        const char* text;
        std::optional<double> value;
    };
    // Blanks around the number are allowed here, the unit's case does not matter (12 MS) and the
    // blank before it is optional. The unit must be one of those passed, so "12 dB" is refused, as
    // are a second unit and a unit alone.
    for (const Case& c : {Case{"12", 12.0}, Case{" 12 ", 12.0}, Case{"12 ms", 12.0}, Case{"12ms", 12.0},
                          Case{"12 MS", 12.0}, Case{"-6.5 %", -6.5}, Case{"+3", 3.0}, Case{"abc", std::nullopt},
                          Case{"12abc", std::nullopt}, Case{"", std::nullopt}, Case{"12 dB", std::nullopt},
                          Case{"ms", std::nullopt}, Case{"nan", std::nullopt}, Case{"1e999", std::nullopt},
                          Case{"12 ms ms", std::nullopt}})
        EXPECT_EQ(ReadTypedNumber(c.text, units), c.value) << c.text;
    // What a float holds, and no more.
    EXPECT_EQ(ReadTypedFloat("12 ms", units), 12.0f);
    EXPECT_EQ(ReadTypedFloat("-3.4e38", units), -3.4e38f);
    // 1e40 and -1e39 are ordinary doubles, so it is the float's range that refuses them.
    for (const char* text : {"1e40", "-1e39 ms", "nan", "12abc"})
        EXPECT_FALSE(ReadTypedFloat(text, units).has_value()) << text;
}

} // namespace
} // namespace Corvane::Test

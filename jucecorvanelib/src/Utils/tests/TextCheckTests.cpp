// Configuration names and integer texts.

#include "jucecorvanelib/src/Utils/TextChecks.h"

#include <gtest/gtest.h>

#include <climits>

namespace Corvane::JuceCorvaneLib
{
namespace
{

// The order of the checks shows in the empty name: with a maximum of -1 it gets the length
// message, with 8 the request for a name.
TEST(TextChecksTest, ConfigNamesAreCheckedForLengthThenEmptinessThenCharacters)
{
    const std::string length8 = "The name's length cannot exceed 8 characters";
    const std::string characters = "Please use alphanumeric characters or any of ' _-.&(){}[]'";
    struct Case
    {
        std::string text;
        int maximum;
        std::string message; // "" when the name passes
    };
    // Exactly 8 characters pass and 9 do not. The two bytes \xC3\xA9 are one accented letter in
    // UTF-8; they are short enough but outside the allowed set.
    const std::vector<Case> cases{
        {"abcdefgh", 8, ""},
        {"abcdefghi", 8, length8},
        {"My (b) [x] {y} & 'z'_-.", 64, ""},
        {"\xC3\xA9", 8, characters},
        {"a/b", 8, characters},
        {"", -1, "The name's length cannot exceed -1 characters"},
        {"", 8, "Please enter a name for this config"},
        {"..", 8, ""},
    };
    for (const Case& c : cases)
    {
        // A name that passes must leave the caller's message as it was.
        std::string message = "untouched";
        EXPECT_EQ(ValidateConfigName(c.text, c.maximum, message), c.message.empty()) << c.text;
        EXPECT_EQ(message, c.message.empty() ? "untouched" : c.message) << c.text;
    }
}

TEST(TextChecksTest, IntegerTextsAreWholeSignedDecimalNumbers)
{
    // Only the form counts here, so a number far beyond any int still passes.
    for (const char* text : {"12", "-3", "+7", "0", "99999999999999999999999"})
        EXPECT_TRUE(IsIntegerText(text)) << text;
    for (const char* text : {"", "+", "-", "1.5", "12 ", " 12", "0x1F", "1e3", "a1"})
        EXPECT_FALSE(IsIntegerText(text)) << text;
}

TEST(TextChecksTest, IntegerTextsAreReadWhenAnIntHoldsThem)
{
    EXPECT_EQ(ReadIntegerText("+7"), 7);
    EXPECT_EQ(ReadIntegerText("-2147483648"), INT_MIN);
    EXPECT_EQ(ReadIntegerText("2147483647"), INT_MAX);
    // One step beyond either end gives no value instead of wrapping, and a text with trailing
    // letters is not read in part.
    for (const char* text : {"2147483648", "-2147483649", "99999999999", "12abc", " 12", ""})
        EXPECT_FALSE(ReadIntegerText(text).has_value()) << text;
}

TEST(TextChecksTest, NamesHoldOnlyTheAllowedCharacters)
{
    // Empty text passes, as it holds no forbidden character; ValidateConfigName is the one that
    // refuses it.
    for (const char* text : {"", "Intro 2", "A.b_c-d (e){f}[g]&'h"})
        EXPECT_TRUE(HasOnlyAllowedNameCharacters(text)) << text;
    for (const char* text : {"Intro/2", "a\\b", "tab\there", "caf\xc3\xa9", "line\nfeed", "50%", "a:b"})
        EXPECT_FALSE(HasOnlyAllowedNameCharacters(text)) << text;
}

} // namespace
} // namespace Corvane::JuceCorvaneLib

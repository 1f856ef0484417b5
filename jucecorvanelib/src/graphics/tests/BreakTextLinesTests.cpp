// Line breaking of long texts (notices with paths): where a line may break
// and what it keeps whole, with one unit of width per character.

#include "jucecorvanelib/src/graphics/BreakTextLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
std::vector<std::string> Break(const std::string& text, float width)
{
    std::vector<std::string> lines;
    for (const juce::String& line : BreakTextLines(juce::String::fromUTF8(text.c_str()), width,
                                                   [](const juce::String& piece) {
                                                       // One unit per character, so a width of 13 means 13
                                                       // characters.
                                                       return static_cast<float>(piece.length());
                                                   }))
        lines.push_back(line.toStdString());
    return lines;
}

struct BreakCase
{
    // Printed when the case fails.
    const char* what;
    std::string text;
    float width;
    std::vector<std::string> lines;
};

TEST(BreakTextLines, LinesBreakAfterSpacesAndPathSeparatorsOnly)
{
    // A line may fill the width exactly. At width 13, "in /home/" takes 9 and "user/" would make
    // 14, so the line ends there; "share/Corvane" is exactly 13 and stays on one line. The space
    // at a break is dropped, a separator stays at the end of its line, and the hyphen in
    // "read-only" is no break place.
    const BreakCase cases[] = {
        {"a short text stays whole", "Saving is off.", 40.0f, {"Saving is off."}},
        {"words move whole, the space at a break goes", "the preset library is read-only", 12.0f,
         {"the preset", "library is", "read-only"}},
        {"a path breaks after its separators, a dot folder whole",
         "in /home/user/.local/share/Corvane now", 13.0f,
         {"in /home/", "user/.local/", "share/Corvane", "now"}},
        {"backslashes are separators too", "C:\\Users\\someone\\AppData", 10.0f,
         {"C:\\Users\\", "someone\\", "AppData"}},
        {"a word wider than the line keeps a line of its own", "a verylongwordwithoutabreak b", 8.0f,
         {"a", "verylongwordwithoutabreak", "b"}},
        {"the text's own line breaks stay", "first\nsecond line", 40.0f, {"first", "second line"}},
        {"nothing gives one empty line", "", 10.0f, {""}},
    };
    for (const BreakCase& c : cases)
        EXPECT_EQ(Break(c.text, c.width), c.lines) << c.what;
}

TEST(BreakTextLines, EveryLineFitsUnlessOneWordIsWider)
{
    // The piece "trellion_plugin/" is 16 characters long, so width 10 needs the exception for a
    // single wide piece, while at 24 and above every piece fits.
    const std::string text = "The presets folder /tmp/home/.local/share/Corvane/trellion_plugin/preset "
                             "could not be made: no preset is listed and none can be saved.";
    for (float width : {10.0f, 24.0f, 37.0f, 60.0f})
    {
        std::string joined;
        for (const std::string& line : Break(text, width))
        {
            // Wider only when the line is one piece, its break place at its end.
            EXPECT_TRUE(line.size() <= width || line.substr(0, line.size() - 1).find_first_of(" /") == std::string::npos)
                << line;
            // Puts back the space dropped at a break, but nothing after a '/', where no character
            // was lost. This works only while the text has no '/' followed by a space.
            joined += (joined.empty() || joined.back() == '/' ? "" : " ") + line;
        }
        EXPECT_EQ(joined, text) << "nothing is lost or cut at width " << width;
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

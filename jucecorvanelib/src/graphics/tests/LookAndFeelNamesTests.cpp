// The shared look-and-feel tables hold the toolkit ids and texts the look
// and feel file format relies on.

#include "jucecorvanelib/src/graphics/LookAndFeelNames.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// Compares the shared look-and-feel tables with literal ids, texts and counts, so that an entry
// that is changed, added or moved fails here. The ids are spelled as numbers, not through the
// toolkit's constants, which also exposes an id that changes its value there.
TEST(LookAndFeelNamesTest, ColourKeysNameTheToolkitIds)
{
    const std::map<std::string, std::vector<int>> expected{
        {"popupmenu-bg", {0x1000700}},
        {"popupmenu-text", {0x1000600}},
        {"popupmenu-active-bg", {0x1000900}},
        {"popupmenu-active-text", {0x1000800}},
        {"popupmenu-header-color", {0x1000601}},
        {"popupmenu-separator-color", {0x2000500}},
        {"scrollbar-bg", {0x1000300}},
        {"scrollbar-thumb", {0x1000400}},
        {"combobox-bg", {0x1000b00}},
        {"combobox-text", {0x1000a00, 0x1000d00, 0x1000e00}},
    };
    // Copying into a map removes the table's own entry order from the comparison. The ids within
    // one entry still have to match in sequence, as they are vectors.
    const std::map<std::string, std::vector<int>> actual(LookAndFeelColourKeys.begin(), LookAndFeelColourKeys.end());
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(LookAndFeelColourKeys.count("combobox-outline"), 0u);
}

TEST(LookAndFeelNamesTest, CopiedIdsKeepTheirOrder)
{
    const std::array<int, 28> expected{0x1000700, 0x1000601, 0x1000600, 0x1000900, 0x1000800, 0x1000300, 0x1000400,
                                       0x1000100, 0x1000102, 0x1000103, 0x1000c00, 0x1000b00, 0x1000a00, 0x1000d00,
                                       0x1000e00, 0x1000281, 0x1000200, 0x1000205, 0x1000206, 0x1000207, 0x1000202,
                                       0x1000203, 0x1000201, 0x1000204, 0x1001b00, 0x1001c00, 0x1001c10, 0x1001700};
    // Array equality goes position by position, so swapping two ids fails even though the set
    // stays the same.
    EXPECT_EQ(CopiedLookAndFeelColourIds, expected);
}

TEST(LookAndFeelNamesTest, TextsSettingsAndCharacterSets)
{
    using namespace LookAndFeelNames;
    EXPECT_EQ(kNameCharacters.size(), 74u);
    // A set drops duplicates; a size equal to the string's length proves that every character
    // occurs once.
    EXPECT_EQ(std::set<char>(kNameCharacters.begin(), kNameCharacters.end()).size(), 74u) << "no repeats";
    EXPECT_EQ(kNameCharacters.find(','), std::string_view::npos);
    EXPECT_EQ(kFurtherTextCharacters, "+,;:!?=<>#/\\\"");
    EXPECT_EQ(kFurtherTextCharacters.size(), 13u);
    // Pins the position in the table as well as the content, so inserting a setting ahead of this
    // one fails.
    EXPECT_EQ(kNumericSettings[5].name, "popupmenu-item-height");
    EXPECT_EQ(kNumericSettings[5].defaultValue, 32.0f);
    EXPECT_EQ(kAttributePatterns[3], " = \"");
    EXPECT_EQ(NoColour.getARGB(), 0x00FFFFFFu);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

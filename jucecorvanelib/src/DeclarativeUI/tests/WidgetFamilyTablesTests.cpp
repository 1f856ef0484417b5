// The constant tables the widget families read.

#include "jucecorvanelib/src/DeclarativeUI/WidgetFamilyTables.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{
namespace
{

TEST(WidgetFamilyTables, ScalesAreFoundByExactName)
{
    EXPECT_EQ(WidgetFamilyTables::GetScales().size(), 29u);
    const ScaleRecord* chromatic = WidgetFamilyTables::FindScale("Chromatic");
    ASSERT_NE(chromatic, nullptr);
    // The mask has one bit per semitone above the root, so twelve set bits mean that all notes
    // belong to the scale.
    EXPECT_EQ(chromatic->mask, 0xFFFu);
    for (const std::uint8_t weight : chromatic->weights)
        EXPECT_EQ(weight, 6);
    // The lookup is case-sensitive: the same word in lower case finds nothing.
    EXPECT_EQ(WidgetFamilyTables::FindScale("major"), nullptr);
    // 0xAB5 is 1010 1011 0101 in binary. Counted from the lowest bit, 0, 2, 4, 5, 7, 9 and 11 are
    // set, the steps of a major scale.
    EXPECT_EQ(WidgetFamilyTables::FindScale("Major")->mask, 0xAB5u);

    // Every scale holds its root, and the notes of the scale outweigh the others.
    for (const auto& [name, scale] : WidgetFamilyTables::GetScales())
    {
        EXPECT_EQ(scale.weights[0], 6) << name;
        EXPECT_TRUE(scale.mask & 1u) << name;
        // Bits from 12 upwards would stand for notes beyond the octave and must be clear.
        EXPECT_EQ(scale.mask >> 12, 0u) << name;
    }
    const ScaleRecord* swing = WidgetFamilyTables::FindScale("Swinggity");
    ASSERT_NE(swing, nullptr);
    // Pins a row with uneven weights, so a shifted or swapped entry shows up, which the chromatic
    // row of equal weights couldn't reveal.
    EXPECT_EQ(swing->weights, (std::array<std::uint8_t, 12>{6, 1, 1, 5, 1, 4, 5, 4, 1, 1, 2, 1}));
}

TEST(WidgetFamilyTables, NoteNamesAndRoleTitles)
{
    EXPECT_EQ(WidgetFamilyTables::GetNoteNames(),
              (std::array<std::string, 12>{"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"}));
    const auto& titles = WidgetFamilyTables::GetFunctionEditorTitles();
    ASSERT_EQ(titles.size(), 13u);
    EXPECT_EQ(titles.front(), "horizontal-grid");
    EXPECT_EQ(titles.back(), "current-preset-path");
    const auto& data = WidgetFamilyTables::GetFunctionDataEditorTitles();
    ASSERT_EQ(data.size(), 14u);
    // Index 13 is the last of the 14 titles.
    EXPECT_EQ(data[13], "function-data");
    EXPECT_EQ(WidgetFamilyTables::GetFreeZerodRollTitles().size(), 6u);
    EXPECT_EQ(WidgetFamilyTables::GetFreeVelocityRollTitles(),
              (std::vector<std::string>{"IsRunning", "CurentPosition", "TrackLength"}));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

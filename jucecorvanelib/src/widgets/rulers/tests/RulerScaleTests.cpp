// The numbers the rulers paint with: label texts, the spacings chosen for a
// label width, the span of ticks a clip needs and the zoom-level lists.

#include "jucecorvanelib/src/widgets/rulers/RulerScale.h"

#include <gtest/gtest.h>

#include <vector>

namespace Corvane::JuceCorvaneLib::RulerScale
{
namespace
{

TEST(RulerScaleTest, LabelsAreWholeQuarterOrThousandths)
{
    const std::vector<std::pair<double, std::string>> cases{
        {2.0, "2"}, {0.5, "0.50"}, {0.125, "0.125"}, {0.3, "0.300"}, {-1.25, "-1.25"}, {1e20, "100000000000000"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(FormatLabel(value), text) << value;
    EXPECT_EQ(WidestLabelText(10.0f), "10.250000");
}

// Walks the ticks from 0 to last at p pixels per unit and keeps the labelled values. On the way it
// checks the lengths for a full length of 10: 10 for a labelled tick, 6 for the others.
std::vector<float> LabelledValues(const TickIntervals& intervals, float p, float last)
{
    std::vector<float> labelled;
    ForEachTick(TickSpan{0.0f, last, false}, intervals, p, 10, [&](const Tick& tick) {
        if (tick.labelled)
            labelled.push_back(tick.value);
        EXPECT_EQ(tick.length, tick.labelled ? 10 : 6) << tick.value;
    });
    return labelled;
}

TEST(RulerScaleTest, TheLabelWidthPicksTheSpacingsAndWhichTicksAreLabelled)
{
    // At 12 px per unit a spacing of 5 is 60 px, just enough for a label of 60, so every minor
    // tick is labelled. A label of 70 no longer fits, and the sparse form keeps the same spacings
    // but labels only the majors, 120 px apart.
    const TickIntervals wide = ChooseIntervals(DefaultTickIntervals(), 60.0f, 12.0f);
    EXPECT_EQ(wide.minor, 5.0f);
    EXPECT_EQ(wide.major, 10.0f);
    EXPECT_FALSE(wide.sparse);
    EXPECT_EQ(LabelledValues(wide, 12.0f, 20.0f), (std::vector<float>{0, 5, 10, 15, 20}));

    const TickIntervals sparse = ChooseIntervals(DefaultTickIntervals(), 70.0f, 12.0f);
    EXPECT_EQ(sparse.minor, 5.0f);
    EXPECT_EQ(sparse.major, 10.0f);
    EXPECT_TRUE(sparse.sparse);
    EXPECT_EQ(LabelledValues(sparse, 12.0f, 30.0f), (std::vector<float>{0, 10, 20, 30}));

    const TickIntervals last = ChooseIntervals(DefaultTickIntervals(), 60.0f, 0.05f);
    EXPECT_EQ(last.minor, 1000.0f) << "the last spacing is its own major";
    EXPECT_EQ(last.major, 1000.0f);
    // At 0.01 px per unit even 1000 units cover only 10 px. No spacing is usable, and both fall
    // back to 1.
    const TickIntervals none = ChooseIntervals(DefaultTickIntervals(), 60.0f, 0.01f);
    EXPECT_EQ(none.minor, 1.0f);
    EXPECT_EQ(none.major, 1.0f);
}

TEST(RulerScaleTest, TheClipSpanCoversTheClipWidenedByALabelAndStaysInTheRange)
{
    // 10 px per unit, labels 60 px wide, majors every 5 units.
    const TickSpan middle = ClipSpan(1000, 100, 60, 10.0f, 5.0f, 1000.0f);
    EXPECT_FALSE(middle.empty);
    EXPECT_EQ(middle.first, 90.0f) << "(1000 - 60) / 10 = 94, down to a major";
    EXPECT_EQ(middle.last, 120.0f) << "(1000 - 60 + 220) / 10 = 116, up to a major";

    // The widened clip would begin at (0 - 60) / 10 = -6 and is held at 0. The next one would end
    // at (9950 - 60 + 220) / 10 = 1011 and is held at 1000.
    const TickSpan start = ClipSpan(0, 100, 60, 10.0f, 5.0f, 1000.0f);
    EXPECT_EQ(start.first, 0.0f);
    const TickSpan end = ClipSpan(9950, 100, 60, 10.0f, 5.0f, 1000.0f);
    EXPECT_EQ(end.last, 1000.0f);
    EXPECT_TRUE(ClipSpan(20000, 100, 60, 10.0f, 5.0f, 1000.0f).empty) << "a clip past the end";
    EXPECT_TRUE(ClipSpan(0, 100, 60, 0.0f, 5.0f, 0.0f).empty);
}

// One bad item refuses the whole list. A space may follow a comma but not precede it, and a sign,
// a leading dot, a trailing comma or a number too large for a float is refused.
TEST(RulerScaleTest, ZoomLevelsAreCommaSeparatedNumbersOrNothing)
{
    EXPECT_EQ(ParseZoomLevels("1, 2.5,10"), (std::vector<float>{1.0f, 2.5f, 10.0f}));
    EXPECT_EQ(ParseZoomLevels("4"), (std::vector<float>{4.0f}));
    for (const char* text : {"1;2", "", "1,", "-1,2", "1 ,2", ".5", "1,99999999999999999999999999999999999999999"})
        EXPECT_FALSE(ParseZoomLevels(text).has_value()) << text;
}

// Trailing text, "nan" and "inf" count as no number, while a number beyond the range of a float
// throws the other exception type.
TEST(RulerScaleTest, NumbersAreReadWholeInTheCLocale)
{
    EXPECT_EQ(ParseFloat("10"), 10.0f);
    EXPECT_EQ(ParseFloat("2.5"), 2.5f);
    for (const char* text : {" 2.5s", "2.5s", "abc", "", "nan", "inf"})
        EXPECT_THROW(ParseFloat(text), std::invalid_argument) << text;
    EXPECT_THROW(ParseFloat("1e99"), std::out_of_range);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::RulerScale

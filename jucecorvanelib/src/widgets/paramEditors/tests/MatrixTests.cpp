// The matrix of switches: masks, clicks that toggle one bit, cell images,
// a single column, and the highlight's hovered row and column with its
// repaints.
#include "jucecorvanelib/src/widgets/paramEditors/MatrixHighlight.h"
#include "jucecorvanelib/src/widgets/paramEditors/MatrixLine.h"
#include "jucecorvanelib/src/widgets/paramEditors/tests/ParamEditorTestSupport.h"

#include "jucecorvanelib/src/graphics/tests/RepaintRecorder.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using ::testing::HasSubstr;

// Fixture for a line whose clicks are checked through parameter 1. Its two cell images differ in
// colour, so a painted pixel tells an on cell (red) from an off cell (blue).
class MatrixTest : public ParamEditorTest
{
protected:
    void SetUp() override
    {
        ParamEditorTest::SetUp();
        Write("cellOn.png", PngBytes(juce::Colours::red, 4, 4));
        Write("cellOff.png", PngBytes(juce::Colours::blue, 4, 4));
        // The bits are the item index of a list parameter, as in the product:
        // one item for every mask of 16 columns.
        generator.params[1].items.assign(65536, "item");
    }
    /** The list's item as the plug-in's controller reads it. */
    int Item()
    {
        // A value of 1 would give n, one past the end, so the index is limited to n - 1. Lower
        // values survive the cut to int: item 4 of 65536 is stored as 4 / 65535, and 65536 times
        // that is just above 4.
        const DeclarativeUI::Test::FakeParam& param = generator.params[1];
        const int n = static_cast<int>(param.items.size());
        return std::clamp(static_cast<int>(static_cast<float>(n) * param.value), 0, n - 1);
    }
    static std::string Line(const std::string& title, int param, int y, const std::string& attributes)
    {
        return "<matrixline title=\"" + title + "\" x=\"0\" y=\"" + std::to_string(y) + "\" w=\"240\" h=\"16\" param=\"" +
               std::to_string(param) + "\" " + attributes + "/>";
    }
    MatrixLine* MakeLine(const std::string& attributes)
    {
        return BuildNamed<MatrixLine>(Line("L", 1, 0, attributes), "L");
    }
    // The press position equals the event position, so this is a plain click at height 8, the
    // middle of the 16 pixel line.
    void Click(MatrixLine& line, float x) { line.mouseDown(MouseAt(line, x, 8, kLeft, x, 8)); }
};

TEST_F(MatrixTest, MasksAreCutToTheColumnsAndReadInTheirBase)
{
    struct Case
    {
        const char* text;
        int columns;
        int mask;
    };
    // Bits beyond the column count are dropped, so 0xFFFFFF keeps 16 bits for 16 columns. A
    // leading 0 means octal: 017 is 15. Text that is no number reads as 0.
    for (const Case& c : {Case{"0xFFFFFF", 16, 0xFFFF}, Case{"0x0F", 16, 15}, Case{"017", 16, 15},
                          Case{"abc", 16, 0}, Case{"0x1FFFFFF", 24, 0xFFFFFF}})
        EXPECT_EQ(MatrixLine::ParseMask(c.text, c.columns), c.mask) << c.text;

    // A mask that can't be read still builds the line, but logs the text and leaves no column to
    // click.
    auto* line = MakeLine(R"(img-path="cell" nb-column="16" mask="abc")");
    ASSERT_NE(line, nullptr) << Error();
    EXPECT_TRUE(log.Contains("unknown mask :abc"));
    Click(*line, 20);
    EXPECT_TRUE(generator.values.empty()) << "no cells";
}

TEST_F(MatrixTest, AClickTogglesTheBitOfItsColumnInTheItemIndex)
{
    auto* line = MakeLine(R"(img-path="cell" nb-column="16" mask="0xFFFFFF")");
    ASSERT_NE(line, nullptr) << Error();
    EXPECT_EQ(line->GetMask(), 0xFFFF);
    // Each step works on the item left by the one before: 0 with bit 2 toggled is 4, with bit 0
    // toggled 5, and with bit 2 toggled again 1.
    struct Step
    {
        float x;
        int item;
    };
    // Columns 2, 0, 2.
    for (const Step& step : {Step{30, 4}, Step{5, 5}, Step{30, 1}})
    {
        Click(*line, step.x);
        EXPECT_EQ(Item(), step.item) << step.x;
        const juce::Image image = Paint(*line);
        // Pixel 8 lies in the cell of column 0 and pixel 37 in that of column 2, so the paint is
        // compared with bits 1 and 4 of the item.
        EXPECT_EQ(image.getPixelAt(8, 8), (step.item & 1) != 0 ? juce::Colours::red : juce::Colours::blue);
        EXPECT_EQ(image.getPixelAt(37, 8), (step.item & 4) != 0 ? juce::Colours::red : juce::Colours::blue);
    }
    ASSERT_EQ(generator.values.size(), 3u);
    EXPECT_FLOAT_EQ(generator.values[0].value, 4.0f / 65535.0f) << "the list's normalised value of item 4";
    EXPECT_TRUE(generator.values[0].notify);
    generator.values.clear();
    // The line is 240 wide, so 239 is still inside it but past the last column; such a click must
    // write nothing.
    Click(*line, 239);
    EXPECT_TRUE(generator.values.empty()) << "right of column 15";
}

TEST_F(MatrixTest, ColumnsOutsideTheMaskAreNeitherClickableNorDrawn)
{
    generator.params[1].value = 1.0f / 15.0f; // item 1: column 0 on
    auto* line = MakeLine(R"(img-path="cell" nb-column="16" mask="0x01")");
    ASSERT_NE(line, nullptr) << Error();
    // x = 20 falls in column 1, which mask 0x01 leaves out. The click is ignored and, below, its
    // place stays transparent rather than showing the off image.
    Click(*line, 20);
    EXPECT_TRUE(generator.values.empty());
    const juce::Image image = Paint(*line);
    EXPECT_EQ(image.getPixelAt(8, 8), juce::Colours::red) << "column 0 is on";
    EXPECT_EQ(image.getPixelAt(20, 8).getAlpha(), 0) << "column 1 is not drawn";

    // The same parameter under a mask that includes column 1: the cell is now drawn, in its off
    // state.
    auto* full = MakeLine(R"(img-path="cell" nb-column="16" mask="0x03")");
    ASSERT_NE(full, nullptr) << Error();
    EXPECT_EQ(Paint(*full).getPixelAt(20, 8), juce::Colours::blue) << "column 1 is off";
}

TEST_F(MatrixTest, OneColumnUsesTheWholeWidth)
{
    auto* line = MakeLine(R"(img-path="cell" nb-column="1" mask="1")");
    ASSERT_NE(line, nullptr) << Error();
    // With 16 columns x = 200 would be far from column 0; a single column takes the click and
    // toggles bit 0, giving item 1. The rightmost pixel still belongs to no column.
    Click(*line, 200);
    ASSERT_EQ(generator.values.size(), 1u);
    EXPECT_EQ(Item(), 1);
    generator.values.clear();
    Click(*line, 239);
    EXPECT_TRUE(generator.values.empty());
}

TEST_F(MatrixTest, AMaskNeedingMoreValuesThanTheListHasStopsTheBuildAtItsLine)
{
    // Sixteen items hold the masks of four columns, not of sixteen.
    generator.params[1].items.assign(16, "item");
    EXPECT_THAT(FailureOf("\n" + Line("L", 1, 0, R"(img-path="cell" nb-column="16" mask="0xFFFF")")),
                HasSubstr("matrixline L (gui_xml/main.xml:2): its 16 columns with the mask 65535 need 65536 values"));
    EXPECT_THAT(FailureOf(Line("L", 1, 0, R"(img-path="cell" nb-column="16" mask="0x1F")")),
                HasSubstr("need 32 values, its parameter"));
    // Mask 15 needs exactly the 16 items there are, so this is the largest mask that still builds,
    // although 16 columns are declared.
    EXPECT_NE(MakeLine(R"(img-path="cell" nb-column="16" mask="0x0F")"), nullptr) << Error();
    EXPECT_THAT(FailureOf(Line("L", 1, 0, R"(img-path="cell" nb-column="16abc" mask="1")")), HasSubstr("16abc"));
}

TEST_F(MatrixTest, AMissingCellImageStopsTheBuild)
{
    EXPECT_THAT(FailureOf(Line("L", 1, 0, R"(img-path="none" mask="1")")),
                HasSubstr("Can't find image noneOn.png for matrixline L"));
}

TEST_F(MatrixTest, TheHighlightRepaintsOncePerChangeOfRowOrColumn)
{
    auto* highlight = BuildNamed<MatrixHighlight>(
        R"(<matrixhighlight title="K" x="0" y="0" w="240" h="48" columns="16" color="ff808080" hl-color="ffffffff">)" +
        Line("A", 1, 0, R"(img-path="cell" nb-column="16" mask="0xFFFF")") +
        Line("B", 2, 16, R"(img-path="cell" nb-column="16" mask="0xFFFF")") +
        Line("C", 3, 32, R"(img-path="cell" nb-column="16" mask="0xFFFF" mouse-to-parent="false")") +
        "</matrixhighlight>");
    ASSERT_NE(highlight, nullptr) << Error();
    EXPECT_EQ(highlight->GetRowPositions(), (std::vector<int>{0, 16, 32}));
    EXPECT_EQ(highlight->GetColumnPositions()[0], 8);
    EXPECT_EQ(highlight->GetColumnPositions()[1], 22);

    // The component owns its cached image and deletes it, hence the plain new. From here on the
    // recorder counts the highlight's repaints.
    auto* recorder = new RepaintRecorder;
    highlight->setCachedComponentImage(recorder);
    recorder->count = 0; // setting it invalidates once
    auto* a = dynamic_cast<MatrixLine*>(Find("A"));
    auto* b = dynamic_cast<MatrixLine*>(Find("B"));
    auto* c = dynamic_cast<MatrixLine*>(Find("C"));
    ASSERT_TRUE(a != nullptr && b != nullptr && c != nullptr);
    // Thirty moves along one row may cause only three repaints, one for each change of the hovered
    // state; moves within the same column must stay silent.
    for (int x = 0; x < 30; ++x)
        a->mouseMove(MouseAt(*a, static_cast<float>(x), 8));
    EXPECT_EQ(recorder->count, 3) << "none, column 0, column 1";
    EXPECT_EQ(highlight->GetHoveredColumn(), 1);
    // x = 29 is still column 1, so only the row changes, from 0 to 16, and one repaint is added.
    b->mouseMove(MouseAt(*b, 29, 8));
    EXPECT_EQ(recorder->count, 4);
    EXPECT_EQ(highlight->GetHoveredRow(), 16);

    // Line C is built with mouse-to-parent="false", so its moves don't reach the highlight, and
    // the row hovered last stays.
    c->mouseMove(MouseAt(*c, 100, 8));
    EXPECT_EQ(highlight->GetHoveredRow(), 16) << "that line keeps its mouse";
    EXPECT_EQ(recorder->count, 4);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

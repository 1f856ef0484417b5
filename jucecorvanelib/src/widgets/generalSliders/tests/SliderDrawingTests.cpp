// How each style of the general slider paints, probed in images painted
// without a display: strip frames, the fallback bar, cursor geometry, bars
// with inner width and origin, the ghost value and the hover tint.
#include "jucecorvanelib/src/widgets/generalSliders/Slider.h"
#include "jucecorvanelib/src/widgets/generalSliders/tests/GeneralSliderTestSupport.h"

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
const juce::Colour kRed(0xFFFF0000u);
const juce::Colour kGreen(0xFF00FF00u);

// Sliders are painted into images and single pixels are probed. Pure opaque colours let a probe
// compare a pixel for equality.
class SliderDrawingTest : public GeneralSliderTest
{
protected:
    void SetUp() override
    {
        GeneralSliderTest::SetUp();
        // The frames carry their number in the red channel, from 1 to 64, so a painted pixel tells
        // which frame was drawn.
        Write("knob_64.zstr", NumberedStrip(64));
        Write("cursor.png", PngBytes(kGreen, 40, 20));
    }
    Slider* Make(const std::string& tag, const std::string& attributes, float value, int w = 40, int h = 200)
    {
        // The size defaults to 40 x 200, so on a vertical bar a value v has its edge at row 200 x
        // (1 - v).
        generator.params[1].value = value;
        return BuildOne<Slider>(tag, "param=\"1\" alpha-hit-test=\"0\" " + attributes, w, h);
    }
    /** The rows of column x whose pixel is the colour. */
    static std::vector<int> RowsOf(const juce::Image& image, int x, juce::Colour colour)
    {
        std::vector<int> rows;
        for (int y = 0; y < image.getHeight(); ++y)
            if (image.getPixelAt(x, y) == colour)
                rows.push_back(y);
        return rows;
    }
    static std::vector<int> ColumnsOf(const juce::Image& image, int y, juce::Colour colour)
    {
        std::vector<int> columns;
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt(x, y) == colour)
                columns.push_back(x);
        return columns;
    }
    // Gives the first and last match only; a gap between them goes unnoticed. No match gives {-1,
    // -1}, which no real span equals.
    static std::pair<int, int> Span(const std::vector<int>& found)
    {
        return found.empty() ? std::pair<int, int>{-1, -1} : std::pair<int, int>{found.front(), found.back()};
    }
};

TEST_F(SliderDrawingTest, KnobsShowTheFrameOfTheirValue)
{
    // Frames count from 1: the value 0 shows frame 1, 0.5 shows 33 and 1 shows the last one, 64.
    for (const auto& [value, frame] : {std::pair<float, int>{1.0f, 64}, {0.0f, 1}, {0.5f, 33}})
    {
        auto* knob = Make("knob", R"(image="knob_64.zstr")", value, 40, 40);
        ASSERT_NE(knob, nullptr) << Error();
        EXPECT_EQ(knob->GetCurrentFrame(), frame) << value;
        EXPECT_EQ(Paint(*knob).getPixelAt(20, 20).getRed(), frame) << value;
    }
}

TEST_F(SliderDrawingTest, KnobsWithoutFramesFillFromTheOrigin)
{
    // The origin 0.5 lies at row 100 and the value 0.25 at row 150, so rows 100 to 149 fill.
    // Without a foreground colour that span is painted in the background colour.
    auto* unset = Make("knob", R"(style="kRotaryKnob" origin="0.5" bg-color="#FFFF0000")", 0.25f);
    ASSERT_NE(unset, nullptr) << Error();
    EXPECT_EQ(Span(RowsOf(Paint(*unset), 20, kRed)), (std::pair<int, int>{100, 149})) << "no foreground: bar only";
    auto* filled = Make("knob", R"(origin="0.5" bg-color="#FFFF0000" fg-color="#FF00FF00")", 0.25f);
    ASSERT_NE(filled, nullptr) << Error();
    EXPECT_EQ(Span(RowsOf(Paint(*filled), 20, kGreen)), (std::pair<int, int>{100, 149}));
}

TEST_F(SliderDrawingTest, CursorsTravelAlongTheFaderWithShiftAndCropping)
{
    struct Case
    {
        std::string attributes;
        float value;
        juce::Rectangle<int> cursor;
    };
    // A 20 px cursor in 200 px travels 180 px. Cropping by 10 lets it go 10 px past the upper end,
    // to y -10, and down to y 190. A shift of 8 narrows it to 32 px and moves it right by 8 over
    // the travel.
    for (const Case& c : {Case{"", 0.0f, {0, 180, 40, 20}}, Case{"", 1.0f, {0, 0, 40, 20}},
                          Case{R"(cropping-min="10" cropping-max="10")", 1.0f, {0, -10, 40, 20}},
                          Case{R"(cropping-min="10" cropping-max="10")", 0.0f, {0, 190, 40, 20}},
                          Case{R"(shift-px="8")", 0.0f, {0, 180, 32, 20}}, Case{R"(shift-px="8")", 1.0f, {8, 0, 32, 20}},
                          Case{R"(shift-px="-8")", 1.0f, {0, 0, 32, 20}}})
    {
        auto* fader = Make("fader", R"(style="kVerticalFader" image="cursor.png" )" + c.attributes, c.value);
        ASSERT_NE(fader, nullptr) << Error();
        EXPECT_EQ(fader->GetCursorBounds(fader->GetImage("image"), c.value), c.cursor) << c.attributes << c.value;
    }
    auto* fader = Make("fader", R"(style="kVerticalFader" image="cursor.png")", 1.0f);
    ASSERT_NE(fader, nullptr) << Error();
    EXPECT_EQ(Span(RowsOf(Paint(*fader), 20, kGreen)), (std::pair<int, int>{0, 19}));
    EXPECT_EQ(fader->GetHandlePosition(), juce::Point<int>(20, 10)) << "the cursor's centre";
}

TEST_F(SliderDrawingTest, BarsFillTheirInnerWidthFromTheOrigin)
{
    // A quarter of 30 px is 7.5 px, centred from 11.25 to 18.75 and painted as columns 11 to 18;
    // column 10 stays transparent.
    auto* narrow =
        Make("fader", R"(style="kVerticalBar" inner-width="0.25" bg-color="#FFFF0000" fg-color="#FF00FF00")", 1.0f, 30);
    ASSERT_NE(narrow, nullptr) << Error();
    const juce::Image tall = Paint(*narrow);
    EXPECT_EQ(Span(ColumnsOf(tall, 100, kGreen)), (std::pair<int, int>{11, 18}));
    EXPECT_EQ(tall.getPixelAt(10, 100).getAlpha(), 0);

    // The origin is column 100 and the value column 50, so 50 to 99 are filled and the neighbours
    // on both sides keep the background.
    auto* wide =
        Make("fader", R"(style="kHorizontalBar" origin="0.5" bg-color="#FFFF0000" fg-color="#FF00FF00")", 0.25f, 200, 20);
    ASSERT_NE(wide, nullptr) << Error();
    const juce::Image flat = Paint(*wide);
    EXPECT_EQ(Span(ColumnsOf(flat, 10, kGreen)), (std::pair<int, int>{50, 99}));
    EXPECT_EQ(flat.getPixelAt(49, 10), kRed);
    EXPECT_EQ(flat.getPixelAt(100, 10), kRed);
}

TEST_F(SliderDrawingTest, GhostsCoverTheSpanUpToTheGhostValue)
{
    // The ghost value 0.5 has its edge at row 100. With a value of 0.8 the ghost covers rows 100
    // to 199 and leaves 40 to 99 green; with 0.3 it fills the gap from 100 to 139.
    for (const auto& [value, ghostRows, greenRows] :
         {std::tuple<float, std::pair<int, int>, std::pair<int, int>>{0.8f, {100, 199}, {40, 99}},
          {0.3f, {100, 139}, {140, 199}}})
    {
        auto* bar = Make("fader", R"(style="kVerticalBar" show-ghost="1" bg-color="#FFFF0000" fg-color="#FF00FF00")",
                         value);
        ASSERT_NE(bar, nullptr) << Error();
        bar->SetGhostValue(0.5f);
        const juce::Image image = Paint(*bar);
        EXPECT_EQ(Span(RowsOf(image, 20, kGreen)), greenRows) << value;
        // The ghost's colour is sampled, not prescribed: it has to differ from bar and background
        // and to reach from the first to the last expected row.
        const juce::Colour ghost = image.getPixelAt(20, ghostRows.first);
        EXPECT_NE(ghost, kGreen) << value;
        EXPECT_NE(ghost, kRed) << value;
        EXPECT_EQ(Span(RowsOf(image, 20, ghost)), ghostRows) << value;
    }
}

TEST_F(SliderDrawingTest, TheHoverColourTintsTheFrameWhileHovered)
{
    auto* knob = Make("knob", R"(image="knob_64.zstr" hover-color="#FF0000FF")", 0.0f, 40, 40);
    ASSERT_NE(knob, nullptr) << Error();
    EXPECT_EQ(Paint(*knob).getPixelAt(20, 20), juce::Colour(1, 0, 0));
    DeclarativeUI::Test::CallSlot<void(int)>(*knob, "SimulateMouseHover", 1);
    EXPECT_EQ(Paint(*knob).getPixelAt(20, 20), juce::Colour(0xFF0000FFu));
    // Hover is still simulated here; disabling alone takes the tint away.
    knob->setEnabled(false);
    EXPECT_NE(Paint(*knob).getPixelAt(20, 20), juce::Colour(0xFF0000FFu)) << "not while disabled";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

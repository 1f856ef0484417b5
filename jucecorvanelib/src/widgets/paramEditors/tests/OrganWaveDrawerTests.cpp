// The organ wave drawer: slider origins and placement, strokes across the
// bank, the Ctrl lock, resets, gestures, a bank of the wrong size and the
// creator's errors.
#include "jucecorvanelib/src/widgets/paramEditors/OrganWaveDrawer.h"
#include "jucecorvanelib/src/widgets/paramEditors/tests/ParamEditorTestSupport.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using ::testing::HasSubstr;

// Binds parameters 1 to count in order, so slider index i belongs to parameter i + 1.
std::string Params(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "<multiple_params param=\"" + std::to_string(i) + "\"/>";
    return text;
}

// Fixture for a bank of nine sliders, each 10 by 40 pixels, in a 450 by 200 widget. Slider indices
// start at 0 and parameter ids at 1.
class OrganWaveDrawerTest : public ParamEditorTest
{
protected:
    void SetUp() override
    {
        ParamEditorTest::SetUp();
        Write("S.zstr", NumberedStrip(9, 10, 40));
        // Two images only, too few for the three sliders of the error test.
        Write("Short.zstr", NumberedStrip(2, 10, 40));
        for (int i = 1; i <= 9; ++i)
        {
            // All sliders start at the top, and each default is different, so a reset of the wrong
            // slider, or to another one's default, shows up.
            generator.params[i].value = 1.0f;
            generator.params[i].defaultValue = 0.1f * static_cast<float>(i);
        }
    }
    OrganWaveDrawer* Make(const std::string& attributes = R"(image="S.zstr" nb-sliders="9")", int params = 9)
    {
        return BuildNamed<OrganWaveDrawer>(R"(<organ-wavedrawer title="O" x="0" y="0" w="450" h="200" )" + attributes +
                                               ">" + Params(params) + "</organ-wavedrawer>",
                                           "O");
    }
    /** The x of slider index at the top (value 1). */
    static float At(int index) { return 49.0f * static_cast<float>(index) + 2.0f; }
};

TEST_F(OrganWaveDrawerTest, SlidersSitAtTheirOriginsAndMoveRightAsTheyGoDown)
{
    auto* drawer = Make();
    ASSERT_NE(drawer, nullptr) << Error();
    EXPECT_EQ(drawer->GetOrigins(), (std::vector<int>{0, 49, 98, 147, 196, 245, 294, 343, 392}));
    ASSERT_NE(drawer->GetSlider(8), nullptr);
    EXPECT_EQ(drawer->GetSlider(8)->getName(), juce::String("OSlider9"));
    EXPECT_EQ(drawer->GetSlider(8)->getBounds(), juce::Rectangle<int>(392, 0, 10, 40));
    EXPECT_EQ(drawer->GetSlider(8)->GetImage("bg-image").getPixelAt(0, 0).getRed(), 9) << "strip entry 9";
    // The slider has 200 - 40 = 160 pixels to travel. From value 1 to 0 it goes down by all of
    // them and 5 to the right, from x = 392 to 397.
    generator.params[9].value = 0.0f;
    drawer->UpdateViewFromModel(9);
    EXPECT_EQ(drawer->GetSlider(8)->getBounds(), juce::Rectangle<int>(397, 160, 10, 40));
}

TEST_F(OrganWaveDrawerTest, AStrokeSetsEverySliderItPasses)
{
    auto* drawer = Make();
    ASSERT_NE(drawer, nullptr) << Error();
    drawer->mouseDown(MouseAt(*drawer, 0, 50, kLeft, 0, 50));
    // Steps of 7 pixels are much smaller than the 49 between sliders, so each slider gets at least
    // one event. A height of 50 out of 200 sets 1 - 50 / 200 = 0.75.
    for (float x = 0; x < 450; x += 7)
        drawer->mouseDrag(MouseAt(*drawer, x, 50, kLeft, 0, 50));
    drawer->mouseUp(MouseAt(*drawer, 449, 50, kLeft, 0, 50));
    for (int i = 1; i <= 9; ++i)
        EXPECT_FLOAT_EQ(generator.Value(i), 0.75f) << i;
    EXPECT_TRUE(generator.values.back().notify);

    // Positions outside the widget are limited: y = -20 gives 1 and y = 300, below the height of
    // 200, gives 0.
    drawer->mouseDown(MouseAt(*drawer, At(0), -20, kLeft, At(0), -20));
    EXPECT_FLOAT_EQ(generator.Value(1), 1.0f) << "above the widget";
    drawer->mouseDrag(MouseAt(*drawer, At(1), 300, kLeft, At(0), -20));
    EXPECT_FLOAT_EQ(generator.Value(2), 0.0f) << "below the widget";
}

TEST_F(OrganWaveDrawerTest, CtrlKeepsEditingTheSliderTheStrokeBeganOn)
{
    auto* drawer = Make();
    ASSERT_NE(drawer, nullptr) << Error();
    drawer->mouseDown(MouseAt(*drawer, At(3), 100, kLeft | kCtrl, At(3), 100));
    // The mouse is over slider 5, but with Ctrl held the write still goes to slider 3, parameter
    // 4: 1 - 150 / 200 = 0.25.
    drawer->mouseDrag(MouseAt(*drawer, At(5), 150, kLeft | kCtrl, At(3), 100));
    EXPECT_FLOAT_EQ(generator.Value(4), 0.25f);
    EXPECT_FLOAT_EQ(generator.Value(6), 1.0f) << "slider 5 untouched";
    // The same position without Ctrl, in the same stroke: the lock ends at once and slider 5
    // follows.
    drawer->mouseDrag(MouseAt(*drawer, At(5), 150, kLeft, At(3), 100));
    EXPECT_FLOAT_EQ(generator.Value(6), 0.25f) << "Ctrl released: the slider under the mouse";
    EXPECT_EQ(drawer->GetLockedSlider(), -1);
}

TEST_F(OrganWaveDrawerTest, DoubleClicksResetTheNearestSliderOrAllWithShift)
{
    auto* drawer = Make();
    ASSERT_NE(drawer, nullptr) << Error();
    // Without Shift only the slider nearest to the mouse goes back to its default; its neighbour,
    // parameter 4, keeps 1.
    drawer->mouseDoubleClick(MouseAt(*drawer, At(2), 50, kLeft));
    EXPECT_FLOAT_EQ(generator.Value(3), 0.3f);
    EXPECT_FLOAT_EQ(generator.Value(4), 1.0f);
    drawer->mouseDoubleClick(MouseAt(*drawer, At(2), 50, kLeft | kShift));
    for (int i = 1; i <= 9; ++i)
        EXPECT_FLOAT_EQ(generator.Value(i), 0.1f * static_cast<float>(i)) << i;
}

TEST_F(OrganWaveDrawerTest, GesturesSpanThePressAndTheReleaseOnEveryParameter)
{
    auto* drawer = Make();
    ASSERT_NE(drawer, nullptr) << Error();
    drawer->mouseDown(MouseAt(*drawer, At(0), 50, kLeft, At(0), 50));
    drawer->mouseDrag(MouseAt(*drawer, At(1), 50, kLeft, At(0), 50));
    drawer->mouseUp(MouseAt(*drawer, At(1), 50, kLeft, At(0), 50));
    // A stroke may reach any slider, so the press opens a gesture on all nine parameters, in
    // order, and the release closes all nine. The two writes, one from the press and one from the
    // drag, lie between, which makes 20 records.
    std::vector<std::string> begins(generator.edits.begin(), generator.edits.begin() + 9);
    std::vector<std::string> ends(generator.edits.end() - 9, generator.edits.end());
    for (int i = 1; i <= 9; ++i)
    {
        EXPECT_EQ(begins[static_cast<std::size_t>(i - 1)], "begin " + std::to_string(i));
        EXPECT_EQ(ends[static_cast<std::size_t>(i - 1)], "end " + std::to_string(i));
    }
    EXPECT_EQ(generator.edits.size(), 9u + 2u + 9u) << "two writes between";
}

TEST_F(OrganWaveDrawerTest, AStrokeCutOffByHidingOrDestroyingTheBankEndsEachGestureOnce)
{
    const auto count = [&](const std::string& prefix) {
        // rfind with position 0 can only match at the start of the text, so this counts the
        // records that begin with the prefix.
        return std::count_if(generator.edits.begin(), generator.edits.end(),
                             [&](const std::string& edit) { return edit.rfind(prefix, 0) == 0; });
    };
    for (const bool destroyed : {false, true})
    {
        SCOPED_TRACE(destroyed ? "destroyed" : "hidden");
        generator.edits.clear();
        auto* drawer = Make();
        ASSERT_NE(drawer, nullptr) << Error();
        drawer->mouseDown(MouseAt(*drawer, At(0), 50, kLeft, At(0), 50));
        drawer->mouseDrag(MouseAt(*drawer, At(1), 50, kLeft, At(0), 50));
        ASSERT_EQ(count("begin "), 9);
        // Deleting the children destroys the drawer in the middle of its stroke, so the pointer
        // must not be used after this; only the generator's record is checked.
        if (destroyed)
            root.DeleteAllNamedChildren();
        else
        {
            drawer->setVisible(false);
            // Taken after hiding, which has already closed the gestures. The later drag and
            // release belong to a stroke that is over and must add neither writes nor a second
            // end.
            const std::size_t edits = generator.edits.size();
            drawer->mouseDrag(MouseAt(*drawer, At(4), 80, kLeft, At(0), 50));
            drawer->mouseUp(MouseAt(*drawer, At(4), 80, kLeft, At(0), 50));
            EXPECT_EQ(generator.edits.size(), edits) << "the cut-off stroke writes no more";
        }
        EXPECT_EQ(count("begin "), 9);
        EXPECT_EQ(count("end "), 9);
        // A total of nine could hide one gesture ended twice and another left open, so each id is
        // counted by itself.
        for (int i = 1; i <= 9; ++i)
            EXPECT_EQ(std::count(generator.edits.begin(), generator.edits.end(), "end " + std::to_string(i)), 1) << i;
    }
}

TEST_F(OrganWaveDrawerTest, ABankOfTheWrongSizeShowsMidHeightAndIgnoresTheMouse)
{
    // Eight parameters for nine sliders leave the whole bank unbound. The sliders rest at half of
    // their 160 pixel travel, y = 80, and presses, resets and releases record nothing, not even a
    // gesture.
    auto* drawer = Make(R"(image="S.zstr" nb-sliders="9")", 8);
    ASSERT_NE(drawer, nullptr) << Error();
    EXPECT_TRUE(drawer->IsUnbound());
    EXPECT_EQ(drawer->GetSlider(0)->getY(), 80);
    drawer->mouseDown(MouseAt(*drawer, 10, 10, kLeft, 10, 10));
    drawer->mouseDoubleClick(MouseAt(*drawer, 10, 10, kLeft | kShift));
    drawer->mouseUp(MouseAt(*drawer, 10, 10, kLeft, 10, 10));
    EXPECT_TRUE(generator.edits.empty());

    // A bank of no sliders still builds; asking for slider 0 gives null and a press must not look
    // for a nearest one.
    auto* none = Make(R"(image="S.zstr" nb-sliders="0")");
    ASSERT_NE(none, nullptr) << Error();
    EXPECT_EQ(none->GetSlider(0), nullptr);
    none->mouseDown(MouseAt(*none, 10, 10, kLeft, 10, 10));
    EXPECT_TRUE(generator.edits.empty());
}

TEST_F(OrganWaveDrawerTest, TheCreatorsErrors)
{
    EXPECT_THAT(FailureOf(R"(<organ-wavedrawer title="O" x="0" y="0" w="450" h="200"/>)"),
                HasSubstr("Attribute (image) required not defined"));
    EXPECT_THAT(FailureOf(R"(<organ-wavedrawer title="O" x="0" y="0" w="450" h="200" image="S.zstr"/>)"),
                HasSubstr("Attribute (nb-sliders) required not defined"));
    // The strip holds two images, so the third slider is the first without one. The index in the
    // message counts from 1.
    EXPECT_THAT(FailureOf(R"(<organ-wavedrawer title="O" x="0" y="0" w="450" h="200" image="Short.zstr" nb-sliders="3">)" +
                          Params(3) + "</organ-wavedrawer>"),
                HasSubstr("Can't find image Short.zstr[3] for organ-wavedrawer O"));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

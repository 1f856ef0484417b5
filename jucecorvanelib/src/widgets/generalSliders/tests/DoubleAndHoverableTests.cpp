// The double slider's second parameter under Shift or the right button, and
// the hoverable knob's two strips, size and disc hit test.
#include "jucecorvanelib/src/widgets/generalSliders/DoubleSlider.h"
#include "jucecorvanelib/src/widgets/generalSliders/HoverableSlider.h"
#include "jucecorvanelib/src/widgets/generalSliders/tests/GeneralSliderTestSupport.h"

#include <gmock/gmock.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using ::testing::HasSubstr;

// Drives two widgets built from GUI text with made-up mouse events and reads the outcome from the
// generator's parameter table or from painted pixels. Each fixture's Make adds the shared
// attributes and passes them to BuildOne, which deletes the previous widget before building the
// next. Values a widget should start with go into the table before Make; the edits list then shows
// which parameter a gesture reached.
constexpr const char* kTwoParams = R"(<multiple_params param="1"/><multiple_params param="2"/>)";

class DoubleSliderTest : public GeneralSliderTest
{
protected:
    DoubleSlider* Make(const std::string& attributes = {})
    {
        return BuildOne<DoubleSlider>("double_fader", R"(style="kVerticalBar" )" + attributes, 40, 200, kTwoParams);
    }
};

TEST_F(DoubleSliderTest, ShiftOrTheRightButtonEditTheSecondParameterInItsOwnGesture)
{
    auto* slider = Make();
    ASSERT_NE(slider, nullptr) << Error();
    // Moving 25 px up at 250 px for the full range gives 25 / 250 = 0.1.
    Drag(*slider, 20, 100, 75);
    EXPECT_EQ(generator.edits, (std::vector<std::string>{"begin 1", "1=0.1", "end 1"}));
    for (const int mods : {kLeft | kShift, kRight})
    {
        generator.edits.clear();
        // Both passes must start from 0 to end at 0.1. Parameter 1 keeps its 0.1 from the plain
        // drag, so the last check proves that neither pass touched it.
        generator.params[2].value = 0.0f;
        Drag(*slider, 20, 100, 75, mods);
        EXPECT_EQ(generator.edits, (std::vector<std::string>{"begin 2", "2=0.1", "end 2"})) << mods;
        EXPECT_EQ(slider->GetParameterController(-1).mParamId, 1) << "shows the first again";
    }
    EXPECT_FLOAT_EQ(generator.Value(1), 0.1f);
}

TEST_F(DoubleSliderTest, OnlyCtrlDragsFinely)
{
    auto* slider = Make();
    ASSERT_NE(slider, nullptr) << Error();
    EXPECT_EQ(slider->GetSensitivity(MouseAt(*slider, 0, 0, kRight)), 250.0f);
    // Ctrl makes the drag 4000 / 250 = 16 times finer, while the right button alone stays coarse
    // because here it selects the second parameter.
    EXPECT_EQ(slider->GetSensitivity(MouseAt(*slider, 0, 0, kLeft | kCtrl)), 4000.0f);
    EXPECT_TRUE(slider->IsFineModeActive());
}

TEST_F(DoubleSliderTest, ADoubleClickResetsBoth)
{
    generator.params[1].value = 0.9f;
    generator.params[1].defaultValue = 0.2f;
    generator.params[2].value = 0.9f;
    generator.params[2].defaultValue = 0.7f;
    auto* slider = Make();
    ASSERT_NE(slider, nullptr) << Error();
    slider->mouseDoubleClick(MouseAt(*slider, 20, 100, kLeft));
    EXPECT_FLOAT_EQ(generator.Value(1), 0.2f);
    EXPECT_FLOAT_EQ(generator.Value(2), 0.7f);
}

TEST_F(DoubleSliderTest, AContinuousSecondParameterRefusesTheDiscreteOffset)
{
    // Four items make the first parameter discrete, so the offset passes the check at load. The
    // second is continuous, so the press that would switch to it logs the error and the slider
    // stays on parameter 1.
    generator.params[1] = Items(4);
    auto* slider = Make(R"(discrete-value-offset="1")");
    ASSERT_NE(slider, nullptr) << Error();
    slider->mouseDown(MouseAt(*slider, 20, 100, kLeft | kShift, 20, 100));
    EXPECT_TRUE(log.Contains("The slider attribute discrete-value-offset can be used only for discrete parameters."));
    EXPECT_EQ(slider->GetParameterController(-1).mParamId, 1);
}

class HoverableSliderTest : public GeneralSliderTest
{
protected:
    void SetUp() override
    {
        GeneralSliderTest::SetUp();
        // The frames of a strip share one colour, so a painted pixel tells which strip was drawn
        // whatever the knob's value.
        Write("n_4.zstr", StripOf(std::vector<juce::Colour>(4, juce::Colours::red), 64, 64));
        Write("h_4.zstr", StripOf(std::vector<juce::Colour>(4, juce::Colours::blue), 80, 80));
    }
    HoverableSlider* Make(const std::string& attributes)
    {
        // A negative size leaves out w and h, so the knob takes its size from the strips.
        return BuildOne<HoverableSlider>("hoverable_knob", R"(param="1" image="n_4.zstr" )" + attributes, -1, -1);
    }
};

TEST_F(HoverableSliderTest, TakesTheWiderSizeAndDrawsTheNormalFramesCentred)
{
    auto* knob = Make(R"(hover-image="h_4.zstr")");
    ASSERT_NE(knob, nullptr) << Error();
    EXPECT_EQ(knob->getBounds(), juce::Rectangle<int>(0, 0, 80, 80));
    const juce::Image normal = Paint(*knob);
    // The 64 px frame is centred in 80 px, so it starts at (80 - 64) / 2 = 8: x = 6 is still
    // transparent and x = 10 is red.
    EXPECT_EQ(normal.getPixelAt(6, 40).getAlpha(), 0) << "offset 0.1 W";
    EXPECT_EQ(normal.getPixelAt(10, 40), juce::Colour(0xFFFF0000u));
    knob->mouseEnter(MouseAt(*knob, 40, 40));
    EXPECT_EQ(knob->GetCurrentKey(), "hover-image");
    EXPECT_EQ(Paint(*knob).getPixelAt(2, 40), juce::Colour(0xFF0000FFu));
    knob->mouseExit(MouseAt(*knob, 40, 40));
    EXPECT_EQ(knob->GetCurrentKey(), "image");
}

TEST_F(HoverableSliderTest, HitsOnADisc)
{
    auto* small = Make(R"(hover-image="h_4.zstr" hit-radius="0.25" alpha-hit-test="0")");
    ASSERT_NE(small, nullptr) << Error();
    // The radius is a share of the width: 0.25 * 80 = 20 px around x = 40, so 59 (19 px away) hits
    // and 61 (21 px) misses.
    EXPECT_TRUE(small->hitTest(59, 40));
    EXPECT_FALSE(small->hitTest(61, 40)) << "0.26 W from the centre";
    // This build deletes small. A radius of 0 is replaced by 1.0, and the disc still leaves out
    // the corner, about 55 px from the centre.
    auto* whole = Make(R"(hover-image="h_4.zstr" hit-radius="0" alpha-hit-test="0")");
    ASSERT_NE(whole, nullptr) << Error();
    EXPECT_EQ(whole->GetHitRadius(), 1.0f);
    EXPECT_TRUE(whole->hitTest(79, 40));
    EXPECT_FALSE(whole->hitTest(79, 79));
}

TEST_F(HoverableSliderTest, TheHoverImageIsRequiredButMayFailToLoad)
{
    EXPECT_THAT(Failure<HoverableSlider>("hoverable_knob", R"(param="1" image="n_4.zstr")"),
                HasSubstr("Attribute (hover-image) required not defined"));
    // A hover file that can't be found doesn't stop the build; the width then comes from the
    // normal strip alone.
    auto* knob = Make(R"(hover-image="gone_4.zstr")");
    ASSERT_NE(knob, nullptr) << Error();
    EXPECT_EQ(knob->getWidth(), 64);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

// Creating "knob" and "fader" elements through the UI builder: frame
// counts, styles, mappings, the discrete offset check, missing images,
// focused colours and the hit test repaired at load.
#include "jucecorvanelib/src/widgets/generalSliders/Slider.h"
#include "jucecorvanelib/src/widgets/generalSliders/tests/GeneralSliderTestSupport.h"

#include <gmock/gmock.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using ::testing::HasSubstr;

// Builds sliders from GUI text and checks what the attributes turn into, or which message stops
// the build. SetUp writes the image files first, because a slider's images are looked up while it
// is built. Parameter properties that a slider takes over, such as precisions, must likewise be in
// the generator before the build.
class SliderCreationTest : public GeneralSliderTest
{
protected:
    void SetUp() override
    {
        GeneralSliderTest::SetUp();
        Write("knob_641.png", PngBytes(juce::Colours::red));
        Write("knob_64.zstr", NumberedStrip(64));
        Write("knob.zstr", NumberedStrip(12));
        Write("cursor.png", PngBytes(juce::Colours::red, 40, 20));
    }
};

TEST_F(SliderCreationTest, FrameCountsComeFromTheNameOrTheAttribute)
{
    struct Case
    {
        std::string attributes;
        int frames;
    };
    // The count comes from the name (64), from a signed number (+12) or from a constant (30,
    // although the strip has only 12 frames). A fader with a single image and no count reports 0.
    for (const Case& c : {Case{R"(image="knob_64.png")", 64}, Case{R"(image="knob.zstr" image-nb="+12")", 12},
                          Case{R"(image="knob.zstr" image-nb="${N}")", 30},
                          Case{R"(image="knob.png" style="kVerticalFader" alpha-hit-test="0")", 0}})
    {
        Write("knob.png", PngBytes(juce::Colours::red));
        // BuildOne has no argument for sections, so the case that needs the constant N requires
        // the full element here.
        auto* slider = BuildGui<Slider>("<knob title=\"K\" param=\"1\" x=\"0\" y=\"0\" w=\"40\" h=\"40\" " + c.attributes + "/>",
                                        "<constants><string name=\"N\" value=\"30\"/></constants>");
        ASSERT_NE(slider, nullptr) << c.attributes << ": " << Error();
        EXPECT_EQ(slider->GetFrameCount(), c.frames) << c.attributes;
    }
}

TEST_F(SliderCreationTest, BadElementsStopTheBuildWithTheirReason)
{
    // A fresh parameter has no items and so isn't discrete, which the discrete-value-offset case
    // depends on.
    generator.params[1] = FakeParam{};
    struct Case
    {
        std::string attributes;
        std::string message;
    };
    // Numbers must be valid as a whole: 12x is refused, not read as 12, and 1O ends in a letter.
    // SetUp writes no knob.png, yet the first message is about image-nb, so the count is checked
    // before the file.
    for (const Case& c :
         {Case{R"(image="knob.png")", "K: Attribute (image-nb) required not defined"},
          Case{R"(image="knob.zstr" image-nb="x")", "Unknown constant: x"},
          Case{R"(image="knob.zstr" image-nb="12x")", "in expression:\n12x\n"},
          Case{R"(mapping-min="0" mapping-max="1O")", "in expression:\n1O\n"},
          Case{R"(mapping="linear" mapping-max="2")", "Attribute (mapping-min) required not defined"},
          Case{R"(discrete-value-offset="1")",
               "The slider attribute discrete-value-offset can be used only for discrete parameters."},
          Case{R"(image="gone.png" image-nb="1")", "Can't find image gone.png for slider K"},
          Case{R"(image="gone_64.png")", "Can't find image strip gone_64.png for slider K"}})
        EXPECT_THAT(Failure<Slider>("knob", "param=\"1\" " + c.attributes), HasSubstr(c.message)) << c.attributes;
}

TEST_F(SliderCreationTest, KnobAndFaderAreOneWidgetAndUnknownStylesWarn)
{
    auto* fader = BuildOne<Slider>("fader", R"(param="1" image="knob_64.png")");
    ASSERT_NE(fader, nullptr) << Error();
    EXPECT_EQ(fader->GetStyle(), Slider::kRotaryKnob);
    auto* knob = BuildOne<Slider>("knob", R"(param="1" image="knob_64.png" style="kRotaryKnob")");
    ASSERT_NE(knob, nullptr) << Error();
    EXPECT_EQ(knob->GetStyle(), Slider::kRotaryKnob);
    // The style name isn't recognised and only logs a warning; the slider ends up as a rotary knob
    // because that is the default.
    EXPECT_TRUE(log.Contains("unknown style :kRotaryKnob, set it to default value kRotaryKnob"));
    auto* bar = BuildOne<Slider>("fader", R"(param="1" style="kHorizontalFaderAndBar")");
    ASSERT_NE(bar, nullptr) << Error();
    EXPECT_EQ(bar->GetStyle(), Slider::kHorizontalFaderAndBar);
}

TEST_F(SliderCreationTest, MappingsAndPrecisions)
{
    auto* ranged = BuildOne<Slider>("knob", R"(param="1" mapping-min="-12" mapping-max="12")");
    ASSERT_NE(ranged, nullptr) << Error();
    EXPECT_EQ(ranged->GetMapping().GetMin(), -12.0f);
    EXPECT_EQ(ranged->GetMapping().GetMax(), 12.0f);
    // With no mapping name the range is linear: -12 + 0.75 * 24 = 6.
    EXPECT_FLOAT_EQ(ranged->GetMapping().NormalizedToPlain(0.75f), 6.0f) << "linear";
    // -1 stands for automatic precision, which a mapping given by attributes starts with.
    EXPECT_EQ(ranged->GetMapping().GetDisplayPrecision(), -1);

    generator.extras[1].mapping.SetPrecisions(2, 4);
    auto* inherited = BuildOne<Slider>("knob", R"(param="1")");
    ASSERT_NE(inherited, nullptr) << Error();
    EXPECT_EQ(inherited->GetMapping().GetDisplayPrecision(), 2) << "the parameter's";
    EXPECT_EQ(inherited->GetMapping().GetFineTunePrecision(), 4);
    auto* own = BuildOne<Slider>("knob", R"(param="1" mapping-precision="1")");
    ASSERT_NE(own, nullptr) << Error();
    // The element's own precision replaces both inherited ones, so the fine precision is 1 and not
    // the parameter's 4.
    EXPECT_EQ(own->GetMapping().GetFineTunePrecision(), 1) << "fine precision follows the display one";
}

TEST_F(SliderCreationTest, FocusedColoursNeedBoth)
{
    generator.params[1] = FakeParam{};
    auto* one = BuildOne<Slider>("knob", R"(param="1" style="kDraggableText" focused-bg-color="#FF00FF00")");
    ASSERT_NE(one, nullptr) << Error();
    one->ShowTextEditor();
    // A background colour without a border colour is ignored, so the editor keeps its own.
    EXPECT_NE(one->GetTextEditor()->findColour(juce::TextEditor::backgroundColourId), juce::Colour(0xFF00FF00u));
    one->HideTextEditor();
    auto* both = BuildOne<Slider>(
        "knob", R"(param="1" style="kDraggableText" focused-bg-color="#FF00FF00" focused-border-color="#FF0000FF")");
    ASSERT_NE(both, nullptr) << Error();
    both->ShowTextEditor();
    EXPECT_EQ(both->GetTextEditor()->findColour(juce::TextEditor::backgroundColourId), juce::Colour(0xFF00FF00u));
    EXPECT_EQ(both->GetTextEditor()->findColour(juce::TextEditor::outlineColourId), juce::Colour(0xFF0000FFu));
    both->HideTextEditor();
}

TEST_F(SliderCreationTest, AFaderWithOneImageDropsTheAlphaHitTest)
{
    auto* fader = BuildOne<Slider>("fader", R"(param="1" style="kVerticalFader" image="cursor.png")");
    ASSERT_NE(fader, nullptr) << Error();
    // The 40 by 20 cursor covers little of the 40 by 200 fader, so the build turns the alpha test
    // off and logs it, leaving the whole track clickable.
    EXPECT_TRUE(fader->GetIgnoreAlphaHit());
    EXPECT_TRUE(log.Contains("The Fader/Bar slider K with only one image should have the attribute alpha-hit-test to 0"));
    EXPECT_TRUE(fader->hitTest(20, 100));
}

TEST_F(SliderCreationTest, KnobsHitOnlyOnOpaquePixels)
{
    // The two frames lie on either side of the limit: 0x40 is alpha 64, which still hits, and 0x3F
    // is 63, which misses. Value 0 shows the first frame and value 1 the second.
    Write("a_2.zstr", StripOf({juce::Colour(0x40FF0000u), juce::Colour(0x3FFF0000u)}));
    generator.params[1].value = 0.0f;
    auto* knob = BuildOne<Slider>("knob", R"(param="1" image="a_2.zstr")", 40, 40);
    ASSERT_NE(knob, nullptr) << Error();
    EXPECT_TRUE(knob->hitTest(10, 10)) << "alpha 64";
    knob->SetValue(1.0f);
    EXPECT_FALSE(knob->hitTest(10, 10)) << "alpha 63";
    // With alpha ignored, the same point on the same frame counts as a hit.
    knob->SetIgnoreAlphaHit(true);
    EXPECT_TRUE(knob->hitTest(10, 10));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

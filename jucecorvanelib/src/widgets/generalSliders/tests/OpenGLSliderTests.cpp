// The OpenGL knob's drawing recorded through its painter: the value arc and
// indicator, the bipolar form, the learn overlay's blend and frame.
#include "jucecorvanelib/src/widgets/generalSliders/OpenGLSlider.h"
#include "jucecorvanelib/src/widgets/generalSliders/tests/GeneralSliderTestSupport.h"
#include "jucecorvanelib/src/widgets/generalSliders/tests/RecordingKnobPainter.h"

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
// Checks the knob's geometry and colours without an OpenGL context: Render builds a knob, gives it
// a recording painter and calls RenderOpenGL directly. The bands are then examined by index, so
// the order in which the knob draws them is part of what is tested. The painter is emptied before
// each render under test, since its records otherwise pile up.
constexpr float kPi = juce::MathConstants<float>::pi;
const juce::Colour kDisc(0xFFFF0000u);
const juce::Colour kDark(0xFF252525u);

float Angle(float v)
{
    // The travel is 5 pi / 3 (300 degrees) starting at 2 pi / 3: value 0 gives 120 degrees, 0.5
    // gives 270 and 1 gives 420.
    return v * 5.2359877f + 2.0943952f;
}

class OpenGLSliderTest : public GeneralSliderTest
{
protected:
    /** The bands a 128 px knob at value v draws. */
    std::vector<RecordedBand> Render(float v, const std::string& attributes = {})
    {
        generator.params[1].value = v;
        knob = BuildOne<OpenGLSlider>("opengl_knob", R"(param="1" disc_color="#FFFF0000" )" + attributes, 128, 128);
        // ASSERT_NE can't be used in a function that returns a value, hence the separate null
        // check and the empty result.
        EXPECT_NE(knob, nullptr) << Error();
        if (knob == nullptr)
            return {};
        painter = {};
        // The knob gets the address of the fixture's own painter, which outlives it because
        // TearDown deletes the widgets first. Assigning an empty painter later keeps that address
        // valid.
        knob->SetPainter(&painter);
        knob->RenderOpenGL();
        return painter.bands;
    }

    OpenGLSlider* knob = nullptr;
    RecordingKnobPainter painter;
};

TEST_F(OpenGLSliderTest, TheArcEndsAtTheValueAndTheIndicatorSlidesAlongTheTravel)
{
    const std::vector<RecordedBand> atZero = Render(0.0f);
    ASSERT_EQ(atZero.size(), 7u);
    EXPECT_TRUE(knob->IsOpenGLRendered());
    EXPECT_EQ(painter.projections, (std::vector<std::pair<float, float>>{{128.0f, 128.0f}}));
    EXPECT_EQ(atZero[0].colour1, kDark) << "ring";
    EXPECT_FLOAT_EQ(atZero[1].from, kPi / 3.0f) << "gap";
    // At value 0 both arc bands are still drawn with equal ends, so the count stays 7 and the
    // indicator keeps index 6.
    EXPECT_FLOAT_EQ(atZero[4].from, atZero[4].to) << "no arc at 0";
    EXPECT_FLOAT_EQ(atZero[5].from, atZero[5].to);
    EXPECT_FLOAT_EQ(atZero[6].from, 2.0f * kPi / 3.0f) << "indicator";
    EXPECT_NEAR(atZero[6].to, 2.0f * kPi / 3.0f + 0.1257f, 1e-4f);
    EXPECT_EQ(atZero[6].segments, 2);

    const std::vector<RecordedBand> atOne = Render(1.0f);
    ASSERT_EQ(atOne.size(), 7u);
    EXPECT_FLOAT_EQ(atOne[5].to - atOne[5].from, 5.0f * kPi / 3.0f) << "the whole travel";
    EXPECT_EQ(atOne[5].colour1, kDisc);
    // The inner band goes 70 percent of the way to the dark colour: red falls from 255 to about
    // 102.
    EXPECT_EQ(atOne[4].colour2, kDisc.interpolatedWith(kDark, 0.7f)) << "the dimmed inner band";
    EXPECT_EQ(atOne[5].centre, juce::Point<float>(64.0f, 0.53515625f * 128.0f));
}

TEST_F(OpenGLSliderTest, BipolarKnobsDrawFromTheMiddle)
{
    const std::vector<RecordedBand> middle = Render(0.5f, R"(bipolar="1")");
    // At exactly 0.5 there are no arc bands, unlike the empty ones of a normal knob at 0. Away
    // from the middle two more bands bring the count to 8.
    ASSERT_EQ(middle.size(), 6u) << "ring, gap, two dots, centre dot, indicator";
    EXPECT_EQ(middle[4].centre, juce::Point<float>(64.0f, 0.0390625f * 128.0f));
    const std::vector<RecordedBand> quarter = Render(0.25f, R"(bipolar="1")");
    ASSERT_EQ(quarter.size(), 8u);
    EXPECT_FLOAT_EQ(quarter[4].from, Angle(0.25f));
    // The fixed end is Angle(0.5) = 1.5 pi. Below the middle it is the arc's end and above it the
    // start, so from never exceeds to.
    EXPECT_FLOAT_EQ(quarter[4].to, 1.5f * kPi);
    const std::vector<RecordedBand> high = Render(0.75f, R"(bipolar="1")");
    ASSERT_EQ(high.size(), 8u);
    EXPECT_FLOAT_EQ(high[4].from, 1.5f * kPi);
    EXPECT_FLOAT_EQ(high[4].to, Angle(0.75f));
}

TEST_F(OpenGLSliderTest, LearnBlendsEveryColourAndFramesTheSelectedKnob)
{
    Render(1.0f);
    ASSERT_NE(knob, nullptr);
    MidiAssignable& learn = knob->GetMidiAssignable(1);
    learn.SetAssignable(0, true);
    learn.SetMidiLearnMode(true);
    // The changed learn state goes through a paint before the render, whereas a new value needs
    // none, as the next test shows.
    Paint(*knob);
    painter = {};
    knob->RenderOpenGL();
    // The overlay is made opaque because the strength of the blend comes from the 0.5 below,
    // halfway between the two colours.
    const juce::Colour overlay = juce::Colour(MidiAssignable::kAssignableColour).withAlpha(1.0f);
    ASSERT_EQ(painter.bands.size(), 7u);
    EXPECT_EQ(painter.bands[0].colour1, kDark.interpolatedWith(overlay, 0.5f));
    EXPECT_EQ(painter.bands[5].colour1, kDisc.interpolatedWith(overlay, 0.5f));
    EXPECT_TRUE(painter.frames.empty()) << "not selected";

    learn.SetLearnTarget(true);
    Paint(*knob);
    painter = {};
    knob->RenderOpenGL();
    EXPECT_EQ(painter.frames, (std::vector<std::pair<juce::Colour, float>>{{juce::Colour(0xFF000000u), 4.0f}}));
}

TEST_F(OpenGLSliderTest, ValueChangesReachTheNextRender)
{
    Render(0.0f);
    ASSERT_NE(knob, nullptr);
    knob->SetValue(0.5f);
    painter = {};
    knob->RenderOpenGL();
    EXPECT_FLOAT_EQ(painter.bands[5].to, Angle(0.5f));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

// The curve view's geometry and painting, and the unbound bar slider's
// dragging and drawing.
#include "jucecorvanelib/src/widgets/sliders/IUncontrolledSlider.h"
#include "jucecorvanelib/src/widgets/sliders/tests/SliderViewTestSupport.h"
#include "jucecorvanelib/src/widgets/sliders/views/CurveSlopeSlider.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{
const juce::Colour kWhite(0xFFFFFFFFu);

class CurveTest : public SliderViewTest
{
protected:
    // Builds the view on parameter 1 in a 100 by 60 area. The text colour is set to white because
    // the painting tests look for the curve in that colour.
    std::unique_ptr<CurveSlopeSlider> Curve(const std::string& attributes, float value)
    {
        // The value has to be stored before Make, so that the slider already starts from it.
        generator.params[1].value = value;
        auto curve = Make<CurveSlopeSlider>("<curveslopeslider param=\"1\" " + attributes + "/>", 100, 60);
        curve->SetTextColour(kWhite);
        return curve;
    }
};

TEST_F(CurveTest, TheCurveSpansTheCentredSquareAndBowsWithTheValue)
{
    auto straight = Curve("", 0.5f);
    // The square has a side of 48, the height of 60 less 6 above and below, and is centred across
    // the width: (100 - 48) / 2 = 26.
    EXPECT_EQ(straight->GetCurvePath().getBounds(), (juce::Rectangle<float>{26, 6, 48, 48}));
    EXPECT_TRUE(Near(PaintOf(*straight).getPixelAt(50, 30), kWhite)) << "a straight diagonal at the middle";

    // The probed point lies a quarter of the square in from its top-left corner: 26 + 12 = 38 and
    // 6 + 12 = 18. The centre must then be empty, since the line no longer crosses it.
    const juce::Image steep = PaintOf(*Curve("", 0.0f));
    EXPECT_TRUE(Near(steep.getPixelAt(38, 18), kWhite)) << "bowed toward the top-left corner";
    EXPECT_EQ(steep.getPixelAt(50, 30).getAlpha(), 0);

    // This is the same bow mirrored top to bottom, so y is counted from the lower edge: 54 - 12 =
    // 42.
    const juce::Image falling = PaintOf(*Curve(R"(rising="0")", 0.0f));
    EXPECT_TRUE(Near(falling.getPixelAt(38, 42), kWhite)) << "bowed toward the bottom-left corner";
}

// When the element is read, mReverse takes the value of rising and a reverse attribute in the XML
// has no effect, whichever way the two disagree.
TEST_F(CurveTest, RisingDecidesReverse)
{
    EXPECT_TRUE(Curve(R"(reverse="0")", 0.0f)->mReverse);
    EXPECT_FALSE(Curve(R"(rising="0" reverse="1")", 0.0f)->mReverse);
    auto curve = Curve("", 0.0f);
    // Going through the attribute table changes mRising alone, so mReverse keeps the true it got
    // when the element was read.
    curve->GetAttributesDescription().GetAttribute("rising").setter(*curve, AttributeValue(false));
    EXPECT_FALSE(curve->mRising);
    EXPECT_TRUE(curve->mReverse) << "the table's setter leaves reverse alone";
}

// A minimal concrete slider that keeps its value itself, with no parameter behind it.
class Unbound : public IUncontrolledSlider
{
public:
    Unbound(bool bipolar, int vertical) : IUncontrolledSlider("u")
    {
        mBipolar = bipolar;
        mVertical = vertical;
    }
    float GetValue() const override { return mValue; }
    void SetValue(float value) override
    {
        // Counting the calls tells a drag that wrote nothing from one that wrote the value already
        // there.
        ++writes;
        mValue = value;
    }
    int writes = 0;
};

TEST(UnboundSlider, VerticalDragsEditWithinTheRange)
{
    Unbound slider(false, 0);
    slider.setBounds(0, 0, 100, 100);
    slider.SetValue(0.2f);
    slider.mouseDown(MouseAt(slider, 10, 60));
    // Moving up 50 of the 100 pixels of height adds 0.5 to the 0.2 held at the press. The vertical
    // flag is 0 here, yet it is the vertical movement that edits.
    slider.mouseDrag(MouseAt(slider, 10, 10));
    EXPECT_NEAR(slider.GetValue(), 0.7f, 1e-5f);
    slider.mouseDrag(MouseAt(slider, 10, -200));
    EXPECT_EQ(slider.GetValue(), 1.0f);
    slider.mouseDrag(MouseAt(slider, 10, 500));
    EXPECT_EQ(slider.GetValue(), 0.0f) << "a unipolar slider stops at 0";

    Unbound bipolar(true, 0);
    bipolar.setBounds(0, 0, 100, 100);
    bipolar.mouseDown(MouseAt(bipolar, 10, 0));
    bipolar.mouseDrag(MouseAt(bipolar, 10, 500));
    // The same downward overshoot ends at -1 instead of 0, because a bipolar range extends below
    // its origin.
    EXPECT_EQ(bipolar.GetValue(), -1.0f);

    Unbound unpressed(false, 0);
    unpressed.setBounds(0, 0, 100, 100);
    unpressed.mouseDrag(MouseAt(unpressed, 10, -50));
    EXPECT_EQ(unpressed.writes, 0) << "no drag without a press";
    slider.mouseUp(MouseAt(slider, 10, 10));
    slider.mouseDrag(MouseAt(slider, 10, -50));
    EXPECT_EQ(slider.GetValue(), 0.0f) << "nor after the release";
}

TEST(UnboundSlider, TheBarGrowsFromItsOrigin)
{
    Unbound vertical(true, 1);
    vertical.setBounds(0, 0, 20, 100);
    vertical.SetValue(-0.5f);
    // The range -1 to 1 covers the 100 pixels of height, so the origin is at y = 50 and -0.5 ends
    // at y = 75. Row 70 is inside the bar, row 80 is past its end and row 40 is on the other side
    // of the origin.
    const juce::Image image = PaintOf(vertical);
    EXPECT_EQ(image.getPixelAt(10, 70), juce::Colour(0xFF00FFFFu));
    EXPECT_EQ(image.getPixelAt(10, 80).getAlpha(), 0);
    EXPECT_EQ(image.getPixelAt(10, 40).getAlpha(), 0);

    Unbound horizontal(false, 0);
    horizontal.setBounds(0, 0, 100, 20);
    horizontal.SetValue(0.3f);
    // A unipolar bar starts at the left edge: 0.3 of 100 pixels fills up to x = 30, between the
    // two probed points.
    const juce::Image bar = PaintOf(horizontal);
    EXPECT_EQ(bar.getPixelAt(20, 10), juce::Colour(0xFF00FFFFu));
    EXPECT_EQ(bar.getPixelAt(40, 10).getAlpha(), 0);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test

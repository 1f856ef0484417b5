// The modulation curve and the ribbon built from GUI XML over recording
// parameters: pointer hits and drags, gestures, the ribbon's spring back
// and its picture's hide timer fired by hand.

#include "jucecorvanelib/src/widgets/curves/ModulationCurve.h"
#include "jucecorvanelib/src/widgets/curves/Ribbon.h"
#include "jucecorvanelib/src/widgets/curves/tests/CurveTestSupport.h"

#include "jucecorvanelib/src/graphics/tests/ImageTestFiles.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// Parameters 10 to 13 hold the start level, the control point's x and y, and the end level. They
// start as a curve from (0, 0.2) to (1, 0.8) with its control point at (0.5, 0.5).
class ModulationCurveTest : public CurveBuildTest
{
protected:
    /** 110 × 120 pixels: one curve unit is 100 pixels both ways. */
    ModulationCurve* Build(int nbIds = 4, const std::string& colours = {})
    {
        std::string params;
        for (int i = 0; i < nbIds; ++i)
            params += R"(<multiple_params param=")" + std::to_string(10 + i) + R"("/>)";
        return BuildOne<ModulationCurve>(R"(<modulation-curve title="M" x="0" y="0" w="110" h="120" )" + colours +
                                             ">" + params + "</modulation-curve>",
                                         "M");
    }
    void SetUp() override
    {
        CurveBuildTest::SetUp();
        const float values[] = {0.2f, 0.5f, 0.5f, 0.8f};
        for (int i = 0; i < 4; ++i)
            generator.params[10 + i].value = values[i];
    }
    /** The pixel of a curve position. */
    static juce::Point<float> At(float x, float y) { return {(x + 0.055f) * 100.0f, (1.1f - y) * 100.0f}; }
    juce::MouseEvent Press(ModulationCurve& c, juce::Point<float> p) { return Mouse(c, p.x, p.y, kLeft); }
    // The first position is where the button went down, the second where the pointer is now.
    juce::MouseEvent Drag(ModulationCurve& c, juce::Point<float> from, juce::Point<float> to)
    {
        return Mouse(c, to.x, to.y, kLeft, from);
    }
    std::vector<std::string> Gestures() const
    {
        std::vector<std::string> out;
        // Keeps the gesture entries in the order they came and leaves out other kinds of edit.
        // Searching backwards from position 0 can match only at the start of the string, so this
        // is a prefix test.
        for (const std::string& edit : generator.edits)
            if (edit.rfind("begin", 0) == 0 || edit.rfind("end", 0) == 0)
                out.push_back(edit);
        return out;
    }
};

TEST_F(ModulationCurveTest, APressNearAPointMovesItToThePointerAndFarPressesDoNothing)
{
    ModulationCurve* curve = Build();
    ASSERT_NE(curve, nullptr);
    EXPECT_TRUE(curve->GetClickOnMouseDown());

    curve->mouseDown(Press(*curve, At(0.5f, 0.1f)));
    EXPECT_EQ(curve->GetSelected(), ModulationCurve::kNone) << "0.4 from the control point";
    curve->mouseUp(Press(*curve, At(0.5f, 0.1f)));
    EXPECT_TRUE(generator.values.empty());
    EXPECT_TRUE(Gestures().empty());

    // About 0.11 from the start point at (0, 0.2), which is near enough to take it. Only the level
    // follows the pointer; the start's x is not a parameter.
    curve->mouseDown(Press(*curve, At(0.05f, 0.3f)));
    EXPECT_EQ(curve->GetSelected(), ModulationCurve::kStart);
    EXPECT_NEAR(curve->GetStart(), 0.3f, 1e-4f) << "the level jumps to the pointer before any drag";
    EXPECT_EQ(Gestures(), (std::vector<std::string>{"begin 10"}));
    curve->mouseUp(Press(*curve, At(0.05f, 0.3f)));
    EXPECT_EQ(Gestures(), (std::vector<std::string>{"begin 10", "end 10"}));
    EXPECT_EQ(curve->GetSelected(), ModulationCurve::kNone);
}

TEST_F(ModulationCurveTest, DraggedPointsFollowThePointerInsideTheUnitSquare)
{
    ModulationCurve* curve = Build();
    ASSERT_NE(curve, nullptr);
    const juce::Point<float> end = At(1.0f, 0.8f);
    curve->mouseDown(Press(*curve, end));
    // The press may already write a level, so it is cleared to count the drag's writes alone.
    generator.values.clear();
    // The pointer also moves left to x = 0.6, but the end has no x parameter, so a single write to
    // 13 is expected.
    curve->mouseDrag(Drag(*curve, end, At(0.6f, 0.7f)));
    ASSERT_EQ(generator.values.size(), 1u) << "the end point writes only its level";
    EXPECT_EQ(generator.values[0].paramId, 13);
    EXPECT_NEAR(curve->GetEnd(), 0.7f, 1e-4f);
    EXPECT_FALSE(generator.values[0].notify);
    curve->mouseUp(Press(*curve, At(0.6f, 0.7f)));

    const juce::Point<float> control = At(0.5f, 0.5f);
    curve->mouseDown(Press(*curve, control));
    // Pixel 70 is 0.70 − 0.055 = 0.645 in curve units. Pixel −50 would be 1.1 + 0.5 = 1.6, which
    // is held at 1.
    curve->mouseDrag(Drag(*curve, control, {70.0f, -50.0f}));
    EXPECT_NEAR(curve->GetControlX(), 0.645f, 1e-4f);
    EXPECT_FLOAT_EQ(curve->GetControlY(), 1.0f) << "stops at the top";
    curve->mouseUp(Press(*curve, {70.0f, -50.0f}));
    // The control point has two parameters, so its gesture opens both before closing either, x
    // first each time.
    EXPECT_EQ(Gestures(), (std::vector<std::string>{"begin 13", "end 13", "begin 11", "begin 12", "end 11", "end 12"}));
}

TEST_F(ModulationCurveTest, PaintingUsesTheDeclaredColoursAndShortListsFail)
{
    ModulationCurve* invisible = Build();
    ASSERT_NE(invisible, nullptr);
    juce::Image image(juce::Image::ARGB, 110, 120, true);
    {
        // The block ends the Graphics object before the pixels are read.
        juce::Graphics g(image);
        invisible->Draw(g);
    }
    // Without declared colours nothing shows. Every third pixel both ways is enough to find a
    // stray line or background.
    for (int y = 0; y < 120; y += 3)
        for (int x = 0; x < 110; x += 3)
            ASSERT_EQ(image.getPixelAt(x, y).getAlpha(), 0) << x << "," << y;

    // Building again removes the first curve, so that pointer is finished with. The image can be
    // used again because the first drawing left it empty.
    ModulationCurve* curve = Build(4, R"(line-color="FFFF0000" background-color="FF000000")");
    ASSERT_NE(curve, nullptr);
    {
        juce::Graphics g(image);
        curve->Draw(g);
    }
    const juce::Point<int> start = curve->ToPixel(0.0f, 0.2f);
    EXPECT_EQ(image.getPixelAt(start.x, start.y), juce::Colour(0xFFFF0000u)) << "the start dot";
    // This pixel lies above the level 1 line, at y = 10, so the background also has to cover the
    // margin around the curve.
    EXPECT_EQ(image.getPixelAt(100, 5), juce::Colour(0xFF000000u)) << "the background";

    // One parameter is declared in the tag itself, where four are needed.
    EXPECT_FALSE(BuildComponents(R"(<modulation-curve title="M" x="0" y="0" w="10" h="10" param="1"/>)"));
    EXPECT_NE(BuildError().find("modulation-curve: 4 parameters expected, 1 declared"), std::string::npos)
        << BuildError();
}

// The ribbon drives parameter 5, which starts at its centre value 0.5, and shows a 20 × 20 white
// picture at the touch.
class RibbonTest : public CurveBuildTest
{
protected:
    Ribbon* Build(int width = 200)
    {
        const std::string image = Write("img/touch.png", PngBytes(juce::Colours::white, 20, 20));
        generator.params[5].value = 0.5f;
        return BuildOne<Ribbon>(R"(<ribbon title="R" x="0" y="0" w=")" + std::to_string(width) +
                                    R"(" h="20" param="5" image=")" + image + R"("/>)",
                                "R");
    }
    // −1 means nothing has been written yet, as real values lie in 0 … 1.
    float Last() const { return generator.values.empty() ? -1.0f : generator.values.back().value; }
};

TEST_F(RibbonTest, PressesNearTheEdgesStartAtTheEdgesAndDragsMoveRelativeToThePress)
{
    Ribbon* ribbon = Build();
    ASSERT_NE(ribbon, nullptr);
    struct Case
    {
        float press;
        int start;
        float dragTo;
        float value;
    };
    // The values fit 0.5 + 0.5 × (pointer − start) / 199: from 100 to 199 that is 0.5 + 0.5 × 99 /
    // 199 = 0.7487. Starting at the edge is what lets a drag reach the limits, since from 3 itself
    // it would end near 0.992. Pointer 250 counts as 199, hence the same result.
    const std::vector<Case> cases{{3.0f, 0, 199.0f, 1.0f}, {197.0f, 200, 0.0f, 0.0f}, {100.0f, 100, 199.0f, 0.7487f},
                                  {100.0f, 100, 250.0f, 0.7487f}};
    for (const Case& c : cases)
    {
        ribbon->mouseDown(Mouse(*ribbon, c.press, 10.0f, kLeft));
        EXPECT_EQ(ribbon->GetPressX(), c.start) << c.press;
        ribbon->mouseDrag(Mouse(*ribbon, c.dragTo, 10.0f, kLeft, {c.press, 10.0f}));
        EXPECT_NEAR(Last(), c.value, 1e-3f) << c.press << " → " << c.dragTo;
        // Drag writes ask for a notification, unlike the spring back checked in the next test.
        EXPECT_TRUE(generator.values.back().notify);
        ribbon->mouseUp(Mouse(*ribbon, c.dragTo, 10.0f, kLeft));
    }
}

TEST_F(RibbonTest, TheReleaseSpringsBackAtOnceAndThePictureHidesAtTheTick)
{
    Ribbon* ribbon = Build();
    ASSERT_NE(ribbon, nullptr);
    EXPECT_FALSE(ribbon->IsPictureVisible());
    ribbon->mouseDown(Mouse(*ribbon, 60.0f, 10.0f, kLeft));
    EXPECT_TRUE(ribbon->IsPictureVisible());
    // The release writes the centre value straight away but only starts the timer that hides the
    // picture.
    ribbon->mouseUp(Mouse(*ribbon, 60.0f, 10.0f, kLeft));
    EXPECT_FLOAT_EQ(Last(), 0.5f) << "a press without a drag still springs back";
    EXPECT_FALSE(generator.values.back().notify);
    EXPECT_EQ(generator.edits.front(), "begin 5");
    EXPECT_EQ(generator.edits.back(), "end 5");
    EXPECT_TRUE(ribbon->IsPictureVisible()) << "not before the tick";
    EXPECT_TRUE(ribbon->IsHideTimerRunning());
    // The picture shifts left by its own width times the position, so it stays inside the strip:
    // 60 − 6.03 is cut to 53. At the left edge the shift is 0, at the right edge the full 20.
    EXPECT_EQ(ribbon->PictureX(), static_cast<int>(60.0f - 60.0f / 199.0f * 20.0f)) << "at the press point";
    // The tick is called directly, so the test need not wait. It hides the picture and forgets the
    // press; −1 means no press.
    ribbon->timerCallback();
    EXPECT_FALSE(ribbon->IsPictureVisible());
    EXPECT_EQ(ribbon->GetPressX(), -1);

    // Stored first and reported after, as when a host changes the parameter with no pointer down.
    generator.params[5].value = 0.8f;
    ribbon->UpdateViewFromModel(5);
    EXPECT_TRUE(ribbon->IsPictureVisible()) << "automation while idle";
    // 159.2 − 16 is cut to 143.
    EXPECT_EQ(ribbon->PictureX(), static_cast<int>(199.0f * 0.8f - 20.0f * 0.8f)) << "at 80 % of the travel";
    // The value is still 0.8, so this tick must leave the picture alone. Only a return to the
    // centre starts the timer that hides it.
    ribbon->timerCallback();
    EXPECT_TRUE(ribbon->IsPictureVisible()) << "away from the centre it stays";
    generator.params[5].value = 0.5f;
    ribbon->UpdateViewFromModel(5);
    EXPECT_TRUE(ribbon->IsHideTimerRunning());
    EXPECT_TRUE(ribbon->IsPictureVisible());
    ribbon->timerCallback();
    EXPECT_FALSE(ribbon->IsPictureVisible());

    // Starts transparent, so alpha 0 at the middle shows that the hidden picture was not drawn.
    juce::Image image(juce::Image::ARGB, 200, 20, true);
    juce::Graphics g(image);
    ribbon->Draw(g);
    EXPECT_EQ(image.getPixelAt(100, 10).getAlpha(), 0) << "hidden: nothing drawn";
}

TEST_F(RibbonTest, AOnePixelStripAndBadDeclarations)
{
    // A 200-pixel strip divides by its width less one, 199. With one pixel that divisor would be
    // 0, so the result is checked to be finite and within 0 … 1.
    Ribbon* thin = Build(1);
    ASSERT_NE(thin, nullptr);
    thin->mouseDown(Mouse(*thin, 0.0f, 10.0f, kLeft));
    // The pointer leaves the strip on the right, where it must be held back as on a wide one.
    thin->mouseDrag(Mouse(*thin, 5.0f, 10.0f, kLeft, {0.0f, 10.0f}));
    EXPECT_TRUE(std::isfinite(Last()));
    EXPECT_GE(Last(), 0.0f);
    EXPECT_LE(Last(), 1.0f);
    thin->mouseUp(Mouse(*thin, 5.0f, 10.0f, kLeft));

    struct Case
    {
        std::string attributes;
        std::string message;
    };
    // The first case leaves the attribute out; the second names a file that was never written, and
    // the message must give both the file and the ribbon.
    const std::vector<Case> cases{{"", "Attribute (image) required not defined"},
                                  {R"(image="missing.png")", "Can't find image missing.png for ribbon R"}};
    for (const Case& c : cases)
    {
        EXPECT_FALSE(BuildComponents(R"(<ribbon title="R" x="0" y="0" w="20" h="20" param="5" )" + c.attributes + "/>"));
        EXPECT_NE(BuildError().find(c.message), std::string::npos) << BuildError();
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

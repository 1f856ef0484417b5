// Custom shapes and window resizers built by the UI builder from GUI files:
// the shape's build errors, corners and border as values, and the resizer
// growing and shrinking a real root view, waiting for it, and re-applying
// after a resolution change.

#include "jucecorvanelib/src/DeclarativeUI/ViewComp.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"
#include "jucecorvanelib/src/graphics/IOpenGLRenderState.h"
#include "jucecorvanelib/src/widgets/CustomShapedComponent.h"
#include "jucecorvanelib/src/widgets/WindowResizerButton.h"
#include "jucecorvanelib/src/widgets/WindowResizerButtonControlled.h"
#include "jucecorvanelib/src/widgets/generalSliders/tests/GeneralSliderTestSupport.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// Writes the points one after another in the order given, which is the order the shape connects
// them in. It always writes both coordinates, so a case with a missing one spells out its XML by
// hand.
std::string Points(std::initializer_list<std::pair<int, int>> points)
{
    std::string text;
    for (const auto& [x, y] : points)
        text += "<point x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/>";
    return text;
}

/** Path elements as text, one per element: "m x y", "l x y", "c x1 y1 x2 y2 x3 y3", "z". */
std::vector<std::string> Elements(const juce::Path& path)
{
    std::vector<std::string> out;
    // One decimal is enough to tell the points apart and hides small float differences, so 4.48
    // and 4.5 both read "4.5".
    const auto p = [](float v) { return juce::String(v, 1).toStdString(); };
    // The iterator holds no element until next() has been called, so the call sits in the
    // condition and also ends the loop.
    for (juce::Path::Iterator it(path); it.next();)
    {
        switch (it.elementType)
        {
            case juce::Path::Iterator::startNewSubPath: out.push_back("m " + p(it.x1) + " " + p(it.y1)); break;
            case juce::Path::Iterator::lineTo: out.push_back("l " + p(it.x1) + " " + p(it.y1)); break;
            // The first two pairs are the control points, the third is where the curve ends.
            case juce::Path::Iterator::cubicTo:
                out.push_back("c " + p(it.x1) + " " + p(it.y1) + " " + p(it.x2) + " " + p(it.y2) + " " + p(it.x3) +
                              " " + p(it.y3));
                break;
            case juce::Path::Iterator::closePath: out.push_back("z"); break;
            // Among JUCE's path elements only the quadratic curve is left for this branch. It
            // shows as "?", so an unexpected one makes the comparison fail instead of being
            // dropped.
            default: out.push_back("?"); break;
        }
    }
    return out;
}

class ShapeTest : public BuilderTest
{
protected:
    // Builds one shape titled T in a fresh GUI and returns null if the build fails. The points in
    // these tests use the same range as the default size of 100 by 50, so path coordinates can be
    // compared directly.
    CustomShapedComponent* BuildShape(const std::string& attributes, const std::string& points, int w = 100,
                                      int h = 50)
    {
        // Drops the previous builder and components. A shape returned by an earlier call is gone
        // after this, so tests finish checking one shape before they build the next.
        builder.reset();
        root.DeleteAllNamedChildren();
        if (!Build(Gui("<custom-shaped-component title=\"T\" x=\"0\" y=\"0\" w=\"" + std::to_string(w) + "\" h=\"" +
                       std::to_string(h) + "\" " + attributes + ">" + points + "</custom-shaped-component>")))
            return nullptr;
        return dynamic_cast<CustomShapedComponent*>(Find("T"));
    }
};

TEST_F(ShapeTest, TooFewPointsOrAnUnknownEndCapStopTheBuild)
{
    const std::string few = "CustomShapedComponent T needs at least 2 points to be drawn, 3 points if closed";
    struct Case
    {
        std::string attributes;
        std::string points;
        std::string error;
    };
    // Without the attribute a shape is closed, so two points are too few in the first case but
    // enough for an open line. An unknown end cap stops only an open shape; on the closed triangle
    // it is accepted.
    for (const Case& c : {Case{"", Points({{0, 0}, {10, 10}}), few},
                          Case{"closed-shape=\"false\"", Points({{0, 0}}), few},
                          Case{"closed-shape=\"false\"", Points({{0, 0}, {100, 50}}), ""},
                          Case{"closed-shape=\"false\" end-cap-style=\"x\"", Points({{0, 0}, {100, 50}}),
                               "CustomShapedComponent T has invalid end-cap-style : x"},
                          Case{"end-cap-style=\"x\"", Points({{0, 0}, {100, 0}, {100, 50}}), ""},
                          Case{"", "<point x=\"1\"/><point x=\"2\" y=\"2\"/><point x=\"3\" y=\"3\"/>",
                               "Attribute (y) required not defined"}})
    {
        // The cases share the same assertions, so the trace names the attributes and points of the
        // one that failed.
        SCOPED_TRACE(c.attributes + c.points);
        CustomShapedComponent* shape = BuildShape(c.attributes, c.points);
        if (c.error.empty())
        {
            ASSERT_NE(shape, nullptr) << Error();
            EXPECT_FALSE(shape->GetScaledPath().isEmpty());
        }
        else
        {
            EXPECT_EQ(shape, nullptr);
            EXPECT_NE(Error().find(c.error), std::string::npos) << Error();
        }
    }
    CustomShapedComponent* line = BuildShape("closed-shape=\"false\" end-cap-style=\"rounded\"",
                                             Points({{0, 0}, {100, 50}}));
    ASSERT_NE(line, nullptr) << Error();
    // An open shape passes through its points unchanged and has no closing "z".
    EXPECT_EQ(Elements(line->GetScaledPath()), (std::vector<std::string>{"m 0.0 0.0", "l 100.0 50.0"}));
    EXPECT_EQ(line->GetEndCapStyle(), juce::PathStrokeType::rounded);
}

TEST_F(ShapeTest, CubicCornersTakeTheFourFormsOfARectangle)
{
    // With a size of 10 each corner is cut 10 before and after its point. The corner at (0, 0)
    // runs from (0, 10) to (10, 0), so the top edge is left with the stretch from x 10 to x 90.
    // The path starts at the end of the left edge, which the closing "z" then draws.
    CustomShapedComponent* shape = BuildShape("cubic-rounded-corners=\"1\" rounded-corners-size=\"10\"",
                                              Points({{0, 0}, {100, 0}, {100, 50}, {0, 50}}));
    ASSERT_NE(shape, nullptr) << Error();
    EXPECT_EQ(Elements(shape->GetScaledPath()), (std::vector<std::string>{
                                                    "m 0.0 10.0",
                                                    "c 0.0 4.5 4.5 0.0 10.0 0.0",
                                                    "l 90.0 0.0",
                                                    "c 95.5 0.0 100.0 4.5 100.0 10.0",
                                                    "l 100.0 40.0",
                                                    "c 100.0 45.5 95.5 50.0 90.0 50.0",
                                                    "l 10.0 50.0",
                                                    "c 4.5 50.0 0.0 45.5 0.0 40.0",
                                                    "z",
                                                }));
    // Both sides double, so every coordinate of the first curve doubles as well: its end moves
    // from (10, 0) to (20, 0). The rounding size is scaled with the shape and does not stay at 10
    // pixels.
    shape->setSize(200, 100);
    EXPECT_EQ(Elements(shape->GetScaledPath())[1], "c 0.0 9.0 9.0 0.0 20.0 0.0") << "stretched with the size";
}

TEST_F(ShapeTest, ACornerNoRuleCoversIsPassedThroughAndReversedFormsSwapTheirEnds)
{
    // The first point is the corner, and the curve starts on the side of the second point and ends
    // on the side of the third. The rectangle's top left corner is the same corner with those two
    // exchanged, so its start and end are exchanged too.
    const auto corner = CustomShapedComponent::ComputeCubicCorner({0, 0}, {100, 0}, {0, 50}, 10.0f);
    ASSERT_TRUE(corner.has_value()) << "rule 2, G1 reversed";
    EXPECT_EQ(corner->start, juce::Point<float>(10, 0));
    EXPECT_EQ(corner->end, juce::Point<float>(0, 10));
    // The three points lie on one straight line, so there is nothing to round and no corner comes
    // back.
    EXPECT_FALSE(CustomShapedComponent::ComputeCubicCorner({50, 0}, {0, 0}, {100, 0}, 10.0f).has_value());

    CustomShapedComponent* shape = BuildShape("cubic-rounded-corners=\"1\" rounded-corners-size=\"10\"",
                                              Points({{0, 0}, {50, 0}, {100, 0}, {100, 50}, {0, 50}}));
    ASSERT_NE(shape, nullptr) << Error();
    // Element 0 is the starting point and element 1 the curve of the first corner, so element 2
    // leads to the point in the middle of the top edge. It has to stay in the path although it
    // gets no curve.
    EXPECT_EQ(Elements(shape->GetScaledPath())[2], "l 50.0 0.0") << "the middle point, without a curve";
}

TEST_F(ShapeTest, TheBorderIsAtLeastATenthOfAPixelAndDoubledWhenClosed)
{
    const std::string border = "border=\"1\" border-thickness=\"0.05\" border-color=\"FFFF0000\"";
    CustomShapedComponent* closed = BuildShape(border, Points({{0, 0}, {100, 0}, {100, 50}}));
    ASSERT_NE(closed, nullptr) << Error();
    // The minimum applies before the doubling: 0.05 is raised to 0.1 and then becomes 0.2. In the
    // other order the result would be 0.1, the same as for the open shape.
    EXPECT_FLOAT_EQ(closed->GetBorderStrokeWidth(), 0.2f);
    CustomShapedComponent* open = BuildShape("closed-shape=\"false\" " + border, Points({{0, 0}, {100, 50}}));
    ASSERT_NE(open, nullptr) << Error();
    EXPECT_FLOAT_EQ(open->GetBorderStrokeWidth(), 0.1f);
    EXPECT_FALSE(open->GetShape().ToPath().isEmpty()) << "an open shape's outline is its stroke";
    CustomShapedComponent* plain = BuildShape("closed-shape=\"false\"", Points({{0, 0}, {100, 50}}));
    ASSERT_NE(plain, nullptr) << Error();
    // Without a border there is no stroke, and an open line has no area of its own, so its outline
    // is empty.
    EXPECT_TRUE(plain->GetShape().ToPath().isEmpty());
}

TEST_F(ShapeTest, TheInsideIsFilledAndTheOutsideLeftAlone)
{
    // The slanted edge runs from (100, 0) to (0, 50). The point (10, 10) lies well inside it and
    // (90, 40) well beyond it, both far enough from the edge not to depend on antialiasing.
    CustomShapedComponent* shape = BuildShape("bg-color=\"FF0000FF\"", Points({{0, 0}, {100, 0}, {0, 50}}));
    ASSERT_NE(shape, nullptr) << Error();
    // Cleared on creation, so an alpha of 0 later means that nothing was drawn there.
    juce::Image image(juce::Image::ARGB, 100, 50, true);
    {
        // The graphics object ends with this block, so drawing is finished before the pixels are
        // read.
        juce::Graphics g(image);
        shape->Draw(g);
    }
    EXPECT_EQ(image.getPixelAt(10, 10).getARGB(), 0xFF0000FFu);
    EXPECT_EQ(image.getPixelAt(90, 40).getAlpha(), 0);
}

TEST_F(ShapeTest, AShapeWithoutASizeAtLoadStaysEmpty)
{
    // The builder refuses a zero size; a layout may still give one.
    CustomShapedComponent shape("T", {{0, 0}, {100, 0}, {100, 50}}, true);
    shape.setSize(0, 50);
    // This is the step that sets up the shape from its size at load. With a width of 0 it produces
    // no path, and the valid size given afterwards does not make up for it.
    shape.UpdateAfterChildrenLoading();
    shape.setSize(100, 50);
    EXPECT_TRUE(shape.GetScaledPath().isEmpty());
}

/** The render state of a root view that may not exist yet. */
class LateRootState : public IOpenGLRenderState
{
public:
    // A scale of 1 lets the tests add the resize amounts without conversion.
    float GetViewScale() const override { return 1.0f; }
    juce::OpenGLShaderProgram* GetShaderProgram(const std::string&) override { return nullptr; }
    juce::OpenGLContext* GetOpenGLContext() override { return nullptr; }
    juce::Component* GetRootView() const override { return root; }
    // Null until a test sets it. The state only points to the view, and GetRootView reads the
    // pointer again on each call, so the button can find a view that appears later.
    juce::Component* root = nullptr;
};

class ResizerTest : public BuilderTest
{
protected:
    WindowResizerButton* BuildResizer(const std::string& attributes, const std::string& sections = {})
    {
        // The builder gets the fixture's view instead of the usual root, so the button has a real
        // root view to resize.
        builder = std::make_unique<TestBuilder>(&presetManager, &midi, &view, 0);
        if (!Build(Gui("<windowresizerbutton title=\"R\" x=\"0\" y=\"0\" w=\"20\" h=\"20\" " + attributes + "/>",
                       sections)))
            return nullptr;
        return dynamic_cast<WindowResizerButton*>(Find("R"));
    }

    ViewComp view{"View"};
};

TEST_F(ResizerTest, OnGrowsTheViewByTheScaledAmountsAndOffShrinksIt)
{
    WindowResizerButton* button = BuildResizer("width-resize=\"200\" height-resize=\"100\"");
    ASSERT_NE(button, nullptr) << Error();
    ASSERT_EQ(builder->windowResizerButtons, std::vector<SmartComponent*>{button});
    // The amounts are multiplied by the view scale: 200 becomes 300 and 100 becomes 150, which
    // takes 400 by 300 to 700 by 450. Switching off takes away the same scaled amounts and
    // restores the start size.
    view.SetViewScale(1.5f);
    view.SetSize(400, 300);
    button->SetToggleState(true);
    EXPECT_EQ(view.getWidth(), 700);
    // The height is checked as the one requested of the view, unlike the width, which is read from
    // the component.
    EXPECT_EQ(view.GetRequestedHeight(), 450);
    button->SetToggleState(false);
    EXPECT_EQ(view.getWidth(), 400);
    EXPECT_EQ(view.GetRequestedHeight(), 300);
}

TEST_F(ResizerTest, ZeroAmountsToggleWithoutResizing)
{
    // Neither amount is given, so both default to zero. The toggle still has to change its state.
    WindowResizerButton* button = BuildResizer("");
    ASSERT_NE(button, nullptr) << Error();
    view.SetSize(400, 300);
    button->SetToggleState(true);
    EXPECT_TRUE(button->GetToggleState());
    EXPECT_EQ(view.getWidth(), 400);
    EXPECT_EQ(view.GetRequestedHeight(), 300);
}

TEST_F(ResizerTest, WithoutARootViewTheResizeWaitsForIt)
{
    // Made by hand instead of by the builder, so the test decides when a root view exists. The
    // pair holds the extra width and height.
    WindowResizerButton button("R", true, {200, 100});
    LateRootState state;
    button.SetScaleSource(&state);
    // Has to come before the toggle: until this call the button does not react to its own state
    // changes, and nothing would be pending.
    button.InitAfterAllGUILoaded();
    button.SetToggleState(true);
    EXPECT_TRUE(button.IsResizePending());
    EXPECT_TRUE(button.isTimerRunning());
    EXPECT_EQ(button.getTimerInterval(), WindowResizerButton::kRetryMs);
    // The tick is called directly, so the test needs neither a message loop nor real waiting time.
    button.timerCallback();
    EXPECT_TRUE(button.IsResizePending()) << "still no view";

    ViewComp late("Late");
    late.SetSize(400, 300);
    state.root = &late;
    // The first tick that finds a view applies the waiting resize: 400 by 300 becomes 600 by 400.
    button.timerCallback();
    EXPECT_FALSE(button.IsResizePending());
    EXPECT_EQ(late.getWidth(), 600);
    EXPECT_EQ(late.GetRequestedHeight(), 400);
    // A resize applied a second time would give a width of 800.
    button.timerCallback();
    EXPECT_EQ(late.getWidth(), 600) << "later ticks do nothing";
}

TEST_F(ResizerTest, AnOffBeforeTheViewAppearsCancelsTheWaitingOn)
{
    WindowResizerButton button("R", true, {200, 100});
    LateRootState state;
    button.SetScaleSource(&state);
    button.InitAfterAllGUILoaded();
    button.SetToggleState(true);
    // Nothing has been enlarged yet, so switching off only drops the pending request. Taken as a
    // normal shrink it would leave the late view 200 wide.
    button.SetToggleState(false);
    EXPECT_FALSE(button.IsResizePending());
    ViewComp late("Late");
    late.SetSize(400, 300);
    state.root = &late;
    button.timerCallback();
    EXPECT_EQ(late.getWidth(), 400) << "never shrunk below the size it never grew from";
}

TEST_F(ResizerTest, AButtonAlreadyOnWhenTheGuiIsBuiltEnlargesOnce)
{
    WindowResizerButton button("R", true, {50, 20});
    button.SetScaleSource(&view.GetRenderState());
    view.SetSize(300, 200);
    // The state is on, but no resize follows yet; the enlargement is left to the initialisation
    // below.
    button.SetToggleState(true);
    EXPECT_EQ(view.getWidth(), 300) << "not listening to itself before the GUI is built";
    // Finds the button already on and enlarges then: 300 by 200 becomes 350 by 220.
    button.InitAfterAllGUILoaded();
    EXPECT_EQ(view.getWidth(), 350);
    EXPECT_EQ(view.GetRequestedHeight(), 220);
    button.SetToggleState(false);
    // Back at exactly 300, which shows that the amount was added only once. After two additions
    // one shrink would leave 350.
    EXPECT_EQ(view.getWidth(), 300);
}

TEST_F(ResizerTest, AResolutionChangeAppliesItsSizeThenTheEnlargement)
{
    WindowResizerButton* button = BuildResizer("width-resize=\"50\" height-resize=\"20\"");
    ASSERT_NE(button, nullptr) << Error();
    // The resolution is put straight into the builder's context, so the GUI text needs no
    // declaration for it. Its size is 300 by 200.
    builder->GetContext().resolutions = {{"100%", "100%", 300, 200}};
    builder->SetResolution("100%");
    ASSERT_EQ(view.getWidth(), 300);
    button->SetToggleState(true);
    // An unrelated size, to show that the resolution replaces the current size before the
    // enlargement is added: 300 plus 50 gives 350, not 950.
    view.SetSize(900, 900);
    builder->SetResolution("100%");
    EXPECT_EQ(view.getWidth(), 350);
    EXPECT_EQ(view.GetRequestedHeight(), 220);
    button->SetToggleState(false);
    // With the button off, applying the resolution again must not bring the enlargement back.
    builder->SetResolution("100%");
    EXPECT_EQ(view.getWidth(), 300) << "off: the resolution's size alone";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// The same resizing with the button's state tied to parameter 1 of the generator. The parameter
// and the button have to stay in step in both directions.
class ControlledResizerTest : public GeneralSliderTest
{
protected:
    WindowResizerButtonControlled* BuildResizer(const std::string& attributes)
    {
        // The builder takes the generator, so the button reads and writes the same parameters the
        // tests look at.
        builder = std::make_unique<SliderBuilder>(generator, &presetManager, &midi, &view);
        if (!Build(DeclarativeUI::Test::Gui("<windowresizerbuttoncontrolled title=\"R\" x=\"0\" y=\"0\" w=\"20\" "
                                            "h=\"20\" param=\"1\" " +
                                            attributes + "/>")))
            return nullptr;
        return dynamic_cast<WindowResizerButtonControlled*>(Find("R"));
    }

    DeclarativeUI::ViewComp view{"View"};
};

TEST_F(ControlledResizerTest, TheParameterAndAClickResizeAndAClickWritesTheParameter)
{
    view.SetSize(400, 300);
    WindowResizerButtonControlled* button = BuildResizer("width-resize=\"200\" height-resize=\"100\"");
    ASSERT_NE(button, nullptr) << Error();
    ASSERT_EQ(builder->windowResizerButtons, std::vector<DeclarativeUI::SmartComponent*>{button});
    view.SetViewScale(1.5f);
    // The size is set once more after the scale, so the amounts are added to a known 400 by 300.
    view.SetSize(400, 300);

    generator.params[1].value = 1.0f;
    // Changing the stored value alone does nothing visible; the button has to be told which
    // parameter changed. It then switches on and adds 300 and 150, the amounts at scale 1.5.
    button->UpdateViewFromModel(1);
    EXPECT_TRUE(button->GetToggleState());
    EXPECT_EQ(view.getWidth(), 700);
    EXPECT_EQ(view.GetRequestedHeight(), 450);

    // Stands for the click. It works the other way round: the button changes first, then writes 0
    // to the parameter and shrinks the view.
    button->SetToggleState(false);
    EXPECT_EQ(generator.params[1].value, 0.0f) << "the state is stored in the parameter";
    EXPECT_EQ(view.getWidth(), 400);
    EXPECT_EQ(view.GetRequestedHeight(), 300);
}

TEST_F(ControlledResizerTest, AParameterOnAtLoadEnlargesOnceAndAgainAfterAResolutionChange)
{
    // Set before the build, and no update call follows, so the button has to take its state from
    // the parameter while the GUI is built.
    generator.params[1].value = 1.0f;
    view.SetSize(300, 200);
    WindowResizerButtonControlled* button = BuildResizer("width-resize=\"50\" height-resize=\"20\"");
    ASSERT_NE(button, nullptr) << Error();
    EXPECT_TRUE(button->GetToggleState());
    EXPECT_EQ(view.getWidth(), 350);
    EXPECT_EQ(view.GetRequestedHeight(), 220);

    builder->GetContext().resolutions = {{"100%", "100%", 300, 200}};
    // The resolution sets 300 by 200 again and the enlargement follows once. Adding it to the
    // already enlarged view would give 400.
    builder->SetResolution("100%");
    EXPECT_EQ(view.getWidth(), 350);
    EXPECT_EQ(view.GetRequestedHeight(), 220);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

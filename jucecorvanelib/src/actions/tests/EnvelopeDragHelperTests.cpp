// The envelope editors' drag helpers built from GUI files: scrolling the
// time ruler while a point is dragged near an edge, keeping the point under
// the pointer, stopping, and the rightmost envelope end for the zoom.

#include "jucecorvanelib/src/actions/MouseBoundsScroll.h"
#include "jucecorvanelib/src/actions/MultiEnvAutoZoom.h"
#include "jucecorvanelib/src/actions/tests/ActionTestSupport.h"
#include "jucecorvanelib/src/widgets/DraggablePoint.h"
#include "jucecorvanelib/src/widgets/IMouseBoundsScrollComp.h"
#include "jucecorvanelib/src/widgets/rulers/TimeRuler.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

/** An editor with two points (index 1 about 10 pixels wide); it reports
    the drag state the test sets and counts the point drags it hears. */
class ScrollEditor : public SmartComponent, public IMouseBoundsScrollComp, public DraggablePoint::Owner
{
public:
    // Gives the editor its points with itself as their owner, so their drags come back through
    // OnPointDragged. The point names are built from the editor's name, which keeps those of two
    // editors apart.
    explicit ScrollEditor(const std::string& name) : SmartComponent(name)
    {
        for (int i = 0; i < 2; ++i)
        {
            mPoints.push_back(std::make_unique<DraggablePoint>(name + "_pt" + std::to_string(i), this, i, 100, 20));
            // The reference size: the resting diameter, half of which is 5.
            mPoints.back()->setSize(DraggablePoint::kReferenceSize, DraggablePoint::kReferenceSize);
            // This only makes the point a child; the vector owns it. The vector is destroyed
            // before the component base, and each point leaves the child list as it goes.
            addAndMakeVisible(*mPoints.back());
        }
    }
    // Only index 1 yields a point. Index 0 is refused although a point exists there, and -1 or 2
    // give null as well.
    juce::Component* GetDraggedComponent(int index) override
    {
        return index > 0 && index < static_cast<int>(mPoints.size()) ? mPoints[static_cast<std::size_t>(index)].get()
                                                                      : nullptr;
    }
    void OnPointDragged(DraggablePoint&, int index, juce::Point<int>, const juce::MouseEvent&) override
    {
        dragged.push_back(index);
    }
    // The fraction that the auto-zoom tests expect to be compared between editors.
    float GetReferenceRatio() const override { return ratio; }
    // No range check: callers pass 0 or 1.
    DraggablePoint& Point(int index) { return *mPoints[static_cast<std::size_t>(index)]; }

    // The indexes of the dragged points in the order they were reported.
    std::vector<int> dragged;
    float ratio = 0.0f;

private:
    std::vector<std::unique_ptr<DraggablePoint>> mPoints;
};

// The initialiser registers the scroll_editor tag as a side effect, once per program, so that the
// GUI text of the tests can create the editor by name.
const bool kRegistered = [] {
    UIBuilder::GetWidgetFactory().Register("scroll_editor", [](XmlNode& node, const std::string& name, UIBuilder&, bool&) {
        auto editor = std::make_unique<ScrollEditor>(name);
        // Optional: the drag tests leave the attribute out, since only the auto-zoom tests use the
        // ratio.
        editor->ratio = XMLUtils::GetAttribute<float>("ratio", &node, nullptr, 0.0f, 1.0f);
        return editor;
    });
    return true;
}();

// Fixture for the scroll helper "M", which links the editor "ED" with the ruler "TR". The ruler
// lies in a view 300 pixels wide and is itself 900 wide, so its x can run from 0 down to -600.
class EnvelopeDragHelpers : public ActionTest
{
protected:
    void SetUp() override
    {
        ActionTest::SetUp();
        ASSERT_TRUE(kRegistered);
        // A fatal failure in SetUp keeps the test body from running, so the tests may use ruler
        // and editor without checking them for null.
        ASSERT_TRUE(BuildActions("<mouseboundsscroll title=\"M\" dragged-comp=\"ED\" time-ruler=\"TR\"/>", {},
                                 "<label title=\"View\" x=\"0\" y=\"0\" w=\"300\" h=\"100\"><timeruler title=\"TR\" "
                                 "x=\"0\" y=\"0\" w=\"300\" h=\"40\" max_time=\"10\" ruler_height=\"20\" "
                                 "default_zoom=\"3\"/></label><scroll_editor title=\"ED\" x=\"0\" y=\"0\" w=\"300\" "
                                 "h=\"50\"/><label title=\"L\" x=\"0\" y=\"0\" w=\"5\" h=\"5\"/>"))
            << recording->GetLastError();
        ruler = dynamic_cast<TimeRuler*>(&Component("TR"));
        editor = dynamic_cast<ScrollEditor*>(&Component("ED"));
        ASSERT_NE(ruler, nullptr);
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(ruler->GetVisibleWidth(), 300);
        // The visible 300 pixels times the default zoom of 3. The positions used by the tests
        // count on this width.
        ASSERT_EQ(ruler->getWidth(), 900);
    }
    /** The ruler at x, the point 1 dragged at editor x. */
    void Place(int rulerX, int pointX)
    {
        // ScrollBy takes a distance, so the current x is subtracted: from -297 to -300 it scrolls
        // by -3. The next line checks that the requested place was reached and not clamped.
        ruler->ScrollBy(rulerX - ruler->getX());
        ASSERT_EQ(ruler->getX(), rulerX);
        DraggablePoint& point = editor->Point(1);
        // Sets the state the helper reads from the editor: the x in the editor's own coordinates,
        // the dragged index, and an event that carries the point rather than the editor.
        editor->SetDragState(pointX, 1,
                             MakeMouseEvent({5.0f, 5.0f, &point, 2.0f, 2.0f, juce::ModifierKeys::leftButtonModifier}));
    }
    // Sends a drag to the editor itself, which the scroll helper hears and answers by starting its
    // timer.
    void Drag() { editor->mouseDrag(MakeMouseEvent({5.0f, 5.0f, editor, 2.0f, 2.0f, juce::ModifierKeys::leftButtonModifier})); }
    MouseBoundsScroll& Scroll() { return Action<MouseBoundsScroll>("M"); }

    // Neither pointer owns its component; a test that deletes one has to clear the pointer too.
    TimeRuler* ruler = nullptr;
    ScrollEditor* editor = nullptr;
};

// Checks the computed step and then the movement of a single tick, for both edges, the middle and
// the end of the scroll range.
TEST_F(EnvelopeDragHelpers, APointNearAnEdgeScrollsTheRulerByTheMissingDistance)
{
    // The point's place in the view is pointX + rulerX, and rulerAfter is rulerX plus the step.
    struct Case
    {
        int rulerX;
        int pointX;
        int step;
        int rulerAfter;
    };
    // A point needs 5 pixels, half its size, to each edge. At the left, 302 - 300 = 2, so 3 are
    // missing. At the right, 598 - 300 = 298, and 298 + 5 passes 300 by 3, so the step is -3. In
    // the second case 3 are missing too, but the ruler is only 1 pixel away from 0.
    const std::vector<Case> cases = {
        {-300, 302, 3, -297}, // visible at 2, half a point is 5
        {-1, 3, 1, 0},        // clamped so the ruler stays inside the view
        {0, 3, 0, 0},         // nothing left to scroll
        {-300, 450, 0, -300}, // in the middle of the view
        {-300, 598, -3, -303}, // near the right edge
    };
    for (const Case& c : cases)
    {
        Place(c.rulerX, c.pointX);
        // Computing the step does not move the ruler; the tick below does.
        EXPECT_EQ(Scroll().ComputeStep(), c.step) << c.rulerX << " " << c.pointX;
        // The callback is run by hand with the timer stopped, so the result comes from one tick
        // and not from elapsed time.
        Scroll().stopTimer();
        Scroll().timerCallback();
        EXPECT_EQ(ruler->getX(), c.rulerAfter) << c.rulerX << " " << c.pointX;
    }
}

// Shows that the work is split over two ticks: the first scrolls and remembers its step, and the
// second uses that step to bring the point along.
TEST_F(EnvelopeDragHelpers, ATickMovesThePointsDragOriginWithTheViewAndDragsIt)
{
    Place(-300, 302);
    Scroll().timerCallback();
    EXPECT_EQ(ruler->getX(), -297);
    EXPECT_EQ(Scroll().GetStep(), 3);
    EXPECT_TRUE(editor->dragged.empty()) << "nothing had scrolled under the point yet";
    // Read between the ticks, since the second one changes it.
    const int origin = editor->Point(1).GetDragOriginX();
    Scroll().timerCallback();
    // The origin moves by the opposite of the remembered step of 3, and the stored event is then
    // passed to point 1.
    EXPECT_EQ(editor->Point(1).GetDragOriginX(), origin - 3);
    EXPECT_EQ(editor->dragged, std::vector<int>{1}) << "the stored drag event reaches the point";
    // The point now stands at 302 - 297 = 5, exactly the room it needs, so no further step
    // follows.
    EXPECT_EQ(Scroll().GetStep(), 0);
}

// The helper's timer lives from the first drag of the editor to its mouse-up.
TEST_F(EnvelopeDragHelpers, DraggingRunsTheTimerUntilMouseUp)
{
    Place(-300, 302);
    Drag();
    EXPECT_TRUE(Scroll().isTimerRunning());
    // From -300 by the step of 3, without waiting for the timer.
    EXPECT_EQ(ruler->getX(), -297) << "the first drag ticks at once";
    editor->mouseUp(MakeMouseEvent({5.0f, 5.0f, editor, 2.0f, 2.0f, juce::ModifierKeys::leftButtonModifier}));
    EXPECT_FALSE(Scroll().isTimerRunning());
}

// The editor can disappear while the timer is running, so a tick has to notice that before it asks
// for the dragged point.
TEST_F(EnvelopeDragHelpers, ATickAfterTheEditorIsDeletedStopsAndDoesNothing)
{
    Place(-300, 302);
    Drag();
    ASSERT_TRUE(Scroll().isTimerRunning());
    DeleteComponent(*editor);
    // The component is gone, so the pointer must not be used after this.
    editor = nullptr;
    // Taken after the drag's own tick, so any change below would come from the late one.
    const int x = ruler->getX();
    Scroll().timerCallback();
    EXPECT_FALSE(Scroll().isTimerRunning());
    EXPECT_EQ(ruler->getX(), x);
}

// For each of the two references, one case names a component that does not exist (Q) and one names
// a component of the wrong kind (L). The two mistakes give different messages.
TEST_F(EnvelopeDragHelpers, ScrollBuildErrors)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"dragged-comp=\"L\" time-ruler=\"TR\"", "Dragged Comp L is not a IMouseDragAutoComp "},
        {"dragged-comp=\"Q\" time-ruler=\"TR\"", "Dragged Comp Q not found for MouseBoundsScroll M"},
        {"dragged-comp=\"ED\" time-ruler=\"L\"", "TimerRuler L is not a TimeRuler "},
        {"dragged-comp=\"ED\" time-ruler=\"Q\"", "TimeRuler Q not found for MouseBoundsScroll M"},
        {"dragged-comp=\"ED\"", "Attribute (time-ruler) required not defined"},
    };
    for (const auto& [attributes, message] : cases)
    {
        // Each case brings its own widgets; the fixture's ruler and editor pointers belong to the
        // build made in SetUp and are not used here.
        EXPECT_FALSE(BuildActions("<mouseboundsscroll title=\"M\" " + attributes + "/>", {},
                                  "<timeruler title=\"TR\" x=\"0\" y=\"0\" w=\"300\" h=\"40\" max_time=\"10\" "
                                  "ruler_height=\"20\"/><scroll_editor title=\"ED\" x=\"0\" y=\"0\" w=\"100\" "
                                  "h=\"50\"/><label title=\"L\" x=\"0\" y=\"0\" w=\"5\" h=\"5\"/>"));
        EXPECT_TRUE(FailedWith(message)) << message;
    }
}

// Fixture for the zoom helper "Z", whose answer goes over a connection to the recorder "r".
// Editors A and B report the ratios 0.25 and 0.6.
class AutoZoom : public ActionTest
{
protected:
    void SetUp() override
    {
        ActionTest::SetUp();
        ASSERT_TRUE(kRegistered);
    }
    // Both editors are part of every build, but only those named by a comp child count for the
    // result. The label L is there as a component that owns no points.
    bool Build(const std::string& children)
    {
        return BuildActions("<recorder title=\"r\"/><multienvautozoom title=\"Z\">" + children +
                                "</multienvautozoom><connect src=\"Z\" signal=\"SendLastPtPosition\" dest=\"r\" "
                                "slot=\"Double\"/>",
                            {},
                            "<scroll_editor title=\"A\" ratio=\"0.25\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>"
                            "<scroll_editor title=\"B\" ratio=\"0.6\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>"
                            "<label title=\"L\" x=\"0\" y=\"0\" w=\"5\" h=\"5\"/>");
    }
};

// An answer is still sent when no editor is listed: the recorder gets one 0, not an empty list.
TEST_F(AutoZoom, WithoutEnvelopesTheEndIsZero)
{
    ASSERT_TRUE(Build("")) << recording->GetLastError();
    CallSlot<void()>(Action<MultiEnvAutoZoom>("Z"), "LastPtPositionAsked");
    EXPECT_EQ(Action<Recorder>("r").doubles, std::vector<double>{0.0});
}

TEST_F(AutoZoom, TheTwoEnvelopesGiveTheLargerEnd)
{
    ASSERT_TRUE(Build("<comp name=\"A\"/><comp name=\"B\"/>")) << recording->GetLastError();
    CallSlot<void()>(Action<MultiEnvAutoZoom>("Z"), "LastPtPositionAsked");
    ASSERT_EQ(Action<Recorder>("r").doubles.size(), 1u);
    // The ratio is stored as a float, and 0.6f widened to double is about 2.4e-8 away from 0.6, so
    // an exact comparison would fail.
    EXPECT_NEAR(Action<Recorder>("r").doubles[0], 0.6, 1e-6);
}

// An unknown tag and a comp without a name share one message; a missing component and one that
// owns no points each have their own.
TEST_F(AutoZoom, BuildErrors)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<x/>", "[MultiEnvAutoZoom] Unknown node x, or missing name attribute"},
        {"<comp/>", "[MultiEnvAutoZoom] Unknown node comp, or missing name attribute"},
        {"<comp name=\"Q\"/>", "The component Q has not been found."},
        {"<comp name=\"L\"/>", "[MultiEnvAutoZoom] Node comp is not a DraggablePoint::Owner"},
    };
    for (const auto& [children, message] : cases)
    {
        EXPECT_FALSE(Build(children));
        EXPECT_TRUE(FailedWith(message)) << message;
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test

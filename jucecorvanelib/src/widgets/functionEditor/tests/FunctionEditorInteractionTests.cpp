// The function editor driven by synthesised mouse and key events on the
// widget and its points, with menus answered through the menu runner.
// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "jucecorvanelib/src/widgets/functionEditor/tests/FunctionEditorTestSupport.h"

#include "jucecorvanelib/src/widgets/CopyBlockComponent.h"

#include <boost/any.hpp>

#include <cmath>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// The Ctrl and Shift sets include the left button, as a drag with a modifier still needs the
// button held.
constexpr int kLeft = juce::ModifierKeys::leftButtonModifier;
constexpr int kCtrl = juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier;
constexpr int kShift = juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier;
constexpr int kRight = juce::ModifierKeys::rightButtonModifier;

class FunctionEditorGestureTest : public FunctionEditorTest
{
protected:
    /** Three points at x 110, 200, 290 (0.25, 0.5, 0.75), level 0.5 (y 100). */
    void Make(const std::string& attributes = {}, std::vector<float> records = {})
    {
        DeclareRoles();
        ASSERT_TRUE(BuildEditor(attributes)) << Error();
        // An empty list selects the three default points, so a test cannot load an empty function
        // through this helper.
        if (records.empty())
            records = {0.25f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.75f, 0.5f, 0.5f};
        Load(records);
    }
    float X(std::size_t i) const { return editor->GetPoints()[i].screenX; }
    // Compares within 1e-4, because positions and levels that went through pixels do not come back
    // bit for bit.
    bool HasPoint(float x, float y) const
    {
        for (const auto& p : editor->GetPoints())
            if (std::fabs(p.x - x) < 1e-4f && std::fabs(p.y - y) < 1e-4f)
                return true;
        return false;
    }
};

TEST_F(FunctionEditorGestureTest, BackgroundClicksSelectionAndRubberBand)
{
    Make();
    Click(300.0f, 40.0f, kCtrl);
    EXPECT_EQ(Count(), 3u); // Ctrl+click adds nothing

    // The rubber band spans x 100 to 210, which takes in the points at 110 and 200 and leaves out
    // the one at 290.
    Gesture({{100.0f, 50.0f}, {210.0f, 150.0f}}, kCtrl);
    const auto& points = editor->GetPoints();
    EXPECT_EQ(editor->GetSelectedPoints(),
              (std::vector<DraggablePoint*>{points[0].point.get(), points[1].point.get()}));
    // A segment is selected when both of its ends are. The one from point 0 to point 1 qualifies;
    // the one from point 1 leads to an unselected point and keeps showing on hover alone.
    EXPECT_EQ(editor->GetSelectedSegments(), (std::vector<BendableSegment*>{points[0].segment.get()}));
    EXPECT_FALSE(points[0].segment->showOnlyOnHover);
    EXPECT_TRUE(points[1].segment->showOnlyOnHover);
    EXPECT_TRUE(points[1].point->look.circled);
    EXPECT_TRUE(editor->GetPublishedFrame().selection.isEmpty()); // cleared on release

    // With a selection present, the first plain click just clears it. The second click at the same
    // place finds nothing selected and adds the point.
    Click(330.0f, 40.0f);
    EXPECT_EQ(Count(), 3u);
    EXPECT_TRUE(editor->GetSelectedPoints().empty());
    EXPECT_TRUE(editor->GetSelectedSegments().empty());
    Click(330.0f, 40.0f);
    ASSERT_EQ(Count(), 4u);
    EXPECT_NEAR(editor->GetPoints()[3].screenX, 330.0f, 0.5f);
    EXPECT_NEAR(editor->GetPoints()[3].screenY, 40.0f, 0.5f);
}

TEST_F(FunctionEditorGestureTest, SnapFollowsItsParameterShiftInvertsCtrlDisables)
{
    struct Case
    {
        float snapValue;
        int mods;
        float dx;
        float expectedX;
    };
    const Case cases[] = {
        {1.0f, kLeft, 4.0f, 200.0f},  // within 5.625 px of the line at 200
        {1.0f, kShift, 4.0f, 204.0f}, // Shift inverts
        {0.0f, kShift, 4.0f, 200.0f},
        {0.0f, kLeft, 4.0f, 204.0f},
        {1.0f, kCtrl, 20.0f, 205.0f}, // Ctrl: a quarter of the movement, no snap
        {1.0f, kLeft, 7.0f, 207.0f},  // farther than the snap distance
    };
    for (const auto& c : cases)
    {
        // A new editor for each case puts the point back at 200 and drops any state of the last
        // gesture.
        Make();
        SetValue(Role::kSnapToGrid, c.snapValue);
        DragPoint(1, c.dx, 0.0f, c.mods);
        EXPECT_FLOAT_EQ(X(1), c.expectedX) << "snap " << c.snapValue << " mods " << c.mods << " dx " << c.dx;
        // The inversion by Shift lasts for one gesture, so the flag has to match the parameter
        // again here.
        EXPECT_EQ(editor->GetPoints().snap, c.snapValue >= 0.5f); // back to the parameter on release
    }
}

TEST_F(FunctionEditorGestureTest, DraggingASelectedPointMovesTheSelectionWithinNeighbours)
{
    Make();
    Gesture({{100.0f, 50.0f}, {210.0f, 150.0f}}, kCtrl);
    // Forgets the writes made by loading, so that the count below covers the drag alone.
    generator.data.clear();
    DragPoint(0, 10.0f, -20.0f);
    EXPECT_EQ(DataWrites(Role::kFunctionData), 1); // one drag step, one write for the selection
    EXPECT_FLOAT_EQ(X(0), 120.0f);
    EXPECT_FLOAT_EQ(X(1), 210.0f);
    EXPECT_FLOAT_EQ(editor->GetPoints()[1].screenY, 80.0f);
    EXPECT_FLOAT_EQ(X(2), 290.0f);
    // A larger move stops each point at its own right neighbour.
    DragPoint(0, 150.0f, 0.0f);
    // The limits are the neighbours' places before the move. From 120, 210 and 290, the first
    // point wants 270 and stops at 210, and the second wants 360 and stops at the unselected 290.
    EXPECT_FLOAT_EQ(X(0), 210.0f);
    EXPECT_FLOAT_EQ(X(1), 290.0f);
}

TEST_F(FunctionEditorGestureTest, LoopableEnvelopeIndicesPinsAndRemoval)
{
    MenuRecorder menus;
    Make({}, {0.1f, 0.2f, 0.5f, 0.3f, 0.6f, 0.5f, 0.5f, 0.8f, 0.5f, 0.7f, 0.4f, 0.5f, 0.9f, 0.2f, 0.5f});
    editor->SetFunctionMode(2);
    EXPECT_TRUE(editor->GetPin(0).isVisible());
    // The end is set before the start, because a start past the current end would swap the two.
    editor->SetSustainIndex(3);
    editor->SetLoopStartIndex(1);
    ASSERT_EQ(editor->GetSustainIndex(), 3u);
    ASSERT_EQ(editor->GetLoopStartIndex(), 1u);

    // The point menu between the two offers both; "Set loop start" moves the start.
    DraggablePoint& p2 = *editor->GetPoints()[2].point;
    // The event is in the coordinates of the point component, so 5, 5 lies on the point itself.
    // Its index 2 is strictly between loop start 1 and loop end 3, which is why both loop entries
    // appear.
    p2.mouseDown(Event(p2, 5.0f, 5.0f, 5.0f, 5.0f, kRight));
    EXPECT_EQ(menus.items, (std::vector<std::pair<int, std::string>>{
                               {1, "Delete point"}, {3, "Set loop start"}, {4, "Set loop end"}}));
    EXPECT_TRUE(editor->IsMenuOpen());
    menus.Answer(3);
    EXPECT_FALSE(editor->IsMenuOpen());
    EXPECT_EQ(editor->GetLoopStartIndex(), 2u);

    // A loop start past the loop end swaps the two.
    editor->SetLoopStartIndex(4);
    // The end was 3 and the requested start is 4, so the start becomes 3 and the end 4.
    EXPECT_EQ(editor->GetLoopStartIndex(), 3u);
    EXPECT_EQ(editor->GetSustainIndex(), 4u);
    // An index is stored as a fraction of 31, so index 4 is written as 4 / 31.
    EXPECT_FLOAT_EQ(LastValue(Role::kSustainPoint), 4.0f / 31.0f);

    editor->SetLoopStartIndex(1);
    editor->SetSustainIndex(2);
    // The end pin dragged onto the last point stops on the one before it.
    editor->PinPressed(1);
    editor->PinDragged(1, {static_cast<int>(X(4)), 20});
    // The return value is the pin whose drag ended, not the index of a point.
    EXPECT_EQ(editor->PinReleased(1), 1);
    EXPECT_EQ(editor->GetSustainIndex(), 3u);

    // Removing the loop end that directly follows the loop start keeps its index.
    editor->SetSustainIndex(2);
    // Loop start 1 and loop end 2 are neighbours here. Lowering the end with the removal would put
    // it on the start; kept at 2, it names the point that was at index 3.
    editor->RemovePointAt(2);
    EXPECT_EQ(Count(), 4u);
    EXPECT_EQ(editor->GetSustainIndex(), 2u);
    EXPECT_EQ(editor->GetLoopStartIndex(), 1u);
}

TEST_F(FunctionEditorGestureTest, EndPinReachesTheLastPointOnlyWhenAllowed)
{
    Make("loop-on-last-point=\"1\"",
         {0.1f, 0.2f, 0.5f, 0.3f, 0.6f, 0.5f, 0.5f, 0.8f, 0.5f, 0.7f, 0.4f, 0.5f, 0.9f, 0.2f, 0.5f});
    editor->SetFunctionMode(2);
    editor->SetSustainIndex(2);
    editor->SetLoopStartIndex(1);
    editor->PinPressed(1);
    // The pin goes 3 px beyond the last point and still lands on index 4, which the attribute
    // allows. Without it the end stops at index 3.
    editor->PinDragged(1, {static_cast<int>(X(4)) + 3, 20});
    EXPECT_EQ(editor->GetSustainIndex(), 4u);
    // Another pin's drag is ignored while this one is held.
    editor->PinDragged(0, {static_cast<int>(X(0)), 20});
    EXPECT_EQ(editor->GetLoopStartIndex(), 1u);
}

TEST_F(FunctionEditorGestureTest, DrawModeStampsEveryColumnCrossedAndRelevelsTheLast)
{
    // One point at level 0 is enough, since the levels drawn below, 0.75 and 0.25, cannot be
    // confused with it.
    Make({}, {0.5f, 0.0f, 0.5f});
    SetValue(Role::kDrawMode, 0.3f); // steps
    ASSERT_EQ(editor->GetDrawMode(), 1);
    EXPECT_FALSE(editor->getMouseCursor() == juce::MouseCursor(juce::MouseCursor::CrosshairCursor));
    // Gives the centre of a column: column 2 is at 20 + 22.5 * 2.5 = 76.25, well away from its
    // edges.
    auto column = [](int c) { return 20.0f + 22.5f * (static_cast<float>(c) + 0.5f); };
    const float y = 60.0f; // level 0.75
    editor->mouseDown(Event(*editor, column(2), y, column(2), y));
    // A single drag event jumps from column 2 to column 5, so the editor has to fill in columns 3
    // and 4 itself.
    editor->mouseDrag(Event(*editor, column(5), y, column(2), y));
    for (int c = 2; c <= 5; ++c)
    {
        // A step puts one point on each edge of its column: column 2 gives points at 2/16 and
        // 3/16, both at level 0.75.
        EXPECT_TRUE(HasPoint(static_cast<float>(c) / 16.0f, 0.75f)) << "column " << c;
        EXPECT_TRUE(HasPoint(static_cast<float>(c + 1) / 16.0f, 0.75f)) << "column " << c;
    }
    for (const auto& p : editor->GetPoints())
    {
        // Stamped points sit on column edges only.
        EXPECT_NEAR(p.x * 16.0f, std::round(p.x * 16.0f), 1e-3f) << "x " << p.x;
    }
    const std::size_t stamped = Count();
    // Moving 3 px from the centre stays inside column 5, which runs from 132.5 to 155. The drag
    // therefore changes the level of that column and adds no points.
    editor->mouseDrag(Event(*editor, column(5) + 3.0f, 140.0f, column(2), y)); // level 0.25
    editor->mouseUp(Event(*editor, column(5) + 3.0f, 140.0f, column(2), y));
    EXPECT_EQ(Count(), stamped);
    EXPECT_TRUE(HasPoint(5.0f / 16.0f, 0.25f));
    EXPECT_TRUE(HasPoint(6.0f / 16.0f, 0.25f));
    // Column 4 was finished before the level changed and has to keep 0.75.
    EXPECT_TRUE(HasPoint(4.0f / 16.0f, 0.75f));
    // Equal positions are allowed, because two adjoining steps both have a point on their common
    // edge.
    for (std::size_t i = 1; i < Count(); ++i)
        EXPECT_LE(editor->GetPoints()[i - 1].x, editor->GetPoints()[i].x);
    SetValue(Role::kDrawMode, 0.0f);
    EXPECT_TRUE(editor->getMouseCursor() == juce::MouseCursor(juce::MouseCursor::CrosshairCursor));
}

TEST_F(FunctionEditorGestureTest, DeleteAndBackspaceRemoveTheSelectionOnly)
{
    for (int key : {juce::KeyPress::deleteKey, juce::KeyPress::backspaceKey})
    {
        Make();
        // With nothing selected the key is not consumed, so the component reports false and the
        // press can travel on.
        EXPECT_FALSE(editor->keyPressed(juce::KeyPress(key)));
        Gesture({{100.0f, 50.0f}, {210.0f, 150.0f}}, kCtrl);
        EXPECT_TRUE(editor->keyPressed(juce::KeyPress(key)));
        EXPECT_EQ(Count(), 1u);
        EXPECT_FLOAT_EQ(X(0), 290.0f);
        EXPECT_FALSE(editor->keyPressed(juce::KeyPress('a')));
    }
    // End points of an edge-to-edge function stay even when selected.
    Make("edge-continuity=\"0\"", {0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f, 0.5f, 0.5f});
    // The band covers the whole surface and selects all three points, yet the delete removes just
    // the middle one. The points at 0 and 1 hold the edges of the function.
    Gesture({{0.0f, 0.0f}, {400.0f, 200.0f}}, kCtrl);
    ASSERT_EQ(editor->GetSelectedPoints().size(), 3u);
    EXPECT_TRUE(editor->keyPressed(juce::KeyPress(juce::KeyPress::deleteKey)));
    EXPECT_EQ(Count(), 2u);
}

TEST_F(FunctionEditorGestureTest, EditorAndPointMenus)
{
    MenuRecorder menus;
    Make();
    int resets = 0;
    // The signal is registered first and fetched afterwards. The cast has to name the exact signal
    // type, as boost::any_cast throws bad_any_cast for another one.
    ASSERT_TRUE(editor->TryRegisterSignal("FunctionReset"));
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(editor->GetSignal("FunctionReset", entry));
    auto connection = boost::any_cast<boost::signals2::signal<void()>*>(entry.holder)->connect([&resets] { ++resets; });

    editor->mouseDown(Event(*editor, 300.0f, 40.0f, 300.0f, 40.0f, kRight));
    EXPECT_EQ(menus.items, (std::vector<std::pair<int, std::string>>{
                               {1, "Reset"}, {2, "Duplicate"}, {3, "Horizontal Flip"}, {4, "Vertical Flip"}}));
    EXPECT_EQ(Count(), 3u);
    menus.Answer(1);
    // A reset leaves the default function with its single point, and the signal reports it once.
    EXPECT_EQ(Count(), 1u);
    EXPECT_EQ(resets, 1);

    Make();
    editor->mouseDown(Event(*editor, 300.0f, 40.0f, 300.0f, 40.0f, kRight));
    menus.Answer(4);
    // Level 0.5 is its own mirror image, so the vertical flip leaves it in place.
    EXPECT_NEAR(editor->GetPoints()[0].y, 0.5f, 1e-6f);
    // Zero is the result JUCE gives for a menu closed without a choice.
    menus.Answer(0);

    Gesture({{100.0f, 50.0f}, {210.0f, 150.0f}}, kCtrl);
    editor->mouseDown(Event(*editor, 300.0f, 40.0f, 300.0f, 40.0f, kRight));
    // A selection replaces the whole background menu with the one entry that acts on it.
    EXPECT_EQ(menus.items, (std::vector<std::pair<int, std::string>>{{5, "Delete selected points"}}));
    menus.Answer(5);
    EXPECT_EQ(Count(), 1u);

    Make("edge-continuity=\"0\"", {0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f, 0.5f, 0.5f});
    DraggablePoint& first = *editor->GetPoints()[0].point;
    first.mouseDown(Event(first, 5.0f, 5.0f, 5.0f, 5.0f, kRight));
    // An end point at the edge cannot be deleted, and outside the envelope modes there are no loop
    // entries either, so nothing is left to offer.
    EXPECT_TRUE(menus.items.empty());
    menus.Answer(0);
    DraggablePoint& middle = *editor->GetPoints()[1].point;
    middle.mouseDown(Event(middle, 5.0f, 5.0f, 5.0f, 5.0f, kRight));
    EXPECT_EQ(menus.items, (std::vector<std::pair<int, std::string>>{{1, "Delete point"}}));
    menus.Answer(1);
    EXPECT_EQ(Count(), 2u);

    // A result that arrives after the editor is gone does nothing.
    editor->mouseDown(Event(*editor, 300.0f, 40.0f, 300.0f, 40.0f, kRight));
    // The callback has to be pending still, or the late answer at the end would test nothing.
    ASSERT_TRUE(static_cast<bool>(menus.callback));
    // The connection is cut while the editor that holds the signal still exists. The raw editor
    // pointer is cleared once the children are deleted, as it would dangle from then on.
    connection.disconnect();
    recording.reset();
    root.DeleteAllNamedChildren();
    editor = nullptr;
    menus.Answer(1);
}

TEST_F(FunctionEditorGestureTest, ShiftRotatesTheIndicesWithTheirPoints)
{
    Make({}, {0.1f, 0.2f, 0.5f, 0.5f, 0.6f, 0.5f, 0.97f, 0.9f, 0.5f});
    EXPECT_TRUE(editor->TryRegisterSlot("Shift"));
    editor->SetSustainIndex(2);
    editor->SetLoopStartIndex(1);
    // The shift is one column of 16, 0.0625. The last point goes from 0.97 to 1.0325 and wraps to
    // 0.0325, which makes it the first; the point at 0.5 moves from index 1 to 2.
    editor->ShiftFunction(false);
    ASSERT_EQ(Count(), 3u);
    EXPECT_NEAR(editor->GetPoints()[0].x, 0.0325f, 1e-5f);
    EXPECT_EQ(editor->GetSustainIndex(), 0u); // still the point that was at 0.97
    EXPECT_EQ(editor->GetLoopStartIndex(), 2u);
    EXPECT_FLOAT_EQ(LastValue(Role::kSustainPoint), 0.0f);
    // The opposite direction undoes the shift, including the wrap: 0.0325 goes back to 0.97 and
    // the sustain index to 2.
    editor->ShiftFunction(true);
    EXPECT_EQ(editor->GetSustainIndex(), 2u);
    EXPECT_NEAR(editor->GetPoints()[2].x, 0.97f, 1e-5f);
}

TEST_F(FunctionEditorGestureTest, CopyChildAddsACopyToSubMenu)
{
    MenuRecorder menus;
    DeclareRoles();
    // The child is block 1 of 3, so the menu offers the other two as targets, Osc 2 and Osc 3, and
    // leaves out the block itself.
    ASSERT_TRUE(BuildEditor({}, "<copyblockcomp title=\"C\" x=\"0\" y=\"0\" w=\"40\" h=\"20\" block-name=\"Osc\" "
                                "index=\"1\" nb-blocks=\"3\"/>"))
        << Error();
    auto* copy = dynamic_cast<CopyBlockComponent*>(recording->FindComponent("C"));
    ASSERT_NE(copy, nullptr);
    std::vector<std::string> copies;
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(copy->GetSignal("PerformCopyPaste", entry));
    auto connection = boost::any_cast<boost::signals2::signal<void(int, int)>*>(entry.holder)->connect(
        [&copies](int s, int d) { copies.push_back(std::to_string(s) + "->" + std::to_string(d)); });

    editor->mouseDown(Event(*editor, 300.0f, 40.0f, 300.0f, 40.0f, kRight));
    // The entry with id 0 is the heading of the submenu; the targets under it carry ids 7 and 8,
    // after those of the editor's own entries.
    EXPECT_EQ(menus.items, (std::vector<std::pair<int, std::string>>{{1, "Reset"},
                                                                     {2, "Duplicate"},
                                                                     {3, "Horizontal Flip"},
                                                                     {4, "Vertical Flip"},
                                                                     {0, "Copy to"},
                                                                     {7, "Osc 2"},
                                                                     {8, "Osc 3"}}));
    menus.Answer(8);
    // Choosing one target emits the copy signal once.
    EXPECT_EQ(copies.size(), 1u);
}

TEST_F(FunctionEditorGestureTest, TensionHandleDragBendsAndStoresTheCurve)
{
    Make();
    generator.data.clear();
    // The segment stored with point 0 is the curve from that point to point 1, so its tension and
    // curve are read from entry 0 below.
    BendableSegment& handle = *editor->GetPoints()[0].segment;
    handle.mouseDown(Event(handle, 5.0f, 5.0f, 5.0f, 5.0f));
    // The drag goes 45 px upwards in the handle's own coordinates, from 5 to -40.
    handle.mouseDrag(Event(handle, 5.0f, -40.0f, 5.0f, 5.0f));
    handle.mouseUp(Event(handle, 5.0f, -40.0f, 5.0f, 5.0f));
    const auto& entry = editor->GetPoints()[0];
    EXPECT_NE(entry.GetTension(), 0.0f);
    // The stored curve maps tension -1000 to 1000 onto 0 to 1, so a straight segment with tension
    // 0 has curve 0.5.
    EXPECT_FLOAT_EQ(entry.curve, (1000.0f + entry.GetTension()) / 2000.0f);
    EXPECT_GE(DataWrites(Role::kFunctionData), 1);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

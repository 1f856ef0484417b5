// The older GUI files' basic curve editor driven by synthetic mouse events:
// adding and removing points, drags held between the neighbours, fixed end
// points, segment gaps and resizing.

#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"
#include "jucecorvanelib/src/widgets/dozoda1/DeprecatedBasicCurveEditor.h"

#include <gtest/gtest.h>

#include <memory>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

using Editor = DeprecatedBasicCurveEditor;
constexpr int kLeft = juce::ModifierKeys::leftButtonModifier;
constexpr int kRight = juce::ModifierKeys::rightButtonModifier;

// x and y are in the component's own coordinates. downX and downY say where the press began, so a
// drag event carries its distance from there.
juce::MouseEvent Mouse(juce::Component& component, float x, float y, int mods, float downX, float downY)
{
    return DeclarativeUI::MakeMouseEvent(DeclarativeUI::MouseState{x, y, &component, downX, downY, mods});
}

/** 400 × 200, points of 40 px (no image): the ends at (0, 160) and (360, 0). */
std::unique_ptr<Editor> MakeEditor(bool firstFixed = false, bool lastFixed = false, int gap = 0)
{
    auto editor = std::make_unique<Editor>("Curve", firstFixed, lastFixed, gap);
    editor->setSize(400, 200);
    // No builder runs here, so the step that follows loading is called by hand, after setSize has
    // given the height that the point size depends on.
    editor->UpdateAfterChildrenLoading();
    return editor;
}

void Click(Editor& editor, float x, float y, int mods = kLeft)
{
    editor.mouseDown(Mouse(editor, x, y, mods, x, y));
}

void Press(Editor::DeprecatedBasicPoint& point, int mods)
{
    // A removed point hears no release, as on screen.
    const juce::Component::SafePointer<juce::Component> alive(&point);
    // The press may delete the point itself. The SafePointer then turns null and the reference
    // dangles, so the release is sent only while the pointer still holds.
    point.mouseDown(Mouse(point, 2.0f, 2.0f, mods, 2.0f, 2.0f));
    if (alive != nullptr)
        point.mouseUp(Mouse(point, 2.0f, 2.0f, mods, 2.0f, 2.0f));
}

// Both ends of the move are relative to the point, so dx and dy are the requested move in pixels
// wherever the point sits.
void Drag(Editor::DeprecatedBasicPoint& point, float dx, float dy)
{
    point.mouseDown(Mouse(point, 2.0f, 2.0f, kLeft, 2.0f, 2.0f));
    point.mouseDrag(Mouse(point, 2.0f + dx, 2.0f + dy, kLeft, 2.0f, 2.0f));
    point.mouseUp(Mouse(point, 2.0f + dx, 2.0f + dy, kLeft, 2.0f, 2.0f));
}

TEST(LegacyCurveEditor, StartsOnTheRisingDiagonal)
{
    auto editor = MakeEditor();
    ASSERT_EQ(editor->GetPointCount(), 2);
    EXPECT_EQ(editor->GetPoint(0).getBounds(), juce::Rectangle<int>(0, 160, 40, 40));
    EXPECT_EQ(editor->GetPoint(1).getBounds(), juce::Rectangle<int>(360, 0, 40, 40));
    EXPECT_EQ(editor->GetPoint(1).getName(), "Curve1");
    EXPECT_EQ(editor->GetMaxPoints(), 32);
}

TEST(LegacyCurveEditor, ClicksAddPointsInOrderAndRightClicksRemoveMiddlePointsOnly)
{
    auto editor = MakeEditor();
    // Cleared first, so that the flag checked below can only come from the clicks.
    editor->SetModifiedSinceLoad(false);
    // The click further right comes first, so the order of insertion differs from the order by x.
    // A new point is centred on the click: (290, 60) less half of 40 px each way gives the
    // position (270, 40).
    Click(*editor, 290.0f, 60.0f);
    Click(*editor, 200.0f, 100.0f);
    ASSERT_EQ(editor->GetPointCount(), 4);
    EXPECT_TRUE(editor->IsModifiedSinceLoad());
    EXPECT_EQ(editor->GetPoint(1).getPosition(), juce::Point<int>(180, 80)) << "ordered by x";
    EXPECT_EQ(editor->GetPoint(2).getPosition(), juce::Point<int>(270, 40));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(editor->GetPoint(i).GetIndex(), i);

    Press(editor->GetPoint(0), kRight);
    Press(editor->GetPoint(3), kRight);
    EXPECT_EQ(editor->GetPointCount(), 4) << "the end points stay";
    Press(editor->GetPoint(1), kRight);
    ASSERT_EQ(editor->GetPointCount(), 3);
    EXPECT_EQ(editor->GetPoint(1).getPosition(), juce::Point<int>(270, 40));
    // The point behind the removed one moves down a place, and its stored index has to move with
    // it.
    EXPECT_EQ(editor->GetPoint(1).GetIndex(), 1);

    // The maximum now equals the number of points left, so the next click is already one too many.
    editor->SetMaxPoints(3);
    Click(*editor, 100.0f, 100.0f);
    EXPECT_EQ(editor->GetPointCount(), 3) << "no point past the maximum";
    Click(*editor, 100.0f, 100.0f, kRight);
    EXPECT_EQ(editor->GetPointCount(), 3);
}

TEST(LegacyCurveEditor, DragsStayBetweenTheNeighboursAndOnFixedEnds)
{
    struct Case
    {
        bool firstFixed, lastFixed;
        int point;
        float dx, dy;
        juce::Point<int> expected;
    };
    // Points after the clicks: (0, 160), (180, 80), (270, 40), (360, 0).
    const Case cases[] = {
        {false, false, 1, 200.0f, 0.0f, {270, 80}},  // past the right neighbour
        {false, false, 2, -200.0f, 0.0f, {180, 40}}, // past the left neighbour
        {false, false, 1, 0.0f, 500.0f, {180, 160}}, // below the bottom
        {false, false, 0, 50.0f, -30.0f, {50, 130}},
        {true, false, 0, 50.0f, -30.0f, {0, 130}},
        {false, false, 3, -50.0f, 20.0f, {310, 20}},
        {false, true, 3, -50.0f, 20.0f, {360, 20}},
    };
    // Each case gets its own editor, so that moves don't add up. The points are sorted by x, which
    // is why the table can number them from left to right.
    for (const Case& c : cases)
    {
        auto editor = MakeEditor(c.firstFixed, c.lastFixed);
        Click(*editor, 290.0f, 60.0f);
        Click(*editor, 200.0f, 100.0f);
        // A move is first added, then limited. Point 1 asked to go to 180 + 200 = 380 stops at its
        // neighbour's 270, and 80 + 500 = 580 stops at 200 − 40 = 160. A fixed end keeps its x but
        // still follows dy.
        Drag(editor->GetPoint(c.point), c.dx, c.dy);
        EXPECT_EQ(editor->GetPoint(c.point).getPosition(), c.expected) << c.point << " by " << c.dx;
    }
}

TEST(LegacyCurveEditor, AGapCutsEverySegmentAtBothEndsButNotTheFill)
{
    auto plain = MakeEditor();
    // Without a gap the line joins the centres of the points, 20 px in from their positions.
    EXPECT_EQ(plain->GetLinePath().getBounds(), juce::Rectangle<float>(20.0f, 20.0f, 360.0f, 160.0f));

    // The shortened ends are cut to whole pixels: 25.48 and 374.52 become 25 and 374, which gives
    // the width 349, and 22.44 and 177.56 become 22 and 177, which gives the height 155.
    auto editor = MakeEditor(false, false, 6);
    // Centres (20, 180) and (380, 20): 6 px along the segment is (5.48, 2.44).
    EXPECT_EQ(editor->GetLinePath().getBounds(), juce::Rectangle<float>(25.0f, 22.0f, 349.0f, 155.0f));
    EXPECT_EQ(editor->GetFillPath().getBounds(), juce::Rectangle<float>(0.0f, 20.0f, 400.0f, 180.0f));
    EXPECT_TRUE(editor->GetFillPath().contains(21.0f, 181.0f) || editor->GetFillPath().contains(20.0f, 185.0f));

    Click(*editor, 200.0f, 100.0f);
    int subPaths = 0;
    // An uncut line would be one sub-path. With a gap the line breaks at the middle point too, so
    // three points give two starts.
    for (juce::Path::Iterator it(editor->GetLinePath()); it.next();)
        subPaths += it.elementType == juce::Path::Iterator::startNewSubPath ? 1 : 0;
    EXPECT_EQ(subPaths, 2) << "one piece per segment";
}

TEST(LegacyCurveEditor, ResizingScalesPointsAndKeepsTheirPlaces)
{
    auto editor = MakeEditor();
    Click(*editor, 200.0f, 100.0f);
    // The point size is a fifth of the height, here 21. Positions scale with the editor: 80 × 105
    // / 200 = 42, while x stays at 180 because the width hasn't changed.
    editor->setSize(400, 105);
    editor->UpdateChildrenBounds();
    EXPECT_EQ(editor->GetPoint(1).getWidth(), 22) << "21 px rounded up to even";
    EXPECT_EQ(editor->GetPoint(1).getPosition(), juce::Point<int>(180, 42));
    EXPECT_EQ(editor->GetPoint(0).getY(), 84) << "clamped to the new height";

    editor->setSize(400, 100);
    // Scaling goes on from the last place, 42 × 100 / 105 = 40, so the uneven step in between
    // leaves no drift.
    editor->UpdateChildrenBounds();
    EXPECT_EQ(editor->GetPoint(1).getWidth(), 20) << "half the height halves the size";
    EXPECT_EQ(editor->GetPoint(1).getPosition(), juce::Point<int>(180, 40));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

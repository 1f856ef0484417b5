// The component mover on a small tree: a 300 × 200 parent holding a
// 100 × 50 child, moved by Shift+drag, arrow keys and typed expressions.

#include "jucecorvanelib/src/debug/SmartComponentMover.h"

#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"

#include "testsupport/CapturingLogSink.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Debug::Test
{
namespace
{

// The tests call the mover's handlers directly and then compare two things that can differ: the
// child's real bounds and the text in the mover's rows.
class SmartComponentMoverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        parent.setSize(300, 200);
        child = new DeclarativeUI::SmartComponent("child");
        child->setBounds(10, 20, 100, 50);
        parent.addAndMakeVisible(*child);
        parent.AddNamedChild(child);
        // Selecting comes last because it fills the rows from the component's bounds at that
        // moment. Bounds set afterwards would not appear in the rows until the next mouse event or
        // selection.
        mover.SetComponent(child);
    }
    // The press point stays at (0, 0), so x and y are the drag distance itself. The event names
    // child as its component even when a test passes another component to the handler.
    juce::MouseEvent Mouse(float x, float y, bool shift) const
    {
        DeclarativeUI::MouseState state;
        state.component = child;
        state.x = x;
        state.y = y;
        state.downX = 0.0f;
        state.downY = 0.0f;
        state.mods = shift ? juce::ModifierKeys::shiftModifier : 0;
        return DeclarativeUI::MakeMouseEvent(state);
    }
    // The press has to come before the drag, since the drag moves the component relative to where
    // it was at the press.
    void ShiftDrag(float dx, float dy = 0.0f)
    {
        mover.onSmartComponentMouseDown(child, Mouse(0, 0, true));
        mover.onSmartComponentMouseDrag(child, Mouse(dx, dy, true));
    }
    std::string Row(const std::string& name) { return mover.FindRow(name)->GetValueText(); }
    void Type(const std::string& name, const std::string& text) { mover.FindRow(name)->SetValueText(text); }
    // The event comes from the x row's text box, yet Return applies x, y, w and h together.
    void Return() { mover.textEditorReturnKeyPressed(mover.FindRow("x")->GetTextEditor()); }

    DeclarativeUI::SmartComponent parent{"parent"};
    DeclarativeUI::SmartComponent* child = nullptr;
    SmartComponentMover mover{"Component Mover"};
};

TEST_F(SmartComponentMoverTest, ShowsTheSelectionAndClearsWhenDetached)
{
    EXPECT_EQ(Row("title") + " " + Row("x") + " " + Row("y") + " " + Row("w") + " " + Row("h"), "child 10 20 100 50");
    mover.SetComponent(nullptr);
    EXPECT_EQ(Row("title") + Row("x") + Row("h"), "");
}

TEST_F(SmartComponentMoverTest, ShiftDragRoundsTiesToEvenAndStaysInsideTheParent)
{
    struct Case
    {
        float dx;
        int x;
    };
    // From x = 10, a drag of 2.5 gives 12.5, which goes to the even 12, where rounding halves up
    // would give 13; 2.6 gives 12.6 and so 13. The far drags stop at 300 - 100 = 200 and at 0.
    for (const Case& c : {Case{2.5f, 12}, Case{2.6f, 13}, Case{1000.0f, 200}, Case{-1000.0f, 0}})
    {
        // Every drag starts from the current position, so without this reset each case would build
        // on the one before it.
        child->setTopLeftPosition(10, 20);
        ShiftDrag(c.dx);
        EXPECT_EQ(child->getX(), c.x) << c.dx;
    }
    EXPECT_EQ(Row("x"), "0") << "a drag refreshes the rows";

    child->setTopLeftPosition(10, 20);
    mover.onSmartComponentMouseDown(child, Mouse(0, 0, false));
    mover.onSmartComponentMouseDrag(child, Mouse(40, 0, false));
    EXPECT_EQ(child->getX(), 10) << "no Shift, no move";
}

TEST_F(SmartComponentMoverTest, ADraggedPositionSurvivesTheParentsResize)
{
    // The drag ends at x = 200 of 300 and is stored as a share of the parent. At a width of 600
    // the same shares give x = 400, and the width of 100 becomes 200.
    ShiftDrag(1000.0f);
    parent.setSize(600, 200);
    parent.UpdateChildrenBounds();
    EXPECT_EQ(child->getX(), 400);
    EXPECT_EQ(child->getWidth(), 200);
}

TEST_F(SmartComponentMoverTest, ArrowKeysNudgeWithinTheParentAndLeaveTheRowsAlone)
{
    // At the left edge the left key moves nothing but still returns true, so the key counts as
    // handled. A key the mover does not use returns false.
    child->setTopLeftPosition(0, 20);
    EXPECT_TRUE(mover.keyPressed(juce::KeyPress(juce::KeyPress::leftKey)));
    EXPECT_EQ(child->getX(), 0);
    EXPECT_TRUE(mover.keyPressed(juce::KeyPress(juce::KeyPress::rightKey)));
    EXPECT_TRUE(mover.keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_EQ(child->getPosition(), juce::Point<int>(1, 21));
    EXPECT_EQ(Row("x"), "10") << "rows refresh only on the next mouse event or selection";
    EXPECT_FALSE(mover.keyPressed(juce::KeyPress('a')));
}

TEST_F(SmartComponentMoverTest, AComponentOutsideASmartParentIsNotDraggedButNudged)
{
    // The parent here is a plain juce::Component. Dragging needs a smart parent and is refused,
    // while the arrow keys still move the component by one pixel.
    juce::Component plainParent;
    plainParent.setSize(300, 200);
    DeclarativeUI::SmartComponent loose("loose");
    loose.setBounds(10, 10, 50, 50);
    plainParent.addAndMakeVisible(loose);
    mover.SetComponent(&loose);
    mover.onSmartComponentMouseDown(&loose, Mouse(0, 0, true));
    mover.onSmartComponentMouseDrag(&loose, Mouse(30, 0, true));
    EXPECT_EQ(loose.getX(), 10);
    EXPECT_TRUE(mover.keyPressed(juce::KeyPress(juce::KeyPress::rightKey)));
    EXPECT_EQ(loose.getX(), 11);
    // The mover belongs to the fixture and outlives loose, so the selection is cleared before
    // loose is destroyed.
    mover.SetComponent(nullptr);
}

TEST_F(SmartComponentMoverTest, ReturnAppliesTypedExpressionsAndAFaultyOneChangesNothing)
{
    Type("x", "10+5");
    Type("y", "2*3");
    Type("w", "40");
    // An empty row evaluates to 0, so Return gives the child a height of 0 and does not keep the
    // old one.
    Type("h", "");
    Return();
    EXPECT_EQ(child->getBounds(), juce::Rectangle<int>(15, 6, 40, 0));
    parent.setSize(600, 400);
    parent.UpdateChildrenBounds();
    // The stored x is still 10 of 300, which gives 20 at a width of 600. Had the typed 15 been
    // stored, the result would be 30.
    EXPECT_EQ(child->getX(), 20) << "typed bounds store no relative geometry: the stored one applies";

    const juce::Rectangle<int> before = child->getBounds();
    Corvane::Test::CapturingLogSink log;
    // The other rows still evaluate, so unchanged bounds show that one faulty row stops the whole
    // update. The fault ends in the log and does not leave the handler as an exception.
    Type("x", "1$");
    Return();
    EXPECT_EQ(child->getBounds(), before);
    EXPECT_TRUE(log.Contains("Unknown character or missing operator"));
}

TEST_F(SmartComponentMoverTest, LaysOutTitleAndRows)
{
    mover.setSize(500, 250);
    mover.UpdateChildrenBounds();
    EXPECT_EQ(mover.GetTitle().getBounds(), juce::Rectangle<int>(25, 0, 500, 50));
    EXPECT_EQ(mover.GetTitle().GetText(), "Component Mover");
    // Five rows of 40 follow the title in the order title, x, y, w, h. The last starts at 50 + 4 *
    // 40 = 210 and ends at 250, the full height.
    EXPECT_EQ(mover.FindRow("title")->getBounds(), juce::Rectangle<int>(50, 50, 350, 40));
    EXPECT_EQ(mover.FindRow("h")->getBounds(), juce::Rectangle<int>(50, 210, 350, 40));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Debug::Test

// The viewport's wheel rule: what it uses, what reaches its parent, the
// pixel rounding of small turns, the visible-area listeners and the spans
// its scroll bars are laid over.

#include "jucecorvanelib/src/widgets/scrolling/CorvaneViewport.h"
#include "jucecorvanelib/src/widgets/scrolling/tests/ScrollingTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// Stands in for whatever lies around the viewport. An empty optional after a turn means that the
// viewport used the turn itself.
class WheelParent : public juce::Component
{
public:
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& wheel) override { received = wheel; }
    std::optional<juce::MouseWheelDetails> received;
};

class AreaListener : public CorvaneViewport::IListener
{
public:
    void OnVisibleAreaChanged(const juce::Rectangle<int>& area) override { areas.push_back(area); }
    std::vector<juce::Rectangle<int>> areas;
};

// Content of 400 x 300 behind a 200 x 100 view gives positions from 0 to 200 on both axes.
// Starting at (100, 100) leaves room to scroll either way, so an unchanged position is not just a
// limit being hit.
class CorvaneViewportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        parent.setSize(200, 100);
        content.setSize(400, 300);
        // The false keeps ownership with the fixture, where the content is a plain member.
        viewport.setViewedComponent(&content, false);
        parent.addAndMakeVisible(viewport);
        viewport.setBounds(0, 0, 200, 100);
        viewport.SetSingleStepSizes(10, 10);
        viewport.setViewPosition(100, 100);
    }
    // Takes the content out while both members still exist.
    void TearDown() override { viewport.setViewedComponent(nullptr, false); }

    // Calls the handler directly, with the modifiers carried by the event, so the result does not
    // depend on the real keyboard.
    void Wheel(float dx, float dy, juce::ModifierKeys mods = {})
    {
        juce::MouseWheelDetails wheel{dx, dy, false, false, false};
        viewport.mouseWheelMove(MouseAt(viewport, {10, 10}, mods), wheel);
    }

    WheelParent parent;
    juce::Component content;
    CorvaneViewport viewport{"V"};
};

TEST_F(CorvaneViewportTest, AltOrCtrlLeaveTheWholeTurnToTheParent)
{
    viewport.SetScrollBarsShown(true, true, true, true);
    for (const auto mods : {juce::ModifierKeys::altModifier, juce::ModifierKeys::ctrlModifier})
    {
        // Cleared for each modifier, or the second pass could succeed on the turn recorded in the
        // first.
        parent.received.reset();
        Wheel(0.1f, 0.2f, juce::ModifierKeys(mods));
        EXPECT_EQ(viewport.getViewPosition(), juce::Point<int>(100, 100));
        ASSERT_TRUE(parent.received.has_value());
        EXPECT_FLOAT_EQ(parent.received->deltaX, 0.1f);
        EXPECT_FLOAT_EQ(parent.received->deltaY, 0.2f);
    }
}

TEST_F(CorvaneViewportTest, VerticalTurnOverAHorizontalOnlyViewportScrollsOnlyWithShift)
{
    // Only the horizontal axis may scroll here: the vertical one has neither a bar nor permission
    // to scroll without one.
    viewport.SetScrollBarsShown(false, true, false, false);
    Wheel(0.0f, 0.5f);
    EXPECT_EQ(viewport.getViewPosition(), juce::Point<int>(100, 100));
    ASSERT_TRUE(parent.received.has_value());
    EXPECT_FLOAT_EQ(parent.received->deltaY, 0.5f);

    parent.received.reset();
    Wheel(0.0f, 0.5f, juce::ModifierKeys(juce::ModifierKeys::shiftModifier));
    // With a step of 10 a delta of 1 is worth 140 px, so 0.5 moves the view 70 px, from 100 to 30.
    // Shift turns the vertical delta into a horizontal move, and nothing is left for the parent.
    EXPECT_EQ(viewport.getViewPosition(), juce::Point<int>(30, 100));
    EXPECT_FALSE(parent.received.has_value());
}

TEST_F(CorvaneViewportTest, SmallTurnsMoveAtLeastOnePixel)
{
    viewport.SetScrollBarsShown(true, true, true, true);
    struct Case
    {
        float delta;
        int expectedY;
    };
    // 0.005 * 140 is 0.7 px, which must still move one whole pixel in the direction of the turn;
    // 0.05 gives exactly 7 px. A positive delta lowers the position.
    for (const Case c : {Case{0.005f, 99}, Case{-0.005f, 101}, Case{0.05f, 93}})
    {
        viewport.setViewPosition(100, 100);
        Wheel(0.0f, c.delta);
        EXPECT_EQ(viewport.getViewPositionY(), c.expectedY) << c.delta;
        EXPECT_FALSE(parent.received.has_value());
    }
}

TEST_F(CorvaneViewportTest, BothDeltasScrollBothAxesWhenBothArePossible)
{
    viewport.SetScrollBarsShown(true, true, true, true);
    Wheel(0.1f, 0.2f);
    // 0.1 * 140 = 14 and 0.2 * 140 = 28, each taken from 100.
    EXPECT_EQ(viewport.getViewPosition(), juce::Point<int>(86, 72));
    EXPECT_FALSE(parent.received.has_value());
}

TEST_F(CorvaneViewportTest, ViewPositionsTurnIntoClampedContentPositions)
{
    viewport.SetScrollBarsShown(false, false, true, true);
    // The content moves opposite to the view, hence the negative signs. Each axis is clamped to 0
    // to 200 by itself: in (-50, 500) x becomes 0 and y becomes 200, which gives (0, -200).
    EXPECT_EQ(viewport.ViewPositionToContentPosition({100, 20}), juce::Point<int>(-100, -20));
    EXPECT_EQ(viewport.ViewPositionToContentPosition({-50, 500}), juce::Point<int>(0, -200));
    EXPECT_EQ(viewport.ViewPositionToContentPosition({900, -1}), juce::Point<int>(-200, 0));
}

TEST_F(CorvaneViewportTest, ListenersHearEveryVisibleAreaChange)
{
    AreaListener first;
    AreaListener second;
    viewport.AddListener(&first);
    viewport.AddListener(&second);
    // Adding a listener again must not make it hear a change twice, as the count of one below
    // checks.
    viewport.AddListener(&first);
    viewport.setViewPosition(20, 30);
    ASSERT_EQ(first.areas.size(), 1u);
    EXPECT_EQ(first.areas[0].getPosition(), juce::Point<int>(20, 30));
    EXPECT_EQ(second.areas.size(), 1u);
    // The listeners are locals and the viewport outlives them, so they have to leave before the
    // test returns.
    viewport.RemoveListener(&first);
    viewport.RemoveListener(&second);
}

TEST_F(CorvaneViewportTest, SpansSurviveEveryLayout)
{
    viewport.SetScrollBarThickness(8);
    viewport.SetHorizontalScrollBarSpan(30, 150);
    viewport.SetVerticalScrollBarSpan(20, 60);
    // The new bounds and the new content size each lay the viewport out again, which would put the
    // bars back to full length if the spans were not applied every time.
    viewport.setBounds(0, 0, 190, 100);
    content.setSize(500, 300);
    EXPECT_EQ(viewport.getHorizontalScrollBar().getX(), 30);
    EXPECT_EQ(viewport.getHorizontalScrollBar().getWidth(), 150);
    EXPECT_EQ(viewport.getVerticalScrollBar().getY(), 20);
    EXPECT_EQ(viewport.getVerticalScrollBar().getHeight(), 60);
    EXPECT_EQ(viewport.getVerticalScrollBar().getWidth(), 8);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

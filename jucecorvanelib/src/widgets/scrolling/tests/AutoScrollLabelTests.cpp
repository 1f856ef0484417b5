// The auto-scrolling label built by the UI builder: the scroll's timeline
// with its timer called directly, the reset on leaving, text changes and
// the range checks of its settings.

#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"
#include "jucecorvanelib/src/widgets/scrolling/AutoScrollLabel.h"
#include "jucecorvanelib/src/widgets/scrolling/tests/ScrollingTestSupport.h"

#include "testsupport/CapturingLogSink.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{
using JuceCorvaneLib::Test::MouseAt;

// Has to measure wider than 100 px in the label's font: ATextChangeOutsideDecidesTheNextEntry
// expects it to overflow the label at its built size.
const std::string kLongText = "A description longer than its label";

class AutoScrollLabelTest : public BuilderTest
{
protected:
    // Clears the previous tree first, so one test can build twice with the same title. A failed
    // build returns null before label is assigned, so tests check the returned pointer before
    // using the member.
    AutoScrollLabel* BuildLabel(const std::string& attributes = {})
    {
        root.DeleteAllNamedChildren();
        builder.reset();
        if (!Build(Gui("<autoscroll-label title=\"L\" x=\"0\" y=\"0\" w=\"100\" h=\"20\" " + attributes + "/>")))
            return nullptr;
        label = dynamic_cast<AutoScrollLabel*>(Find("L"));
        return label;
    }
    /** A text exactly 30 px wider than the label, scrolled while hovered. */
    void OverflowBy30()
    {
        label->SetText(kLongText);
        // Rounding the width up makes the overflow 30 px or slightly less. A text of 212.4 px
        // gives a label of 213 - 30 = 183 px and an overflow of -29.4, which is the offset the
        // scroll has to reach.
        label->setSize(static_cast<int>(std::ceil(label->GetTextWidth())) - 30, 20);
        overflow = static_cast<float>(label->getWidth()) - label->GetTextWidth();
        // Entered only after the resize, because the overflow at entry decides whether the timer
        // starts.
        label->mouseEnter(MouseAt(*label, {5, 5}));
    }

    AutoScrollLabel* label = nullptr;
    float overflow = 0.0f;
};

TEST_F(AutoScrollLabelTest, AFittingTextNeverScrolls)
{
    ASSERT_NE(BuildLabel(), nullptr) << Error();
    label->SetText("Hi");
    EXPECT_FALSE(label->NeedsScroll());
    label->mouseEnter(MouseAt(*label, {5, 5}));
    EXPECT_FALSE(label->isTimerRunning());
    // A tick without a running timer must still leave a fitting text at offset 0.
    label->timerCallback();
    EXPECT_EQ(label->GetOffset(), 0.0f);
}

TEST_F(AutoScrollLabelTest, WaitsScrollsToTheEndRestsAndComesBack)
{
    ASSERT_NE(BuildLabel(), nullptr) << Error();
    OverflowBy30();
    ASSERT_TRUE(label->NeedsScroll());
    ASSERT_TRUE(label->isTimerRunning());
    EXPECT_EQ(label->getTimerInterval(), 60);
    // The default scroll period is 60 ms per overflowing pixel, so an overflow of -29.4 takes 1764
    // ms.
    const float duration = -overflow * 60.0f;

    int ticksAtEnd = 0;
    bool reachedEnd = false;
    bool movedBack = false;
    // The cap of 200 ticks, 12 s of label time, only ends the loop when the text does not come
    // back. The full path needs about 500 + 1764 + 500 ms, or some 47 ticks.
    for (int tick = 0; tick < 200 && !movedBack; ++tick)
    {
        // Read before the tick, so the offset is judged against the time the label had reached
        // when the tick began.
        const float elapsed = label->GetElapsed();
        label->timerCallback();
        const float offset = label->GetOffset();
        if (!reachedEnd && elapsed <= 500.0f)
        {
            EXPECT_EQ(offset, 0.0f) << elapsed;
        }
        // The exact comparison is intended: the offset has to land on the overflow itself, not
        // merely near it.
        if (offset == overflow)
        {
            if (!reachedEnd)
            {
                EXPECT_GE(elapsed, 500.0f + duration);
            }
            reachedEnd = true;
            ++ticksAtEnd;
        }
        else if (reachedEnd)
        {
            // Offsets are negative, so a larger value than the overflow means the text is on its
            // way back.
            movedBack = true;
            EXPECT_GT(offset, overflow);
        }
    }
    EXPECT_TRUE(movedBack);
    // About one delay at the end: 500 ms of 60 ms ticks.
    EXPECT_GE(ticksAtEnd, 8);
    // 500 / 60 is 8.3, so eight or nine ticks fall into the rest; ten leaves one to spare.
    EXPECT_LE(ticksAtEnd, 10);
}

TEST_F(AutoScrollLabelTest, LeavingPutsTheTextBackAtOnce)
{
    ASSERT_NE(BuildLabel(), nullptr) << Error();
    OverflowBy30();
    // 20 ticks are 1200 ms, past the 500 ms delay but before the end at about 2264 ms, so the
    // label is left in mid-scroll.
    for (int tick = 0; tick < 20; ++tick)
        label->timerCallback();
    EXPECT_LT(label->GetOffset(), 0.0f);
    label->mouseExit(MouseAt(*label, {5, 5}));
    EXPECT_EQ(label->GetOffset(), 0.0f);
    EXPECT_EQ(label->GetElapsed(), 0.0f);
    EXPECT_FALSE(label->isTimerRunning());
    // The drawn text must move back as well, not only the stored offset.
    EXPECT_EQ(label->GetTextDrawable().GetDrawingBounds().getX(), 0.0f);
}

TEST_F(AutoScrollLabelTest, WithoutReverseTheTextStaysAtTheEnd)
{
    ASSERT_NE(BuildLabel("reverse-scroll=\"0\""), nullptr) << Error();
    OverflowBy30();
    // With reverse scrolling, 12 s would have taken the text back from the end.
    for (int tick = 0; tick < 200; ++tick)
        label->timerCallback();
    EXPECT_EQ(label->GetOffset(), overflow);
}

TEST_F(AutoScrollLabelTest, ATextChangeOutsideDecidesTheNextEntry)
{
    ASSERT_NE(BuildLabel(), nullptr) << Error();
    label->SetText(kLongText);
    EXPECT_TRUE(label->NeedsScroll());
    label->SetText("Hi");
    EXPECT_FALSE(label->NeedsScroll());
}

TEST_F(AutoScrollLabelTest, OutOfRangeSettingsKeepTheirDefaults)
{
    // Created before the build, since the range warnings are logged while the attributes are read.
    Corvane::Test::CapturingLogSink sink;
    ASSERT_NE(BuildLabel("scroll-period=\"5\" scroll-delay=\"3000\""), nullptr) << Error();
    EXPECT_EQ(label->GetScrollPeriod(), 60.0f);
    EXPECT_EQ(label->GetScrollDelay(), 500.0f);
    EXPECT_TRUE(sink.Contains("Scroll Period for component : L is out of range. Using default value of 60"));
    EXPECT_TRUE(sink.Contains("Scroll Delay for component : L is out of range. Using default value of 500"));

    // A delay of 0 is inside the range and must not be replaced by the default.
    ASSERT_NE(BuildLabel("scroll-period=\"100\" scroll-delay=\"0\""), nullptr) << Error();
    EXPECT_EQ(label->GetScrollPeriod(), 100.0f);
    EXPECT_EQ(label->GetScrollDelay(), 0.0f);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test

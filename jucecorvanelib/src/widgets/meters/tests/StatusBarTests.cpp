// The status, progress and ring bars built from GUI files: pushed and
// polled progress, the sweep on an injected clock, the parameter-bound
// bars with their delayed clear, and a progress source written by another
// thread. Timers are driven by calling their callbacks.

#include "jucecorvanelib/src/widgets/meters/CircularStatusBar.h"
#include "jucecorvanelib/src/widgets/meters/ProgressBar.h"
#include "jucecorvanelib/src/widgets/meters/StatusBar.h"
#include "jucecorvanelib/src/widgets/meters/StatusBarControlled.h"
#include "jucecorvanelib/src/widgets/meters/tests/MeterTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using DeclarativeUI::SmartComponent;
using DeclarativeUI::Test::PaintOf;
using DeclarativeUI::Test::SlotFunctionCall;

constexpr int kProgress = 1;
constexpr int kStatus = 2;
constexpr int kOther = 3;

// The text colour in kColours is fully transparent, so the percentage text cannot tint the pixels
// that the paint tests sample.
const juce::Colour kGreen(0xFF00FF00u);
const juce::Colour kBarBlack(0xFF000000u);
const std::string kColours = R"( fg-color="FF00FF00" bg-color="FF000000" text-color="00000000")";

class StatusBarTest : public MeterBuilderTest
{
protected:
    void SetUp() override
    {
        MeterBuilderTest::SetUp();
        generator.params[kProgress].name = "Progress";
        generator.params[kStatus].name = "Status";
        // Marks Status as a text parameter. The bound bars check this flag: a data parameter is
        // refused as progress, and a plain one is refused as status.
        generator.params[kStatus].data = true;
        generator.params[kOther].name = "Other";
        names = {{"PROGRESS", kProgress}, {"STATUS", kStatus}, {"OTHER", kOther}};
    }

    // Builds a bar 100 pixels wide, so an x coordinate in the pixel checks reads directly as a
    // percentage. Extra attributes go into the opening tag, and children such as multiple_params
    // go between the tags.
    template <typename W>
    W* BuildBar(const std::string& tag, const std::string& attributes, const std::string& children = {})
    {
        return BuildOne<W>("<" + tag + R"( title="M" x="0" y="0" w="100" h="10")" + kColours + " " + attributes +
                           ">" + children + "</" + tag + ">");
    }

    // Stores the value in the fake model first and then notifies the view. In the other order the
    // view would be refreshed while the old value was still in place.
    void Update(DeclarativeUI::IViewControlled& view, int id, float value)
    {
        generator.params[id].value = value;
        view.UpdateViewFromModel(id);
    }
    // Text counterpart of Update: the status travels in dataText, not in the numeric value.
    void UpdateStatus(DeclarativeUI::IViewControlled& view, const std::string& text)
    {
        generator.params[kStatus].dataText = text;
        view.UpdateViewFromModel(kStatus);
    }
};

TEST_F(StatusBarTest, SetProgressFillsTheBarAndShowsThePercentageWithoutPolling)
{
    auto* bar = BuildBar<ProgressBar>("progressbar", "");
    ASSERT_NE(bar, nullptr) << Message();
    // Without a param attribute the builder makes the plain bar, not the parameter-bound one.
    EXPECT_EQ(dynamic_cast<StatusBarControlled<ProgressBar>*>(bar), nullptr);
    SlotFunctionCall<void(double)>(*bar, "SetProgress", 0.5);
    EXPECT_TRUE(bar->IsStatusActive());
    EXPECT_EQ(bar->GetText(), "50%");
    // Pushed progress has no outside source to follow, so no poll timer is needed.
    EXPECT_FALSE(bar->isTimerRunning(IPollingStatusBar::kPollTimer));
    const juce::Image image = PaintOf(*bar);
    // At 0.5 the fill ends at x = 50, so 25 lies inside it and 75 shows the background.
    EXPECT_EQ(image.getPixelAt(25, 5), kGreen);
    EXPECT_EQ(image.getPixelAt(75, 5), kBarBlack);
}

TEST(StatusBarTextTest, PercentagesRoundHalfAwayFromZeroAfterTheStatus)
{
    struct Case
    {
        double p;
        const char* status;
        bool concatenate;
        const char* text;
    };
    // Values outside 0 to 1 count as unknown and give no number, though a concatenated status
    // keeps its separator: 2.0 gives "Importing: ". Without concatenation a known value replaces
    // the status, so 0.42 gives just "42%". For the rounding, 0.005 is 0.5 percent and becomes 1%,
    // 0.994 is 99.4 percent and becomes 99%. The upper end, 1.0, is still a known value.
    for (const Case& c : {Case{0.25, "Importing", true, "Importing: 25%"}, Case{2.0, "Importing", true, "Importing: "},
                          Case{0.42, "Loading", false, "42%"}, Case{0.005, "", true, "1%"},
                          Case{0.994, "", false, "99%"}, Case{-1.0, "", true, ""}, Case{1.0, "", false, "100%"}})
        EXPECT_EQ(IPollingStatusBar::PercentText(c.p, c.status, c.concatenate), c.text) << c.p;
}

TEST_F(StatusBarTest, UnknownProgressSweepsFortyPercentOfTheWidthEveryTwoSeconds)
{
    // The expected spans fit a block 40 wide whose leading edge travels 140 pixels per period,
    // from 0 to 140. After 1000 of 2000 ms the leading edge is at 70 and the trailing edge at 30.
    // At 200 ms they are at 14 and −26, and the negative one is clamped to 0. At 1999 ms the
    // leading edge has passed the right side and is clamped to 100.
    EXPECT_EQ(ProgressBar::FilledSpan(2.0, 100.0f, 1000), std::make_pair(30.0f, 70.0f));
    EXPECT_EQ(ProgressBar::FilledSpan(-1.0, 100.0f, 3000), std::make_pair(30.0f, 70.0f)) << "period 2 s";
    EXPECT_EQ(ProgressBar::FilledSpan(2.0, 100.0f, 200), std::make_pair(0.0f, 14.0f));
    EXPECT_EQ(ProgressBar::FilledSpan(2.0, 100.0f, 1999).second, 100.0f);

    auto* bar = BuildBar<ProgressBar>("progressbar", R"(concatenate-percent-and-status="true")");
    ASSERT_NE(bar, nullptr) << Message();
    // A fixed clock holds the sweep at its midpoint, so the painted block covers 30 to 70 and the
    // pixel checks at 20, 50 and 80 do not depend on the time of the run.
    bar->SetClock([] { return std::int64_t{1000}; });
    auto source = std::make_shared<ProgressSource>(0.25);
    bar->SetStatus(source, true, "Importing");
    EXPECT_EQ(bar->GetText(), "Importing: 25%");
    source->Set(2.0);
    // Passing the same source again refreshes the text at once, without waiting for a poll.
    bar->SetStatus(source, true, "Importing");
    EXPECT_EQ(bar->GetText(), "Importing: ");
    EXPECT_TRUE(bar->isTimerRunning(IPollingStatusBar::kPollTimer)) << "the sweep repaints every poll";
    const juce::Image image = PaintOf(*bar);
    EXPECT_EQ(image.getPixelAt(20, 5), kBarBlack);
    EXPECT_EQ(image.getPixelAt(50, 5), kGreen);
    EXPECT_EQ(image.getPixelAt(80, 5), kBarBlack);
}

TEST_F(StatusBarTest, PollingFollowsAnOutsideSourceWhileShownAndStopsWhenHidden)
{
    auto* bar = BuildBar<ProgressBar>("progressbar", "");
    ASSERT_NE(bar, nullptr) << Message();
    auto source = std::make_shared<ProgressSource>(0.1);
    bar->SetStatus(source, true, {});
    EXPECT_EQ(bar->GetText(), "10%");
    EXPECT_TRUE(bar->isTimerRunning(IPollingStatusBar::kPollTimer));
    // Writing to the source does not touch the bar. The new text appears when the poll callback
    // reads the value.
    source->Set(0.6);
    bar->timerCallback(IPollingStatusBar::kPollTimer);
    EXPECT_EQ(bar->GetText(), "60%");
    // Hiding the root leaves the bar's own visible flag set, so the test calls the bar's hook
    // itself. The timer has to stop although it is an ancestor that was hidden.
    root.setVisible(false);
    bar->visibilityChanged();
    EXPECT_FALSE(bar->isTimerRunning(IPollingStatusBar::kPollTimer));
    root.setVisible(true);
    bar->visibilityChanged();
    EXPECT_TRUE(bar->isTimerRunning(IPollingStatusBar::kPollTimer));
    // Clearing must stop the polling too, even though the bar is still on screen.
    bar->ClearStatus();
    EXPECT_FALSE(bar->IsStatusActive());
    EXPECT_FALSE(bar->isTimerRunning(IPollingStatusBar::kPollTimer));
}

TEST_F(StatusBarTest, FullHideDrawsNothingOnceCleared)
{
    auto* bar = BuildBar<ProgressBar>("progressbar", R"(full-hide="1")");
    ASSERT_NE(bar, nullptr) << Message();
    SlotFunctionCall<void(double)>(*bar, "SetProgress", 0.5);
    // While a status is active the unfilled part is painted in the background colour. That makes
    // the transparent pixels after the clear a result of full-hide and not of a bar that never
    // paints there.
    EXPECT_EQ(PaintOf(*bar).getPixelAt(75, 5), kBarBlack);
    bar->ClearStatus();
    const juce::Image image = PaintOf(*bar);
    for (int x : {5, 50, 95})
        EXPECT_EQ(image.getPixelAt(x, 5).getAlpha(), 0) << x;
}

TEST_F(StatusBarTest, TheRingRunsClockwiseFromTwelveAndUnknownProgressShowsNoArc)
{
    // The ring is centred at (20, 20) with radius 15, so (20, 5), (35, 20) and (5, 20) are its 12,
    // 3 and 9 o'clock points.
    auto* ring = BuildOne<CircularStatusBar>(R"(<circularstatusbar title="M" x="0" y="0" w="40" h="40" radius="15")"
                                             R"( thickness="4")" + kColours + "/>");
    ASSERT_NE(ring, nullptr) << Message();
    auto source = std::make_shared<ProgressSource>(-1.0);
    ring->SetStatus(source, false, {});
    juce::Image image = PaintOf(*ring);
    for (auto [x, y] : {std::pair{20, 5}, std::pair{35, 20}, std::pair{5, 20}})
        EXPECT_EQ(image.getPixelAt(x, y), kBarBlack) << x << "," << y;

    source->Set(0.25);
    ring->SetStatus(source, false, {});
    image = PaintOf(*ring);
    // The sampled points lie 10 across and 11 up or down from the centre, about 14.9 away and so
    // within the 4 pixel stroke. A quarter of progress may colour the upper right one and leave
    // the other two as background.
    EXPECT_EQ(image.getPixelAt(30, 9), kGreen) << "between 12 and 3 o'clock";
    EXPECT_EQ(image.getPixelAt(10, 9), kBarBlack) << "between 9 and 12 o'clock";
    EXPECT_EQ(image.getPixelAt(30, 31), kBarBlack) << "between 3 and 6 o'clock";
}

TEST_F(StatusBarTest, TheRingNeedsItsRadius)
{
    EXPECT_EQ(BuildOne<CircularStatusBar>(R"(<circularstatusbar title="M" x="0" y="0" w="40" h="40" thickness="4"/>)"),
              nullptr);
    // A missing required attribute makes the build return null and leaves the reason in the
    // message.
    EXPECT_EQ(Message(), "Attribute (radius) required not defined");
}

TEST_F(StatusBarTest, ReplacingAToolkitBarsStatusKeepsTheBarVisible)
{
    auto* bar = BuildBar<StatusBar>("statusbar", "");
    ASSERT_NE(bar, nullptr) << Message();
    bar->SetCloseOnHide(true);
    bar->SetStatus(std::make_shared<ProgressSource>(0.2), true, {});
    // The second status replaces the first without an explicit clear. With close-on-hide set, a
    // replacement that went through the clearing path would hide the bar.
    bar->SetStatus(std::make_shared<ProgressSource>(0.4), false, "Saving");
    EXPECT_TRUE(bar->isVisible());
    ASSERT_NE(bar->GetToolkitBar(), nullptr);
    EXPECT_TRUE(bar->GetToolkitBar()->isVisible());
    // A count of one shows that the first toolkit bar was removed and not left underneath the new
    // one.
    EXPECT_EQ(bar->getNumChildComponents(), 1);
    // Inside the 100 by 10 bar the child leaves one pixel free at the top, the right and the
    // bottom.
    EXPECT_EQ(bar->GetToolkitBar()->getBounds(), juce::Rectangle<int>(0, 1, 99, 8));
    bar->ClearStatus();
    EXPECT_FALSE(bar->IsStatusActive());
    EXPECT_EQ(bar->getNumChildComponents(), 0);
    EXPECT_FALSE(bar->isVisible()) << "close-on-hide hides on clear";
}

TEST_F(StatusBarTest, AProducerThreadWritesTheSourceWhileTheBarPollsItAndMayLeaveFirst)
{
    auto* bar = BuildBar<ProgressBar>("progressbar", "");
    ASSERT_NE(bar, nullptr) << Message();
    std::atomic<bool> started{false};
    std::atomic<bool> done{false};
    {
        // The task owns the source; the bar keeps its share after the task ends.
        auto task = std::make_unique<ProgressSourcePtr>(std::make_shared<ProgressSource>(0.0));
        bar->SetStatus(*task, true, {});
        // The lambda copies the shared pointer, so the producer holds its own share of the source.
        // The two flags are captured by reference and must outlive the thread, which the join
        // below ensures.
        std::thread producer([source = *task, &started, &done] {
            for (int i = 0; i <= 1000; ++i)
            {
                source->Set(i / 1000.0);
                started = true;
            }
            done = true;
        });
        // Waits for the first write, so that polling begins once the producer is really running.
        while (!started)
            std::this_thread::yield();
        while (!done)
            bar->timerCallback(IPollingStatusBar::kPollTimer);
        // Joining comes before the task gives up its share. After the reset the bar still polls
        // the source through the share it was given.
        producer.join();
        task.reset();
    }
    // The last poll in the loop may have read the source before the final write of 1.0, so one
    // more poll is needed before the text is certain to be 100%.
    bar->timerCallback(IPollingStatusBar::kPollTimer);
    EXPECT_EQ(bar->GetText(), "100%");
    (void)PaintOf(*bar);
}

// -- Bound to parameters -----------------------------------------------------

TEST_F(StatusBarTest, BoundProgressShowsThePercentageAndClearsAfterTheTimeToHide)
{
    auto* bar = BuildBar<StatusBarControlled<ProgressBar>>("progressbar", R"(param="PROGRESS")");
    ASSERT_NE(bar, nullptr) << Message();
    EXPECT_EQ(bar->GetProgressParamId(), kProgress);
    // A single parameter binds progress alone. The status id stays at −1, and the time to hide
    // falls back to 1000 ms.
    EXPECT_EQ(bar->GetStatusParamId(), -1);
    EXPECT_EQ(bar->GetTimeToHide(), 1000);
    Update(*bar, kProgress, 0.3f);
    EXPECT_EQ(bar->GetText(), "30%");
    const juce::Image image = PaintOf(*bar);
    EXPECT_EQ(image.getPixelAt(25, 5), kGreen);
    EXPECT_EQ(image.getPixelAt(35, 5), kBarBlack);

    Update(*bar, kProgress, 1.0f);
    // Reaching 1.0 does not rewrite the text. The bar keeps its last state, here "30%", and stays
    // active until the clear timer fires.
    EXPECT_EQ(bar->GetText(), "30%");
    EXPECT_TRUE(bar->IsStatusActive());
    ASSERT_TRUE(bar->isTimerRunning(IStatusBar::kClearTimer));
    EXPECT_EQ(bar->getTimerInterval(IStatusBar::kClearTimer), 1000);
    bar->timerCallback(IStatusBar::kClearTimer);
    EXPECT_FALSE(bar->IsStatusActive());
    EXPECT_FALSE(bar->isTimerRunning(IStatusBar::kClearTimer));
}

TEST_F(StatusBarTest, BoundStatusTextReplacesThePercentage)
{
    // The order of the children decides their roles: the first id is the progress and the second
    // the status.
    auto* bar = BuildBar<StatusBarControlled<ProgressBar>>(
        "progressbar", R"(time-to-hide="250")",
        R"(<multiple_params param="PROGRESS"/><multiple_params param="STATUS"/>)");
    ASSERT_NE(bar, nullptr) << Message();
    EXPECT_EQ(bar->GetStatusParamId(), kStatus);

    UpdateStatus(*bar, "Waiting");
    EXPECT_EQ(bar->GetText(), "Waiting");
    EXPECT_FALSE(bar->isTimerRunning(IStatusBar::kClearTimer)) << "a status at 0 stays";

    // The latest update decides the text, so a progress change replaces "Waiting" with the
    // percentage.
    Update(*bar, kProgress, 0.5f);
    EXPECT_EQ(bar->GetText(), "50%");

    // The status is set before progress completes. Completion leaves the text alone, so "Done"
    // stays readable for the 250 ms until the clear.
    UpdateStatus(*bar, "Done");
    Update(*bar, kProgress, 1.0f);
    EXPECT_EQ(bar->GetText(), "Done");
    ASSERT_TRUE(bar->isTimerRunning(IStatusBar::kClearTimer));
    EXPECT_EQ(bar->getTimerInterval(IStatusBar::kClearTimer), 250);
    bar->timerCallback(IStatusBar::kClearTimer);
    EXPECT_FALSE(bar->IsStatusActive());
}

TEST_F(StatusBarTest, ProgressResumingCancelsAPendingClear)
{
    auto* bar = BuildBar<StatusBarControlled<ProgressBar>>("progressbar", R"(param="PROGRESS")");
    ASSERT_NE(bar, nullptr) << Message();
    Update(*bar, kProgress, 1.0f);
    EXPECT_TRUE(bar->isTimerRunning(IStatusBar::kClearTimer));
    // Progress below 1.0 must cancel the timer, or the clear left over from the earlier completion
    // would wipe a bar that is active again.
    Update(*bar, kProgress, 0.5f);
    EXPECT_FALSE(bar->isTimerRunning(IStatusBar::kClearTimer));
    EXPECT_EQ(bar->GetText(), "50%");
}

TEST_F(StatusBarTest, CloseOnHideHidesOnClearAndLaterUpdatesAreOnlyStored)
{
    auto* bar = BuildBar<StatusBarControlled<CircularStatusBar>>(
        "circularstatusbar", R"(radius="3" thickness="1" param="PROGRESS" close-on-hide="true")");
    ASSERT_NE(bar, nullptr) << Message();
    Update(*bar, kProgress, 0.4f);
    Update(*bar, kProgress, 1.0f);
    bar->timerCallback(IStatusBar::kClearTimer);
    EXPECT_FALSE(bar->isVisible());
    // Once closed, the bar takes the new value into GetProgress but neither becomes active nor
    // reappears.
    Update(*bar, kProgress, 0.7f);
    EXPECT_FLOAT_EQ(static_cast<float>(bar->GetProgress()), 0.7f);
    EXPECT_FALSE(bar->IsStatusActive());
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(StatusBarTest, BoundToolkitBarShowsEachUpdate)
{
    auto* bar = BuildBar<StatusBarControlled<StatusBar>>("statusbar", R"(param="PROGRESS")");
    ASSERT_NE(bar, nullptr) << Message();
    Update(*bar, kProgress, 0.3f);
    ASSERT_NE(bar->GetToolkitBar(), nullptr);
    EXPECT_TRUE(bar->isTimerRunning(StatusBar::kCopyTimer));
    Update(*bar, kProgress, 1.0f);
    // Clearing a toolkit-backed bar also drops the toolkit bar, so its getter returns null
    // afterwards.
    bar->timerCallback(IStatusBar::kClearTimer);
    EXPECT_EQ(bar->GetToolkitBar(), nullptr);
}

TEST_F(StatusBarTest, ParameterKindsAndCountsAreChecked)
{
    struct Case
    {
        const char* attributes;
        const char* children;
        const char* error;
    };
    for (const Case& c :
         {Case{R"(param="STATUS")", "", "StatusBar first param should be a float (Progress)"},
          Case{"", R"(<multiple_params param="PROGRESS"/><multiple_params param="OTHER"/>)",
               "StatusBar first param should be data (Status)"}})
    {
        // SmartComponent is asked for instead of a concrete bar type, so a null result means that
        // the build failed and not that the type did not match.
        EXPECT_EQ(BuildBar<SmartComponent>("progressbar", c.attributes, c.children), nullptr);
        EXPECT_EQ(Message(), c.error);
    }
    // Three ids are no build error: progress is still bound, but the status is not picked from the
    // list.
    auto* bar = BuildOne<StatusBarControlled<StatusBar>>(
        R"(<statusbar title="M" x="0" y="0" w="100" h="10"><multiple_params param="PROGRESS"/>)"
        R"(<multiple_params param="STATUS"/><multiple_params param="OTHER"/></statusbar>)");
    ASSERT_NE(bar, nullptr) << Message();
    EXPECT_EQ(bar->GetStatusParamId(), -1) << "only exactly two ids bind a status";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

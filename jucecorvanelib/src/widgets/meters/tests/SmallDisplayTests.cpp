// The CPU meter, the parameter change notifier, the live clock and the
// velocity viewer built from GUI files, painted into images; the
// notifier's timer is driven by calling its callback.

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/widgets/meters/CpuMeter.h"
#include "jucecorvanelib/src/widgets/meters/LiveClock.h"
#include "jucecorvanelib/src/widgets/meters/ParamChangedNotifier.h"
#include "jucecorvanelib/src/widgets/meters/VelocityViewer.h"
#include "jucecorvanelib/src/widgets/meters/tests/MeterTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using DeclarativeUI::Test::PaintOf;
using DeclarativeUI::Test::SlotFunctionCall;

// Checks four small displays by feeding them values and looking at their text, signals or pixels.
// Most tests set a generator parameter and notify the view through Update; the velocity viewer is
// driven through its slot instead. The colours are compared exactly, with kFace matching the
// clock's bg-color.
constexpr int kA = 1;
constexpr int kB = 2;
const juce::Colour kWhite(0xFFFFFFFFu);
const juce::Colour kBlack(0xFF000000u);
const juce::Colour kFace(0xFF808080u);

class SmallDisplayTest : public MeterBuilderTest
{
protected:
    void SetUp() override
    {
        MeterBuilderTest::SetUp();
        generator.params[kA].name = "A";
        generator.params[kB].name = "B";
        names = {{"A", kA}, {"B", kB}};
    }
    // The view is told only the id, so the value must be in the generator before the call.
    void Update(DeclarativeUI::IViewControlled& view, int id, float value)
    {
        generator.params[id].value = value;
        view.UpdateViewFromModel(id);
    }
};

TEST_F(SmallDisplayTest, TheCpuMeterShowsWholePercentsAndRepaintsOnlyWhenTheNumberChanges)
{
    auto* meter = BuildOne<CpuMeter>(R"(<cpumeter title="M" x="0" y="0" w="40" h="10" param="A"/>)");
    ASSERT_NE(meter, nullptr) << recording->GetLastError();
    // The percentage is truncated, not rounded: 99.9 shows as 99%, and 100% needs the full 1.0.
    Update(*meter, kA, 0.999f);
    EXPECT_EQ(meter->GetText(), "99%");
    Update(*meter, kA, 1.0f);
    EXPECT_EQ(meter->GetText(), "100%");
    // Attached after the first updates, so only repaints from here on are counted.
    RepaintCounter& repaints = RepaintCounter::AttachTo(*meter);
    Update(*meter, kA, 0.371f);
    const int afterChange = repaints.count;
    EXPECT_GT(afterChange, 0);
    // 37.49 truncates to the 37 already shown, so the changed value must cause no repaint.
    Update(*meter, kA, 0.3749f);
    EXPECT_EQ(meter->GetText(), "37%");
    EXPECT_EQ(repaints.count, afterChange) << "37 again";
}

class NotifierTest : public SmallDisplayTest
{
protected:
    // A notifier is an action, not a widget, so it is looked up by its title among the recorded
    // actions. Returns null if none of that type is found, and then no capture is made.
    ParamChangedNotifier* BuildNotifier(const std::string& attributes, const std::string& children = {})
    {
        EXPECT_TRUE(BuildGui({}, "<actions><param_changed_notifier title=\"N\" " + attributes + ">" + children +
                                     "</param_changed_notifier></actions>"))
            << recording->GetLastError();
        auto* notifier = dynamic_cast<ParamChangedNotifier*>(recording->FindAction("N"));
        if (notifier != nullptr)
            capture = std::make_unique<SignalCapture>(*notifier, ParamChangedNotifier::kSignal);
        return notifier;
    }
    void TearDown() override
    {
        // The capture was made on the notifier, so it is released before the base class tears the
        // GUI down.
        capture.reset();
        SmallDisplayTest::TearDown();
    }
    // Gives 0 when there is no capture, so a failed build does not end in a null access here.
    int Emitted() const { return capture != nullptr ? capture->count : 0; }

    std::unique_ptr<SignalCapture> capture;
};

TEST_F(NotifierTest, ABurstOfChangesIsAnnouncedOnce)
{
    ParamChangedNotifier* notifier = BuildNotifier(R"(timer-interval="1500")",
                                                   R"(<multiple_params param="A"/><multiple_params param="B"/>)");
    ASSERT_NE(notifier, nullptr);
    EXPECT_EQ(notifier->GetIntervalMs(), 1500);
    for (int i = 0; i < 20; ++i)
        Update(*notifier, kA, static_cast<float>(i) / 20.0f);
    // No timer callback has run yet, so the one signal came from the first change of the burst and
    // not from its end.
    EXPECT_EQ(Emitted(), 1);
    EXPECT_EQ(notifier->getTimerInterval(), 1500);
    Update(*notifier, kB, 0.5f);
    EXPECT_EQ(Emitted(), 1) << "the parameters share one quiet period";
    // Ends the quiet period. Nothing changed since the last signal that a tick would announce, and
    // the next update is the first of a new burst, which raises the count to 2.
    notifier->timerCallback();
    EXPECT_TRUE(notifier->isTimerRunning()) << "a quiet tick leaves the timer running";
    Update(*notifier, kA, 0.25f);
    EXPECT_EQ(Emitted(), 2);
}

TEST_F(NotifierTest, TheQuietPeriodIsTruncatedToWholeMilliseconds)
{
    ParamChangedNotifier* notifier = BuildNotifier(R"(param="A" timer-interval="2.9")");
    ASSERT_NE(notifier, nullptr);
    // The attribute is in milliseconds, and 2.9 loses its fraction instead of rounding to 3.
    EXPECT_EQ(notifier->GetIntervalMs(), 2);
}

class LiveClockTest : public SmallDisplayTest
{
protected:
    // At 100 by 100 the centre is (50, 50), which lets the tests name clock positions by pixel.
    LiveClock* BuildClock()
    {
        return BuildOne<LiveClock>(R"(<liveclock title="M" x="0" y="0" w="100" h="100" param="A")"
                                   R"( bg-color="FF808080" fg-color="FFFFFFFF"/>)");
    }
};

TEST_F(LiveClockTest, TheNeedlePointsAtTheValueAndTheFaceAloneShowsBeforeAnyChange)
{
    LiveClock* clock = BuildClock();
    ASSERT_NE(clock, nullptr) << recording->GetLastError();
    juce::Image image = PaintOf(*clock);
    EXPECT_EQ(image.getPixelAt(50, 10), juce::Colour(0xFF5B5B5Bu)) << "the 12 o'clock mark, shaded";
    // This pixel lies 30 to the right of the centre, where the needle will pass. It is still plain
    // face because no value has arrived.
    EXPECT_EQ(image.getPixelAt(80, 50), kFace);
    // A full turn is 1.0, so 0.25 is a quarter turn clockwise from 12 o'clock.
    Update(*clock, kA, 0.25f);
    image = PaintOf(*clock);
    EXPECT_EQ(image.getPixelAt(80, 50), kWhite) << "3 o'clock";
    EXPECT_EQ(image.getPixelAt(20, 50), kFace);
    EXPECT_EQ(image.getPixelAt(50, 80), kFace);
}

TEST_F(LiveClockTest, TheTrailSweepsForwardsThroughAWrapAndKeepsSixteenAngles)
{
    LiveClock* clock = BuildClock();
    ASSERT_NE(clock, nullptr) << recording->GetLastError();
    // The step from 0.9 to 0.0 is the wrap. It must count as a short move forwards and not as
    // nearly a full turn back.
    for (float v : {0.8f, 0.9f, 0.0f, 0.1f})
        Update(*clock, kA, v);
    // The newest angle is at the front and the oldest at the back.
    const std::deque<float>& history = clock->GetHistory();
    ASSERT_EQ(history.size(), 4u);
    for (std::size_t i = 1; i < history.size(); ++i)
        EXPECT_LT(history[i], history[i - 1]) << "angles rise from the oldest to the newest";
    // The wrap moves the older angles down by one turn: 0.8 becomes -0.2 turns, about -1.257
    // radians, so the angles stay in order across 12 o'clock.
    EXPECT_NEAR(history.back(), (0.8f - 1.0f) * 6.2831855f, 1e-5f);
    const juce::Image image = PaintOf(*clock);
    // This point is a little left of 12 o'clock, between the angles for 0.9 and 0.0.
    EXPECT_NE(image.getPixelAt(40, 25), kFace) << "the trail crosses 12 o'clock";
    // This point is at about 0.61 of a turn, outside the sweep from 0.8 to 0.1. A trail drawn
    // backwards from 0.9 to 0.0 would cover it.
    EXPECT_EQ(image.getPixelAt(30, 75), kFace) << "and leaves the lower left alone";

    // With the four values above this makes 24 changes, more than the history keeps, so the oldest
    // must be dropped.
    for (int i = 0; i < 20; ++i)
        Update(*clock, kA, static_cast<float>(i) / 40.0f);
    EXPECT_EQ(clock->GetHistory().size(), LiveClock::kHistory);
    // The newest angle carries no turn offset: 19/40 of a turn is about 2.985 radians.
    EXPECT_NEAR(clock->GetHistory().front(), 19.0f / 40.0f * 6.2831855f, 1e-5f);
}

class VelocityViewerTest : public SmallDisplayTest
{
protected:
    VelocityViewer* BuildViewer()
    {
        return BuildOne<VelocityViewer>(R"(<velocityviewer title="M" x="0" y="0" w="50" h="200" notes-height="20")"
                                        R"( border-color="FFFFFFFF" text-color="FFFFFFFF" font-size="10"/>)");
    }
    /** The rows of column x that are not black. */
    static std::vector<int> LitRows(const juce::Image& image, int x)
    {
        // The brightness threshold leaves out faint edge pixels, so a line counts only where it is
        // clearly lit.
        std::vector<int> rows;
        for (int y = 0; y < image.getHeight(); ++y)
            if (image.getPixelAt(x, y).getBrightness() > 0.5f)
                rows.push_back(y);
        return rows;
    }
    static juce::Image OnBlack(VelocityViewer& viewer)
    {
        juce::Image image(juce::Image::ARGB, viewer.getWidth(), viewer.getHeight(), true);
        juce::Graphics g(image);
        // Filled before painting, so that every pixel the viewer leaves alone compares equal to
        // kBlack.
        g.fillAll(kBlack);
        viewer.paintEntireComponent(g, true);
        return image;
    }
};

TEST_F(VelocityViewerTest, OneVelocityDrawsOneLineNearMidHeightAndItsNumber)
{
    VelocityViewer* viewer = BuildViewer();
    ASSERT_NE(viewer, nullptr) << recording->GetLastError();
    EXPECT_FLOAT_EQ(viewer->GetNotesHeight(), 20.0f);
    // The slot is called by its name and signature. Equal ends select a single velocity.
    SlotFunctionCall<void(int, int)>(*viewer, "SetSelectedVelocityRange", 64, 64);
    const juce::Image image = OnBlack(*viewer);
    // Column 45 is right of the strip from 12 to 39 checked for text, so only the line can light
    // it.
    const std::vector<int> rows = LitRows(image, 45);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front(), VelocityViewer::LineY(64, 200.0f, 20.0f));
    EXPECT_NEAR(rows.front(), 100, 2);
    juce::Image text = image.getClippedImage({12, 0, 28, 200});
    EXPECT_GT(CountOther(text, kBlack), 0) << "the number is drawn";
}

TEST_F(VelocityViewerTest, ARangeMarksBothEndsAndKeepsItsTextsInside)
{
    VelocityViewer* viewer = BuildViewer();
    ASSERT_NE(viewer, nullptr) << recording->GetLastError();
    SlotFunctionCall<void(int, int)>(*viewer, "SetSelectedVelocityRange", 1, 127);
    const juce::Image image = OnBlack(*viewer);
    // Velocity 127 is near the top and 1 near the bottom. Half of a 20-pixel row is 10, which puts
    // the lines at rows 11 and 190 of 200.
    EXPECT_EQ(LitRows(image, 45), (std::vector<int>{11, 190})) << "about half a row from top and bottom";
    const juce::Image texts = image.getClippedImage({12, 0, 28, 200});
    const std::vector<int> lit = [&] {
        std::vector<int> rows;
        for (int x = 0; x < texts.getWidth(); ++x)
            for (int y : LitRows(texts, x))
                rows.push_back(y);
        // Rows are gathered column by column and may repeat. Sorting makes the first and last
        // entries the topmost and lowest lit rows.
        std::sort(rows.begin(), rows.end());
        return rows;
    }();
    ASSERT_FALSE(lit.empty());
    EXPECT_LT(lit.front(), 20) << "the high text at the top";
    EXPECT_GT(lit.back(), 180) << "the low text at the bottom";
}

TEST_F(VelocityViewerTest, VelocitiesOutsideTheMidiRangeDrawNothing)
{
    VelocityViewer* viewer = BuildViewer();
    ASSERT_NE(viewer, nullptr) << recording->GetLastError();
    // Velocities run from 1 to 127, and one end outside is enough to suppress everything: 0 to 100
    // fails by its low end, 1 to 128 by its high end.
    for (auto [low, high] : {std::pair{0, 0}, std::pair{0, 100}, std::pair{1, 128}})
    {
        SlotFunctionCall<void(int, int)>(*viewer, "SetSelectedVelocityRange", low, high);
        // Covers the whole image, so neither a line nor a number may appear for the end that is in
        // range.
        EXPECT_EQ(CountOther(OnBlack(*viewer), kBlack), 0) << low << "," << high;
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

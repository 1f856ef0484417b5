// The time ruler built from GUI files: its zoom model and slots, the
// gestures of the band, the wheel, its errors, and what a paint walks.

#include "jucecorvanelib/src/widgets/rulers/TimeRuler.h"
#include "jucecorvanelib/src/widgets/rulers/tests/RulerTestSupport.h"

#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

class TimeRulerTest : public RulerTest
{
protected:
    // Builds a ruler with a range of 10 units, 400 px wide unless a size is given, or returns null
    // when the build is refused. The recorder is renewed and attached after the build, so Log()
    // starts empty for each ruler and does not hold what was sent while loading.
    TimeRuler* Ruler(const std::string& attributes = {}, const std::string& size = R"(w="400" h="40")")
    {
        if (!BuildGui(R"(<timeruler title="R" x="0" y="0" )" + size + R"( max_time="10" )" + attributes + "/>"))
            return nullptr;
        auto* ruler = Get<TimeRuler>("R");
        if (ruler != nullptr)
        {
            recorder = std::make_unique<SignalRecorder>();
            recorder->Record(*ruler, "ZoomChanged");
            recorder->Record(*ruler, "AutoZoomReset");
        }
        return ruler;
    }
    // Expects the element to be refused and returns the last recorded error, so a case that builds
    // by mistake fails here as well as in the text check.
    std::string BuildError(const std::string& element)
    {
        EXPECT_FALSE(BuildGui(element));
        return recording->GetLastError();
    }
    // Valid only after Ruler() has returned a ruler, since that call creates the recorder.
    std::vector<std::string>& Log() { return recorder->log; }

    std::unique_ptr<SignalRecorder> recorder;
};

TEST_F(TimeRulerTest, NewZoomPlacesTheWindowWithoutAnnouncingIt)
{
    TimeRuler* ruler = Ruler(R"(ruler_height="40")");
    ASSERT_NE(ruler, nullptr) << Message();
    EXPECT_EQ(ruler->GetVisibleWidth(), 400);

    // The pair is the visible fraction and the start, both as shares of the range. A fraction of
    // 0.25 gives zoom 4 and a width of 1600, and the start 0.5 puts x at -0.5 * 1600 = -800.
    // Nothing is sent back, which keeps two connected widgets from echoing each other.
    CallSlot<void(double, double)>(*ruler, "NewZoom", 0.25, 0.5);
    EXPECT_FLOAT_EQ(ruler->GetZoom(), 4.0f);
    EXPECT_EQ(ruler->getWidth(), 1600);
    EXPECT_EQ(ruler->getX(), -800);
    EXPECT_TRUE(Log().empty());

    // A pair that shows nothing or is not a number changes nothing.
    for (const auto& [visible, start] : std::vector<std::pair<double, double>>{
             {0.0, 0.5}, {std::nan(""), 0.0}, {0.5, std::numeric_limits<double>::infinity()}, {-1.0, 0.0}})
    {
        CallSlot<void(double, double)>(*ruler, "NewZoom", visible, start);
        EXPECT_FLOAT_EQ(ruler->GetZoom(), 4.0f) << visible << ", " << start;
        EXPECT_EQ(ruler->getX(), -800);
    }

    // A positive amount moves the ruler right. Its x is kept between 0 and the visible width minus
    // its own width, 400 - 1600 = -1200, so no gap opens at either end.
    ruler->ScrollBy(100000);
    EXPECT_EQ(ruler->getX(), 0);
    ruler->ScrollBy(-100000);
    EXPECT_EQ(ruler->getX(), -1200) << "never beyond the right end";

    // The parent lays the ruler out narrower: the zoom stays.
    ruler->setSize(200, 40);
    EXPECT_EQ(ruler->GetVisibleWidth(), 200);
    EXPECT_EQ(ruler->getWidth(), 800);
    EXPECT_FLOAT_EQ(ruler->GetZoom(), 4.0f);
    EXPECT_TRUE(Log().empty());
}

TEST_F(TimeRulerTest, AutoZoomFitsTheFractionOrFallsBackToTheDefaultZoom)
{
    TimeRuler* ruler = Ruler(R"(ruler_height="40" default_zoom="2")");
    ASSERT_NE(ruler, nullptr) << Message();
    EXPECT_FLOAT_EQ(ruler->GetZoom(), 2.0f) << "loaded at the default zoom";

    CallSlot<void(double)>(*ruler, "AutoZoom", 0.5);
    // The fraction gets a margin of 5 %, so 0.5 shows 0.525 of the range and the zoom is 1 / 0.525
    // = 1.90476.
    EXPECT_NEAR(ruler->GetZoom(), 1.90476, 1e-4);
    EXPECT_EQ(ruler->getX(), 0);
    for (const double fraction : {0.0, -1.0})
    {
        CallSlot<void(double)>(*ruler, "AutoZoom", fraction);
        EXPECT_FLOAT_EQ(ruler->GetZoom(), 2.0f) << fraction;
    }
    // AutoZoom announces each call, even the last one, which leaves the zoom at 2 where it already
    // was.
    EXPECT_EQ(Log(), (std::vector<std::string>{"ZoomChanged(0.525, 0)", "ZoomChanged(0.5, 0)", "ZoomChanged(0.5, 0)"}));
}

TEST_F(TimeRulerTest, TheMinimumIntervalBoundsTheZoomAsTheMaximumChanges)
{
    TimeRuler* ruler = Ruler(R"(ruler_height="40" min-time-interval="0.5")");
    ASSERT_NE(ruler, nullptr) << Message();
    // The limit is the maximum time over the smallest interval, 10 / 0.5 = 20. The pair below asks
    // for zoom 100 and gets 20.
    EXPECT_EQ(ruler->GetMaxZoom(), 20);
    CallSlot<void(double, double)>(*ruler, "NewZoom", 0.01, 0.0);
    EXPECT_FLOAT_EQ(ruler->GetZoom(), 20.0f) << "clamped to the maximum";

    CallSlot<void(double)>(*ruler, "SetMaxValue", 0.2);
    // 0.2 / 0.5 is below 1, and the limit is held at 1, which pulls the current zoom and the width
    // back with it. A maximum of 5 then raises the limit to 5 / 0.5 = 10. None of these changes is
    // announced.
    EXPECT_EQ(ruler->GetMaxZoom(), 1);
    EXPECT_FLOAT_EQ(ruler->GetZoom(), 1.0f);
    EXPECT_EQ(ruler->getWidth(), 400);
    CallSlot<void(int)>(*ruler, "SetMaxValueInt", 5);
    EXPECT_EQ(ruler->GetMaxZoom(), 10);
    EXPECT_FLOAT_EQ(ruler->GetMaxTime(), 5.0f);
    EXPECT_TRUE(Log().empty());
}

TEST_F(TimeRulerTest, AnnouncesNoNaNBeforeLayout)
{
    // This ruler is made directly and has no size yet, so a share of its width would be 0 / 0. It
    // must report the full range, 1 and 0.
    TimeRuler ruler("R", 10.0f, 20, 1.0f);
    SignalRecorder record;
    record.Record(ruler, "ZoomChanged");
    ruler.NotifyZoomChanged();
    EXPECT_EQ(record.log, std::vector<std::string>{"ZoomChanged(1, 0)"});
}

TEST_F(TimeRulerTest, ReadsItsAttributes)
{
    TimeRuler* ruler = Ruler(R"(ruler_height="40" default_zoom="0.5" specific-zoom-levels="1, 2.5,10")");
    ASSERT_NE(ruler, nullptr) << Message();
    // A default zoom below 1 is raised to 1, as the ruler must fill its visible width. With
    // neither limit attribute given, the maximum zoom is 256.
    EXPECT_FLOAT_EQ(ruler->GetDefaultZoom(), 1.0f);
    EXPECT_FLOAT_EQ(ruler->GetZoom(), 1.0f);
    EXPECT_EQ(ruler->GetMaxZoom(), 256);
    EXPECT_EQ(ruler->GetTickIntervals(), (std::vector<float>{1.0f, 2.5f, 10.0f}));

    ruler = Ruler(R"(ruler_height="40" specific-zoom-levels="1;2" max-zoom-factor="8")");
    ASSERT_NE(ruler, nullptr) << Message();
    // An unreadable list does not refuse the file, unlike an unreadable number: the default
    // spacings are used.
    EXPECT_EQ(ruler->GetTickIntervals(), RulerScale::DefaultTickIntervals());
    EXPECT_EQ(ruler->GetMaxZoom(), 8);

    ruler = Ruler(R"(ruler_height="40" max-zoom-factor="0")");
    ASSERT_NE(ruler, nullptr) << Message();
    // A limit of 0 becomes 1, which leaves no room to zoom, so ZoomBy has no effect.
    EXPECT_EQ(ruler->GetMaxZoom(), 1);
    ruler->ZoomBy(2.0f);
    EXPECT_EQ(ruler->getWidth(), 400);
    EXPECT_FLOAT_EQ(ruler->GetZoom(), 1.0f);
}

TEST_F(TimeRulerTest, BadElementsStopTheBuildWithTheirText)
{
    // The refusals are of three kinds: a required attribute left out, two attributes that exclude
    // each other, and a value that does not parse. "10s" shows that a number followed by other
    // text is refused, not cut short.
    const std::vector<std::pair<std::string, std::string>> cases{
        {R"(<timeruler title="R" x="0" y="0" w="400" h="40" ruler_height="20"/>)",
         "Time Ruler - undefined max time value"},
        {R"(<timeruler title="R" x="0" y="0" w="400" h="40" max_time="10"/>)", "Time Ruler - undefined ruler height"},
        {R"(<timeruler title="R" x="0" y="0" w="400" h="40" max_time="10" ruler_height="20" max-zoom-factor="4" )"
         R"(min-time-interval="1"/>)",
         "TimeRuler 'R': max-zoom-factor and min-time-interval are mutually exclusive."},
        {R"(<timeruler title="R" x="0" y="0" w="400" h="40" max_time="ten" ruler_height="20"/>)",
         "Time Ruler - attribute max_time: not a number: \"ten\""},
        {R"(<timeruler title="R" x="0" y="0" w="400" h="40" max_time="10s" ruler_height="20"/>)",
         "Time Ruler - attribute max_time: not a number: \"10s\""},
        {R"(<timeruler title="R" x="0" y="0" w="400" h="40" max_time="10" ruler_height="20" zoom_reset="yes"/>)",
         "Invalid argument for attribute zoom_reset"},
    };
    for (const auto& [element, text] : cases)
        EXPECT_NE(BuildError(element).find(text), std::string::npos) << element << "\n" << recording->GetLastError();
}

// -- Gestures: a 20 px band in a 40 px ruler ------------------------------------------------

TEST_F(TimeRulerTest, APressBelowTheBandDoesNothing)
{
    TimeRuler* ruler = Ruler(R"(ruler_height="20" display-mouse="0")");
    ASSERT_NE(ruler, nullptr) << Message();
    // The press at y = 25 misses the 20 px band. The hidden pointer setting is on so that an
    // accepted press would show up in pointer.calls, and the moves go both down and sideways so
    // that neither a zoom nor a scroll may start.
    Gesture(*ruler, {100, 25}, {{100, 60}, {160, 60}});
    EXPECT_TRUE(Log().empty());
    EXPECT_TRUE(pointer.calls.empty());
    EXPECT_FLOAT_EQ(ruler->GetZoom(), 1.0f);
}

TEST_F(TimeRulerTest, AVerticalDragPassesTheDeadZoneThenZoomsAroundThePress)
{
    TimeRuler* ruler = Ruler(R"(ruler_height="20")");
    ASSERT_NE(ruler, nullptr) << Message();
    // These steps end 9 px below the press, still inside the dead zone. Each one is announced
    // although the zoom stays at 1.
    Gesture(*ruler, {100, 5}, {{100, 8}, {100, 11}, {100, 14}});
    EXPECT_EQ(Log().size(), 3u) << "announced inside the dead zone too";
    EXPECT_FLOAT_EQ(ruler->GetZoom(), 1.0f);

    // The event is built anew for each step because At() subtracts the ruler's present position,
    // which a zoom or scroll has moved. This step is 12 px from the press and only leaves the dead
    // zone; zooming counts from here on.
    ruler->mouseDrag(At(*ruler, {100, 17}, {100, 5}));
    EXPECT_FLOAT_EQ(ruler->GetZoom(), 1.0f) << "the first step past the dead zone has factor 1";
    ruler->mouseDrag(At(*ruler, {100, 27}, {100, 5}));
    // 10 px further down at 1 % per pixel multiply the zoom by 1.1.
    EXPECT_FLOAT_EQ(ruler->GetZoom(), 1.1f);
    EXPECT_EQ(ruler->getWidth(), 440);
    // The press was at 100 of 400, a quarter of the ruler. A quarter of 440 is 110, so x must be
    // -10 to keep that point at 100.
    EXPECT_EQ(ruler->getX(), -10) << "the pressed quarter stays under the pointer";
    EXPECT_EQ(Log().back(), "ZoomChanged(" + Number(1.0 / 1.1f) + ", " + Number(10.0 / 440.0) + ")");
    EXPECT_EQ(Log().size(), 5u);
    EXPECT_TRUE(pointer.calls.empty()) << "the pointer stays visible by default";

    // 107 px upwards would make the factor negative, and the zoom is held at 1.
    ruler->mouseDrag(At(*ruler, {100, -80}, {100, 5}));
    EXPECT_FLOAT_EQ(ruler->GetZoom(), 1.0f) << "never below 1";
    ruler->mouseUp(At(*ruler, {100, -80}, {100, 5}));
    ruler->mouseDrag(At(*ruler, {100, 30}, {100, 5}));
    EXPECT_FLOAT_EQ(ruler->GetZoom(), 1.0f) << "released: no drag";
}

TEST_F(TimeRulerTest, AfterAScrollStepVerticalMovesZoomAtOnce)
{
    TimeRuler* ruler = Ruler(R"(ruler_height="20")");
    ASSERT_NE(ruler, nullptr) << Message();
    CallSlot<void(double, double)>(*ruler, "NewZoom", 0.25, 0.5);
    Gesture(*ruler, {100, 5}, {{105, 5}});
    // Moving 5 px to the right scrolls from -800 to -795. Once the gesture has moved the ruler
    // there is no dead zone left, so the next 3 px down count in full: 4 * 1.03 = 4.12. The two
    // entries in the log are the two drags, as NewZoom stays silent.
    EXPECT_EQ(ruler->getX(), -795);
    EXPECT_FLOAT_EQ(ruler->GetZoom(), 4.0f);
    ruler->mouseDrag(At(*ruler, {105, 8}, {100, 5}));
    EXPECT_FLOAT_EQ(ruler->GetZoom(), 4.12f);
    EXPECT_EQ(Log().size(), 2u);
}

TEST_F(TimeRulerTest, WithoutTheDisplayedMouseThePointerIsUnboundedAndPutBack)
{
    TimeRuler* ruler = Ruler(R"(ruler_height="20" display-mouse="0")");
    ASSERT_NE(ruler, nullptr) << Message();
    ruler->mouseDown(At(*ruler, {100, 5}, {100, 5}));
    EXPECT_EQ(pointer.calls, std::vector<std::string>{"unbounded"});
    ruler->mouseDrag(At(*ruler, {100, 27}, {100, 5}));
    // A single jump past the dead zone also counts as factor 1, so the 22 px do not make the ruler
    // leap. The following 10 px give 1.1.
    EXPECT_FLOAT_EQ(ruler->GetZoom(), 1.0f) << "22 px down passes the dead zone";
    ruler->mouseDrag(At(*ruler, {100, 37}, {100, 5}));
    EXPECT_FLOAT_EQ(ruler->GetZoom(), 1.1f);
    ruler->mouseUp(At(*ruler, {100, 37}, {100, 5}));
    // The release puts the pointer back at the press point, not where the drag ended.
    EXPECT_EQ(pointer.calls, (std::vector<std::string>{"unbounded", "restore 100,5"}));

    // A press on no display starts nothing.
    display.area = {2000, 0, 100, 100};
    pointer.calls.clear();
    // The press at (100, 5) is now outside the only display, which begins at x = 2000. It is
    // ignored as a whole: no pointer request, and the drag leaves the zoom alone.
    Gesture(*ruler, {100, 5}, {{100, 40}});
    EXPECT_TRUE(pointer.calls.empty());
    EXPECT_FLOAT_EQ(ruler->GetZoom(), 1.1f);
}

TEST_F(TimeRulerTest, ADoubleClickResetsOrAsksForAnAutomaticZoom)
{
    TimeRuler* ruler = Ruler(R"(ruler_height="20" default_zoom="2" zoom_reset="1")");
    ASSERT_NE(ruler, nullptr) << Message();
    CallSlot<void(double, double)>(*ruler, "NewZoom", 0.25, 0.5);
    ruler->mouseDoubleClick(At(*ruler, {100, 5}, {100, 5}));
    // A reset goes to the default zoom of 2, not to 1, and back to the start of the range, and is
    // announced.
    EXPECT_FLOAT_EQ(ruler->GetZoom(), 2.0f);
    EXPECT_EQ(ruler->getX(), 0);
    EXPECT_EQ(Log().back(), "ZoomChanged(0.5, 0)");

    ruler = Ruler(R"(ruler_height="20" zoom_reset="1" auto_zoom_reset="1")");
    ASSERT_NE(ruler, nullptr) << Message();
    CallSlot<void(double, double)>(*ruler, "NewZoom", 0.25, 0.5);
    ruler->mouseDoubleClick(At(*ruler, {100, 5}, {100, 5}));
    EXPECT_FLOAT_EQ(ruler->GetZoom(), 4.0f) << "left to the widget that answers";
    // With the automatic reset the ruler only asks: it sends AutoZoomReset and then its unchanged
    // window, leaving a connected widget to choose the zoom.
    EXPECT_EQ(Log(), (std::vector<std::string>{"AutoZoomReset()", "ZoomChanged(0.25, 0.5)"}));
}

// Counts the wheel events that reach the ruler's parent. It does not pass them on, so the count is
// the number the ruler let through.
class WheelCountingParent : public juce::Component
{
public:
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++wheels; }
    int wheels = 0;
};

TEST_F(TimeRulerTest, TheTrackpadScrollsAndTheParentStillGetsTheWheel)
{
    for (const bool trackpad : {true, false})
    {
        TimeRuler* ruler = Ruler(std::string(R"(ruler_height="20" trackpad-scroll=")") + (trackpad ? "1" : "0") + "\"");
        ASSERT_NE(ruler, nullptr) << Message();
        WheelCountingParent parent;
        parent.setSize(400, 40);
        // Moves the ruler out of the built GUI into the local parent. The parent does not own it,
        // and the ruler is taken out again at the end of each round, before the parent goes away.
        parent.addAndMakeVisible(ruler);
        CallSlot<void(double, double)>(*ruler, "NewZoom", 0.25, 0.5);
        juce::MouseWheelDetails wheel{};
        wheel.deltaX = 0.1f;
        ruler->mouseWheelMove(At(*ruler, {100, 5}, {100, 5}), wheel);
        // A horizontal delta of 0.1 scrolls by 30 px, from -800 to -770. With the attribute off
        // the ruler stays put and logs nothing, but the parent gets the wheel in both cases.
        EXPECT_EQ(ruler->getX(), trackpad ? -770 : -800) << trackpad;
        EXPECT_EQ(parent.wheels, 1) << trackpad;
        EXPECT_EQ(Log().size(), trackpad ? 1u : 0u);
        parent.removeChildComponent(ruler);
    }
}

class MagnifyCountingParent : public juce::Component
{
public:
    // Keeps the x of each pinch as the parent sees it, so the test can check the coordinates and
    // the number of events at once.
    void mouseMagnify(const juce::MouseEvent& e, float) override { xs.push_back(e.getPosition().x); }
    std::vector<int> xs;
};

TEST_F(TimeRulerTest, APinchZoomsAroundItsPointAndReachesTheParent)
{
    for (const bool trackpad : {true, false})
    {
        TimeRuler* ruler = Ruler(std::string(R"(ruler_height="20" trackpad-zoom=")") + (trackpad ? "1" : "0") + "\"");
        ASSERT_NE(ruler, nullptr) << Message();
        MagnifyCountingParent parent;
        parent.setSize(400, 40);
        parent.addAndMakeVisible(ruler);
        ruler->mouseMagnify(At(*ruler, {100, 5}, {100, 5}), 2.0f);
        EXPECT_FLOAT_EQ(ruler->GetZoom(), trackpad ? 2.0f : 1.0f) << trackpad;
        // Zoom 2 makes the ruler 800 px wide and puts the pinched quarter at 200, so x becomes 100
        // - 200 = -100.
        EXPECT_EQ(ruler->getX(), trackpad ? -100 : 0) << "the pinched quarter stays in place";
        // The parent must see the pinch at 100 in both rounds. The ruler has moved by -100 in the
        // first, so its old local x combined with its new position would wrongly give 0.
        EXPECT_EQ(parent.xs, std::vector<int>{100}) << "in the parent's coordinates";
        EXPECT_EQ(Log().size(), trackpad ? 1u : 0u);
        parent.removeChildComponent(ruler);
    }
}

// -- Painting -------------------------------------------------------------------------------

TEST_F(TimeRulerTest, APaintWalksOnlyTheClipWidenedByALabel)
{
    TimeRuler* ruler = Ruler(R"(ruler_height="40")");
    ASSERT_NE(ruler, nullptr) << Message();
    const int labelWidth = ruler->GetLabelWidth(ruler->GetRulerFont());
    ASSERT_GT(labelWidth, 20);
    // Returns the x of each tick visited for a clip 100 px wide that starts at clipX.
    const auto walked = [&](int clipX) {
        std::vector<int> xs;
        for (const RulerScale::Tick& tick : ruler->TicksForClip(clipX, 100, labelWidth))
            xs.push_back(tick.x);
        return xs;
    };
    const std::vector<int> whole = walked(-labelWidth);
    // Zoom 64 makes the ruler 25600 px wide, and the start 0.5 puts its pixel 12800 at the left
    // edge of the view. That pixel is where the clip below begins.
    CallSlot<void(double, double)>(*ruler, "NewZoom", 1.0 / 64.0, 0.5);
    const float p = static_cast<float>(ruler->getWidth()) / 10.0f;
    const RulerScale::TickIntervals intervals =
        RulerScale::ChooseIntervals(ruler->GetTickIntervals(), static_cast<float>(labelWidth), p);
    // The farthest a tick may lie outside the clip: one label width, since a label can reach into
    // the clip from there, plus one major spacing, since the span is rounded out to majors.
    const int reach = labelWidth + static_cast<int>(std::ceil(intervals.major * p));
    const std::vector<int> clipped = walked(12800);
    ASSERT_FALSE(clipped.empty());
    for (const int x : clipped)
    {
        EXPECT_GE(x, 12800 - reach);
        EXPECT_LE(x, 12900 + reach);
    }
    // The ruler is 64 times as wide, so walking all of it would show up here as a far larger
    // count.
    EXPECT_LT(clipped.size(), 40u) << "a zoomed ruler walks as much as an unzoomed one";
    EXPECT_FALSE(whole.empty());
}

TEST_F(TimeRulerTest, PaintsTicksAndLabelsInTheBandOnly)
{
    TimeRuler* ruler = Ruler(R"(ruler_height="20" bg-color="FF0000FF" fg-color="FFFFFFFF")");
    ASSERT_NE(ruler, nullptr) << Message();
    juce::Image image(juce::Image::ARGB, 400, 40, true);
    {
        juce::Graphics g(image);
        ruler->Draw(g);
    }
    // The tick at 0 starts at the top of the band and ends well above row 19, where the background
    // shows again.
    EXPECT_EQ(image.getPixelAt(0, 0), juce::Colours::white) << "the tick at 0";
    EXPECT_EQ(image.getPixelAt(0, 19), juce::Colours::blue) << "ticks hang a quarter of the band";
    EXPECT_EQ(image.getPixelAt(200, 30), juce::Colour()) << "nothing below the band";

    ruler = Ruler(R"(ruler_height="20" bg-color="FF0000FF" fg-color="FFFFFFFF" marker-line-color="FFFF0000")");
    ASSERT_NE(ruler, nullptr) << Message();
    // Wiped back to transparent so that pixels of the ruler painted before cannot satisfy the
    // checks.
    image.clear(image.getBounds());
    {
        juce::Graphics g(image);
        ruler->Draw(g);
    }
    // The marker line colour takes the place of the foreground colour for the ticks.
    EXPECT_EQ(image.getPixelAt(0, 0), juce::Colours::red) << "the marker line colour";

    // A range of 0 leaves nothing to divide into ticks. The ruler must still paint its band.
    CallSlot<void(double)>(*ruler, "SetMaxValue", 0.0);
    image.clear(image.getBounds());
    {
        juce::Graphics g(image);
        ruler->Draw(g);
    }
    // Row 0 would show a tick anywhere along the width, row 19 is the last of the band and row 20
    // the first below it. ASSERT ends the test at the first wrong column, so one fault does not
    // print hundreds of failures.
    for (int x = 0; x < 400; ++x)
    {
        ASSERT_EQ(image.getPixelAt(x, 0), juce::Colours::blue) << x;
        ASSERT_EQ(image.getPixelAt(x, 19), juce::Colours::blue) << x;
        ASSERT_EQ(image.getPixelAt(x, 20), juce::Colour()) << x;
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

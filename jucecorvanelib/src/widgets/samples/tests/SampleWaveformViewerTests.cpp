// The waveform viewer built from GUI files: the deferred load from its path
// parameter with its signals, the reduction to columns or points, the draw
// list it publishes and the zoom announced after the first draw, the
// appearance animation, presses on the empty widget.

#include "jucecorvanelib/src/widgets/samples/SampleWaveformViewer.h"
#include "jucecorvanelib/src/widgets/samples/tests/SampleWidgetTestSupport.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// Drives the waveform viewer by hand through its stages, with no message loop. SetPath changes the
// path parameter, which starts a timer, and then fires it; the load sends its signals at once.
// HandlePendingUpdates computes the waveform and publishes a draw list, TakeDrawList plays the
// render that takes it, and only the next HandlePendingUpdates announces the zoom. Tests of the
// reduction alone skip the file and pass frames in through SetDataForTest. Heights have y
// downwards, so positive samples appear as negative values.
constexpr int kPath = 3;

class WaveformViewerTest : public SampleWidgetTest
{
protected:
    void SetUp() override
    {
        SampleWidgetTest::SetUp();
        DataParam(kPath, "Path", 256);
        // Lets the audio engine's notices through; the test that counts loads relies on the one
        // for an opened file.
        CLog::GetInstance().SetCategoryLevel("audio_engine", CLog::kDebug);
    }

    SampleWaveformViewer* Viewer(int width = 100, int height = 50, const std::string& attributes = {})
    {
        if (!BuildGui(R"(<samplewaveformviewer title="W" x="0" y="0" w=")" + std::to_string(width) + R"(" h=")" +
                      std::to_string(height) + R"(" param="Path" )" + attributes + "/>"))
            return nullptr;
        auto* viewer = Get<SampleWaveformViewer>("W");
        // Connected after the build, so the log holds only what the test itself sets off.
        recorder = std::make_unique<SignalRecorder>();
        if (viewer != nullptr)
            for (const char* signal : {"ZoomChanged", "LengthChanged", "SampleLength", "SampleLengthAndSR",
                                       "EmptySample", "ClickOnEmptyWaveform"})
                recorder->Record(*viewer, signal);
        return viewer;
    }
    /** The path parameter changes and the load timer fires. */
    void SetPath(SampleWaveformViewer& viewer, const std::string& path)
    {
        generator.params[kPath].bytes.assign(path.begin(), path.end());
        // The parameter holds 256 bytes, as registered in SetUp. The resize fills the rest with
        // zeros and would cut a longer path.
        generator.params[kPath].bytes.resize(256, 0);
        viewer.UpdateViewFromModel(kPath);
        // The update only starts the timer; firing it here does the load at once instead of after
        // the delay.
        viewer.timerCallback(SampleWaveformViewer::kLoadTimer);
    }

    std::unique_ptr<SignalRecorder> recorder;
};

TEST_F(WaveformViewerTest, ComputesColumnsOrPointsForTheWidthAndZoom)
{
    SampleWaveformViewer* viewer = Viewer();
    ASSERT_NE(viewer, nullptr) << Message();

    // There are width - 1 columns, so at 0 and 1 none remain, and the result must be empty rather
    // than a negative count.
    for (const int width : {0, 1})
    {
        viewer->setSize(width, 50);
        viewer->SetDataForTest(std::vector<float>(1000, 0.5f), 0.0, 1.0);
        viewer->ComputeWaveform();
        EXPECT_FALSE(viewer->IsPointMode()) << width;
        EXPECT_TRUE(viewer->GetColumnTop().empty()) << width;
    }

    viewer->setSize(100, 50);
    // A ramp gives each frame its own value, so the expected numbers show exactly which frames a
    // column covers.
    std::vector<float> ramp(1000);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float>(i) / 1000.0f;
    viewer->SetDataForTest(ramp, 0.0, 1.0);
    viewer->ComputeWaveform();
    ASSERT_EQ(viewer->GetColumnTop().size(), 99u);
    ASSERT_EQ(viewer->GetColumnBottom().size(), 99u);
    // Column u spans frames 10u - 1 up to 10u + 10 (one frame of overlap).
    EXPECT_FLOAT_EQ(viewer->GetColumnTop()[0], -0.009f);
    // Column 0 has no frame -1 and starts at frame 0. The top is the negated maximum, frame 9, and
    // the bottom the negated minimum.
    EXPECT_FLOAT_EQ(viewer->GetColumnBottom()[0], 0.0f);
    // Column 40 covers frames 399 to 409, hence -0.409 at the top and -0.399 at the bottom.
    EXPECT_FLOAT_EQ(viewer->GetColumnTop()[40], -0.409f);
    EXPECT_FLOAT_EQ(viewer->GetColumnBottom()[40], -0.399f);

    // Ten frames on 100 pixels are too few for columns, so each frame becomes a point. 2 and -3
    // lie beyond full scale to test the limit on both sides.
    viewer->SetDataForTest(std::vector<float>{0.1f, 2.0f, -3.0f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f}, 0.0, 1.0);
    viewer->ComputeWaveform();
    ASSERT_TRUE(viewer->IsPointMode());
    const auto& points = viewer->GetPoints();
    ASSERT_EQ(points.size(), 10u);
    for (std::size_t n = 0; n + 1 < points.size(); ++n)
        EXPECT_FLOAT_EQ(points[n].x, 10.0f * static_cast<float>(n));
    // The points are 10 pixels apart, but the last is drawn at 101 instead of 90, so the line runs
    // past the right edge.
    EXPECT_FLOAT_EQ(points.back().x, 101.0f);
    EXPECT_FLOAT_EQ(points[1].y, -1.0f) << "values are limited to -1..1";
    // -3 is limited to -1 and then turned over to 1.
    EXPECT_FLOAT_EQ(points[2].y, 1.0f);

    // A tenth of 10 frames is a single frame and 0.0 is none. Neither makes a curve, so a flat
    // line across the width takes its place.
    for (const double length : {0.1, 0.0})
    {
        viewer->SetDataForTest(std::vector<float>(10, 0.5f), 0.5, 0.5 + length);
        viewer->ComputeWaveform();
        EXPECT_EQ(viewer->GetPoints(), (std::vector<juce::Point<float>>{{0.0f, 0.0f}, {100.0f, 0.0f}})) << length;
    }
}

TEST_F(WaveformViewerTest, AZoomPastTheEndLeavesSilentColumns)
{
    SampleWaveformViewer* viewer = Viewer();
    ASSERT_NE(viewer, nullptr) << Message();
    // The window of 0.5 to 1.5 covers frames 500 to 1500, of which the second half doesn't exist.
    // Column 10 lies near frame 600 and column 90 near 1400.
    viewer->SetDataForTest(std::vector<float>(1000, 0.5f), 0.5, 1.5);
    viewer->ComputeWaveform();
    const auto& top = viewer->GetColumnTop();
    ASSERT_EQ(top.size(), 99u);
    EXPECT_FLOAT_EQ(top[10], -0.5f);
    EXPECT_FLOAT_EQ(top[90], 0.0f);
    // Looks at all columns, including those around the sample's end that the two checks above pass
    // over.
    EXPECT_TRUE(std::all_of(top.begin(), top.end(), [](float v) { return std::isfinite(v); }));
}

TEST_F(WaveformViewerTest, ALoadAnnouncesTheSampleAndTheZoomAfterTheFirstDraw)
{
    SampleWaveformViewer* viewer = Viewer();
    ASSERT_NE(viewer, nullptr) << Message();
    const std::string path = files / "two.wav";
    WriteConstantWav(path, 44100, 88200, {0.5f, -0.25f});
    // Runs one whole cycle of update, draw and update before the load, so that a zoom announcement
    // still owed from the build is spent and cleared from the log.
    viewer->HandlePendingUpdates();
    viewer->TakeDrawList();
    viewer->HandlePendingUpdates();
    recorder->log.clear();

    SetPath(*viewer, path);
    // These come during the load, before any drawing: 88200 frames / 44100 Hz = 2 seconds.
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"EmptySample(0)", "ZoomChanged(1, 0)", "LengthChanged(2)",
                                                       "SampleLength(88200)", "SampleLengthAndSR(88200, 44100)"}));
    recorder->log.clear();
    viewer->HandlePendingUpdates();
    EXPECT_TRUE(recorder->log.empty()) << "announced only once a render took the list";
    const GLDrawList list = viewer->TakeDrawList();
    EXPECT_TRUE(recorder->log.empty()) << "never from the render";
    // The zoom is told a second time, now that a list has been taken. The signal comes from the
    // update, so receivers are not called from within the render.
    viewer->HandlePendingUpdates();
    EXPECT_EQ(recorder->log, std::vector<std::string>{"ZoomChanged(1, 0)"});

    // A stereo file shows its second channel.
    EXPECT_FALSE(viewer->IsPointMode());
    const auto& top = viewer->GetColumnTop();
    // The second channel is constantly -0.25, which turned over is 0.25; the first channel would
    // give -0.5.
    EXPECT_TRUE(std::all_of(top.begin(), top.end(), [](float v) { return v == 0.25f; }));
    EXPECT_EQ(viewer->GetFrameCount(), 88200.0);
    EXPECT_EQ(list.OfKind(GLPrimitive::kLineStrip).size(), 1u);
}

TEST_F(WaveformViewerTest, UpdatesBeforeATickLoadOnceAndTheSamePathNeverAgain)
{
    SampleWaveformViewer* viewer = Viewer();
    ASSERT_NE(viewer, nullptr) << Message();
    const std::string first = files / "a.wav";
    const std::string second = files / "b.wav";
    WriteConstantWav(first, 8000, 800, {0.1f});
    WriteConstantWav(second, 8000, 1600, {0.1f});
    // In place before the updates, so that it catches every line the load logs.
    CapturingLogSink log;
    // Two changes without a tick between them: the timer keeps running and the load uses the path
    // that is current when it fires.
    generator.params[kPath].bytes.assign(first.begin(), first.end());
    viewer->UpdateViewFromModel(kPath);
    generator.params[kPath].bytes.assign(second.begin(), second.end());
    viewer->UpdateViewFromModel(kPath);
    EXPECT_TRUE(viewer->isTimerRunning(SampleWaveformViewer::kLoadTimer));
    viewer->timerCallback(SampleWaveformViewer::kLoadTimer);
    // The timer stops itself, so one series of changes gives one load.
    EXPECT_FALSE(viewer->isTimerRunning(SampleWaveformViewer::kLoadTimer));
    // Only the second file is opened; a.wav must not appear.
    EXPECT_EQ(CategoryLevelMessages(log),
              std::vector<std::string>{"audio_engine | notice | libsndfile: Opened sample file " + second});
    EXPECT_EQ(viewer->GetFrameCount(), 1600.0);

    // This time the path is padded with zeros to 256 bytes, yet it counts as the same path and no
    // second line is logged.
    SetPath(*viewer, second);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(WaveformViewerTest, AnUnreadableFileIsLoggedAndClearsTheWaveform)
{
    SampleWaveformViewer* viewer = Viewer();
    ASSERT_NE(viewer, nullptr) << Message();
    const std::string good = files / "good.wav";
    WriteConstantWav(good, 8000, 8000, {0.3f});
    // Loads a good file first, so that the failure has a waveform to clear.
    SetPath(*viewer, good);
    viewer->HandlePendingUpdates();
    ASSERT_FALSE(viewer->GetColumnTop().empty());

    const std::string bad = files.WriteFile("bad.wav", "no audio");
    CapturingLogSink log;
    recorder->log.clear();
    SetPath(*viewer, bad);
    EXPECT_TRUE(log.Contains("internal | error | Failed to read file " + bad + " with error: Format not recognised"))
        << log.Lines().back();
    // A path is set, so EmptySample gives 0 although the load failed. No length or zoom follows,
    // because no sample was read.
    EXPECT_EQ(recorder->log, std::vector<std::string>{"EmptySample(0)"});
    viewer->HandlePendingUpdates();
    EXPECT_TRUE(viewer->GetColumnTop().empty());
    EXPECT_EQ(viewer->TakeDrawList().OfKind(GLPrimitive::kLineStrip).size(), 0u) << "only the centre line";
}

TEST_F(WaveformViewerTest, APressOnTheEmptyWidgetIsAnnounced)
{
    SampleWaveformViewer* viewer = Viewer();
    ASSERT_NE(viewer, nullptr) << Message();
    const juce::MouseEvent press = DeclarativeUI::Test::EventOn(*viewer);
    SetPath(*viewer, "");
    // EmptySample(1) marks the state in which a press is announced; the same press is used again
    // below with a sample loaded.
    EXPECT_EQ(recorder->log, std::vector<std::string>{"EmptySample(1)"});
    viewer->mouseDown(press);
    EXPECT_EQ(recorder->log.back(), "ClickOnEmptyWaveform()");

    const std::string path = files / "s.wav";
    WriteConstantWav(path, 8000, 800, {0.1f});
    SetPath(*viewer, path);
    // The load has logged its own signals; without the clear the check below would see them.
    recorder->log.clear();
    viewer->mouseDown(press);
    EXPECT_TRUE(recorder->log.empty());
}

TEST_F(WaveformViewerTest, TheWaveformGrowsOutOfTheCentreLineWithASmallOvershoot)
{
    SampleWaveformViewer* viewer = Viewer();
    ASSERT_NE(viewer, nullptr) << Message();
    const std::string path = files / "s.wav";
    WriteConstantWav(path, 8000, 800, {0.1f});
    SetPath(*viewer, path);
    // The load itself starts the animation, with no draw in between.
    ASSERT_TRUE(viewer->isTimerRunning(SampleWaveformViewer::kAnimationTimer));
    float largest = 0.0f;
    int ticks = 0;
    // The limit of 20 ticks ends the loop even if the animation never stops; the check on 12 then
    // fails instead of the test hanging.
    while (viewer->isTimerRunning(SampleWaveformViewer::kAnimationTimer) && ticks < 20)
    {
        viewer->timerCallback(SampleWaveformViewer::kAnimationTimer);
        largest = std::max(largest, viewer->GetAnimationAmplitude());
        ++ticks;
    }
    EXPECT_LE(ticks, 12);
    // Compared exactly: the last tick has to set the amplitude to 1, since a remainder of the
    // overshoot would leave the waveform slightly off for good.
    EXPECT_EQ(viewer->GetAnimationAmplitude(), 1.0f);
    // The peak goes past 1 by between 1 and 2 percent.
    EXPECT_GT(largest, 1.01f);
    EXPECT_LT(largest, 1.02f);
}

TEST_F(WaveformViewerTest, TheDrawListCarriesTheColoursAndTheAnimatedAmplitude)
{
    SampleWaveformViewer* viewer = Viewer(100, 50, R"(curve-color="FFFF0000" glow-color="8000FF00")");
    ASSERT_NE(viewer, nullptr) << Message();
    viewer->SetDataForTest(std::vector<float>(1000, -1.0f), 0.0, 1.0);
    // Computes the columns first; BuildDrawList works from the finished waveform.
    viewer->HandlePendingUpdates();
    const GLDrawList list = viewer->BuildDrawList();
    EXPECT_EQ(list.right, 99.0);
    EXPECT_EQ(list.bottom, 50.0);
    // Drawn in this order: the centre line, the waveform, then the glow.
    ASSERT_EQ(list.primitives.size(), 3u);
    const GLPrimitive& centre = list.primitives[0];
    ASSERT_EQ(centre.vertices.size(), 2u);
    EXPECT_EQ(centre.vertices[0].colour, juce::Colour(0x80FF0000u)) << "half the curve's alpha, rounded to even";
    // The centre line reaches x = 100, the full width, although the list's right border is 99.
    EXPECT_EQ(centre.vertices[1].x, 100.0f);
    const GLPrimitive& wave = list.primitives[1];
    // Each of the 99 columns gives two vertices, one for its top and one for its bottom.
    ASSERT_EQ(wave.vertices.size(), 2u * 99u);
    // Full scale down: 40 % of the height above the middle, 1 px further out.
    EXPECT_FLOAT_EQ(wave.vertices[0].y, 25.0f + 20.0f - 1.0f);
    EXPECT_EQ(wave.vertices[0].colour, juce::Colour(0xFFFF0000u));
    const GLPrimitive& glow = list.primitives[2];
    EXPECT_EQ(glow.kind, GLPrimitive::kLines);
    // Each pair of vertices is one line of the glow, fading from alpha 26 at the waveform to
    // nothing at its other end.
    EXPECT_EQ(glow.vertices[0].colour.getAlpha(), 26);
    EXPECT_EQ(glow.vertices[1].colour.getAlpha(), 0);
    // The waveform's edge is at 25 + 20 - 1 = 44, and the glow ends 2.5 pixels from it, at 41.5.
    EXPECT_FLOAT_EQ(glow.vertices[1].y, 44.0f - 2.5f);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

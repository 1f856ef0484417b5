// A time ruler and a waveform viewer connected both ways in a GUI file:
// each side's zoom reaches the other once, and neither sends it back.

#include "jucecorvanelib/src/widgets/rulers/TimeRuler.h"
#include "jucecorvanelib/src/widgets/rulers/tests/RulerTestSupport.h"
#include "jucecorvanelib/src/widgets/samples/SampleWaveformViewer.h"

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

constexpr int kPath = 3;

TEST_F(RulerTest, TheRulerAndTheViewerFollowEachOtherWithoutEcho)
{
    DataParam(kPath, "Path", 256);
    ASSERT_TRUE(BuildGui(R"(<timeruler title="R" x="0" y="0" w="400" h="40" max_time="10" ruler_height="40"/>)"
                         R"(<samplewaveformviewer title="W" x="0" y="40" w="400" h="100" param="Path"/>)",
                         true, 400,
                         R"(<connect src="R" signal="ZoomChanged" dest="W" slot="NewZoom"/>)"
                         R"(<connect src="W" signal="ZoomChanged" dest="R" slot="NewZoom"/>)"))
        << Message();
    auto* ruler = Get<TimeRuler>("R");
    auto* viewer = Get<SampleWaveformViewer>("W");
    ASSERT_NE(ruler, nullptr);
    ASSERT_NE(viewer, nullptr);
    SignalRecorder fromRuler;
    fromRuler.Record(*ruler, "ZoomChanged");
    SignalRecorder fromViewer;
    fromViewer.Record(*viewer, "ZoomChanged");

    // The ruler zoomed by another widget, then dragged 40 px down in one step.
    CallSlot<void(double, double)>(*ruler, "NewZoom", 0.25, 0.5);
    std::vector<float> ramp(10000);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float>(i) / 10000.0f;
    viewer->SetDataForTest(ramp, 0.0, 1.0);
    Gesture(*ruler, {100, 5}, {{100, 45}});
    EXPECT_EQ(fromRuler.log, std::vector<std::string>{"ZoomChanged(0.25, 0.5)"});
    EXPECT_TRUE(fromViewer.log.empty()) << "the viewer takes the pair without sending it back";
    viewer->ComputeWaveform();
    ASSERT_FALSE(viewer->GetColumnTop().empty());
    EXPECT_NEAR(viewer->GetColumnTop().front(), -0.5f, 0.01f) << "the viewer shows the ruler's window";

    // A load in the viewer resets the ruler once.
    ruler->mouseUp(At(*ruler, {100, 45}, {100, 5}));
    fromRuler.log.clear();
    const std::string path = files / "one.wav";
    WriteConstantWav(path, 44100, 4410, {0.5f});
    generator.params[kPath].bytes.assign(path.begin(), path.end());
    generator.params[kPath].bytes.resize(256, 0);
    viewer->UpdateViewFromModel(kPath);
    viewer->timerCallback(SampleWaveformViewer::kLoadTimer);
    EXPECT_EQ(fromViewer.log, std::vector<std::string>{"ZoomChanged(1, 0)"});
    EXPECT_TRUE(fromRuler.log.empty()) << "the ruler takes the pair without sending it back";
    EXPECT_FLOAT_EQ(ruler->GetZoom(), 1.0f);
    EXPECT_EQ(ruler->getX(), 0);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

// The render thread's side of the sample widgets: a second thread takes
// their draw lists under the widgets' locks while the message thread loads,
// zooms and resizes them.

#include "jucecorvanelib/src/widgets/samples/SampleViewer.h"
#include "jucecorvanelib/src/widgets/samples/SampleWaveformViewer.h"
#include "jucecorvanelib/src/widgets/samples/tests/SampleWidgetTestSupport.h"

#include <atomic>
#include <thread>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

/** Takes draw lists on its own thread until stopped; counts the primitives
    seen so the work is not optimised away. */
template <typename W>
class RenderThread
{
public:
    explicit RenderThread(W& widget)
        : mThread([this, &widget] {
              mStarted.store(true);
              while (!mStop.load())
                  mPrimitives.fetch_add(widget.TakeDrawList().primitives.size());
          })
    {
        while (!mStarted.load())
            std::this_thread::yield();
    }
    /** Waits until the thread has taken a list that was not empty; what it
        counted so far. */
    std::size_t WaitForPrimitives() const
    {
        while (mPrimitives.load() == 0)
            std::this_thread::yield();
        return mPrimitives.load();
    }
    ~RenderThread()
    {
        mStop.store(true);
        mThread.join();
    }

private:
    std::atomic<bool> mStarted{false};
    std::atomic<bool> mStop{false};
    std::atomic<std::size_t> mPrimitives{0};
    std::thread mThread;
};

class SampleDrawThreadTest : public SampleWidgetTest
{
};

TEST_F(SampleDrawThreadTest, TheWaveformsListIsTakenWhileItLoadsZoomsAndResizes)
{
    DataParam(3, "Path", 256);
    ASSERT_TRUE(BuildGui(R"(<samplewaveformviewer title="W" x="0" y="0" w="200" h="100" param="Path")"
                         R"( curve-color="FFFF0000"/>)"))
        << Message();
    auto* viewer = Get<SampleWaveformViewer>("W");
    ASSERT_NE(viewer, nullptr);
    std::vector<std::string> paths;
    for (int i = 0; i < 3; ++i)
    {
        paths.push_back(files / ("s" + std::to_string(i) + ".wav"));
        WriteConstantWav(paths.back(), 8000, 4000 * (i + 1), {0.2f * static_cast<float>(i + 1)});
    }
    RenderThread<SampleWaveformViewer> render(*viewer);
    for (int round = 0; round < 30; ++round)
    {
        const std::string& path = paths[static_cast<std::size_t>(round) % paths.size()];
        generator.params[3].bytes.assign(path.begin(), path.end());
        viewer->UpdateViewFromModel(3);
        viewer->timerCallback(SampleWaveformViewer::kLoadTimer);
        viewer->HandlePendingUpdates();
        CallSlot<void(double, double)>(*viewer, "NewZoom", 0.5 / (round + 1), 0.1);
        viewer->HandlePendingUpdates();
        viewer->setSize(100 + round * 5, 100);
        viewer->UpdateChildrenBounds();
        viewer->timerCallback(SampleWaveformViewer::kAnimationTimer);
        viewer->HandlePendingUpdates();
    }
    // The render thread sees what the message thread published.
    EXPECT_GT(render.WaitForPrimitives(), 0u);
    EXPECT_FALSE(viewer->TakeDrawList().primitives.empty());
}

TEST_F(SampleDrawThreadTest, TheSlotViewersListIsTakenWhileItsSlotChangesAndItResizes)
{
    MultiSampleMemory memory("m", 1, 1);
    SampleViewer viewer("V", &memory, 0);
    viewer.setSize(100, 50);
    RenderThread<SampleViewer> render(viewer);
    for (int round = 0; round < 30; ++round)
    {
        SampleData data;
        data.channels = 2;
        data.sampleRate = 1000.0f;
        data.frames = static_cast<std::uint64_t>(500 + round * 10);
        data.channel[0].assign(data.frames, 0.5f);
        data.channel[1].assign(data.frames, -0.5f);
        memory.StoreSample(0, std::move(data));
        memory.NotifySampleChanged(0);
        viewer.HandlePendingUpdates();
        CallSlot<void(double, double)>(viewer, "NewZoom", 0.25, 0.5);
        viewer.setSize(80 + round, 50);
        viewer.UpdateChildrenBounds();
        viewer.HandlePendingUpdates();
    }
    EXPECT_GT(render.WaitForPrimitives(), 0u);
    EXPECT_FALSE(viewer.TakeDrawList().primitives.empty());
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

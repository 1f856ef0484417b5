// The sample memory's slots and listeners, and the viewers of a slot built
// from GUI files: columns per pixel (interpolated when zoomed in), their
// signals, the filled outline and the rounded bars.

#include "jucecorvanelib/src/DeclarativeUI/SharedComponentCreators.h"
#include "jucecorvanelib/src/widgets/MultiSampleMemory.h"
#include "jucecorvanelib/src/widgets/samples/DiscreteSampleViewer.h"
#include "jucecorvanelib/src/widgets/samples/SampleViewer.h"
#include "jucecorvanelib/src/widgets/samples/tests/SampleWidgetTestSupport.h"

#include <cfloat>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// Checks the sample memory on its own, then the viewers that listen to one of its slots. Viewer()
// builds a GUI with a memory of three slots and a viewer, and starts a fresh signal log; Load()
// stores a sample, notifies the slot and runs the deferred rebuild, after which columns, outlines
// and draw lists can be read. Signals come with the notification, the drawing data only with
// HandlePendingUpdates. The fixture's memory pointer doesn't own the memory and is replaced by
// each build.
SampleData Mono(std::vector<float> frames, float rate = 1000.0f)
{
    SampleData data;
    data.channels = 1;
    data.sampleRate = rate;
    // Counted before the next line moves the vector's contents away.
    data.frames = frames.size();
    data.channel[0] = std::move(frames);
    return data;
}

// Records the slots in the order they are announced and counts the end calls, so a test can see
// repeats as well as missing calls.
class CountingListener : public MultiSampleMemory::Listener
{
public:
    void OnSampleChanged(std::int64_t slot) override { changed.push_back(slot); }
    void OnMemoryDestroyed() override { ++destroyed; }
    std::vector<std::int64_t> changed;
    int destroyed = 0;
};

TEST(MultiSampleMemory, SlotsOutsideTheRangeDoNothing)
{
    // Three slots, so 0 to 2 are valid and 3 is the first one outside.
    MultiSampleMemory memory("m", 1, 3);
    EXPECT_EQ(memory.GetSample(3), nullptr);
    // Outside the range the answer is false, as for a filled slot. A false result therefore
    // doesn't prove that GetSample returns something.
    EXPECT_FALSE(memory.IsSlotEmpty(3));
    EXPECT_TRUE(memory.IsSlotEmpty(0));
    EXPECT_FALSE(memory.ClearSlot(3));
    EXPECT_FALSE(memory.StoreSample(3, Mono({1.0f})));

    CountingListener outside;
    // Registering for slot 5 must not fall back to a valid slot; the loop announces all three and
    // the listener hears none.
    memory.AddListener(&outside, 5);
    for (std::size_t slot = 0; slot < 3; ++slot)
        memory.NotifySampleChanged(slot);
    EXPECT_TRUE(outside.changed.empty());

    ASSERT_TRUE(memory.StoreSample(1, Mono({0.5f, 0.25f})));
    EXPECT_FALSE(memory.IsSlotEmpty(1));
    EXPECT_TRUE(memory.ClearSlot(1));
    EXPECT_TRUE(memory.IsSlotEmpty(1));
    // Clearing leaves a sample object in the slot and puts its rate back to 44100 from the 1000
    // that Mono set.
    EXPECT_EQ(memory.GetSample(1)->sampleRate, 44100.0f);
}

TEST(MultiSampleMemory, AListenerOfEverySlotHearsEachAndIsToldOncePerSlotOfTheEnd)
{
    // Declared outside the block so that the listeners outlive the memory and can be told of its
    // end.
    CountingListener all, one;
    {
        MultiSampleMemory memory("m", 1, 3);
        all.memory = one.memory = &memory;
        // -1 stands for every slot, here and in AddListener.
        all.listenSlot = -1;
        one.listenSlot = 1;
        memory.AddListener(&all, -1);
        memory.AddListener(&one, 1);
        for (std::size_t slot = 0; slot < 3; ++slot)
            memory.NotifySampleChanged(slot);
        EXPECT_EQ(all.changed, (std::vector<std::int64_t>{0, 1, 2}));
        EXPECT_EQ(one.changed, (std::vector<std::int64_t>{1}));
    }
    // The end is told once for each of the three slots, so an OnMemoryDestroyed override has to
    // bear repeated calls.
    EXPECT_EQ(all.destroyed, 3);
    EXPECT_EQ(one.destroyed, 1);
    // The override only counts, so the pointer is cleared without its help.
    EXPECT_EQ(all.memory, nullptr);
}

class SampleViewerTest : public SampleWidgetTest
{
protected:
    void SetUp() override
    {
        SampleWidgetTest::SetUp();
        // The memory element as the GUI's samples step will build it.
        DeclarativeUI::SharedComponentCreators::Get().sampleMemory = [this](XmlNode& element,
                                                                            DeclarativeUI::SShared& context, bool) {
            auto made = std::make_unique<MultiSampleMemory>(
                context.GetRequiredAttribute("title", &element, nullptr, {}),
                XMLUtils::GetAttribute<int>("memory-index", &element, nullptr, 0, 1000), 3);
            // The returned pointer hands the ownership to the GUI's context; this copy is valid
            // only as long as the context keeps the memory.
            memory = made.get();
            return made;
        };
    }
    void TearDown() override
    {
        // The creators are shared by the whole process and the function captures this fixture.
        // Left in place, it would refer to a destroyed object in the next test.
        DeclarativeUI::SharedComponentCreators::Get().sampleMemory = nullptr;
        SampleWidgetTest::TearDown();
    }
    template <typename V>
    V* Viewer(const std::string& tag, int width, const std::string& attributes = R"(listen-slot="0")",
             int memoryIndex = 1)
    {
        const std::string gui = "<" + tag + R"( title="V" x="0" y="0" w=")" + std::to_string(width) +
                                R"(" h="100" memory-index=")" + std::to_string(memoryIndex) + "\" " + attributes + "/>";
        root.DeleteAllNamedChildren();
        // The old builder has to go before the new one is constructed. The assignment below alone
        // would construct the new one first, and both would exist at once for a moment.
        recording.reset();
        recording = std::make_unique<DeclarativeUI::Test::RecordingBuilder>(&presetManager, &midi, &root, 0,
                                                                             generator);
        if (!recording->BuildUI(Write("gui_xml/main.xml",
                                      R"(<gui syntax_version="2"><sharedcomponents><multi_sample_memory title="m" )"
                                      R"(memory-index="1"/></sharedcomponents>)"
                                      R"(<components x="0" y="0" w="400" h="300">)" +
                                          gui + "</components></gui>")))
            return nullptr;
        auto* viewer = Get<V>("V");
        // A new recorder starts with an empty log and is connected after the build, so signals
        // sent while building are not in it.
        recorder = std::make_unique<SignalRecorder>();
        if (viewer != nullptr)
            for (const char* signal : {"ZoomChanged", "LengthChanged", "SampleLength", "SampleLengthAndSR"})
                recorder->Record(*viewer, signal);
        return viewer;
    }
    /** The slot's sample changes and the viewer rebuilds. */
    void Load(ISampleViewer& viewer, std::size_t slot, SampleData data)
    {
        memory->StoreSample(slot, std::move(data));
        // Storing alone does not make the viewer announce anything; this call does, and the update
        // below then runs the rebuild at once instead of waiting for the message loop.
        memory->NotifySampleChanged(slot);
        viewer.HandlePendingUpdates();
    }

    MultiSampleMemory* memory = nullptr;
    std::unique_ptr<SignalRecorder> recorder;
};

TEST_F(SampleViewerTest, ZoomedInColumnsInterpolateThroughTheFrames)
{
    // 40 pixels for 10 frames make four columns per frame: column 4 falls on frame 1 (-0.7) and
    // column 8 on frame 2 (0.2). On a frame, minimum and maximum are the same value.
    auto* viewer = Viewer<SampleViewer>("sampleviewer", 40);
    ASSERT_NE(viewer, nullptr) << Message();
    std::vector<float> frames{0.3f, -0.7f, 0.2f, 0.9f, -0.1f, 0.4f, 0.0f, 0.6f, -0.5f, 0.8f};
    Load(*viewer, 0, Mono(frames));
    const auto& columns = viewer->GetColumns()[0];
    ASSERT_EQ(columns.size(), 40u);
    EXPECT_EQ(columns[4].min, -0.7f);
    EXPECT_EQ(columns[4].max, -0.7f);
    EXPECT_EQ(columns[8].min, 0.2f);
    EXPECT_NE(columns[5].min, -0.7f) << "between frames the curve is interpolated";
    // The sample is mono, so the second channel gets no columns.
    EXPECT_TRUE(viewer->GetColumns()[1].empty());
    // The length is in seconds, 10 frames / 1000 Hz = 0.01, and one notification gives exactly
    // these four signals in this order.
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"ZoomChanged(1, 0)", "LengthChanged(0.01)", "SampleLength(10)",
                                                       "SampleLengthAndSR(10, 1000)"}));
}

TEST_F(SampleViewerTest, ZoomWindowsOfNoLengthOrPastTheEnd)
{
    auto* viewer = Viewer<SampleViewer>("sampleviewer", 100);
    ASSERT_NE(viewer, nullptr) << Message();
    Load(*viewer, 0, Mono(std::vector<float>(1000, 0.5f)));
    ASSERT_EQ(viewer->GetColumns()[0].size(), 100u);

    // The arguments are the window's length and its start, as fractions of the sample. A length of
    // zero must clear the columns and outlines, not leave the former ones standing.
    CallSlot<void(double, double)>(*viewer, "NewZoom", 0.0, 0.5);
    viewer->HandlePendingUpdates();
    EXPECT_TRUE(viewer->GetColumns()[0].empty());
    EXPECT_TRUE(viewer->GetOutlines()[0].empty());

    // The window runs from 0.75 to 1.25, so the sample ends at column 50. Column 10 is at 0.80,
    // within the sample, and column 60 at 1.05, past it.
    CallSlot<void(double, double)>(*viewer, "NewZoom", 0.5, 0.75);
    viewer->HandlePendingUpdates();
    const auto& columns = viewer->GetColumns()[0];
    ASSERT_EQ(columns.size(), 100u);
    EXPECT_EQ(columns[10].max, 0.5f);
    EXPECT_EQ(columns[60].min, 0.0f) << "past the end is silence, never the float limits";
    EXPECT_EQ(columns[60].max, 0.0f);
}

TEST_F(SampleViewerTest, AnEmptySlotAnnouncesNoLength)
{
    auto* viewer = Viewer<SampleViewer>("sampleviewer", 100);
    ASSERT_NE(viewer, nullptr) << Message();
    // Nothing was stored in the slot. LengthChanged is left out, and the rate is given as 1 rather
    // than 0, so frames divided by rate stays defined.
    memory->NotifySampleChanged(0);
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"ZoomChanged(1, 0)", "SampleLength(0)",
                                                       "SampleLengthAndSR(0, 1)"}));
    viewer->HandlePendingUpdates();
    EXPECT_TRUE(viewer->TakeDrawList().primitives.empty());
}

TEST_F(SampleViewerTest, ASilentSlotIsAFourPixelBandOverTheMiddle)
{
    auto* viewer = Viewer<SampleViewer>("sampleviewer", 50, R"(listen-slot="0" curve-color="FF00FF00")");
    ASSERT_NE(viewer, nullptr) << Message();
    Load(*viewer, 0, Mono(std::vector<float>(500, 0.0f)));
    const auto& outline = viewer->GetOutlines()[0];
    // Two points for each of the 50 columns: the outline runs along one edge and returns along the
    // other, so the first and last points share a column.
    ASSERT_EQ(outline.size(), 100u);
    EXPECT_FLOAT_EQ(outline[0].y, 50.0f);
    // 50 is the middle of the height of 100. The edges lie 4 pixels apart, since with no height at
    // all silence would be invisible.
    EXPECT_FLOAT_EQ(outline[99].y, 46.0f);
    const GLDrawList list = viewer->TakeDrawList();
    ASSERT_EQ(list.primitives.size(), 1u);
    EXPECT_EQ(list.primitives[0].kind, GLPrimitive::kStencilFan);
    EXPECT_EQ(list.primitives[0].coverColour, juce::Colour(0xFF00FF00u));
    EXPECT_EQ(list.top, 100.0) << "y upwards";
}

TEST_F(SampleViewerTest, ListeningToAnotherSlotMovesTheRegistration)
{
    auto* viewer = Viewer<SampleViewer>("sampleviewer", 100);
    ASSERT_NE(viewer, nullptr) << Message();
    // Stored before the viewer listens to slot 2, so the announcement that follows comes from the
    // switch itself.
    memory->StoreSample(2, Mono(std::vector<float>(300, 0.1f)));
    CallSlot<void(int)>(*viewer, "ListenSlot", 2);
    EXPECT_EQ(recorder->log.back(), "SampleLengthAndSR(300, 1000)");
    recorder->log.clear();
    memory->NotifySampleChanged(0);
    EXPECT_TRUE(recorder->log.empty());
    memory->NotifySampleChanged(2);
    // Exactly one set of four signals: the viewer is registered once for the new slot, not twice.
    EXPECT_EQ(recorder->log.size(), 4u);
}

TEST_F(SampleViewerTest, TheMemoryGoingFirstLeavesTheViewerSafe)
{
    auto* viewer = Viewer<SampleViewer>("sampleviewer", 100, R"(listen-slot="all")");
    ASSERT_NE(viewer, nullptr) << Message();
    Load(*viewer, 1, Mono(std::vector<float>(300, 0.1f)));
    // Drops the memories while the viewer still exists. From here on the fixture's raw memory
    // pointer must not be used.
    recording->GetContext().sampleMemories.clear();
    // A slot change, an update and a direct computation each have to cope without the memory, and
    // the loaded sample must not show any more.
    CallSlot<void(int)>(*viewer, "ListenSlot", 0);
    viewer->HandlePendingUpdates();
    viewer->ComputeColumns();
    EXPECT_TRUE(viewer->GetColumns()[0].empty());
    // Removes the GUI's nodes while the memory is already gone, so that this order of destruction
    // is part of the test.
    root.DeleteAllNamedChildren();
}

TEST_F(SampleViewerTest, BarsFollowWidthPaddingAndCorners)
{
    auto* viewer = Viewer<DiscreteSampleViewer>("discretesampleviewer", 100);
    ASSERT_NE(viewer, nullptr) << Message();
    Load(*viewer, 0, Mono(std::vector<float>(1000, 0.0f)));
    const std::size_t points = viewer->GetOutline().size();
    EXPECT_EQ(points, 4u) << "no rounded corners";
    const auto& triangles = viewer->GetTriangles();
    // Each bar is a fan with one triangle per outline point, and every tenth pixel starts a bar:
    // 10 bars * 4 points * 3 vertices = 120.
    ASSERT_EQ(triangles.size(), 10u * points * 3u);
    float low = FLT_MAX, high = -FLT_MAX;
    // Only the first bar's 12 vertices are measured.
    for (std::size_t i = 0; i < points * 3; ++i)
    {
        low = std::min(low, triangles[i].y);
        high = std::max(high, triangles[i].y);
    }
    EXPECT_FLOAT_EQ(high - low, 6.0f) << "a silent bar is the square of the bar width";
    EXPECT_FLOAT_EQ((high + low) / 2.0f, 50.0f);
    // A bar's first vertex is its centre. The second bar starts at x = 10 and is 6 wide, so its
    // centre lies 3 further on, at 13.
    EXPECT_FLOAT_EQ(triangles[points * 3].x, 10.0f + 3.0f) << "the second bar's centre";

    // A corner of 10 doesn't fit a bar 6 wide, so it is limited to a little under 3. Each quarter
    // then has 3 segments and so 4 points, 16 in all.
    const auto rounded = DiscreteSampleViewer::BarOutline(6.0f, 1.0f, 10.0f);
    // Corner just below half the width: 3 segments per quarter.
    EXPECT_EQ(rounded.size(), 4u * (3u + 1u));
    // The two limits hold the corner strictly below half the width, between 2.999 and 3.
    EXPECT_LT(rounded[0].x, 3.0f);
    EXPECT_GT(rounded[0].x, 2.999f);
    EXPECT_FLOAT_EQ(rounded[3].x, 0.0f) << "the first quarter ends on the left edge";
}

TEST_F(SampleViewerTest, WithoutItsMemoryAViewerShowsNothing)
{
    // Index 7 matches no memory, as the GUI has only index 1. The build still succeeds and leaves
    // the viewer's memory null.
    auto* viewer = Viewer<SampleViewer>("sampleviewer", 100, R"(listen-slot="0")", 7);
    ASSERT_NE(viewer, nullptr) << Message();
    EXPECT_EQ(viewer->memory, nullptr);
    CallSlot<void(int)>(*viewer, "ListenSlot", 1);
    EXPECT_TRUE(recorder->log.empty());
    viewer->HandlePendingUpdates();
    EXPECT_TRUE(viewer->TakeDrawList().primitives.empty());

    // The rebuild replaces the viewer, so the pointer has to be taken anew.
    viewer = Viewer<SampleViewer>("sampleviewer", 100, R"(listen-slot="1")");
    ASSERT_NE(viewer, nullptr) << Message();
    EXPECT_EQ(viewer->GetListenSlot(), 1);
    EXPECT_EQ(viewer->memory, memory);
    // Here listen-slot is missing, which fails the build with a message that names the attribute.
    EXPECT_FALSE(BuildGui(R"(<sampleviewer title="V" x="0" y="0" w="10" h="10" memory-index="1"/>)"));
    EXPECT_NE(Message().find("listen-slot"), std::string::npos) << Message();
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

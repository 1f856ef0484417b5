// The sample markers built from GUI files: dragging within the constraints,
// changes from other widgets and from parameters, the minimum loop width,
// picking stacked markers, the drawing's bars, and the build errors.

#include "jucecorvanelib/src/widgets/samples/SampleMarker.h"
#include "jucecorvanelib/src/widgets/samples/tests/SampleWidgetTestSupport.h"

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// Builds a marker widget from GUI text, moves its markers by mouse events, named slots and
// parameter updates, and compares the widget's values with those written back. The model is
// generator.params; generator.values collects what the widget writes, and Marker() clears it so
// that a test sees only its own effects. Parameter values have to be in place before Marker(),
// which reads them into the view. Ids such as kLoopEnd here are parameter ids, distinct from the
// roles of the same name in SampleMarker.
constexpr int kStart = 11, kEnd = 12, kLoopStart = 13, kLoopEnd = 14, kActive = 15, kFeedback = 16;

class SampleMarkerTest : public SampleWidgetTest
{
protected:
    void SetUp() override
    {
        SampleWidgetTest::SetUp();
        const std::vector<std::pair<int, std::string>> params{{kStart, "SS"},    {kEnd, "SE"},
                                                              {kLoopStart, "LS"}, {kLoopEnd, "LE"},
                                                              {kActive, "LA"},    {kFeedback, "FB"}};
        for (const auto& [id, name] : params)
        {
            // The parameter is registered both ways, by id for its value and by the short name
            // that the param attributes in Marker() use.
            generator.params[id].name = name;
            names[name] = id;
        }
        // The loop of 0.2 to 0.5 is 0.3 wide, wider than the usual minimum of 0.1, so a fresh
        // marker starts with nothing to correct.
        Set(0.0f, 1.0f, 0.2f, 0.5f);
        generator.params[kActive].value = 1.0f;
    }
    // Assigns the model only and notifies no widget, so call it before Marker() or follow it with
    // UpdateViewFromModel.
    void Set(float s0, float s1, float l0, float l1)
    {
        generator.params[kStart].value = s0;
        generator.params[kEnd].value = s1;
        generator.params[kLoopStart].value = l0;
        generator.params[kLoopEnd].value = l1;
    }
    /** A 1000 × 100 marker "M" bound to every role, w = 0.1, at (0, 1, 0.2, 0.5). */
    SampleMarker* Marker(const std::string& attributes = R"(min-loop-w="100")")
    {
        const std::string params = R"(<multiple_params title="Sample Start" param="SS"/>)"
                                   R"(<multiple_params title="Sample End" param="SE"/>)"
                                   R"(<multiple_params title="Loop Start" param="LS"/>)"
                                   R"(<multiple_params title="Loop End" param="LE"/>)"
                                   R"(<multiple_params title="Loop Active" param="LA"/>)"
                                   R"(<multiple_params title="Feedback" param="FB"/>)";
        // A failed build gives nullptr, as does a missing widget below; the tests assert on it and
        // print Message().
        if (!BuildGui(R"(<samplemarker title="M" x="0" y="0" w="1000" h="100" )" + attributes + ">" + params +
                          "</samplemarker>",
                      true, 1000))
            return nullptr;
        auto* marker = Get<SampleMarker>("M");
        if (marker == nullptr)
            return nullptr;
        // At 1000 pixels one pixel is 0.001 of the range, so x = 450 in a drag means the value
        // 0.45.
        marker->setSize(1000, 100);
        marker->UpdateChildrenBounds();
        // With min-loop-w at 100 frames, a sample of 1000 frames gives the minimum width 100 /
        // 1000 = 0.1.
        CallSlot<void(int)>(*marker, "SampleLength", 1000);
        marker->UpdateViewFromModel(kActive);
        marker->UpdateViewFromModel(kStart);
        // Drops whatever was written while building and refreshing, otherwise Written() could
        // return a value the test did not cause.
        generator.values.clear();
        return marker;
    }
    static void Drag(SampleMarker& marker, float fromX, float fromY, float toX)
    {
        // The move comes first because it picks the hovered marker at the starting point; the drag
        // then moves that marker. Without it the drag would act on whatever was hovered before.
        marker.mouseMove(DeclarativeUI::Test::EventOn(marker, fromX, fromY));
        marker.mouseDrag(DeclarativeUI::Test::EventOn(marker, toX, fromY));
    }
    std::pair<float, float> Loop(const SampleMarker& marker) const
    {
        return {marker.GetValue(SampleMarker::kLoopStart), marker.GetValue(SampleMarker::kLoopEnd)};
    }
    float Written(int id) const
    {
        // Searches from the newest entry backwards, so several writes to one parameter give the
        // last. The fallback of -1 lies outside the 0 to 1 range and so can't pass for a written
        // value.
        for (auto it = generator.values.rbegin(); it != generator.values.rend(); ++it)
            if (it->paramId == id)
                return it->value;
        return -1.0f;
    }
};

TEST_F(SampleMarkerTest, DraggingPushesTheLoopKeepingTheMinimumWidth)
{
    SampleMarker* marker = Marker();
    ASSERT_NE(marker, nullptr) << Message();
    EXPECT_FLOAT_EQ(marker->GetMinLoopWidth(), 0.1f);

    // The sample start sits at x = 0 and is grabbed from 2. At 0.45 it passes the loop start of
    // 0.2 and takes it along; the loop end of 0.5 would leave only 0.05, so it moves to 0.45 + 0.1
    // = 0.55.
    Drag(*marker, 2.0f, 5.0f, 450.0f);
    EXPECT_EQ(marker->GetHovered(), SampleMarker::kSampleStart);
    EXPECT_FLOAT_EQ(marker->GetValue(SampleMarker::kSampleStart), 0.45f);
    EXPECT_FLOAT_EQ(Loop(*marker).first, 0.45f);
    EXPECT_FLOAT_EQ(Loop(*marker).second, 0.55f);
    EXPECT_FLOAT_EQ(Written(kStart), 0.45f);
    // The pushed markers have to reach their parameters too, not just the one under the mouse.
    EXPECT_FLOAT_EQ(Written(kLoopStart), 0.45f);
    EXPECT_FLOAT_EQ(Written(kLoopEnd), 0.55f);

    // Starts again from the initial values, so the second drag doesn't depend on the first.
    Set(0.0f, 1.0f, 0.2f, 0.5f);
    SampleMarker* again = Marker();
    ASSERT_NE(again, nullptr);
    // Pulling the sample end to 0.3 takes the loop end from 0.5 to 0.3. The loop start stays,
    // since 0.3 - 0.2 is just the minimum width of 0.1.
    Drag(*again, 998.0f, 5.0f, 300.0f);
    EXPECT_EQ(again->GetHovered(), SampleMarker::kSampleEnd);
    EXPECT_FLOAT_EQ(again->GetValue(SampleMarker::kSampleEnd), 0.3f);
    EXPECT_FLOAT_EQ(Loop(*again).first, 0.2f);
    EXPECT_FLOAT_EQ(Loop(*again).second, 0.3f);
}

TEST_F(SampleMarkerTest, APreservedLoopMovesWithItsStartUntilTheSampleEnd)
{
    SampleMarker* marker = Marker(R"(min-loop-w="100" preserve-loop-size="1")");
    ASSERT_NE(marker, nullptr) << Message();
    // The loop start is grabbed near the bottom at y = 95, while the sample markers above are
    // grabbed at y = 5. The loop keeps its width of 0.3, so a start of 0.4 puts the end at 0.7.
    Drag(*marker, 202.0f, 95.0f, 400.0f);
    EXPECT_EQ(marker->GetHovered(), SampleMarker::kLoopStart);
    EXPECT_FLOAT_EQ(Loop(*marker).first, 0.4f);
    EXPECT_FLOAT_EQ(Loop(*marker).second, 0.7f);
    // Continues the same grab without a new move. The end would be 0.9 + 0.3 = 1.2 and stops at
    // the sample end of 1.0; the 0.1 that remains still meets the minimum width.
    marker->mouseDrag(DeclarativeUI::Test::EventOn(*marker, 900.0f, 95.0f));
    EXPECT_FLOAT_EQ(Loop(*marker).first, 0.9f);
    EXPECT_FLOAT_EQ(Loop(*marker).second, 1.0f);
}

TEST_F(SampleMarkerTest, AChangeFromElsewhereIsConstrainedAndWrittenBack)
{
    SampleMarker* marker = Marker();
    ASSERT_NE(marker, nullptr) << Message();
    // The slot takes a parameter id, not a role. A loop end of 0.1 lies before the loop start, so
    // it becomes 0.2 + 0.1 = 0.3, and the corrected value is written to the parameter.
    CallSlot<void(int, float)>(*marker, "MarkerChanged", kLoopEnd, 0.1f);
    EXPECT_FLOAT_EQ(Loop(*marker).second, 0.3f);
    EXPECT_FLOAT_EQ(Written(kLoopEnd), 0.3f);

    generator.values.clear();
    CallSlot<void()>(*marker, "DeactivateConstraints");
    // The same change as before, now with no constraint to correct it, so nothing is written back.
    CallSlot<void(int, float)>(*marker, "MarkerChanged", kLoopEnd, 0.1f);
    EXPECT_TRUE(generator.values.empty());
    CallSlot<void()>(*marker, "ActivateConstraints");
    CallSlot<void(int, float)>(*marker, "MarkerChanged", 999, 0.1f);
    // The list was not cleared since the last check, so this also shows that switching the
    // constraints on again writes nothing by itself.
    EXPECT_TRUE(generator.values.empty()) << "an id outside the list is ignored";

    // A parameter echo moves the sample start; the loop follows it.
    generator.params[kStart].value = 0.6f;
    // Both loop ends land on 0.6 with no minimum width added, unlike the drag to 0.45, which left
    // the loop from 0.45 to 0.55.
    marker->UpdateViewFromModel(kStart);
    EXPECT_FLOAT_EQ(Loop(*marker).first, 0.6f);
    EXPECT_FLOAT_EQ(Loop(*marker).second, 0.6f);
}

TEST_F(SampleMarkerTest, TheMinimumLoopWidthFollowsTheSampleLength)
{
    SampleMarker* marker = Marker();
    ASSERT_NE(marker, nullptr) << Message();
    // A length of zero must give a width of zero instead of a division by it.
    CallSlot<void(int)>(*marker, "SampleLength", 0);
    EXPECT_EQ(marker->GetMinLoopWidth(), 0.0f);
    // Frames past min-loop-w: the width is a fraction, never an integer 0.
    CallSlot<void(int)>(*marker, "SampleLength", 400);
    EXPECT_FLOAT_EQ(marker->GetMinLoopWidth(), 0.25f);
    // 100 / 50 would be 2, which is limited to the whole sample, 1.0.
    CallSlot<void(int)>(*marker, "SampleLength", 50);
    EXPECT_FLOAT_EQ(marker->GetMinLoopWidth(), 1.0f);

    SampleMarker* inMs = Marker(R"(min-loop-w-in-ms="100")");
    ASSERT_NE(inMs, nullptr) << Message();
    // The limit in milliseconds needs the sample rate as well as the length: 44100 frames at 44100
    // Hz last 1000 ms, and 100 / 1000 = 0.1.
    CallSlot<void(double, double)>(*inMs, "SampleLengthAndSR", 44100.0, 44100.0);
    EXPECT_FLOAT_EQ(inMs->GetMinLoopWidth(), 0.1f);
}

TEST_F(SampleMarkerTest, ALoopPushedWhileInactiveResetsToTheSampleWhenActivated)
{
    generator.params[kActive].value = 0.0f;
    SampleMarker* marker = Marker(R"(min-loop-w="100" hide-loop-markers-when-unactive="1")");
    ASSERT_NE(marker, nullptr) << Message();
    // Selects the sample start through a slot, so the drag below needs no mouse move to pick a
    // marker.
    CallSlot<void()>(*marker, "TrimStartHover");
    marker->mouseDrag(DeclarativeUI::Test::EventOn(*marker, 300.0f, 5.0f));
    EXPECT_FLOAT_EQ(Loop(*marker).first, 0.3f);
    // The drag may already have written a loop start of 0.3; clearing makes the checks below
    // depend on the activation alone.
    generator.values.clear();
    generator.params[kActive].value = 1.0f;
    marker->UpdateViewFromModel(kActive);
    EXPECT_FLOAT_EQ(Written(kLoopStart), 0.3f);
    // 1.0 tells the reset from a loop left alone, whose end would still be 0.5.
    EXPECT_FLOAT_EQ(Written(kLoopEnd), 1.0f);
}

TEST_F(SampleMarkerTest, StackedMarkersPickTheOneThatCanMove)
{
    // Sample start, loop start and loop end all lie at 0, which a minimum width of 0 permits. In
    // the lower part of the widget the loop end is picked, as it has room up to 1.
    Set(0.0f, 1.0f, 0.0f, 0.0f);
    SampleMarker* marker = Marker(R"(min-loop-w="0")");
    ASSERT_NE(marker, nullptr) << Message();
    EXPECT_EQ(marker->HitTestMarker({10.0f, 70.0f}), SampleMarker::kLoopEnd);

    Set(0.0f, 0.0f, 0.0f, 0.0f);
    marker = Marker(R"(min-loop-w="0")");
    ASSERT_NE(marker, nullptr);
    // With all four at 0, a point in the upper part picks the sample end, the one that can open
    // the range again.
    EXPECT_EQ(marker->HitTestMarker({10.0f, 30.0f}), SampleMarker::kSampleEnd);
    EXPECT_EQ(marker->HitTestMarker({500.0f, 30.0f}), SampleMarker::kNoMarker);
    EXPECT_FALSE(marker->hitTest(500, 30)) << "presses elsewhere reach the widgets below";
}

TEST_F(SampleMarkerTest, AFeedbackBarOnlyInsideTheSample)
{
    SampleMarker* marker = Marker(R"(min-loop-w="100" fill-outside-markers="0")");
    ASSERT_NE(marker, nullptr) << Message();
    // Four vertices make one quad, and the list is rebuilt at each call so that it shows the
    // current parameter.
    const auto quads = [&] { return marker->BuildDrawList().primitives.at(0).vertices.size() / 4; };
    const std::size_t markersOnly = quads();
    // With the outside fill off, there is one quad for each of the two sample and two loop
    // markers.
    EXPECT_EQ(markersOnly, 4u);
    // The positions 0 and 1 lie on the sample's borders and get no bar. 0.5 has to stay last,
    // because the checks after the loop look at its bar.
    for (const float position : {0.0f, 1.0f, 0.5f})
    {
        generator.params[kFeedback].value = position;
        marker->UpdateViewFromModel(kFeedback);
        EXPECT_EQ(quads(), markersOnly + (position == 0.5f ? 1 : 0)) << position;
    }
    const GLDrawList list = marker->BuildDrawList();
    const auto& bar = list.primitives[0].vertices;
    // The bar is the last quad, so its first vertex is fourth from the end; x is 0.5 * 1000 less
    // one pixel.
    EXPECT_FLOAT_EQ(bar[bar.size() - 4].x, 499.0f);
    EXPECT_EQ(bar.back().colour, juce::Colour(0xccffffffu));
}

TEST_F(SampleMarkerTest, BuildErrors)
{
    EXPECT_FALSE(BuildGui(R"(<samplemarker title="M" x="0" y="0" w="10" h="10"/>)"));
    EXPECT_NE(Message().find("Missing parameters for component 'M' "), std::string::npos) << Message();
    // Only one role is bound here as well, but the message still has to name the two exclusive
    // attributes.
    EXPECT_FALSE(BuildGui(R"(<samplemarker title="M" x="0" y="0" w="10" h="10" min-loop-w="1" )"
                          R"(min-loop-w-in-ms="1"><multiple_params title="Sample Start" param="SS"/></samplemarker>)"));
    EXPECT_NE(Message().find("[SampleMarker] Attributes min-loop-w and min-loop-w-in-ms are exclusive for component M"),
              std::string::npos)
        << Message();
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

// The multi-point envelope model: building, adding, removing and counting
// points over in-memory data, its curve and clipping, and its drawing.

#include "jucecorvanelib/src/graphics/BaseLookAndFeel.h"
#include "jucecorvanelib/src/widgets/tests/MsegTestSupport.h"

#include "testsupport/CapturingLogSink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// Builds envelope editors over in-memory arrays and checks them through direct calls, synthetic
// mouse events and drawing into an image. MakeArrayEditor takes the x values, the y values, the
// tensions and a setup callback, and the editor records its writes, so a test sees both the
// resulting points and what went back to the data. Listeners are attached after construction and
// so record just the step under test. The curve tests turn the path into a list of elements and
// compare counts and coordinates in an area 800 wide and 400 high.
struct Element
{
    juce::Path::Iterator::PathElementType type;
    float x;
    float y;
};

// Copies the elements in drawing order. Just the first coordinate pair is kept, which is the end
// point of a move or a line, so the result describes paths made of straight pieces.
std::vector<Element> ElementsOf(const juce::Path& path)
{
    std::vector<Element> elements;
    juce::Path::Iterator it(path);
    while (it.next())
        elements.push_back({it.elementType, it.x1, it.y1});
    return elements;
}

TEST(MsegModel, TheAnnouncedPointCountStaysWithinTheMinimumAndTheMaximum)
{
    struct Case
    {
        int announced;
        int built;
    };
    // An announced 1 is raised to 2 and 12 is cut to 8, while 5 lies within the limits and is
    // kept.
    for (const Case c : {Case{1, 2}, Case{12, 8}, Case{5, 5}})
    {
        auto editor = MakeArrayEditor({0.0f, 1.0f}, {0.0f, 1.0f}, {},
                                      [&](ArrayEditor& e) { e.count = c.announced; });
        EXPECT_EQ(editor->GetNbPoints(), c.built) << c.announced;
        // n points and the n - 1 segments between them give 2n - 1 children, so 8 points give 15.
        EXPECT_EQ(editor->getNumChildComponents(), 2 * c.built - 1);
        // Announcing the same number again must end at the same limited count, so the limits hold
        // after construction too.
        editor->SetNbActivePoints(c.announced);
        EXPECT_EQ(editor->GetNbPoints(), c.built);
    }
}

TEST(MsegModel, AClickBetweenTwoPointsInsertsThereAndShiftsTheDataNotThePoints)
{
    auto editor = MakeArrayEditor({0.0f, 0.25f, 0.5f, 0.75f, 1.0f}, {0.0f, 0.5f, 1.0f, 0.5f, 0.0f},
                                  {0.1f, 0.2f, 0.3f, 0.4f});
    RecordingEnvelopeListener listener;
    editor->AddEnvelopeListener(&listener);
    // x 480 of 800 is 0.6, between point 2 (0.5) and point 3 (0.75), so the new index is 3. y runs
    // downwards, so 100 of 400 gives 1 - 0.25 = 0.75.
    editor->mouseDown(Mouse(*editor, 480, 100, kLeft));
    editor->mouseUp(Mouse(*editor, 480, 100, 0));

    ASSERT_EQ(editor->GetNbPoints(), 6);
    EXPECT_EQ(listener.added, std::vector<int>{3});
    EXPECT_FLOAT_EQ(editor->GetX(3), 0.6f);
    EXPECT_FLOAT_EQ(editor->GetY(3), 0.75f);
    EXPECT_FLOAT_EQ(editor->GetX(4), 0.75f);
    EXPECT_FLOAT_EQ(editor->GetX(5), 1.0f);
    EXPECT_EQ(editor->Cx(4), 600);
    EXPECT_EQ(editor->Cx(5), 800);
    // The segment from 0.5 to 0.75 is split, so from index 2 on the tensions 0.3, 0.4 become 0.3,
    // 0.5, 0.4.
    EXPECT_FLOAT_EQ(editor->GetTension(2), 0.3f) << "the split segment keeps its tension on the left";
    EXPECT_FLOAT_EQ(editor->GetTension(3), 0.5f) << "and starts straight on the right";
    EXPECT_FLOAT_EQ(editor->GetTension(4), 0.4f);
    // Releasing the button ends the drag but leaves the new point as the edited one.
    EXPECT_EQ(editor->GetEditedPoint(), 3);
    EXPECT_EQ(editor->GetDraggedPoint(), -1);
    // The insertion writes the new point's data, from the segment before it on.
    EXPECT_EQ(editor->writes.front(), "last");
    EXPECT_NE(std::find(editor->writes.begin(), editor->writes.end(), "tension 2"), editor->writes.end());
}

TEST(MsegModel, RelativeXComesBackAfterAnAddedPointIsRemoved)
{
    for (const bool rates : {false, true})
    {
        auto editor = MakeArrayEditor({0.0f, 0.25f, 0.5f, 0.75f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {},
                                      [&](ArrayEditor& e) {
                                          e.mXRelative = true;
                                          e.mUsingRates = rates;
                                          e.mConstrainedLastPoint = false;
                                      });
        editor->fixedXValue = 0.9f;
        const int index = editor->AddPoint(400, 200, 0.5f, 0.5f, false);
        ASSERT_EQ(index, 3);
        // The following point gives up the part of its relative x that the new point takes. Plain,
        // that is 0.75 - 0.9 = -0.15; with rates the distance from 1 counts, so it is 1 - (0.25 -
        // 0.1) = 0.85.
        EXPECT_NEAR(editor->GetX(4), rates ? 0.85f : -0.15f, 1e-6f);
        editor->RemovePoint(index, false);
        // The removed share goes back to the follower, now at index 3 again: -0.15 + 0.9 = 0.75,
        // or with rates 1 - (0.15 + 0.1) = 0.75.
        EXPECT_NEAR(editor->GetX(3), 0.75f, 1e-6f) << (rates ? "using rates" : "plain");
    }
}

TEST(MsegModel, FewerActivePointsRemoveFromTheEndButKeepTheLastPoint)
{
    auto editor = MakeArrayEditor({0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f}, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.9f});
    RecordingEnvelopeListener listener;
    editor->AddEnvelopeListener(&listener);
    // The data holds its new count before the editor is told, as with a change that starts outside
    // the editor.
    editor->count = 4;
    editor->SetNbActivePoints(4);
    // Index 4 goes first and index 3 next, so the point at x 1.0 slides from index 5 down to 3 and
    // is never asked about.
    EXPECT_EQ(listener.asked, (std::vector<int>{4, 3}));
    ASSERT_EQ(editor->GetNbPoints(), 4);
    EXPECT_EQ(editor->Cx(3), 800) << "the last point stays at the right edge";
    EXPECT_TRUE(editor->writes.empty()) << "a change of the data writes nothing back";
}

TEST(MsegModel, TheLastPointIsRemovedOnlyWhenFreeAndAllowed)
{
    struct Case
    {
        bool constrained;
        bool allowed;
        int points;
    };
    // A constrained last point stays even when removal is allowed, and a free one stays when it is
    // not. Just the free and allowed case drops from three points to two.
    for (const Case c : {Case{true, true, 3}, Case{false, false, 3}, Case{false, true, 2}})
    {
        auto editor = MakeArrayEditor({0.0f, 0.5f, 0.9f}, {0.0f, 1.0f, 0.0f}, {}, [&](ArrayEditor& e) {
            e.mConstrainedLastPoint = c.constrained;
            e.allowLastRemoval = c.allowed;
        });
        editor->RemovePoint(2, true);
        EXPECT_EQ(editor->GetNbPoints(), c.points) << c.constrained << c.allowed;
    }
}

TEST(MsegModel, AListenerVetoKeepsTheDataAndWritesNothing)
{
    auto editor = MakeArrayEditor({0.0f, 0.3f, 0.6f, 1.0f}, {0.0f, 0.3f, 0.6f, 1.0f});
    RecordingEnvelopeListener listener;
    listener.veto = true;
    editor->AddEnvelopeListener(&listener);
    editor->RemovePoint(1, true);
    EXPECT_EQ(editor->GetNbPoints(), 4);
    // The veto has to count before the data is shifted: after a shift, index 1 would already hold
    // 0.6.
    EXPECT_FLOAT_EQ(editor->GetX(1), 0.3f);
    EXPECT_FLOAT_EQ(editor->GetX(2), 0.6f);
    EXPECT_TRUE(editor->writes.empty());
}

TEST(MsegModel, AddingAtTheMaximumChangesNothing)
{
    // The last argument sets the maximum to 2, so this editor is full from the start.
    auto editor = MakeArrayEditor({0.0f, 1.0f}, {0.0f, 1.0f}, {}, {}, 2);
    EXPECT_EQ(editor->AddPoint(400, 200, 0.5f, 0.5f, true), -1);
    // The mouse route meets the same limit as the direct call. No point is made, so no drag may
    // begin.
    editor->mouseDown(Mouse(*editor, 400, 200, kLeft));
    EXPECT_EQ(editor->GetNbPoints(), 2);
    EXPECT_EQ(editor->GetDraggedPoint(), -1);
    EXPECT_TRUE(editor->writes.empty());
}

// -- Curve ----------------------------------------------------------------------------------

TEST(MsegCurve, StraightSegmentsAreSingleLines)
{
    struct Case
    {
        std::vector<float> xs;
        float tension;
        std::size_t elements;
    };
    // Besides its points, a straight outline has four elements: the start on the baseline, the
    // lead-in, the lead-out and the return to the baseline. Three points therefore give 7 and four
    // give 8.
    const Case cases[] = {
        {{0.0f, 0.5f, 1.0f}, 0.5f, 7},          // k = 0
        {{0.0f, 0.5f, 1.0f}, 0.500001f, 7},     // |k| < 0.0001
        {{0.0f, 0.5f, 0.5f, 1.0f}, 0.5f, 8},
    };
    for (const Case& c : cases)
    {
        auto editor = MakeArrayEditor(c.xs, std::vector<float>(c.xs.size(), 0.5f),
                                      std::vector<float>(c.xs.size() - 1, c.tension));
        EXPECT_EQ(ElementsOf(editor->GetEnvelopePath()).size(), c.elements) << c.xs.size();
    }
    // Two points at one x with a bent segment: one vertical line, no steps.
    auto editor = MakeArrayEditor({0.0f, 0.5f, 0.5f, 1.0f}, {0.5f, 0.0f, 1.0f, 0.5f}, {0.5f, 0.9f, 0.5f});
    EXPECT_EQ(ElementsOf(editor->GetEnvelopePath()).size(), 8u);
    // A bent segment has one step per pixel column.
    auto bent = MakeArrayEditor({0.0f, 1.0f}, {0.0f, 1.0f}, {0.8f});
    // The 6 stands for two points plus the four outline elements, and the bend adds 800 over the
    // width of 800 pixels.
    EXPECT_EQ(ElementsOf(bent->GetEnvelopePath()).size(), 6u + 800u);
}

TEST(MsegCurve, ThePathClosesToTheBaseline)
{
    auto filled = MakeArrayEditor({0.0f, 1.0f}, {0.5f, 0.5f});
    const std::vector<Element> a = ElementsOf(filled->GetEnvelopePath());
    // The outline starts and ends 5 pixels beyond the 800 pixel width, which keeps its vertical
    // sides outside the visible area.
    EXPECT_FLOAT_EQ(a.front().x, -5.0f);
    EXPECT_FLOAT_EQ(a.front().y, 400.0f);
    EXPECT_FLOAT_EQ(a.back().x, 805.0f);
    EXPECT_FLOAT_EQ(a.back().y, 400.0f);

    auto editor = MakeArrayEditor({0.0f, 1.0f}, {0.5f, 0.5f});
    editor->SetBipolar(true);
    // In bipolar mode the baseline lies in the middle, at 400 / 2 = 200.
    EXPECT_FLOAT_EQ(ElementsOf(editor->GetEnvelopePath()).front().y, 200.0f);
}

TEST(MsegCurve, AHandleOutsideTheSegmentsLogsAndChangesNothing)
{
    auto editor = MakeArrayEditor({0.0f, 0.5f, 1.0f}, {0.0f, 1.0f, 0.0f});
    const juce::Rectangle<int> before = editor->GetSegment(1).getBounds();
    const int repaints = editor->GetCurveRepaintCount();
    Corvane::Test::CapturingLogSink sink;
    // Three points have segments 0 and 1, so 2 is the first index past the end.
    editor->UpdateSegmentPosition(2);
    EXPECT_TRUE(sink.Contains("out of bounds dragging"));
    EXPECT_TRUE(sink.Contains("gui"));
    EXPECT_EQ(editor->GetSegment(1).getBounds(), before);
    EXPECT_EQ(editor->GetCurveRepaintCount(), repaints);
}

TEST(MsegCurve, AnUnchangedCurveIsNotRepainted)
{
    auto editor = MakeArrayEditor({0.0f, 0.5f, 1.0f}, {0.0f, 1.0f, 0.0f}, {0.7f, 0.2f});
    const int repaints = editor->GetCurveRepaintCount();
    // Both calls work from unchanged points, so neither may cause a repaint.
    editor->UpdateCurve();
    editor->UpdateSegmentsFrom(0);
    EXPECT_EQ(editor->GetCurveRepaintCount(), repaints);
    // A real move must still raise the counter, or the check above would also pass with a counter
    // that never moves.
    editor->MovePoint(300, 100, 1, true, false);
    EXPECT_GT(editor->GetCurveRepaintCount(), repaints);
}

TEST(MsegCurve, ClippingKeepsTheVisibleRangeClosedToTheBaseline)
{
    auto editor = MakeArrayEditor({0.0f, 1.0f}, {0.5f, 0.5f});
    juce::Path path;
    path.startNewSubPath(-5.0f, 400.0f);
    path.lineTo(-5.0f, 100.0f);
    path.lineTo(0.0f, 100.0f);
    // On this line y = 100 + x / 2, so the cuts at x 100 and x 200 fall on y 150 and y 200.
    path.lineTo(400.0f, 300.0f);
    path.lineTo(405.0f, 300.0f);
    path.lineTo(405.0f, 400.0f);
    const std::vector<Element> e = ElementsOf(editor->ClipEnvelopePath({100, 200}, path, false, 400, true));
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0].type, juce::Path::Iterator::startNewSubPath);
    // The start keeps the path's own x of -5, while the right side closes 5 pixels past the end of
    // the range, at 205.
    EXPECT_FLOAT_EQ(e[0].x, -5.0f);
    EXPECT_FLOAT_EQ(e[0].y, 400.0f);
    EXPECT_FLOAT_EQ(e[1].x, 100.0f);
    EXPECT_FLOAT_EQ(e[1].y, 150.0f);
    EXPECT_FLOAT_EQ(e[2].x, 200.0f);
    EXPECT_FLOAT_EQ(e[2].y, 200.0f);
    EXPECT_FLOAT_EQ(e[3].x, 205.0f);
    EXPECT_FLOAT_EQ(e[3].y, 200.0f);
    EXPECT_FLOAT_EQ(e[4].x, 205.0f);
    EXPECT_FLOAT_EQ(e[4].y, 400.0f);
}

TEST(MsegCurve, TheGlowReachesBesideTheLineAndTheFillBelowIt)
{
    // Declared outside the loop so that it outlives the editors that use it.
    BaseLookAndFeel lookAndFeel("test");
    for (const bool glow : {true, false})
    {
        auto editor = MakeArrayEditor({0.0f, 1.0f}, {0.5f, 0.5f}, {}, [&](ArrayEditor& e) { e.mDrawGlow = glow; });
        editor->setLookAndFeel(&lookAndFeel);
        juce::Image image(juce::Image::ARGB, 800, 400, true);
        {
            juce::Graphics g(image);
            editor->DrawEnvelope(g);
        }
        const int y = editor->Cy(0);
        EXPECT_EQ(image.getPixelAt(400, y).getAlpha(), 255);
        // Six pixels above the line there is no fill, so alpha found here comes from the glow.
        EXPECT_EQ(image.getPixelAt(400, y - 6).getAlpha() > 0, glow) << glow;
        // 0.3 of 255 is 76.5, and the tolerance of 1 accepts rounding either way.
        EXPECT_NEAR(image.getPixelAt(400, y + 40).getAlpha(), 77, 1) << "fill alpha 0.3";
        editor->setLookAndFeel(nullptr);
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

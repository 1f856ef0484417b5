// The geometry the OpenGL helpers draw, computed without OpenGL, and the
// error check over an injected error source.

#include "jucecorvanelib/src/widgets/GLGeometry.h"
#include "jucecorvanelib/src/widgets/filterScreen/IFilterScreen.h"

#include "testsupport/CapturingLogSink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

using Point = juce::Point<float>;

::testing::AssertionResult Close(Point a, Point b)
{
    // Points count as equal when less than 0.0001 apart, which absorbs float rounding from the
    // trigonometry. A failure prints both points.
    if (a.getDistanceFrom(b) < 1e-4f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a.toString() << " is not " << b.toString();
}

TEST(GLGeometryTest, ArcsCurvesAndPathsBecomePoints)
{
    Polyline arc;
    AppendArcPoints(arc, {10.0f, 20.0f}, 5.0f, 4, 0.0f, 0.0f);
    EXPECT_TRUE(arc.empty()) << "end equals start";
    // Four segments need five points. Angle 0 lies at (10 + 5, 20) and a quarter turn at (10, 20 +
    // 5), so arcs take x from the cosine and y from the sine.
    AppendArcPoints(arc, {10.0f, 20.0f}, 5.0f, 4, 0.0f, juce::MathConstants<float>::halfPi);
    ASSERT_EQ(arc.size(), 5u);
    EXPECT_TRUE(Close(arc.front(), {15.0f, 20.0f}));
    EXPECT_TRUE(Close(arc.back(), {10.0f, 25.0f}));

    const BezierSegment segment{Point(0.0f, 0.0f), Point(1.0f, 2.0f), Point(3.0f, 2.0f), Point(4.0f, 0.0f)};
    Polyline curve{{99.0f, 99.0f}};
    // Neighbouring segments share a joint that is stored once: 3 · 20 + 1 = 61. Unlike the arc
    // function, which appends, this one replaces the output, and an empty input leaves it empty.
    FlattenCubicBeziers({segment, segment, segment}, curve);
    EXPECT_EQ(curve.size(), 61u) << "20 per segment and the last end; the old content cleared";
    EXPECT_TRUE(Close(curve.back(), {4.0f, 0.0f}));
    FlattenCubicBeziers({}, curve);
    EXPECT_TRUE(curve.empty());

    juce::Path path;
    path.addRectangle(0.0f, 0.0f, 10.0f, 10.0f);
    path.addTriangle(20.0f, 0.0f, 30.0f, 0.0f, 20.0f, 10.0f);
    PolylineList polylines;
    // Each closed sub-path becomes its own polyline with the start repeated at the end: 4 + 1
    // points for the rectangle, 3 + 1 for the triangle.
    FlattenPathToPolylines(path, polylines);
    ASSERT_EQ(polylines.size(), 2u);
    EXPECT_EQ(polylines[0].size(), 5u) << "four corners and the closing point";
    EXPECT_TRUE(Close(polylines[0].back(), polylines[0].front()));
    EXPECT_EQ(polylines[1].size(), 4u);

    std::vector<float> values{7.0f};
    // Coordinates are written as x, y pairs in order, and the earlier 7 is gone.
    CopyPointsToFloatArray({{1.0f, 2.0f}, {3.0f, 4.0f}}, values);
    EXPECT_EQ(values, (std::vector<float>{1.0f, 2.0f, 3.0f, 4.0f}));
}

TEST(GLGeometryTest, EllipsesUseAtLeastTwentySegments)
{
    EXPECT_EQ(EllipseSegmentCount(10.0f, 80.0f), 20);
    EXPECT_EQ(EllipseSegmentCount(60.0f, 80.0f), 30);
    // 30 segments give 31 points, the last repeating the first. With a vertical radius of 80
    // around y = 50, the start is at 130 and point 15, half a turn on, at -30.
    const Polyline rim = EllipseRim({100.0f, 50.0f}, 60.0f, 80.0f, 30);
    ASSERT_EQ(rim.size(), 31u);
    EXPECT_TRUE(Close(rim.front(), {100.0f, 130.0f})) << "angle 0: x from the sine, y from the cosine";
    EXPECT_TRUE(Close(rim[15], {100.0f, -30.0f}));
    EXPECT_TRUE(Close(rim.back(), rim.front()));
}

TEST(GLGeometryTest, AClosedSquareMakesAMitredBand)
{
    const Polyline square{{0.0f, 0.0f}, {10.0f, 0.0f}, {10.0f, 10.0f}, {0.0f, 10.0f}, {0.0f, 0.0f}};
    Polyline strip;
    // The repeated first point marks the line as closed. Four segments with four vertices each
    // make 16, alternating between the two sides. Width 2 puts each side 1 px from the line, so
    // the corner (0, 0) yields (1, 1) inside and (-1, -1) outside.
    BuildThickPolyline(square, strip, 2.0f);
    ASSERT_EQ(strip.size(), 16u);
    // Each corner joint reaches the inner and outer corner of the band.
    EXPECT_TRUE(Close(strip[0], {1.0f, 1.0f}));
    EXPECT_TRUE(Close(strip[1], {-1.0f, -1.0f}));
    EXPECT_TRUE(Close(strip[2], {9.0f, 1.0f}));
    EXPECT_TRUE(Close(strip[3], {11.0f, -1.0f}));
    EXPECT_TRUE(Close(strip[14], strip[0])) << "the band closes on its start";
    EXPECT_TRUE(Close(strip[15], strip[1]));

    const Polyline open{{0.0f, 0.0f}, {10.0f, 0.0f}};
    // A single segment has no joint, so it gives just four vertices. One point has no direction to
    // offset from, and the old strip is cleared.
    BuildThickPolyline(open, strip, 2.0f);
    ASSERT_EQ(strip.size(), 4u);
    EXPECT_TRUE(Close(strip[0], {0.0f, 1.0f})) << "square ends";
    EXPECT_TRUE(Close(strip[3], {10.0f, -1.0f}));
    BuildThickPolyline({{1.0f, 1.0f}}, strip, 2.0f);
    EXPECT_TRUE(strip.empty());
}

TEST(GLGeometryTest, ALineThatDoublesBackGetsABevel)
{
    const Polyline back{{0.0f, 0.0f}, {10.0f, 0.0f}, {2.0f, 1.0f}};
    Polyline strip;
    BuildThickPolyline(back, strip, 2.0f);
    // The count is 2 · 4 + 3. Vertices 4 to 6 are the bevel between the segments, and the second
    // segment starts at 7.
    ASSERT_EQ(strip.size(), 11u) << "two segments and three bevel points";
    EXPECT_TRUE(Close(strip[2], {10.0f, 1.0f})) << "the first segment ends square";
    EXPECT_TRUE(Close(strip[3], {10.0f, -1.0f}));
    EXPECT_TRUE(Close(strip[6], {10.0f, 0.0f})) << "the turning point closes the wedge";
    // The wedge closes the tip beyond the turning point: from the first
    // band's far edge to the second band's.
    EXPECT_TRUE(Close(strip[4], {10.0f, -1.0f}));
    // The second band's edge is half the width, 1 px, from the turning point, at about (10.12,
    // 0.99).
    EXPECT_NEAR(strip[5].getDistanceFrom({10.0f, 0.0f}), 1.0f, 1e-4f);
    EXPECT_GT(strip[5].x, 10.0f);
    // The far end of the first segment is about 10.05 px from the turning point, so 12 admits the
    // band itself but not a long mitre.
    for (const Point& p : strip)
        EXPECT_LT(p.getDistanceFrom({10.0f, 0.0f}), 12.0f) << "no mitre spike";
}

TEST(GLGeometryTest, CurveChunksOverlapByTheMarginAndAlwaysFinish)
{
    std::vector<Point> spread;
    for (int i = 0; i < 100; ++i)
        spread.emplace_back(static_cast<float>(i), 0.0f);
    // Points lie 1 px apart, so 100 of them need two chunks. The first takes 64, and the second
    // goes back to point 53 so that their ranges share at least the 5 px margin.
    const std::vector<CurveChunk> two = PlanCurveChunks(spread.data(), 100, 5.0f);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].start, 0);
    EXPECT_EQ(two[0].count, 64);
    EXPECT_EQ(two[1].start, 53);
    EXPECT_EQ(two[1].start + two[1].count, 100);
    EXPECT_GE(two[0].right - two[1].left, 5.0f);
    EXPECT_EQ(two[1].right, 99.0f + 5.0f) << "the last chunk reaches the margin past its end";

    // Every point within the margin of the others: one point further each time.
    std::vector<Point> dense(100, Point(3.0f, 0.0f));
    // Here no step back can ever gain 5 px, because the points coincide. The start must still
    // advance, or planning would not end.
    const std::vector<CurveChunk> chunks = PlanCurveChunks(dense.data(), 100, 5.0f);
    ASSERT_FALSE(chunks.empty());
    for (std::size_t i = 1; i < chunks.size(); ++i)
        EXPECT_GT(chunks[i].start, chunks[i - 1].start);
    for (const CurveChunk& chunk : chunks)
        EXPECT_LE(chunk.start + chunk.count, 100);
    EXPECT_EQ(chunks.back().start + chunks.back().count, 100);
    EXPECT_TRUE(PlanCurveChunks(dense.data(), 0, 5.0f).empty());
}

TEST(GLGeometryTest, ErrorCheckNamesEveryPendingError)
{
    Corvane::Test::CapturingLogSink sink;
    // Reading the source removes a code. The list needs its 0: the check stops there, leaving 1281
    // unread, and front() on an empty deque would be undefined.
    std::deque<unsigned> pending{1280, 1282, 9999, 0, 1281};
    CheckOpenGLErrors([&] {
        const unsigned code = pending.front();
        pending.pop_front();
        return code;
    });
    const std::vector<std::string> lines = sink.Messages();
    ASSERT_EQ(lines.size(), 3u);
    const std::vector<std::string> starts{"[OpenGL Error] 1280: GL_INVALID_ENUM at ",
                                          "[OpenGL Error] 1282: GL_INVALID_OPERATION at ",
                                          "[OpenGL Error] 9999: Unknown error at "};
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        // The fixed start of the line is compared first; the location after it is matched
        // separately as a substring, so text around the path does not matter.
        EXPECT_EQ(lines[i].substr(0, starts[i].size()), starts[i]);
        EXPECT_NE(lines[i].find("widgets/filterScreen/IFilterScreen.cpp: 149"), std::string::npos) << lines[i];
    }
    EXPECT_EQ(pending.size(), 1u) << "stops at the first 0";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

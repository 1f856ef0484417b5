// The breakpoint model on a 400 x 200 surface with a 20 px margin, with
// owners that only answer the maximum tension.
#include "jucecorvanelib/src/widgets/functionEditor/FunctionPoints.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{
namespace
{

// Drag callbacks are dropped because the tests call the model directly.
struct StubPointOwner : DraggablePoint::Owner
{
    void OnPointDragged(DraggablePoint&, int, juce::Point<int>, const juce::MouseEvent&) override {}
};

struct StubSegmentOwner : BendableSegment::Owner
{
    // The limit as the segments see it. The model has its own maxTension, so a test that lowers
    // one sets both.
    float maxTension = 1000.0f;
    int GetPointY(int) override { return 0; }
    void WriteTension(int) override {}
    void OnTensionChanged(int) override {}
    void UpdateSegment(int) override {}
    void OnTensionReset(int, bool) override {}
    float GetMaxTension() const override { return maxTension; }
    void OnSegmentDragged(BendableSegment&, int, juce::Point<int>, const juce::MouseEvent&) override {}
};

// Holds the model together with the owners its components report to. The owners are declared first
// so that they are destroyed after the model.
class FunctionPointsTest : public ::testing::Test
{
protected:
    void SetUp() override { Configure(true); }

    void Configure(bool periodic)
    {
        model.clear();
        model.periodic = periodic;
        // The drawing area is 360 x 160 px, so x = 0 maps to 20 and x = 1 to 380.
        model.SetScreenProperty(400.0f, 200.0f, 20.0f);
    }

    // Records are flat triples of x, level and stored curve, where a curve of 0.5 means no
    // tension.
    void Build(std::initializer_list<float> records)
    {
        std::vector<float> r(records);
        model.BuildFromArray(static_cast<std::uint32_t>(r.size() / 3), r.data(), &points, &segments);
    }

    // Checks what has to hold after each edit: the entry, its point and its segment agree on the
    // index, x never decreases, and nextPoint leads to the following entry. The last entry leads
    // back to the first, also in a model that is not periodic. Equal x values are allowed, since
    // vertical jumps need them.
    void ExpectOrderedAndIndexed() const
    {
        for (std::size_t i = 0; i < model.size(); ++i)
        {
            EXPECT_EQ(model[i].index, i);
            EXPECT_EQ(model[i].point->GetIndex(), static_cast<int>(i));
            EXPECT_EQ(model[i].segment->GetIndex(), static_cast<int>(i));
            EXPECT_EQ(model[i].nextPoint, model[(i + 1) % model.size()].point.get());
            if (i > 0)
            {
                EXPECT_LE(model[i - 1].x, model[i].x);
            }
        }
    }

    StubPointOwner points;
    StubSegmentOwner segments;
    FunctionPoints model;
};

TEST_F(FunctionPointsTest, NonPeriodicEndPointsAreNeverRemovedAndOnlyMoveVertically)
{
    Configure(false);
    Build({0.0f, 0.2f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f, 0.8f, 0.5f});
    // Removing an end point is ignored without an error, so the size stays at three.
    model.RemovePoint(0);
    model.RemovePoint(2);
    ASSERT_EQ(model.size(), 3u);
    model.MovePoint(*model[0].point, 200.0f, 60.0f, true);
    model.MovePoint(*model[2].point, 100.0f, 150.0f, true);
    // The requested x of 200 is dropped and the y of 60 is taken.
    EXPECT_FLOAT_EQ(model[0].screenX, 20.0f);
    EXPECT_FLOAT_EQ(model[0].screenY, 60.0f);
    EXPECT_FLOAT_EQ(model[2].screenX, 380.0f);
    EXPECT_FLOAT_EQ(model[2].screenY, 150.0f);
    // A middle point stops at its neighbours.
    model.MovePoint(*model[1].point, 395.0f, 10.0f, true);
    // The request for 395 stops at the last point's 380, and a y of 10 is raised to the 20 px
    // margin.
    EXPECT_FLOAT_EQ(model[1].screenX, 380.0f);
    EXPECT_FLOAT_EQ(model[1].screenY, 20.0f);
    model.RemovePoint(1);
    EXPECT_EQ(model.size(), 2u);
    ExpectOrderedAndIndexed();
    EXPECT_FALSE(model.back().segment->isVisible());
}

TEST_F(FunctionPointsTest, InsertsGoAfterEqualXUnlessAskedBefore)
{
    Build({0.25f, 0.2f, 0.5f, 0.75f, 0.8f, 0.5f});
    const float sx = model[0].screenX;
    auto atScreen = model.InsertPointAtScreen(sx, 100.0f, &points, &segments, true);
    EXPECT_EQ(atScreen.first, model[1].point.get());
    // The first insertion moved the old 0.75 point to index 2. Asked to go before equal x, the new
    // point takes 2 and pushes the old one to 3, so the next insertion, which goes after both,
    // lands on 4.
    auto before = model.InsertPoint(0.75f, 0.1f, &points, &segments, 0.0f, true);
    EXPECT_EQ(before.first, model[2].point.get());
    auto after = model.InsertPoint(0.75f, 0.1f, &points, &segments, 0.0f, false);
    EXPECT_EQ(after.first, model[4].point.get());
    ASSERT_EQ(model.size(), 5u);
    ExpectOrderedAndIndexed();
}

TEST_F(FunctionPointsTest, TensionsAreClampedToTheMaximumAndStoredOnTheFixedScale)
{
    model.maxTension = 500.0f;
    segments.maxTension = 500.0f;
    Build({0.0f, 0.5f, 0.5f});
    for (float t : {900.0f, -900.0f, 300.0f})
        model.InsertPoint(0.3f, 0.5f, &points, &segments, t, false);
    for (const auto& e : model)
    {
        EXPECT_GE(e.curve, 0.25f);
        EXPECT_LE(e.curve, 0.75f);
        EXPECT_LE(std::fabs(e.GetTension()), 500.0f);
    }
    // Later inserts go after equal x: 900, -900, 300 in that order.
    EXPECT_FLOAT_EQ(model[1].curve, 0.75f);
    // The stored curve is 0.5 + tension / 2000 whatever the maximum is: -900 is clamped to -500
    // and gives 0.25, while 300 is within the limit and gives 0.65. Scaling by the maximum of 500
    // would give 0.8 for the latter.
    EXPECT_FLOAT_EQ(model[2].curve, 0.25f);
    EXPECT_FLOAT_EQ(model[3].curve, 0.65f);
}

TEST_F(FunctionPointsTest, ShiftWrapsPastEitherEndAndCountsTheWraps)
{
    model.gridX = 16;
    Build({0.5f, 0.5f, 0.5f, 0.97f, 0.2f, 0.5f});
    // One shift moves by a grid column, 1 / 16 = 0.0625. The point at 0.97 passes the end to
    // 1.0325, wraps to 0.0325 and becomes the first entry, hence the count of 1.
    EXPECT_EQ(model.Shift(false), 1);
    EXPECT_NEAR(model[0].x, 0.0325f, 1e-5f);
    EXPECT_NEAR(model[1].x, 0.5625f, 1e-5f);
    ExpectOrderedAndIndexed();

    Build({0.0f, 0.5f, 0.5f, 0.5f, 0.2f, 0.5f});
    // Shifting left takes 0 to -0.0625, which wraps to 0.9375; a wrap at this end counts as -1.
    EXPECT_EQ(model.Shift(true), -1);
    EXPECT_NEAR(model.back().x, 0.9375f, 1e-5f);
    ExpectOrderedAndIndexed();

    Configure(false);
    Build({0.0f, 0.5f, 0.5f, 1.0f, 0.2f, 0.5f});
    // A model with fixed end points does not shift at all, so nothing wraps.
    EXPECT_EQ(model.Shift(false), 0);
    EXPECT_FLOAT_EQ(model[0].x, 0.0f);
}

TEST_F(FunctionPointsTest, MirroringHorizontallyTwiceRestoresPointsAndTensions)
{
    // The stored curves stand for tensions of about 200, -400 and 100.
    Build({0.1f, 0.2f, 0.6f, 0.4f, 0.9f, 0.3f, 0.8f, 0.5f, 0.55f});
    std::vector<std::array<float, 3>> before;
    for (const auto& e : model)
        before.push_back({e.x, e.y, e.GetTension()});
    // Mirroring maps x to 1 - x, so the order reverses and each stretch is run through backwards.
    // Its tension must therefore move to the point that now starts the stretch and change sign:
    // the -400 of 0.4 to 0.8 becomes 400 on the point at 0.2.
    model.MirrorHorizontal();
    EXPECT_NEAR(model[0].x, 0.2f, 1e-5f);
    EXPECT_NEAR(model[0].GetTension(), -before[1][2], 1e-2f); // covers the old 0.4 -> 0.8 stretch
    model.MirrorHorizontal();
    ASSERT_EQ(model.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
    {
        EXPECT_NEAR(model[i].x, before[i][0], 1e-5f);
        EXPECT_NEAR(model[i].y, before[i][1], 1e-5f);
        EXPECT_NEAR(model[i].GetTension(), before[i][2], 1e-2f);
    }
    ExpectOrderedAndIndexed();
}

TEST_F(FunctionPointsTest, EvaluateSegmentFormulas)
{
    // The arguments are the start x and y, the end x and y, the x to evaluate and the tension.
    EXPECT_FLOAT_EQ(model.EvaluateSegment(0, 10, 100, 30, 50, 0), 20.0f);   // linear
    EXPECT_FLOAT_EQ(model.EvaluateSegment(0, 10, 100, 30, 50, 1000), 10.0f); // step
    // Both ends share one x, so interpolating would divide by zero; the start level is returned
    // instead.
    EXPECT_FLOAT_EQ(model.EvaluateSegment(5, 10, 5, 30, 5, 0), 10.0f);       // vertical
    model.tensionMode = true;
    EXPECT_NEAR(model.EvaluateSegment(0, 10, 100, 30, 50, 0), 20.0f, 1e-4f);
    // Tension mode eases with half a cosine: a quarter of the way gives about 12.93, where a
    // straight line would give 15. At the middle both give 20.
    EXPECT_NEAR(model.EvaluateSegment(0, 10, 100, 30, 25, 0), 10.0f + 20.0f * (1.0f - std::cos(0.25f * 3.14159265f)) / 2.0f, 1e-4f);
    const float bent = model.EvaluateSegment(0, 10, 100, 30, 50, 5);
    EXPECT_GT(bent, 10.0f);
    EXPECT_LT(bent, 11.0f); // exponent about 3.2: a late ease
    // Opposite tensions mirror each other about the middle level of 20, so at the midpoint the two
    // results add up to 40.
    EXPECT_NEAR(model.EvaluateSegment(0, 10, 100, 30, 50, -5), 30.0f - (bent - 10.0f), 1e-3f);
}

TEST_F(FunctionPointsTest, SnappingKeepsCoordinatesFartherThanTheSnapDistance)
{
    model.snap = true;
    model.gridX = 16; // 22.5 px columns; snap distance 360 / 64 = 5.625
    // Four rows of 40 px put a grid line at y = 60.
    model.gridY = 4;
    // The grid line is at 42.5. An offset of 5 is within 5.625 and snaps, while an offset of 6 is
    // left where it is.
    EXPECT_FLOAT_EQ(model.Snap(20.0f + 22.5f + 5.0f, 100.0f, false).x, 42.5f);
    EXPECT_FLOAT_EQ(model.Snap(20.0f + 22.5f + 6.0f, 100.0f, false).x, 48.5f);
    // With the last argument true x keeps its value, although it is close enough to snap.
    EXPECT_FLOAT_EQ(model.Snap(20.0f + 22.5f + 5.0f, 100.0f, true).x, 47.5f);
    EXPECT_FLOAT_EQ(model.Snap(100.0f, 20.0f + 40.0f + 4.0f, false).y, 60.0f); // DH / 24 = 6.67
    EXPECT_FLOAT_EQ(model.Snap(100.0f, 20.0f + 40.0f + 7.0f, false).y, 67.0f);
}

TEST_F(FunctionPointsTest, DrawRangeStampsShapes)
{
    // On an empty model a step needs four points: a jump from 0 to the level at the left edge and
    // a jump back to 0 at the right edge. The pairs at equal x depend on the insertion order being
    // kept.
    model.DrawRange(0.25f, 0.5f, 0.6f, FunctionPoints::kStep, &points, &segments);
    ASSERT_EQ(model.size(), 4u);
    const float expected[4][2] = {{0.25f, 0.0f}, {0.25f, 0.6f}, {0.5f, 0.6f}, {0.5f, 0.0f}};
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(model[i].x, expected[i][0]);
        EXPECT_FLOAT_EQ(model[i].y, expected[i][1]);
    }
    // A rising ramp in the next column reuses the jump at 0.5.
    auto created = model.DrawRange(0.5f, 0.75f, 0.9f, FunctionPoints::kRise, &points, &segments);
    ExpectOrderedAndIndexed();
    EXPECT_FLOAT_EQ(model.back().x, 0.75f);
    // The ramp's top is searched for by position, because sharing the jump at 0.5 makes its index
    // depend on which points were reused.
    bool rampTop = false;
    for (const auto& e : model)
        rampTop = rampTop || (std::fabs(e.x - 0.75f) < 1e-6f && std::fabs(e.y - 0.9f) < 1e-6f);
    EXPECT_TRUE(rampTop);
    EXPECT_FALSE(created.empty());
    // Changes the level of a shape already drawn: the two top points go from 0.6 to 0.3 in place.
    model.SetRangeLevel(0.25f, 0.5f, 0.3f, FunctionPoints::kStep);
    EXPECT_FLOAT_EQ(model[1].y, 0.3f);
    EXPECT_FLOAT_EQ(model[2].y, 0.3f);
}

TEST_F(FunctionPointsTest, CurveVerticesFollowSegmentShapes)
{
    Configure(false);
    Build({0.0f, 0.0f, 0.5f, 0.5f, 1.0f, 0.5f, 1.0f, 0.0f, 0.5f});
    std::vector<float> v;
    model.BuildCurveVertices(400.0f, 200.0f, 20.0f, 1000.0f, v);
    // The vertices are a flat list of x and y pairs.
    ASSERT_EQ(v.size() % 2, 0u);
    for (std::size_t i = 0; i < v.size(); i += 2)
    {
        bool atPoint = false;
        // screenY grows upwards from the bottom edge and vertex y downwards from the top, hence
        // 200 - screenY. The exact comparison holds because these vertices lie on the points
        // themselves.
        for (std::size_t p = 0; p < model.size(); ++p)
            atPoint = atPoint || (v[i] == model[p].screenX && v[i + 1] == 200.0f - model[p].screenY);
        EXPECT_TRUE(atPoint) << "vertex " << i / 2;
    }
    // Three points give three pairs, so neither segment adds vertices between its ends.
    EXPECT_EQ(v.size(), 6u);

    // One bent segment 100 px wide: a vertex per pixel.
    model.SetScreenProperty(140.0f, 200.0f, 20.0f);
    Build({0.0f, 0.0f, 0.75f, 1.0f, 1.0f, 0.5f});
    // The vector still holds the previous curve, and the exact count below requires the call to
    // replace it and not append. The 101 vertices are 100 one-pixel steps with both ends included.
    model.BuildCurveVertices(140.0f, 200.0f, 20.0f, 1000.0f, v);
    EXPECT_EQ(v.size() / 2, 101u);
    // The step into the last vertex is left out of the comparison.
    for (std::size_t i = 2; i + 2 < v.size(); i += 2)
        EXPECT_FLOAT_EQ(v[i] - v[i - 2], 1.0f);
}

TEST_F(FunctionPointsTest, PeriodicCurveStartsFromTheWrapSegmentAndDuplicateRepeats)
{
    Build({0.25f, 0.5f, 0.5f, 0.75f, 0.25f, 0.5f});
    std::vector<float> v;
    model.BuildCurveVertices(400.0f, 200.0f, 20.0f, 1000.0f, v);
    ASSERT_GE(v.size(), 4u);
    // The first point is at x = 0.25, or 110 px, yet the curve begins at the left margin, because
    // the segment from the last point runs past the right edge and comes in again on the left.
    EXPECT_FLOAT_EQ(v.front(), 20.0f);
    EXPECT_FLOAT_EQ(v[v.size() - 2], 380.0f);
    EXPECT_TRUE(model.back().segment->isVisible());

    auto created = model.Duplicate(&points, &segments);
    ASSERT_EQ(created.size(), 2u);
    ASSERT_EQ(model.size(), 4u);
    // Duplicating halves each x and adds a copy half a period later: 0.25 becomes 0.125 and 0.625,
    // and 0.75 becomes 0.375 and 0.875. Levels stay as they were, and the returned list holds just
    // the two new points.
    EXPECT_NEAR(model[0].x, 0.125f, 1e-6f);
    EXPECT_NEAR(model[2].x, 0.625f, 1e-6f);
    EXPECT_NEAR(model[3].y, 0.25f, 1e-6f);
    ExpectOrderedAndIndexed();
}

} // namespace
} // namespace Corvane::JuceCorvaneLib

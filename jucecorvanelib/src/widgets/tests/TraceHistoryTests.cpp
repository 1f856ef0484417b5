// The feedback trace's run-length history: growth up to its capacity,
// dropping the oldest samples inside runs, flat detection, runs of ramps,
// and the vertex list it gives the shader.

#include "jucecorvanelib/src/widgets/TraceHistory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// Adds up the run lengths of the points. In a sound history the sum equals GetSampleCount, also
// after old samples were dropped.
float Length(const TraceHistory& history)
{
    float total = 0.0f;
    for (const TraceHistory::Point& point : history.GetPoints())
        total += point.length;
    return total;
}

// Each value is computed from the start, not from the one before, so rounding errors do not add
// up. Ramp(10, 0, 0.1) ends at 0.9.
std::vector<float> Ramp(std::size_t count, float start, float step)
{
    std::vector<float> values(count);
    for (std::size_t i = 0; i < count; ++i)
        values[i] = start + step * static_cast<float>(i);
    return values;
}

TEST(TraceHistoryTest, GrowsByEachUpdateUntilFullAndKeepsItsRunsAsLongAsItsSamples)
{
    TraceHistory history;
    history.SetCapacity(100);
    // Ten updates of 10 samples fill the capacity of 100, and the last four then have to drop as
    // many as they add.
    for (int update = 1; update <= 14; ++update)
    {
        std::vector<float> bytes(10);
        // Neighbours differ by 91 or -165 before scaling, so no two samples in a row are equal.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<float>((update * 37 + static_cast<int>(i) * 91) % 256) / 255.0f;
        history.Append(bytes.data(), bytes.size());
        EXPECT_EQ(history.GetSampleCount(), static_cast<unsigned>(std::min(update * 10, 100))) << update;
        EXPECT_FLOAT_EQ(Length(history), static_cast<float>(history.GetSampleCount())) << update;
    }
}

TEST(TraceHistoryTest, DroppingInsideARunMovesTheOldestPointAlongIt)
{
    TraceHistory history;
    history.SetCapacity(10);
    const std::vector<float> ramp = Ramp(10, 0.0f, 0.1f);
    history.Append(ramp.data(), ramp.size());
    const std::vector<float> more{0.9f, 0.9f, 0.9f};
    history.Append(more.data(), more.size());
    EXPECT_EQ(history.GetSampleCount(), 10u);
    EXPECT_FLOAT_EQ(Length(history), 10.0f);
    // The samples 0.0, 0.1 and 0.2 leave. The front point stands at the last of them, where the
    // segment towards the oldest kept sample, 0.3, begins.
    EXPECT_NEAR(history.GetPoints().front().value, 0.2f, 1e-5f) << "three samples dropped along the ramp";
}

TEST(TraceHistoryTest, AConstantInputIsFlatWithFewPointsAndStopsAskingForFrames)
{
    // Blocks of a multiple of the run length, as the engine's are.
    TraceHistory history;
    history.SetCapacity(128);
    const std::vector<float> constant(16, 0.25f);
    int frames = 0;
    for (int i = 0; i < 30; ++i)
    {
        frames += history.Append(constant.data(), constant.size()) ? 1 : 0;
        // Runs of 8 need 128 / 8 = 16 points, and 2 more are allowed for the ends.
        ASSERT_LE(history.GetPoints().size(), 128u / 8 + 2) << i;
    }
    EXPECT_FLOAT_EQ(history.GetFlatValue(), 0.25f);
    // Blocks of 16 fill 128 samples with the eighth. Append returns true up to and including that
    // one, then false for the other 22.
    EXPECT_EQ(frames, 8) << "the first frame with a full flat history is the last";

    const std::vector<float> changed(16, 0.5f);
    EXPECT_TRUE(history.Append(changed.data(), changed.size()));
    // -1 means the history is not flat: one differing block is enough, though most samples are
    // still 0.25.
    EXPECT_FLOAT_EQ(history.GetFlatValue(), -1.0f);
}

TEST(TraceHistoryTest, RampsAreRunsOfAtMostEightSamples)
{
    TraceHistory history;
    history.SetCapacity(200);
    const std::vector<float> flat(8, 0.5f);
    history.Append(flat.data(), flat.size());
    const std::size_t before = history.GetPoints().size();
    // The ramp goes on from the flat 0.5 in the same step of 0.01, ending at 0.58, so all eight
    // samples share one slope.
    const std::vector<float> ramp = Ramp(8, 0.51f, 0.01f);
    history.Append(ramp.data(), ramp.size());
    EXPECT_EQ(history.GetPoints().size(), before + 1) << "an 8-sample ramp is one segment";

    TraceHistory longer;
    longer.SetCapacity(200);
    const std::vector<float> ramp20 = Ramp(20, 0.0f, 0.02f);
    longer.Append(ramp20.data(), ramp20.size());
    // With at most 8 samples in a run, 20 need at least three, such as 8 + 8 + 4.
    EXPECT_GE(longer.GetPoints().size(), 3u);
    for (const TraceHistory::Point& point : longer.GetPoints())
        EXPECT_LE(point.length, 8.0f);
}

TEST(TraceHistoryTest, WithoutCapacityNothingIsKeptAndALongBlockKeepsItsNewestSamples)
{
    TraceHistory empty;
    const std::vector<float> values(10, 0.5f);
    // SetCapacity was not called, so Append keeps nothing and asks for no frame. BuildVertices
    // then gives no vertices and no padding either.
    EXPECT_FALSE(empty.Append(values.data(), values.size()));
    EXPECT_TRUE(empty.IsEmpty());
    std::vector<float> vertices;
    empty.BuildVertices(100.0f, 50.0f, 1.0f, true, vertices);
    EXPECT_TRUE(vertices.empty());

    TraceHistory small;
    small.SetCapacity(4);
    const std::vector<float> ramp = Ramp(10, 0.0f, 0.1f);
    // One block longer than the capacity: of the ten samples only the last four, 0.6 to 0.9,
    // remain.
    small.Append(ramp.data(), ramp.size());
    EXPECT_EQ(small.GetSampleCount(), 4u);
    EXPECT_FLOAT_EQ(Length(small), 4.0f);
    EXPECT_NEAR(small.GetPoints().back().value, 0.9f, 1e-5f);
}

TEST(TraceHistoryTest, VerticesStartRightOfTheEdgeUntilFullAndAreCappedThenPadded)
{
    TraceHistory history;
    history.SetCapacity(100);
    const std::vector<float> half(30, 0.75f);
    history.Append(half.data(), half.size());
    std::vector<float> vertices;
    history.BuildVertices(200.0f, 100.0f, 2.0f, true, vertices);
    // The list is x, y pairs followed by kTrailingZeros zeros. One pair more than there are points
    // is expected.
    const std::size_t pairs = (vertices.size() - TraceHistory::kTrailingZeros) / 2;
    ASSERT_EQ(pairs, history.GetPoints().size() + 1);
    // 30 of 100 samples are present, so the trace starts after the 70 missing ones, at 70 × 200 /
    // 100 = 140.
    EXPECT_FLOAT_EQ(vertices[0], std::floor(70.0f * 200.0f / 100.0f));
    // 2 + 96 × 0.75 = 74, where 96 is the height of 100 less 2 at the top and bottom.
    EXPECT_FLOAT_EQ(vertices[1], 2.0f + 96.0f * 0.75f) << "bipolar";
    EXPECT_FLOAT_EQ(vertices[2 * (pairs - 1)], 200.0f) << "the newest sample at the right edge";
    for (std::size_t i = 2 * pairs; i < vertices.size(); ++i)
        ASSERT_EQ(vertices[i], 0.0f);

    history.BuildVertices(200.0f, 100.0f, 2.0f, false, vertices);
    // Here the distance from the middle counts, doubled: 0.75 lies 0.25 above 0.5, which gives 2 +
    // 2 × 0.25 × 96 = 50.
    EXPECT_FLOAT_EQ(vertices[1], 2.0f + 2.0f * 0.25f * 96.0f) << "unipolar";

    TraceHistory busy;
    busy.SetCapacity(4096);
    std::vector<float> noise(4096);
    // Alternating values leave nothing to join into longer runs, so this history reaches the
    // vertex limit.
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = (i % 2 == 0) ? 0.1f : 0.9f;
    busy.Append(noise.data(), noise.size());
    busy.BuildVertices(400.0f, 100.0f, 1.0f, true, vertices);
    // The vector still held the previous trace. The exact size shows that it is replaced, not
    // added to.
    EXPECT_EQ(vertices.size(), 2 * TraceHistory::kMaxVertices + TraceHistory::kTrailingZeros);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

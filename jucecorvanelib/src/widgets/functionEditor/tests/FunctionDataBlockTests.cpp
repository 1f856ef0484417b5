// The function's byte block, built byte by byte by the tests.
#include "jucecorvanelib/src/widgets/functionEditor/FunctionDataBlock.h"
#include "jucecorvanelib/src/widgets/functionEditor/FunctionPoints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace Corvane::JuceCorvaneLib
{
namespace
{

// Writes the count as given, whatever the number of records, so a test can make the two disagree.
// Floats that do not fit whole are dropped and the remainder stays zero; with size 10 one float
// fits at offset 4 and the last two bytes stay zero.
std::vector<char> Block(std::uint32_t count, const std::vector<float>& records, std::size_t size)
{
    std::vector<char> b(size, 0);
    std::memcpy(b.data(), &count, std::min<std::size_t>(4, size));
    for (std::size_t i = 0; i < records.size() && 4 + 4 * i + 4 <= size; ++i)
        std::memcpy(b.data() + 4 + 4 * i, &records[i], 4);
    return b;
}

// Copies the bytes out because the offset in a char buffer need not be aligned for a float. The
// caller keeps offset + 4 within the block.
float FloatAt(const std::vector<char>& b, std::size_t offset)
{
    float v;
    std::memcpy(&v, b.data() + offset, 4);
    return v;
}

TEST(FunctionDataBlockTest, EncodeWritesCountAndRecordsAndZeroesTheRest)
{
    // Stands in for the editor as owner of the segments. Its maximum tension of 1000 sets the
    // scale: the stored curve 0.75 becomes 0.75 * 2000 - 1000 = 500.
    struct Segments : BendableSegment::Owner
    {
        int GetPointY(int) override { return 0; }
        void WriteTension(int) override {}
        void OnTensionChanged(int) override {}
        void UpdateSegment(int) override {}
        void OnTensionReset(int, bool) override {}
        float GetMaxTension() const override { return 1000.0f; }
        void OnSegmentDragged(BendableSegment&, int, juce::Point<int>, const juce::MouseEvent&) override {}
    } segments;
    FunctionPoints model;
    model.SetScreenProperty(400.0f, 200.0f, 20.0f);
    const std::vector<float> r{0.0f, 0.2f, 0.5f, 0.5f, 1.0f, 0.75f, 1.0f, 0.2f, 0.5f};
    model.BuildFromArray(3, r.data(), nullptr, &segments);
    EXPECT_FLOAT_EQ(model[1].GetTension(), 500.0f);

    // The sizes run from a full block down to one too small for the count. With 16 bytes, (16 - 4)
    // / 12 leaves room for one of the three records.
    for (std::size_t size : {FunctionDataBlock::kBlockSize, std::size_t{1000}, std::size_t{16}, std::size_t{2}})
    {
        const auto b = FunctionDataBlock::Encode(model, size);
        ASSERT_EQ(b.size(), size);
        if (size < 4)
            continue;
        std::uint32_t count;
        std::memcpy(&count, b.data(), 4);
        EXPECT_EQ(count, std::min<std::uint32_t>(3, static_cast<std::uint32_t>((size - 4) / 12)));
        for (std::uint32_t i = 0; i < count; ++i)
            for (std::size_t k = 0; k < 3; ++k)
                EXPECT_FLOAT_EQ(FloatAt(b, 4 + 12 * i + 4 * k), r[3 * i + k]);
        for (std::size_t o = 4 + 12 * count; o < size; ++o)
            ASSERT_EQ(b[o], 0) << "offset " << o;
        const auto back = FunctionDataBlock::Decode(b.data(), b.size(), 72);
        EXPECT_EQ(back.size(), 3u * count);
    }
}

TEST(FunctionDataBlockTest, StoredCountIsBoundedByBlockLimitAndCapacity)
{
    const std::vector<float> full(72 * 3, 0.5f);
    struct Case
    {
        std::uint32_t count;
        std::uint32_t limit;
        std::size_t size;
        std::size_t expected;
    };
    // The smallest of the stored count, the limit and the records that fit wins: 40 bytes hold (40
    // - 4) / 12 = 3 of the 5 claimed, and 10 bytes hold none.
    const Case cases[] = {
        {73, 72, FunctionDataBlock::kBlockSize, 72}, {73, 32, FunctionDataBlock::kBlockSize, 32},
        {4000000000u, 32, FunctionDataBlock::kBlockSize, 32}, {3, 32, 10, 0},
        {3, 32, 3, 0},   {5, 32, 40, 3},
    };
    for (const auto& c : cases)
    {
        // Built into an exactly sized heap block so that an over-read shows under the sanitizer.
        auto b = Block(c.count, full, c.size);
        std::vector<char> exact(b.begin(), b.end());
        const auto records = FunctionDataBlock::Decode(exact.data(), exact.size(), c.limit);
        EXPECT_EQ(records.size(), c.expected * 3) << "count " << c.count << " size " << c.size;
    }
    EXPECT_TRUE(FunctionDataBlock::Decode(nullptr, 868, 32).empty());
}

TEST(FunctionDataBlockTest, RecordsAreClampedIntoOrder)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto b = Block(4, {nan, 0.5f, 0.5f, 0.6f, 2.0f, 7.0f, 0.4f, -1.0f, nan, 0.9f, nan, -3.0f}, 868);
    const auto r = FunctionDataBlock::Decode(b.data(), b.size(), 32);
    ASSERT_EQ(r.size(), 12u);
    // NaN becomes 0 for a position or level and 0.5 for a curve, and values outside 0 to 1 go to
    // the nearer end. The third position, 0.4, is raised to 0.6 so that it does not precede the
    // second.
    const float expected[12] = {0.0f, 0.5f, 0.5f, 0.6f, 1.0f, 1.0f, 0.6f, 0.0f, 0.5f, 0.9f, 0.0f, 0.0f};
    for (std::size_t i = 0; i < 12; ++i)
        EXPECT_FLOAT_EQ(r[i], expected[i]) << "value " << i;
}

} // namespace
} // namespace Corvane::JuceCorvaneLib

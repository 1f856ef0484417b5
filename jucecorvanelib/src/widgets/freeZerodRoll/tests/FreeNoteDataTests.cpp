// The stored notes block: round trips, and blocks that could not come from
// the roll (bad counts, non-finite or negative starts, out-of-range bytes,
// wrong sizes) read within bounds.
#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeNoteData.h"

#include "testsupport/CapturingLogSink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// Sets chosenPitch equal to pitch, the state in which Read returns notes.
FreeNote Note(float start, float length, int pitch, int velocity, int channel, std::uint8_t flags = 0)
{
    FreeNote n;
    n.start = start;
    n.length = length;
    n.pitch = static_cast<std::uint8_t>(pitch);
    n.velocity = static_cast<std::uint8_t>(velocity);
    n.channel = static_cast<std::uint8_t>(channel);
    n.flags = flags;
    n.chosenPitch = static_cast<std::uint8_t>(pitch);
    return n;
}

std::vector<std::uint8_t> Bytes(const FreeNoteData& data)
{
    return {data.Data(), data.Data() + FreeNoteData::kSize};
}

// Stores the lowest byte first whatever the host's byte order: 5000 becomes 0x88, 0x13, 0, 0.
void PutU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        b[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(v >> (8 * k));
}

// Copies the bit pattern, so NaN and infinity reach the block unchanged.
void PutFloat(std::vector<std::uint8_t>& b, std::size_t at, float f)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, 4);
    PutU32(b, at, bits);
}

// Pins the layout by hand-computed offsets: a 4-byte count, then 12-byte records holding start at
// +0, length at +4, pitch at +8, velocity at +9, channel at +10 and flags at +11. Note 1 thus
// begins at byte 16 and its pitch is byte 24. The third note carries the highest pitch, 128.
TEST(FreeNoteData, RoundTripKeepsEveryFieldAndTheLittleEndianLayout)
{
    FreeNoteList list;
    list.Append(Note(0.f, 1.f, 60, 100, 1, FreeNote::kSelected));
    list.Append(Note(1.5f, 2.25f, 64, 1, 16));
    list.Append(Note(31.f, 0.1f, 128, 127, 0));
    list[1].chosenPitch = 63; // not stored: reading makes it equal to the pitch

    FreeNoteData data;
    data.Write(list);
    const auto bytes = Bytes(data);
    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(bytes[1] | bytes[2] | bytes[3], 0);
    EXPECT_EQ(bytes[4 + 12 + 8], 64);  // pitch of note 1
    EXPECT_EQ(bytes[4 + 12 + 10], 16); // its channel
    EXPECT_EQ(bytes[4 + 11], FreeNote::kSelected);

    FreeNoteList back;
    ASSERT_TRUE(FreeNoteData::Read(bytes.data(), bytes.size(), back));
    ASSERT_EQ(back.count, 3u);
    for (std::size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(back[i].start, list[i].start);
        EXPECT_EQ(back[i].length, list[i].length);
        EXPECT_EQ(back[i].pitch, list[i].pitch);
        EXPECT_EQ(back[i].velocity, list[i].velocity);
        EXPECT_EQ(back[i].channel, list[i].channel);
        EXPECT_EQ(back[i].chosenPitch, back[i].pitch);
    }
}

// Write touches only the count and the records below it, so a shorter list leaves the old bytes
// behind it; readers have to rely on the count.
TEST(FreeNoteData, WritingFewerNotesKeepsTheRecordsPastTheCount)
{
    FreeNoteList list;
    list.Append(Note(0.f, 1.f, 60, 100, 1));
    list.Append(Note(2.f, 1.f, 62, 90, 1));
    FreeNoteData data;
    data.Write(list);
    list.count = 1;
    data.Write(list);
    const auto bytes = Bytes(data);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[4 + 12 + 8], 62); // the old second record is still there
}

// One damaged block: the count and first-record values to plant, then what reading should give.
// The expected values of note 0 are ignored when the expected count is 0.
struct BlockCase
{
    const char* name;
    std::uint32_t count;
    float start0;
    int pitch0;
    int velocity0;
    std::uint32_t expectedCount;
    int expectedPitch0;
    int expectedVelocity0;
};

class FreeNoteDataBlocks : public ::testing::TestWithParam<BlockCase>
{
};

TEST_P(FreeNoteDataBlocks, ReadWithinBounds)
{
    const BlockCase& c = GetParam();
    std::vector<std::uint8_t> bytes(FreeNoteData::kSize, 0);
    // Fills every record with a valid note so that a clamped count of 1024 finds 1024 readable
    // ones. The starts rise by 0.01, and the later records stay acceptable when only the first is
    // damaged.
    for (std::size_t i = 0; i < FreeNoteList::kCapacity; ++i)
    {
        const std::size_t at = 4 + 12 * i;
        PutFloat(bytes, at, static_cast<float>(i) * 0.01f);
        PutFloat(bytes, at + 4, 0.5f);
        bytes[at + 8] = 60;
        bytes[at + 9] = 100;
        bytes[at + 10] = 1;
    }
    // Overwrites the count and record 0 after the fill; bytes 12 and 13 are that record's pitch
    // and velocity, 4 + 8 and 4 + 9.
    PutU32(bytes, 0, c.count);
    PutFloat(bytes, 4, c.start0);
    bytes[12] = static_cast<std::uint8_t>(c.pitch0);
    bytes[13] = static_cast<std::uint8_t>(c.velocity0);

    FreeNoteList list;
    // Damaged contents still count as a successful read; only a wrong size or a null pointer is
    // refused, as a later test shows.
    ASSERT_TRUE(FreeNoteData::Read(bytes.data(), bytes.size(), list));
    EXPECT_EQ(list.count, c.expectedCount);
    if (c.expectedCount > 0)
    {
        EXPECT_EQ(list[0].pitch, c.expectedPitch0);
        EXPECT_EQ(list[0].chosenPitch, c.expectedPitch0);
        EXPECT_EQ(list[0].velocity, c.expectedVelocity0);
    }
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// In the three dropped-start cases a count of 3 becomes 2 and list[0] is the former second record,
// which is why the expected pitch and velocity are the fill values 60 and 100. Pitch and velocity
// out of range are limited instead, and the note is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, FreeNoteDataBlocks,
    ::testing::Values(BlockCase{"CountZeroIsEmpty", 0, 0.f, 60, 100, 0, 0, 0},
                      BlockCase{"CountAboveCapacityClamped", 5000, 0.f, 60, 100, 1024, 60, 100},
                      BlockCase{"NaNStartDropped", 3, kNaN, 60, 100, 2, 60, 100},
                      BlockCase{"InfiniteStartDropped", 3, kInf, 60, 100, 2, 60, 100},
                      BlockCase{"NegativeStartDropped", 3, -1.f, 60, 100, 2, 60, 100},
                      BlockCase{"PitchLimitedTo128", 1, 0.f, 200, 100, 1, 128, 100},
                      BlockCase{"VelocityZeroRaisedToOne", 1, 0.f, 60, 0, 1, 60, 1},
                      BlockCase{"VelocityAbove127Lowered", 1, 0.f, 60, 255, 1, 60, 127}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FreeNoteData, NonFiniteLengthIsDropped)
{
    FreeNoteList list;
    list.Append(Note(0.f, kNaN, 60, 100, 1));
    list.Append(Note(1.f, 1.f, 61, 100, 1));
    FreeNoteData data;
    data.Write(list);
    FreeNoteList back;
    ASSERT_TRUE(FreeNoteData::Read(data.Data(), FreeNoteData::kSize, back));
    ASSERT_EQ(back.count, 1u);
    // Pitch 61 shows that the good note moved up to index 0 rather than leaving a gap.
    EXPECT_EQ(back[0].pitch, 61);
}

// The full block is 4 + 12 * 1024 = 12292 bytes, so the short one has the 12291 that the log must
// mention. A null pointer is refused even with the right size, and neither call may disturb the
// note already in the list.
TEST(FreeNoteData, WrongSizeIsIgnoredWithAWarningAndTheListKept)
{
    FreeNoteList list;
    list.Append(Note(2.f, 1.f, 60, 100, 1));
    const std::vector<std::uint8_t> shortBlock(FreeNoteData::kSize - 1, 0);
    ::Corvane::Test::CapturingLogSink log;
    EXPECT_FALSE(FreeNoteData::Read(shortBlock.data(), shortBlock.size(), list));
    EXPECT_FALSE(FreeNoteData::Read(nullptr, FreeNoteData::kSize, list));
    EXPECT_TRUE(log.Contains("gui"));
    EXPECT_TRUE(log.Contains("12291"));
    ASSERT_EQ(list.count, 1u);
    EXPECT_EQ(list[0].start, 2.f);
}

TEST(FreeNoteList, AppendStopsAtCapacity)
{
    FreeNoteList list;
    for (std::size_t i = 0; i < FreeNoteList::kCapacity; ++i)
        ASSERT_TRUE(list.Append(Note(0.f, 1.f, 60, 100, 1)));
    // A refused append must also leave the count alone, or later loops would run past the array.
    EXPECT_FALSE(list.Append(Note(0.f, 1.f, 61, 100, 1)));
    EXPECT_EQ(list.count, FreeNoteList::kCapacity);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

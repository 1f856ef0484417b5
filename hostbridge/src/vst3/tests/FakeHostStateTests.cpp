// The plug-in state in the data area of the bridge's chunk: sizes,
// framing, a restore into another instance, the block after a restore, and
// the chunks that are refused.

#include "hostbridge/src/vst3/tests/TestModuleFixture.h"

#include "testsupport/CapturingLogSink.h"

#include <cstring>
#include <memory>
#include <vector>

namespace Corvane::HostBridge::Test
{
namespace
{

using Corvane::Test::CapturingLogSink;

/** A chunk's data area (the chunk minus its 56 header bytes) on the heap,
    exactly as long as the chunk size gives. */
std::unique_ptr<std::uint8_t[]> DataArea(std::int32_t chunkSize, std::uint8_t fill)
{
    // The length is chunkSize less 56, so 60 gives 4 bytes and 66 gives 10. chunkSize must be at
    // least 56: a negative difference would become a huge length in the cast.
    const auto length = static_cast<std::size_t>(chunkSize - 56);
    auto area = std::make_unique<std::uint8_t[]>(length);
    std::memset(area.get(), fill, length);
    return area;
}

void SetModuleState(TestModuleConfig& config, const std::string& bytes)
{
    // The module reads its config at the moment it is asked for its state, so this has to run
    // before GetState. No terminator is copied; stateLength alone marks the end.
    config.stateLength = static_cast<std::int32_t>(bytes.size());
    std::memcpy(config.state, bytes.data(), bytes.size());
}

TEST_F(FakeHostTest, AnEmptyStateIsFourZeroBytesInAChunkOfSixty)
{
    CFakeHostVST3& host = Open();
    std::int32_t size = 0;
    // With a null area the call only gives the size: 56 header bytes, 4 for the length and no
    // state bytes make 60.
    host.GetState(size, nullptr);
    EXPECT_EQ(size, 60);
    auto area = DataArea(size, 0xFF);
    host.GetState(size, area.get());
    EXPECT_EQ(size, 60);
    EXPECT_EQ(std::vector<std::uint8_t>(area.get(), area.get() + 4), std::vector<std::uint8_t>(4, 0));
}

TEST_F(FakeHostTest, TheStateIsFramedAndRestoresIntoAnotherInstance)
{
    SetModuleState(Config(), "abcdef");
    CFakeHostVST3& host = Open();
    std::int32_t size = 0;
    host.GetState(size, nullptr);
    // 56 + 4 + 6 bytes. The area below is sized from this value, so a wrong size ends the test
    // here.
    ASSERT_EQ(size, 66);
    auto area = DataArea(size, 0xFF);
    host.GetState(size, area.get());
    EXPECT_EQ(size, 66);
    // The length stands first, lowest byte first, and the state follows without a terminator.
    const std::uint8_t expected[] = {6, 0, 0, 0, 'a', 'b', 'c', 'd', 'e', 'f'};
    EXPECT_EQ(std::memcmp(area.get(), expected, sizeof(expected)), 0);

    RecordingOwner otherOwner;
    CFakeHostVST3 other(&otherOwner, TestModuleHandle::Path());
    other.Init();
    other.Setup();
    other.SetState(static_cast<std::uint32_t>(size), area.get());
    // Both instances write to the module's one record, and GetState leaves this count alone, so
    // the 1 is the restore into the other instance.
    EXPECT_EQ(Record().stateSetCount, 1);
    EXPECT_EQ(Record().lastStateLength, 6);
    EXPECT_STREQ(Record().lastState, "abcdef");
    other.Quit();
}

TEST_F(FakeHostTest, TheFirstBlockAfterARestoreDropsWhatWasQueued)
{
    CFakeHostVST3& host = Open();
    AaxBlock block;
    host.AddInputChangeForProcessing(eGain, 0.7);
    block.mMidi.Add(0xB0, 0x4A, 0x40);
    const std::uint8_t empty[4] = {};
    host.SetState(60, empty);
    Block(block);
    EXPECT_EQ(Record().pointCount, 0) << "queued values and MIDI controllers alike";

    host.AddInputChangeForProcessing(eGain, 0.7);
    Block(block);
    // The controller packet is still in block.mMidi and gives its point again, next to the gain
    // queued anew.
    EXPECT_EQ(Record().pointCount, 2);
}

struct RefusedCase
{
    const char* name;
    std::uint32_t chunkSize;
    // Written into the first four bytes of the area. The logged number can differ from it: a chunk
    // of 40 has 40 - 56 - 4 = -20 bytes for the state, whatever is stored.
    std::int32_t storedLength;
    const char* line;
};

class FakeHostRefusedStates : public FakeHostTest, public ::testing::WithParamInterface<RefusedCase>
{
};

TEST_P(FakeHostRefusedStates, ChangeNothing)
{
    SetModuleState(Config(), "abcdef");
    CFakeHostVST3& host = Open();
    // At least four bytes, so that the loop below has room for the length even when the chunk is
    // smaller than its header.
    std::vector<std::uint8_t> area(GetParam().chunkSize > 56 ? GetParam().chunkSize - 56 : 4, 0);
    const auto length = static_cast<std::uint32_t>(GetParam().storedLength);
    for (int i = 0; i < 4; ++i)
        area[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(length >> (8 * i));
    CapturingLogSink log;
    AaxBlock block;
    host.AddInputChangeForProcessing(eGain, 0.7);
    host.SetState(GetParam().chunkSize, area.data());
    EXPECT_EQ(Record().stateSetCount, 0);
    EXPECT_TRUE(log.Contains(GetParam().line)) << GetParam().line;
    Block(block);
    EXPECT_EQ(Record().pointCount, 1) << "a refused state drops nothing";
}

// A chunk of 100 leaves 100 - 56 - 4 = 40 bytes for the state, so 41 is the first length that is
// too long.
INSTANTIATE_TEST_SUITE_P(
    Chunks, FakeHostRefusedStates,
    ::testing::Values(RefusedCase{"ChunkOf40", 40, 0, "SetState: refused a state of -20 bytes in a chunk of 40 bytes"},
                      RefusedCase{"LengthPastTheArea", 100, 41, "SetState: refused a state of 41 bytes in a chunk of 100 bytes"},
                      RefusedCase{"NegativeLength", 100, -1, "SetState: refused a state of -1 bytes in a chunk of 100 bytes"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST_F(FakeHostTest, AStateThatDoesNotFitTheChunkIsNotWritten)
{
    SetModuleState(Config(), "abcdef");
    CFakeHostVST3& host = Open();
    // One byte less than the 66 that six state bytes need. The area is then 9 bytes long, and the
    // loop at the end checks each of them.
    std::int32_t size = 65;
    auto area = DataArea(size, 0xEE);
    CapturingLogSink log;
    host.GetState(size, area.get());
    EXPECT_EQ(size, 66) << "the size the state needs";
    EXPECT_TRUE(log.Contains("GetState: state of 6 bytes does not fit 65"));
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_EQ(area[i], 0xEE) << i;
}

} // namespace
} // namespace Corvane::HostBridge::Test

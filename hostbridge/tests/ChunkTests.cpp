// The instance's two chunks: the standard controls chunk and the plug-in's
// state, their sizes and ids, restores into another instance, and the
// records and chunks that are refused.

#include "hostbridge/tests/Vst3BridgeFixture.h"

#include "testsupport/CapturingLogSink.h"

#include <cstring>

namespace Corvane::HostBridge::Test
{
namespace
{

using Corvane::Test::CapturingLogSink;
constexpr AAX_CTypeID kElck = FourCharCode("elck");
// As a number this is 0x54524C33, or 1414679603, the value that appears in the log lines checked
// below.
constexpr AAX_CTypeID kTrl3 = FourCharCode("TRL3");

// Stores the bytes without a terminator, so the length alone marks the end; they must fit into
// config.state. Calling it again replaces the state the module will report next, which a later
// test uses to make the state grow between two calls.
void SetModuleState(TestModuleConfig& config, const std::string& bytes)
{
    config.stateLength = static_cast<std::int32_t>(bytes.size());
    std::memcpy(config.state, bytes.data(), bytes.size());
}

TEST_F(Vst3BridgeTest, TwoChunksByIndex)
{
    std::int32_t count = 0;
    Parameters().GetNumberOfChunks(&count);
    EXPECT_EQ(count, 2);
    const struct
    {
        std::int32_t index;
        AAX_CTypeID id;
        AAX_Result result;
    } table[] = {{0, kElck, AAX_SUCCESS}, {1, kTrl3, AAX_SUCCESS}, {2, 0, AAX_ERROR_INVALID_CHUNK_INDEX},
                 {-1, 0, AAX_ERROR_INVALID_CHUNK_INDEX}};
    for (const auto& row : table)
    {
        // Starts at a value that no row expects, so the 0 in the refused rows shows that the
        // bridge clears the id and does not just leave it alone.
        AAX_CTypeID id = 99;
        EXPECT_EQ(Parameters().GetChunkIDFromIndex(row.index, &id), row.result) << row.index;
        EXPECT_EQ(id, row.id) << row.index;
    }
}

TEST_F(Vst3BridgeTest, ThePlugInStateRestoresIntoAnotherInstance)
{
    SetModuleState(Config(), "abcdef");
    // The IN and OUT lines are written at info level, so without this they would not reach the
    // sink.
    const ScopedLogLevels levels{{"parameters", CLog::kInfo}};
    CapturingLogSink log;
    AAX_Result result = -1;
    const std::vector<char> record = Instance().SaveChunk(kTrl3, &result);
    ASSERT_EQ(result, AAX_SUCCESS);
    // 60 bytes plus the 6 of "abcdef".
    ASSERT_EQ(AsChunk(record)->fSize, 66);
    // The state is preceded by its length as four bytes, lowest first. The ten bytes compared are
    // that length, 6, and the six letters, with no terminator.
    const char framed[] = {6, 0, 0, 0, 'a', 'b', 'c', 'd', 'e', 'f'};
    EXPECT_EQ(std::memcmp(AsChunk(record)->fData, framed, sizeof(framed)), 0);
    EXPECT_TRUE(log.Contains("HostBridge_Parameters::GetChunk IN 1414679603 size = 66"));
    EXPECT_TRUE(log.Contains("HostBridge_Parameters::GetChunk OUT 1414679603 size = 66"));

    // Both instances load the same module and so share one record; the single state set counted
    // below comes from this second instance.
    BridgeInstance other(TestEnvironment("vst3", {TestModuleHandle::Path()}));
    EXPECT_EQ(other.Instance().LoadChunk(kTrl3, record), AAX_SUCCESS);
    EXPECT_EQ(Record().stateSetCount, 1);
    EXPECT_STREQ(Record().lastState, "abcdef");
    EXPECT_TRUE(log.Contains("HostBridge_Parameters::SetChunk OUT 1414679603 size = 66"));
    // The flag has to be down again once SetChunk returns.
    EXPECT_FALSE(other.Parameters().IsRestoringState());
}

TEST_F(Vst3BridgeTest, TheControlsChunkRestoresTheValuesAndBlocksRunAtOnce)
{
    Instance().Update("0", 0.8);
    Instance().Update(HostBridge_Parameters::kMasterBypassID, 1.0);
    const std::vector<char> record = Instance().SaveChunk(kElck);
    ASSERT_FALSE(record.empty());
    EXPECT_STREQ(reinterpret_cast<const char*>(AsChunk(record)->fName), "Complete Controls State");

    BridgeInstance other(TestEnvironment("vst3", {TestModuleHandle::Path()}));
    // The updates of the first instance may already have been counted. Resetting here means the
    // list compared below holds just what the restore sent, one value of 0.8.
    Record().setParamCount = 0;
    EXPECT_EQ(other.Instance().LoadChunk(kElck, record), AAX_SUCCESS);
    EXPECT_DOUBLE_EQ(other.Instance().Value("0"), 0.8);
    EXPECT_DOUBLE_EQ(other.Instance().Value(HostBridge_Parameters::kMasterBypassID), 1.0);
    EXPECT_EQ(ControllerValues(0), std::vector<double>{0.8}) << "the value reached the plug-in";
    // The counter is shared and runs on, so the test compares against its value just before the
    // block. One more call shows that the restore does not hold back the next block.
    const int before = Record().processCalls;
    RunBlock(BridgeProcess(), {&other.Instance()});
    EXPECT_EQ(Record().processCalls, before + 1);
}

TEST_F(Vst3BridgeTest, OtherIdsAreRefused)
{
    const AAX_CTypeID other = FourCharCode("ABCD");
    // A nonzero start makes the 0 below prove that the size is written even when the id is
    // refused.
    std::uint32_t size = 99;
    EXPECT_EQ(Parameters().GetChunkSize(other, &size), AAX_ERROR_INVALID_CHUNK_ID);
    EXPECT_EQ(size, 0u);
    std::vector<char> record(64, 0);
    auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(record.data());
    chunk->fSize = 64;
    EXPECT_EQ(Parameters().GetChunk(other, chunk), AAX_ERROR_INVALID_CHUNK_ID);
    EXPECT_EQ(Parameters().SetChunk(other, chunk), AAX_ERROR_INVALID_CHUNK_ID);
    // A refused SetChunk must not leave the instance marked as restoring.
    EXPECT_FALSE(Parameters().IsRestoringState());
}

TEST(BridgeChunks, WithoutPlugInThePlugInChunkIsEmptyAndIgnored)
{
    ScopedHostServices services;
    // With no candidates and a format that has no host, the instance runs without a plug-in.
    BridgeInstance bridge(TestEnvironment("au", {}));
    std::uint32_t size = 99;
    EXPECT_EQ(bridge.Parameters().GetChunkSize(kTrl3, &size), AAX_SUCCESS);
    EXPECT_EQ(size, 0u);
    // Room for the header alone: the empty chunk has no data bytes, so nothing may be written
    // behind it.
    std::vector<char> record(AAX_cPlugInChunkHeaderSize, 0x5A);
    auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(record.data());
    chunk->fSize = 0;
    EXPECT_EQ(bridge.Parameters().GetChunk(kTrl3, chunk), AAX_SUCCESS);
    EXPECT_EQ(chunk->fSize, 0);
    EXPECT_EQ(bridge.Parameters().SetChunk(kTrl3, chunk), AAX_SUCCESS);
    EXPECT_FALSE(bridge.Instance().SaveChunk(kElck).empty()) << "the controls chunk works as usual";
}

TEST_F(Vst3BridgeTest, RefusedPlugInStatesLeaveThePlugInUnchanged)
{
    Bridge();
    CapturingLogSink log;
    // Holds 44 data bytes, fewer than the size of 100 claimed below, so the refusal has to come
    // from the lengths and not from reading the state.
    std::vector<char> record(AAX_cPlugInChunkHeaderSize + 44, 0);
    auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(record.data());
    chunk->fSize = 40;
    // Success is returned although the state is refused; only the log and the module's record show
    // the refusal. A size of 40 less 60 gives the -20 in the message.
    EXPECT_EQ(Parameters().SetChunk(kTrl3, chunk), AAX_SUCCESS);
    chunk->fSize = 100;
    // One more than fits: a chunk of 100 bytes leaves 100 - 60 = 40 for the state.
    const std::int32_t tooLong = 41;
    std::memcpy(chunk->fData, &tooLong, 4);
    EXPECT_EQ(Parameters().SetChunk(kTrl3, chunk), AAX_SUCCESS);
    EXPECT_EQ(Record().stateSetCount, 0);
    EXPECT_TRUE(log.Contains("SetState: refused a state of -20 bytes in a chunk of 40 bytes"));
    EXPECT_TRUE(log.Contains("SetState: refused a state of 41 bytes in a chunk of 100 bytes"));
}

TEST_F(Vst3BridgeTest, AStateThatOutgrewItsRecordIsNotWritten)
{
    SetModuleState(Config(), "abcd");
    std::uint32_t size = 0;
    Parameters().GetChunkSize(kTrl3, &size);
    ASSERT_EQ(size, 64u);
    // The state now needs 60 + 8 = 68 bytes, while the record below keeps the 64 that were
    // reported for four letters.
    SetModuleState(Config(), "abcdefgh");
    // Exactly the record the host sized earlier: the sanitizer sees any write past it.
    auto record = std::make_unique<char[]>(size);
    std::memset(record.get(), 0x11, size);
    auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(record.get());
    chunk->fSize = static_cast<std::int32_t>(size);
    EXPECT_EQ(Parameters().GetChunk(kTrl3, chunk), AAX_ERROR_INCORRECT_CHUNK_SIZE);
    EXPECT_EQ(chunk->fSize, 64);
    // The data bytes must still hold the fill pattern, so a partly written state would fail here
    // too.
    for (std::uint32_t i = AAX_cPlugInChunkHeaderSize; i < size; ++i)
        EXPECT_EQ(record[i], 0x11) << i;
}

TEST(BridgeChunks, AVst2ChunkUnder60BytesIsRefused)
{
    ScopedHostServices services;
    // Declared before the bridge so that it is destroyed after it, and the module's record stays
    // readable to the end.
    Vst2ModuleHandle module;
    BridgeInstance bridge(TestEnvironment("vst", {Vst2ModuleHandle::Path()}));
    // Needed for the check on setChunkCalls to mean anything: without a host the chunk is ignored
    // and the count would be 0 anyway.
    ASSERT_NE(bridge.Parameters().GetFakeHost(), nullptr);
    CapturingLogSink log;
    std::vector<char> record(AAX_cPlugInChunkHeaderSize + 8, 0);
    auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(record.data());
    // One below the smallest accepted size. The buffer itself is larger, so only the stated size
    // can cause the refusal.
    chunk->fSize = 59;
    bridge.Parameters().SetChunk(kTrl3, chunk);
    EXPECT_EQ(module.Record().setChunkCalls, 0);
    EXPECT_TRUE(log.Contains("SetState: chunk of 59 bytes refused"));

    // 62 - 60 leaves a state of 2 bytes. Unlike the VST3 chunk there is no length in front: the
    // letters start at the first data byte.
    chunk->fSize = 62;
    std::memcpy(chunk->fData, "xy", 2);
    bridge.Parameters().SetChunk(kTrl3, chunk);
    EXPECT_EQ(module.Record().setChunkCalls, 1);
    EXPECT_EQ(module.Record().lastSetChunkLength, 2);
    EXPECT_STREQ(module.Record().lastSetChunk, "xy");
}

} // namespace
} // namespace Corvane::HostBridge::Test

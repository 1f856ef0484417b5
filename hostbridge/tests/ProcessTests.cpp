// The process procedure: the plug-in processes, or the bridge bypasses by
// copying; instances it cannot serve are left untouched; a throwing
// instance is silenced and the others go on; a restore keeps blocks out.

#include "hostbridge/tests/BridgeTestSupport.h"

#include "testsupport/CapturingLogSink.h"

#include <numeric>

namespace Corvane::HostBridge::Test
{
namespace
{

using Corvane::Test::CapturingLogSink;
// Sends bridge instances over fake hosts through the process procedure and judges the result by
// what their output buffers hold. Add builds an instance and fills its inputs with ramps, the test
// then changes its bypass, pointers or host, and Run passes the whole list to one RunBlock call.
// An output sample still at the sentinel was left alone, 0 means silence, 0.25 is the fake host's
// own output, and a ramp means the bridge copied an input. Entry i of mHosts belongs to entry i of
// mBridges only for instances made through Add.
constexpr float kSentinel = AaxBlock::kSentinel;

/** Instances over fake hosts, each with ramps on its inputs. */
class ProcessTest : public ::testing::Test
{
protected:
    // The prepare function has to be in mMaker before the instance is constructed, and mLast is
    // read straight afterwards to get the host just made. A call without an argument clears the
    // function of the call before. The returned reference survives later calls, since the vector
    // holds pointers.
    BridgeInstance& Add(std::function<void(FakePluginHost&)> prepare = {})
    {
        mMaker.mPrepare = std::move(prepare);
        mBridges.push_back(std::make_unique<BridgeInstance>(
            TestEnvironment("vst3", {mRoot.WriteFile("plugin.so", "")}, mMaker.Maker())));
        mHosts.push_back(mMaker.mLast);
        AaxBlock& block = mBridges.back()->Block();
        // Sample 10 is 0.01 on channel 0 and 0.02 on channel 1, so a swapped or doubled channel
        // shows up in a comparison.
        for (int c = 0; c < 2; ++c)
            for (std::size_t i = 0; i < block.mIn[static_cast<std::size_t>(c)].size(); ++i)
                block.mIn[static_cast<std::size_t>(c)][i] = static_cast<float>(c + 1) * 0.001f * static_cast<float>(i);
        return *mBridges.back();
    }
    void Run()
    {
        std::vector<AaxTestInstance*> instances;
        for (auto& bridge : mBridges)
            instances.push_back(&bridge->Instance());
        RunBlock(BridgeProcess(), instances);
    }
    static std::vector<float> Samples(const std::vector<float>& channel, std::int32_t length)
    {
        return std::vector<float>(channel.begin(), channel.begin() + length);
    }
    static std::vector<float> Filled(float value, std::int32_t length)
    {
        return std::vector<float>(static_cast<std::size_t>(length), value);
    }

    // Members are destroyed from the bottom up: the bridges go before the maker, the folder and
    // the services they were built with. mHosts owns nothing.
    ScopedHostServices mServices;
    Corvane::Test::TempFolder mRoot;
    FakeHostMaker mMaker;
    std::vector<std::unique_ptr<BridgeInstance>> mBridges;
    std::vector<FakePluginHost*> mHosts;
};

TEST_F(ProcessTest, ThePlugInProcessesWhileTheMasterBypassIsOff)
{
    BridgeInstance& bridge = Add();
    Run();
    EXPECT_EQ(mHosts[0]->mProcessed.load(), 1);
    EXPECT_EQ(Samples(bridge.Block().mOut[0], 64), Filled(0.25f, 64));
}

TEST_F(ProcessTest, APlugInWithItsOwnBypassProcessesWhileBypassed)
{
    BridgeInstance& bridge = Add([](FakePluginHost& host) {
        host.mParameters = {{"Bypass", 0.0f}};
        // Parameter 0 is named as the host's own bypass, so the block still reaches the host
        // although mBypass is 1.
        host.mBypassId = 0;
        host.mBypassText = "0";
    });
    bridge.Instance().Update(HostBridge_Parameters::kMasterBypassID, 1.0);
    Run();
    EXPECT_EQ(bridge.Block().mBypass, 1);
    EXPECT_EQ(mHosts[0]->mProcessed.load(), 1);
}

struct CopyCase
{
    const char* name;
    std::int32_t mode;
    bool nullInput0;
    bool nullInputs;
    bool nullOutput1;
};

class BypassCopies : public ProcessTest, public ::testing::WithParamInterface<CopyCase>
{
};

TEST_P(BypassCopies, ShapeTheOutputsByChannelMode)
{
    const CopyCase& c = GetParam();
    BridgeInstance& bridge = Add([&](FakePluginHost& host) { host.mChannelMode = c.mode; });
    bridge.Instance().Update(HostBridge_Parameters::kMasterBypassID, 1.0);
    AaxBlock& block = bridge.Block();
    // Only the pointers handed to the bridge are cleared. The sample vectors mIn and mOut stay, so
    // the expectations below can still read them.
    if (c.nullInput0)
        block.mInputs[0] = nullptr;
    if (c.nullInputs)
        bridge.Instance().Context()->mInputs = nullptr;
    if (c.nullOutput1)
        block.mOutputs[1] = nullptr;
    Run();
    EXPECT_EQ(mHosts[0]->mProcessed.load(), 0);

    const std::int32_t n = block.mLength;
    const std::vector<float> in0 = c.nullInput0 || c.nullInputs ? Filled(0.0f, n) : Samples(block.mIn[0], n);
    const std::vector<float> in1 = c.nullInputs ? Filled(0.0f, n) : Samples(block.mIn[1], n);
    EXPECT_EQ(Samples(block.mOut[0], n), in0);
    // Output 1 keeps the sentinel in mode 0 or without a pointer, repeats input 0 in mode 2 and
    // takes input 1 in mode 1. With mode 2 and no input array, in0 is zeros, so both outputs are
    // expected silent.
    const std::vector<float> expected1 = c.mode == 0 || c.nullOutput1 ? Filled(kSentinel, n) : c.mode == 2 ? in0 : in1;
    EXPECT_EQ(Samples(block.mOut[1], n), expected1);
    EXPECT_EQ(block.mOut[0][static_cast<std::size_t>(n)], kSentinel) << "n samples only";
}

INSTANTIATE_TEST_SUITE_P(
    Modes, BypassCopies,
    ::testing::Values(CopyCase{"StereoCopiesBothInputs", 1, false, false, false},
                      CopyCase{"MonoToStereoCopiesInput0Twice", 2, false, false, false},
                      CopyCase{"MonoWritesOnlyOutput0", 0, false, false, false},
                      CopyCase{"NullInput0GivesSilence", 1, true, false, false},
                      CopyCase{"NullInputArrayGivesSilence", 2, false, true, false},
                      CopyCase{"NullOutput1StopsThere", 1, false, false, true}),
    [](const ::testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.name); });

TEST_F(ProcessTest, InstancesItCannotServeAreLeftUntouched)
{
    BridgeInstance& noOutput = Add();
    noOutput.Block().mOutputs[0] = nullptr;
    BridgeInstance& noPrivateData = Add();
    noPrivateData.Instance().Context()->mPrivateData = nullptr;
    // Added without Add and with no plug-in path, so it has no entry in mHosts and the sum below
    // covers just the first two.
    mBridges.push_back(std::make_unique<BridgeInstance>(TestEnvironment("au", {})));
    Run();
    for (auto& bridge : mBridges)
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(Samples(bridge->Block().mOut[static_cast<std::size_t>(c)], 64), Filled(kSentinel, 64));
    EXPECT_EQ(mHosts[0]->mProcessed.load() + mHosts[1]->mProcessed.load(), 0);
}

struct ThrowCase
{
    const char* name;
    FakePluginHost::Throw kind;
    const char* line;
};

class ThrowingInstances : public ProcessTest, public ::testing::WithParamInterface<ThrowCase>
{
};

TEST_P(ThrowingInstances, AreSilencedAndTheOthersStillProcess)
{
    // The throwing instance comes first in the list, so the other two are reached only if the
    // procedure carries on after the exception.
    BridgeInstance& thrower = Add([](FakePluginHost& host) { host.mThrow = GetParam().kind; });
    BridgeInstance& second = Add();
    BridgeInstance& third = Add();
    CapturingLogSink log;
    Run();
    EXPECT_TRUE(log.Contains(GetParam().line)) << GetParam().line;
    // Checked before the second Run, which throws again and could add lines of its own.
    EXPECT_EQ(log.Count(), 1);
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ(Samples(thrower.Block().mOut[static_cast<std::size_t>(c)], 64), Filled(0.0f, 64));
    EXPECT_EQ(Samples(second.Block().mOut[1], 64), Filled(0.25f, 64));
    EXPECT_EQ(Samples(third.Block().mOut[0], 64), Filled(0.25f, 64));

    Run();
    EXPECT_EQ(mHosts[0]->mProcessed.load(), 2) << "the next block tries again";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ThrowingInstances,
    ::testing::Values(ThrowCase{"CException", FakePluginHost::Throw::eCException, "Exception in Process - boom"},
                      ThrowCase{"StandardException", FakePluginHost::Throw::eRuntimeError,
                                "Exception in Process - runtime trouble"},
                      ThrowCase{"AnythingElse", FakePluginHost::Throw::eInt,
                                "Exception in Process - unknown exception"}),
    [](const ::testing::TestParamInfo<ThrowCase>& info) { return std::string(info.param.name); });

TEST_F(ProcessTest, ABlockDuringARestoreSkipsTheInstanceAndTheNextOneRuns)
{
    BridgeInstance& bridge = Add();
    // Starts at -1 so that a callback that did not run cannot pass for the expected 0.
    int processedDuringRestore = -1;
    // Runs inside SetChunk on this same thread, which puts a block in the middle of the restore
    // without a second thread. The outputs are reset first so that a skipped block is visible as
    // sentinels.
    mHosts[0]->mOnSetState = [&] {
        bridge.Block().FillOutputs(kSentinel);
        Run();
        processedDuringRestore = mHosts[0]->mProcessed.load();
    };
    std::vector<char> record(AAX_cPlugInChunkHeaderSize + 8, 0);
    auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(record.data());
    chunk->fSize = 64;
    bridge.Parameters().SetChunk(FourCharCode("TRL3"), chunk);
    EXPECT_EQ(processedDuringRestore, 0);
    EXPECT_EQ(Samples(bridge.Block().mOut[0], 64), Filled(kSentinel, 64));
    Run();
    EXPECT_EQ(mHosts[0]->mProcessed.load(), 1);
}

} // namespace
} // namespace Corvane::HostBridge::Test

/*
 * Drives a PlugInHandler against a fake engine and checks the engine's recorded calls, the host
 * block's lists and the handler's log. Each test sets the fake module's configuration, creates a
 * handler, fills a HostBlock with Begin and the Add calls, processes it and then reads the
 * recording. The configuration has to be complete before the handler is created. Messages from
 * processing wait in the handler until DrainAudioLog, so tests that expect log lines drain them
 * into a capturing sink. Blocks of 44 samples recur because 44 host samples make one engine block
 * here.
 */
#include "HandlerTestSupport.h"

#include "wrapperlib/src/CorvaneProcessor/Handlers/DenormalControl.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/ScopedCountingThread.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include <xmmintrin.h>

using namespace Corvane;
using namespace Corvane::WrapperLib;
using namespace Corvane::WrapperLib::Test;
using Corvane::Processor::ParameterPacket;
using Corvane::Processor::ProcessData;
using Corvane::Test::CapturingLogSink;
using Corvane::Test::ScopedCountingThread;

namespace
{
class VersionedProcess : public ::testing::Test
{
protected:
    // Builds the handler on the first call and returns the same one afterwards, so `version`
    // counts only in that first call. Tests change mModule.Config() before it, because the engine
    // is created from that configuration.
    PlugInHandler& Handler(std::uint32_t version = 9)
    {
        if (mHandler == nullptr)
        {
            mModule.Config().mParameters = NamedParameters(4);
            mModule.Config().mInfo.mInfoVersion = version;
            mHandler = mModule.CreateReadyHandler();
        }
        return *mHandler;
    }
    FakeRecording& Engine() { return mModule.Recording(); }
    // Needs an earlier Handler() call, since mHandler is dereferenced without a test. The sink is
    // created before the drain so that it is listening when the waiting messages are written.
    std::vector<std::string> Drained()
    {
        CapturingLogSink sink;
        mHandler->DrainAudioLog();
        return sink.Messages();
    }

    FakeModule mModule{FAKE_ENGINE_PATH};
    std::unique_ptr<PlugInHandler> mHandler;
};

/** Restores the thread's floating-point control when the test ends. */
class FloatControlGuard
{
public:
    // Reads the register at construction, so a guard has to be declared before the test's first
    // SetControl. The destructor then also restores the setting when an ASSERT leaves the test
    // early.
    FloatControlGuard() : mSaved(GetFloatingPointControl()) {}
    ~FloatControlGuard() { SetControl(mSaved); }
    static void SetControl(std::uint32_t value) { _mm_setcsr(value); }

private:
    std::uint32_t mSaved;
};
} // namespace

TEST_F(VersionedProcess, EachVersionCallsItsProcessOperation)
{
    // Pairs of info version and expected operation: 5, 7 and 9 have no operation of their own and
    // use that of 4, 6 and 8, while 3 has its own.
    const std::pair<std::uint32_t, std::uint32_t> versions[] = {{2, 2}, {3, 3}, {4, 4}, {5, 4}, {6, 6},
                                                                {7, 6}, {8, 8}, {9, 8}};
    for (const auto& [version, operation] : versions)
    {
        SCOPED_TRACE(version);
        // The fixture's handler is built only once, so each version gets a module and handler of
        // its own, with a recording that starts empty.
        FakeModule module(FAKE_ENGINE_PATH);
        module.Config().mParameters = NamedParameters(1);
        module.Config().mInfo.mInfoVersion = version;
        auto handler = module.CreateHandler();
        ASSERT_TRUE(handler->Initialize(false));
        HostBlock block;
        ASSERT_TRUE(handler->Process(block.Begin(44)));
        const auto process = module.Recording().Calls(FakeCall::kProcess);
        ASSERT_EQ(process.size(), 1u);
        EXPECT_EQ(process[0].mId, operation);
    }
}

TEST_F(VersionedProcess, Version1EngineGetsTheHostBlockOnce)
{
    PlugInHandler& handler = Handler(1);
    // The engine is configured with version 1, yet the handler reports its info version as 0.
    EXPECT_EQ(handler.GetInfo().mInfoVersion, 0u);
    HostBlock block;
    // 77 is no multiple of 44, so cutting the block into engine blocks would show up as another
    // call count or another length than 77.
    block.Begin(77);
    block.AddParameter(1, 5, 0.5f);
    block.AddMidi(3, 60);
    ASSERT_TRUE(handler.Process(block.Data()));
    const auto process = Engine().Calls(FakeCall::kProcess);
    ASSERT_EQ(process.size(), 1u);
    EXPECT_EQ(process[0].mOffset, 77);
    // Equal pointers show that the engine was handed the host block's own lists and not a rebuilt
    // copy.
    EXPECT_EQ(Engine().mLastBlock.mParametersIn, block.Data().mParametersIn);
    EXPECT_EQ(Engine().mLastBlock.mMidiIn, block.Data().mMidiIn);
    EXPECT_EQ(Engine().mCalls.size(), 2u); // the sample rate and the one process call
}

TEST_F(VersionedProcess, NoParameterIdIsNeverSentAndLoggedOncePerEngineBlock)
{
    PlugInHandler& handler = Handler();
    HostBlock block;
    for (int i = 0; i < 3; ++i)
    {
        block.Begin(44);
        // The value has no target parameter. Three host blocks of 44 samples are three engine
        // blocks, hence the three identical log lines expected below, where the id is printed as
        // -1.
        block.AddParameter(ParameterPacket::kNoParameter, 0, 0.5f);
        ASSERT_TRUE(handler.Process(block.Data()));
    }
    for (const FakeCall& call : Engine().Calls(FakeCall::kSetParameter))
        EXPECT_NE(call.mId, ParameterPacket::kNoParameter);
    EXPECT_EQ(Drained(), std::vector<std::string>(3, "Trying to send param id -1 to engine"));
}

TEST(VersionedProcessOverflow, EngineOutputsBeyondTheirListsAreCountedLost)
{
    // One overflow scenario, with member pointers choosing the engine setting to raise and the
    // host list to check, so that one loop body serves both MIDI and parameters.
    struct Case
    {
        std::uint32_t FakeEngineConfig::*count;
        std::uint32_t reported;
        std::uint32_t ProcessData::*list;
        std::uint32_t kept;
        std::vector<std::string> lines; // one host block of 88 samples: two engine blocks
    };
    // The lost count is what the engine reports less what the list holds: 1500 - 1024 = 476 MIDI
    // packets and 5000 - 4096 = 904 parameters. Over the two engine blocks the MIDI case expects
    // one line and the parameter case expects two.
    const Case cases[] = {
        {&FakeEngineConfig::mOutputMidi, 1500, &ProcessData::mMidiOutCount, 1024,
         {"Failed to push Midi Output from engine, queue is full. 476 packets lost."}},
        {&FakeEngineConfig::mOutputParameters, 5000, &ProcessData::mParametersOutCount, 4096,
         std::vector<std::string>(2, "Failed to push parameters from engine, queue is full. 904 packets lost.")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.lines[0]);
        FakeModule module(FAKE_ENGINE_PATH);
        module.Config().mParameters = NamedParameters(1);
        module.Config().*c.count = c.reported;
        auto handler = module.CreateReadyHandler();
        HostBlock block;
        ASSERT_TRUE(handler->Process(block.Begin(88)));
        EXPECT_EQ(block.Data().*c.list, c.kept);
        CapturingLogSink sink;
        handler->DrainAudioLog();
        EXPECT_EQ(sink.Messages(), c.lines);
    }
}

TEST_F(VersionedProcess, RequiredBlockSizeMismatchNeverReachesTheEngine)
{
    PlugInHandler& handler = Handler();
    ASSERT_TRUE(handler.SetRequiredBlockSize(512u));
    // Counted after SetRequiredBlockSize, so the comparison below covers the mismatched Process
    // call alone.
    const std::size_t callsBefore = Engine().mCalls.size();
    HostBlock block;
    block.Begin(256);
    block.AddParameter(1, 0, 0.5f);
    // Process has to refuse 256 samples when 512 were announced. The parameter added above would
    // appear as an extra engine call if the handler sent values before it checked the size.
    EXPECT_FALSE(handler.Process(block.Data()));
    EXPECT_EQ(Engine().mCalls.size(), callsBefore);
    EXPECT_EQ(Drained(), std::vector<std::string>{"Standalone error: called setUpProcessing with a buffer size of "
                                                  "512, but called process with a buffer size of 256."});
}

TEST_F(VersionedProcess, EngineRunsWithFlushedDenormalsAndTheHostKeepsItsSetting)
{
    PlugInHandler& handler = Handler();
    FloatControlGuard guard;
    HostBlock block;
    // Runs once with the flush bits clear and once with them set. The first pass shows that the
    // handler sets them for the engine, the second that it doesn't simply clear them on the way
    // out.
    for (const std::uint32_t entry : {GetFloatingPointControl() & ~kFlushDenormalBits,
                                      GetFloatingPointControl() | kFlushDenormalBits})
    {
        FloatControlGuard::SetControl(entry);
        ASSERT_TRUE(handler.Process(block.Begin(100)));
        EXPECT_EQ(GetFloatingPointControl(), entry);
        const auto process = Engine().Calls(FakeCall::kProcess);
        ASSERT_FALSE(process.empty());
        // The recording keeps the calls of both passes, so the last one belongs to the block just
        // processed.
        EXPECT_EQ(process.back().mFloatControl & kFlushDenormalBits, kFlushDenormalBits);
    }

    // The loop ended with the flush bits set, so they are cleared again. Otherwise a handler that
    // left them on after the exception would go unnoticed.
    const std::uint32_t entry = GetFloatingPointControl() & ~kFlushDenormalBits;
    FloatControlGuard::SetControl(entry);
    // The handler already exists, so the switch is set through the recording's live configuration.
    // The host's setting has to come back even when the engine throws out of Process.
    Engine().mLiveConfig->mThrowInProcess = true;
    EXPECT_THROW(handler.Process(block.Begin(44)), std::runtime_error);
    EXPECT_EQ(GetFloatingPointControl(), entry);

    FloatControlGuard::SetControl(entry | kFlushDenormalBits);
    // Starting from set flush bits, this call has to clear them and leave the other control bits
    // as they were.
    SetThreadDenormalMode();
    EXPECT_EQ(GetFloatingPointControl(), entry);
}

TEST_F(VersionedProcess, DataParametersGoInBeforeTheBlockAndComeBackAfter)
{
    mModule.Config().mOutputData = 2;
    PlugInHandler& handler = Handler();
    HostBlock block;
    auto& data = block.Begin(44);
    const char bytes[] = "pattern";
    // sizeof counts the terminating zero, so the packet is 8 bytes for 7 letters. The comparison
    // below drops that last byte again with end() - 1.
    data.mDataIn[0] = Processor::DataPacket{3, sizeof(bytes), bytes};
    data.mDataInCount = 1;
    ASSERT_TRUE(handler.Process(data));
    const auto setData = Engine().Calls(FakeCall::kSetData);
    ASSERT_EQ(setData.size(), 1u);
    EXPECT_EQ(setData[0].mId, 3u);
    EXPECT_EQ(setData[0].mBlock, 0u); // before the first engine block
    EXPECT_EQ(std::string(Engine().mData.begin(), Engine().mData.end() - 1), "pattern");
    ASSERT_EQ(data.mDataOutCount, 2u);
    EXPECT_EQ(data.mDataOut[1].mId, 1u);
}

TEST_F(VersionedProcess, AudioThreadPathsNeitherAllocateNorLock)
{
    mModule.Config().mOutputMidi = 2000;       // overflowing lists are reported, not logged
    mModule.Config().mOutputParameters = 5000;
    mModule.Config().mInfo.mSlotMidiOutputNumber = 2;
    PlugInHandler& handler = Handler();
    HostBlock block;
    // Used for the refused-block path, which must keep the same promise as a normal block.
    HostBlock wrong(2, 1); // one input the engine does not have
    block.Begin(64); // warm up
    ASSERT_TRUE(handler.Process(block.Data()));
    {
        // Counting starts after the warm-up block, so work done once on a first block isn't
        // counted. The scope closes before the drain, which runs as the message thread's part and
        // may allocate.
        ScopedCountingThread audio;
        for (std::uint32_t i = 0; i < 200; ++i)
        {
            // Gives 200 different lengths from 1 to 600, for example 1, 38 and 75 for the first
            // three, so engine block borders fall at changing places in the host block.
            const std::uint32_t frames = 1 + (i * 37) % 600;
            block.Begin(frames);
            block.AddParameter(i % 4, 0, 0.1f);
            block.AddParameter(i % 4, static_cast<std::int32_t>(frames / 2), 0.9f);
            block.AddParameter(ParameterPacket::kNoParameter, 0, 0.0f);
            block.AddMidi(static_cast<std::int32_t>(frames / 3), 60);
            // The offset lies 5 samples past the end of the block, so an event outside the block
            // is covered too.
            block.AddMidi(static_cast<std::int32_t>(frames + 5), 61);
            handler.Process(block.Data());
            handler.SetParameter(ParameterPacket{1, 0, 0.3f});
            handler.ResetBuffers();
            handler.UpdateLoadingState();
        }
        handler.Process(wrong.Begin(64));
        EXPECT_EQ(audio.Allocations(), 0);
        EXPECT_EQ(audio.Locks(), 0);
        EXPECT_TRUE(ScopedCountingThread::LocksCounted() || audio.Locks() == 0);
    }
    CapturingLogSink sink;
    handler.DrainAudioLog();
    // Nothing was drained during the 200 blocks, so the log overflowed. The overflow has to be
    // reported as lost entries, not met by growing the log.
    EXPECT_TRUE(sink.Contains("audio-thread log entries lost"));
}

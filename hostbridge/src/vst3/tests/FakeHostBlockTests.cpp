// One AAX block as the plug-in receives it: the transport, processing
// started and set up, the AAX channels by channel mode, the auxiliary bus,
// the meter, blocks too long for the plug-in, values the processor
// reports, and the latency.

#include "hostbridge/src/vst3/tests/TestModuleFixture.h"

#include "testsupport/CapturingLogSink.h"

#include <pluginterfaces/vst/vstspeaker.h>

#include <algorithm>

namespace Corvane::HostBridge::Test
{
namespace
{

using namespace Steinberg;
using namespace Steinberg::Vst;
using Corvane::Test::CapturingLogSink;

// Runs the same block twice, first playing and then stopped, and checks the context the module
// recorded for each process call. Only the playing bit and the musical position may differ between
// the two rounds.
TEST_F(FakeHostTest, TheTransportBecomesTheProcessContext)
{
    Open();
    AaxBlock block;
    FakeTransport& transport = block.mTransport;
    transport.mTempo = 133.0;
    transport.mNumerator = 7;
    transport.mDenominator = 8;
    transport.mSampleLocation = 4800;
    transport.mTicks = 960000;
    // The two tick values are one quarter note apart so that the source of the position shows:
    // mTicks gives 960000 / 960000 = 1.0, mTicksAtLocation gives 1920000 / 960000 = 2.0.
    transport.mTicksAtLocation = 2 * 960000;
    // Differs from the 48000 that opening sets up by default, so the rate in the context has to
    // come from the block itself.
    block.mSampleRate = 44100.0f;

    for (const bool playing : {true, false})
    {
        transport.mPlaying = playing;
        Block(block);
        const ProcessContext& context = Record().context;
        // Compares the whole state word, so one bit too many fails just as a missing one does.
        EXPECT_EQ(static_cast<std::uint32_t>(context.state), 0x2600u | (playing ? static_cast<std::uint32_t>(ProcessContext::kPlaying) : 0u));
        EXPECT_DOUBLE_EQ(context.sampleRate, 44100.0);
        EXPECT_DOUBLE_EQ(context.tempo, 133.0);
        EXPECT_EQ(context.timeSigNumerator, 7);
        EXPECT_EQ(context.timeSigDenominator, 8);
        EXPECT_EQ(context.projectTimeSamples, 4800);
        // Playing: the ticks at the sample location; stopped: the block's.
        EXPECT_DOUBLE_EQ(context.projectTimeMusic, playing ? 2.0 : 1.0);
        EXPECT_EQ(context.systemTime, 0);
        EXPECT_EQ(context.barPositionMusic, 0.0);
    }
}

// Opening sets up and activates the component but leaves setProcessing(true) to the first block,
// so the two counters move at different times.
TEST_F(FakeHostTest, TheFirstBlockStartsProcessingAndOfflineModeKeepsItStarted)
{
    CFakeHostVST3& host = Open();
    // Refers to the live record: each check below reads the counts as they stand after the step
    // before it.
    const TestModuleRecord& r = Record();
    EXPECT_DOUBLE_EQ(r.sampleRate, 48000.0);
    EXPECT_EQ(r.maxSamplesPerBlock, 4096);
    EXPECT_EQ(r.processMode, kRealtime);
    EXPECT_EQ(r.setProcessingTrue, 0);
    EXPECT_EQ(r.setActiveTrue, 1);

    AaxBlock block;
    Block(block);
    EXPECT_EQ(r.setProcessingTrue, 1);
    EXPECT_EQ(r.blockProcessMode, kRealtime);
    Block(block);
    EXPECT_EQ(r.setProcessingTrue, 1) << "only the first block starts processing";

    // The setup takes the new mode at once, while the mode carried by a block follows with the
    // next Block call. Processing must be on when SetOfflineMode returns.
    host.SetOfflineMode(true);
    EXPECT_EQ(r.processMode, kOffline);
    EXPECT_TRUE(r.processing);
    Block(block);
    EXPECT_EQ(r.blockProcessMode, kOffline);
    EXPECT_EQ(r.numSamples, 64);
    host.SetOfflineMode(false);
    Block(block);
    EXPECT_EQ(r.blockProcessMode, kRealtime);
}

TEST_F(FakeHostTest, TheSampleRateComesFromTheController)
{
    mOwner.mController.mSampleRate = 96000.0f;
    Open();
    EXPECT_DOUBLE_EQ(Record().sampleRate, 96000.0);
    // The rate is handed over while the plug-in opens, so each case has to close it and open it
    // again.
    Close();

    // A failing rate query trips the assertion but does not stop the opening.
    mOwner.mController.mRateResult = -1;
    Open();
    EXPECT_EQ(mOwner.mCalls.back(), "assert res == AAX_SUCCESS");
    Close();

    mOwner.mHasController = false;
    // The levels and the sink stand before Open because the fallback is logged during it.
    const ScopedLogLevels levels{{"warning", CLog::kNotice}};
    CapturingLogSink log;
    Open();
    EXPECT_DOUBLE_EQ(Record().sampleRate, 44100.0);
    EXPECT_TRUE(log.Contains(" Setup hard-coded to 44100"));
}

// One channel mode with the number of AAX channels it uses on each side and the speaker
// arrangements the module must have been given.
struct ChannelModeCase
{
    std::int32_t mode;
    std::int32_t inputs;
    std::int32_t outputs;
    SpeakerArrangement inputArrangement;
    SpeakerArrangement outputArrangement;
};

class FakeHostChannelModes : public FakeHostTest, public ::testing::WithParamInterface<ChannelModeCase>
{
};

// The checks compare addresses, not samples: the module must see the very buffers of the AAX
// block, which a copy with equal contents would not satisfy.
TEST_P(FakeHostChannelModes, TakeTheirAAXChannelsDirectly)
{
    CFakeHostVST3& host = Open();
    host.SetChannelMode(GetParam().mode);
    EXPECT_EQ(host.GetChannelMode(), GetParam().mode);
    EXPECT_EQ(Record().inputArrangement, GetParam().inputArrangement);
    EXPECT_EQ(Record().outputArrangement, GetParam().outputArrangement);

    AaxBlock block;
    Block(block);
    const TestModuleRecord& r = Record();
    // The module keeps stereo main buses: channels the mode leaves out get
    // silence (inputs) or a scratch buffer (outputs), never an AAX buffer.
    for (std::int32_t c = 0; c < 2; ++c)
    {
        // In mode 2, with one input and two outputs, channel 0 is direct on both sides, while
        // channel 1 is direct only as an output.
        const bool input = c < GetParam().inputs;
        EXPECT_EQ(r.inputBuffers[0][c] == block.mInputs[c], input) << c;
        ASSERT_NE(r.inputBuffers[0][c], nullptr);
        const bool output = c < GetParam().outputs;
        EXPECT_EQ(r.outputBuffers[0][c] == block.mOutputs[c], output) << c;
        // Sample 63 is the last of the block's 64. A used output holds the module's 0.25 to its
        // end; an unused one keeps the sentinel, which shows that nothing was written there.
        EXPECT_EQ(block.mOut[c][63], output ? 0.25f : AaxBlock::kSentinel) << c;
    }
    // No silence bit is set, even in modes 0 and 2, where the second input channel holds silence.
    EXPECT_EQ(r.inputSilence[0], 0u);
    // The auxiliary output bus gets a buffer too, never an AAX one.
    ASSERT_EQ(r.numOutputs, 2);
    EXPECT_NE(r.outputBuffers[1][0], nullptr);
    EXPECT_NE(r.outputBuffers[1][0], block.mOutputs[0]);
    EXPECT_NE(r.outputBuffers[1][0], block.mOutputs[1]);
}

INSTANTIATE_TEST_SUITE_P(Modes, FakeHostChannelModes,
                         ::testing::Values(ChannelModeCase{0, 1, 1, SpeakerArr::kMono, SpeakerArr::kMono},
                                           ChannelModeCase{1, 2, 2, SpeakerArr::kStereo, SpeakerArr::kStereo},
                                           ChannelModeCase{2, 1, 2, SpeakerArr::kMono, SpeakerArr::kStereo}));

// Unlike the main inputs, the auxiliary input may be null: that is how the module learns that no
// channel is routed to it.
TEST_F(FakeHostTest, TheAuxiliaryBusHearsTheChannelFieldSevenNames)
{
    Open();
    AaxBlock block;
    Block(block);
    ASSERT_EQ(Record().numInputs, 2);
    EXPECT_EQ(Record().inputBuffers[1][0], nullptr) << "field 7 empty: no buffer";

    block.SetAuxInputIndex(0);
    Block(block);
    EXPECT_EQ(Record().inputBuffers[1][0], nullptr) << "index 0 names no auxiliary channel";

    // The index counts through the same channel array as the main inputs, so 1 leads to
    // mInputs[1].
    block.SetAuxInputIndex(1);
    Block(block);
    EXPECT_EQ(Record().inputBuffers[1][0], block.mInputs[1]);
}

TEST_F(FakeHostTest, TheMeterTheProcessorReportsGoesThroughFieldNineWithoutAskingTheController)
{
    CFakeHostVST3& host = Open();
    // A decoy: had the block asked the controller, the meter would show 0.75 below instead of the
    // 0.0 it had at opening.
    host.SetControllerParameter(eMeter, 0.75);
    AaxBlock block;
    Block(block);
    EXPECT_EQ(block.mMeterValue, -1.0f) << "no meter pointer, nothing stored";
    block.EnableMeter();
    Block(block);
    EXPECT_FLOAT_EQ(block.mMeterValue, 0.0f) << "the value it had when the plug-in was opened";

    // The controller's read takes its parameters' lock: never in the block.
    Config().meterOutput = 0.5;
    // Taken after opening, so that the comparison at the end covers only the blocks that follow.
    const std::int32_t reads = Record().getParamCount;
    Block(block);
    EXPECT_FLOAT_EQ(block.mMeterValue, 0.5f);
    // With a negative setting the module reports no meter value in the block, and the last one,
    // 0.5, has to stay.
    Config().meterOutput = -1.0;
    Block(block);
    EXPECT_FLOAT_EQ(block.mMeterValue, 0.5f) << "held until the processor reports again";
    EXPECT_EQ(Record().getParamCount, reads);
}

TEST_F(FakeHostTest, ABlockAboveTheLimitIsSilencedNotProcessed)
{
    CFakeHostVST3& host = Open();
    // One sample more than the 4096 announced to the module as its largest block.
    AaxBlock block(4097);
    Block(block);
    EXPECT_EQ(Record().processCalls, 0);
    EXPECT_TRUE(std::all_of(block.mOut[0].begin(), block.mOut[0].begin() + 4097, [](float s) { return s == 0.0f; }));
    EXPECT_TRUE(std::all_of(block.mOut[1].begin(), block.mOut[1].begin() + 4097, [](float s) { return s == 0.0f; }));

    // The rejected block is reported from onTimer, and once only: a second tick without another
    // long block adds no line.
    CapturingLogSink log;
    host.onTimer();
    EXPECT_TRUE(log.Contains("Block of 4097 samples above 4096 not processed (1 times)"));
    host.onTimer();
    EXPECT_EQ(log.Count(), 1);

    // Exactly 4096 samples is still within the limit, so this block reaches the processor.
    block.mLength = 4096;
    Block(block);
    EXPECT_EQ(Record().processCalls, 1);
}

TEST_F(FakeHostTest, ValuesTheProcessorReportsReachTheControllerByTimer)
{
    CFakeHostVST3& host = Open();
    AaxBlock block;
    Block(block);
    Block(block);
    // Clears the count so that it covers only what onTimer hands over.
    Record().setParamCount = 0;
    host.onTimer();
    ASSERT_EQ(Record().setParamCount, 2) << "in queue order";
    EXPECT_EQ(Record().setParams[0].id, static_cast<ParamID>(eOutput));
    EXPECT_DOUBLE_EQ(Record().setParams[0].value, 0.125);
    EXPECT_DOUBLE_EQ(Record().setParams[1].value, 0.25);
}

TEST_F(FakeHostTest, TheLatencyReachesTheController)
{
    Open();
    AaxBlock block;
    Block(block);
    EXPECT_EQ(mOwner.mController.mLatency, 17);
    Block(block);
    EXPECT_EQ(mOwner.mController.mLatencyCalls, 1) << "set again only when it changes";
    // The module's latency moves from 17 to 20 between blocks, and the next block has to notice it
    // without a restart request.
    Config().latency = 20;
    Block(block);
    EXPECT_EQ(mOwner.mController.mLatency, 20);
}

} // namespace
} // namespace Corvane::HostBridge::Test

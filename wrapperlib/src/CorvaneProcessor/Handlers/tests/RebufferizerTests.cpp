// The re-blocker, checked through a version-9 handler against the recording
// fake engine: its output sample n is n + 1 (or its input), so every host
// output sample tells which engine sample it carries.

#include "HandlerTestSupport.h"

#include "wrapperlib/src/CorvaneProcessor/Handlers/AudioThreadLog.h"

#include "testsupport/CapturingLogSink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <numeric>

using namespace Corvane;
using namespace Corvane::WrapperLib;
using namespace Corvane::WrapperLib::Test;
using Corvane::Test::CapturingLogSink;

namespace
{
constexpr std::uint32_t kEngineBlock = 44;

class RebufferizerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mModule.Config().mParameters = NamedParameters(4);
        mModule.Config().mParameters[1].mInitialValue = 0.25f;
    }

    PlugInHandler& Handler()
    {
        if (mHandler == nullptr)
            mHandler = mModule.CreateReadyHandler();
        return *mHandler;
    }
    FakeRecording& Engine() { return mModule.Recording(); }

    /** Runs host blocks of the given sizes and returns channel 0 end to end. */
    std::vector<float> Render(const std::vector<std::uint32_t>& sizes, HostBlock& block)
    {
        std::vector<float> output;
        for (std::uint32_t frames : sizes)
        {
            block.Begin(frames);
            for (std::uint32_t i = 0; i < block.Data().mInputCount; ++i)
                for (std::uint32_t s = 0; s < frames; ++s)
                    block.Input(i)[s] = static_cast<float>(mHostSample + s) + 0.5f;
            EXPECT_TRUE(Handler().Process(block.Data()));
            output.insert(output.end(), block.Output(0).begin(), block.Output(0).begin() + frames);
            mHostSample += frames;
        }
        return output;
    }

    /** The engine's stream of channel 0 delayed by `delay` samples. */
    static std::vector<float> Delayed(std::size_t length, std::size_t delay)
    {
        std::vector<float> expected(length, 0.0f);
        for (std::size_t t = delay; t < length; ++t)
            expected[t] = static_cast<float>(t - delay + 1);
        return expected;
    }

    /** Host blocks of 64 samples, the first with the given changes. */
    void RunWithChanges(std::initializer_list<Processor::ParameterPacket> changes, int blocks)
    {
        HostBlock block;
        for (int i = 0; i < blocks; ++i)
        {
            block.Begin(64);
            if (i == 0)
                for (const auto& packet : changes)
                    block.AddParameter(packet.mId, packet.mOffset, packet.mValue);
            ASSERT_TRUE(Handler().Process(block.Data()));
        }
    }

    /** The values SetParameter gave an id, by engine block. */
    std::vector<std::pair<std::uint32_t, float>> Deliveries(std::uint32_t id)
    {
        std::vector<std::pair<std::uint32_t, float>> out;
        for (const FakeCall& call : Engine().Calls(FakeCall::kSetParameter))
            if (call.mId == id)
                out.emplace_back(call.mBlock, call.mValue);
        return out;
    }

    FakeModule mModule{FAKE_ENGINE_PATH};
    std::unique_ptr<PlugInHandler> mHandler;
    std::uint64_t mHostSample = 0;
};

using Delivery = std::pair<std::uint32_t, float>;
} // namespace

TEST_F(RebufferizerTest, FirstHostBlockIsOneEngineBlockOfSilenceThenTheEngine)
{
    HostBlock block;
    const std::vector<float> output = Render({64}, block);
    EXPECT_EQ(output, Delayed(64, kEngineBlock));
    EXPECT_EQ(Engine().mBlocks, 1u);
    EXPECT_EQ(Handler().GetRebufferizer().GetFillPosition(), 20u);
}

TEST_F(RebufferizerTest, AnyHostBlockSizesGiveTheEngineStreamOneBlockLate)
{
    HostBlock block;
    const std::vector<std::uint32_t> sizes = {64, 1, 17, 44, 100, 4096, 3, 43, 45, 88, 2, 4096, 511};
    const std::vector<float> output = Render(sizes, block);
    EXPECT_EQ(output, Delayed(output.size(), kEngineBlock));
    const std::size_t total = std::accumulate(sizes.begin(), sizes.end(), std::size_t{0});
    EXPECT_EQ(Engine().mBlocks, total / kEngineBlock);
    for (const FakeCall& call : Engine().Calls(FakeCall::kProcess))
        EXPECT_EQ(call.mOffset, 44); // always whole engine blocks
}

TEST_F(RebufferizerTest, InputsReachTheEngineAtTheirSamples)
{
    mModule.Config().mInfo.mInputChannelNumber = 2;
    mModule.Config().mEchoInputs = true;
    HostBlock block(2, 2);
    const std::vector<float> output = Render({64, 30, 200, 7}, block);
    for (std::size_t t = 0; t < output.size(); ++t)
        EXPECT_EQ(output[t], t < kEngineBlock ? 0.0f : static_cast<float>(t - kEngineBlock) + 0.5f) << t;
}

// A silent input given as the shared silence is not copied again once the
// engine's input block holds only zeros: the engine hears exactly what an
// ordinary buffer of zeros gives, across sound, silence and sound again.
TEST_F(RebufferizerTest, TheSharedSilenceSoundsLikeAnyBufferOfZeros)
{
    const std::vector<std::uint32_t> sizes{64, 30, 200, 7, 64, 64, 100, 64};
    std::vector<std::vector<float>> outputs;
    for (const bool shared : {false, true})
    {
        SCOPED_TRACE(shared);
        FakeModule module(FAKE_ENGINE_PATH);
        module.Config().mParameters = NamedParameters(1);
        module.Config().mInfo.mInputChannelNumber = 2;
        module.Config().mEchoInputs = true;
        auto handler = module.CreateReadyHandler();
        HostBlock block(2, 2);
        std::vector<float> zeros(HostBlock::kMaxFrames, 0.0f);
        float* const silence = shared ? const_cast<float*>(Rebufferizer::Silence()) : zeros.data();
        std::vector<float> output;
        std::uint32_t sample = 0;
        for (std::size_t i = 0; i < sizes.size(); ++i)
        {
            const std::uint32_t frames = sizes[i];
            block.Begin(frames);
            for (std::uint32_t s = 0; s < frames; ++s)
                block.Input(0)[s] = static_cast<float>(sample + s) + 0.5f;
            block.Data().mInputs[0] = i >= 2 && i < 6 ? silence : block.Input(0).data();
            ASSERT_TRUE(handler->Process(block.Data()));
            output.insert(output.end(), block.Output(0).begin(), block.Output(0).begin() + frames);
            sample += frames;
        }
        // Host samples 94..428 are silent; the output is one engine block late.
        EXPECT_EQ(output[137], 93.5f);
        EXPECT_EQ(std::count(output.begin() + 138, output.begin() + 473, 0.0f), 473 - 138);
        EXPECT_EQ(output[473], 429.5f);
        outputs.push_back(output);
    }
    EXPECT_EQ(outputs[0], outputs[1]);
}

TEST_F(RebufferizerTest, PromisedFixedBlockSizeRunsWithoutDelay)
{
    struct Case
    {
        std::uint32_t size;
        bool fixed;
        std::uint32_t blocksPerHostBlock;
    };
    for (const Case c : {Case{44, true, 1}, Case{88, true, 2}, Case{100, false, 0}})
    {
        SCOPED_TRACE(c.size);
        FakeModule module(FAKE_ENGINE_PATH);
        module.Config().mParameters = NamedParameters(2);
        auto handler = module.CreateHandler();
        ASSERT_TRUE(handler->Initialize(false));
        ASSERT_TRUE(handler->SetRequiredBlockSize(c.size));
        HostBlock block;
        std::vector<float> output;
        for (int i = 0; i < 4; ++i)
        {
            block.Begin(c.size);
            ASSERT_TRUE(handler->Process(block.Data()));
            if (c.fixed)
            {
                EXPECT_EQ(handler->GetRebufferizer().GetEngineBlocksProcessed(), c.blocksPerHostBlock);
            }
            output.insert(output.end(), block.Output(0).begin(), block.Output(0).begin() + c.size);
        }
        EXPECT_EQ(output, Delayed(output.size(), c.fixed ? 0 : kEngineBlock));
    }
}

// With a promised size that is a whole number of engine blocks, the engine
// reads and writes the host's own buffers, each engine block at its place;
// a host that gives one buffer as input and output (in place) keeps the
// engine on its own blocks, since an engine may write before it reads.
TEST_F(RebufferizerTest, PromisedFixedBlocksRenderOnTheHostBuffers)
{
    for (const bool inPlace : {false, true})
    {
        SCOPED_TRACE(inPlace ? "in place" : "separate buffers");
        FakeModule module(FAKE_ENGINE_PATH);
        module.Config().mParameters = NamedParameters(2);
        module.Config().mInfo.mInputChannelNumber = 2;
        module.Config().mEchoInputs = true;
        auto handler = module.CreateHandler();
        ASSERT_TRUE(handler->Initialize(false));
        ASSERT_TRUE(handler->SetRequiredBlockSize(2 * kEngineBlock));
        HostBlock block(2, 2);
        std::array<float*, 2> shared{block.Output(0).data(), block.Output(1).data()};
        if (inPlace)
            block.Data().mInputs = shared.data();
        for (std::uint32_t hostBlock = 0; hostBlock < 3; ++hostBlock)
        {
            block.Begin(2 * kEngineBlock);
            float* const* inputs = block.Data().mInputs;
            for (std::uint32_t c = 0; c < 2; ++c)
                for (std::uint32_t s = 0; s < 2 * kEngineBlock; ++s)
                    inputs[c][s] = static_cast<float>(hostBlock * 1000 + c * 100 + s);
            ASSERT_TRUE(handler->Process(block.Data()));
            EXPECT_EQ(handler->GetRebufferizer().GetEngineBlocksProcessed(), 2u);
            for (std::uint32_t c = 0; c < 2; ++c)
                for (std::uint32_t s = 0; s < 2 * kEngineBlock; ++s)
                    ASSERT_EQ(block.Output(c)[s], static_cast<float>(hostBlock * 1000 + c * 100 + s)) << c << " " << s;
        }
        const Processor::ProcessData& last = module.Recording().mLastBlock;
        EXPECT_EQ(last.mOutputs[1] == block.Output(1).data() + kEngineBlock, !inPlace);
        EXPECT_EQ(last.mInputs[0] == block.Data().mInputs[0] + kEngineBlock, !inPlace);
    }
}

TEST_F(RebufferizerTest, RequiredSizesOf4096AndAboveAreRefused)
{
    EXPECT_FALSE(Handler().SetRequiredBlockSize(4096u));
    EXPECT_FALSE(Handler().GetRebufferizer().GetRequiredBlockSize());
    EXPECT_TRUE(Handler().SetRequiredBlockSize(4095u));
    EXPECT_EQ(Handler().GetRebufferizer().GetRequiredBlockSize(), 4095u);
}

TEST_F(RebufferizerTest, MidiLandsOnItsEngineSample)
{
    HostBlock block;
    block.Begin(64);
    block.AddMidi(70, 1); // past the block: its last sample, host 63
    block.AddMidi(-1, 2); // before it: never delivered
    block.AddMidi(50, 3); // host 50
    ASSERT_TRUE(Handler().Process(block.Data()));
    block.Begin(64);
    block.AddMidi(10, 4); // host 74
    ASSERT_TRUE(Handler().Process(block.Data()));

    std::vector<std::uint32_t> hostSamples;
    std::vector<int> notes;
    for (const FakeCall& call : Engine().Calls(FakeCall::kMidi))
    {
        notes.push_back(static_cast<int>(call.mId));
        hostSamples.push_back(call.mBlock * kEngineBlock + static_cast<std::uint32_t>(call.mOffset));
    }
    EXPECT_EQ(notes, (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(hostSamples, (std::vector<std::uint32_t>{63, 50, 74}));
}

TEST_F(RebufferizerTest, ChangeReachesTheEngineAtTheNextEngineBlockStart)
{
    RunWithChanges({{1, 30, 0.8f}}, 4);
    // Block 0 keeps the engine's own value; the change starts block 1.
    EXPECT_EQ(Deliveries(1), (std::vector<Delivery>{{0, 0.25f}, {1, 0.8f}}));
}

TEST_F(RebufferizerTest, RampsAreSampledAtEngineBlockStartsAndTheirEndFollows)
{
    RunWithChanges({{2, 0, 0.0f}, {2, 63, 1.0f}}, 3);
    // Host samples 0 and 44 lie on the ramp; block 2 starts after its end.
    EXPECT_EQ(Deliveries(2), (std::vector<Delivery>{{0, 0.0f}, {1, 44.0f / 63.0f}, {2, 1.0f}}));
}

TEST_F(RebufferizerTest, ValuesAtOffsetZeroAreAllDeliveredInOrder)
{
    RunWithChanges({{3, 0, 0.2f}, {3, 0, 0.7f}}, 2);
    EXPECT_EQ(Deliveries(3), (std::vector<Delivery>{{0, 0.2f}, {0, 0.7f}}));
}

// A pulse (1 then 0 at one sample, as the mapped all-off controllers give)
// is a step no sampling sees: both values reach the engine block that holds
// its sample, whatever the host's block, and two pulses of a block both do.
TEST_F(RebufferizerTest, PulsesReachTheEngineBlockHoldingTheirSampleWhateverTheHostBlock)
{
    // The engine's deliveries of id 3 over two host blocks with the pulses in the first.
    const auto deliveries = [](std::uint32_t frames, std::initializer_list<std::int32_t> offsets) {
        FakeModule module(FAKE_ENGINE_PATH);
        module.Config().mParameters = NamedParameters(4);
        auto handler = module.CreateReadyHandler();
        HostBlock block;
        block.Begin(frames);
        for (const std::int32_t offset : offsets)
        {
            block.AddParameter(3, offset, 1.0f);
            block.AddParameter(3, offset, 0.0f);
        }
        EXPECT_TRUE(handler->Process(block.Data()));
        block.Begin(frames);
        EXPECT_TRUE(handler->Process(block.Data()));
        std::vector<Delivery> out;
        for (const FakeCall& call : module.Recording().Calls(FakeCall::kSetParameter))
            if (call.mId == 3)
                out.emplace_back(call.mBlock, call.mValue);
        return out;
    };
    for (const std::uint32_t frames : {64u, 512u})
        for (const std::int32_t offset : {0, 1, 10, 33, static_cast<std::int32_t>(frames) - 1})
        {
            SCOPED_TRACE(::testing::Message() << frames << " frames, offset " << offset);
            const auto engineBlock = static_cast<std::uint32_t>(offset) / kEngineBlock;
            EXPECT_EQ(deliveries(frames, {offset}), (std::vector<Delivery>{{engineBlock, 1.0f}, {engineBlock, 0.0f}}));
        }
    EXPECT_EQ(deliveries(512, {5, 300}), (std::vector<Delivery>{{0, 1.0f}, {0, 0.0f}, {6, 1.0f}, {6, 0.0f}}));
}

TEST_F(RebufferizerTest, ShortHostBlocksStillDeliverAChange)
{
    HostBlock block;
    const std::vector<std::uint32_t> sizes(12, 16);
    for (std::size_t i = 0; i < sizes.size(); ++i)
    {
        block.Begin(16);
        if (i == 0)
            block.AddParameter(1, 8, 0.9f);
        ASSERT_TRUE(Handler().Process(block.Data()));
    }
    const auto deliveries = Deliveries(1);
    ASSERT_FALSE(deliveries.empty());
    EXPECT_EQ(deliveries.front(), (Delivery{0, 0.25f}));
    EXPECT_EQ(deliveries.back(), (Delivery{1, 0.9f})); // from the second engine block on
}

// The history is read only for the ids a block changes and the values still
// waiting for the engine: settled, a block without changes reads none of it.
TEST_F(RebufferizerTest, QuietBlocksReadNoParameterHistory)
{
    RunWithChanges({{1, 30, 0.8f}, {2, 0, 0.0f}, {2, 63, 1.0f}, {3, 10, 0.4f}}, 3);
    const Rebufferizer& rebufferizer = Handler().GetRebufferizer();
    const std::uint64_t before = rebufferizer.GetHistoryReads();
    RunWithChanges({}, 20);
    EXPECT_EQ(rebufferizer.GetHistoryReads(), before);

    RunWithChanges({{1, 0, 0.1f}}, 2);
    EXPECT_GT(rebufferizer.GetHistoryReads(), before);
    EXPECT_EQ(Deliveries(1), (std::vector<Delivery>{{0, 0.25f}, {1, 0.8f}, {34, 0.1f}}));
}

// One change of each of 100 parameters in one fixed host block of two engine
// blocks: a change at sample 0 reaches the first engine block, one at sample
// 44 the second (the first has the engine's own value), and nothing is sent
// again afterwards. Ids beyond the history's index table are searched for.
TEST_F(RebufferizerTest, AHundredChangesInOneBlockAreEachDeliveredOnceAtTheirSample)
{
    constexpr std::uint32_t kCount = 100;
    for (const std::uint32_t firstId : {0u, 100000u})
    {
        SCOPED_TRACE(firstId);
        FakeModule module(FAKE_ENGINE_PATH);
        module.Config().mParameters = NamedParameters(kCount);
        module.Config().mIds.clear();
        for (std::uint32_t i = 0; i < kCount; ++i)
        {
            module.Config().mParameters[i].mInitialValue = 0.5f;
            module.Config().mIds.push_back(firstId + i);
        }
        auto handler = module.CreateReadyHandler();
        ASSERT_TRUE(handler->SetRequiredBlockSize(2 * kEngineBlock));
        HostBlock block;
        const auto valueOf = [](std::uint32_t i) { return static_cast<float>(i) / 128.0f; };
        for (int b = 0; b < 4; ++b)
        {
            block.Begin(2 * kEngineBlock);
            if (b == 1)
                for (std::uint32_t i = 0; i < kCount; ++i)
                    block.AddParameter(firstId + i, i % 2 == 0 ? 0 : static_cast<std::int32_t>(kEngineBlock),
                                       valueOf(i));
            ASSERT_TRUE(handler->Process(block.Data()));
        }
        std::map<std::uint32_t, std::vector<Delivery>> deliveries;
        for (const FakeCall& call : module.Recording().Calls(FakeCall::kSetParameter))
            deliveries[call.mId].emplace_back(call.mBlock, call.mValue);
        ASSERT_EQ(deliveries.size(), kCount);
        for (std::uint32_t i = 0; i < kCount; ++i)
        {
            SCOPED_TRACE(i);
            // The fake engine answers indexes only: it refuses the high ids' values.
            const float engineValue = firstId == 0 ? 0.5f : 0.0f;
            const std::vector<Delivery> expected =
                i % 2 == 0 ? std::vector<Delivery>{{2, valueOf(i)}}
                           : std::vector<Delivery>{{2, engineValue}, {3, valueOf(i)}};
            EXPECT_EQ(deliveries[firstId + i], expected);
        }
    }
}

TEST_F(RebufferizerTest, ChannelCountsThatDoNotFitFailTheBlock)
{
    struct Case
    {
        std::uint32_t outputs, inputs, feedback;
        const char* text;
    };
    const Case cases[] = {{2, 1, 0, "Data input (1) bigger than rebufferizer init (0)"},
                          {3, 0, 0, "Data output (3) bigger than rebufferizer init (2)"},
                          {2, 0, 1, "Data feedback (1) not equal to rebufferizer init (0)"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        HostBlock block(c.outputs, c.inputs, c.feedback);
        EXPECT_FALSE(Handler().Process(block.Begin(64)));
        EXPECT_EQ(Engine().mBlocks, 0u);
        CapturingLogSink sink;
        Handler().DrainAudioLog();
        EXPECT_EQ(sink.Messages(), std::vector<std::string>{c.text});
    }
}

TEST_F(RebufferizerTest, EngineMidiAndParameterOutputsComeBackOneBlockLate)
{
    mModule.Config().mInfo.mMidiOutputFlag = true;
    mModule.Config().mMidiPerBlock = 1;    // one event at the start of each engine block
    mModule.Config().mOutputParameters = 1; // one packet at offset 0 of each engine block
    HostBlock block;
    std::vector<std::int32_t> midiOffsets;
    std::vector<std::int32_t> parameterOffsets;
    for (int i = 0; i < 3; ++i)
    {
        block.Begin(64);
        ASSERT_TRUE(Handler().Process(block.Data()));
        for (std::uint32_t e = 0; e < block.Data().mMidiOutCount; ++e)
            midiOffsets.push_back(i * 64 + block.Data().mMidiOut[e].mOffset);
        for (std::uint32_t p = 0; p < block.Data().mParametersOutCount; ++p)
            parameterOffsets.push_back(i * 64 + block.Data().mParametersOut[p].mOffset);
    }
    // Engine blocks 0..3 start at engine samples 0, 44, 88, 132: heard 44 later.
    EXPECT_EQ(midiOffsets, (std::vector<std::int32_t>{44, 88, 132, 176}));
    EXPECT_EQ(parameterOffsets, midiOffsets);
}

TEST_F(RebufferizerTest, PositionJumpIsMarkedAtItsEngineSample)
{
    HostBlock block;
    const double beatsPerSample = 120.0 / 60.0 / 44100.0;
    float position = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        auto& data = block.Begin(64);
        data.mExtendedTime.mPlaying = true;
        data.mExtendedTime.mTempo = 120.0f;
        data.mPosition = position;
        ASSERT_TRUE(Handler().Process(data));
        EXPECT_EQ(Engine().mLastBlock.mJumpOffset, 0u);
        position += static_cast<float>(64 * beatsPerSample);
    }
    // The engine block that began at engine sample 176 is 16 samples in
    // when the host jumps to 8.0: the jump is marked at its sample 16.
    const auto hostBlock = [&](float at) {
        auto& data = block.Begin(64);
        data.mExtendedTime.mPlaying = true;
        data.mExtendedTime.mTempo = 120.0f;
        data.mPosition = at;
        ASSERT_TRUE(Handler().Process(data));
    };
    hostBlock(8.0f);
    EXPECT_EQ(Engine().mLastBlock.mJumpOffset, (3u * 64u) % kEngineBlock);
    EXPECT_FLOAT_EQ(Engine().mLastBlock.mJumpPosition, 8.0f);
    // Later engine blocks start on the new position.
    hostBlock(static_cast<float>(8.0 + 64 * beatsPerSample));
    EXPECT_EQ(Engine().mLastBlock.mJumpOffset, 0u);
    EXPECT_FLOAT_EQ(Engine().mLastBlock.mPosition, static_cast<float>(8.0 + 72 * beatsPerSample));
}

namespace
{
using NoteAt = std::pair<std::int64_t, std::int32_t>;

/** What the engine got of a transport's run: channel 0 of the running host
    blocks, and every note as (engine block counted from the one the run
    began in, offset in it). */
struct TransportRun
{
    std::vector<float> mOutput;
    std::vector<NoteAt> mNotes;
};

/** Host blocks of 64 samples: `stopped` with the transport stopped (a note
    at their last sample when `noteBeforeStart`), then `playing` with it
    running, a note at sample 10 and an input click at sample 30 of the
    first of them. */
TransportRun RunTransport(PlugInHandler& handler, FakeRecording& engine, int stopped, int playing,
                          bool noteBeforeStart = false)
{
    HostBlock block(2, 2);
    const auto process = [&](bool running, bool first, bool last) {
        auto& data = block.Begin(64);
        data.mExtendedTime.mPlaying = running;
        data.mExtendedTime.mTempo = 120.0f;
        for (std::uint32_t c = 0; c < 2; ++c)
            std::fill(block.Input(c).begin(), block.Input(c).end(), 0.0f);
        if (running && first)
        {
            block.AddMidi(10, 60);
            block.Input(0)[30] = 1.0f;
        }
        if (!running && last && noteBeforeStart)
            block.AddMidi(63, 59);
        EXPECT_TRUE(handler.Process(data));
    };
    for (int i = 0; i < stopped; ++i)
        process(false, i == 0, i == stopped - 1);
    const std::uint32_t startBlock = engine.mBlocks;
    TransportRun run;
    for (int i = 0; i < playing; ++i)
    {
        process(true, i == 0, i == playing - 1);
        run.mOutput.insert(run.mOutput.end(), block.Output(0).begin(), block.Output(0).begin() + 64);
    }
    for (const FakeCall& call : engine.Calls(FakeCall::kMidi))
        run.mNotes.emplace_back(static_cast<std::int64_t>(call.mBlock) - startBlock, call.mOffset);
    return run;
}
} // namespace

// A host's export starts its transport after the instance ran for any time:
// from silence, the run starts a new engine block, so its notes reach the
// engine at the same engine samples and the run sounds the same.
TEST_F(RebufferizerTest, ARunStartedFromSilenceMeetsTheSameEngineBlocksWhateverRanBefore)
{
    mModule.Config().mInfo.mInputChannelNumber = 2;
    mModule.Config().mEchoInputs = true; // silent while its input is
    std::vector<std::unique_ptr<PlugInHandler>> handlers;
    const auto run = [&](int stopped) {
        handlers.push_back(mModule.CreateReadyHandler());
        return RunTransport(*handlers.back(), mModule.Recording(mModule.RecordingCount() - 1), stopped, 4);
    };
    const TransportRun first = run(0);
    ASSERT_EQ(first.mNotes, (std::vector<NoteAt>{{0, 10}}));
    ASSERT_EQ(first.mOutput[30 + kEngineBlock], 1.0f);
    for (const int stopped : {1, 2, 3, 7, 11})
    {
        const TransportRun later = run(stopped);
        EXPECT_EQ(later.mNotes, first.mNotes) << stopped << " blocks before the start";
        EXPECT_EQ(later.mOutput, first.mOutput) << stopped << " blocks before the start";
        EXPECT_EQ(handlers.back()->GetRebufferizer().GetFillPosition(), (4u * 64u) % kEngineBlock);
    }
}

// The new engine block only replaces silence: an engine that sounds, or a
// note still gathered for the current engine block, keeps the blocks as
// they run, and nothing is dropped.
TEST_F(RebufferizerTest, ARunStartedWhileSomethingSoundsOrWaitsKeepsTheBlocksAsTheyRun)
{
    mModule.Config().mInfo.mInputChannelNumber = 2;
    {
        SCOPED_TRACE("the engine sounds"); // the default fake plays its sample counter
        auto handler = mModule.CreateReadyHandler();
        const TransportRun run = RunTransport(*handler, mModule.Recording(mModule.RecordingCount() - 1), 3, 2);
        // Engine sample 192 (the run's start) is engine block 4's sample 16.
        EXPECT_EQ(run.mNotes, (std::vector<NoteAt>{{0, 26}}));
        const std::vector<float> stream = Delayed(5 * 64, kEngineBlock);
        EXPECT_EQ(run.mOutput, std::vector<float>(stream.begin() + 3 * 64, stream.end()));
    }
    {
        SCOPED_TRACE("a note waits for its engine block");
        mModule.Config().mEchoInputs = true;
        auto handler = mModule.CreateReadyHandler();
        const TransportRun run =
            RunTransport(*handler, mModule.Recording(mModule.RecordingCount() - 1), 3, 2, true);
        // Host sample 191 is engine block 4's sample 15.
        EXPECT_EQ(run.mNotes, (std::vector<NoteAt>{{0, 15}, {0, 26}}));
    }
}

TEST_F(RebufferizerTest, TheEnginesRecordsHoldOnlyTheListsTheEngineUses)
{
    using Capacities = ProcessDataWithBuffers::Capacities;
    struct Case
    {
        const char* what;
        bool midiOutput;
        std::uint32_t slotOutputs;
        Capacities block;
        Capacities delayed;
    };
    const Case cases[] = {
        {"no MIDI of its own, no slot outputs", false, 0, {false, true, false, 0, true, true},
         {false, false, false, 0, false, true}},
        {"MIDI out and two slot outputs", true, 2, {false, true, true, 2, true, true},
         {false, false, true, 2, false, true}},
        {"more slot outputs than a record has", false, 6, {false, true, false, 4, true, true},
         {false, false, false, 4, false, true}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mHandler.reset();
        mModule.Config().mInfo.mMidiOutputFlag = c.midiOutput;
        mModule.Config().mInfo.mSlotMidiOutputNumber = c.slotOutputs;
        const Rebufferizer& rebufferizer = Handler().GetRebufferizer();
        EXPECT_EQ(rebufferizer.GetEngineBlock().GetCapacities(), c.block);
        EXPECT_EQ(rebufferizer.GetDelayedRecord().GetCapacities(), c.delayed);
        EXPECT_EQ(rebufferizer.GetDelayedRecord().mDataIn, nullptr);
        EXPECT_EQ(rebufferizer.GetDelayedRecord().mParametersIn, nullptr);
        // Host blocks still play through the records as before.
        HostBlock block;
        const std::vector<float> output = Render({64, 64, 64}, block);
        EXPECT_EQ(output, Delayed(output.size(), kEngineBlock));
    }
}

TEST(ProcessDataWithBuffers, FreshRecordAndSlotOutputs)
{
    AudioThreadLog log;
    ProcessDataWithBuffers data(&log);
    for (const auto* time : {&data.mBasicTime, &data.mExtendedTime})
    {
        EXPECT_EQ(time->mTempo, 120.0f);
        EXPECT_EQ(time->mSampleRate, 44100.0f);
        EXPECT_FALSE(time->mPlaying);
    }
    EXPECT_EQ(data.mSlotMidiOutputCount, 0u);
    EXPECT_EQ(data.GetFreeParameterSpace(), ProcessDataWithBuffers::kParametersInCapacity);
    data.mParametersInCount = ProcessDataWithBuffers::kParametersInCapacity + 3;
    EXPECT_EQ(data.GetFreeParameterSpace(), 0u);

    data.mMidiOutCount = 5;
    data.SetSlotMidiOutputCount(6);
    EXPECT_EQ(data.mSlotMidiOutputCount, 4u); // clamped to the buffers that exist
    EXPECT_EQ(data.mMidiOutCount, 0u);
    EXPECT_TRUE(data.GetSlotMidiOutput(3).mValid);
    EXPECT_EQ(data.GetSlotMidiOutput(3).mCapacity, 1024u);
    const auto unknown = data.GetSlotMidiOutput(4);
    EXPECT_FALSE(unknown.mValid);
    EXPECT_EQ(unknown.mBuffer, nullptr);

    // A record without slot buffers serves none; one without storage has no lists.
    ProcessDataWithBuffers none(&log, ProcessDataWithBuffers::Capacities::None());
    EXPECT_FALSE(none.HasStorage());
    EXPECT_EQ(none.mParametersIn, nullptr);
    EXPECT_EQ(none.GetFreeParameterSpace(), 0u);
    ProcessDataWithBuffers noSlots(&log, ProcessDataWithBuffers::Capacities::ForEngine(Processor::Info{}));
    noSlots.SetSlotMidiOutputCount(1);
    EXPECT_EQ(noSlots.mSlotMidiOutputCount, 0u);
    EXPECT_NE(noSlots.mMidiOut, nullptr);
    noSlots.Make(ProcessDataWithBuffers::Capacities::Full());
    noSlots.SetSlotMidiOutputCount(4);
    EXPECT_EQ(noSlots.GetSlotMidiOutput(3).mCapacity, 1024u) << "made again with every list";

    CapturingLogSink sink;
    log.DrainToLog();
    EXPECT_EQ(sink.Messages(),
              (std::vector<std::string>{
                  "The engine requires 6 slot midi outputs, but ProcessDataWithBuffers supports a maximum of 4",
                  "Trying to access a midi output buffer for an unknown slot",
                  "The engine requires 1 slot midi outputs, but ProcessDataWithBuffers supports a maximum of 0"}));
}

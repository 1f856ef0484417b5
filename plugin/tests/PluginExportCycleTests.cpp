// The built module as a host exports a project with it, again and again in
// one process: a fresh instance restores the state an earlier one saved,
// renders offline into output buffers of exactly the announced maximum
// block size, is set up again with another maximum, is deactivated while
// its threads run, saves its state and is torn down. The host's buffers go
// back to the heap between the steps: a write of the module's into one it
// kept (or past what a block gave it) shows as a heap error here, or as a
// changed sample outside the block's frames.
//
// TRELLION_EXPORT_CYCLES sets the cycle count (the default is the CI run's).

#include "plugin/tests/TestHost.h"
#include "plugin/tests/TestInstance.h"
#include "testsupport/TempFolder.h"
#include "testsupport/Vst3TestQueues.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using Corvane::Test::TestHost;
using Corvane::Test::TestInstance;
using namespace Steinberg;

/** The module's user folders in a temporary folder. */
class UserFolders : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ::setenv("XDG_DATA_HOME", (mFolder.Path() + "/data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (mFolder.Path() + "/config").c_str(), 1);
    }

private:
    Corvane::Test::TempFolder mFolder;
};

[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new UserFolders);

namespace
{
constexpr double kRate = 48000.0;
/** Written past a block's frames; the module must leave it there. */
constexpr std::uint32_t kUntouchedBits = 0x7fc0dead;
/** A block without that note event. */
constexpr int kNoNote = -1;

int CycleCount()
{
    const char* text = std::getenv("TRELLION_EXPORT_CYCLES");
    const int count = text != nullptr ? std::atoi(text) : 0;
    return count > 0 ? count : 6;
}

float Untouched()
{
    float value;
    std::memcpy(&value, &kUntouchedBits, sizeof value);
    return value;
}

bool IsUntouched(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits == kUntouchedBits;
}

/** A host's stereo output of one set-up: two heap buffers of exactly the
    announced maximum, freed with it. */
class ExportBuffers
{
public:
    explicit ExportBuffers(int32 maxBlock)
        : mMax(maxBlock), mLeft(new float[static_cast<std::size_t>(maxBlock)]),
          mRight(new float[static_cast<std::size_t>(maxBlock)])
    {
        mChannels = {mLeft.get(), mRight.get()};
        mBus.numChannels = 2;
        mBus.channelBuffers32 = mChannels.data();
    }

    /** Before a block: its frames silent, the rest marked. */
    void Prepare(int32 frames)
    {
        for (float* channel : mChannels)
        {
            std::fill(channel, channel + frames, 0.0f);
            std::fill(channel + frames, channel + mMax, Untouched());
        }
        mBus.silenceFlags = 0;
    }

    /** What is wrong with the block just rendered: a sample outside the
        frames changed, or one inside that is no audio. Empty when fine. */
    std::string Check(int32 frames) const
    {
        for (std::size_t c = 0; c < mChannels.size(); ++c)
            for (int32 i = 0; i < mMax; ++i)
            {
                const float value = mChannels[c][i];
                if (i >= frames && !IsUntouched(value))
                    return "channel " + std::to_string(c) + " written at " + std::to_string(i) + " past " +
                           std::to_string(frames) + " frames";
                if (i < frames && !(std::fabs(value) <= 16.0f))
                    return "channel " + std::to_string(c) + " sample " + std::to_string(i) + " is " +
                           std::to_string(value);
            }
        return {};
    }

    Vst::AudioBusBuffers* Bus() { return &mBus; }

private:
    int32 mMax;
    std::unique_ptr<float[]> mLeft;
    std::unique_ptr<float[]> mRight;
    std::array<float*, 2> mChannels{};
    Vst::AudioBusBuffers mBus{};
};

/** One instance in the test's host, playing into the host's own buffers. */
class HostedInstance : public TestInstance
{
public:
    using TestInstance::TestInstance;

    /** One block of `frames` into the buffers, a note started (or ended) at
        its first frame unless kNoNote, parameter changes at its start. */
    tresult ProcessInto(Vst::ProcessModes mode, ExportBuffers& buffers, int32 frames, int noteOn = kNoNote,
                    int noteOff = kNoNote, const std::vector<std::pair<Vst::ParamID, double>>& changes = {})
    {
        mEvents.Clear();
        mChanges.Clear();
        if (noteOff != kNoNote)
            mEvents.Note(false, static_cast<int16>(noteOff), 0.0f);
        if (noteOn != kNoNote)
            mEvents.Note(true, static_cast<int16>(noteOn), 0.8f);
        for (const auto& [id, value] : changes)
            mChanges.Add(id, value);
        buffers.Prepare(frames);

        mContext.state = Vst::ProcessContext::kPlaying | Vst::ProcessContext::kTempoValid |
                         Vst::ProcessContext::kProjectTimeMusicValid | Vst::ProcessContext::kTimeSigValid;
        mContext.sampleRate = kRate;
        mContext.tempo = 120.0;
        mContext.timeSigNumerator = 4;
        mContext.timeSigDenominator = 4;
        mContext.projectTimeMusic = static_cast<double>(mPosition) / kRate * 2.0;

        Vst::ProcessData data{};
        data.processMode = mode;
        data.symbolicSampleSize = Vst::kSample32;
        data.numSamples = frames;
        data.numOutputs = 1;
        data.outputs = buffers.Bus();
        data.inputEvents = &mEvents;
        data.inputParameterChanges = &mChanges;
        data.processContext = &mContext;
        const tresult result = Processor().process(data);
        mContext.projectTimeSamples = mPosition += frames;
        return result;
    }

private:
    Corvane::Test::TestEventList mEvents;
    Corvane::Test::TestParameterChanges mChanges;
    Vst::ProcessContext mContext{};
    Vst::TSamples mPosition = 0;
};

/** One render pass: its maximum block and the blocks it is played in. */
struct RenderPass
{
    int32 mMaxBlock;
    std::vector<int32> mBlocks;
};

/** The passes of one cycle: each begins with a new set-up and new buffers;
    the sizes vary with the cycle, so the cycles meet the module in different
    states. */
std::vector<RenderPass> PassesOf(int cycle)
{
    switch (cycle % 3)
    {
    case 0: return {{2048, {2048, 2048, 1000, 2048, 333, 2048, 2047, 2048, 1}}, {512, {512, 511, 7, 512, 512}}};
    case 1: return {{8192, {8192, 2048, 5000, 8192, 4097, 4096, 8191}}, {2048, {2048, 1024, 2048, 2048}}};
    default: return {{1024, {1024, 1024, 999, 1024}}, {2048, {2048, 2048, 33, 2048, 2048, 2048}}};
    }
}

/** The project as saved: a changed level and a note played, then saved. */
std::string SavedProject(TestHost& host)
{
    HostedInstance earlier(host);
    if (!earlier.Ready())
        return {};
    const std::optional<Vst::ParamID> level = earlier.FindParameter("Amplifier 1 Level");
    if (!level || earlier.mController->setParamNormalized(*level, 0.35) != kResultOk)
        return {};
    if (!earlier.StartProcessing(kRate, 512))
        return {};
    ExportBuffers buffers(512);
    for (int block = 0; block < 40; ++block)
        earlier.ProcessInto(Vst::kRealtime, buffers, 512, block == 0 ? 60 : kNoNote, block == 30 ? 60 : kNoNote);
    earlier.StopProcessing();
    return earlier.SaveState();
}

class PluginExportCycle : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(mHost.ModuleEntry()); }
    void TearDown() override { EXPECT_TRUE(mHost.ModuleExit()); }

    TestHost& mHost = TestHost::Instance();
};

TEST_F(PluginExportCycle, ReopenRenderSaveAndCloseLeaveTheHostsMemoryAlone)
{
    const std::string project = SavedProject(mHost);
    ASSERT_FALSE(project.empty());
    const int cycles = CycleCount();
    // Odd cycles' instances are released only once the next one started, as
    // a host that closes a project and releases its objects late does.
    std::unique_ptr<HostedInstance> terminated;
    for (int cycle = 0; cycle < cycles; ++cycle)
    {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        auto instance = std::make_unique<HostedInstance>(mHost);
        ASSERT_TRUE(instance->Ready());
        terminated.reset();
        ASSERT_TRUE(instance->RestoreState(project));
        const std::optional<Vst::ParamID> level = instance->FindParameter("Amplifier 1 Level");
        ASSERT_TRUE(level);

        int block = 0;
        for (const RenderPass& pass : PassesOf(cycle))
        {
            ASSERT_TRUE(instance->StartProcessing(kRate, pass.mMaxBlock, Vst::kOffline));
            auto buffers = std::make_unique<ExportBuffers>(pass.mMaxBlock);
            for (const int32 frames : pass.mBlocks)
            {
                const int on = block % 4 == 0 ? 48 + block % 24 : kNoNote;
                const int off = block % 4 == 2 ? 48 + (block - 2) % 24 : kNoNote;
                std::vector<std::pair<Vst::ParamID, double>> changes;
                if (block % 3 == 1)
                    changes.emplace_back(*level, 0.3 + 0.01 * (block % 10));
                ASSERT_EQ(instance->ProcessInto(Vst::kOffline, *buffers, frames, on, off, changes), kResultOk) << frames << " frames";
                const std::string fault = buffers->Check(frames);
                ASSERT_TRUE(fault.empty()) << fault << " (block " << block << ")";
                ++block;
            }
            // Deactivated with the host's buffers gone while the module's threads run on.
            instance->StopProcessing();
            buffers.reset();
        }
        EXPECT_FALSE(instance->SaveState().empty());
        if (cycle % 2 == 1)
        {
            instance->Terminate();
            terminated = std::move(instance);
        }
        instance.reset();
    }
}
} // namespace

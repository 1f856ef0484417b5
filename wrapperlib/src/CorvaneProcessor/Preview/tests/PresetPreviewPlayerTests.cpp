// The preview player over encoded fixtures: the mix into mono and stereo
// outputs, the gain ramps, switching sounds, failures, the host's rate and
// the audio thread's steady state.

#include "wrapperlib/src/CorvaneProcessor/Preview/PresetPreviewPlayer.h"
#include "wrapperlib/src/CorvaneProcessor/Preview/tests/PreviewFixtures.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/ScopedCountingThread.h"
#include "testsupport/TempFolder.h"
#include "testsupport/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Corvane::WrapperLib
{
namespace
{

namespace Support = Corvane::Test;
using Support::WaitUntil;

// Equals kFadeSeconds times kFadeRate, 0.0005 × 48000 = 24, with one step per block, so after n
// blocks of a rising ramp the gain is n / 24.
constexpr int kRampBlocks = 24;
// The levels differ so that swapped or mixed channels show: their mean is 0.375.
constexpr float kLoudLeft = 0.5f;
constexpr float kLoudRight = 0.25f;
// A tenth of the loud left level, so a peak tells which of the two sounds was rendered.
constexpr float kQuiet = 0.05f;

/** Host outputs of a few channels, pre-filled so that adding shows. */
struct Outputs
{
    Outputs(int channels, int frames, float fill = 0.0f)
        : mData(static_cast<std::size_t>(channels), std::vector<float>(static_cast<std::size_t>(frames), fill))
    {
        // The pointers aim into the channel vectors, so those must not be resized, and a copied
        // Outputs would still point at the original's samples.
        for (auto& channel : mData)
            mPointers.push_back(channel.data());
    }
    void Fill(float value)
    {
        for (auto& channel : mData)
            std::fill(channel.begin(), channel.end(), value);
    }
    float Peak(int channel) const
    {
        float peak = 0.0f;
        for (float v : mData[static_cast<std::size_t>(channel)])
            peak = std::max(peak, std::abs(v));
        return peak;
    }
    std::vector<std::vector<float>> mData;
    std::vector<float*> mPointers;
};

class PresetPreviewPlayerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        sFolder = new Support::TempFolder;
        // Encoded once for the whole suite. Three seconds are 144000 frames at 48 kHz, more than
        // any test renders (at most 2000 blocks of 64, or 128000).
        sLoud = Support::WriteSineMp3(sFolder->Path(), "loud", 1000.0, kLoudLeft, kLoudRight, 3.0);
        sQuiet = Support::WriteSineMp3(sFolder->Path(), "quiet", 1000.0, kQuiet, kQuiet, 3.0);
    }
    static void TearDownTestSuite()
    {
        delete sFolder;
        sFolder = nullptr;
    }
    void SetUp() override
    {
        ASSERT_FALSE(sLoud.empty()) << "lame could not encode the fixture";
        ASSERT_FALSE(sQuiet.empty());
    }

    /** Opens the URL and waits until its source has read this far ahead. */
    static void Open(PresetPreviewPlayer& player, const std::string& path, int readAhead = 20000)
    {
        // OpenUrl opens the stored URL, so SetUrl has to come first.
        player.SetUrl(Support::FileUrl(path));
        player.OpenUrl(true);
        // Render zeros what the ring cannot supply, so the streaming thread first has to get
        // ahead. This must happen before Render takes the source, as the count is 0 from then on.
        // A timeout leaves this helper but not the calling test.
        ASSERT_TRUE(WaitUntil([&] { return player.GetPendingReadAhead() >= readAhead; }));
    }

    // Render adds and nothing is cleared between the blocks, so out ends up holding their sum; a
    // test that wants single blocks asks for one and refills out itself.
    static void RenderBlocks(PresetPreviewPlayer& player, Outputs& out, int frames, int blocks)
    {
        for (int b = 0; b < blocks; ++b)
            player.Render(out.mPointers.data(), static_cast<int>(out.mPointers.size()), frames);
    }

    static Support::TempFolder* sFolder;
    static std::string sLoud;
    static std::string sQuiet;
};

Support::TempFolder* PresetPreviewPlayerTest::sFolder = nullptr;
std::string PresetPreviewPlayerTest::sLoud;
std::string PresetPreviewPlayerTest::sQuiet;

TEST_F(PresetPreviewPlayerTest, MonoOutputGetsTheMeanOfBothChannelsAtTheGainAddedToItsSignal)
{
    constexpr int kFrames = 256;
    constexpr float kHostSignal = 0.125f;
    // Rendering uses up the ring, so each layout needs a player of its own; both start at the
    // file's first frame and stay in step.
    PresetPreviewPlayer stereoPlayer;
    PresetPreviewPlayer monoPlayer;
    stereoPlayer.Prepare(kFrames, 48000.0);
    monoPlayer.Prepare(kFrames, 48000.0);
    Open(stereoPlayer, sLoud);
    Open(monoPlayer, sLoud);

    Outputs stereo(2, kFrames);
    Outputs mono(1, kFrames);
    float peakLeft = 0.0f;
    float peakRight = 0.0f;
    // Forty blocks outlast the 24-block ramp, and their 10240 frames stay within the 20000 read
    // ahead, so neither player can run dry and fall out of step with the other.
    for (int block = 0; block < 40; ++block)
    {
        stereo.Fill(kHostSignal);
        mono.Fill(kHostSignal);
        RenderBlocks(stereoPlayer, stereo, kFrames, 1);
        RenderBlocks(monoPlayer, mono, kFrames, 1);
        for (int i = 0; i < kFrames; ++i)
        {
            const float left = stereo.mData[0][i] - kHostSignal;
            const float right = stereo.mData[1][i] - kHostSignal;
            ASSERT_NEAR(mono.mData[0][i] - kHostSignal, 0.5f * (left + right), 1e-6f) << block << ":" << i;
        }
        peakLeft = std::max(peakLeft, stereo.Peak(0) - kHostSignal);
        peakRight = std::max(peakRight, stereo.Peak(1) - kHostSignal);
    }
    // Full gain reached; the channels keep their own levels.
    EXPECT_EQ(stereoPlayer.GetGain(), 1.0f);
    EXPECT_NEAR(peakLeft, kLoudLeft, 0.05f);
    EXPECT_NEAR(peakRight, kLoudRight, 0.05f);
}

TEST_F(PresetPreviewPlayerTest, RampsInAndOutOverTwentyFourBlocksThenTheTimerReleasesTheSource)
{
    constexpr int kFrames = 128;
    PresetPreviewPlayer player;
    player.Prepare(kFrames, 48000.0);
    Open(player, sLoud);
    Outputs out(2, kFrames);

    RenderBlocks(player, out, kFrames, 1);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_FLOAT_EQ(player.GetGain(), 1.0f / kRampBlocks);
    RenderBlocks(player, out, kFrames, kRampBlocks - 2);
    EXPECT_LT(player.GetGain(), 1.0f);
    RenderBlocks(player, out, kFrames, 1);
    EXPECT_EQ(player.GetGain(), 1.0f);
    EXPECT_TRUE(player.OnPreviewTimer()) << "playing: the timer goes on";

    player.OpenUrl(false);
    RenderBlocks(player, out, kFrames, 5);
    const float afterFive = player.GetGain();
    EXPECT_FLOAT_EQ(afterFive, 1.0f - 5.0f / kRampBlocks);
    // A second stop neither restarts nor shortens the ramp.
    player.OpenUrl(false);
    RenderBlocks(player, out, kFrames, 1);
    EXPECT_FLOAT_EQ(player.GetGain(), 1.0f - 6.0f / kRampBlocks);
    // 17 more make 23 steps down; at 1 / 24 the sound still counts as playing, and the 24th block
    // ends it.
    RenderBlocks(player, out, kFrames, kRampBlocks - 7);
    EXPECT_TRUE(player.IsPlaying());
    RenderBlocks(player, out, kFrames, 1);
    EXPECT_EQ(player.GetGain(), 0.0f);
    EXPECT_FALSE(player.IsPlaying());

    // Render reports the end but destroys nothing; the source stays until the timer releases it on
    // the message thread.
    EXPECT_TRUE(player.HasSource());
    EXPECT_FALSE(player.OnPreviewTimer()) << "finished: the timer stops";
    EXPECT_FALSE(player.HasSource());

    // Idle: nothing is added any more, and a further stop changes nothing.
    player.OpenUrl(false);
    out.Fill(0.0f);
    RenderBlocks(player, out, kFrames, 3);
    EXPECT_EQ(out.Peak(0), 0.0f);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(player.OnPreviewTimer());
}

TEST_F(PresetPreviewPlayerTest, NewUrlWhilePlayingSwitchesAtTheNextBlockWithTheGainContinuing)
{
    constexpr int kFrames = 256;
    PresetPreviewPlayer player;
    player.Prepare(kFrames, 48000.0);
    Open(player, sLoud);
    Outputs out(2, kFrames);
    RenderBlocks(player, out, kFrames, 10);
    // The ten blocks are summed here. A block holds 256 / 48 = 5 1/3 periods of the tone, so
    // neighbouring blocks meet a third of a period apart and largely cancel instead of growing
    // with the count.
    EXPECT_GT(out.Peak(0), 0.15f);

    Open(player, sQuiet);
    out.Fill(0.0f);
    // At gain 11 / 24 the loud sound would peak near 0.23, the quiet one at about 0.023.
    RenderBlocks(player, out, kFrames, 1);
    EXPECT_FLOAT_EQ(player.GetGain(), 11.0f / kRampBlocks);
    // Only the new sound (its decoder's start-up silence first): well below
    // the old one at this gain, and not silent.
    EXPECT_LT(out.Peak(0), kQuiet);
    RenderBlocks(player, out, kFrames, 8);
    EXPECT_LT(out.Peak(0), kQuiet * 1.2f);
    EXPECT_GT(out.Peak(0), kQuiet * 0.2f);

    // The old source is released while the new one plays.
    EXPECT_TRUE(player.OnPreviewTimer());
    EXPECT_TRUE(player.IsPlaying());
    RenderBlocks(player, out, kFrames, kRampBlocks - 19);
    EXPECT_EQ(player.GetGain(), 1.0f);
}

TEST_F(PresetPreviewPlayerTest, ServerErrorWithTextBodyLogsTheStatusAndPlaysNothing)
{
    Support::NotFoundServer server;
    Support::CapturingLogSink log;
    const std::string url = server.Url("/previews/demo.mp3");
    PresetPreviewPlayer player;
    player.Prepare(64, 48000.0);
    player.SetUrl(url);
    // The log is checked with no wait, so the failure has to be reported before OpenUrl returns.
    player.OpenUrl(true);

    EXPECT_TRUE(log.Contains("Cannot read audio stream from url " + url + " | Error code: 404")) << log.Count();
    Outputs out(2, 64);
    RenderBlocks(player, out, 64, 2);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(player.HasSource());
}

TEST_F(PresetPreviewPlayerTest, MissingFileStopsSilently)
{
    Support::CapturingLogSink log;
    PresetPreviewPlayer player;
    player.Prepare(64, 48000.0);
    player.SetUrl(Support::FileUrl(sFolder->Path() + "/absent.mp3"));
    player.OpenUrl(true);
    EXPECT_FALSE(log.Contains("Cannot read audio stream"));
    EXPECT_FALSE(player.HasSource());
}

/** Frequency of channel 0 from its rising zero crossings (interpolated). */
double MeasureFrequency(const std::vector<float>& signal, double sampleRate)
{
    // Negative means no crossing yet; a real position is never below 0.
    double first = -1.0;
    double last = -1.0;
    int crossings = 0;
    for (std::size_t i = 1; i < signal.size(); ++i)
    {
        // Strictly below and then at or above zero, so a sample of exactly 0 counts once and the
        // divisor below cannot be 0.
        if (signal[i - 1] < 0.0f && signal[i] >= 0.0f)
        {
            // Where the line between the two samples meets zero: -0.25 followed by 0.75 gives
            // -0.25 / -1 = 0.25 past the first.
            const double at = static_cast<double>(i - 1) + signal[i - 1] / (signal[i - 1] - signal[i]);
            if (first < 0.0)
                first = at;
            last = at;
            ++crossings;
        }
    }
    // n crossings enclose n - 1 periods: 11 crossings over 480 frames at 48 kHz give 10 × 48000 /
    // 480 = 1000 Hz.
    return crossings < 2 ? 0.0 : (crossings - 1) * sampleRate / (last - first);
}

TEST_F(PresetPreviewPlayerTest, PlaysAtItsOwnPitchAtTheHostRate)
{
    struct Case
    {
        double hostRate;
    };
    // The file is at 48 kHz, 48 frames per period. Played without resampling it would measure
    // 918.75 Hz at 44100 and 2000 Hz at 96000.
    for (const Case& c : {Case{44100.0}, Case{48000.0}, Case{96000.0}})
    {
        SCOPED_TRACE(c.hostRate);
        constexpr int kFrames = 512;
        PresetPreviewPlayer player;
        player.Prepare(kFrames, c.hostRate);
        // 70 blocks take 35840 frames, so 40000 read ahead rule out gaps that would shift the
        // crossings.
        Open(player, sLoud, 40000);
        Outputs out(2, kFrames);
        std::vector<float> rendered;
        for (int block = 0; block < 70; ++block)
        {
            out.Fill(0.0f);
            RenderBlocks(player, out, kFrames, 1);
            rendered.insert(rendered.end(), out.mData[0].begin(), out.mData[0].end());
        }
        // Past the decoder's start-up silence.
        rendered.erase(rendered.begin(), rendered.begin() + 4096);
        EXPECT_NEAR(MeasureFrequency(rendered, c.hostRate), 1000.0, 2.0);
    }
}

TEST_F(PresetPreviewPlayerTest, AudioThreadNeitherAllocatesNorLocksOverTwoThousandBlocks)
{
    constexpr int kFrames = 64;
    PresetPreviewPlayer player;
    player.Prepare(kFrames, 48000.0);
    Open(player, sLoud);
    Outputs out(2, kFrames);
    Outputs mono(1, kFrames);
    {
        // Swap-in, ramp and steady play.
        Support::ScopedCountingThread counting;
        RenderBlocks(player, out, kFrames, 1000);
        RenderBlocks(player, mono, kFrames, 10);
        EXPECT_EQ(counting.Allocations(), 0);
        if (Support::ScopedCountingThread::LocksCounted())
        {
            EXPECT_EQ(counting.Locks(), 0);
        }
    }
    EXPECT_TRUE(player.IsPlaying());
    // Called between the two counted stretches, as the ban on allocations and locks binds Render
    // alone.
    player.OpenUrl(false);
    {
        // Ramp out, finish and idle.
        Support::ScopedCountingThread counting;
        // 24 blocks fade out; the other 966 run with nothing to play.
        RenderBlocks(player, out, kFrames, 990);
        EXPECT_EQ(counting.Allocations(), 0);
        if (Support::ScopedCountingThread::LocksCounted())
        {
            EXPECT_EQ(counting.Locks(), 0);
        }
    }
    EXPECT_FALSE(player.IsPlaying());
}

} // namespace
} // namespace Corvane::WrapperLib

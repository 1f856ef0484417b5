// The spectrum analysis on generated signals through a registered feedback
// stream: frame and hop sizes, smoothing, the frequency axis with its grid
// and labels, the band peaks of a sine, the decay of silence.

#include "jucecorvanelib/src/widgets/analyser/AnalyserAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using Corvane::JuceCorvaneLib::SpectrumAnalysis;
using Corvane::WrapperLib::FeedbackStream;
using Corvane::WrapperLib::MakeRegisteredFeedbackStream;
using Corvane::WrapperLib::RegisteredFeedbackStream;

namespace
{
constexpr float kRate = 48000.0f;

struct SpectrumAnalysisTest : ::testing::Test
{
    SpectrumAnalysisTest() { mStream->SetSampleRate(kRate); }

    void Prepare(std::size_t points, std::uint64_t window = 4096)
    {
        mAnalysis.GetSettings().mWindowSize = window;
        mAnalysis.SetChannelCount(1);
        mAnalysis.ResizeDisplayPoints(points);
        mAnalysis.SetupAnalysis(kRate);
        mAnalysis.SetStream(0, mStream.get());
    }

    /** Writes the samples in pieces the ring holds, pulling after each;
        returns how many pulls completed a frame. */
    int Feed(const std::vector<float>& samples, std::size_t piece)
    {
        int frames = 0;
        for (std::size_t at = 0; at < samples.size(); at += piece)
        {
            const std::size_t count = std::min(piece, samples.size() - at);
            EXPECT_EQ(mStream->TryWrite(samples.data() + at, count), count);
            frames += mAnalysis.PullStreams() ? 1 : 0;
        }
        return frames;
    }

    std::vector<float> Sine(float frequency, std::size_t count)
    {
        std::vector<float> samples(count);
        const double pi = std::acos(-1.0);
        for (std::size_t i = 0; i < count; ++i, ++mPhase)
            samples[i] = static_cast<float>(std::sin(2.0 * pi * frequency * static_cast<double>(mPhase) / kRate));
        return samples;
    }

    RegisteredFeedbackStream mStream = MakeRegisteredFeedbackStream();
    SpectrumAnalysis mAnalysis;
    std::uint64_t mPhase = 0;
};
} // namespace

TEST(SpectrumAnalysisSetUp, TheWindowFollowsTheSampleRateByPowersOfTwo)
{
    const std::pair<float, std::uint64_t> cases[] = {
        {44100.0f, 16384}, {48000.0f, 16384}, {96000.0f, 32768}, {192000.0f, 65536}, {22050.0f, 16384}};
    for (const auto& [rate, size] : cases)
    {
        SpectrumAnalysis analysis;
        analysis.GetSettings().mWindowFollowsSampleRate = true;
        analysis.SetupAnalysis(rate);
        EXPECT_EQ(analysis.GetFFTSize(), size) << rate;
    }
    SpectrumAnalysis fixed;
    fixed.SetupAnalysis(96000.0f);
    EXPECT_EQ(fixed.GetFFTSize(), 16384u);
    fixed.SetupAnalysis(0.0f);
    EXPECT_EQ(fixed.GetSampleRate(), 96000.0f) << "a rate of 0 leaves the analysis as it was";
}

TEST(SpectrumAnalysisSetUp, TheHopComesFromTheOverlapTheHopTimeOrHalfTheFrame)
{
    struct Case
    {
        float mOverlap;
        float mHopMs;
        std::uint64_t mHop;
    };
    const Case cases[] = {{4.0f, -1.0f, 4096}, {-1.0f, -1.0f, 8192}, {-1.0f, 10.0f, 480},
                          {-1.0f, 1000.0f, 16384}, {-1.0f, 0.0f, 1}};
    for (const Case& c : cases)
    {
        SpectrumAnalysis analysis;
        analysis.GetSettings().mOverlapFactor = c.mOverlap;
        analysis.GetSettings().mHopSizeMs = c.mHopMs;
        analysis.SetupAnalysis(kRate);
        EXPECT_EQ(analysis.GetHopSize(), c.mHop) << c.mOverlap << " " << c.mHopMs;
    }
}

TEST(SpectrumAnalysisSetUp, SmoothingUsesTheRealFrameIntervalWithoutAHopTime)
{
    SpectrumAnalysis analysis;
    analysis.ResizeDisplayPoints(100);
    analysis.SetupAnalysis(kRate); // N 16384, hop 8192, 70 ms
    EXPECT_NEAR(analysis.GetAlpha(), 0.9953f, 1e-4f);
    analysis.GetSettings().mHopSizeMs = 10.0f;
    analysis.SetupAnalysis(kRate);
    EXPECT_NEAR(analysis.GetAlpha(), 1.0f - std::exp(-2.2f / 7.0f), 1e-6f);
}

TEST(SpectrumAnalysisAxis, ALinearAxisHasALabelEveryFiveKilohertzAndLinesBetween)
{
    SpectrumAnalysis analysis;
    analysis.GetSettings().mLogAxis = false;
    analysis.GetSettings().mMinFrequency = 20.0f;
    analysis.GetSettings().mMaxFrequency = 20000.0f;
    analysis.ResizeDisplayPoints(500);
    analysis.SetupAnalysis(kRate);
    EXPECT_EQ(analysis.GetLabelTexts(), (std::vector<std::string>{"5kHz", "10kHz", "15kHz", "20kHz"}));
    EXPECT_EQ(analysis.GetLineXs().size(), 16u);
    const float scale = 500.0f / (20000.0f - 20.0f);
    EXPECT_NEAR(analysis.GetLineXs()[4], (6000.0f - 20.0f) * scale, 1e-3f) << "5 kHz has a label, no line";
    EXPECT_FLOAT_EQ(analysis.FrequencyToX(20.0f), 0.0f);
    EXPECT_FLOAT_EQ(analysis.FrequencyToX(20000.0f), 499.0f);
}

TEST(SpectrumAnalysisAxis, ALogAxisHasLinesBetweenDecadesAndGapsUnderTheLabels)
{
    SpectrumAnalysis analysis;
    analysis.GetSettings().mMinFrequency = 20.0f;
    analysis.GetSettings().mMaxFrequency = 20000.0f;
    analysis.ResizeDisplayPoints(600);
    analysis.SetupAnalysis(kRate);
    ASSERT_EQ(analysis.GetLineXs().size(), 27u);
    EXPECT_EQ(analysis.GetLabelTexts(), (std::vector<std::string>{"100Hz", "1kHz", "10kHz"}));
    // 30..90, 200..900, 2000..9000, 20000..50000 Hz; 80, 90, 800, 900, 8000, 9000 stop short.
    std::vector<std::size_t> gaps;
    for (std::size_t i = 0; i < analysis.GetLineLabelGaps().size(); ++i)
        if (analysis.GetLineLabelGaps()[i] != 0.0f)
            gaps.push_back(i);
    EXPECT_EQ(gaps, (std::vector<std::size_t>{5, 6, 13, 14, 21, 22}));
    EXPECT_NEAR(analysis.GetLineXs()[7], analysis.FrequencyToX(200.0f), 1e-3f);
    EXPECT_GT(analysis.GetLineXs()[26], 600.0f) << "lines past the top stay in the list";
    EXPECT_FLOAT_EQ(analysis.FrequencyToX(20.0f), 0.0f);
    EXPECT_NEAR(analysis.GetPointFrequencies().back(), 20000.0f, 20000.0f * 1e-3f);
}

TEST(SpectrumAnalysisAxis, AnAxisEndingWhereItBeginsHasNoPoints)
{
    SpectrumAnalysis analysis;
    analysis.GetSettings().mMinFrequency = 5000.0f;
    analysis.GetSettings().mMaxFrequency = 100.0f;
    analysis.SetChannelCount(1);
    analysis.ResizeDisplayPoints(300);
    analysis.SetupAnalysis(kRate);
    EXPECT_FALSE(analysis.HasAxis());
    EXPECT_TRUE(analysis.GetLineXs().empty());

    SpectrumAnalysis empty;
    empty.SetupAnalysis(kRate);
    EXPECT_FALSE(empty.HasAxis()) << "no display points";
    EXPECT_TRUE(empty.GetPointFrequencies().empty());
}

TEST_F(SpectrumAnalysisTest, ASineAtABinPeaksAtThePointOfItsFrequency)
{
    Prepare(400);
    const float frequency = 100.0f * kRate / 4096.0f; // 1171.875 Hz
    EXPECT_GT(Feed(Sine(frequency, 4096 * 6), 2048), 0);
    const auto& db = mAnalysis.GetChannel(0).mDb;
    const std::size_t peak = static_cast<std::size_t>(std::max_element(db.begin(), db.end()) - db.begin());
    EXPECT_EQ(peak, static_cast<std::size_t>(std::lround(mAnalysis.FrequencyToX(frequency))));
    EXPECT_NEAR(db[peak], 0.0f, 0.5f) << "a full-scale sine reads 0 dB";
    EXPECT_TRUE(mAnalysis.GetChannel(0).mHasData);
}

TEST_F(SpectrumAnalysisTest, SilenceDecaysEachPointByOneMinusAlphaPerFrameUntilNothingIsLeft)
{
    Prepare(200);
    Feed(Sine(3000.0f, 4096 * 4), 2048);
    Feed(std::vector<float>(4096, 0.0f), 2048); // the frames still holding the sine
    SpectrumAnalysis::Channel& channel = mAnalysis.GetChannel(0);
    const float keep = 1.0f - mAnalysis.GetAlpha();
    int frames = 0;
    while (channel.mHasData && frames < 1000)
    {
        const std::vector<float> before = channel.mSmoothed;
        ASSERT_EQ(Feed(std::vector<float>(2048, 0.0f), 2048), 1);
        for (std::size_t j = 0; j < before.size(); j += 37)
            ASSERT_FLOAT_EQ(channel.mSmoothed[j], before[j] * keep) << j;
        ++frames;
    }
    EXPECT_GT(frames, 1);
    EXPECT_FALSE(channel.mHasData);
    EXPECT_TRUE(std::all_of(channel.mDb.begin(), channel.mDb.end(), [](float v) { return v == -300.0f; }));
}

TEST_F(SpectrumAnalysisTest, ShowingAHiddenChannelForgetsItsSmoothing)
{
    Prepare(200);
    Feed(Sine(3000.0f, 4096 * 3), 2048);
    SpectrumAnalysis::Channel& channel = mAnalysis.GetChannel(0);
    const std::vector<float> shown = channel.mSmoothed;
    mAnalysis.DisplayChannel(0, true); // already shown: nothing
    mAnalysis.DisplayChannel(4, true); // no such channel
    EXPECT_EQ(channel.mSmoothed, shown);

    mAnalysis.DisplayChannel(0, false);
    Feed(Sine(3000.0f, 4096), 2048); // hidden: not analysed
    EXPECT_EQ(channel.mSmoothed, shown);
    mAnalysis.DisplayChannel(0, true);
    EXPECT_TRUE(std::all_of(channel.mSmoothed.begin(), channel.mSmoothed.end(), [](float v) { return v == 0.0f; }));
}

TEST_F(SpectrumAnalysisTest, AStreamTheRegistryDoesNotKnowIsNeverPulled)
{
    Prepare(200);
    FeedbackStream loose; // not registered
    loose.SetSampleRate(kRate);
    const std::vector<float> samples = Sine(1000.0f, 4096);
    loose.TryWrite(samples.data(), samples.size());
    mAnalysis.SetStream(0, &loose);
    EXPECT_FALSE(mAnalysis.PullStreams());
    EXPECT_EQ(loose.mRing->FreeRoom(), loose.mRing->GetCapacity() - 1 - samples.size()) << "left unread";

    mAnalysis.SetStream(0, mStream.get()); // a rate change replaces the ring; the next pull reads the new one
    mStream->SetSampleRate(96000.0f);
    EXPECT_EQ(Feed(Sine(1000.0f, 8192), 4096), 2);
}

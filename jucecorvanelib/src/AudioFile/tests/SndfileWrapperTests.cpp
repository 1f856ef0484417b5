/*
 * Checks SndfileWrapper against small WAV files written into a temporary folder, with sample
 * values that 16 bits hold exactly where samples are compared for equality. The tests share one
 * SoundFile in the fixture and cover limits, channel counts, reopening and logging. Leaks are
 * found by counting the open descriptors of the process, which needs Linux's /proc.
 */
#include "jucecorvanelib/src/AudioFile/SndfileWrapper.h"
#include "jucecorvanelib/src/AudioFile/tests/SampleFiles.h"

#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using Corvane::SndfileWrapper;
using Corvane::SoundFile;
using namespace Corvane::Test;

namespace
{

// The directory iterator has a descriptor of its own open while it counts, so a single result is
// one too high; only the comparison of two results has a meaning.
std::size_t OpenDescriptors()
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

class SndfileReader : public ::testing::Test
{
protected:
    // SoundFile does not close itself. This body runs before the members are destroyed, so the
    // file is closed while its folder still exists.
    ~SndfileReader() override { SndfileWrapper::Close(file); }

    TempFolder folder;
    SoundFile file;
};

TEST_F(SndfileReader, ReadsStereoUpToTheTimeLimitOrWhole)
{
    const std::string path = folder / "stereo.wav";
    // Two seconds of sound: left is constant, right is -0.25 on even frames and 0.25 on odd ones,
    // so swapped or shifted channels show up.
    WriteWav(path, 2, 44100, 88200, [](long f, int c) { return c == 0 ? 0.5f : (f % 2 == 0 ? -0.25f : 0.25f); });

    struct Case
    {
        std::uint64_t limit;
        std::size_t frames;
    };
    // 500 ms at 44100 Hz are 22050 frames; 0 means no limit; 5000 ms would be 220500 frames and is
    // cut to the 88200 in the file.
    for (const Case& c : {Case{500, 22050}, Case{0, 88200}, Case{5000, 88200}})
    {
        // Opening again puts the read position back to the first frame.
        ASSERT_TRUE(SndfileWrapper::Open(file, path));
        std::vector<float> left, right;
        EXPECT_TRUE(SndfileWrapper::ReadAll(file, left, right, c.limit)) << c.limit;
        ASSERT_EQ(left.size(), c.frames);
        ASSERT_EQ(right.size(), c.frames);
        EXPECT_EQ(left.front(), 0.5f);
        EXPECT_EQ(left.back(), 0.5f);
        EXPECT_EQ(right[0], -0.25f);
        // The last index, 22049 or 88199, is odd in all three cases, hence 0.25.
        EXPECT_EQ(right[c.frames - 1], 0.25f);
    }
}

TEST_F(SndfileReader, ReadsMonoIntoTheLeftVectorOnly)
{
    const std::string path = folder / "ramp.wav";
    WriteRampWav(path, 48000, 1000);
    ASSERT_TRUE(SndfileWrapper::Open(file, path));
    // The value in right is a marker: a mono read must leave it alone.
    std::vector<float> left, right{3.0f};
    EXPECT_TRUE(SndfileWrapper::ReadAll(file, left, right, 0));
    ASSERT_EQ(left.size(), 1000u);
    EXPECT_EQ(left[999], 999.0f / 32768.0f);
    EXPECT_EQ(right, std::vector<float>{3.0f});
}

TEST_F(SndfileReader, RefusesMoreThanTwoChannelsLeavingTheVectors)
{
    const std::string path = folder / "three.wav";
    WriteConstantWav(path, 44100, 100, {0.1f, 0.2f, 0.3f});
    ASSERT_TRUE(SndfileWrapper::Open(file, path));
    // Filled beforehand to show that the refusal comes before the vectors are resized.
    std::vector<float> left(4, 7.0f), right(4, 7.0f);
    EXPECT_FALSE(SndfileWrapper::ReadAll(file, left, right, 0));
    EXPECT_EQ(left, std::vector<float>(4, 7.0f));
    EXPECT_EQ(right, std::vector<float>(4, 7.0f));
}

TEST_F(SndfileReader, OneVectorGivenForBothChannelsKeepsTheRightChannel)
{
    const std::string path = folder / "stereo.wav";
    WriteConstantWav(path, 44100, 1500, {0.5f, -0.25f});
    ASSERT_TRUE(SndfileWrapper::Open(file, path));
    std::vector<float> both;
    // Both references name the same vector, and in every frame the right sample overwrites the
    // left one. 1500 frames also take the read through two full blocks and a partial one of 476.
    EXPECT_TRUE(SndfileWrapper::ReadAll(file, both, both, 0));
    EXPECT_EQ(both, std::vector<float>(1500, -0.25f));
}

TEST_F(SndfileReader, AnEmptyPathClosesTheOpenFileAndKeepsItsInfo)
{
    const std::string path = folder / "a.wav";
    WriteConstantWav(path, 22050, 300, {0.0f});
    ASSERT_TRUE(SndfileWrapper::Open(file, path));
    EXPECT_TRUE(SndfileWrapper::Open(file, ""));
    EXPECT_EQ(file.handle, nullptr);
    // The info still describes the closed file, so a non-zero frame count does not mean that a
    // file is open.
    EXPECT_EQ(file.info.frames, 300);
    EXPECT_EQ(file.info.samplerate, 22050);
}

TEST_F(SndfileReader, ASecondOpenClosesTheFirstFile)
{
    const std::string a = folder / "a.wav";
    const std::string b = folder / "b.wav";
    WriteConstantWav(a, 44100, 10, {0.0f});
    WriteConstantWav(b, 48000, 20, {0.0f, 0.0f});
    // The baseline, taken while the fixture holds no open file.
    const std::size_t closed = OpenDescriptors();
    ASSERT_TRUE(SndfileWrapper::Open(file, a));
    const std::size_t one = OpenDescriptors();
    ASSERT_GT(one, closed);
    ASSERT_TRUE(SndfileWrapper::Open(file, b));
    // Had the first file stayed open, the count would be one higher here.
    EXPECT_EQ(OpenDescriptors(), one);
    EXPECT_EQ(file.info.frames, 20);
    EXPECT_EQ(file.info.channels, 2);
    SndfileWrapper::Close(file);
    EXPECT_EQ(OpenDescriptors(), closed);
}

TEST_F(SndfileReader, LogsTheOpenAndTheLibrarysErrorText)
{
    const std::string good = folder / "good.wav";
    WriteConstantWav(good, 44100, 10, {0.0f});
    Corvane::CLog::GetInstance().SetCategoryLevel("audio_engine", Corvane::CLog::kDebug);
    {
        // This sink ends with the block, so the error case below starts with an empty capture.
        CapturingLogSink log;
        ASSERT_TRUE(SndfileWrapper::Open(file, good));
        EXPECT_EQ(CategoryLevelMessages(log),
                  std::vector<std::string>{"audio_engine | notice | libsndfile: Opened sample file " + good});
    }

    CapturingLogSink log;
    EXPECT_FALSE(SndfileWrapper::Open(file, folder / "missing.wav"));
    EXPECT_EQ(file.handle, nullptr);
    const std::string text = SndfileWrapper::LastError();
    EXPECT_FALSE(text.empty());
    const std::vector<std::string> lines = CategoryLevelMessages(log);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("audio_engine | error | ", 0), 0u) << lines[0];
    const std::string expected = "libsndfile error: " + text;
    // Only the start and the end of the line are compared, which leaves room for what the located
    // log macro puts between them.
    EXPECT_EQ(lines[0].substr(lines[0].size() - expected.size()), expected);

    SndfileWrapper::Close(file);
    // Closing a SoundFile that is not open logs nothing, so the failed open's line is still the
    // only one.
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(SndfileReader, ATextFileIsNoSample)
{
    TempFolder other;
    const std::string path = other.WriteFile("x.wav", "this is not audio");
    EXPECT_FALSE(SndfileWrapper::Open(file, path));
    // "No Error." is libsndfile's text when nothing has failed, so another text proves that a
    // reason was recorded.
    EXPECT_NE(std::string(SndfileWrapper::LastError()), "No Error.");
}

} // namespace

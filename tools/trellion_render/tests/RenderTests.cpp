// The built bundle, loaded through JUCE's VST3 hosting, plays a note.

#include "tools/trellion_render/OfflineRenderer.h"
#include "tools/trellion_render/WavWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace Corvane::Tools
{
namespace
{

TEST(RenderTest, MiddleCSoundsInTheBundle)
{
    RenderSettings settings;
    settings.mBundlePath = TRELLION_PLUGIN_BUNDLE;
    settings.mSampleRate = 48000.0;
    settings.mBlockSize = 64;
    settings.mSeconds = 0.75;
    settings.mNotes = {{60, 100, 0.0, 0.5}};
    const RenderResult result = OfflineRenderer::Render(settings);
    ASSERT_TRUE(result.mOk) << result.mError;
    ASSERT_EQ(result.mLeft.size(), 36000u);

    const std::string path = (std::filesystem::temp_directory_path() / "trellion_render_test.wav").string();
    std::string error;
    ASSERT_TRUE(WavWriter::Write(path, result.mLeft, result.mRight, 48000, error)) << error;
    EXPECT_GT(std::filesystem::file_size(path), 36000u * 8u);
    std::filesystem::remove(path);

    const AudioLevels whole = WavWriter::Measure(result.mLeft, result.mRight, 0, result.mLeft.size());
    EXPECT_TRUE(whole.mFinite);
    const AudioLevels during = WavWriter::Measure(result.mLeft, result.mRight, 0, 24000);
    EXPECT_GT(during.mRmsDb, -60.0);
    EXPECT_LE(whole.mPeakDb, 20.0 * std::log10(3.9810717));
}

TEST(RenderTest, ReportsAMissingBundle)
{
    RenderSettings settings;
    settings.mBundlePath = "/nonexistent/none.vst3";
    const RenderResult result = OfflineRenderer::Render(settings);
    EXPECT_FALSE(result.mOk);
    EXPECT_NE(result.mError.find("Trellion 3"), std::string::npos);
}

} // namespace
} // namespace Corvane::Tools

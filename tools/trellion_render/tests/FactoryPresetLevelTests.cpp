// The factory content's headroom: every factory preset, and the plug-in as
// it starts, plays a held eight-note chord through the bundle with its peak
// between -6 and -1 dBFS, so that a chord neither clips nor sounds faint.

#include "tools/trellion_render/OfflineRenderer.h"
#include "tools/trellion_render/WavWriter.h"

#include <gtest/gtest.h>

#include "testsupport/TempFolder.h"

#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

namespace Corvane::Tools
{
namespace
{

/** The plug-in's user folders in a temporary folder. */
class UserFolders : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ::setenv("XDG_DATA_HOME", (mFolder / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (mFolder / "config").c_str(), 1);
    }

private:
    Corvane::Test::TempFolder mFolder;
};

[[maybe_unused]] UserFolders* const gUserFolders =
    static_cast<UserFolders*>(::testing::AddGlobalTestEnvironment(new UserFolders));

constexpr double kLowestPeakDb = -6.0;
constexpr double kHighestPeakDb = -1.0;

/** C3 to C5: C, E, G and B of the third octave, then C, E and G of the
    fourth and C5, at velocity 100, held for three seconds and released. */
std::vector<RenderNote> HeldChord()
{
    std::vector<RenderNote> notes;
    for (int key : {48, 52, 55, 59, 60, 64, 67, 72})
        notes.push_back({key, 100, 0.0, 3.0});
    return notes;
}

/** A factory preset by name (empty: the plug-in as it starts) at a host rate. */
class FactoryPresetLevel : public ::testing::TestWithParam<std::tuple<std::string, double>>
{
};

TEST_P(FactoryPresetLevel, AHeldChordPeaksWithHeadroom)
{
    const auto& [preset, rate] = GetParam();
    RenderSettings settings;
    settings.mBundlePath = TRELLION_PLUGIN_BUNDLE;
    settings.mSampleRate = rate;
    settings.mBlockSize = 64;
    settings.mSeconds = 4.5;
    settings.mNotes = HeldChord();
    if (!preset.empty())
        settings.mPresetPath = std::string(TRELLION_FACTORY_PRESETS) + "/Trellion 3/Factory/Essentials/" + preset;
    const RenderResult result = OfflineRenderer::Render(settings);
    ASSERT_TRUE(result.mOk) << result.mError;
    const AudioLevels levels = WavWriter::Measure(result.mLeft, result.mRight, 0, result.mLeft.size());
    ASSERT_TRUE(levels.mFinite);
    EXPECT_GE(levels.mPeakDb, kLowestPeakDb) << "rms " << levels.mRmsDb << " dBFS";
    EXPECT_LE(levels.mPeakDb, kHighestPeakDb) << "rms " << levels.mRmsDb << " dBFS";
}

INSTANTIATE_TEST_SUITE_P(Essentials, FactoryPresetLevel,
                         ::testing::Combine(::testing::Values("", "Init", "Warm Bass", "Phased Pad", "Bright Lead",
                                                              "Pluck", "FM Bell", "Sync Lead", "Arpeggio", "Noise Hit",
                                                              "Resonator Texture", "Formant Voice", "Delay Pluck",
                                                              "Chorus Strings"),
                                            ::testing::Values(44100.0, 48000.0, 96000.0)),
                         [](const ::testing::TestParamInfo<std::tuple<std::string, double>>& info) {
                             const std::string& preset = std::get<0>(info.param);
                             std::string name = preset.empty() ? "AsItStarts" : preset;
                             for (char& c : name)
                                 if (c == ' ')
                                     c = '_';
                             return name + "_" + std::to_string(static_cast<int>(std::get<1>(info.param)));
                         });

} // namespace
} // namespace Corvane::Tools

// The built bundle, loaded through JUCE's VST3 hosting, plays a note.

#include "tools/trellion_render/OfflineRenderer.h"
#include "tools/trellion_render/WavWriter.h"

#include <gtest/gtest.h>

#include "testsupport/TempFolder.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::Tools
{
namespace
{

/** The plug-in's user folders in a temporary folder, for every test here. */
class UserFolders : public ::testing::Environment
{
public:
    void SetUp() override { Use(mFolder); }
    /** Points the user folders into a folder. */
    static void Use(const Corvane::Test::TempFolder& folder)
    {
        ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    }
    const Corvane::Test::TempFolder& Folder() const { return mFolder; }

private:
    Corvane::Test::TempFolder mFolder;
};

UserFolders* const gUserFolders = static_cast<UserFolders*>(::testing::AddGlobalTestEnvironment(new UserFolders));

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

TEST(RenderTest, LongHostBlocksRenderWhatShortBlocksRender)
{
    // Offline renders come in blocks longer than the engines' own; the
    // phrase's notes fall inside the blocks, away from their starts.
    RenderSettings settings;
    settings.mBundlePath = TRELLION_PLUGIN_BUNDLE;
    settings.mSampleRate = 48000.0;
    settings.mSeconds = 2.0;
    settings.mNotes = OfflineRenderer::DemoPhrase();
    settings.mBlockSize = 512;
    const RenderResult reference = OfflineRenderer::Render(settings);
    ASSERT_TRUE(reference.mOk) << reference.mError;
    ASSERT_GT(WavWriter::Measure(reference.mLeft, reference.mRight, 0, reference.mLeft.size()).mRmsDb, -60.0);

    for (const int block : {4097, 8192, 16384})
    {
        SCOPED_TRACE(block);
        settings.mBlockSize = block;
        const RenderResult result = OfflineRenderer::Render(settings);
        ASSERT_TRUE(result.mOk) << result.mError;
        ASSERT_EQ(result.mLeft.size(), reference.mLeft.size());
        float worst = 0.0f;
        std::size_t at = 0;
        for (std::size_t i = 0; i < result.mLeft.size(); ++i)
        {
            const float difference = std::max(std::fabs(result.mLeft[i] - reference.mLeft[i]),
                                              std::fabs(result.mRight[i] - reference.mRight[i]));
            if (difference > worst)
                worst = difference, at = i;
        }
        EXPECT_LE(worst, 1e-5f) << "at frame " << at;
    }
}

/** A host's session of one instance at 48 kHz in blocks of 1024 samples:
    blocks of silence, or of notes at sample positions from the block's start. */
class HostSession
{
public:
    static constexpr int kBlock = 1024;

    explicit HostSession(juce::AudioPluginInstance& plugin) : mPlugin(plugin) {}

    /** The left channel of `blocks` blocks, the notes (key, start, end in
        samples) played in them. */
    std::vector<float> Play(int blocks, const std::vector<std::array<int, 3>>& notes = {})
    {
        juce::AudioBuffer<float> buffer(std::max(mPlugin.getTotalNumOutputChannels(), 2), kBlock);
        juce::MidiBuffer midi;
        std::vector<float> left;
        for (int b = 0; b < blocks; ++b)
        {
            midi.clear();
            for (const auto& [key, start, end] : notes)
            {
                if (start / kBlock == b)
                    midi.addEvent(juce::MidiMessage::noteOn(1, key, static_cast<juce::uint8>(100)), start % kBlock);
                if (end / kBlock == b)
                    midi.addEvent(juce::MidiMessage::noteOff(1, key), end % kBlock);
            }
            buffer.clear();
            mPlugin.processBlock(buffer, midi);
            left.insert(left.end(), buffer.getReadPointer(0), buffer.getReadPointer(0) + kBlock);
        }
        return left;
    }

private:
    juce::AudioPluginInstance& mPlugin;
};

TEST(RenderTest, AnExportAfterTheHostsResetRepeatsSampleForSample)
{
    // One voice (its oscillators run free through silence, as the voice mode
    // does), a delayed vibrato and a stereo echo: an export after the host's
    // reset (deactivated and activated again, or its resources released and
    // prepared again) gives the same samples, whatever played before it and
    // however many silent blocks the instance ran since.
    const juce::ScopedJuceInitialiser_GUI juce;
    RenderSettings settings;
    settings.mBundlePath = TRELLION_PLUGIN_BUNDLE;
    settings.mSampleRate = 48000.0;
    settings.mBlockSize = HostSession::kBlock;
    std::string error;
    const std::unique_ptr<juce::AudioPluginInstance> plugin = OfflineRenderer::CreatePlugin(settings, error);
    ASSERT_NE(plugin, nullptr) << error;
    ASSERT_TRUE(OfflineRenderer::RestorePreset(
        *plugin, std::string(TRELLION_FACTORY_PRESETS) + "/Trellion 3/Factory/Essentials/Bright Lead"));
    plugin->setNonRealtime(true);
    plugin->prepareToPlay(settings.mSampleRate, HostSession::kBlock);
    HostSession session(*plugin);
    // Notes away from the engine's block starts, the second over the first's echo.
    const std::vector<std::array<int, 3>> phrase = {{60, 480, 20000}, {67, 30001, 52000}};

    session.Play(37, phrase);
    plugin->reset();
    const std::vector<float> first = session.Play(90, phrase);
    ASSERT_GT(*std::max_element(first.begin(), first.end()), 0.05f);

    session.Play(5);
    plugin->reset();
    EXPECT_EQ(session.Play(90, phrase), first) << "after the reset";

    session.Play(11, phrase);
    plugin->releaseResources();
    plugin->prepareToPlay(settings.mSampleRate, HostSession::kBlock);
    EXPECT_EQ(session.Play(90, phrase), first) << "after resources released and prepared";

    // Without the reset the free-running voice carries on from before.
    session.Play(3);
    EXPECT_NE(session.Play(90, phrase), first);
    plugin->releaseResources();
}

/** Runs a command and gives its standard output and error, and its status. */
std::pair<std::string, int> RunCommand(const std::string& command)
{
    std::string output;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return {"cannot run " + command, -1};
    char buffer[4096];
    while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr)
        output += buffer;
    const int status = ::pclose(pipe);
    return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

std::string Quoted(const std::string& text)
{
    return "'" + text + "'";
}

TEST(RenderTest, TheMainJobRendersQuietlyOnAFreshMachine)
{
    // As ./scripts/run.sh runs it, for a user who never ran the plug-in.
    Corvane::Test::TempFolder home;
    UserFolders::Use(home);
    ::unsetenv("CORVANE_LOG_CONSOLE");
    const std::string tool = Quoted(TRELLION_RENDER_TOOL) + " --plugin " + Quoted(TRELLION_PLUGIN_BUNDLE);
    const auto [plain, plainStatus] = RunCommand(tool + " --out " + Quoted(home / "demo.wav"));
    const auto [preset, presetStatus] =
        RunCommand(tool + " --preset " + Quoted(TRELLION_DEMO_PRESET) + " --out " + Quoted(home / "demo-preset.wav"));
    for (const auto& [output, status] : {std::pair{plain, plainStatus}, std::pair{preset, presetStatus}})
    {
        EXPECT_EQ(status, 0) << output;
        for (const char* level : {" | error | ", " | except | ", " | assert | "})
            EXPECT_EQ(output.find(level), std::string::npos) << output;
        EXPECT_NE(output.find("peak "), std::string::npos) << output;
    }
    EXPECT_GT(std::filesystem::file_size(home / "demo.wav"), 44u);
    EXPECT_GT(std::filesystem::file_size(home / "demo-preset.wav"), 44u);
    EXPECT_NE(plain, preset) << "the preset changes the sound";
    // The plug-in wrote its log into the user's log folder, not into the terminal.
    EXPECT_TRUE(std::filesystem::exists(home / "data/Corvane/trellion_plugin/logs/trellion_plugin.log"));
    UserFolders::Use(gUserFolders->Folder());
}

} // namespace
} // namespace Corvane::Tools

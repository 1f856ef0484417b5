// The built bundle in JUCE's VST3 hosting, a host that never opens the
// editor: a restored state is in place when the host's call returns, and
// the host handing the same state to both sides of the instrument (as this
// hosting does) applies it once.

#include "testsupport/TempFolder.h"
#include "tools/trellion_render/tests/LinkedBundle.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

namespace
{
namespace fs = std::filesystem;

/** The built bundle linked into a folder of the test, with a logger
    configuration of its own: state lines into a file. */
std::string LinkBundle(const Corvane::Test::TempFolder& folder)
{
    const std::string linked = Corvane::Tools::Test::LinkBundle(folder, TRELLION_PLUGIN_BUNDLE);
    std::ofstream(Corvane::Tools::Test::ReplaceInLinkedBundle(linked, "Contents/Resources/log.conf"))
        << "output = host.log\nconsole = 0\nlevel.state = info\n";
    return linked;
}

/** The lines of the module's log file (in the user data folder the test
    program set) that contain the text. */
int CountLogLines(const std::string& text)
{
    const char* data = std::getenv("XDG_DATA_HOME");
    std::ifstream log(std::string(data != nullptr ? data : "") + "/Corvane/trellion_plugin/logs/host.log");
    int count = 0;
    for (std::string line; std::getline(log, line);)
        count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
}

TEST(JuceHostState, OneSetStateInformationAppliesTheStateOnceAndAtOnce)
{
    const juce::ScopedJuceInitialiser_GUI library;
    Corvane::Test::TempFolder folder;
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile(types, juce::String(LinkBundle(folder)));
    ASSERT_EQ(types.size(), 1);
    juce::String error;
    std::unique_ptr<juce::AudioPluginInstance> plugin = format.createInstanceFromDescription(*types[0], 48000.0, 64, error);
    ASSERT_NE(plugin, nullptr) << error;
    plugin->prepareToPlay(48000.0, 64);

    juce::AudioProcessorParameter* volume = nullptr;
    for (juce::AudioProcessorParameter* parameter : plugin->getParameters())
        if (parameter->getName(64) == "Amplifier 1 Level")
            volume = parameter;
    ASSERT_NE(volume, nullptr);

    volume->setValue(0.2f);
    juce::MemoryBlock quiet;
    plugin->getStateInformation(quiet);
    volume->setValue(0.9f);
    const int applied = CountLogLines("[setState] Bank:");
    const int recognised = CountLogLines("[setState] the state just applied again");

    plugin->setStateInformation(quiet.getData(), static_cast<int>(quiet.getSize()));
    EXPECT_EQ(CountLogLines("[setState] Bank:") - applied, 1) << "one application";
    EXPECT_EQ(CountLogLines("[setState] the state just applied again") - recognised, 1)
        << "the second hand-over of the same bytes";
    EXPECT_NEAR(volume->getValue(), 0.2f, 1e-6f) << "in place when the call returned";

    // Another state applies again.
    volume->setValue(0.5f);
    plugin->setStateInformation(quiet.getData(), static_cast<int>(quiet.getSize()));
    EXPECT_EQ(CountLogLines("[setState] Bank:") - applied, 2);
    EXPECT_NEAR(volume->getValue(), 0.2f, 1e-6f);
    plugin->releaseResources();
}
} // namespace

TEST(JuceHostState, ARestoreWinsOverAValueABackgroundThreadSetJustBefore)
{
    // As a validator's state test does it, while the host's audio thread
    // renders: a parameter set from another thread, the saved state
    // restored on the message thread, the value read back.
    const juce::ScopedJuceInitialiser_GUI library;
    Corvane::Test::TempFolder folder;
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile(types, juce::String(LinkBundle(folder)));
    ASSERT_EQ(types.size(), 1);
    juce::String error;
    std::unique_ptr<juce::AudioPluginInstance> plugin = format.createInstanceFromDescription(*types[0], 48000.0, 64, error);
    ASSERT_NE(plugin, nullptr) << error;
    plugin->prepareToPlay(48000.0, 64);

    juce::AudioProcessorParameter* tune = nullptr;
    for (juce::AudioProcessorParameter* parameter : plugin->getParameters())
        if (parameter->getName(64) == "Master Tune")
            tune = parameter;
    ASSERT_NE(tune, nullptr);
    tune->setValue(0.151438f);
    juce::MemoryBlock saved;
    plugin->getStateInformation(saved);

    std::atomic<bool> stop{false};
    std::thread audio([&] {
        juce::AudioBuffer<float> buffer(2, 64);
        juce::MidiBuffer midi;
        while (!stop.load())
        {
            buffer.clear();
            plugin->processBlock(buffer, midi);
        }
    });
    int wrong = 0;
    float last = 0.0f;
    juce::Random random(0x3904e5b);
    for (int round = 0; round < 1000; ++round)
    {
        const float value = 0.5f + 0.5f * random.nextFloat();
        std::thread background([&] { tune->setValue(value); });
        background.join();
        plugin->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
        last = tune->getValue();
        if (std::abs(last - 0.151438f) > 1e-4f)
            ++wrong;
    }
    stop = true;
    audio.join();
    EXPECT_EQ(wrong, 0) << "last read " << last;
    plugin->releaseResources();
}

// Eight instances of the bundle's plug-in in one host, as a session holds
// them: they read the product's content once and share it, and each keeps
// its own parameters, state and sound. A state from each restores to itself
// and every render equals, bit for bit, the render one instance alone makes
// of the same preset. Seven destroyed, the last keeps the shared content;
// it goes with the last, and the next instance reads the files again.

#include "tools/trellion_render/OfflineRenderer.h"

#include <gtest/gtest.h>

#include "tools/trellion_render/tests/ComponentInterface.h"

#include "wrapperlib/src/VST3/IProcessStatistics.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::WrapperLib
{
DEF_CLASS_IID(IProcessStatistics)
} // namespace Corvane::WrapperLib

namespace Corvane::Tools
{
namespace
{
using WrapperLib::IProcessStatistics;

constexpr int kInstances = 8;
const std::array<const char*, kInstances> kPresets = {"Delay Pluck", "Chorus Strings", "FM Bell",     "Warm Bass",
                                                      "Phased Pad",  "Sync Lead",      "Formant Voice", "Arpeggio"};

/** What the module's instances share, asked of one instance. */
class ProcessStatistics
{
public:
    explicit ProcessStatistics(juce::AudioPluginInstance& plugin)
        : mFound(Test::FindComponentInterface<IProcessStatistics>(plugin))
    {
    }
    ~ProcessStatistics()
    {
        if (mFound != nullptr)
            mFound->release();
    }
    ProcessStatistics(const ProcessStatistics&) = delete;
    ProcessStatistics& operator=(const ProcessStatistics&) = delete;
    IProcessStatistics* operator->() const { return mFound; }
    bool IsFound() const { return mFound != nullptr; }

private:
    IProcessStatistics* mFound;
};

class ProductInstances : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mSettings.mBundlePath = TRELLION_PLUGIN_BUNDLE;
        mSettings.mSampleRate = 48000.0;
        mSettings.mBlockSize = 256;
        mSettings.mSeconds = 1.5;
        mSettings.mNotes = OfflineRenderer::DemoPhrase();
        // The bundle is scanned once, as a host scans it.
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile(types, juce::String(TRELLION_PLUGIN_BUNDLE));
        for (const juce::PluginDescription* type : types)
            if (type->name == "Trellion 3")
                mDescription = *type;
        ASSERT_EQ(mDescription.name, "Trellion 3");
    }

    std::unique_ptr<juce::AudioPluginInstance> Create(const char* preset)
    {
        juce::VST3PluginFormat format;
        juce::String error;
        std::unique_ptr<juce::AudioPluginInstance> plugin =
            format.createInstanceFromDescription(mDescription, mSettings.mSampleRate, mSettings.mBlockSize, error);
        EXPECT_NE(plugin, nullptr) << error;
        if (plugin != nullptr)
        {
            EXPECT_TRUE(OfflineRenderer::RestorePreset(*plugin, PresetPath(preset))) << preset;
        }
        return plugin;
    }
    std::vector<float> Render(juce::AudioPluginInstance& plugin)
    {
        const RenderResult result = OfflineRenderer::Play(plugin, mSettings);
        EXPECT_TRUE(result.mOk) << result.mError;
        std::vector<float> samples = result.mLeft;
        samples.insert(samples.end(), result.mRight.begin(), result.mRight.end());
        return samples;
    }
    static std::string PresetPath(const char* name)
    {
        return std::string(TRELLION_FACTORY_PRESETS) + "/Trellion 3/Factory/Essentials/" + name;
    }
    static std::vector<float> Values(juce::AudioPluginInstance& plugin)
    {
        std::vector<float> values;
        for (juce::AudioProcessorParameter* parameter : plugin.getParameters())
            values.push_back(parameter->getValue());
        return values;
    }
    static juce::MemoryBlock State(juce::AudioPluginInstance& plugin)
    {
        juce::MemoryBlock state;
        plugin.getStateInformation(state);
        return state;
    }

    const juce::ScopedJuceInitialiser_GUI mLibrary;
    RenderSettings mSettings;
    juce::PluginDescription mDescription;
};

TEST_F(ProductInstances, EightInstancesShareTheContentAndEachKeepsItsOwnSound)
{
    // Each preset played by an instance alone in the process.
    std::vector<std::vector<float>> alone;
    for (const char* preset : kPresets)
    {
        std::unique_ptr<juce::AudioPluginInstance> plugin = Create(preset);
        ASSERT_NE(plugin, nullptr);
        alone.push_back(Render(*plugin));
        ASSERT_GT(alone.back().size(), 0u);
    }

    std::vector<std::unique_ptr<juce::AudioPluginInstance>> instances;
    std::int32_t reads = 0;
    std::int32_t releases = 0;
    instances.push_back(Create(kPresets[0]));
    ASSERT_NE(instances.front(), nullptr);
    {
        const ProcessStatistics first(*instances.front());
        ASSERT_TRUE(first.IsFound()) << "the instance tells what the module's instances share";
        reads = first->GetContentReads();
        releases = first->GetSharedContentReleases();
        for (int i = 1; i < kInstances; ++i)
        {
            instances.push_back(Create(kPresets[static_cast<std::size_t>(i)]));
            ASSERT_NE(instances.back(), nullptr);
        }
        EXPECT_EQ(first->GetSharedContentUsers(), kInstances);
        EXPECT_EQ(first->GetContentReads(), reads) << "the content was read once for every instance";
    }

    // Each sounds as it does alone; then its state restores to itself.
    const auto playsAloneAndRestoresItself = [&](std::size_t i) {
        SCOPED_TRACE(kPresets[i]);
        juce::AudioPluginInstance& plugin = *instances[instances.size() == 1 ? 0 : i];
        EXPECT_EQ(Render(plugin), alone[i]) << "bit for bit as alone";
        const std::vector<float> values = Values(plugin);
        const juce::MemoryBlock state = State(plugin);
        plugin.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
        EXPECT_EQ(Values(plugin), values) << "its state restores to itself";
    };
    for (std::size_t i = 0; i + 1 < kInstances; ++i)
        playsAloneAndRestoresItself(i);

    // Seven go; the last keeps the shared content and its own sound.
    instances.erase(instances.begin(), instances.end() - 1);
    {
        const ProcessStatistics last(*instances.back());
        EXPECT_EQ(last->GetSharedContentUsers(), 1);
        EXPECT_EQ(last->GetSharedContentReleases(), releases) << "the shared content lives while an instance does";
    }
    playsAloneAndRestoresItself(kInstances - 1);
    instances.clear();

    // The shared content goes with the last instance: the next one reads the files again.
    std::unique_ptr<juce::AudioPluginInstance> next = Create(kPresets[0]);
    ASSERT_NE(next, nullptr);
    const ProcessStatistics after(*next);
    EXPECT_GT(after->GetSharedContentReleases(), releases) << "freed with the last instance";
    EXPECT_GT(after->GetContentReads(), reads) << "read again by the next one";
    EXPECT_EQ(after->GetSharedContentUsers(), 1);
    EXPECT_EQ(Render(*next), alone.front());
}

} // namespace
} // namespace Corvane::Tools

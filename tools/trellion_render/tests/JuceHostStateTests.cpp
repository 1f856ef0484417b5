// The built bundle in JUCE's VST3 hosting, a host that never opens the
// editor: a restored state is in place when the host's call returns, and
// the host handing the same state to both sides of the instrument (as this
// hosting does) applies it once.

#include "testsupport/TempFolder.h"
#include "tools/trellion_render/OfflineRenderer.h"
#include "tools/trellion_render/WavWriter.h"
#include "tools/trellion_render/tests/DamagedHostStates.h"
#include "tools/trellion_render/tests/HostStateText.h"
#include "tools/trellion_render/tests/HostedEditController.h"
#include "tools/trellion_render/tests/HostedLoadProbe.h"
#include "tools/trellion_render/tests/HostedStateProbe.h"
#include "tools/trellion_render/tests/LinkedBundle.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

namespace Corvane::WrapperLib
{
DEF_CLASS_IID(IPresetLoadProbe)
DEF_CLASS_IID(IHostStateProbe)
} // namespace Corvane::WrapperLib

namespace
{
namespace fs = std::filesystem;

/** Runs the host's loop until the condition holds, at most the given time
    (a bound for a loaded machine, not a timing check); whether it held. */
bool PumpUntil(const std::function<bool()>& condition, int milliseconds)
{
    const double end = juce::Time::getMillisecondCounterHiRes() + milliseconds;
    while (!condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    }
    return true;
}
using Corvane::Tools::Test::ArchivedValue;
using Corvane::Tools::Test::BlobWith;
using Corvane::Tools::Test::DamagedChunk;
using Corvane::Tools::Test::DamagedChunks;
using Corvane::Tools::Test::WithArchivedValue;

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

/** A host's audio thread rendering 64-sample blocks back to back, from its
    start until it goes. */
class BackToBackBlocks
{
public:
    explicit BackToBackBlocks(juce::AudioPluginInstance& plugin) : mThread([this, &plugin] { Run(plugin); }) {}
    ~BackToBackBlocks()
    {
        mStop.store(true);
        mThread.join();
    }
    BackToBackBlocks(const BackToBackBlocks&) = delete;
    BackToBackBlocks& operator=(const BackToBackBlocks&) = delete;

private:
    void Run(juce::AudioPluginInstance& plugin)
    {
        juce::AudioBuffer<float> buffer(2, 64);
        juce::MidiBuffer midi;
        while (!mStop.load())
        {
            buffer.clear();
            plugin.processBlock(buffer, midi);
        }
    }

    std::atomic<bool> mStop{false};
    std::thread mThread;
};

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

    std::optional<BackToBackBlocks> audio(std::in_place, *plugin);
    int wrong = 0;
    // What the first wrong round read, beside the value set in it and the
    // one before: which of them came back tells where it came from.
    std::string firstWrong;
    float previous = 0.151438f;
    juce::Random random(0x3904e5b);
    for (int round = 0; round < 1000; ++round)
    {
        const float value = 0.5f + 0.5f * random.nextFloat();
        std::thread background([&] { tune->setValue(value); });
        background.join();
        plugin->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
        const float read = tune->getValue();
        if (std::abs(read - 0.151438f) > 1e-4f && wrong++ == 0)
            firstWrong = "round " + std::to_string(round) + " read " + std::to_string(read) + " after setting " +
                         std::to_string(value) + " (the round before set " + std::to_string(previous) + ")";
        previous = value;
    }
    audio.reset();
    EXPECT_EQ(wrong, 0) << firstWrong;
    plugin->releaseResources();
}

namespace
{
std::string StateBytes(juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock state;
    plugin.getStateInformation(state);
    return std::string(static_cast<const char*>(state.getData()), state.getSize());
}

/** The linked bundle's instance, prepared to play; null (and the reason) when it cannot be made. */
std::unique_ptr<juce::AudioPluginInstance> PreparedInstance(const Corvane::Test::TempFolder& folder, juce::String& error,
                                                             int blockSize = 64)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile(types, juce::String(LinkBundle(folder)));
    if (types.size() != 1)
    {
        error = "types found: " + juce::String(types.size());
        return nullptr;
    }
    std::unique_ptr<juce::AudioPluginInstance> plugin =
        format.createInstanceFromDescription(*types[0], 48000.0, blockSize, error);
    if (plugin != nullptr)
        plugin->prepareToPlay(48000.0, blockSize);
    return plugin;
}
} // namespace

TEST(JuceHostState, AFloodOfValuesFromTwoThreadsLeavesHostInstrumentAndStateAgreeing)
{
    // As a validator's thread-safety test does it: random values for every
    // parameter, the preset browsing ones included, from two threads for a
    // second, then its restore check.
    const juce::ScopedJuceInitialiser_GUI library;
    Corvane::Test::TempFolder folder;
    juce::String error;
    const std::unique_ptr<juce::AudioPluginInstance> plugin = PreparedInstance(folder, error);
    ASSERT_NE(plugin, nullptr) << error;
    const Corvane::Tools::Test::HostedEditController answers(*plugin);
    Corvane::Tools::Test::HostedLoadProbe probe(*plugin);
    ASSERT_TRUE(answers.IsReady() && probe.IsReady());
    const juce::Array<juce::AudioProcessorParameter*> parameters = plugin->getParameters();
    int browsing = 0;
    for (juce::AudioProcessorParameter* parameter : parameters)
        browsing += parameter->getName(64) == "Next Preset" || parameter->getName(64) == "Previous Preset" ? 1 : 0;
    ASSERT_EQ(browsing, 2) << "the flood browses presets too";

    std::atomic<bool> stop{false};
    const auto flood = [&](juce::int64 seed) {
        juce::Random random(seed);
        while (!stop.load())
            parameters[random.nextInt(parameters.size())]->setValue(random.nextFloat());
    };
    std::thread first(flood, 0x51f0e1);
    std::thread second(flood, 0x2c77a3);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(1000);
    stop = true;
    first.join();
    second.join();
    for (juce::AudioProcessorParameter* parameter : parameters)
        if (Corvane::Tools::Test::HostedEditController::IsHoldButton(*parameter))
            parameter->setValue(0.0f);

    int differing = 0;
    std::string firstDifference;
    const auto compare = [&] {
        differing = 0;
        for (juce::AudioProcessorParameter* parameter : parameters)
        {
            const double answer = answers.Answer(*parameter);
            if (std::abs(answer - static_cast<double>(parameter->getValue())) > 1e-6)
            {
                if (differing++ == 0)
                    firstDifference = parameter->getName(64).toStdString() + ": host " +
                                       std::to_string(parameter->getValue()) + ", instrument " + std::to_string(answer);
            }
        }
        return differing == 0;
    };
    // Quiet once the loads the flood asked for have ended and the host has
    // read what they changed. A state read from this thread passes through
    // the instrument's queue (it holds its message thread), so a press still
    // waiting there has started its load once the read returns.
    const auto quiet = [&] {
        if (!probe.IsIdle())
            return false;
        StateBytes(*plugin);
        return probe.IsIdle() && compare();
    };
    EXPECT_TRUE(PumpUntil(quiet, 30000)) << "the loader idle and the host reading the instrument's values";
    EXPECT_EQ(differing, 0) << firstDifference;

    // The saved state holds those values: restored, it answers the same and
    // saves the same bytes again, the modified mark included.
    juce::MemoryBlock saved;
    plugin->getStateInformation(saved);
    std::vector<float> before;
    for (juce::AudioProcessorParameter* parameter : parameters)
        before.push_back(parameter->getValue());
    plugin->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    // The restore is applied on the message thread, in its own time on a
    // loaded machine: the state is read once the loader is done with it (a
    // load finishing late would change it again).
    EXPECT_TRUE(PumpUntil([&] { return probe.IsIdle(); }, 30000)) << "the loader idle after the restore";
    juce::MemoryBlock again;
    plugin->getStateInformation(again);
    EXPECT_TRUE(again == saved) << "state, restore, state: the same bytes, "
                                << (again == saved ? std::string() : Corvane::Tools::Test::ComponentStatesApart(saved, again));
    int changed = 0;
    for (int i = 0; i < parameters.size(); ++i)
        changed += std::abs(answers.Answer(*parameters[i]) - static_cast<double>(before[static_cast<std::size_t>(i)])) >
                           1e-6
                       ? 1
                       : 0;
    EXPECT_EQ(changed, 0);
    plugin->releaseResources();
}

namespace
{
double RmsDb(const Corvane::Tools::RenderResult& result)
{
    return Corvane::Tools::WavWriter::Measure(result.mLeft, result.mRight, 0, result.mLeft.size()).mRmsDb;
}

/** The level of a - b, in dB below b's level. */
double DifferenceDb(const Corvane::Tools::RenderResult& a, const Corvane::Tools::RenderResult& b)
{
    Corvane::Tools::RenderResult difference;
    difference.mLeft.resize(std::min(a.mLeft.size(), b.mLeft.size()));
    difference.mRight.resize(difference.mLeft.size());
    for (std::size_t i = 0; i < difference.mLeft.size(); ++i)
    {
        difference.mLeft[i] = a.mLeft[i] - b.mLeft[i];
        difference.mRight[i] = a.mRight[i] - b.mRight[i];
    }
    return RmsDb(difference) - RmsDb(b);
}

juce::AudioProcessorParameter* FindByName(juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (juce::AudioProcessorParameter* parameter : plugin.getParameters())
        if (parameter->getName(256) == name)
            return parameter;
    return nullptr;
}

Corvane::Tools::RenderSettings PhraseSettings()
{
    Corvane::Tools::RenderSettings settings;
    settings.mSeconds = 2.5;
    settings.mNotes = Corvane::Tools::OfflineRenderer::DemoPhrase();
    return settings;
}
} // namespace

TEST(JuceHostState, ANewInstancePlaysTheValuesItsHostShowsAndSaves)
{
    const juce::ScopedJuceInitialiser_GUI library;
    Corvane::Test::TempFolder folder;
    ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    using Corvane::Tools::OfflineRenderer;
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile(types, juce::String(LinkBundle(folder)));
    ASSERT_EQ(types.size(), 1);
    const auto fresh = [&] {
        juce::String error;
        std::unique_ptr<juce::AudioPluginInstance> plugin = format.createInstanceFromDescription(*types[0], 48000.0, 64, error);
        EXPECT_NE(plugin, nullptr) << error;
        return plugin;
    };

    std::unique_ptr<juce::AudioPluginInstance> untouched = fresh();
    ASSERT_NE(untouched, nullptr);
    const std::string saved = StateBytes(*untouched);
    const Corvane::Tools::RenderResult reference = OfflineRenderer::Play(*untouched, PhraseSettings());
    ASSERT_TRUE(reference.mOk) << reference.mError;
    untouched.reset();

    // A host writing back every value it shows, as automation of the shown
    // values or a "set to" does, changes nothing heard.
    std::unique_ptr<juce::AudioPluginInstance> writtenBack = fresh();
    ASSERT_NE(writtenBack, nullptr);
    for (juce::AudioProcessorParameter* parameter : writtenBack->getParameters())
        parameter->setValueNotifyingHost(parameter->getValue());
    const Corvane::Tools::RenderResult rewritten = OfflineRenderer::Play(*writtenBack, PhraseSettings());
    ASSERT_TRUE(rewritten.mOk) << rewritten.mError;
    EXPECT_LT(DifferenceDb(rewritten, reference), -60.0);
    writtenBack.reset();

    // A project reopened from the new instance's state plays as it did.
    std::unique_ptr<juce::AudioPluginInstance> reopened = fresh();
    ASSERT_NE(reopened, nullptr);
    reopened->setStateInformation(saved.data(), static_cast<int>(saved.size()));
    const Corvane::Tools::RenderResult restored = OfflineRenderer::Play(*reopened, PhraseSettings());
    ASSERT_TRUE(restored.mOk) << restored.mError;
    EXPECT_LT(DifferenceDb(restored, reference), -60.0);
    reopened.reset();

    // The level the host shows is the level heard: set 10 dB above it, the
    // output rises 10 dB.
    std::unique_ptr<juce::AudioPluginInstance> louder = fresh();
    ASSERT_NE(louder, nullptr);
    juce::AudioProcessorParameter* level = FindByName(*louder, "Amplifier 1 Level");
    ASSERT_NE(level, nullptr);
    const float shownDb = level->getText(level->getValue(), 64).getFloatValue();
    level->setValueNotifyingHost(level->getValueForText(juce::String(shownDb + 10.0f, 2)));
    ASSERT_NEAR(level->getText(level->getValue(), 64).getFloatValue(), shownDb + 10.0f, 0.05f);
    const Corvane::Tools::RenderResult raised = OfflineRenderer::Play(*louder, PhraseSettings());
    ASSERT_TRUE(raised.mOk) << raised.mError;
    EXPECT_NEAR(RmsDb(raised) - RmsDb(reference), 10.0, 0.1) << "shown " << shownDb << " dB";
}

TEST(JuceHostState, TheParametersAHostListsFirstAreTheControlsAUserPlays)
{
    const juce::ScopedJuceInitialiser_GUI library;
    Corvane::Test::TempFolder folder;
    ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    juce::String error;
    std::unique_ptr<juce::AudioPluginInstance> plugin = PreparedInstance(folder, error);
    ASSERT_NE(plugin, nullptr) << error;
    const Corvane::Tools::Test::HostedEditController controller(*plugin);
    ASSERT_TRUE(controller.IsReady());

    // Hosts that automate only the first parameters, by the index the
    // instrument lists them at, reach every automatable control of these
    // families (their patch inputs, "... Input", are patch details).
    struct Family
    {
        const char* mName;
        bool mPrefix;
        int mListed = 0;
    };
    std::vector<Family> families{{"Envelope ", true}, {"Filter ", true},     {"Oscillator ", true},
                                 {"LFO ", true},      {"Chorus Wet", false}, {"Phaser Wet", false},
                                 {"Delay Wet", false}};
    constexpr Steinberg::int32 kFirst = 512;
    const Steinberg::int32 count = controller->getParameterCount();
    std::set<Steinberg::Vst::ParamID> ids;
    for (Steinberg::int32 index = 0; index < count; ++index)
    {
        Steinberg::Vst::ParameterInfo info{};
        ASSERT_EQ(controller->getParameterInfo(index, info), Steinberg::kResultOk);
        ids.insert(info.id);
        const juce::String name(juce::CharPointer_UTF16(reinterpret_cast<const juce::CharPointer_UTF16::CharType*>(info.title)));
        if ((info.flags & Steinberg::Vst::ParameterInfo::kCanAutomate) == 0 || name.endsWith("Input"))
            continue;
        for (Family& family : families)
            if (family.mPrefix ? name.startsWith(family.mName) : name == family.mName)
            {
                ++family.mListed;
                EXPECT_LT(index, kFirst) << name;
            }
    }
    for (const Family& family : families)
        EXPECT_GT(family.mListed, 0) << family.mName << " has controls";
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(count)) << "each parameter listed once";
    EXPECT_EQ(static_cast<int>(ids.size()), plugin->getParameters().size());
    plugin->releaseResources();
}

namespace
{
/** The bundle's prepared instance with its loader's probe and the state it
    starts with; the probe goes before the instance. */
struct ProbedInstance
{
    explicit ProbedInstance(int blockSize = 64) : mPlugin(PreparedInstance(mFolder, mError, blockSize))
    {
        if (mPlugin == nullptr)
            return;
        mProbe = std::make_unique<Corvane::Tools::Test::HostedLoadProbe>(*mPlugin);
        mPlugin->getStateInformation(mSaved);
        mArchive = Corvane::Tools::Test::ComponentState(mSaved);
    }
    bool IsReady() const { return mPlugin != nullptr && mProbe->IsReady(); }

    Corvane::Test::TempFolder mFolder;
    juce::String mError;
    std::unique_ptr<juce::AudioPluginInstance> mPlugin;
    std::unique_ptr<Corvane::Tools::Test::HostedLoadProbe> mProbe;
    juce::MemoryBlock mSaved;
    std::string mArchive;
};
} // namespace

TEST(JuceHostState, AStateReadInTheTurnOfARestoreIsTheStateItSettlesOnForEveryChunkItAccepts)
{
    // Damaged projects, restored while the instrument plays (the restore
    // waits for the loader, held here where it takes the state) and while
    // it is stopped (applied within the call): the state read in the
    // restore's turn is, byte for byte, the one read once it is in force
    // and the host's loop ran.
    const juce::ScopedJuceInitialiser_GUI library;
    const ProbedInstance instance;
    ASSERT_TRUE(instance.IsReady()) << instance.mError;
    const std::unique_ptr<juce::AudioPluginInstance>& plugin = instance.mPlugin;
    Corvane::Tools::Test::HostedLoadProbe& probe = *instance.mProbe;
    const juce::MemoryBlock& saved = instance.mSaved;
    const std::string& archive = instance.mArchive;
    const auto pumpUntilIdle = [&] { return PumpUntil([&] { return probe.IsIdle(); }, 30000); };
    for (const char* key : {"Rack_Osc1", "RingMod_Depth", "Filter1_Cutoff", "Filter3_KeyFollow", "__Macro1_Env1_X1",
                            "__Macro3_Max1", "Amp1_AMAmount"})
        ASSERT_FALSE(ArchivedValue(archive, key).empty()) << key;

    for (const bool playing : {true, false})
    {
        std::optional<BackToBackBlocks> audio;
        // Stopped: the host turned processing off.
        if (!playing)
            plugin->releaseResources();
        if (playing)
        {
            // Playing from the first block on: a restore then waits for the fade.
            juce::AudioBuffer<float> buffer(2, 64);
            juce::MidiBuffer midi;
            plugin->processBlock(buffer, midi);
            audio.emplace(*plugin);
        }
        for (const DamagedChunk& chunk : DamagedChunks())
        {
            SCOPED_TRACE(std::string(chunk.mName) + (playing ? ", playing" : ", stopped"));
            // From the undamaged state each time.
            plugin->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
            ASSERT_TRUE(pumpUntilIdle());
            const juce::MemoryBlock blob = BlobWith(saved, chunk.mDamage(archive));
            Corvane::Tools::Test::LoaderLatch latch({Corvane::Tools::Test::LoadStep::kApplicationTaken});
            if (playing)
                probe.Observe(&latch);
            plugin->setStateInformation(blob.getData(), static_cast<int>(blob.getSize()));
            if (playing)
            {
                ASSERT_TRUE(PumpUntil([&] { return latch.HeldAt().has_value(); }, 30000))
                    << "the restore waits for the loader";
            }
            const std::string atOnce = StateBytes(*plugin);
            latch.Stop();
            probe.Observe(nullptr);
            ASSERT_TRUE(pumpUntilIdle());
            const std::string settled = StateBytes(*plugin);
            const juce::MemoryBlock atOnceBlob(atOnce.data(), atOnce.size());
            EXPECT_TRUE(atOnce == settled) << Corvane::Tools::Test::ComponentStatesApart(
                atOnceBlob, juce::MemoryBlock(settled.data(), settled.size()));
            if (std::string(chunk.mName) == "values outside 0..1")
                for (const char* key : {"Rack_Osc1", "RingMod_Depth", "Filter1_Cutoff"})
                {
                    const float read = std::stof(ArchivedValue(Corvane::Tools::Test::ComponentState(atOnceBlob), key));
                    EXPECT_GE(read, 0.0f) << key;
                    EXPECT_LE(read, 1.0f) << key;
                }
        }
    }
}

namespace
{
/** Plays blocks of 64 samples on the calling thread, a held note from the
    first one; answers the level of the last blocks played, in dB. */
class HeldNote
{
public:
    explicit HeldNote(juce::AudioPluginInstance& plugin) : mPlugin(plugin) {}

    double Play(int blocks)
    {
        double sum = 0.0;
        for (int block = 0; block < blocks; ++block)
            sum += Block();
        return 10.0 * std::log10(sum / (blocks * 64.0 * 2.0) + 1e-30);
    }

    /** One block, the host's loop run after it; the block's sum of squares. */
    double Block()
    {
        juce::AudioBuffer<float> buffer(2, 64);
        buffer.clear();
        juce::MidiBuffer midi;
        if (!mStarted)
            midi.addEvent(juce::MidiMessage::noteOn(1, 60, 0.8f), 0);
        mStarted = true;
        mPlugin.processBlock(buffer, midi);
        double sum = 0.0;
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < 64; ++i)
                sum += static_cast<double>(buffer.getSample(channel, i)) * buffer.getSample(channel, i);
        return sum;
    }

private:
    juce::AudioPluginInstance& mPlugin;
    bool mStarted = false;
};
} // namespace

TEST(JuceHostState, ARestoreWaitingForTheFadeIsHeardOnlyAfterIt)
{
    // A note sounds; the host restores a state that silences it. Its
    // controller side is in force within the call (the state read then is
    // the one it settles on), but the engines play on as they were until
    // the loader has faded the slots: the worker is held before the fade,
    // and the note keeps its level. Once the fade ran, the state is heard.
    const juce::ScopedJuceInitialiser_GUI library;
    const ProbedInstance instance;
    ASSERT_TRUE(instance.IsReady()) << instance.mError;
    const std::unique_ptr<juce::AudioPluginInstance>& plugin = instance.mPlugin;
    Corvane::Tools::Test::HostedLoadProbe& probe = *instance.mProbe;
    ASSERT_FALSE(ArchivedValue(instance.mArchive, "Amp1_Level").empty());
    const juce::MemoryBlock silencing =
        BlobWith(instance.mSaved, WithArchivedValue(instance.mArchive, "Amp1_Level", "0.000000000e+00"));

    HeldNote note(*plugin);
    note.Play(100);
    const double before = note.Play(20);
    ASSERT_GT(before, -60.0) << "the note sounds";

    Corvane::Tools::Test::LoaderLatch latch({Corvane::Tools::Test::LoadStep::kApplicationTaken});
    probe.Observe(&latch);
    plugin->setStateInformation(silencing.getData(), static_cast<int>(silencing.getSize()));
    ASSERT_TRUE(PumpUntil([&] { return latch.HeldAt().has_value(); }, 30000)) << "the restore waits for the loader";
    const std::string inTurn = StateBytes(*plugin);
    EXPECT_EQ(ArchivedValue(Corvane::Tools::Test::ComponentState(juce::MemoryBlock(inTurn.data(), inTurn.size())),
                            "Amp1_Level"),
              "0.000000000e+00")
        << "the state read now is the restored one";
    const double waiting = note.Play(40);
    EXPECT_NEAR(waiting, before, 3.0) << "nothing of the restore is heard before the fade";

    latch.Stop();
    probe.Observe(nullptr);
    // The fade runs on blocks played: the host plays on while its loop runs.
    for (int block = 0; block < 20000 && !probe.IsIdle(); ++block)
    {
        note.Block();
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    }
    ASSERT_TRUE(probe.IsIdle());
    note.Play(100);
    EXPECT_LT(note.Play(20), before - 40.0) << "the restored level is heard once the slots faded";
}

namespace
{
/** A host's audio thread playing a held chord in blocks of one size from its
    start until it goes, at the pace of a 48 kHz device (late blocks follow
    back to back, as a device's buffer lets them): a thread running free
    filled its record of blocks within a second or two of a busy machine's
    waits. Each block's sum of squares kept in order, with the blocks'
    count readable from any thread. */
class ChordOnAudioThread
{
public:
    static constexpr std::size_t kMostBlocks = 1 << 16;

    ChordOnAudioThread(juce::AudioPluginInstance& plugin, int blockSize)
        : mBlockSize(blockSize), mEnergies(kMostBlocks, 0.0), mSteps(kMostBlocks, 0.0f),
          mThread([this, &plugin] { Run(plugin); })
    {
    }
    ~ChordOnAudioThread() { Stop(); }
    ChordOnAudioThread(const ChordOnAudioThread&) = delete;
    ChordOnAudioThread& operator=(const ChordOnAudioThread&) = delete;

    void Stop()
    {
        mStop.store(true);
        if (mThread.joinable())
            mThread.join();
    }
    std::size_t Blocks() const { return mBlocks.load(); }
    /** Waits (on blocks played, never on time) until the thread played this many more. */
    void WaitForMore(std::size_t more) const
    {
        const std::size_t target = Blocks() + more;
        while (Blocks() < target && Blocks() < kMostBlocks)
            std::this_thread::yield();
    }
    /** Blocks [from, to): the mean level in dB of each window of `window` blocks. */
    std::vector<double> WindowLevels(std::size_t from, std::size_t to, std::size_t window) const
    {
        std::vector<double> levels;
        for (std::size_t start = from; start + window <= to; ++start)
        {
            double sum = 0.0;
            for (std::size_t block = start; block < start + window; ++block)
                sum += mEnergies[block];
            levels.push_back(10.0 * std::log10(sum / (static_cast<double>(window * mBlockSize) * 2.0) + 1e-30));
        }
        return levels;
    }
    /** The largest step between two samples in a row of one channel over
        blocks [from, to) (a block's first sample against the last before it). */
    float LargestStep(std::size_t from, std::size_t to) const
    {
        float largest = 0.0f;
        for (std::size_t block = from; block < to; ++block)
            largest = std::max(largest, mSteps[block]);
        return largest;
    }
    /** The first block in [from, to) that is exact zeros on both channels. */
    std::optional<std::size_t> FirstSilentBlock(std::size_t from, std::size_t to) const
    {
        for (std::size_t block = from; block < to; ++block)
            if (mEnergies[block] == 0.0)
                return block;
        return std::nullopt;
    }

private:
    void Run(juce::AudioPluginInstance& plugin)
    {
        juce::AudioBuffer<float> buffer(2, mBlockSize);
        juce::MidiBuffer chord;
        for (const int note : {48, 55, 60, 64, 67})
            chord.addEvent(juce::MidiMessage::noteOn(1, note, 0.8f), 0);
        const juce::MidiBuffer nothing;
        const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(mBlockSize / 48000.0));
        auto due = std::chrono::steady_clock::now();
        std::array<float, 2> last{};
        while (!mStop.load())
        {
            const std::size_t block = mBlocks.load();
            if (block >= kMostBlocks)
                return;
            std::this_thread::sleep_until(due);
            due += period;
            buffer.clear();
            juce::MidiBuffer midi = block == 0 ? chord : nothing;
            plugin.processBlock(buffer, midi);
            double sum = 0.0;
            float step = 0.0f;
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < mBlockSize; ++i)
                {
                    const float sample = buffer.getSample(channel, i);
                    sum += static_cast<double>(sample) * sample;
                    step = std::max(step, std::abs(sample - last[static_cast<std::size_t>(channel)]));
                    last[static_cast<std::size_t>(channel)] = sample;
                }
            mEnergies[block] = sum;
            mSteps[block] = block == 0 ? 0.0f : step;
            mBlocks.store(block + 1);
        }
    }

    const int mBlockSize;
    std::vector<double> mEnergies;
    std::vector<float> mSteps;
    std::atomic<std::size_t> mBlocks{0};
    std::atomic<bool> mStop{false};
    std::thread mThread;
};
} // namespace

TEST(JuceHostState, ARestoreWhileARealAudioThreadPlaysAChordFadesAndNeverCutsTheSound)
{
    // The host's audio thread plays a held chord on; the message thread
    // restores a state that silences it, alone or while a preset load the
    // host's "Next Preset" started is under way (its worker held where it
    // took the load, before its fade). From the call until the loader's
    // worker goes on to fade, every block sounds at the chord's level:
    // nothing of the restore reaches the engines and no block is cut to
    // zeros; once the worker goes on, the fade runs and the restored
    // silence is heard.
    struct Row
    {
        int mBlockSize;
        int mRestores;
        bool mBesideLoad;
        bool mEditorOpen;
    };
    for (const Row row : {Row{64, 8, false, false}, Row{512, 4, false, false}, Row{64, 4, true, false},
                          Row{512, 4, false, true}, Row{64, 4, true, true}})
    {
        SCOPED_TRACE("blocks of " + std::to_string(row.mBlockSize) + (row.mBesideLoad ? ", beside a load" : "") +
                     (row.mEditorOpen ? ", the editor open" : ""));
        const juce::ScopedJuceInitialiser_GUI library;
        const ProbedInstance instance(row.mBlockSize);
        ASSERT_TRUE(instance.IsReady()) << instance.mError;
        const std::unique_ptr<juce::AudioPluginInstance>& plugin = instance.mPlugin;
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        if (row.mEditorOpen)
        {
            editor.reset(plugin->createEditor());
            ASSERT_NE(editor, nullptr);
            editor->addToDesktop(juce::ComponentPeer::windowHasTitleBar);
            editor->setVisible(true);
        }
        Corvane::Tools::Test::HostedLoadProbe& probe = *instance.mProbe;
        ASSERT_FALSE(ArchivedValue(instance.mArchive, "Amp1_Level").empty());
        const juce::MemoryBlock silencing =
            BlobWith(instance.mSaved, WithArchivedValue(instance.mArchive, "Amp1_Level", "0.000000000e+00"));
        juce::AudioProcessorParameter* next = nullptr;
        for (juce::AudioProcessorParameter* parameter : plugin->getParameters())
            if (parameter->getName(64) == "Next Preset")
                next = parameter;
        ASSERT_NE(next, nullptr);
        const std::size_t settle = static_cast<std::size_t>(48000 / 4 / row.mBlockSize);
        const std::size_t window = std::max<std::size_t>(1, 1024 / static_cast<std::size_t>(row.mBlockSize));
        const auto pumpUntil = [](const std::function<bool()>& done) { return PumpUntil(done, 30000); };

        for (int restore = 0; restore < row.mRestores; ++restore)
        {
            SCOPED_TRACE("restore " + std::to_string(restore));
            // Each restore meets the chord sounding anew at the saved level.
            plugin->setStateInformation(instance.mSaved.getData(), static_cast<int>(instance.mSaved.getSize()));
            ASSERT_TRUE(pumpUntil([&] { return probe.IsIdle(); }));
            ChordOnAudioThread audio(*plugin, row.mBlockSize);
            audio.WaitForMore(settle);
            const std::size_t beforeFrom = audio.Blocks();
            audio.WaitForMore(settle);
            const std::size_t beforeTo = audio.Blocks();
            const std::vector<double> beforeLevels = audio.WindowLevels(beforeFrom, beforeTo, beforeTo - beforeFrom);
            ASSERT_EQ(beforeLevels.size(), 1u);
            const double before = beforeLevels.front();
            ASSERT_GT(before, -60.0) << "the chord sounds";

            const Corvane::Tools::Test::LoadStep held = row.mBesideLoad
                                                            ? Corvane::Tools::Test::LoadStep::kTaken
                                                            : Corvane::Tools::Test::LoadStep::kApplicationTaken;
            Corvane::Tools::Test::LoaderLatch latch({held});
            probe.Observe(&latch);
            if (row.mBesideLoad)
            {
                next->setValue(0.0f);
                next->setValue(1.0f);
                next->setValue(0.0f);
                ASSERT_TRUE(pumpUntil([&] { return latch.HeldAt() == held; })) << "a load under way";
            }
            const std::size_t callStart = audio.Blocks();
            plugin->setStateInformation(silencing.getData(), static_cast<int>(silencing.getSize()));
            if (!row.mBesideLoad)
            {
                ASSERT_TRUE(pumpUntil([&] { return latch.HeldAt() == held; })) << "the restore waits for the loader";
            }
            audio.WaitForMore(settle);
            const std::size_t heldEnd = audio.Blocks();
            latch.Stop();
            probe.Observe(nullptr);
            ASSERT_TRUE(pumpUntil([&] { return probe.IsIdle(); }));
            audio.WaitForMore(settle);
            const std::size_t end = audio.Blocks();
            audio.Stop();

            const std::optional<std::size_t> cut = audio.FirstSilentBlock(callStart, heldEnd);
            EXPECT_FALSE(cut.has_value()) << "block " << (cut ? *cut - callStart : 0)
                                          << " after the call's start is exact zeros before the fade";
            const std::vector<double> kept = audio.WindowLevels(callStart, heldEnd, window);
            const auto lowest = std::min_element(kept.begin(), kept.end());
            ASSERT_NE(lowest, kept.end()) << "no window of blocks between the call and the fade";
            EXPECT_GT(*lowest, before - 3.0)
                << "a window " << (lowest - kept.begin()) << " blocks after the call's start falls below the chord";
            const std::vector<double> after = audio.WindowLevels(end - window, end, window);
            ASSERT_EQ(after.size(), 1u);
            EXPECT_LT(after.front(), before - 40.0) << "the restored silence is heard once the slots faded";
        }
    }
}

namespace
{
/** A host's audio thread at a 48 kHz device's pace, in blocks of one size,
    a held chord from its start; a new note (the one before let go) played
    when asked and the level of its first samples measured, so that a note
    after each of many restores is heard without keeping every block. */
class NotesOnAudioThread
{
public:
    NotesOnAudioThread(juce::AudioPluginInstance& plugin, int blockSize)
        : mBlockSize(blockSize), mThread([this, &plugin] { Run(plugin); })
    {
    }
    ~NotesOnAudioThread() { Stop(); }
    NotesOnAudioThread(const NotesOnAudioThread&) = delete;
    NotesOnAudioThread& operator=(const NotesOnAudioThread&) = delete;

    void Stop()
    {
        mStop.store(true);
        if (mThread.joinable())
            mThread.join();
    }
    /** Plays a new note at the next block and answers, once that many
        samples of it played (waiting on blocks, never on time), their level
        in dB. */
    double PlayNote(int samples)
    {
        mMeasuredSamples.store(samples);
        const std::size_t asked = mAsked.fetch_add(1) + 1;
        while (mMeasured.load() < asked && !mStop.load())
            std::this_thread::yield();
        return mLevel.load();
    }

private:
    void Run(juce::AudioPluginInstance& plugin)
    {
        juce::AudioBuffer<float> buffer(2, mBlockSize);
        const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(mBlockSize / 48000.0));
        auto due = std::chrono::steady_clock::now();
        bool started = false;
        std::size_t played = 0;
        int remaining = 0;
        double sum = 0.0;
        int counted = 0;
        const auto noteOf = [](std::size_t n) { return 72 + static_cast<int>(n % 12); };
        while (!mStop.load())
        {
            std::this_thread::sleep_until(due);
            due += period;
            buffer.clear();
            juce::MidiBuffer midi;
            if (!started)
                for (const int note : {48, 55, 60, 64, 67})
                    midi.addEvent(juce::MidiMessage::noteOn(1, note, 0.8f), 0);
            started = true;
            if (remaining == 0 && mAsked.load() > played)
            {
                if (played != 0)
                    midi.addEvent(juce::MidiMessage::noteOff(1, noteOf(played - 1)), 0);
                midi.addEvent(juce::MidiMessage::noteOn(1, noteOf(played), 0.8f), 0);
                ++played;
                remaining = mMeasuredSamples.load();
                sum = 0.0;
                counted = 0;
            }
            plugin.processBlock(buffer, midi);
            if (remaining == 0)
                continue;
            const int take = std::min(remaining, mBlockSize);
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < take; ++i)
                    sum += static_cast<double>(buffer.getSample(channel, i)) * buffer.getSample(channel, i);
            counted += take;
            remaining -= take;
            if (remaining == 0)
            {
                mLevel.store(10.0 * std::log10(sum / (counted * 2.0) + 1e-30));
                mMeasured.store(played);
            }
        }
    }

    const int mBlockSize;
    std::atomic<int> mMeasuredSamples{0};
    std::atomic<std::size_t> mAsked{0};
    std::atomic<std::size_t> mMeasured{0};
    std::atomic<double> mLevel{0.0};
    std::atomic<bool> mStop{false};
    std::thread mThread;
};

/** The archive's value of the key, as the state writes its values, times the factor. */
std::string ScaledArchivedValue(const std::string& archive, const char* key, float factor)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9e", static_cast<double>(std::stof(ArchivedValue(archive, key)) * factor));
    return text;
}
} // namespace

TEST(JuceHostState, AHundredRestoresUnderARealAudioThreadEachLeaveTheNextNoteSoundingAndTheLoaderFree)
{
    // The host's audio thread plays a chord on, at one sample a block and
    // at 64, through 100 restores of two sounding states in turn, every
    // fifth with "Next Preset" pressed in the same turn of the host's
    // loop. After each restore is in force a new note sounds: no restore
    // leaves a slot silent or held. Then a preset load still lands, and
    // the instance closes.
    for (const int blockSize : {1, 64})
    {
        SCOPED_TRACE("blocks of " + std::to_string(blockSize));
        const juce::ScopedJuceInitialiser_GUI library;
        ProbedInstance instance(blockSize);
        ASSERT_TRUE(instance.IsReady()) << instance.mError;
        juce::AudioPluginInstance& plugin = *instance.mPlugin;
        Corvane::Tools::Test::HostedLoadProbe& probe = *instance.mProbe;
        ASSERT_FALSE(ArchivedValue(instance.mArchive, "Filter1_Cutoff").empty());
        const juce::MemoryBlock other = BlobWith(
            instance.mSaved,
            WithArchivedValue(instance.mArchive, "Filter1_Cutoff",
                              ScaledArchivedValue(instance.mArchive, "Filter1_Cutoff", 0.9f)));
        juce::AudioProcessorParameter* next = FindByName(plugin, "Next Preset");
        ASSERT_NE(next, nullptr);
        const auto pumpUntilIdle = [&] { return PumpUntil([&] { return probe.IsIdle(); }, 30000); };
        constexpr int kNoteSamples = 2048;

        NotesOnAudioThread audio(plugin, blockSize);
        const double first = audio.PlayNote(kNoteSamples);
        ASSERT_GT(first, -60.0) << "a note sounds before any restore";
        int silent = 0;
        std::string firstSilent;
        for (int restore = 0; restore < 100; ++restore)
        {
            const juce::MemoryBlock& state = restore % 2 == 0 ? other : instance.mSaved;
            if (restore % 5 == 4)
            {
                next->setValue(0.0f);
                next->setValue(1.0f);
                next->setValue(0.0f);
            }
            plugin.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
            ASSERT_TRUE(pumpUntilIdle()) << "restore " << restore << ": the loader goes idle";
            const double level = audio.PlayNote(kNoteSamples);
            if (level < -60.0 && silent++ == 0)
                firstSilent = "restore " + std::to_string(restore) + ": " + std::to_string(level) + " dB";
        }
        EXPECT_EQ(silent, 0) << "restores whose next note was silent, the first " << firstSilent;

        const std::int64_t applied = probe.Count(Corvane::Tools::Test::LoadStep::kApplied);
        next->setValue(0.0f);
        next->setValue(1.0f);
        next->setValue(0.0f);
        EXPECT_TRUE(PumpUntil(
            [&] { return probe.Count(Corvane::Tools::Test::LoadStep::kApplied) > applied && probe.IsIdle(); }, 30000))
            << "a preset load after the restores lands";
        audio.Stop();
        plugin.releaseResources();
        instance.mProbe.reset();
        instance.mPlugin.reset();
    }
}

TEST(JuceHostState, APresetLoadARestoreOvertakesNeverBringsTheOldSoundBackUnfaded)
{
    // "Next Preset" pressed just before a restore that silences the chord:
    // its worker held once it faded the slot and before its values go in
    // (and again before the restore's application, while the audio plays
    // on), and pressed in the same turn of the host's loop as the restore. The
    // load lands nothing; the slot it silenced stays silent until the
    // restore's own application makes it play again, with the restored
    // silence: once the sound fell to exact zeros it never comes back, and
    // no step between two samples is above the chord's own.
    struct Row
    {
        const char* mName;
        bool mHeldAfterItsFade;
    };
    for (const Row row : {Row{"held after its fade", true}, Row{"in the same turn", false}})
    {
        SCOPED_TRACE(row.mName);
        const juce::ScopedJuceInitialiser_GUI library;
        const ProbedInstance instance(64);
        ASSERT_TRUE(instance.IsReady()) << instance.mError;
        juce::AudioPluginInstance& plugin = *instance.mPlugin;
        Corvane::Tools::Test::HostedLoadProbe& probe = *instance.mProbe;
        const juce::MemoryBlock silencing =
            BlobWith(instance.mSaved, WithArchivedValue(instance.mArchive, "Amp1_Level", "0.000000000e+00"));
        juce::AudioProcessorParameter* next = FindByName(plugin, "Next Preset");
        ASSERT_NE(next, nullptr);
        const std::size_t settle = 48000 / 4 / 64;
        const std::size_t window = 1024 / 64;
        const auto pumpUntil = [](const std::function<bool()>& done) { return PumpUntil(done, 30000); };

        for (int round = 0; round < 6; ++round)
        {
            SCOPED_TRACE("round " + std::to_string(round));
            plugin.setStateInformation(instance.mSaved.getData(), static_cast<int>(instance.mSaved.getSize()));
            ASSERT_TRUE(pumpUntil([&] { return probe.IsIdle(); }));
            ChordOnAudioThread audio(plugin, 64);
            audio.WaitForMore(settle);
            const std::size_t beforeFrom = audio.Blocks();
            audio.WaitForMore(settle);
            const std::size_t beforeTo = audio.Blocks();
            const double before = audio.WindowLevels(beforeFrom, beforeTo, beforeTo - beforeFrom).front();
            ASSERT_GT(before, -60.0) << "the chord sounds";
            const float ownStep = audio.LargestStep(beforeFrom, beforeTo);

            // Held after its fade, and then where the worker takes the
            // restore's application, the blocks between played.
            Corvane::Tools::Test::LoaderLatch latch(
                {Corvane::Tools::Test::LoadStep::kApplying, Corvane::Tools::Test::LoadStep::kApplicationTaken});
            if (row.mHeldAfterItsFade)
                probe.Observe(&latch);
            const std::size_t pressStart = audio.Blocks();
            next->setValue(0.0f);
            next->setValue(1.0f);
            next->setValue(0.0f);
            if (row.mHeldAfterItsFade)
            {
                ASSERT_TRUE(pumpUntil([&] { return latch.HeldAt().has_value(); })) << "the load faded the slot";
            }
            plugin.setStateInformation(silencing.getData(), static_cast<int>(silencing.getSize()));
            if (row.mHeldAfterItsFade)
            {
                latch.Release();
                ASSERT_TRUE(pumpUntil(
                    [&] { return latch.HeldAt() == Corvane::Tools::Test::LoadStep::kApplicationTaken; }))
                    << "the load gave way to the restore's application";
                audio.WaitForMore(settle);
            }
            latch.Stop();
            probe.Observe(nullptr);
            ASSERT_TRUE(pumpUntil([&] { return probe.IsIdle(); }));
            audio.WaitForMore(settle);
            const std::size_t end = audio.Blocks();
            audio.Stop();

            const std::optional<std::size_t> zeros = audio.FirstSilentBlock(pressStart, end);
            if (zeros)
            {
                const std::vector<double> after = audio.WindowLevels(*zeros, end, window);
                const auto loudest = std::max_element(after.begin(), after.end());
                ASSERT_NE(loudest, after.end());
                EXPECT_LT(*loudest, before - 40.0) << "the chord came back " << (loudest - after.begin())
                                                   << " blocks after it fell to zeros";
            }
            else
            {
                EXPECT_FALSE(row.mHeldAfterItsFade) << "a held load's fade reaches zeros";
            }
            EXPECT_LE(audio.LargestStep(pressStart, end), 2.0f * ownStep) << "a click: a step above the chord's own";
            const std::vector<double> after = audio.WindowLevels(end - window, end, window);
            EXPECT_LT(after.front(), before - 40.0) << "the restored silence is heard";
        }
    }
}

namespace
{
/** Runs the work once, at the first read of the host's state it hears,
    on the reading thread. */
class AtFirstRead : public Corvane::WrapperLib::IHostStateReadObserver
{
public:
    explicit AtFirstRead(std::function<void()> work) : mWork(std::move(work)) {}
    void PLUGIN_API OnHostStateRead() override
    {
        if (mReads++ == 0)
            mWork();
    }

private:
    std::function<void()> mWork;
    int mReads = 0;
};

/** Waits on the calling thread, without running the host's loop, until
    the condition holds, at most the given time (a bound for a loaded
    machine); whether it held. */
bool WaitUntil(const std::function<bool()>& condition, int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::yield();
    }
    return true;
}

/** The halves of a state blob of JUCE's VST3 hosting as one text each. */
std::string HalvesApart(const std::string& blob)
{
    const juce::MemoryBlock block(blob.data(), blob.size());
    const std::string component = Corvane::Tools::Test::InterfaceState(block, "IComponent");
    const std::string controller = Corvane::Tools::Test::InterfaceState(block, "IEditController");
    std::size_t at = 0;
    while (at < component.size() && at < controller.size() && component[at] == controller[at])
        ++at;
    const std::size_t from = at > 80 ? at - 80 : 0;
    return "the halves part at " + std::to_string(at) + ":\n" + component.substr(from, 200) + "\n  against\n" +
           controller.substr(from, 200);
}
} // namespace

TEST(JuceHostState, BothReadsOfOneSaveAreOneStateWhereverALoadsApplicationFalls)
{
    // The host's "Next Preset" starts a load, its worker held where the
    // values go over to the message thread; it is let go before the save
    // (its values in force first), at the save's first read (the component's,
    // the read waiting until the application landed or waits), or after the
    // save. The component's and the controller's halves of the save are the
    // same bytes in every row, and the save restored twenty times saves
    // itself again, byte for byte.
    const juce::ScopedJuceInitialiser_GUI library;
    const ProbedInstance instance;
    ASSERT_TRUE(instance.IsReady()) << instance.mError;
    const std::unique_ptr<juce::AudioPluginInstance>& plugin = instance.mPlugin;
    Corvane::Tools::Test::HostedLoadProbe& probe = *instance.mProbe;
    Corvane::Tools::Test::HostedStateProbe reads(*plugin);
    ASSERT_TRUE(reads.IsReady());
    juce::AudioProcessorParameter* next = nullptr;
    for (juce::AudioProcessorParameter* parameter : plugin->getParameters())
        if (parameter->getName(64) == "Next Preset")
            next = parameter;
    ASSERT_NE(next, nullptr);
    const auto pumpUntilIdle = [&] { return PumpUntil([&] { return probe.IsIdle(); }, 30000); };
    using Step = Corvane::Tools::Test::LoadStep;

    enum class LetGo
    {
        kBeforeTheSave,
        kAtTheFirstRead,
        kAfterTheSave
    };
    const std::pair<LetGo, const char*> rows[] = {{LetGo::kBeforeTheSave, "let go before the save"},
                                                  {LetGo::kAtTheFirstRead, "let go at the save's first read"},
                                                  {LetGo::kAfterTheSave, "let go after the save"}};
    for (const auto& [letGo, name] : rows)
    {
        SCOPED_TRACE(name);
        plugin->setStateInformation(instance.mSaved.getData(), static_cast<int>(instance.mSaved.getSize()));
        ASSERT_TRUE(pumpUntilIdle());
        Corvane::Tools::Test::LoaderLatch latch({Step::kApplying});
        probe.Observe(&latch);
        next->setValue(0.0f);
        next->setValue(1.0f);
        next->setValue(0.0f);
        ASSERT_TRUE(PumpUntil([&] { return latch.HeldAt() == Step::kApplying; }, 30000)) << "a load under way";
        const std::int64_t applied = probe.Count(Step::kApplied);
        const std::int64_t held = reads.WorkHeldForSaves();
        const auto landedOrHeld = [&] {
            return probe.Count(Step::kApplied) > applied || reads.WorkHeldForSaves() > held;
        };
        if (letGo == LetGo::kBeforeTheSave)
        {
            latch.Stop();
            ASSERT_TRUE(PumpUntil([&] { return probe.Count(Step::kApplied) > applied; }, 30000));
        }
        bool metAtTheRead = false;
        AtFirstRead atFirstRead([&] {
            latch.Stop();
            metAtTheRead = WaitUntil(landedOrHeld, 30000);
        });
        if (letGo == LetGo::kAtTheFirstRead)
            reads.Observe(&atFirstRead);
        const std::string saved = StateBytes(*plugin);
        reads.Observe(nullptr);
        if (letGo == LetGo::kAtTheFirstRead)
        {
            EXPECT_TRUE(metAtTheRead) << "the application neither landed nor waited";
        }
        latch.Stop();
        probe.Observe(nullptr);
        ASSERT_TRUE(pumpUntilIdle());
        EXPECT_GT(probe.Count(Step::kApplied), applied) << "the load lands in the end";

        const juce::MemoryBlock savedBlock(saved.data(), saved.size());
        ASSERT_FALSE(Corvane::Tools::Test::ComponentState(savedBlock).empty());
        EXPECT_TRUE(Corvane::Tools::Test::InterfaceState(savedBlock, "IComponent") ==
                    Corvane::Tools::Test::InterfaceState(savedBlock, "IEditController"))
            << HalvesApart(saved);
        for (int restore = 0; restore < 20; ++restore)
        {
            plugin->setStateInformation(saved.data(), static_cast<int>(saved.size()));
            ASSERT_TRUE(pumpUntilIdle());
            const std::string again = StateBytes(*plugin);
            ASSERT_TRUE(again == saved) << "restore " << restore << ": "
                                        << Corvane::Tools::Test::ComponentStatesApart(
                                               savedBlock, juce::MemoryBlock(again.data(), again.size()));
        }
    }
}

TEST(JuceHostState, ASaveWhoseHalvesNameTwoPresetsRestoresItsComponentsHalfWhole)
{
    // A save whose halves differ, as older versions could write: the
    // component's half names the first preset, the controller's the one
    // "Next Preset" loaded, with that preset's identity, metadata and macro
    // values. Restored stopped or playing (applied within the call, or
    // queued for the loader), it is one state: the component's half whole,
    // which the instance then saves in both halves.
    std::unique_ptr<juce::XmlElement> xml =
        juce::parseXML(juce::File(TRELLION_TEST_DATA).getChildFile("state_halves_two_presets.xml"));
    ASSERT_NE(xml, nullptr);
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary(*xml, blob);
    const std::string component = Corvane::Tools::Test::InterfaceState(blob, "IComponent");
    const std::string controller = Corvane::Tools::Test::InterfaceState(blob, "IEditController");
    ASSERT_NE(component.find(" 4 Init "), std::string::npos);
    ASSERT_NE(controller.find(" 10 Phased Pad "), std::string::npos);
    ASSERT_NE(controller.find("Two detuned sawtooths"), std::string::npos) << "the other preset's metadata";
    juce::XmlElement bothController(*xml);
    juce::XmlElement* componentHalf = bothController.getChildByName("IComponent");
    componentHalf->deleteAllChildElements();
    componentHalf->addTextElement(bothController.getChildByName("IEditController")->getAllSubText());
    juce::MemoryBlock controllerWhole;
    juce::AudioProcessor::copyXmlToBinary(bothController, controllerWhole);

    for (const bool playing : {false, true})
    {
        SCOPED_TRACE(playing ? "playing" : "stopped");
        const juce::ScopedJuceInitialiser_GUI library;
        const ProbedInstance instance;
        ASSERT_TRUE(instance.IsReady()) << instance.mError;
        const std::unique_ptr<juce::AudioPluginInstance>& plugin = instance.mPlugin;
        std::optional<BackToBackBlocks> audio;
        if (playing)
        {
            juce::AudioBuffer<float> buffer(2, 64);
            juce::MidiBuffer midi;
            plugin->processBlock(buffer, midi);
            audio.emplace(*plugin);
        }
        // From the controller's preset, so that the restore changes the instrument.
        plugin->setStateInformation(controllerWhole.getData(), static_cast<int>(controllerWhole.getSize()));
        ASSERT_TRUE(PumpUntil([&] { return instance.mProbe->IsIdle(); }, 30000));
        {
            const std::string before = StateBytes(*plugin);
            ASSERT_TRUE(Corvane::Tools::Test::InterfaceState(juce::MemoryBlock(before.data(), before.size()),
                                                             "IComponent") == controller);
        }
        plugin->setStateInformation(blob.getData(), static_cast<int>(blob.getSize()));
        ASSERT_TRUE(PumpUntil([&] { return instance.mProbe->IsIdle(); }, 30000));
        audio.reset();
        const std::string restored = StateBytes(*plugin);
        const juce::MemoryBlock restoredBlock(restored.data(), restored.size());
        EXPECT_TRUE(Corvane::Tools::Test::InterfaceState(restoredBlock, "IComponent") == component)
            << Corvane::Tools::Test::ComponentStatesApart(blob, restoredBlock);
        EXPECT_TRUE(Corvane::Tools::Test::InterfaceState(restoredBlock, "IEditController") == component)
            << HalvesApart(restored);
    }
}

// The built module in a raw VST2 host: made through VSTPluginMain and
// driven by opcodes only, as VST2 hosts do; the parameters' titles against
// the VST3 entry's, in the minimal VST3 host; a chunk restored over a value
// the host had just set plays what it shows and saves.

#include "plugin/tests/ModuleEnvironment.h"
#include "plugin/tests/RawVst2AudioDevice.h"
#include "plugin/tests/RawVst2Host.h"
#include "plugin/tests/TestHost.h"
#include "plugin/tests/TestInstance.h"
#include "testsupport/TempFolder.h"
#include "testsupport/WaitUntil.h"
#include "testsupport/XHostWindow.h"

#include <pluginterfaces/base/ustring.h>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using Corvane::Test::RawVst2Host;
using AudioDevice = Corvane::Test::RawVst2AudioDevice;

namespace
{
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new Corvane::Test::ModuleEnvironment);

RawVst2Host& Host()
{
    static RawVst2Host host(TRELLION_PLUGIN_MODULE);
    return host;
}

// effGetParameterProperties and its record, as the hosts that ask for them
// declare them (the independent ABI declaration leaves them out).
constexpr int kGetParameterProperties = 56;
struct ParameterProperties
{
    float stepFloat;
    float smallStepFloat;
    float largeStepFloat;
    char label[64];
    std::int32_t flags;
    std::int32_t minInteger;
    std::int32_t maxInteger;
    std::int32_t stepInteger;
    std::int32_t largeStepInteger;
    char shortLabel[8];
    std::int16_t displayIndex;
    std::int16_t category;
    std::int16_t numParametersInCategory;
    std::int16_t reserved;
    char categoryLabel[24];
    char future[16];
};
static_assert(sizeof(ParameterProperties) == 152, "the hosts' record");
constexpr std::int32_t kIsSwitch = 1 << 0;
constexpr std::int32_t kUsesIntegerMinMax = 1 << 1;
constexpr std::int32_t kSupportsDisplayIndex = 1 << 4;
constexpr std::int32_t kCanRamp = 1 << 6;

float Peak(const std::vector<float>& samples)
{
    float peak = 0.0f;
    for (const float s : samples)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

/** The parameter of that full title, or -1. */
int ParameterByTitle(RawVst2Host& host, const std::string& title)
{
    for (int index = 0; index < host.Effect()->numParams; ++index)
    {
        ParameterProperties properties{};
        if (host.Dispatch(kGetParameterProperties, index, 0, &properties) == 1 && title == properties.label)
            return index;
    }
    return -1;
}

/** What the library's status row "DBUpdate" holds, as "value@timestamp". */
std::string UpdateStatus(const std::string& database);

/** The name of the factory preset a chunk holds ("<length> <name> 10
    Essentials" opens the archive), or empty. */
std::string FactoryPresetName(const std::vector<char>& chunk)
{
    const std::string text(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(chunk.size(), 256)));
    const std::size_t bank = text.find(" 10 Essentials ");
    if (bank == std::string::npos)
        return {};
    for (std::size_t start = 0; start < bank; ++start)
    {
        std::size_t digits = start;
        while (digits < bank && std::isdigit(static_cast<unsigned char>(text[digits])) != 0)
            ++digits;
        if (digits == start || (start > 0 && text[start - 1] != ' ') || text[digits] != ' ')
            continue;
        const std::size_t length = std::stoul(text.substr(start, digits - start));
        if (digits + 1 + length == bank)
            return text.substr(digits + 1, length);
    }
    return {};
}

/** Waits, rendering, until the library was indexed on its worker: a preset
    step means a step through it once the population marked it done ("0"
    at its time). */
::testing::AssertionResult AwaitLibraryIndexed(AudioDevice& device);
/** Waits, rendering, until the chunk names the factory preset. */
::testing::AssertionResult AwaitPreset(AudioDevice& device, RawVst2Host& host, const std::string& preset);

/** The value the chunk's text archive records under the name, empty when it records none. */
std::string RecordOf(const std::vector<char>& chunk, const std::string& name)
{
    const std::string text(chunk.begin(), chunk.end());
    const std::string key = " " + name + " ";
    const std::size_t at = text.find(key);
    if (at == std::string::npos)
        return {};
    const std::size_t start = at + key.size();
    return text.substr(start, text.find(' ', start) - start);
}

/** The peak of the last blocks of a held note from the first block on. */
float PlayedPeak(RawVst2Host& host)
{
    std::vector<float> left;
    std::vector<float> right;
    float peak = 0.0f;
    host.Render({{0x90, 60, 110}}, left, right, 256);
    for (int block = 1; block < 80; ++block)
    {
        host.Render({}, left, right, 256);
        if (block >= 60)
            peak = std::max({peak, Peak(left), Peak(right)});
    }
    return peak;
}
} // namespace

TEST(RawVst2Host, ParametersGoInAndComeBackAndTheChunkRestoresAFreshInstance)
{
    RawVst2Host& host = Host();
    AEffect* effect = host.Open();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->magic, 0x56737450);
    ASSERT_GT(effect->numParams, 1);
    EXPECT_NE(effect->flags & effFlagsProgramChunks, 0);
    const std::string name = host.Text(effGetParamName, 0);
    EXPECT_FALSE(name.empty());
    EXPECT_LT(name.size(), 8u) << "the ABI's 8 bytes, terminator included";

    effect->setParameter(effect, 0, 0.3f);
    EXPECT_FLOAT_EQ(effect->getParameter(effect, 0), 0.3f);
    effect->setParameter(effect, 1, 0.7f);
    EXPECT_FLOAT_EQ(effect->getParameter(effect, 1), 0.7f);
    EXPECT_EQ(effect->getParameter(effect, effect->numParams), 0.0f) << "beyond the parameters";

    const std::vector<char> chunk = host.GetChunk();
    ASSERT_FALSE(chunk.empty());
    EXPECT_EQ(host.GetChunk(), chunk) << "the same state gives the same bytes";

    effect = host.Open(); // closes the first instance
    ASSERT_NE(effect, nullptr);
    EXPECT_NE(effect->getParameter(effect, 0), 0.3f);
    std::vector<char> bytes = chunk;
    EXPECT_EQ(host.Dispatch(effSetChunk, 0, static_cast<t_fstPtrInt>(bytes.size()), bytes.data()), 1);
    EXPECT_FLOAT_EQ(effect->getParameter(effect, 0), 0.3f);
    EXPECT_FLOAT_EQ(effect->getParameter(effect, 1), 0.7f);
    EXPECT_EQ(host.Dispatch(effSetChunk, 0, 0, bytes.data()), 0) << "an empty chunk";
    EXPECT_EQ(host.Close(), 1) << "close terminates and frees the instance";
}

TEST(RawVst2Host, AChunkRestoredAfterAHostsValuePlaysShowsAndSavesTheChunksValue)
{
    RawVst2Host& host = Host();
    AEffect* effect = host.Open();
    ASSERT_NE(effect, nullptr);
    const int level = ParameterByTitle(host, "Amplifier 1 Level");
    ASSERT_GE(level, 0);
    effect->setParameter(effect, level, 0.6f);
    const std::vector<char> chunk = host.GetChunk();
    ASSERT_FALSE(RecordOf(chunk, "Amp1_Level").empty());

    struct Played
    {
        float shown;
        float peak;
        std::string saved;
    };
    // A new instance switched on, the chunk restored and the host's value
    // after it if any, then a note.
    const auto play = [&](std::optional<float> before, std::optional<float> after) {
        effect = host.Open();
        host.Start(48000.0f, 256);
        if (before)
            effect->setParameter(effect, level, *before);
        std::vector<char> bytes = chunk;
        EXPECT_EQ(host.Dispatch(effSetChunk, 0, static_cast<t_fstPtrInt>(bytes.size()), bytes.data()), 1);
        if (after)
            effect->setParameter(effect, level, *after);
        const float shown = effect->getParameter(effect, level);
        const float peak = PlayedPeak(host);
        return Played{shown, peak, RecordOf(host.GetChunk(), "Amp1_Level")};
    };
    // The host's value just before the chunk is silence; the chunk's, or
    // the host's value after it, is what plays, shows and saves.
    for (const std::optional<float> after : {std::optional<float>(), std::optional<float>(0.3f)})
    {
        SCOPED_TRACE(after ? "a host's value after the chunk" : "the chunk alone");
        const Played expected = play(std::nullopt, after);
        ASSERT_FLOAT_EQ(expected.shown, after.value_or(0.6f));
        ASSERT_GT(expected.peak, 1e-3f);
        const Played played = play(0.0f, after);
        EXPECT_FLOAT_EQ(played.shown, expected.shown);
        EXPECT_NEAR(played.peak, expected.peak, expected.peak * 0.01f) << "played";
        EXPECT_EQ(played.saved, expected.saved);
    }
    host.Close();
}

TEST(RawVst2Host, ANoteOnRendersSoundAndSwitchingOffSilences)
{
    RawVst2Host& host = Host();
    AEffect* effect = host.Open();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(host.Dispatch(effCanDo, 0, 0, const_cast<char*>("receiveVstMidiEvent")), 1);

    std::vector<float> left;
    std::vector<float> right;
    host.Render({}, left, right, 256);
    EXPECT_EQ(Peak(left), 0.0f) << "not switched on: cleared";

    host.Start(48000.0f, 256);
    host.Render({{0x90, 60, 110}}, left, right, 256);
    float peak = std::max(Peak(left), Peak(right));
    for (int block = 0; block < 20; ++block)
    {
        host.Render({}, left, right, 256);
        peak = std::max({peak, Peak(left), Peak(right)});
    }
    EXPECT_GT(peak, 1e-3f);
    EXPECT_TRUE(std::all_of(left.begin(), left.end(), [](float s) { return std::isfinite(s); }));
    host.Close();
}

TEST(RawVst2Host, VendorRequestsAreAnsweredWithinTheirBuffers)
{
    RawVst2Host& host = Host();
    host.mNksAnswer = 0;
    ASSERT_NE(host.Open(), nullptr);
    std::uint32_t value = 0xFFFFFFFF;
    EXPECT_EQ(host.Dispatch(effVendorSpecific, 0x4E49000C, sizeof(value), &value), 1);
    EXPECT_EQ(value, 3u);
    std::uint64_t version = 0;
    EXPECT_EQ(host.Dispatch(effVendorSpecific, 0x4E490020, 4, &version), 0) << "too small for 64 bits";
    EXPECT_EQ(version, 0u);
    EXPECT_EQ(host.Dispatch(effVendorSpecific, 0x12345678, 4, &value), 0);
    host.Close();
}

TEST(RawVst2Host, EveryParametersPropertiesGiveTheVst3TitleShortTitleAndKind)
{
    // The VST3 entry's list, as a VST3 host reads it (in its own order:
    // the VST2 entry lists the same parameters by id).
    Corvane::Test::TestInstance vst3(Corvane::Test::TestHost::Instance());
    ASSERT_TRUE(vst3.Ready());
    struct Vst3Parameter
    {
        std::string shortTitle;
        std::int32_t stepCount;
    };
    std::multimap<std::string, Vst3Parameter> vst3Parameters;
    for (int index = 0; index < vst3.mController->getParameterCount(); ++index)
    {
        Steinberg::Vst::ParameterInfo info{};
        ASSERT_EQ(vst3.mController->getParameterInfo(index, info), Steinberg::kResultOk);
        vst3Parameters.emplace(Steinberg::String(info.title).text8(),
                               Vst3Parameter{Steinberg::String(info.shortTitle).text8(), info.stepCount});
    }

    RawVst2Host& host = Host();
    AEffect* effect = host.Open();
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(static_cast<std::size_t>(effect->numParams), vst3Parameters.size());
    std::multiset<std::string> labels;
    int longer = 0;
    for (int index = 0; index < effect->numParams; ++index)
    {
        ParameterProperties properties;
        std::memset(&properties, 0x7F, sizeof(properties));
        ASSERT_EQ(host.Dispatch(kGetParameterProperties, index, 0, &properties), 1) << index;
        ASSERT_NE(std::memchr(properties.label, 0, sizeof(properties.label)), nullptr) << "terminated";
        ASSERT_NE(std::memchr(properties.shortLabel, 0, sizeof(properties.shortLabel)), nullptr) << "terminated";
        const std::string label = properties.label;
        labels.insert(label);
        longer += label.size() > 7 ? 1 : 0;
        EXPECT_NE(properties.flags & kSupportsDisplayIndex, 0);
        EXPECT_EQ(properties.displayIndex, index);
        // Hosts that give effGetParamName 8 bytes get no more.
        const std::string name = host.Text(effGetParamName, index);
        EXPECT_LT(name.size(), 8u);
        EXPECT_EQ(label.rfind(name, 0), 0u) << "the 8-byte name begins the title: " << label;

        const auto [first, last] = vst3Parameters.equal_range(label);
        ASSERT_NE(first, last) << "no VST3 parameter is titled " << label;
        const bool kindFound = std::any_of(first, last, [&](const auto& entry) {
            const Vst3Parameter& p = entry.second;
            const bool kind = p.stepCount == 0   ? (properties.flags & kCanRamp) != 0
                              : p.stepCount == 1 ? (properties.flags & kIsSwitch) != 0
                                                 : (properties.flags & kUsesIntegerMinMax) != 0 &&
                                                       properties.minInteger == 0 && properties.maxInteger == p.stepCount;
            return kind && p.shortTitle.substr(0, 7) == properties.shortLabel;
        });
        EXPECT_TRUE(kindFound) << label << ": its short title and kind are a VST3 parameter's of that title";
    }
    EXPECT_GT(longer, effect->numParams / 2) << "most titles are longer than the ABI's 8 bytes";
    // Every title as many times as the VST3 entry has it: the titles unique
    // there are unique here.
    for (const auto& [title, parameter] : vst3Parameters)
        EXPECT_EQ(labels.count(title), vst3Parameters.count(title)) << title;
    EXPECT_EQ(host.Dispatch(kGetParameterProperties, effect->numParams, 0, nullptr), 0) << "beyond the parameters";
    host.Close();
}

TEST(RawVst2Host, AllNotesOffReleasesTheHeldNoteAndTheSustainPedalHoldsItUntilLifted)
{
    RawVst2Host& host = Host();
    ASSERT_NE(host.Open(), nullptr);
    host.Start(48000.0f, 256);
    std::vector<float> left;
    std::vector<float> right;
    // The loudest sample of `blocks` blocks of 256 frames after the events.
    const auto play = [&](const std::vector<std::vector<unsigned char>>& midi, int blocks) {
        host.Render(midi, left, right, 256);
        float peak = std::max(Peak(left), Peak(right));
        for (int block = 1; block < blocks; ++block)
        {
            host.Render({}, left, right, 256);
            peak = std::max({peak, Peak(left), Peak(right)});
        }
        return peak;
    };
    // The last of `blocks` blocks: what still sounds then.
    const auto tail = [&](const std::vector<std::vector<unsigned char>>& midi, int blocks) {
        play(midi, blocks - 1);
        return play({}, 1);
    };
    constexpr int kSecond = 48000 / 256;
    constexpr float kSilent = 1e-4f;

    ASSERT_GT(play({{0x90, 60, 110}}, 20), 1e-3f);
    EXPECT_GT(tail({}, kSecond), kSilent) << "a held note sounds on";
    EXPECT_LT(tail({{0xB0, 123, 0}}, 2 * kSecond), kSilent) << "released by All Notes Off";

    // With the pedal down the released note sounds until the pedal goes up.
    ASSERT_GT(play({{0xB0, 64, 127}, {0x90, 62, 110}}, 20), 1e-3f);
    EXPECT_GT(tail({{0xB0, 123, 0}}, 2 * kSecond), kSilent) << "held by the pedal";
    EXPECT_LT(tail({{0xB0, 64, 0}}, 2 * kSecond), kSilent) << "released when the pedal is lifted";

    // All Sounds Off still cuts at once.
    ASSERT_GT(play({{0x90, 64, 110}}, 20), 1e-3f);
    EXPECT_LT(tail({{0xB0, 120, 0}}, 2), kSilent);
    host.Close();
}

// A host that never opens the editor nor calls an idle entry: what the
// instrument posts for later (a restore's follow-up, a preset load asked
// for by a parameter) still runs while the host processes.
TEST(RawVst2Host, WorkPostedForLaterRunsWhileTheHostProcessesWithoutAnEditor)
{
    RawVst2Host& host = Host();
    ASSERT_NE(host.Open(), nullptr);
    std::vector<char> chunk = host.GetChunk();
    ASSERT_EQ(FactoryPresetName(chunk), "Init");
    const int next = ParameterByTitle(host, "Next Preset");
    ASSERT_GE(next, 0);
    host.Start(48000.0f, AudioDevice::kBlock);
    {
        AudioDevice device(host);
        const float before = device.NoteLevel();
        ASSERT_GT(before, 1e-3f);

        EXPECT_EQ(host.Dispatch(effSetChunk, 0, static_cast<t_fstPtrInt>(chunk.size()), chunk.data()), 1);
        ASSERT_TRUE(device.Await(AudioDevice::kBlocksPerSecond));
        EXPECT_GT(device.NoteLevel(), before / 2) << "a note a second after the restore sounds at its level";

        ASSERT_TRUE(AwaitLibraryIndexed(device));

        // One press steps from Init to the next preset of the library's
        // order (by name).
        host.Effect()->setParameter(host.Effect(), next, 1.0f);
        EXPECT_TRUE(AwaitPreset(device, host, "Noise Hit")) << "one Next Preset loads the preset after Init";
    }
    host.Close();
}

// A host's automation of the preset steps is a press as a hardware button's:
// the two steps are the only parameters a VST2 host may automate beyond
// those the VST3 entry marks so, and a lane's pulse of "Next Preset" played
// on the audio thread steps once.
TEST(RawVst2Host, AHostMayAutomateThePresetStepsAndAnAutomatedNextPresetLoadsTheNextPreset)
{
    std::multiset<std::string> vst3Automatable;
    {
        Corvane::Test::TestInstance vst3(Corvane::Test::TestHost::Instance());
        ASSERT_TRUE(vst3.Ready());
        for (int index = 0; index < vst3.mController->getParameterCount(); ++index)
        {
            Steinberg::Vst::ParameterInfo info{};
            ASSERT_EQ(vst3.mController->getParameterInfo(index, info), Steinberg::kResultOk);
            if ((info.flags & Steinberg::Vst::ParameterInfo::kCanAutomate) != 0)
                vst3Automatable.insert(Steinberg::String(info.title).text8());
        }
    }
    RawVst2Host& host = Host();
    ASSERT_NE(host.Open(), nullptr);
    std::multiset<std::string> automatable;
    for (int index = 0; index < host.Effect()->numParams; ++index)
    {
        ParameterProperties properties{};
        ASSERT_EQ(host.Dispatch(kGetParameterProperties, index, 0, &properties), 1);
        if (host.Dispatch(effCanBeAutomated, index) == 1)
            automatable.insert(properties.label);
    }
    EXPECT_EQ(host.Dispatch(effCanBeAutomated, host.Effect()->numParams), 0) << "beyond the parameters";
    std::multiset<std::string> expected = vst3Automatable;
    expected.insert("Previous Preset");
    expected.insert("Next Preset");
    EXPECT_EQ(automatable, expected);
    for (const char* title : {"Browse Preset", "Validate Preset", "Select Preset Timeout", "Browse Filter"})
        EXPECT_EQ(automatable.count(title), 0u) << title << " stays a hardware control";

    ASSERT_EQ(FactoryPresetName(host.GetChunk()), "Init");
    const int next = ParameterByTitle(host, "Next Preset");
    ASSERT_GE(next, 0);
    host.Start(48000.0f, AudioDevice::kBlock);
    {
        AudioDevice device(host);
        ASSERT_TRUE(AwaitLibraryIndexed(device));
        device.Automate(next, 1.0f);
        device.Await(AudioDevice::kBlocksPerSecond / 10);
        device.Automate(next, 0.0f);
        EXPECT_TRUE(AwaitPreset(device, host, "Noise Hit")) << "the pulse loads the preset after Init";
        device.Await(AudioDevice::kBlocksPerSecond / 2);
        EXPECT_EQ(FactoryPresetName(host.GetChunk()), "Noise Hit") << "one pulse, one step";
        EXPECT_EQ(host.Dispatch(effCanBeAutomated, next), 1) << "still after the load";
    }
    host.Close();
}

namespace
{
constexpr const char* kUnloadHome = "TRELLION_VST2_UNLOAD_HOME";

::testing::AssertionResult AwaitPreset(AudioDevice& device, RawVst2Host& host, const std::string& preset)
{
    std::string name;
    if (Corvane::Test::WaitUntil(
            [&] {
                device.Await(AudioDevice::kBlocksPerSecond / 10);
                name = FactoryPresetName(host.GetChunk());
                return name == preset;
            },
            std::chrono::seconds(30)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the chunk names \"" << name << "\", not \"" << preset << "\"";
}

::testing::AssertionResult AwaitLibraryIndexed(AudioDevice& device)
{
    const std::string database = std::string(std::getenv("XDG_DATA_HOME")) + "/Corvane/" +
                                 std::filesystem::path(TRELLION_PLUGIN_MODULE).stem().string() + "/preset/db.db3";
    std::string status;
    if (Corvane::Test::WaitUntil(
            [&] {
                device.Await(AudioDevice::kBlocksPerSecond / 10);
                status = UpdateStatus(database);
                return status.rfind("0@", 0) == 0 && status != "0@0";
            },
            std::chrono::seconds(60)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the library is not indexed: DBUpdate holds \"" << status << "\"";
}

t_fstPtrInt ScannerCallback(AEffect*, int opcode, int, t_fstPtrInt, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

/** What the library's status row "DBUpdate" holds, as "value@timestamp". */
std::string UpdateStatus(const std::string& database)
{
    sqlite3* connection = nullptr;
    std::string status;
    if (sqlite3_open_v2(database.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        sqlite3_exec(
            connection, "SELECT value || '@' || timestamp FROM Status WHERE name = 'DBUpdate'",
            [](void* target, int, char** texts, char**) {
                *static_cast<std::string*>(target) = texts[0] != nullptr ? texts[0] : "";
                return 0;
            },
            &status, nullptr);
    sqlite3_close_v2(connection);
    return status;
}

constexpr const char* kUnloadRow = "TRELLION_VST2_UNLOAD_ROW";
constexpr const char* kExitWay = "TRELLION_VST2_EXIT_WAY";
constexpr const char* kExitWithEditor = "TRELLION_VST2_EXIT_WITH_EDITOR";

/** Whether a child process of this program, running the cases the filter
    names with the variables ("NAME=value") set, ended with exit code 0
    within two minutes (it is killed otherwise). */
::testing::AssertionResult ChildEndsWell(const std::string& filter, const std::vector<std::string>& variables,
                                         pid_t* spawned = nullptr)
{
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string filterArgument = "--gtest_filter=" + filter;
    char* const argv[] = {const_cast<char*>(self.c_str()), const_cast<char*>(filterArgument.c_str()), nullptr};
    std::vector<std::string> environment = variables;
    for (char** entry = environ; *entry != nullptr; ++entry)
    {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('=') + 1);
        if (std::none_of(variables.begin(), variables.end(), [&](const std::string& v) { return v.rfind(name, 0) == 0; }))
            environment.push_back(text);
    }
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    pid_t child = 0;
    if (const int error = ::posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp.data()); error != 0)
        return ::testing::AssertionFailure() << "the process could not start: " << std::strerror(error);
    if (spawned != nullptr)
        *spawned = child;
    int status = 0;
    if (!Corvane::Test::WaitUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; }, std::chrono::minutes(2)))
    {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return ::testing::AssertionFailure() << "the process did not end within two minutes";
    }
    if (WIFSIGNALED(status))
        return ::testing::AssertionFailure() << "the process ended by signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) != 0)
        return ::testing::AssertionFailure() << "the process ended with exit code " << WEXITSTATUS(status);
    return ::testing::AssertionSuccess();
}

/** A home whose library holds 3,000 presets besides the factory's: its
    first filling still runs when a scanner unloads the module. */
void FillLibrary(const std::string& home)
{
    namespace fs = std::filesystem;
    const fs::path bank = fs::path(home) / "Corvane" / fs::path(TRELLION_PLUGIN_MODULE).stem() / "preset" /
                          "Trellion 3" / "User" / "Large";
    fs::create_directories(bank);
    const fs::path source = fs::path(TRELLION_FACTORY_PRESETS) / "Trellion 3" / "Factory" / "Essentials" / "Init";
    for (int i = 0; i < 3000; ++i)
        fs::copy_file(source, bank / ("P" + std::to_string(i)));
}

/** The library's database files of that home, gone: the next load fills it anew. */
void ForgetLibrary(const std::string& home)
{
    namespace fs = std::filesystem;
    const fs::path presets = fs::path(home) / "Corvane" / fs::path(TRELLION_PLUGIN_MODULE).stem() / "preset";
    for (const char* suffix : {"", "-wal", "-shm"})
        fs::remove(presets / (std::string("db.db3") + suffix));
}

/** What a scanner did with its second instance before it unloaded the
    module; each step also does the ones before it. */
enum class SecondInstance
{
    Made,       // VSTPluginMain only, never effOpen
    Opened,     // effOpen
    Processing, // switched on, blocks rendered on a host's audio thread, which stopped
    EditorOpen, // its editor open on the host's window
};

const char* NameOf(SecondInstance second)
{
    switch (second)
    {
        case SecondInstance::Made:
            return "NotOpened";
        case SecondInstance::Opened:
            return "Opened";
        case SecondInstance::Processing:
            return "Processing";
        case SecondInstance::EditorOpen:
            return "EditorOpen";
    }
    return "";
}

/** The scanner's next scan of the module in the same process: loaded
    again, one instance opened and closed, unloaded. */
void ScanOnceMore()
{
    using Entry = AEffect* (*)(audioMasterCallback);
    void* module = ::dlopen(TRELLION_PLUGIN_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << ::dlerror();
    const auto again = reinterpret_cast<Entry>(::dlsym(module, "VSTPluginMain"));
    ASSERT_NE(again, nullptr);
    AEffect* scanned = again(&ScannerCallback);
    ASSERT_NE(scanned, nullptr);
    scanned->dispatcher(scanned, effOpen, 0, 0, nullptr, 0.0f);
    scanned->dispatcher(scanned, effClose, 0, 0, nullptr, 0.0f);
    EXPECT_EQ(::dlclose(module), 0);
}

/** A scanner's round: the home the module finds, the second instance's
    state and the time from it to the unload. */
struct UnloadRow
{
    bool filledHome;
    SecondInstance second;
    int unloadAfterMs;
};
} // namespace

// Run by ScannerUnload in a process of its own (skipped otherwise): the
// scanner opens and closes one instance, leaves the second as the row says
// and unloads the module, then scans it once more. Exit code 0 when the
// module was unloaded and unmapped.
TEST(RawVst2HostScannerRound, ASecondInstanceLeftOpenGoesWithTheModulesUnload)
{
    const char* home = std::getenv(kUnloadHome);
    const char* row = std::getenv(kUnloadRow);
    if (home == nullptr || row == nullptr)
        GTEST_SKIP() << "run by ScannerUnload";
    ::setenv("XDG_DATA_HOME", home, 1);
    int second = 0;
    int unloadAfterMs = 0;
    ASSERT_EQ(std::sscanf(row, "%d %d", &second, &unloadAfterMs), 2) << row;
    const auto state = static_cast<SecondInstance>(second);

    void* module = ::dlopen(TRELLION_PLUGIN_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << ::dlerror();
    using Entry = AEffect* (*)(audioMasterCallback);
    const auto entry = reinterpret_cast<Entry>(::dlsym(module, "VSTPluginMain"));
    ASSERT_NE(entry, nullptr);
    // Both hosts outlive the unload: the host's own objects. The window
    // stays until the process ends, as an editor never closed may stay.
    RawVst2Host first(module);
    RawVst2Host secondHost(module);
    const auto& window = *new Corvane::Test::XHostWindow(0, 0, 1280, 880);
    // The first is closed before the second is made: the second's making
    // starts the library's filling anew.
    ASSERT_NE(first.Open(), nullptr);
    EXPECT_EQ(first.Close(), 1);
    if (state == SecondInstance::Made)
        ASSERT_NE(entry(&ScannerCallback), nullptr);
    else
        ASSERT_NE(secondHost.Open(), nullptr);
    if (state >= SecondInstance::Processing)
    {
        secondHost.Start(48000.0f, AudioDevice::kBlock);
        AudioDevice device(secondHost);
        ASSERT_TRUE(device.Await(AudioDevice::kBlocksPerSecond / 10));
    }
    if (state == SecondInstance::EditorOpen)
    {
        ASSERT_TRUE(window.IsOpen());
        ERect* rect = nullptr;
        ASSERT_EQ(secondHost.Dispatch(effEditGetRect, 0, 0, &rect), 1);
        ASSERT_EQ(secondHost.Dispatch(effEditOpen, 0, 0, window.Handle()), 1);
    }
    secondHost.Abandon();
    // The scanner's own pace from its last call to the unload.
    std::this_thread::sleep_for(std::chrono::milliseconds(unloadAfterMs));
    EXPECT_EQ(::dlclose(module), 0);
    void* const left = ::dlopen(TRELLION_PLUGIN_MODULE, RTLD_NOW | RTLD_NOLOAD);
    if (state == SecondInstance::EditorOpen)
        EXPECT_NE(left, nullptr) << "an editor's threads cannot be waited for in the unload: the module stays";
    else
        EXPECT_EQ(left, nullptr) << "the module is unmapped";
    if (left != nullptr)
        ::dlclose(left);

    // A thread left running in the old mapping would fault meanwhile.
    ScanOnceMore();
}

// Run by the two tests below in a process of its own (skipped otherwise):
// the host ends its process, returning from main or through exit(), with
// the effect open and its audio thread rendering, and with its editor shown
// when asked; none of them is ever freed.
TEST(RawVst2HostExitRound, TheProcessEndsWithTheEffectOpenAndTheAudioThreadRunning)
{
    const char* way = std::getenv(kExitWay);
    if (way == nullptr)
        GTEST_SKIP() << "run by AProcessEndingUnder...EndsWithoutASignal";
    auto* host = new RawVst2Host(TRELLION_PLUGIN_MODULE);
    ASSERT_NE(host->Open(), nullptr);
    host->Start(48000.0f, AudioDevice::kBlock);
    auto* device = new AudioDevice(*host);
    ASSERT_TRUE(device->Await(1));
    if (std::getenv(kExitWithEditor) != nullptr)
    {
        auto* window = new Corvane::Test::XHostWindow(0, 0, 1280, 880);
        ASSERT_TRUE(window->IsOpen());
        ERect* rect = nullptr;
        ASSERT_EQ(host->Dispatch(effEditGetRect, 0, 0, &rect), 1);
        ASSERT_EQ(host->Dispatch(effEditOpen, 0, 0, window->Handle()), 1);
    }
    device->Play({0x90, 60, 110});
    ASSERT_TRUE(device->Await(AudioDevice::kBlocksPerSecond / 10));
    if (std::strcmp(way, "exit") == 0)
        std::exit(0);
}

namespace
{
/** The shared memory segments a process made that nothing removes once
    the X server lets go of them: left for good. */
int SegmentsLeftBy(pid_t process)
{
    shm_info info{};
    const int highest = ::shmctl(0, SHM_INFO, reinterpret_cast<shmid_ds*>(&info));
    int left = 0;
    for (int index = 0; index <= highest; ++index)
    {
        shmid_ds segment{};
        if (::shmctl(index, SHM_STAT, &segment) >= 0 && segment.shm_cpid == process &&
            (segment.shm_perm.mode & SHM_DEST) == 0)
            ++left;
    }
    return left;
}

/** Two rounds of each way of ending the process. */
void ExpectEveryExitEndsWell(bool withEditor)
{
    const Corvane::Test::TempFolder home;
    for (const char* way : {"return", "exit"})
    {
        for (int round = 0; round < 2; ++round)
        {
            SCOPED_TRACE(std::string(way) + " " + std::to_string(round));
            std::vector<std::string> variables = {std::string("XDG_DATA_HOME=") + home.Path(),
                                                  std::string(kExitWay) + "=" + way};
            if (withEditor)
                variables.push_back(std::string(kExitWithEditor) + "=1");
            pid_t child = 0;
            EXPECT_TRUE(ChildEndsWell("RawVst2HostExitRound.*", variables, &child));
            // The editor's images shared their pixels with the X server.
            EXPECT_EQ(SegmentsLeftBy(child), 0);
        }
    }
}
} // namespace

TEST(RawVst2Host, AProcessEndingUnderAnOpenEffectAndARunningAudioThreadEndsWithoutASignal)
{
    ExpectEveryExitEndsWell(false);
}

// An exit within the first editor's first tenth of a second meets the
// renderer probe's OpenGL thread starting its context.
TEST(RawVst2Host, AProcessEndingUnderAShownEditorAndARunningAudioThreadEndsWithoutASignal)
{
    ExpectEveryExitEndsWell(true);
}

class ScannerUnload : public ::testing::TestWithParam<UnloadRow>
{
protected:
    static void SetUpTestSuite()
    {
        sFilledHome = std::make_unique<Corvane::Test::TempFolder>();
        FillLibrary(sFilledHome->Path());
    }
    static void TearDownTestSuite() { sFilledHome.reset(); }

    static inline std::unique_ptr<Corvane::Test::TempFolder> sFilledHome;
};

// A scanner's rounds beside each other in one table; a round runs in a
// process of its own, as the unload and the faults it may bring are the
// process's.
TEST_P(ScannerUnload, ASecondInstanceLeftByTheScannerGoesWithTheModuleWithoutASignal)
{
    const UnloadRow row = GetParam();
    constexpr int kRounds = 2;
    for (int round = 0; round < kRounds; ++round)
    {
        SCOPED_TRACE(round);
        std::optional<Corvane::Test::TempFolder> emptyHome;
        std::string home;
        if (row.filledHome)
        {
            home = sFilledHome->Path();
            ForgetLibrary(home);
        }
        else
        {
            home = emptyHome.emplace().Path();
        }
        const std::string rowText =
            std::to_string(static_cast<int>(row.second)) + " " + std::to_string(row.unloadAfterMs);
        EXPECT_TRUE(ChildEndsWell("RawVst2HostScannerRound.ASecondInstance*",
                                  {std::string(kUnloadHome) + "=" + home, std::string(kUnloadRow) + "=" + rowText}));
    }
}

std::vector<UnloadRow> UnloadRows()
{
    std::vector<UnloadRow> rows;
    for (const bool filled : {false, true})
        for (const SecondInstance second : {SecondInstance::Made, SecondInstance::Opened, SecondInstance::Processing,
                                            SecondInstance::EditorOpen})
            for (const int after : {0, 5, 20})
                rows.push_back({filled, second, after});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Rounds, ScannerUnload, ::testing::ValuesIn(UnloadRows()),
                         [](const ::testing::TestParamInfo<UnloadRow>& info) {
                             return std::string(info.param.filledHome ? "FilledHome_" : "EmptyHome_") +
                                    NameOf(info.param.second) + "_UnloadAfter" +
                                    std::to_string(info.param.unloadAfterMs) + "ms";
                         });

// Run by the test below in a process of its own (skipped otherwise): a
// scanner's round. Exit code 0 when the module was unloaded and unmapped.
TEST(RawVst2HostScannerRound, LoadTwoInstancesCloseOneAbandonTheOtherAndUnload)
{
    const char* home = std::getenv(kUnloadHome);
    if (home == nullptr)
        GTEST_SKIP() << "run by AnAbandonedInstanceWhoseLibraryFillsSurvivesTheModulesUnload";
    ::setenv("XDG_DATA_HOME", home, 1);
    void* module = ::dlopen(TRELLION_PLUGIN_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << ::dlerror();
    using Entry = AEffect* (*)(audioMasterCallback);
    const auto entry = reinterpret_cast<Entry>(::dlsym(module, "VSTPluginMain"));
    ASSERT_NE(entry, nullptr);
    // The first instance fills the library; the second waits for it.
    AEffect* abandoned = entry(&ScannerCallback);
    AEffect* closed = entry(&ScannerCallback);
    ASSERT_NE(closed, nullptr);
    ASSERT_NE(abandoned, nullptr);
    abandoned->dispatcher(abandoned, effOpen, 0, 0, nullptr, 0.0f);
    closed->dispatcher(closed, effOpen, 0, 0, nullptr, 0.0f);
    closed->dispatcher(closed, effClose, 0, 0, nullptr, 0.0f);
    // The other is never closed: the scanner unloads the module under it.
    EXPECT_EQ(::dlclose(module), 0);
    EXPECT_EQ(::dlopen(TRELLION_PLUGIN_MODULE, RTLD_NOW | RTLD_NOLOAD), nullptr) << "the module is unmapped";

    // The scanner goes on: the module scanned once more, in the same process
    // (a thread left running in the old mapping would fault meanwhile).
    ScanOnceMore();
}

TEST(RawVst2Host, AnAbandonedInstanceWhoseLibraryFillsSurvivesTheModulesUnload)
{
    const Corvane::Test::TempFolder home;
    // A library large enough that its first filling still runs at the unload.
    FillLibrary(home.Path());
    const std::string database = std::filesystem::path(home.Path()) / "Corvane" /
                                 std::filesystem::path(TRELLION_PLUGIN_MODULE).stem() / "preset" / "db.db3";
    int stoppedRuns = 0;
    for (int run = 0; run < 20; ++run)
    {
        SCOPED_TRACE(run);
        ForgetLibrary(home.Path());
        ASSERT_TRUE(ChildEndsWell("RawVst2HostScannerRound.LoadTwoInstances*",
                                  {std::string(kUnloadHome) + "=" + home.Path()}));
        // "1" at time 0: a population stopped part-way, as the unload asked.
        stoppedRuns += UpdateStatus(database) == "1@0" ? 1 : 0;
    }
    EXPECT_GT(stoppedRuns, 0) << "the unload came while a population ran";
}

/*
 * Builds the shared surroundings once, before the first test, and tears them down after the last.
 * Setup points the user folders at a temporary folder, lays out the bridge with its configuration
 * and a link to the product bundle, then loads and registers the module. The accessors read that
 * one global object, so they are valid only between SetUp and TearDown. The log helpers read the
 * file afresh on each call.
 */
#include "hostbridge/tests/BridgeBundleSupport.h"

#include "plugin/tests/TestHost.h"
#include "testsupport/TempFolder.h"
#include "testsupport/XDisplayForJuce.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace Corvane::HostBridge::Test
{
namespace
{

// Members are destroyed in reverse order, so the folder outlives the rest. The registered record
// points at the services and collection beside it, so the object must not be moved.
struct Surroundings
{
    Corvane::Test::TempFolder folder;
    RegisteredModule registered;
    AaxTestModule* module = nullptr;
    RecordingHostServices services;
    RecordingCollection collection;
};

Surroundings* gSurroundings = nullptr;

class BundleEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        gSurroundings = new Surroundings;
        // The variables are set before the bridge is loaded, because LogPath looks for its log
        // under this data folder.
        Surroundings& s = *gSurroundings;
        ::setenv("XDG_DATA_HOME", (s.folder.Path() + "/data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (s.folder.Path() + "/config").c_str(), 1);
        Corvane::Test::PrepareXDisplayForJuce();
        ASSERT_TRUE(Corvane::Test::TestHost::Instance().ModuleEntry());

        // The bridge in a folder of its own, the product bundle beside it.
        const std::string folder = s.folder / "aax";
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(HOSTBRIDGE_MODULE, folder + "/hostbridge.so");
        std::filesystem::create_directory_symlink(TRELLION_PLUGIN_BUNDLE, folder + "/trellion_plugin.vst3");
        s.folder.WriteFile("aax/log.conf", "output = hostbridge.log\nconsole = 0\ndefault_level = warning\n"
                                           "level.fakehost = info\nlevel.parameters = info\n"
                                           "level.description = info\nlevel.bundle = info\nlevel.process = notice\n");
        s.module = new AaxTestModule(folder + "/hostbridge.so");
        ASSERT_TRUE(s.module->IsLoaded()) << s.module->Error();
        s.registered.folder = folder;
        s.registered.module = s.module;
        s.registered.services = &s.services;
        s.registered.collection = &s.collection;
        // The result is stored, not asserted, so a test can examine a failed registration itself.
        s.registered.registered = s.module->Register(s.services, s.collection);
    }
    void TearDown() override
    {
        Corvane::Test::TestHost::Instance().ModuleExit();
        // The module's shutdown runs here, while the services and collection it was given still
        // exist.
        delete gSurroundings->module;
        delete gSurroundings;
        gSurroundings = nullptr;
    }
};

// The initialiser runs before main, which registers the environment in time; GoogleTest takes
// ownership of it.
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new BundleEnvironment);

std::string LogPath()
{
    return gSurroundings->folder.Path() + "/data/Corvane/logs/hostbridge.log";
}
} // namespace

const RegisteredModule& BridgeModule()
{
    return gSurroundings->registered;
}

std::vector<std::string> ModuleLogLines()
{
    std::vector<std::string> lines;
    std::ifstream file(LogPath());
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> ModuleLogLinesFrom(std::size_t first)
{
    std::vector<std::string> lines = ModuleLogLines();
    // The count is clamped to the number of lines: with 10 lines, 4 leaves the last six and 12
    // leaves none.
    lines.erase(lines.begin(), lines.begin() + static_cast<long>(std::min(first, lines.size())));
    return lines;
}

// Passing a line count taken earlier as the start limits the search to what was logged since then.
bool ModuleLogContains(const std::string& text, std::size_t first)
{
    for (const std::string& line : ModuleLogLinesFrom(first))
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

} // namespace Corvane::HostBridge::Test

// Where an instance finds the plug-in (only trusted absolute candidates, in
// order, never the working folder), how it identifies it, and the log
// blocks of its construction and destruction.

#include "hostbridge/tests/BridgeTestSupport.h"

#include "basictools/log/CLog.h"
#include "hostbridge/src/CPluginLocator.h"
#include "testsupport/CapturingLogSink.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace Corvane::HostBridge::Test
{
namespace
{

using Corvane::Test::CapturingLogSink;
using Corvane::Test::TempFolder;

/** A plug-in bundle with its library (any bytes) under a folder. */
std::string MakeBundle(const TempFolder& root, const std::string& folder)
{
    // Returns the path of the library, not of the bundle, because candidates name the library
    // itself.
    const std::string bundle = root / (folder + "/trellion_plugin.vst3");
    const std::string library = CPluginLocator::LibraryInBundle(bundle);
    // WriteFile takes a path relative to the folder, so the root and the slash after it are cut
    // off: with a root of "/tmp/a" the first 7 characters go. The mode set afterwards does not
    // depend on the umask, which could otherwise leave the file writable by others.
    root.WriteFile(library.substr(root.Path().size() + 1), "not really a library");
    ::chmod(library.c_str(), 0644);
    return library;
}

/** Logs notice lines of "fakehost" and info lines of "parameters". */
struct DiscoveryTest : ::testing::Test
{
    // An instance made in a test body is a local and is destroyed before these members. Its
    // destructor still logs and still writes to the maker's journal, so it must not be kept beyond
    // the test.
    ScopedLogLevels levels{{"fakehost", CLog::kInfo}, {"parameters", CLog::kInfo}};
    CapturingLogSink log;
    TempFolder root;
    FakeHostMaker maker;

    std::unique_ptr<HostBridge_Parameters> Make(const std::vector<std::string>& candidates,
                                                const std::string& format = "vst3")
    {
        // The maker supplies fake hosts, so the library file is only examined and not loaded; any
        // bytes will do.
        return std::make_unique<HostBridge_Parameters>(TestEnvironment(format, candidates, maker.Maker()));
    }
    bool Logged(const std::string& text) const { return log.Contains(text); }
};

TEST_F(DiscoveryTest, TheFirstCandidateThatOpensIsLoadedAndLaterOnesAreNotLookedAt)
{
    const std::string first = MakeBundle(root, "one");
    // This file does not exist, so looking at it would leave a "not found" line. The path's
    // absence from the log shows that the search stopped at the first candidate.
    const std::string second = root / "two/trellion_plugin.vst3/Contents/x/trellion_plugin.so";
    const std::string third = MakeBundle(root, "three");
    auto instance = Make({first, second, third});
    EXPECT_EQ(maker.mPaths, std::vector<std::string>{first});
    EXPECT_FALSE(Logged(second));
    EXPECT_FALSE(Logged(third));
}

TEST_F(DiscoveryTest, CandidatesThatDoNotOpenAreLoggedInOrder)
{
    const std::string folderCandidate = root / "one/trellion_plugin.vst3/Contents/x86_64-linux/trellion_plugin.so";
    // A folder with the library's name: the path exists but is no regular file, and it is reported
    // like a missing one.
    std::filesystem::create_directories(folderCandidate);
    const std::string missing = root / "two/trellion_plugin.so";
    const std::string third = MakeBundle(root, "three");
    auto instance = Make({folderCandidate, missing, third});
    EXPECT_EQ(maker.mPaths, std::vector<std::string>{third});
    const auto messages = log.Messages();
    // Gives the position of the exact message, or the number of messages when it is absent.
    const auto at = [&](const std::string& text) {
        return std::find(messages.begin(), messages.end(), text) - messages.begin();
    };
    ASSERT_LT(at("VST file not found on " + folderCandidate), static_cast<long>(messages.size()));
    EXPECT_LT(at("VST file not found on " + folderCandidate), at("VST file not found on " + missing));
    // Completes the order check: an absent second message would sit at the end position and still
    // satisfy the comparison above.
    EXPECT_LT(at("VST file not found on " + missing), static_cast<long>(messages.size()));
}

// One entry whose mode lets other users write. Each case opens up a single entry and leaves the
// rest as MakeBundle made it.
struct UntrustedCase
{
    const char* name;
    /** The entry to open up: the library (0) or the folder that many levels above it. */
    int levelsUp;
    mode_t mode;
};

class UntrustedBundles : public DiscoveryTest, public ::testing::WithParamInterface<UntrustedCase>
{
};

TEST_P(UntrustedBundles, AreRefusedAndNotLoaded)
{
    const std::string library = MakeBundle(root, "place");
    std::filesystem::path path(library);
    // From the library, one step up is the x86_64-linux folder, two is Contents, three the bundle
    // and four the folder that holds it.
    for (int i = 0; i < GetParam().levelsUp; ++i)
        path = path.parent_path();
    const std::string entry = path.string();
    ASSERT_EQ(::chmod(entry.c_str(), GetParam().mode), 0);
    auto instance = Make({library});
    EXPECT_TRUE(Logged("VST file refused (writable by other users): " + library));
    // A host is still made, once, with an empty path: refusing every candidate does not stop the
    // construction.
    EXPECT_EQ(maker.mPaths, std::vector<std::string>{""}) << "the host is given no module";
    ::chmod(entry.c_str(), GetParam().levelsUp == 0 ? 0644 : 0755);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, UntrustedBundles,
    ::testing::Values(UntrustedCase{"LibraryWritableByAll", 0, 0666},
                      UntrustedCase{"ContentsWritableByAll", 2, 0777},
                      UntrustedCase{"HoldingFolderWritableByAll", 4, 0777}),
    [](const ::testing::TestParamInfo<UntrustedCase>& info) { return std::string(info.param.name); });

TEST_F(DiscoveryTest, AFolderWithTheStickyBitMayHoldTheBundle)
{
    const std::string library = MakeBundle(root, "shared");
    // Writable by everyone, but with the sticky bit, as is usual for /tmp: other users cannot
    // rename or delete entries they do not own, so they cannot swap the bundle. This is what
    // separates it from the refused mode 0777.
    ASSERT_EQ(::chmod((root / "shared").c_str(), 01777), 0);
    EXPECT_EQ(CPluginLocator::Select({library}), library);
    ::chmod((root / "shared").c_str(), 0755);
}

/** The working folder and home of the test, restored afterwards. */
class ScopedPlace
{
public:
    // Working folder and HOME belong to the whole process. The old values are read in the
    // initialisers, before the body changes them, and HOME is copied into a string because setenv
    // may invalidate the pointer from getenv.
    ScopedPlace(const std::string& folder, const std::string& home)
        : mFolder(std::filesystem::current_path()), mHome(std::getenv("HOME") != nullptr ? std::getenv("HOME") : "")
    {
        std::filesystem::current_path(folder);
        ::setenv("HOME", home.c_str(), 1);
    }
    ~ScopedPlace()
    {
        std::filesystem::current_path(mFolder);
        ::setenv("HOME", mHome.c_str(), 1);
    }

private:
    std::filesystem::path mFolder;
    std::string mHome;
};

TEST_F(DiscoveryTest, StandardCandidatesAreAbsoluteAndNeverTheWorkingFolder)
{
    // Sits directly in what becomes the working folder, where a relative candidate would find it.
    MakeBundle(root, "work");
    std::filesystem::create_directories(root / "home");
    const ScopedPlace place(root / "work", root / "home");
    const auto candidates = CPluginLocator::StandardCandidates();
    ASSERT_EQ(candidates.size(), 4u);
    const std::string tail = "/trellion_plugin.vst3/Contents/x86_64-linux/trellion_plugin.so";
    // The bridge is linked into the test program here, so the folder beside the module is the one
    // of the running executable.
    EXPECT_EQ(candidates[0],
              std::filesystem::canonical("/proc/self/exe").parent_path().string() + tail) << "beside the module";
    EXPECT_EQ(candidates[1], root / "home/.vst3" + tail);
    EXPECT_EQ(candidates[2], "/usr/local/lib/vst3" + tail);
    EXPECT_EQ(candidates[3], "/usr/lib/vst3" + tail);
    for (const std::string& candidate : candidates)
        EXPECT_EQ(candidate.front(), '/') << candidate;
    // Holds as long as none of the four standard places on the machine has the plug-in installed.
    EXPECT_EQ(CPluginLocator::Select(candidates), "") << "the bundle in the working folder is not taken";

    MakeBundle(root, "home/.vst3");
    // The list was made before this bundle existed. Select examines the disk when it is called, so
    // the same list now yields the entry under HOME.
    EXPECT_EQ(CPluginLocator::Select(candidates), candidates[1]);
}

// What the fake host claims to be and what the bridge should make of it. An empty `line` means
// that no warning is checked.
struct IdentityCase
{
    const char* name;
    const char* vendor;
    std::int32_t uniqueId;
    bool accepted;
    const char* line;
};

class Identities : public DiscoveryTest, public ::testing::WithParamInterface<IdentityCase>
{
};

TEST_P(Identities, DecideWhetherThePlugInIsOpened)
{
    const std::string library = MakeBundle(root, "place");
    // Captures nothing because GetParam is static. The values must be in place before the bridge
    // gets the host, since its decision falls during construction.
    maker.mPrepare = [](FakePluginHost& host) {
        host.mVendor = GetParam().vendor;
        host.mUniqueId = GetParam().uniqueId;
    };
    auto instance = Make({library});
    if (GetParam().accepted)
    {
        EXPECT_EQ(maker.mJournal, std::vector<std::string>{"Init"});
        EXPECT_NE(instance->GetFakeHost(), nullptr);
    }
    else
    {
        // The host is deleted without Init, and also without Quit, which belongs to hosts that
        // were opened.
        EXPECT_EQ(maker.mJournal, std::vector<std::string>{"deleted"}) << "refused without Init";
        EXPECT_EQ(instance->GetFakeHost(), nullptr);
    }
    if (*GetParam().line != 0)
    {
        EXPECT_TRUE(Logged(GetParam().line)) << GetParam().line;
    }
    // Logged in both outcomes and with the vendor's own capitals, whereas the warning shows it in
    // lower case: "Corvane Audio" becomes "corvane audio".
    EXPECT_TRUE(Logged("## Vendor   : " + std::string(GetParam().vendor)));
}

// The vendor must match as a whole, ignoring case. A unique id of 0 passes, and any other must
// equal 0x54524C33, which is 1414679603; 0x41424344 is refused and logged as 1094861636.
INSTANTIATE_TEST_SUITE_P(
    Vendors, Identities,
    ::testing::Values(IdentityCase{"Maker", "Corvane", 0, true, ""},
                      IdentityCase{"MakerInCapitals", "CORVANE", 0, true, ""},
                      IdentityCase{"ProductId", "Corvane", 0x54524C33, true, ""},
                      IdentityCase{"MakerWithSuffix", "Corvane Audio", 0, false,
                                   "WARNING !!! Plugins not enabled, coming from corvane audio"},
                      IdentityCase{"NoVendor", "", 0, false, "WARNING !!! Plugins not enabled, coming from "},
                      IdentityCase{"OtherProductId", "Corvane", 0x41424344, false,
                                   "WARNING !!! AAX Plugins product ID different of VST unique id "
                                   "\n[LOG] ## VSTUniqueID = 1094861636"
                                   "\n[LOG] ## cWrapper_ProductID = 1414679603"}),
    [](const ::testing::TestParamInfo<IdentityCase>& info) { return std::string(info.param.name); });

TEST_F(DiscoveryTest, AnUnknownFormatMakesNoHost)
{
    // The bundle is a good one, so the format alone keeps the maker from being called.
    auto instance = Make({MakeBundle(root, "place")}, "au");
    EXPECT_TRUE(maker.mPaths.empty());
    EXPECT_TRUE(Logged("Extension not well defined \n[LOG] ## VST_PLUGIN_NAME = Trellion 3"
                       "\n[LOG] ## file_extension = au"));
    EXPECT_TRUE(Logged("Fakehost null."));
    EXPECT_EQ(instance->GetFakeHost(), nullptr);
}

TEST_F(DiscoveryTest, TheConstructionLogsTheBundleBlock)
{
    // Format "vst" is logged with the file extension "so", and the unique id of 0 at the end of
    // the list is the fake host's default.
    auto instance = Make({MakeBundle(root, "place")}, "vst");
    for (const std::string line :
         {"###########   Bundle Info   ############", "## Bundle id           : com.corvane.aax.trellion3",
          "## ZAD Ezuvoda Version : 3.0.0", "## VST Plugin          : Trellion 3", "## File extension      : so",
          "## AAX Unique ID       : 1414679603", "## Git Revision        : ", "###########   Plugins Info   ###########",
          "## Unique ID: 0"})
        EXPECT_TRUE(Logged(line)) << line;
}

TEST_F(DiscoveryTest, AFoundLoggerConfigurationIsAppliedAndNamed)
{
    const std::string configuration = root.WriteFile("log.conf", "console = 0\nlevel.fakehost = info\n");
    HostBridge_Environment environment = TestEnvironment("vst3", {}, maker.Maker());
    // Replaces the finder from TestEnvironment, which finds nothing. No candidates are needed, as
    // only the logger's set-up is under test.
    environment.findLogConfiguration = [&](std::string& path) {
        path = configuration;
        return true;
    };
    HostBridge_Parameters instance(environment);
    EXPECT_TRUE(Logged("Config file : " + configuration));
}

TEST_F(DiscoveryTest, DestructionQuitsAndDeletesTheHostWithLocatedLines)
{
    auto instance = Make({MakeBundle(root, "place")});
    // Construction has already journaled "Init" and logged its own block. Both records are emptied
    // so that only the destruction is compared.
    maker.mJournal.clear();
    log.Clear();
    instance.reset();
    EXPECT_EQ(maker.mJournal, (std::vector<std::string>{"Quit", "deleted"}));
    const auto messages = log.Messages();
    std::vector<std::string> tails;
    for (const std::string& message : messages)
    {
        // Keeps messages that begin with the source file's name and contain the destructor's name
        // in brackets. That marker with its trailing space is 25 characters long, so the substring
        // starts right behind it; a message that ends there gives an empty tail.
        const auto prefix = message.find("[~HostBridge_Parameters] ");
        if (message.rfind("HostBridge_Parameters.cpp:", 0) == 0 && prefix != std::string::npos)
            tails.push_back(message.substr(prefix + 25));
    }
    // The leading spaces are part of the messages. The order shows Quit first, then the deletion,
    // then the pointer being cleared.
    EXPECT_EQ(tails, (std::vector<std::string>{"", " QUIT OK", " DELETE  OK", " NULL  OK"}));
}

} // namespace
} // namespace Corvane::HostBridge::Test

/*
 * Tests how a module finds its resource files, shared folder, libraries and per-user folders,
 * mostly on real temporary directory trees. The ResourcesTree fixture plants a module file and
 * captures the log; its tests build a Resources object from that module's path and check both the
 * answers and the logged text. Folder results are expected to end in a separator, so that callers
 * can append a name directly. The tests at the end need no fixture: one checks how a base name is
 * cut from a path, and the other changes the environment and therefore runs its checks in child
 * processes.
 */
#include "basictools/log/CLog.h"
#include "basictools/resources/KnownFolders.h"
#include "basictools/resources/ModulePaths.h"
#include "basictools/resources/Resources.h"
#include "basictools/stl/StlUtils.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>

using namespace Corvane;

namespace
{
// A module installed three folders deep below a working copy, and a shared
// data root beside it:
//   <tree>/wc/bin/plugin/libProduct.so   (module folder <tree>/wc/bin/plugin)
//   <tree>/root                          (shared data root)
class ResourcesTree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Lowers the threshold so that the info messages of successful lookups reach the log,
        // where several tests look for them.
        CLog::GetInstance().SetCategoryLevel("description", CLog::kDebug);
        mModule = mTree.WriteFile("wc/bin/plugin/libProduct.so", "");
    }
    // Runs before the fixture's members are destroyed, so the logger is taken down while mLog
    // still exists.
    void TearDown() override { CLog::DestroyInstance(); }

    // The division operator binds tighter than the plus, so the separator goes after the joined
    // path.
    std::string Folder(const std::string& relative) const { return mTree / relative + "/"; }
    Resources Make() const { return Resources(mModule, mTree / "root"); }

    Corvane::Test::TempFolder mTree;
    std::string mModule;
    Corvane::Test::CapturingLogSink mLog;
};

// Scope guard for the current directory, which belongs to the whole process and would otherwise
// leak into later tests.
class WorkingDirectory
{
public:
    // The initializer list saves the old directory before the body changes it.
    explicit WorkingDirectory(const std::string& folder) : mPrevious(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~WorkingDirectory() { std::filesystem::current_path(mPrevious); }

private:
    std::filesystem::path mPrevious;
};
} // namespace

TEST_F(ResourcesTree, SearchFoldersComeInTheirOrder)
{
    Resources resources = Make();
    // Given without a trailing separator, but listed with one. It also shows that folders need not
    // exist to be listed, as extra and wc/data are never created here.
    resources.AddNewResourcesPath(mTree / "extra");
    // The order decides which copy of a file wins: the module's own surroundings first, then the
    // working copy, then the shared data root, and added folders last.
    const std::vector<std::string> expected = {
        Folder("wc/bin/plugin"),          Folder("wc/bin/plugin/resources"), Folder("wc/bin/Resources"),
        Folder("wc/bin/resources"),       Folder("wc/bin"),                  Folder("wc/data"),
        Folder("wc/resources"),           Folder("root/Corvane/Product"),    Folder("root/Corvane/Product/resources"),
        Folder("extra"),
    };
    EXPECT_EQ(resources.GetSearchFolders(), expected);
    // The base name taken from libProduct.so also forms the last part of root/Corvane/Product
    // above.
    EXPECT_EQ(resources.GetModuleBaseName(), "Product");
    EXPECT_EQ(resources.GetMakerFolder(), Folder("root/Corvane"));
}

// The out folder is the search folder that matched, so folder + name is a usable path.
TEST_F(ResourcesTree, FindFileAnswersFromTheFirstFolderHoldingTheName)
{
    Resources resources = Make();
    const std::string absolute = mTree.WriteFile("abs/file.txt", "");
    mTree.WriteFile("wc/bin/plugin/resources/both.xml", "");
    mTree.WriteFile("root/Corvane/Product/both.xml", "");
    mTree.WriteFile("root/Corvane/Product/sub/deep.xml", "");
    mTree.WriteFile("wc/data/folder/inside.txt", "");

    struct Case
    {
        std::string name;
        bool found;
        std::string folder; // expected out folder; "unchanged" keeps the sentinel
    };
    // An absolute name already holds its whole path, so its folder comes back empty. both.xml
    // exists twice and the earlier search folder wins. The backslash is read as a separator, and
    // the subfolder stays part of the name. A directory counts as found, too.
    const Case cases[] = {
        {absolute, true, ""},
        {"both.xml", true, Folder("wc/bin/plugin/resources")},
        {"sub\\deep.xml", true, Folder("root/Corvane/Product")},
        {"folder", true, Folder("wc/data")},
        {"missing.xml", false, "unchanged"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The sentinel tells a folder left untouched apart from one set to an empty string.
        std::string folder = "unchanged";
        EXPECT_EQ(resources.FindFile(c.name, folder, false), c.found);
        EXPECT_EQ(folder, c.folder);
    }
    EXPECT_TRUE(mLog.Contains("| description | info | [CONF] File found on " +
                              Folder("wc/bin/plugin/resources") + "both.xml\n"));
}

TEST_F(ResourcesTree, AbsoluteMissLogsTheName)
{
    Resources resources = Make();
    const std::string missing = mTree / "x";
    std::string folder = "before";
    EXPECT_FALSE(resources.FindFile(missing, folder, true));
    // An absolute miss clears the out folder, whereas a relative miss leaves it as it was.
    EXPECT_EQ(folder, "");
    const auto messages = mLog.Messages();
    // Counts exact matches, so logging the miss twice would fail as well.
    ASSERT_EQ(std::count(messages.begin(), messages.end(), "[CONF] File not found: " + missing), 1);
    EXPECT_TRUE(mLog.Contains("| warning | [CONF] File not found: " + missing));
}

TEST_F(ResourcesTree, RelativeMissListsEveryTriedPathAtTheWarnLevel)
{
    Resources resources = Make();
    resources.SetResourcesFolder(mTree / "res");
    // The explicitly set resources folder is tried before the search folders, so it heads the
    // list.
    std::vector<std::string> tried = {Folder("res") + "nothing.xml"};
    for (const std::string& folder : resources.GetSearchFolders())
        tried.push_back(folder + "nothing.xml");
    // The tried paths form one message joined by line breaks, which makes the comparison check
    // their order as well.
    const std::string expected = "[CONF] File not found on " + stlutils::join("\n", tried) + "\n";

    // The last argument of FindFile changes the level of the message, not its text or the result.
    for (const auto& [warn, level] : {std::pair{true, "warning"}, std::pair{false, "info"}})
    {
        SCOPED_TRACE(level);
        // Drops the first pass's output so the second pass is judged on its own message.
        mLog.Clear();
        std::string folder = "kept";
        EXPECT_FALSE(resources.FindFile("nothing.xml", folder, warn));
        EXPECT_EQ(folder, "kept");
        EXPECT_TRUE(mLog.Contains(std::string("| description | ") + level + " | " + expected));
    }
}

TEST_F(ResourcesTree, NeverFindsAFileOnlyInTheWorkingDirectory)
{
    Resources resources = Make();
    Corvane::Test::TempFolder elsewhere;
    elsewhere.WriteFile("planted.conf", "");
    // Declared after elsewhere and so destroyed before it: the process leaves the temporary folder
    // before that object goes away.
    WorkingDirectory cwd(elsewhere.Path());
    std::string folder;
    EXPECT_FALSE(resources.FindFile("planted.conf", folder, false));
    // Relative folders given to the lookup would also be read against it.
    resources.AddNewResourcesPath("relative");
    elsewhere.WriteFile("relative/planted.conf", "");
    // Read against the working directory, the empty and dot folders would reach planted.conf, and
    // relative/ would reach the second copy. Both files exist, so a miss proves that such folders
    // are skipped.
    EXPECT_FALSE(Resources::FindFile("planted.conf", folder, false, "", {"", "./", "relative/"}));
    EXPECT_FALSE(resources.FindFile("planted.conf", folder, false));
}

TEST_F(ResourcesTree, FindsInAnAddedFolder)
{
    Resources resources = Make();
    mTree.WriteFile("added/late.xml", "");
    // Added after construction, yet the next lookup must already use it.
    resources.AddNewResourcesPath(mTree / "added");
    EXPECT_TRUE(mLog.Contains("AddNewResourcesPath : " + mTree / "added"));
    std::string folder;
    EXPECT_TRUE(resources.FindFile("late.xml", folder, false));
    EXPECT_EQ(folder, Folder("added"));
}

TEST_F(ResourcesTree, ResourcesFolderIsSetWithATrailingSeparator)
{
    Resources resources = Make();
    // Reading the folder before it is set returns an empty string and logs an error; it does not
    // throw.
    EXPECT_EQ(resources.GetResourcesFolder(), "");
    EXPECT_TRUE(mLog.Contains("| description | error | Resources Folder not yet defined"));
    resources.SetResourcesFolder("/x");
    EXPECT_EQ(resources.GetResourcesFolder(), "/x/");
    resources.SetResourcesFolder("/y/");
    // A separator already present is not doubled.
    EXPECT_EQ(resources.GetResourcesFolder(), "/y/");
}

TEST_F(ResourcesTree, MissingSharedFolderAndLibraryThrow)
{
    Resources resources = Make();
    // Catches by hand because the text matters as well as the type. ADD_FAILURE covers the case
    // where the call returns normally.
    try
    {
        resources.GetSharedFolder();
        ADD_FAILURE() << "no exception";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "ERROR : unable to find Shared folder");
    }
    try
    {
        // The tree has no Shared folder either, but the error names the requested library, not
        // that folder.
        resources.GetDyLibFullPath("nolib");
        ADD_FAILURE() << "no exception";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "ERROR : unable to find nolib folder");
    }
}

TEST_F(ResourcesTree, SharedFolderBesideTheResourcesFolderComesFirst)
{
    Resources resources = Make();
    std::filesystem::create_directories(mTree / "root/Corvane/Shared");
    // No resources folder is set yet, so the answer comes from the maker's folder under the shared
    // data root.
    EXPECT_EQ(resources.GetSharedFolder(), Folder("root/Corvane/Shared"));
    std::filesystem::create_directories(mTree / "product/Shared");
    // Both Shared folders now exist. The one beside the resources folder wins, so setting that
    // folder can change the answer of a later call.
    resources.SetResourcesFolder(mTree / "product/resources");
    EXPECT_EQ(resources.GetSharedFolder(), Folder("product/Shared"));
}

TEST_F(ResourcesTree, LibraryComesFromTheArchitectureFolderOfShared)
{
    const std::string arch = TEST_LIBRARY_ARCH_FOLDER;
    struct Case
    {
        std::vector<std::string> files;
        std::string chosen;
    };
    // An unversioned file wins over a numbered one. Otherwise versions compare as numbers: 10
    // beats 2 and 1.9, although as text it would sort before 2. A suffix that is not a number, or
    // a longer library name, does not qualify.
    const Case cases[] = {
        {{"libfoo.so.2"}, "libfoo.so.2"},
        {{"libfoo.so.2", "libfoo.so.10", "libfoo.so.1.9"}, "libfoo.so.10"},
        {{"libfoo.so", "libfoo.so.3"}, "libfoo.so"},
        {{"libfoo.so.2", "libfoo.so.bak", "libfoobar.so"}, "libfoo.so.2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.chosen);
        // A new tree for each case, so files from the previous one cannot be chosen.
        Corvane::Test::TempFolder tree;
        for (const std::string& file : c.files)
            tree.WriteFile("Shared/" + arch + "/" + file, "");
        // The module sits three levels below the tree: <tree>/Shared is the
        // working copy's "Shared" folder.
        Resources resources(tree / "a/b/libProduct.so", std::string());
        // The caller passes the bare name, without lib prefix or extension. The module file is not
        // written to disk, so its path alone leads to the Shared folder.
        EXPECT_EQ(resources.GetDyLibFullPath("foo"), tree / "Shared/" + arch + "/" + c.chosen);
    }
}

TEST(ModulePaths, BaseNameDropsFoldersExtensionAndLibPrefix)
{
    // A dot in a folder name must not be taken for the start of an extension. The name lib stays
    // whole, since removing the prefix would leave nothing.
    const std::pair<std::string, std::string> cases[] = {
        {"/x/libTrellion 3.so", "Trellion 3"},
        {"/x/Trellion 3.vst3", "Trellion 3"},
        {"/x.d/Trellion", "Trellion"},
        {"Trellion 3.so", "Trellion 3"},
        {"/x/lib", "lib"},
    };
    for (const auto& [path, base] : cases)
        EXPECT_EQ(GetModuleBaseName(path), base) << path;
}

namespace
{
// The environment of one child process; nullptr unsets the variable.
struct UserEnvironment
{
    const char* dataHome;
    const char* configHome;
    const char* home;
    const char* desktop;
};

void SetOrUnset(const char* name, const char* value)
{
    // setenv needs a real string, so null takes the other branch. The final 1 replaces a value
    // inherited from the parent process.
    if (value != nullptr)
        ::setenv(name, value, 1);
    else
        ::unsetenv(name);
}

/** The variable's value when the folders must follow it (absolute), else "". */
std::string Honoured(const char* value)
{
    // The null test must come first, because value[0] reads through the pointer. An empty string
    // fails the slash test and counts as not set.
    return value != nullptr && value[0] == '/' ? value : "";
}

// Body of the child process. It reports through its exit code, so it must not return to the test
// runner.
[[noreturn]] void CheckUserFoldersAndExit(const UserEnvironment& env)
{
    SetOrUnset("XDG_DATA_HOME", env.dataHome);
    SetOrUnset("XDG_CONFIG_HOME", env.configHome);
    SetOrUnset("HOME", env.home);
    SetOrUnset("XDG_DESKTOP_DIR", env.desktop);

    std::string home = env.home != nullptr ? env.home : "";
    // Without HOME, the expected paths start from the user's entry in the password database.
    if (home.empty())
        if (const passwd* entry = ::getpwuid(::getuid()))
            home = entry->pw_dir;
    // The raw pointer is used only when Honoured returned text, which rules out null. For example,
    // rel/data is not absolute, so the expected folder is home + /.local/share.
    const std::string dataHome = Honoured(env.dataHome).empty() ? home + "/.local/share" : env.dataHome;
    const std::string configHome = Honoured(env.configHome).empty() ? home + "/.config" : env.configHome;
    const std::string desktop = Honoured(env.desktop).empty() ? home + "/Desktop" : env.desktop;

    Resources resources("/opt/x/libTrellion 3.so", std::string());
    bool ok = true;
    // Records a mismatch and carries on, so one run prints all the differing folders.
    const auto check = [&ok](const char* what, const std::string& actual, const std::string& expected) {
        if (actual != expected)
        {
            std::cerr << what << ": " << actual << " != " << expected << std::endl;
            ok = false;
        }
    };
    check("data root", Resources::GetUserDataRoot(), dataHome + "/Corvane/");
    check("data", resources.GetUserDataFolder(), dataHome + "/Corvane/Trellion 3/");
    // Logs live below the data folder, not below the configuration folder.
    check("log", resources.GetUserLogFolder(), dataHome + "/Corvane/Trellion 3/logs/");
    check("config", resources.GetUserConfigFolder(), configHome + "/Corvane/Trellion 3/");
    // The desktop path is the bare folder: no maker or product part and no trailing separator.
    check("desktop", GetKnownFolderPath(KnownFolder::Desktop), desktop);
    std::exit(ok ? 0 : 1);
}
} // namespace

// Each case runs in a child process: setenv is not safe while other threads
// may read the environment.
TEST(UserFolders, FollowTheBaseDirectoryVariables)
{
    const UserEnvironment cases[] = {
        {"/xdg/data", "/xdg/config", "/home/someone", "/xdg/desk"},
        {nullptr, nullptr, "/home/someone", nullptr},
        {"rel/data", "rel/config", "/home/someone", "rel/desk"}, // relative values are ignored
        {nullptr, nullptr, nullptr, nullptr},                     // the password database names the home
    };
    // EXPECT_EXIT starts a separate child for each case, so the variables set for one do not reach
    // the next.
    for (const UserEnvironment& env : cases)
        EXPECT_EXIT(CheckUserFoldersAndExit(env), ::testing::ExitedWithCode(0), "");
}

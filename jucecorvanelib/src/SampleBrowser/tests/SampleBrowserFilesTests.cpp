/*
 * Checks the file-level helpers of the sample browser on real files: the stored list of user
 * folders, the listings of banks and samples, the imports, and the guards asked before a deletion.
 * Each test builds its own tree in a temporary folder, calls the helpers with paths inside it,
 * then compares the returned values, the bytes on disk or the captured log text. The helpers
 * report failure through an empty result or false plus a log line, so a log sink has to exist
 * before the call whose message is checked. No state passes from one test to the next.
 */
#include "jucecorvanelib/src/SampleBrowser/SampleBrowserFiles.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Corvane::JuceCorvaneLib
{
namespace
{

namespace fs = std::filesystem;
using Test::CapturingLogSink;
using Test::TempFolder;

using Strings = std::vector<std::string>;

// Opens the expected document as well as a seeded one, so its line feed counts in the byte
// comparison.
const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

//--- The user folders file ------------------------------------------------------

TEST(UserFoldersFile, FirstAddWritesTheDocumentAndRepeatsLeaveItByteIdentical)
{
    TempFolder root;
    AddUserFolder(root.Path(), "/x/a");
    const std::string written = TempFolder::ReadFile(UserFoldersFilePath(root.Path()));
    EXPECT_EQ(written, std::string(kDeclaration) + "<rootnode>\n\t<folderpath path=\"/x/a\"/>\n</rootnode>\n\n");

    // The path is already listed, so this add must change nothing, not even the white space.
    AddUserFolder(root.Path(), "/x/a");
    EXPECT_EQ(TempFolder::ReadFile(UserFoldersFilePath(root.Path())), written);

    // Paths are kept as given: a trailing separator makes another entry.
    AddUserFolder(root.Path(), "/x/a/");
    EXPECT_EQ(ReadUserFolders(root.Path()), (Strings{"/x/a", "/x/a/"}));
}

TEST(UserFoldersFile, RemoveTakesTheFirstMatchOnlyAndAnUnknownPathWritesNothing)
{
    TempFolder root;
    // Written by hand because AddUserFolder does not add a path twice. Removing "/a" from /a, /b,
    // /a must leave /b, /a: the later duplicate stays and the order is kept.
    root.WriteFile(kUserFoldersFileName, std::string(kDeclaration) +
                                             "<rootnode>\n\t<folderpath path=\"/a\"/>\n\t<folderpath path=\"/b\"/>\n"
                                             "\t<folderpath path=\"/a\"/>\n</rootnode>\n");
    EXPECT_TRUE(RemoveUserFolder(root.Path(), "/a"));
    EXPECT_EQ(ReadUserFolders(root.Path()), (Strings{"/b", "/a"}));

    const std::string before = TempFolder::ReadFile(UserFoldersFilePath(root.Path()));
    EXPECT_FALSE(RemoveUserFolder(root.Path(), "/unknown"));
    EXPECT_EQ(TempFolder::ReadFile(UserFoldersFilePath(root.Path())), before);

    // With no list on disk, a removal must return false without creating the file as a side
    // effect.
    TempFolder empty;
    EXPECT_FALSE(RemoveUserFolder(empty.Path(), "/a"));
    EXPECT_FALSE(fs::exists(UserFoldersFilePath(empty.Path())));
}

TEST(UserFoldersFile, EntriesAfterTheFirstFolderPathCountWhateverTheirNameAndWithoutPathAreSkipped)
{
    TempFolder root;
    // "/before" stands ahead of the first folderpath and is dropped. After that the element name
    // no longer matters, so the folder element gives "/b", while the folderpath without a path
    // attribute gives no entry.
    root.WriteFile(kUserFoldersFileName, "<rootnode><other path=\"/before\"/><folderpath path=\"/a\"/>"
                                         "<folder path=\"/b\"/><folderpath/><folderpath path=\"/c\"/></rootnode>");
    EXPECT_EQ(ReadUserFolders(root.Path()), (Strings{"/a", "/b", "/c"}));
    // The entry without a path neither matches nor blocks an add.
    AddUserFolder(root.Path(), "");
    // An empty path attribute is an entry of its own and reads back as "", unlike an absent one.
    EXPECT_EQ(ReadUserFolders(root.Path()), (Strings{"/a", "/b", "/c", ""}));
}

TEST(UserFoldersFile, FilesThatAreNotFolderListsAreNeverWritten)
{
    const struct
    {
        const char* label;
        const char* content;
    } cases[] = {
        {"other top element", "<otherroot><folderpath path=\"/a\"/></otherroot>"},
        {"does not parse", "<rootnode><folderpath path=\"/a\"></rootnode>"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        TempFolder root;
        CapturingLogSink log;
        root.WriteFile(kUserFoldersFileName, c.content);
        EXPECT_TRUE(ReadUserFolders(root.Path()).empty());
        AddUserFolder(root.Path(), "/new");
        // "/a" does occur in the text of both cases, so false here means the whole file was
        // rejected, not that the path was not found.
        EXPECT_FALSE(RemoveUserFolder(root.Path(), "/a"));
        EXPECT_EQ(TempFolder::ReadFile(UserFoldersFilePath(root.Path())), c.content);
    }
}

//--- Listings -------------------------------------------------------------------

TEST(SampleListings, WildcardExtensionsMatchCaseInsensitivelyRegularFilesOnly)
{
    TempFolder bank;
    for (const char* name : {"kick.wav", "pad.AIF", "kick.wav.bak", "noext"})
        bank.WriteFile(name, "");
    // A folder whose name has a matching extension, which the listing must leave out.
    fs::create_directories(bank / "x.wav");

    const Strings extensions = ParseSampleWildcard("*.WAV;*.aif");
    // The star is dropped and the letters are lowered, with the order of the wildcard kept. The
    // files keep their own spelling: ".aif" matches pad.AIF, and the result still says pad.AIF.
    EXPECT_EQ(extensions, (Strings{".wav", ".aif"}));
    EXPECT_EQ(ListSampleFiles(bank.Path(), extensions), (Strings{bank / "kick.wav", bank / "pad.AIF"}));
    EXPECT_EQ(ListSampleFiles(bank.Path(), ParseSampleWildcard("*.wav")), (Strings{bank / "kick.wav"}));
}

TEST(SampleListings, ExplorerLevelsPutEverySubFolderFirstAndBanksHideIgnoredNames)
{
    TempFolder folder;
    for (const char* name : {"b", "a", "Old", "Tmp"})
        fs::create_directories(folder / name);
    for (const char* name : {"z.wav", "c.wav", "notes.txt"})
        folder.WriteFile(name, "");

    const FolderContents contents = ListFolderContents(folder.Path(), {".wav"});
    // Capitals sort before small letters, so Old and Tmp precede a and b whatever order they were
    // created in.
    EXPECT_EQ(contents.folders, (Strings{folder / "Old", folder / "Tmp", folder / "a", folder / "b"}));
    EXPECT_EQ(contents.files, (Strings{folder / "c.wav", folder / "z.wav"}));

    // The ignored names apply to banks only; the explorer listing above still shows Old and Tmp.
    EXPECT_EQ(ListBankNames(folder.Path(), {"Old", "Tmp"}), (Strings{"a", "b"}));
}

TEST(SampleListings, AFolderThatCannotBeListedGivesNothingAndALogLine)
{
    TempFolder folder;
    CapturingLogSink log;
    EXPECT_TRUE(ListBankNames(folder / "missing", {}).empty());
    EXPECT_TRUE(ListSampleFiles(folder / "missing", {".wav"}).empty());
    EXPECT_TRUE(log.Contains(folder / "missing"));
}

//--- Imports --------------------------------------------------------------------

TEST(SampleImports, ASampleTakesTheFirstFreeNumberedNameAndCreatesItsBank)
{
    TempFolder tree;
    const std::string source = tree.WriteFile("in/Kick.wav", "new");
    tree.WriteFile("User/Bank/Kick.wav", "old");
    tree.WriteFile("User/Bank/Kick(1).wav", "old");

    // Kick.wav and Kick(1).wav are taken, so the number counts up to 2, and it goes before the
    // extension.
    EXPECT_EQ(ImportSampleFile(source, tree / "User/Bank"), tree / "User/Bank/Kick(2).wav");
    EXPECT_EQ(TempFolder::ReadFile(tree / "User/Bank/Kick(2).wav"), "new");
    EXPECT_EQ(TempFolder::ReadFile(tree / "User/Bank/Kick.wav"), "old");

    // The bank folder does not exist yet. It is created, and the first name is free, so no number
    // is added.
    EXPECT_EQ(ImportSampleFile(source, tree / "User/Fresh"), tree / "User/Fresh/Kick.wav");
}

TEST(SampleImports, AFolderBesideABankOfItsNameBecomesANumberedBankOfItsTopLevelSamples)
{
    TempFolder tree;
    tree.WriteFile("in/Kit/hat.wav", "h");
    tree.WriteFile("in/Kit/notes.txt", "");
    tree.WriteFile("in/Kit/deeper/snare.wav", "");
    tree.WriteFile("User/Kit/old.wav", "");

    EXPECT_EQ(ImportFolderAsBank(tree / "in/Kit", tree / "User", {".wav"}), "Kit(1)");
    // ".txt" is asked for as well, so that a wrongly copied notes.txt would show up here.
    EXPECT_EQ(ListFolderContents(tree / "User/Kit(1)", {".wav", ".txt"}).files, (Strings{tree / "User/Kit(1)/hat.wav"}));
    EXPECT_TRUE(ListFolderContents(tree / "User/Kit(1)", {}).folders.empty());
}

TEST(SampleImports, FailuresAreLoggedAndNeverThrow)
{
    TempFolder tree;
    tree.WriteFile("in/Kit/hat.wav", "");
    // A regular file at this path makes creating any folder below it fail.
    tree.WriteFile("User", "a file where the category folder belongs");
    CapturingLogSink log;

    EXPECT_EQ(ImportFolderAsBank(tree / "in/Kit", tree / "User", {".wav"}), "");
    // The slash operator binds tighter than plus, so the colon and space are joined to the path
    // first. The text after them is not compared.
    EXPECT_TRUE(log.Contains("Cannot create directory " + tree / "User/Kit: "));

    EXPECT_EQ(ImportFolderAsBank(tree / "in/none", tree / "Other", {".wav"}), "");
    EXPECT_TRUE(log.Contains(tree / "in/none" + " is not a valid folder path."));

    // A failed folder creation does not end the import early: the copy is still tried, and both
    // failures are logged.
    EXPECT_EQ(ImportSampleFile(tree / "in/Kit/hat.wav", tree / "User/Bank"), "");
    EXPECT_TRUE(log.Contains("Cannot create directory " + tree / "User/Bank: "));
    EXPECT_TRUE(log.Contains("Cannot copy file " + tree / "in/Kit/hat.wav" + " to "));
}

TEST(SampleImports, FailuresAreToldWithTheNameAndTheReasonOrTheCountNotCopied)
{
    TempFolder tree;
    tree.WriteFile("in/Kick.wav", "k");
    tree.WriteFile("User/Bank", "a file where the bank folder belongs");
    ImportFailure failure;
    EXPECT_EQ(ImportSampleFile(tree / "in/Kick.wav", tree / "User/Bank", &failure), "");
    EXPECT_FALSE(failure.reason.empty());
    EXPECT_EQ(ImportFailureMessage(tree / "in/Kick.wav", failure), "Couldn't import Kick.wav: " + failure.reason + ".");

    // Filled in by hand to reach the message for partial copies: 2 samples with 1 failed gives "1
    // of 2".
    ImportFailure copies;
    copies.samples = 2;
    copies.failedCopies = 1;
    EXPECT_EQ(ImportFailureMessage(tree / "in/Kit", copies), "1 of 2 samples couldn't be copied.");

    // A successful import leaves the failure such that its message is empty, so an empty message
    // means there is nothing to tell.
    ImportFailure none;
    EXPECT_EQ(ImportSampleFile(tree / "in/Kick.wav", tree / "User/Fresh", &none), tree / "User/Fresh/Kick.wav");
    EXPECT_EQ(ImportFailureMessage(tree / "in/Kick.wav", none), "");
}

//--- Guards ---------------------------------------------------------------------

TEST(SampleDeletionGuards, OnlyRegularFilesBelowTheUserFolderMayBeDeleted)
{
    TempFolder tree;
    const std::string root = tree / "root";
    tree.WriteFile("root/User/Bank/a.wav", "");
    tree.WriteFile("root/Factory/Bank/f.wav", "");
    tree.WriteFile("outside.wav", "");
    // The link lies below User but points outside the root; it is refused although its own
    // location would pass.
    fs::create_symlink(tree / "outside.wav", root + "/User/Bank/link.wav");

    // Dots alone do not refuse a path: Bank/../Bank still ends in User. User/../Factory starts
    // with the right text but leads out of it, so the place reached decides, not the prefix.
    const struct
    {
        std::string path;
        bool deletable;
    } cases[] = {
        {root + "/User/Bank/a.wav", true},
        {root + "/User/Bank/../Bank/a.wav", true},
        {root + "/Factory/Bank/f.wav", false},
        {root + "/User/../Factory/Bank/f.wav", false},
        {root + "/User/Bank", false},
        {root + "/User/Bank/link.wav", false},
        {root + "/User/Bank/missing.wav", false},
        {tree / "outside.wav", false},
        {"", false},
    };
    CapturingLogSink log;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        // Without this, lines of earlier cases would count. The last case has an empty path, and
        // its expected text is part of any earlier refusal.
        log.Clear();
        EXPECT_EQ(IsDeletableUserSample(c.path, root), c.deletable);
        EXPECT_EQ(log.Contains("[SampleBrowser] refused to delete " + c.path), !c.deletable);
    }
}

TEST(SampleDeletionGuards, OnlyOneElementBankNamesBelowTheUserFolderMayBeDeleted)
{
    TempFolder tree;
    fs::create_directories(tree / "User/Sub/K");
    fs::create_directories(tree / "User/K");
    fs::create_directories(tree / "Factory");

    EXPECT_EQ(DeletableUserBankFolder(tree.Path(), "", "K"), tree / "User/K");
    EXPECT_EQ(DeletableUserBankFolder(tree.Path(), "/Sub", "K"), tree / "User/Sub/K");
    // A well-formed name without a folder also gives the empty result.
    EXPECT_EQ(DeletableUserBankFolder(tree.Path(), "", "Missing"), "");
    CapturingLogSink log;
    // Several of these lead to folders that exist: "../Factory" reaches the sibling category, and
    // "K/.." comes back to User itself. A check for existence alone would let them through.
    for (const char* name : {"../Factory", ".", "..", "", "K/.."})
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(DeletableUserBankFolder(tree.Path(), "", name), "");
    }
    // The log shows the path as joined, with its dots unresolved.
    EXPECT_TRUE(log.Contains("[SampleBrowser] refused to delete " + tree / "User/../Factory"));
    EXPECT_TRUE(fs::exists(tree / "Factory"));
}

TEST(SampleDeletionGuards, InsideRootComparesFoldersOnDisk)
{
    TempFolder tree;
    fs::create_directories(tree / "root/Factory");
    // Shares the leading text "root" with the real root, so a plain comparison of strings would
    // take it for a folder inside.
    fs::create_directories(tree / "rooted");
    fs::create_directory_symlink(tree / "root", tree / "link");
    // Neither B nor x.wav exists; the answer rests on the folders above them that do.
    EXPECT_TRUE(IsInsideRoot(tree / "root/Factory/B/x.wav", tree / "root"));
    EXPECT_TRUE(IsInsideRoot(tree / "link/Factory/B/x.wav", tree / "root"));
    EXPECT_FALSE(IsInsideRoot(tree / "rooted/x.wav", tree / "root"));
    // A root that is not on disk contains nothing, even when the path begins with it. An empty
    // root likewise contains nothing, rather than every absolute path.
    EXPECT_FALSE(IsInsideRoot(tree / "missing/x.wav", tree / "missing"));
    EXPECT_FALSE(IsInsideRoot("/x.wav", ""));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib
